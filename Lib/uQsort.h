// Sorting helpers for grids: the packed row sort order tQSort, quicksorts of integer arrays, bisection search.
#pragma once

#include <cstdint>
#include <vector>

using tIntArray = std::vector<int32_t>;
using tCardinalArray = std::vector<uint32_t>;
using tCardArray = std::vector<uint32_t>;

// The position of the highest set bit plus 1; 1 for 0.
int BitsNeeded(uint32_t value);

// Quicksort of a[first..last] (both included). An empty or out-of-range span is left alone.
void SortIntArray(tIntArray &a, int first, int last, bool ascending);
void SortCardinalArray(tCardinalArray &a, int first, int last, bool ascending);
void SortCardArray(tCardArray &a, int first, int last, bool ascending);

// First index of an ascending array whose value is not below key; a.size() when all are below.
int IntArrayLowerBound(const tIntArray &a, int32_t key);
