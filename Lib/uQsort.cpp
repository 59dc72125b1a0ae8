// Sorting helpers for grids: the packed row sort order tQSort, the keyed sort of 64-bit keys, quicksorts of
// integer arrays, bisection search.
#include "uQsort.h"

#include "uLogging.h"

#include <algorithm>
#include <bit>

// Sorts integer arrays in place and builds a grid's row order on top of that. tQSort keeps key and
// row number in one 32-bit entry: SetCount fixes the split with BitsNeeded, setdata fills the
// entries, Sort passes them to SortIntArray, and getitem and getdata take them apart. As setdata
// stores the position itself as the row number, the keys for a new column must be set at every
// position before Sort; a partial refill after a sort could list a row twice. SortKeyed serves
// keys too wide for this packing.
int BitsNeeded(uint32_t value) {
    return value == 0 ? 1 : std::bit_width(value);
}

namespace {

// Recursive quicksort, middle element as pivot, Hoare partition.
template <typename T> void quickSort(T* a, int lo, int hi, bool ascending) {
    while (lo < hi) {
        // A copy, because the swaps may move the element. Taking the middle keeps input that is
        // already sorted from being the slow case.
        const T pivot = a[lo + (hi - lo) / 2];
        int i = lo;
        int j = hi;
        while (i <= j) {
            if (ascending) {
                // The strict comparison halts at values equal to the pivot, so the first scan
                // cannot run out of the range.
                while (a[i] < pivot)
                    ++i;
                while (pivot < a[j])
                    --j;
            } else {
                while (pivot < a[i])
                    ++i;
                while (a[j] < pivot)
                    --j;
            }
            // Example, 3 1 2 ascending: the pivot is 1, i stays on 3 and j moves to 1; the swap
            // gives 1 3 2 with i = 1 and j = 0. Only 3 2 is left to sort. Stepping both indexes
            // after a swap is what ends the loop when values are equal.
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

template <typename T> void sortRange(std::vector<T>& a, int first, int last, bool ascending) {
    // The span is cut to the array. An empty array gives last = -1 at most, so nothing is touched.
    if (first < 0) first = 0;
    if (last >= static_cast<int>(a.size())) last = static_cast<int>(a.size()) - 1;
    if (first < last) quickSort(a.data(), first, last, ascending);
}

} // namespace

void SortIntArray(tIntArray& a, int first, int last, bool ascending) {
    sortRange(a, first, last, ascending);
}

void SortCardinalArray(tCardinalArray& a, int first, int last, bool ascending) {
    sortRange(a, first, last, ascending);
}

void SortCardArray(tCardArray& a, int first, int last, bool ascending) {
    sortRange(a, first, last, ascending);
}

// Example: in 2 5 5 9 the key 5 moves hi to 2, then to 1, then lo to 1, giving index 1, the first
// of the equal values.
int IntArrayLowerBound(const tIntArray& a, int32_t key) {
    int lo = 0;
    int hi = static_cast<int>(a.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void SortKeyed(std::vector<tKeyedItem>& items, bool ascending) {
    if (ascending)
        std::stable_sort(items.begin(), items.end(), [](const tKeyedItem& a, const tKeyedItem& b) {
            return a.key != b.key ? a.key < b.key : a.tie < b.tie;
        });
    else
        std::stable_sort(items.begin(), items.end(), [](const tKeyedItem& a, const tKeyedItem& b) {
            return a.key != b.key ? a.key > b.key : a.tie > b.tie;
        });
}

// Takes a copy, so the caller's list keeps its order.
std::vector<std::int32_t> SortedItems(std::vector<tKeyedItem> items, bool ascending) {
    SortKeyed(items, ascending);
    std::vector<std::int32_t> out;
    out.reserve(items.size());
    for (const tKeyedItem& e : items)
        out.push_back(e.item);
    return out;
}

tQSort::tQSort(int /*column*/, int defaultDirection, int rowCount)
    : m_defaultDirection(defaultDirection < 0 ? -1 : 1) {
    SetCount(rowCount);
}

void tQSort::SetCount(int rowCount) {
    // Beyond 2^30 - 1 rows no key bit would be left.
    rowCount = std::clamp(rowCount, 0, (1 << 30) - 1);
    // The same count skips the new layout, but Reset below still discards all keys.
    if (rowCount != m_count || m_entries.size() != static_cast<size_t>(rowCount)) {
        m_count = rowCount;
        // Example with 5 rows: 3 bits, multiplier 8, mask 7, largest key 2^28 - 1. Key 3 in row 5
        // is stored as 3 × 8 + 5 = 29; 29 & 7 gives row 5 back and 29 >> 3 gives key 3.
        m_bits = BitsNeeded(static_cast<uint32_t>(rowCount));
        m_multiplier = static_cast<int>(1u << m_bits);
        m_mask = m_multiplier - 1;
        // Room left for the key in a signed 32-bit entry.
        m_maxKey = static_cast<int>((uint32_t{1} << (31 - m_bits)) - 1);
        m_entries.assign(static_cast<size_t>(rowCount), 0);
    }
    Reset();
}

void tQSort::Reset() {
    // Plain row numbers are entries with key 0; a negative default direction lists them from the
    // last row to the first.
    for (int i = 0; i < m_count; ++i)
        m_entries[i] = m_defaultDirection < 0 ? m_count - i : i + 1;
    m_direction = m_defaultDirection;
    m_sortedColumn = -1;
}

void tQSort::setdata(int position, int key) {
    if (position < 1 || position > m_count) {
        LogFmt(QStringLiteral("Qsort.setdata index (%d) was out of bounds, Value=%d"), {position, key});
        return;
    }
    // Clamping keeps a too-large key sorting last rather than wrapping round to the front.
    key = std::clamp(key, MinKey(), m_maxKey);
    // Unsigned arithmetic keeps the product defined for negative keys, and its low bits are zero,
    // so the row fits in by OR. With 5 rows, key -1 in row 2 becomes -8 | 2 = -6, from which the
    // mask gives 2 and the shift -1.
    m_entries[position - 1] = static_cast<int32_t>(
        static_cast<uint32_t>(key) * static_cast<uint32_t>(m_multiplier) | static_cast<uint32_t>(position));
}

int tQSort::getitem(int position) const {
    if (position < 1 || position > m_count) {
        LogFmt(QStringLiteral("Qsort.getitem index was out of bounds (%d)"), {position});
        return 0;
    }
    return m_entries[position - 1] & m_mask;
}

int tQSort::getdata(int position) const {
    if (position < 1 || position > m_count) {
        LogFmt(QStringLiteral("Qsort.getdata index was out of bounds (%d)"), {position});
        return 0;
    }
    // An arithmetic shift gives negative keys back too.
    return m_entries[position - 1] >> m_bits;
}

void tQSort::Sort(int column, int direction) {
    // Must come before m_sortedColumn is overwritten: after an ascending sort of column 2, Sort(2,
    // 0) turns descending, while Sort(3, 0) takes the default.
    if (direction == 0) direction = column == m_sortedColumn ? -m_direction : m_defaultDirection;
    m_direction = direction < 0 ? -1 : 1;
    m_sortedColumn = column;
    // The quicksort is not stable, but entries with different rows are never equal, so the result
    // is still definite.
    SortIntArray(m_entries, 0, m_count - 1, m_direction > 0);
}
