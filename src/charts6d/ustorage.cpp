// The combination store: records in blocks that never move, a key index and a hits index over them.
#include "ustorage.h"

#include "Fmt.h"
#include "TarqDates.h"
#include "TarqFiles.h"
#include "uBitsRay.h"
#include "uLogging.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

int tComboRecord::KeySum() const {
    return ByteSum(Key(), m_width);
}

// Checks the wide value before narrowing it, so 65536 throws instead of being stored as 0. The
// bytes are written little-endian at any alignment: with 5 numbers a record is 21 bytes, so every
// second record starts at an odd offset.
void tComboRecord::setU16(int at, std::int64_t v, const char* what) {
    if (v < 0 || v > 65535)
        throw EStorageRange(QStringLiteral("Combination %1 %2 does not fit 0..65535")
                                .arg(QLatin1String(what))
                                .arg(v)
                                .toStdString());
    qToLittleEndian(std::uint16_t(v), m_p + at);
}

// The field is signed, but negative values are refused, leaving 0..2147483647.
void tComboRecord::setI32(int at, std::int64_t v, const char* what) {
    if (v < 0 || v > std::numeric_limits<std::int32_t>::max())
        throw EStorageRange(QStringLiteral("Combination %1 %2 is out of range")
                                .arg(QLatin1String(what))
                                .arg(v)
                                .toStdString());
    qToLittleEndian(std::int32_t(v), m_p + at);
}

std::int64_t OutToMedianRatio(const tComboRecord& r) {
    const int median100 = r.MedianSkip100();
    if (median100 == 0) return 0;
    // The cast cuts the quotient to a whole number before the multiplication: 7 games out with a
    // median of 250 give 2.8, then 2, then 20000. Records whose quotients share a whole part
    // therefore tie in Sort and fall back to key order.
    return std::int64_t(r.GamesOut() / (median100 / 100.0)) * 10000;
}

tDataStorage::tDataStorage(int width) {
    SetWidth(width);
}

tDataStorage::~tDataStorage() = default;

// The record size follows from m_width, so records laid out for the former width could no longer
// be read and have to go.
void tDataStorage::SetWidth(int width) {
    m_width = width;
    Clear();
}

void tDataStorage::Clear() {
    m_blocks.clear();
    m_main.clear();
    m_main.shrink_to_fit();
    m_byCount.clear();
    m_byCount.shrink_to_fit();
    m_mainInsert = -1;
    m_countInsert = 0;
    m_sortColumn = 0;
    m_direction = 1;
}

int tDataStorage::compareKeys(const std::uint8_t* a, const std::uint8_t* b) const {
    return CompareBytes(a, b, m_width);
}

// Lower-bound search: it does not stop at a match but narrows down to the first key not below the
// one sought. That position is kept in m_mainInsert whether the key is found or not. It needs
// m_main in ascending key order, which Sort can replace with a display order.
int tDataStorage::IndexOfKey(const std::uint8_t* key) {
    int low = 0, high = Count() - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        if (compareKeys(key, m_main[std::size_t(middle)] + tComboRecord::HeaderSize) > 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    m_mainInsert = low;
    if (low < Count() && compareKeys(key, m_main[std::size_t(low)] + tComboRecord::HeaderSize) == 0)
        return low;
    return -1;
}

// Lower-bound search in count order. With hits 9, 5, 5, 2 in the index, a new record of 5 hits
// whose key is larger than both others of 5 passes the first three and gets position 3.
int tDataStorage::IndexInCountIndex(int hits, const std::uint8_t* key) {
    // Count order: more hits first, then the smaller key.
    auto after = [&](const std::uint8_t* rec) {
        // Reads the 16-bit hits field at offset 0 straight from the bytes, low byte first, as
        // setU16 wrote it.
        const int h = rec[0] | rec[1] << 8;
        if (hits != h) return hits < h;
        return compareKeys(key, rec + tComboRecord::HeaderSize) > 0;
    };
    int low = 0, high = CountIndexCount() - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        if (after(m_byCount[std::size_t(middle)]))
            low = middle + 1;
        else
            high = middle - 1;
    }
    m_countInsert = low;
    if (low < CountIndexCount()) {
        const tComboRecord r(m_byCount[std::size_t(low)], m_width);
        // The search only finds the place; the record there is the one sought only if both hits
        // and key agree.
        if (r.Hits() == hits && compareKeys(key, r.Key()) == 0) return low;
    }
    return -1;
}

