// Tests of the sort helpers: bit widths, integer-array quicksorts, lower-bound search, the packed row order.
#include "uQsort.h"
#include "uLogging.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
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
    SortIntArray(a, 2, 0, false);
    EXPECT_EQ(a, (tIntArray{1, 2, 3}));
}

TEST(IntArrayLowerBound, FirstNotBelowKey) {
    const tIntArray a{-3, 1, 1, 4, 9};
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

tQSort filled(const std::vector<int>& keys, int defaultDirection = 1) {
    tQSort q(0, defaultDirection, static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        q.setdata(static_cast<int>(i) + 1, keys[i]);
    return q;
}

} // namespace

TEST(tQSort, EqualKeysKeepRowOrderReversedWhenDescending) {
    tQSort q = filled({3, 1, 3, 0, 2});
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
        q.Sort(0, -def);
        q.Sort(1, 0);
        EXPECT_EQ(q.Direction(), def);
        EXPECT_EQ(q.SortedColumn(), 1);
        EXPECT_EQ(rowsOf(q), def > 0 ? (std::vector<int>{3, 1, 2}) : (std::vector<int>{2, 1, 3}));
    }
}

TEST(tQSort, ResetAndSetCount) {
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
    EXPECT_EQ(maxKey, (1 << 29) - 1); // 3 rows take 2 bits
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
