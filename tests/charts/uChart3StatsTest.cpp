// Chart 3's statistics per number, picks, texts and row order on small hand-made histories.
#include "uChart3Stats.h"
#include "../core/HistoryFixture.h"
#include "TestFiles.h"
#include "hvhu.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

class Chart3Stats : public ::testing::Test {
protected:
    void build(const fixture::Game& game, const std::vector<fixture::Draw>& draws, int first, int last) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), game, draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }

    QTemporaryDir tmp;
    tHvh h;
    tChart3Stats stats;
};

// Skips 2,5,5,9 (number 1), 2,4,6,9 (2), 1,3,8 (3); 4 never hits, 5 only in the first drawing, 6 in the
// last three.
const std::map<int, std::vector<int>> kHits = {
    {1, {3, 9, 15, 25}}, {2, {3, 8, 15, 25}}, {3, {2, 6, 15}}, {5, {1}}, {6, {28, 29, 30}}};

struct NumberCase {
    int n, hits, out, longest, lastSkip, last10, last5;
    double median, average, stdDev;
};

TEST_F(Chart3Stats, EveryNumbersFiguresFollowItsSkips) {
    build({3, 0, 9}, fixture::drawsWithHits(30, 3, kHits), 1, 30);
    stats.Recalc(h);
    ASSERT_EQ(stats.Highest(), 9);
    const NumberCase cases[] = {
        {1, 4, 5, 9, 9, 1, 0, 5, 5.25, std::sqrt(33.75 - 5.25 * 5.25)},
        {2, 4, 5, 9, 9, 1, 0, 5, 5.25, std::sqrt(34.25 - 5.25 * 5.25)},
        {3, 3, 15, 8, 8, 0, 0, 3, 4, std::sqrt(74.0 / 3 - 16)},
        {4, 0, 30, 0, 0, 0, 0, 0.5, 0, 0},
        {5, 1, 29, 0, 0, 0, 0, 0, 0, 0},
        {6, 3, 0, 27, 0, 3, 3, 0, 9, std::sqrt(729.0 / 3 - 81)},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(stats.Hits(c.n), c.hits);
        EXPECT_EQ(stats.GamesOut(c.n), c.out);
        EXPECT_EQ(stats.LongestSkip(c.n), c.longest);
        EXPECT_EQ(stats.LastSkip(c.n), c.lastSkip);
        EXPECT_EQ(stats.Last10(c.n), c.last10);
        EXPECT_EQ(stats.Last5(c.n), c.last5);
        EXPECT_DOUBLE_EQ(stats.MedianSkip(c.n), c.median);
        EXPECT_DOUBLE_EQ(stats.AverageSkip(c.n), c.average);
        EXPECT_NEAR(stats.StdDevSkip(c.n), c.stdDev, 1e-9);
        EXPECT_NEAR(stats.ExpectedHits(c.n), 30 * 3 / 9.0, 1e-9);
        EXPECT_NEAR(stats.HitRatio(c.n), 100.0 * c.hits / 10, 1e-9);
    }
    // Out by the median: a number that never hit has twice its games out; by the average it has 0.
    EXPECT_DOUBLE_EQ(stats.OutRatio(4), 60);
    EXPECT_DOUBLE_EQ(stats.OutRatio(1), 1);
    stats.SetUseOutMedian(false);
    stats.Recalc(h);
    EXPECT_DOUBLE_EQ(stats.OutRatio(4), 0);
    EXPECT_DOUBLE_EQ(stats.OutRatio(3), 15 / 4.0);

    // Totals over the numbers 1..9 and the footer averages.
    EXPECT_EQ(stats.Totals().Hits, 15);
    EXPECT_EQ(stats.Totals().Out, 5 + 5 + 15 + 30 + 29 + 0 + 3 * 30);
    EXPECT_EQ(stats.FooterText(0), QStringLiteral("Avg"));
    EXPECT_EQ(stats.FooterText(11), QStringLiteral("1.7 "));
    EXPECT_EQ(stats.FooterText(12), QStringLiteral("100.0% "));
    EXPECT_EQ(stats.CellText(1, 3), QStringLiteral("15 "));
    EXPECT_EQ(stats.CellText(12, 1), QStringLiteral("40.0% "));
}

TEST_F(Chart3Stats, AShortRangeCountsEveryHitInItsLastTen) {
    build({3, 0, 9}, fixture::drawsWithHits(30, 3, kHits), 22, 30);
    stats.Recalc(h);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(stats.Last10(n), stats.Hits(n)) << n;
    // The first skip counts from the range start: number 1's hit at 25 comes after 3 drawings.
    EXPECT_EQ(stats.LastSkip(1), 3);
}

