// Sorting helpers for grids: the packed row sort order tQSort, quicksorts of integer arrays, bisection search.
#include "uQsort.h"

#include <bit>

int BitsNeeded(uint32_t value)
{
    return value == 0 ? 1 : std::bit_width(value);
}

namespace {

// Recursive quicksort, middle element as pivot, Hoare partition.
template <typename T>
void quickSort(T *a, int lo, int hi, bool ascending)
{
    while (lo < hi) {
        const T pivot = a[lo + (hi - lo) / 2];
        int i = lo;
        int j = hi;
        while (i <= j) {
            if (ascending) {
                while (a[i] < pivot) ++i;
                while (pivot < a[j]) --j;
            } else {
                while (pivot < a[i]) ++i;
                while (a[j] < pivot) --j;
            }
            if (i <= j) {
                const T t = a[i];
                a[i] = a[j];
                a[j] = t;
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side, loop on the larger: the stack stays logarithmic.
        if (j - lo < hi - i) {
            quickSort(a, lo, j, ascending);
            lo = i;
        } else {
            quickSort(a, i, hi, ascending);
            hi = j;
        }
    }
}

template <typename T>
void sortRange(std::vector<T> &a, int first, int last, bool ascending)
{
    if (first < 0) first = 0;
    if (last >= static_cast<int>(a.size())) last = static_cast<int>(a.size()) - 1;
    if (first < last) quickSort(a.data(), first, last, ascending);
}

} // namespace

void SortIntArray(tIntArray &a, int first, int last, bool ascending)
{
    sortRange(a, first, last, ascending);
}

void SortCardinalArray(tCardinalArray &a, int first, int last, bool ascending)
{
    sortRange(a, first, last, ascending);
}

void SortCardArray(tCardArray &a, int first, int last, bool ascending)
{
    sortRange(a, first, last, ascending);
}

int IntArrayLowerBound(const tIntArray &a, int32_t key)
{
    int lo = 0;
    int hi = static_cast<int>(a.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] < key) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}
