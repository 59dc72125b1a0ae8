// Tests of the counter table: bounds errors, row marks, sorting by a column and reading in either direction.
#include "u2dimray.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint32_t> shownColumn(const tVar2Dim& t, int column) {
    std::vector<uint32_t> v;
    for (int p = 0; p < t.RowCount(); ++p)
        v.push_back(t.SortedCell(column, p));
    return v;
}

std::vector<int> shownRows(const tVar2Dim& t) {
    std::vector<int> v;
    for (int p = 0; p < t.RowCount(); ++p)
        v.push_back(t.SortedRow(p));
    return v;
}

} // namespace

TEST(tVar2Dim, SortByColumnDirectionRules) {
    tVar2Dim t(2, 3);
    t.SetCell(1, 0, 5);
    t.SetCell(1, 1, 7);
    t.SetCell(1, 2, 5);
    for (int r = 0; r < 3; ++r)
        t.SetCell(0, r, 10 - r);

    t.SortByColumn(1); // a new column: descending, equal values in reversed row order
    EXPECT_EQ(t.SortDirection(), -1);
    EXPECT_EQ(shownColumn(t, 1), (std::vector<uint32_t>{7, 5, 5}));
    EXPECT_EQ(shownRows(t), (std::vector<int>{1, 2, 0}));

    t.SortByColumn(1); // same column: reversed
    EXPECT_EQ(shownRows(t), (std::vector<int>{0, 2, 1}));

    t.SortByColumn(0); // column 0 sorts ascending
    EXPECT_EQ(t.SortDirection(), 1);
    EXPECT_EQ(shownColumn(t, 0), (std::vector<uint32_t>{8, 9, 10}));

    t.SetSortDirection(-1); // read reversed without sorting again
    EXPECT_EQ(shownColumn(t, 0), (std::vector<uint32_t>{10, 9, 8}));

    t.Clear();
    EXPECT_EQ(t.SortColumn(), 0);
    EXPECT_EQ(t.SortDirection(), 1);
    EXPECT_EQ(shownRows(t), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.Cell(1, 1), 0u);
}

TEST(tVar2Dim, SortsManyRowsAndLargeValues) {
    // More than 256 rows and values far above 2^24 still come out in value order, ties by row.
    const int rows = 600;
    tVar2Dim t(1, rows);
    for (int r = 0; r < rows; ++r)
        t.SetCell(0, r, static_cast<uint32_t>(r % 7) * 0x20000000u + static_cast<uint32_t>(r % 3));
    t.Sort();
    for (int p = 1; p < rows; ++p) {
        const int a = t.SortedRow(p - 1), b = t.SortedRow(p);
        ASSERT_TRUE(t.Cell(0, a) < t.Cell(0, b) || (t.Cell(0, a) == t.Cell(0, b) && a < b)) << p;
    }
    std::vector<int> seen = shownRows(t);
    std::sort(seen.begin(), seen.end());
    for (int r = 0; r < rows; ++r)
        ASSERT_EQ(seen[r], r);
}

TEST(tVar2Dim, IncrementAndRowMarks) {
    tVar2Dim t(3, 2);
    EXPECT_EQ(t.Increment(2, 1), 1u);
    EXPECT_EQ(t.Increment(2, 1), 2u);
    EXPECT_EQ(t.Cell(2, 1), 2u);
    // The mark of a row becomes cell index + 1 whenever a cell beyond the mark is touched.
    EXPECT_EQ(t.RowMark(1), 6u);
    EXPECT_EQ(t.RowMark(0), 0u);
    t.SetCell(1, 0, 4);
    EXPECT_EQ(t.RowMark(0), 2u);
}

TEST(tVar2Dim, OutOfBoundsAccessThrowsWithTheValues) {
    tVar2Dim t(3, 2);
    const struct {
        int column, row;
        const char* message;
    } cases[] = {
        {3, 0, "u2dimray.tVar2Dim: Column out of bounds (3) colcount=3."},
        {-1, 0, "u2dimray.tVar2Dim: Column out of bounds (-1) colcount=3."},
        {0, 2, "u2dimray.tVar2Dim: Row out of bounds (2) rowcount=2."},
        {0, -1, "u2dimray.tVar2Dim: Row out of bounds (-1) rowcount=2."},
    };
    for (const auto& c : cases) {
        try {
            t.Increment(c.column, c.row);
            ADD_FAILURE() << "no error for " << c.column << "," << c.row;
        } catch (const EVar2DimError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(t.SortedCell(0, 2), EVar2DimError);
    EXPECT_THROW(t.RowMark(5), EVar2DimError);
    EXPECT_THROW(t.SortByColumn(7), EVar2DimError);
}
