// Chart P's position counts on small hand-made histories: counts per position against the drawings, the
// bonus positions in each bonus mode, numbers above the range's highest, and the drawings behind a count.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartP.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ChartPStats : public ::testing::Test {
protected:
    // Builds the history again on each call, so one test can go through several modes. The mode
    // has to be set before Recalc, which decides from it what positions there are.
    void build(const fixture::Game& game, const std::vector<fixture::Draw>& draws, tBonusMode mode) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), game, draws);
        h.SetRangeEnd(int(draws.size()));
        h.SetRangeStart(1);
        h.SetBonusMode(mode);
        stats.Recalc(h);
    }
    static fixture::Draw draw(int day, std::vector<int> numbers) {
        return fixture::Draw{QDate(2024, 1, 1).addDays(day), std::move(numbers), 0};
    }

    QTemporaryDir tmp;
    tHvh h;
    tChartPStats stats;
};

// A 3/9 game with one bonus number, four drawings.
const std::vector<fixture::Draw> kFour = {
    {QDate(2024, 1, 1), {1, 2, 3, 9}, 0},
    {QDate(2024, 1, 2), {1, 4, 5, 2}, 0},
    {QDate(2024, 1, 3), {2, 3, 9, 1}, 0},
    {QDate(2024, 1, 4), {1, 3, 9, 4}, 0},
};

TEST_F(ChartPStats, CountsPerPositionInEachBonusMode) {
    build(fixture::Game{3, 1, 9, 0}, kFour, bmNoBonus);
    ASSERT_TRUE(stats.Computed());
    EXPECT_EQ(stats.Positions(), 3);
    EXPECT_EQ(stats.Highest(), 9);
    // Column 0 holds the number itself and columns 1 to 3 its counts by position; number n is in
    // row n - 1.
    ASSERT_EQ(stats.Table().ColCount(), 4);
    ASSERT_EQ(stats.Table().RowCount(), 9);
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(stats.Table().Cell(0, r), std::uint32_t(r + 1));
    EXPECT_EQ(stats.Count(1, 1), 3);
    EXPECT_EQ(stats.Count(2, 1), 1);
    EXPECT_EQ(stats.Count(3, 3), 1);
    // Drawings 3 and 4 have 9 in third place. Drawing 1 has it fourth, as the bonus number, which
    // this mode leaves out.
    EXPECT_EQ(stats.Count(9, 3), 2);
    EXPECT_EQ(stats.Count(1, 4), 0); // outside the analysed positions
    // Each number's row sums to its hits among the main numbers.
    EXPECT_EQ(stats.RowTotal(1), 3);
    EXPECT_EQ(stats.RowTotal(2), 2);
    EXPECT_EQ(stats.RowTotal(9), 2);

    // The bonus number now counts as position 4, after the three main ones: number 1 gains its hit
    // in drawing 3 and its row goes from 3 to 4.
    build(fixture::Game{3, 1, 9, 0}, kFour, bmIncluded);
    EXPECT_EQ(stats.Positions(), 4);
    EXPECT_EQ(stats.Count(2, 4), 1);
    EXPECT_EQ(stats.Count(1, 4), 1);
    EXPECT_EQ(stats.RowTotal(1), 4);

    // With the bonus number alone its position is renumbered to 1, so the fourth entries 9, 2, 1
    // and 4 are all counted under position 1.
    build(fixture::Game{3, 1, 9, 0}, kFour, bmBonusOnly);
    EXPECT_EQ(stats.Positions(), 1);
    EXPECT_EQ(stats.Count(9, 1), 1);
    EXPECT_EQ(stats.Count(4, 1), 1);
    EXPECT_EQ(stats.Count(1, 1), 1);
}

TEST_F(ChartPStats, RangeLimitsCountsAndEmptyHistory) {
    build(fixture::Game{3, 0, 9, 0}, {draw(0, {1, 2, 3}), draw(1, {1, 2, 3}), draw(2, {4, 5, 6})}, bmNoBonus);
    h.SetRangeEnd(3);
    h.SetRangeStart(2);
    // The counts don't follow h by themselves; a changed range shows after the next Recalc.
    // Drawing 1 falls out, which leaves number 1 one hit of its two.
    stats.Recalc(h);
    EXPECT_EQ(stats.Count(1, 1), 1);
    EXPECT_EQ(stats.Count(4, 1), 1);
    // The answer holds drawing numbers of the whole history, not places within the range, so the
    // range's first drawing is 2.
    EXPECT_EQ((tChartPStats::DrawingsWith(h, 1, 1)), (std::vector<int>{2}));
    EXPECT_TRUE(tChartPStats::DrawingsWith(h, 1, 2).empty());

    build(fixture::Game{3, 0, 9, 0}, {}, bmNoBonus);
    EXPECT_FALSE(stats.Computed());
    EXPECT_EQ(stats.Count(1, 1), 0);
}

TEST_F(ChartPStats, DrawingsBehindACountAreExactlyThoseCounted) {
    build(fixture::Game{3, 1, 9, 0}, kFour, bmIncluded);
    for (int n = 1; n <= 9; ++n)
        for (int k = 1; k <= 4; ++k) {
            // Equal sizes together with the check of each listed drawing show that the list and
            // the count agree, for numbers with no hits too.
            const std::vector<int> draws = tChartPStats::DrawingsWith(h, n, k);
            EXPECT_EQ(int(draws.size()), stats.Count(n, k)) << n << " in " << k;
            for (int d : draws)
                EXPECT_EQ(h.DrawingRecord(d)[hvhrec::Numbers + k - 1], n);
        }
    EXPECT_EQ((tChartPStats::DrawingsWith(h, 1, 1)), (std::vector<int>{1, 2, 4}));
}

} // namespace
