// THitStats: an index of every number occurrence of a history, so that hit counts and skips per number
// and drawing are a rank or a select among one number's occurrences instead of a scan of the drawings. The
// queries follow the history's current active range and bonus mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class tHvh;

class THitStats {
public:
    // Number keys: the number for a main position (1..100), the number + 100 for a bonus one.
    static constexpr int kKeyLimit = 225;

    explicit THitStats(const tHvh* history);
    // Indexes the history's drawings as they are now; without a history or drawings the index is empty.
    // Drawings the same as at the last call (a range step, a save) keep the index as it is.
    void Rebuild(const tHvh* history);
    const tHvh* History() const { return m_history; }

    // The packed form of one occurrence: number key in bits 20-27, drawing in bits 0-19; 0 when v or d
    // is not above 0.
    static std::uint32_t MakeKey(int v, int d);
    int KeyCount() const { return m_keyCount; }

    // The drawing of an occurrence of number key v near drawing a: at a, else the latest before a within
    // the range, else the first after a, else the last of all; 0 when v never occurs.
    int FindHit(int v, int a) const;
    // Occurrences of number key v from the range's first drawing to min(a, range's last drawing).
    int HitsUpTo(int v, int a) const;
    // Hits of number n (a bonus key counts as its number) by the bonus mode.
    int HitCount(int n, int a) const;
    // Drawings since n last hit at or before a, counted from where n is valid within the range.
    int SkipsSinceHit(int n, int a) const;
    // The drawings between n's last two hits up to a.
    int PreviousSkip(int n, int a) const;
    // The median of the skips before each occurrence of number key v within the range up to a.
    double MedianSkip(int v, int a) const;
    // Drawings without a hit per hit, up to the last hit; 0 without hits.
    double HitMissRatio(int n, int a) const;
    // Expected hits over actual hits; 0 without hits.
    double ExpectedToActual(int n, int a) const;

private:
    // The drawings of one number key: bit d % 64 of word d / 64 of its column is set when drawing d holds
    // the key. A drawing that holds the key more than once (a damaged record) is set once, and each further
    // occurrence is listed in `extra`.
    struct KeyBits {
        int column = -1;        // -1 for a key that never occurs
        int drawings = 0;       // drawings with the key
        std::vector<int> extra; // ascending
    };

    // The key's entry, or nullptr for keys outside the index and keys that never occur.
    const KeyBits* key(int v) const;
    // Drawings up to d (clamped to the history) that hold the key.
    int rank(const KeyBits& k, int d) const;
    // The r-th drawing (from 1) that holds the key; r in 1..drawings.
    int select(const KeyBits& k, int r) const;
    // The latest drawing up to d that holds the key; 0 when none does.
    int latest(const KeyBits& k, int d) const;
    // Further occurrences within lo..hi.
    static int extraIn(const KeyBits& k, int lo, int hi);
    // Occurrences (further ones included) within lo..hi.
    int countIn(const KeyBits& k, int lo, int hi) const;
    int validFrom(int n, int a) const;

    // Builds the index with room for `columns` keys; false when the history has more.
    bool index(const tHvh& history, int columns);
    std::uint64_t bitsAt(const KeyBits& k, int w) const {
        return m_bits[std::size_t(w) * std::size_t(m_columns) + std::size_t(k.column)];
    }
    std::int32_t beforeAt(const KeyBits& k, int w) const {
        return m_before[std::size_t(w) * std::size_t(m_columns) + std::size_t(k.column)];
    }

    const tHvh* m_history = nullptr;
    // The records and shape the index was built from.
    std::vector<std::uint8_t> m_indexed;
    int m_indexedNumbers = -1, m_indexedPositions = -1;
    int m_drawings = 0;
    std::array<KeyBits, kKeyLimit> m_keys;
    // Word w of every key's column side by side (w × columns + column), so that a block of drawings writes
    // one run of words; and beside each, the drawings with the key in the words before it (words + 1 rows).
    int m_columns = 0, m_words = 0;
    std::unique_ptr<std::uint64_t[]> m_bits;
    std::unique_ptr<std::int32_t[]> m_before;
    std::size_t m_room = 0;
    int m_keyCount = 0;
};