// Has to run before insertItem, which writes into the last block without looking for room. Earlier
// blocks are never refilled.
void tDataStorage::newBlockIfFull() {
    if (!m_blocks.empty() && m_blocks.back().count < m_blocks.back().room) return;
    Block b;
    // The zeros matter: insertItem writes only hits and key, so games out and the skip figures of
    // a new record read 0 until they are set.
    b.bytes = std::make_unique<std::uint8_t[]>(std::size_t(RecordSize()) * BlockRecords); // zero-filled
    // Moving a block hands over the pointer, not the bytes, so the record addresses in both
    // indexes stay valid when m_blocks grows.
    m_blocks.push_back(std::move(b));
}

std::uint8_t* tDataStorage::insertItem(const std::uint8_t* key, int position) {
    Block& tail = m_blocks.back();
    // Checks the size the block would have with the new record. At 25 numbers a full block takes
    // 1024 × 41 = 41984 bytes and passes; at 26 numbers the 1024th record would reach 1024 × 42 =
    // 43008 and throws.
    if ((tail.count + 1) * RecordSize() >= BlockByteLimit)
        throw std::runtime_error(Fmt(QStringLiteral("tDataStorage.InsertItem data block insufficient at "
                                                    "fwide=%d, fcount=%d."),
                                     {m_width, Count()})
                                     .toStdString());
    std::uint8_t* rec = tail.bytes.get() + std::size_t(tail.count) * std::size_t(RecordSize());
    // Makes room for 1024 more pointers at a time. The pointers may move in memory; the records
    // they point to do not.
    if (m_main.size() == m_main.capacity()) m_main.reserve(m_main.size() + IndexStep);
    m_main.insert(m_main.begin() + position, rec);
    ++tail.count;
    tComboRecord(rec, m_width).SetHits(1);
    std::memcpy(rec + tComboRecord::HeaderSize, key, std::size_t(m_width));
    return rec;
}

void tDataStorage::insertIntoCountIndex(std::uint8_t* record, int position) {
    if (m_byCount.size() == m_byCount.capacity()) m_byCount.reserve(m_byCount.size() + IndexStep);
    m_byCount.insert(m_byCount.begin() + position, record);
}

void tDataStorage::updateLowestHits() {
    // The last record in count order has the fewest hits. With an empty index the former value
    // stays, as it does after Clear.
    if (!m_byCount.empty()) m_lowestHits = tComboRecord(m_byCount.back(), m_width).Hits();
}

namespace {

// Raises the range error before anything is placed, so a value out of range leaves the store unchanged.
void checkFields(int hits, int firstDrawing) {
    std::uint8_t scratch[tComboRecord::HeaderSize] = {};
    // Width 0 will do, as the setters touch only the header bytes and never the key.
    tComboRecord probe(scratch, 0);
    probe.SetHits(hits);
    probe.SetFirstDrawing(firstDrawing);
}

} // namespace

// The main index alone is updated here; a record inserted this way does not appear in the count
// index. The result is a position for ItemAt.
int tDataStorage::AddOrSetCount(const std::uint8_t* key, int hits, int firstDrawing) {
    int i = IndexOfKey(key);
    tComboRecord r;
    if (i < 0) {
        checkFields(hits, firstDrawing);
        newBlockIfFull();
        // The place left behind by IndexOfKey above; no other look-up may come between the two.
        i = m_mainInsert;
        r = tComboRecord(insertItem(key, i), m_width);
    } else {
        r = ItemAt(i);
    }
    r.SetHits(hits);
    r.SetFirstDrawing(firstDrawing);
    return i;
}

