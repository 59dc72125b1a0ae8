// THitStats: an index of every number occurrence of a history, so that hit counts and skips per number
// and drawing are a bisection among one number's occurrences instead of a scan of the drawings. The
// queries follow the history's current active range and bonus mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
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
    // The drawings in which number key v occurs, ascending; empty for keys outside the index.
    std::span<const int> occurrences(int v) const;
    // The occurrences of v within first..last (both inclusive).
    std::span<const int> occurrencesIn(int v, int first, int last) const;
    int validFrom(int n, int a) const;

    // The drawings in which one number key occurs, in drawing order: filled in one pass over the
    // drawings, with room sized from a sample of them so that it is rarely moved.
    struct Occurrences {
        std::unique_ptr<int[]> drawings;
        int size = 0;
        int capacity = 0;
        void reserve(int wanted);
    };

    const tHvh* m_history = nullptr;
    // The records and shape the index was built from.
    std::vector<std::uint8_t> m_indexed;
    int m_indexedNumbers = -1, m_indexedPositions = -1;
    std::array<Occurrences, kKeyLimit> m_keys;
    int m_keyCount = 0;
};
