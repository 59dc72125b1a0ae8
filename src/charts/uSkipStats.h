// tSkipStats: for every number of the current history, the drawings of the active range in which it hit,
// most recent first, with the skips, hit ratio and hits over or under expectation read from that list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class tHvh;

class tSkipStats {
public:
    explicit tSkipStats(const tHvh* history) : m_history(history) {}

    // Recomputes the lists for the history's active range, analysed positions and bonus mode. A number in
    // two analysed positions of one drawing (main and bonus) counts once for it.
    void Build();

    // The range and the highest number the lists were built for.
    int RangeStart() const { return m_first; }
    int RangeEnd() const { return m_last; }
    int RangeCount() const { return m_last - m_first + 1; }
    int Highest() const { return m_highest; }
    int MaxHits() const { return m_maxHits; }

    // 0 for a number outside 1..Highest().
    int HitCount(int n) const;
    // The drawing of the j-th most recent hit (j = 0 the latest); range start - 1 when j >= the hit count.
    // A negative j is a caller error (AssertionError).
    int HitDrawing(int n, int j) const;
    // The index j of n's hit in drawing d, -1 when it did not hit there.
    int HitIndex(int n, int d) const;
    // j = 0: games out; 1..k-1: the drawings between hit j and hit j - 1; k: the drawings of the range
    // before the oldest hit; beyond k: -1.
    int Skip(int n, int j) const;
    // Hit count / expected hits; 0 when nothing is expected.
    double HitRatio(int n) const;
    // Hit count - expected hits truncated towards zero.
    int OverUnder(int n) const;

private:
    const tHvh* m_history;
    int m_first = 1;
    int m_last = 0;
    int m_highest = 0;
    int m_maxHits = 0;
    // Hits of number n are m_hits[m_start[n] .. m_start[n + 1]), most recent first. Drawing numbers are
    // 32 bits wide: ranges longer than 65,535 drawings are ordinary for the larger history kind.
    std::vector<std::int32_t> m_start;
    std::unique_ptr<std::int32_t[]> m_hits;
    std::size_t m_capacity = 0;
};
