// The combination store: fixed-size records of k-number combinations in blocks that never move, an index
// in key order for look-ups, an index in hits order for keeping only the best n, sorting for display and
// a stream form used as the cache of finished searches.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

// A 16-bit field asked to hold a value it cannot, or a negative skip figure.
class EStorageRange : public std::range_error {
public:
    using std::range_error::range_error;
};

// A view of one record in the store's memory. Layout (little-endian, k + 16 bytes):
// 0 hits, 2 first drawing, 4 games out, 6 longest skip (unsigned 16 each), 8 average skip × 100,
// 12 median skip × 100 (signed 32 each), 16 the k numbers ascending.
class tComboRecord {
public:
    static constexpr int HeaderSize = 16;

    tComboRecord() = default;
    tComboRecord(std::uint8_t* bytes, int width) : m_p(bytes), m_width(width) {}

    explicit operator bool() const { return m_p != nullptr; }
    std::uint8_t* Bytes() const { return m_p; }
    int Width() const { return m_width; }

    int Hits() const { return u16(0); }
    int FirstDrawing() const { return u16(2); }
    int GamesOut() const { return u16(4); }
    int LongestSkip() const { return u16(6); }
    std::int32_t AverageSkip100() const { return i32(8); }
    std::int32_t MedianSkip100() const { return i32(12); }
    const std::uint8_t* Key() const { return m_p + HeaderSize; }
    int KeySum() const;

    // Each raises EStorageRange for a value the field cannot hold.
    void SetHits(std::int64_t v) { setU16(0, v, "hits"); }
    void SetFirstDrawing(std::int64_t v) { setU16(2, v, "first drawing"); }
    void SetGamesOut(std::int64_t v) { setU16(4, v, "games out"); }
    void SetLongestSkip(std::int64_t v) { setU16(6, v, "longest skip"); }
    void SetAverageSkip100(std::int64_t v) { setI32(8, v, "average skip"); }
    void SetMedianSkip100(std::int64_t v) { setI32(12, v, "median skip"); }

private:
    int u16(int at) const { return m_p[at] | m_p[at + 1] << 8; }
    std::int32_t i32(int at) const {
        return std::int32_t(std::uint32_t(m_p[at]) | std::uint32_t(m_p[at + 1]) << 8 |
                            std::uint32_t(m_p[at + 2]) << 16 | std::uint32_t(m_p[at + 3]) << 24);
    }
    void setU16(int at, std::int64_t v, const char* what);
    void setI32(int at, std::int64_t v, const char* what);

    std::uint8_t* m_p = nullptr;
    int m_width = 0;
};

// The sort key of the Out/Med column: whole (games out ÷ median skip) × 10000, 0 when the median is 0.
std::int64_t OutToMedianRatio(const tComboRecord& r);

class tDataStorage {
public:
    static constexpr int BlockRecords = 1024;
    static constexpr int IndexStep = 1024;
    // No block may reach this many bytes of records; it limits keys to 25 numbers.
    static constexpr int BlockByteLimit = 43008;
    static constexpr int MaxWidth = 25;

    explicit tDataStorage(int width = 2);
    ~tDataStorage();
    tDataStorage(const tDataStorage&) = delete;
    tDataStorage& operator=(const tDataStorage&) = delete;

    // Key width k, record size k + 16; clears the store.
    void SetWidth(int width);
    int Width() const { return m_width; }
    int RecordSize() const { return m_width + tComboRecord::HeaderSize; }
    void SetCapacity(int capacity) { m_capacity = capacity; }
    int Capacity() const { return m_capacity; }
    // Frees the records and both indexes; capacity and lowest hits stay.
    void Clear();

    int Count() const { return int(m_main.size()); }
    int CountIndexCount() const { return int(m_byCount.size()); }
    int LowestHits() const { return m_lowestHits; }
    int BlockCount() const { return int(m_blocks.size()); }
    int SortColumn() const { return m_sortColumn; }
    int Direction() const { return m_direction; }

    // Position of the key in the main index or -1; remembers where it would go.
    int IndexOfKey(const std::uint8_t* key);
    int MainInsertPosition() const { return m_mainInsert; }
    // Position of the record with these hits and key in the count index or -1; remembers where it would go.
    int IndexInCountIndex(int hits, const std::uint8_t* key);
    int CountInsertPosition() const { return m_countInsert; }

    // Finds or inserts the key and sets its hits and first drawing; the main-index position.
    int AddOrSetCount(const std::uint8_t* key, int hits, int firstDrawing);
    // Adds the combination when it belongs to the best n by hits; its count-index position, or -1.
    int AddBestOnly(const std::uint8_t* key, int hits, int firstDrawing);

    // The record at main-index position i; a null view outside the store.
    tComboRecord ItemAt(int i) const;
    // The record at count-index position i; a null view outside.
    tComboRecord CountItemAt(int i) const;
    int HitsAt(int i) const;
    // "03-17-29  (49)": the numbers, two blanks, their sum in brackets; empty outside the store.
    QString KeyText(int i) const;

    void SortBy(int column);
    void Sort();
    void SetSortDirection(int d) { m_direction = d == 1 ? 1 : -1; }
    // The record shown in data row r (from 1) under the display direction.
    tComboRecord ShownAt(int row) const;

    // Throw std::runtime_error when the device fails; loading also rejects a header that does not fit the
    // stream (key width 2..25, record size k + 16, records within the bytes left).
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> bytes;
        int count = 0;
        // Records the block has room for; a block loaded from a stream has room for what it holds only.
        int room = BlockRecords;
    };
    void newBlockIfFull();
    std::uint8_t* insertItem(const std::uint8_t* key, int position);
    void insertIntoCountIndex(std::uint8_t* record, int position);
    void updateLowestHits();
    int compareKeys(const std::uint8_t* a, const std::uint8_t* b) const;

    int m_width = 2;
    int m_capacity = 0;
    int m_lowestHits = 0;
    int m_mainInsert = -1;
    int m_countInsert = 0;
    int m_sortColumn = 0;
    int m_direction = 1;
    std::vector<Block> m_blocks;
    std::vector<std::uint8_t*> m_main;
    std::vector<std::uint8_t*> m_byCount;
};