TEST_F(Chart3Stats, OnlyDrawingsWhereANumberIsValidCountAndAnInvalidNumberStaysInTheHistory) {
    // Numbers 6 to 9 join the game with drawing 11; drawing 5 holds a 7 the game did not have then.
    std::vector<fixture::Draw> draws = fixture::drawsWithHits(20, 2, {{1, {14}}, {7, {5, 14}}});
    build({2, 0, 5}, draws, 1, 20);
    AddStructure(h.Header(), draws[10].date, 9);
    h.SetRangeEnd(20);
    h.SetRangeStart(1);
    stats.Recalc(h);
    EXPECT_EQ(stats.Highest(), 9);
    EXPECT_EQ(stats.Hits(7), 1);
    EXPECT_EQ(stats.LastSkip(7), 3);
    EXPECT_EQ(stats.LastSkip(1), 13);
    EXPECT_EQ(stats.GamesOut(7), 6);
    EXPECT_EQ(stats.GamesOut(8), 10);
    EXPECT_EQ(stats.GamesOut(2), 20);
    EXPECT_LT(stats.ExpectedHits(7), stats.ExpectedHits(1));
    // The drawing in memory keeps its number, so a later save stores what was read.
    EXPECT_EQ(h.DrawingRecord(5)[hvhrec::Numbers], 7);
}

TEST_F(Chart3Stats, RowsSortByTheShownValueWithTiesInNumberOrder) {
    build({3, 0, 9}, fixture::drawsWithHits(30, 3, kHits), 1, 30);
    stats.Recalc(h);
    EXPECT_EQ(stats.SortedNumbers(11, -1), (std::vector<int>{1, 2, 3, 6, 5, 4, 7, 8, 9}));
    EXPECT_EQ(stats.SortedNumbers(11, 1), (std::vector<int>{4, 7, 8, 9, 5, 3, 6, 1, 2}));
    EXPECT_EQ(stats.SortedNumbers(0, -1), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The key is the shown value with one decimal: 2.49 shows as 2.5.
    EXPECT_EQ(stats.CellText(9, 1), QStringLiteral("2.5 "));
    EXPECT_EQ(stats.SortKey(9, 1), 25);
    // Standard deviations 2.49 (1) and 2.59 (2) and 0 for the rest.
    EXPECT_EQ(stats.SortedNumbers(9, -1).front(), 6);
    EXPECT_EQ(stats.SortedNumbers(9, 1), (std::vector<int>{4, 5, 7, 8, 9, 1, 2, 3, 6}));
}

TEST_F(Chart3Stats, PicksNeedALongOutAHitRatioAboveTheMiddleNumbersAndFewRecentHits) {
    // Two numbers a drawing of 1..6; the range ends at 12 and drawing 13 holds 2 and 5.
    const std::map<int, std::vector<int>> hits = {{1, {1, 3, 5, 7}},
                                                  {2, {2, 4, 6, 8, 9, 13}},
                                                  {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                                  {4, {10, 11, 12}},
                                                  {5, {13}}};
    build({2, 0, 6}, fixture::drawsWithHits(13, 2, hits), 1, 12);
    stats.Recalc(h);
    tChartPicks picks;
    stats.ComputePicks(h, picks);
    // 2 hit 5 times (125 %) and is out 3 with a median skip of 1; 1 is out 5 but only at 100 %, the ratio
    // of the number in the middle by hits.
    EXPECT_EQ(picks.PickCount, 1);
    EXPECT_EQ(picks.flags[2], 1);
    EXPECT_EQ(picks.flags[1], 0);
    EXPECT_EQ(picks.CorrectCount, 1);
    EXPECT_EQ(picks.first, 1);
    EXPECT_EQ(picks.last, 12);
    // By the average skip the candidates change: 1's average skip is 0.75, 2's 0.8.
    stats.SetUseOutMedian(false);
    stats.Recalc(h);
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.flags[2], 1);
}

TEST_F(Chart3Stats, NumberTextsCarryThePlusAndThePickMark) {
    tChartPicks picks;
    picks.flags[7] = 1;
    EXPECT_EQ(tChart3Stats::NumberCellText(3, picks, false), QStringLiteral("  03  "));
    EXPECT_EQ(tChart3Stats::NumberCellText(3, picks, true), QStringLiteral("+03  "));
    EXPECT_EQ(tChart3Stats::NumberCellText(7, picks, false),
              QStringLiteral("<p align=\"center\"><B>  07*</b></p>"));
    EXPECT_EQ(tChart3Stats::Heading(2, true), QStringLiteral("Out/Med"));
    EXPECT_EQ(tChart3Stats::Heading(2, false), QStringLiteral("Out/Avg"));
}

} // namespace