int tDataStorage::AddBestOnly(const std::uint8_t* key, int hits, int firstDrawing) {
    // Cheap way out before any search once the store is full. Equal hits go on, since the key then
    // decides the place in count order.
    if (Count() >= m_capacity && hits < m_lowestHits) return -1;
    if (IndexOfKey(key) >= 0) return -1;
    const int mainPos = m_mainInsert;
    if (IndexInCountIndex(hits, key) >= 0) {
        Log(QStringLiteral("tDataStorage.AddBestOnly found item in countindex but not main index."));
        return -1;
    }
    const int countPos = m_countInsert;
    checkFields(hits, firstDrawing);
    if (Count() < m_capacity) {
        newBlockIfFull();
        tComboRecord r(insertItem(key, mainPos), m_width);
        r.SetHits(hits);
        r.SetFirstDrawing(firstDrawing);
        insertIntoCountIndex(r.Bytes(), countPos);
        updateLowestHits();
        return countPos;
    }
    if (m_byCount.empty()) return -1; // a capacity below 1 keeps nothing

    // Full: the last record of the count order makes room. Its own look-up must not disturb the new key's
    // place in the main index found above.
    std::uint8_t* victim = m_byCount.back();
    // Must come before the new key is copied over the victim: both indexes point to the same
    // bytes, and the search compares the old key.
    const int victimPos = IndexOfKey(victim + tComboRecord::HeaderSize);
    if (victimPos < 0) {
        Log(QStringLiteral("tdataStorage.AddBestOnly failed to find the item from count index."));
        InfoMessage(QStringLiteral("Insertion of new item failed with data full."));
        return -1;
    }
    m_main.erase(m_main.begin() + victimPos);
    tComboRecord r(victim, m_width);
    // The victim's memory is reused, so no block grows. Only key, hits and first drawing are
    // replaced; games out and the skip figures keep the former combination's values until they are
    // set.
    std::memcpy(victim + tComboRecord::HeaderSize, key, std::size_t(m_width));
    r.SetHits(hits);
    r.SetFirstDrawing(firstDrawing);
    // mainPos was found with the victim still in the index. Taking out position 1 moves a place of
    // 3 down to 2; a victim at or behind the place leaves it as it is.
    const int newMainPos = victimPos < mainPos ? mainPos - 1 : mainPos;
    m_main.insert(m_main.begin() + newMainPos, victim);
    m_byCount.pop_back();
    // countPos was also found before the removal; a place equal to the old size would now lie past
    // the end.
    const int at = std::min(countPos, CountIndexCount());
    m_byCount.insert(m_byCount.begin() + at, victim);
    updateLowestHits();
    return at;
}

tComboRecord tDataStorage::ItemAt(int i) const {
    if (i < 0 || i >= Count()) return {};
    return tComboRecord(m_main[std::size_t(i)], m_width);
}

tComboRecord tDataStorage::CountItemAt(int i) const {
    if (i < 0 || i >= CountIndexCount()) return {};
    return tComboRecord(m_byCount[std::size_t(i)], m_width);
}

int tDataStorage::HitsAt(int i) const {
    const tComboRecord r = ItemAt(i);
    return r ? r.Hits() : 0;
}

QString tDataStorage::KeyText(int i) const {
    const tComboRecord r = ItemAt(i);
    if (!r) return {};
    return NumbersToDashText(std::span<const std::uint8_t>(r.Key(), std::size_t(m_width))) +
           Fmt(QStringLiteral("  (%d)"), {r.KeySum()});
}

tComboRecord tDataStorage::ShownAt(int row) const {
    // Rows count from 1. With 5 records row 1 is index 0 in direction 1 and index 4 in direction
    // -1. Row 0 falls outside either way and gives a null view.
    return ItemAt(m_direction == 1 ? row - 1 : Count() - row);
}

void tDataStorage::SortBy(int column) {
    m_sortColumn = column;
    m_direction = 1;
    Sort();
}

// Reorders m_main itself, largest value first; the direction is applied only in ShownAt, so
// turning the display round needs no new sort. Positions taken from ItemAt or IndexOfKey before
// the call no longer hold.
void tDataStorage::Sort() {
    if (Count() < 2) return;
    const int width = m_width;
    auto value = [this, width](std::uint8_t* p) -> std::int64_t {
        const tComboRecord r(p, width);
        switch (m_sortColumn) {
        case 0:
            return r.Hits();
        case 2:
            return r.GamesOut();
        case 3:
            return r.AverageSkip100();
        case 4:
            return r.MedianSkip100();
        case 5:
            return r.LongestSkip();
        case 6:
            return OutToMedianRatio(r);
        case 7:
            return r.KeySum();
        default:
            // An unlisted column makes all records equal, so the tie-break alone decides and
            // m_main returns to ascending key order.
            return 0;
        }
    };
    if (m_sortColumn == 1) {
        std::sort(m_main.begin(), m_main.end(), [&](std::uint8_t* a, std::uint8_t* b) {
            return compareKeys(a + tComboRecord::HeaderSize, b + tComboRecord::HeaderSize) > 0;
        });
        return;
    }
    // The keys are unique, so the order is total and any sort gives the same result.
    std::sort(m_main.begin(), m_main.end(), [&](std::uint8_t* a, std::uint8_t* b) {
        const std::int64_t va = value(a), vb = value(b);
        if (va != vb) return va > vb;
        return compareKeys(a + tComboRecord::HeaderSize, b + tComboRecord::HeaderSize) < 0;
    });
}

