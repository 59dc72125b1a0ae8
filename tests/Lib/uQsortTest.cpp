// Tests of the sort helpers: bit widths, integer-array quicksorts, lower-bound search, the packed row order,
// the keyed sort.
#include "uQsort.h"
#include "uLogging.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <random>

TEST(BitsNeeded, HighestBitPlusOne) {
    const struct {
        uint32_t v;
        int bits;
    } cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}, {0x7FFFFFFF, 31}, {0x80000000u, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsNeeded(c.v), c.bits) << c.v;
}

namespace {

// Checks a sort helper against std::sort on a copy. The bound last is inclusive, hence the + 1,
// and whole vectors are compared, so elements outside first..last must stay where they were. With
// first >= last the vector is expected unchanged, and std::sort is skipped because it is undefined
// on a reversed range.
template <typename Vec>
void expectSortedLikeStd(Vec a, int first, int last, bool ascending, void (*sortFn)(Vec&, int, int, bool)) {
    Vec expected = a;
    if (first < last) {
        if (ascending)
            std::sort(expected.begin() + first, expected.begin() + last + 1);
        else
            std::sort(expected.begin() + first, expected.begin() + last + 1, std::greater<>());
    }
    sortFn(a, first, last, ascending);
    EXPECT_EQ(a, expected) << "first=" << first << " last=" << last << " asc=" << ascending;
}

} // namespace

TEST(IntArraySorts, MatchStdSortOnRangesAndDirections) {
    std::mt19937 rng(7);
    for (int size : {0, 1, 2, 3, 17, 500}) {
        tIntArray ints(size);
        tCardinalArray cards(size);
        for (int i = 0; i < size; ++i) {
            // Few distinct values so runs of duplicates are common; signs and the top bit both matter.
            ints[i] = static_cast<int32_t>(rng() % 9) - 4;
            // About half the values have the top bit set; compared as signed they would sort
            // before 0 to 4 and not after.
            cards[i] = (rng() % 2 ? 0x80000000u : 0u) + rng() % 5;
        }
        const int last = size - 1;
        for (bool asc : {true, false}) {
            expectSortedLikeStd(ints, 0, last, asc, &SortIntArray);
            expectSortedLikeStd(cards, 0, last, asc, &SortCardinalArray);
            expectSortedLikeStd(cards, 0, last, asc, &SortCardArray);
            if (size > 3) expectSortedLikeStd(ints, 1, last - 1, asc, &SortIntArray);
        }
    }
}

TEST(IntArraySorts, OutOfRangeBoundsAreClampedNotOverrun) {
    tIntArray a{3, 1, 2};
    SortIntArray(a, -5, 10, true);
    EXPECT_EQ(a, (tIntArray{1, 2, 3}));
    // With first above last nothing is sorted. The descending direction matters here: sorting with
    // the bounds swapped would give {3, 2, 1}.
    SortIntArray(a, 2, 0, false);
    EXPECT_EQ(a, (tIntArray{1, 2, 3}));
}

