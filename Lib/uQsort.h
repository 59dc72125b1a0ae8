// Sorting helpers for grids: the packed row sort order tQSort, the keyed sort of 64-bit keys, quicksorts of
// integer arrays, bisection search.
#pragma once

#include <cstdint>
#include <vector>

using tIntArray = std::vector<int32_t>;
using tCardinalArray = std::vector<uint32_t>;
using tCardArray = std::vector<uint32_t>;

// The sort order of a grid's rows by one column. Each entry packs key × 2^b + row (b = BitsNeeded(row count),
// rows from 1), so one plain integer sort orders by key and breaks ties by row: equal keys keep row order,
// reversed when sorting descending. Keys outside the packable range are clamped to its ends.
class tQSort {
public:
    // The column is not taken as sorted: the order starts unsorted. A default direction of 0 means 1.
    tQSort(int column, int defaultDirection, int rowCount);

    void SetCount(int rowCount);
    void Reset();
    void SetSortColumn(int column) { m_sortedColumn = column; }

    // Positions count from 1. Out of range: a log line, and 0 returned or nothing stored.
    void setdata(int position, int key);
    int getitem(int position) const;
    int getdata(int position) const;

    // Direction 1 ascending, -1 descending; 0 reverses the current direction when the column is the one
    // sorted last, and takes the default direction otherwise.
    void Sort(int column, int direction);

    int Count() const { return m_count; }
    int SortedColumn() const { return m_sortedColumn; }
    int Direction() const { return m_direction; }
    int DefaultDirection() const { return m_defaultDirection; }
    int MaxKey() const { return m_maxKey; }
    int MinKey() const { return -m_maxKey - 1; }

private:
    tIntArray m_entries;
    int m_count = 0;
    int m_bits = 1;
    int m_multiplier = 2;
    int m_mask = 1;
    int m_maxKey = (1 << 30) - 1;
    int m_sortedColumn = -1;
    int m_defaultDirection = 1;
    int m_direction = 1;
};

// One entry of a keyed sort: the value sorted on, the value that breaks its ties, and what the entry stands
// for (a row, a number, a drawing).
struct tKeyedItem {
    std::int64_t key = 0;
    std::int64_t tie = 0;
    std::int32_t item = 0;
};

// Sorts by key, equal keys by tie, both ascending or both descending: the order a plain integer sort gives
// entries packed as key × 2^b + tie, without the packing's limits on either value. Entries equal in key and
// tie keep their order. For ties that run against the direction, pass the tie negated.
void SortKeyed(std::vector<tKeyedItem>& items, bool ascending);
// The items of the entries in SortKeyed's order.
std::vector<std::int32_t> SortedItems(std::vector<tKeyedItem> items, bool ascending);

// The position of the highest set bit plus 1; 1 for 0.
int BitsNeeded(uint32_t value);

// Quicksort of a[first..last] (both included). An empty or out-of-range span is left alone.
void SortIntArray(tIntArray& a, int first, int last, bool ascending);
void SortCardinalArray(tCardinalArray& a, int first, int last, bool ascending);
void SortCardArray(tCardArray& a, int first, int last, bool ascending);

// First index of an ascending array whose value is not below key; a.size() when all are below.
int IntArrayLowerBound(const tIntArray& a, int32_t key);