namespace {

void writeAll(QIODevice& stream, const void* data, qint64 size) {
    if (stream.write(static_cast<const char*>(data), size) != size)
        throw std::runtime_error(
            QStringLiteral("Writing combinations failed: %1").arg(stream.errorString()).toStdString());
}

void readAll(QIODevice& stream, void* data, qint64 size) {
    if (stream.read(static_cast<char*>(data), size) != size)
        throw std::runtime_error(QStringLiteral("Reading combinations failed: %1")
                                     .arg(stream.errorString().isEmpty() ? QStringLiteral("stream ends early")
                                                                         : stream.errorString())
                                     .toStdString());
}

} // namespace

// Writes a 16-byte header, its last four bytes zero, then the records in the present order of
// m_main. Three records of 5 numbers take 16 + 3 × 21 = 79 bytes. Loading keeps that order, so
// look-ups after it need a store saved in key order.
void tDataStorage::SaveToStream(QIODevice& stream) const {
    std::uint8_t header[16] = {};
    qToLittleEndian(std::int32_t(Count()), header);
    qToLittleEndian(std::int32_t(m_width), header + 4);
    qToLittleEndian(std::int32_t(RecordSize()), header + 8);
    writeAll(stream, header, sizeof header);
    for (const std::uint8_t* rec : m_main)
        writeAll(stream, rec, RecordSize());
}

void tDataStorage::LoadFromStream(QIODevice& stream) {
    // The old contents go first: if reading fails later, the store is left empty with its former
    // width.
    Clear();
    std::uint8_t header[16];
    readAll(stream, header, sizeof header);
    const std::int32_t count = qFromLittleEndian<std::int32_t>(header);
    const std::int32_t width = qFromLittleEndian<std::int32_t>(header + 4);
    const std::int32_t size = qFromLittleEndian<std::int32_t>(header + 8);
    if (width < 2 || width > MaxWidth || size != width + tComboRecord::HeaderSize)
        throw std::runtime_error(
            Fmt(QStringLiteral("Combination stream has key width %d and record size %d."), {width, size})
                .toStdString());
    // Multiplied in 64 bits, as a count from the header could overflow 32. At 41 bytes a record,
    // 52377649 records still pass the limit below and one more does not.
    const std::int64_t bytes = std::int64_t(count) * size;
    if (count < 0 || bytes >= 2147483640) throw EIntOverflow();
    if (!stream.isSequential() && bytes > stream.size() - stream.pos())
        throw std::runtime_error(
            Fmt(QStringLiteral("Combination stream announces %d records but holds fewer."), {count})
                .toStdString());
    Block b;
    if (stream.isSequential()) {
        // The length is unknown: read in bounded pieces, so a damaged header claiming gigabytes fails at
        // the end of what is really there instead of reserving what it claims.
        constexpr std::int64_t kPiece = std::int64_t(1) << 20;
        std::vector<std::uint8_t> data;
        while (std::int64_t(data.size()) < bytes) {
            // 2500000 bytes are read as two pieces of 1048576 and a last one of 402848.
            const std::int64_t piece = std::min(kPiece, bytes - std::int64_t(data.size()));
            const std::size_t at = data.size();
            data.resize(at + std::size_t(piece));
            readAll(stream, data.data() + at, piece);
        }
        b.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(data.size(), 1));
        std::copy(data.begin(), data.end(), b.bytes.get());
    } else {
        b.bytes = std::make_unique<std::uint8_t[]>(std::size_t(std::max<std::int64_t>(bytes, 1)));
        readAll(stream, b.bytes.get(), bytes);
    }
    // Set only once all bytes are in, so a failed load does not change the width.
    m_width = width;
    b.count = count;
    b.room = count; // full: a record added later goes into a new block
    m_main.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        m_main.push_back(b.bytes.get() + std::size_t(i) * std::size_t(size));
    // The pointers put into m_main above survive this move, because the bytes stay where they are.
    // The count index stays empty after loading.
    m_blocks.push_back(std::move(b));
}
