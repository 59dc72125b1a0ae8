// The drawings at which one combination hit within the active range, and the skip statistics over them.
#pragma once

#include <cstdint>
#include <vector>

// hits, first hit (drawing number), games out, longest skip, average skip × 100, median skip × 100.
struct tDnrSkipStats {
    std::int32_t hits = 0;
    std::int32_t firstHit = 0;
    std::int32_t gamesOut = 0;
    std::int32_t longestSkip = 0;
    std::int32_t averageSkip100 = 0;
    std::int32_t medianSkip100 = 0;
    bool operator==(const tDnrSkipStats&) const = default;
};

class tDnrList {
public:
    tDnrList(int first = 1, int last = 0);

    int RangeFirst() const { return m_first; }
    int RangeLast() const { return m_last; }
    int Count() const { return m_count; }
    int Item(int i) const { return m_items[std::size_t(i)]; }

    // Appends a drawing number (ascending order expected); more than the range holds is a range error.
    void Add(int drawing);
    // Add for the drawing base + i of every bit i set in bits[0, words), from bit `from` on.
    void AddBits(const std::uint64_t* bits, int words, int base, int from);
    // AddBits for the bits set in all k rows (words past the rows' ends are never read).
    void AddCommonBits(const std::uint64_t* const* rows, int k, int words, int base, int from);
    void Clear();
    // The statistics of the drawings added; the list then holds the sorted skips. Nothing for an empty list.
    tDnrSkipStats ComputeSkipStats();

private:
    // The first h items in ascending order; shortest and longest are the least and the largest of them.
    void sortSkips(int h, std::int32_t shortest, std::int32_t longest);

    int m_first;
    int m_last;
    int m_capacity; // drawings in the range; m_items has a few entries more
    int m_count = 0;
    std::vector<std::int32_t> m_items;
    std::vector<std::int32_t> m_tally; // skips of each length, while sorting
};