TEST(IntArrayLowerBound, FirstNotBelowKey) {
    const tIntArray a{-3, 1, 1, 4, 9};
    // Key 1 gives the first of its two copies, index 1. The missing key 2 gives 3, where it would
    // be inserted, and a key above every element gives the size, 5.
    const struct {
        int32_t key;
        int index;
    } cases[] = {
        {-10, 0}, {-3, 0}, {0, 1}, {1, 1}, {2, 3}, {9, 4}, {10, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntArrayLowerBound(a, c.key), c.index) << c.key;
    EXPECT_EQ(IntArrayLowerBound({}, 5), 0);
}

namespace {

std::vector<int> rowsOf(const tQSort& q) {
    std::vector<int> rows;
    for (int p = 1; p <= q.Count(); ++p)
        rows.push_back(q.getitem(p));
    return rows;
}

// Before a sort, setdata is given the row numbers 1 to n. Afterwards getitem and getdata go by
// sorted position, so getitem(1) is the row now listed first.
tQSort filled(const std::vector<int>& keys, int defaultDirection = 1) {
    tQSort q(0, defaultDirection, static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        q.setdata(static_cast<int>(i) + 1, keys[i]);
    return q;
}

} // namespace

TEST(tQSort, EqualKeysKeepRowOrderReversedWhenDescending) {
    tQSort q = filled({3, 1, 3, 0, 2});
    // Rows 1 and 3 share key 3 and stay in row order. Direction 0 on the same column then turns
    // the whole order round, ties included, so row 3 comes before row 1.
    q.Sort(2, 1);
    EXPECT_EQ(rowsOf(q), (std::vector<int>{4, 2, 5, 1, 3}));
    EXPECT_EQ(q.getdata(1), 0);
    EXPECT_EQ(q.getdata(5), 3);
    q.Sort(2, 0); // same column again: reversed
    EXPECT_EQ(q.Direction(), -1);
    EXPECT_EQ(rowsOf(q), (std::vector<int>{3, 1, 5, 2, 4}));
    q.Sort(2, 0);
    EXPECT_EQ(rowsOf(q), (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST(tQSort, DirectionZeroOnAnotherColumnTakesTheDefault) {
    for (int def : {1, -1}) {
        tQSort q = filled({2, 2, 1}, def);
        // Leaves the opposite direction in force, so the next call shows that 0 on a new column
        // takes the default and does not keep the last direction.
        q.Sort(0, -def);
        q.Sort(1, 0);
        EXPECT_EQ(q.Direction(), def);
        EXPECT_EQ(q.SortedColumn(), 1);
        EXPECT_EQ(rowsOf(q), def > 0 ? (std::vector<int>{3, 1, 2}) : (std::vector<int>{2, 1, 3}));
    }
}

TEST(tQSort, ResetAndSetCount) {
    // A default direction of 0 is taken as 1. With -1, as in the next object, the rows are listed
    // from last to first even before a sort.
    tQSort q(4, 0, 3);
    EXPECT_EQ(q.DefaultDirection(), 1);
    EXPECT_EQ(rowsOf(q), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.SortedColumn(), -1);

    tQSort d(0, -1, 4);
    EXPECT_EQ(rowsOf(d), (std::vector<int>{4, 3, 2, 1}));
    d.setdata(1, 9);
    d.Sort(0, 1);
    d.SetCount(9); // more rows need more row bits; the order starts afresh
    EXPECT_EQ(d.Direction(), -1);
    EXPECT_EQ(d.SortedColumn(), -1);
    EXPECT_EQ(rowsOf(d), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    d.setdata(9, 1000);
    EXPECT_EQ(d.getdata(9), 1000);
}

TEST(tQSort, KeysAtAndBeyondThePackableRange) {
    tQSort q = filled({0, 0, 0});
    const int maxKey = q.MaxKey();
    // The row number and the key share 31 bits: 2 for the row leave 29 for the key, so the largest
    // key is 536870911.
    EXPECT_EQ(maxKey, (1 << 29) - 1); // 3 rows take 2 bits
    // Clamping gives row 1 the same key as row 2, and the tie goes by row number, hence 3, 1, 2.
    // Unclamped, row 1 would sort after row 2. The negative key of row 3 sorts first and reads
    // back unchanged.
    q.setdata(1, std::numeric_limits<int>::max());
    q.setdata(2, maxKey);
    q.setdata(3, -7);
    q.Sort(0, 1);
    // The oversized key clamps to the top and still sorts last, not wrapped to the front.
    EXPECT_EQ(rowsOf(q), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(q.getdata(1), -7);
    EXPECT_EQ(q.getdata(3), maxKey);
}

TEST(tQSort, PositionsOutOfRangeReturnZeroAndStoreNothing) {
    // Declared first so that the directory outlives the log file in it; ResetLogging runs before
    // the directory is removed at the end of the test.
    QTemporaryDir dir;
    ResetLogging();
    ASSERT_TRUE(InitLogging(dir.filePath(QStringLiteral("q.ini")), true, false));
    tQSort q = filled({5, 6});
    for (int bad : {0, -1, 3}) {
        q.setdata(bad, 1);
        EXPECT_EQ(q.getitem(bad), 0);
        EXPECT_EQ(q.getdata(bad), 0);
    }
    EXPECT_EQ(q.getdata(1), 5);
    EXPECT_EQ(q.getdata(2), 6);
    tQSort empty(0, 1, 0);
    empty.Sort(0, 1);
    EXPECT_EQ(empty.getitem(1), 0);

    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    ResetLogging();
    for (const char* line :
         {"Qsort.setdata index (-1) was out of bounds, Value=1", "Qsort.getitem index was out of bounds (3)",
          "Qsort.getdata index was out of bounds (0)"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
}

namespace {

std::vector<tKeyedItem> keyed(std::initializer_list<std::array<std::int64_t, 3>> entries) {
    std::vector<tKeyedItem> out;
    for (const auto& e : entries)
        out.push_back({e[0], e[1], static_cast<std::int32_t>(e[2])});
    return out;
}

} // namespace

TEST(SortKeyed, KeysBeyond32BitsOrderWithTiesBothWays) {
    constexpr std::int64_t big = std::int64_t{1} << 40;
    // Cut to 32 bits, 2^40 would become 0, and 3000000000 and 2147483648 would turn negative. The
    // 64-bit minimum has no positive counterpart, so a descending sort by negated keys would fail
    // on it. Descending reverses ties too: items 4, 1 become 1, 4.
    const auto items = keyed({
        {3'000'000'000, 2, 1},
        {-big, 0, 2},
        {std::numeric_limits<std::int64_t>::max(), 0, 3},
        {3'000'000'000, 1, 4},
        {big, 5, 5},
        {2'147'483'648, 9, 6},
        {std::numeric_limits<std::int64_t>::min(), 0, 7},
        {big, -5, 8},
    });
    EXPECT_EQ(SortedItems(items, true), (std::vector<std::int32_t>{7, 2, 6, 4, 1, 8, 5, 3}));
    EXPECT_EQ(SortedItems(items, false), (std::vector<std::int32_t>{3, 5, 8, 1, 4, 6, 2, 7}));
}

TEST(SortKeyed, EntriesEqualInKeyAndTieKeepTheirOrder) {
    auto items = keyed({{5, 1, 1}, {4, 0, 2}, {5, 1, 3}, {4, 0, 4}, {5, 1, 5}});
    EXPECT_EQ(SortedItems(items, true), (std::vector<std::int32_t>{2, 4, 1, 3, 5}));
    // Descending puts key 5 first but keeps 1, 3, 5 in entry order. It is therefore not the
    // ascending result read backwards, which would be 5, 3, 1, 4, 2.
    EXPECT_EQ(SortedItems(items, false), (std::vector<std::int32_t>{1, 3, 5, 2, 4}));
    SortKeyed(items, true);
    EXPECT_EQ(items.front().key, 4);
    std::vector<tKeyedItem> none;
    SortKeyed(none, false);
    EXPECT_TRUE(none.empty());
}

// The packed 32-bit orders that grids and graphs sort by, each beside the keyed sort that stands for it:
// on values that fit the packing both give the same order, ties included.
TEST(SortKeyed, SameOrdersAsPackedKeysOnSmallInputs) {
    struct Case {
        const char* packing;
        std::function<std::int32_t(int v, int x)> packed;
        bool packedAscending;
        std::function<tKeyedItem(int v, int x)> entry;
        bool ascending;
    };
    // x is at most 60 and v at most 5, so the two parts of a packed value never mix. A sign inside
    // the packing moves into the entry: x + (32767 - v)*65536 ascending means v falling and x
    // rising, hence key -v with tie x. In v*256 + 100 - x descending, v falls and x rises as well,
    // hence key v with tie -x sorted descending.
    const Case cases[] = {
        {"v*65536 + x ascending", [](int v, int x) { return v * 65536 + x; }, true,
         [](int v, int x) { return tKeyedItem{v, x, x}; }, true},
        {"v*65536 + x descending", [](int v, int x) { return v * 65536 + x; }, false,
         [](int v, int x) { return tKeyedItem{v, x, x}; }, false},
        {"x + (32767 - v)*65536 ascending", [](int v, int x) { return x + (32767 - v) * 65536; }, true,
         [](int v, int x) { return tKeyedItem{-v, x, x}; }, true},
        {"v*256 + 100 - x descending", [](int v, int x) { return v * 256 + 100 - x; }, false,
         [](int v, int x) { return tKeyedItem{v, -x, x}; }, false},
        {"(x + v*65536) * -1 ascending", [](int v, int x) { return -(x + v * 65536); }, true,
         [](int v, int x) { return tKeyedItem{v, x, x}; }, false},
        {"x + v*256*-1 ascending", [](int v, int x) { return x - v * 256; }, true,
         [](int v, int x) { return tKeyedItem{-v, x, x}; }, true},
        {"v*256 + 100 + x descending", [](int v, int x) { return v * 256 + 100 + x; }, false,
         [](int v, int x) { return tKeyedItem{v, x, x}; }, false},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            const int count = 1 + static_cast<int>(rng() % 60);
            const int spread = 1 + static_cast<int>(rng() % 6); // few values, so ties are common
            tIntArray packed;
            // Leads from a packed value back to its x without undoing the packing. This works
            // because no two packed values in a round are equal.
            std::map<std::int32_t, std::int32_t> itemOf;
            std::vector<tKeyedItem> entries;
            for (int x = 1; x <= count; ++x) {
                const int v = static_cast<int>(rng() % spread);
                packed.push_back(c.packed(v, x));
                itemOf[packed.back()] = x;
                entries.push_back(c.entry(v, x));
            }
            // After the shuffle the right order can come only from key and tie, not from the order
            // in which the entries were added.
            std::shuffle(entries.begin(), entries.end(), rng);
            SortIntArray(packed, 0, count - 1, c.packedAscending);
            std::vector<std::int32_t> expected;
            for (std::int32_t p : packed)
                expected.push_back(itemOf.at(p));
            EXPECT_EQ(SortedItems(entries, c.ascending), expected) << c.packing << " round " << round;
        }
    }
}
