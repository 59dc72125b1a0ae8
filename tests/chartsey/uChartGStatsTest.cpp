// Chart G's counts by last digit on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartG.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ChartGStats : public ::testing::Test {
protected:
    void build(int positions, int highest, const std::vector<fixture::Draw>& draws, int first, int last,
               int inLast = 5) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), fixture::Game{positions, 0, highest, 0},
                       draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
        stats.Recalc(h, highest, inLast);
    }
    static fixture::Draw draw(int day, std::vector<int> numbers) {
        return {QDate(2024, 1, 1).addDays(day), std::move(numbers), 0};
    }

    QTemporaryDir tmp;
    tHvh h;
    tChartGStats stats;
};

TEST_F(ChartGStats, PossibleNumbersAndExpectationOfASixOfFortyNine) {
    build(6, 49, {draw(0, {1, 2, 3, 4, 5, 6})}, 1, 1);
    EXPECT_EQ(stats.DigitPossible(0), 4);
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(stats.DigitPossible(d), 5) << d;
    EXPECT_DOUBLE_EQ(stats.ExpectedPerDrawing(0), 24.0 / 49);
    EXPECT_DOUBLE_EQ(stats.ExpectedPerDrawing(3), 30.0 / 49);
    // E(100, 7) = 6 x 100 x 5 / 49 = 61.22
    EXPECT_NEAR(stats.Expected(100, 7), 61.2245, 1e-3);
    // The headings of the last-digit grid, one-based and zero-based.
    EXPECT_EQ(tChartGStats::DigitHeading(0, 49, 1), QStringLiteral("10-40"));
    EXPECT_EQ(tChartGStats::DigitHeading(1, 49, 1), QStringLiteral("01-41"));
    EXPECT_EQ(tChartGStats::DigitHeading(9, 49, 1), QStringLiteral("09-49"));
    EXPECT_EQ(tChartGStats::DigitHeading(0, 39, 0), QStringLiteral("00-30"));
    EXPECT_EQ(tChartGStats::DigitHeading(9, 39, 0), QStringLiteral("09-39"));
    EXPECT_EQ(tChartGStats::NumbersEndingIn(0, 49, QStringLiteral(",")), QStringLiteral("10,20,30,40"));
    EXPECT_EQ(tChartGStats::NumbersEndingIn(7, 49, QStringLiteral("-")), QStringLiteral("07-17-27-37-47"));
}

TEST_F(ChartGStats, TalliesTotalsLastDrawingsAndTheRecentGroup) {
    // Five drawings of 3 from 29; the range is drawings 2..5, the recent group the last 2. Empty entries
    // (0) are never counted as digit 0.
    build(3, 29,
          {draw(0, {10, 20, 7}), draw(1, {11, 21, 0}), draw(2, {3, 13, 23}), draw(3, {5, 10, 17}),
           draw(4, {1, 2, 3})},
          2, 5, 2);
    ASSERT_TRUE(stats.Computed());
    EXPECT_EQ(stats.Analysed(), 3);
    // Digit 1: two in drawing 2, one in drawing 5.
    EXPECT_EQ(stats.DigitTally(1, 0), 2);
    EXPECT_EQ(stats.DigitTally(1, 1), 1);
    EXPECT_EQ(stats.DigitTally(1, 2), 1);
    EXPECT_EQ(stats.DigitTotal(1), 3);
    EXPECT_EQ(stats.DigitLastDrawing(1), 5);
    // Digit 3 three times in drawing 3 and once in 5; digit 0 only in drawing 4 (drawing 1 is outside).
    EXPECT_EQ(stats.DigitTally(3, 3), 1);
    EXPECT_EQ(stats.DigitTotal(3), 4);
    EXPECT_EQ(stats.DigitTotal(0), 1);
    EXPECT_EQ(stats.DigitTally(0, 0), 3);
    EXPECT_EQ(stats.DigitLastDrawing(0), 4);
    EXPECT_EQ(stats.DigitLastDrawing(9), 0);
    // Every digit's tally covers the four drawings; a count beyond the drawing size reads 0.
    for (int d = 0; d < 10; ++d) {
        int sum = 0;
        for (int c = 0; c <= 3; ++c) sum += stats.DigitTally(d, c);
        EXPECT_EQ(sum, 4) << d;
    }
    EXPECT_EQ(stats.DigitTally(1, 4), 0);
    // The last two drawings: 5, 10, 17, 1, 2, 3.
    EXPECT_EQ(stats.InLastCount(0), 1);
    EXPECT_EQ(stats.InLastCount(3), 1);
    EXPECT_EQ(stats.InLastCount(1), 1);
    EXPECT_EQ(stats.InLastCount(9), 0);
    EXPECT_EQ(stats.LastDigitCounts(1), 1);
    EXPECT_EQ(stats.LastDigitCounts(0), 0);
}

TEST_F(ChartGStats, EveryCountMatchesAPlainCountOfTheDrawings) {
    // 20 + 5 bonus from 80 with the bonus counted: 25 numbers a drawing, up to 8 ending in one digit.
    const fixture::Game game{20, 5, 80, 0};
    std::vector<fixture::Draw> draws = fixture::series(game, 300, QDate(2020, 1, 1), 1);
    // One drawing with every number ending in 1 and empty entries; one holding only 0s.
    draws[150].numbers = {1, 11, 21, 31, 41, 51, 61, 71, 2, 0, 12, 0};
    draws[150].numbers.resize(25, 0);
    draws[151].numbers.assign(25, 0);
    fixture::build(h, tmp.filePath(QStringLiteral("keno.hvh")), game, draws);
    h.SetRangeEnd(299);
    h.SetRangeStart(2);
    h.SetBonusMode(bmIncluded);
    stats.Recalc(h, 80, 7);
    ASSERT_EQ(stats.Analysed(), 25);

    std::array<std::array<int, 26>, 10> tally{};
    std::array<int, 10> total{}, lastDrawing{}, inLast{}, lastCounts{};
    for (int j = 2; j <= 299; ++j) {
        std::array<int, 10> c{};
        for (int n : draws[std::size_t(j - 1)].numbers)
            if (n != 0) ++c[std::size_t(n % 10)];
        for (int d = 0; d < 10; ++d) {
            ++tally[std::size_t(d)][std::size_t(c[std::size_t(d)])];
            total[std::size_t(d)] += c[std::size_t(d)];
            if (c[std::size_t(d)] > 0) lastDrawing[std::size_t(d)] = j;
            if (j > 299 - 7) inLast[std::size_t(d)] += c[std::size_t(d)];
        }
        if (j == 299) lastCounts = c;
    }
    ASSERT_GE(tally[1][8], 1);
    for (int d = 0; d < 10; ++d) {
        for (int c = 0; c <= 25; ++c)
            EXPECT_EQ(stats.DigitTally(d, c), tally[std::size_t(d)][std::size_t(c)]) << d << "x" << c;
        EXPECT_EQ(stats.DigitTotal(d), total[std::size_t(d)]) << d;
        EXPECT_EQ(stats.DigitLastDrawing(d), lastDrawing[std::size_t(d)]) << d;
        EXPECT_EQ(stats.InLastCount(d), inLast[std::size_t(d)]) << d;
        EXPECT_EQ(stats.LastDigitCounts(d), lastCounts[std::size_t(d)]) << d;
    }
}

TEST_F(ChartGStats, WindowsReachBeforeTheRangeAndStopAtTheFirstDrawing) {
    build(6, 49,
          {draw(0, {3, 4, 5, 6, 8, 9}), draw(1, {13, 1, 2, 4, 5, 6}), draw(2, {23, 33, 1, 2, 4, 5}),
           draw(3, {1, 2, 4, 5, 6, 7})},
          2, 4);
    // The range's second drawing (3) with 3 drawings counts drawings 3, 2 and 1 (before the range).
    EXPECT_EQ(tChartGStats::WindowCount(h, 3, 3, 3), 4);
    EXPECT_EQ(tChartGStats::WindowNumbers(h, 3, 3, 3), (std::vector<int>{23, 33, 13, 3}));
    // At drawing 2 only drawings 2 and 1.
    EXPECT_EQ(tChartGStats::WindowCount(h, 2, 3, 3), 2);
    EXPECT_EQ(tChartGStats::WindowCount(h, 4, 3, 1), 0);
    EXPECT_EQ(tChartGStats::WindowCount(h, 3, 3, 1), 2);
}

TEST_F(ChartGStats, PercentOfNormalAndBiasesRoundToTheNearest) {
    // 100 drawings of 6/49 holding 7 in 70 of them: E = 61.22, +14.3%, total bias +9.
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 100; ++i)
        draws.push_back(draw(i, i < 70 ? std::vector<int>{7, 1, 2, 3, 4, 5} : std::vector<int>{1, 2, 3, 4, 5, 6}));
    build(6, 49, draws, 1, 100, 10);
    EXPECT_EQ(stats.DigitTotal(7), 70);
    EXPECT_NEAR(stats.PercentOfNormal(7, 100), 14.33, 0.01);
    EXPECT_EQ(stats.TotalBias(7, 100), 9);
    // None of the last 10 held a 7: 0 - 6.12 gives -6.
    EXPECT_EQ(stats.InLastBias(7), -6);
    // A game of 1 from 9 has no number ending in 0: no percentage.
    build(1, 9, {draw(0, {4}), draw(1, {9})}, 1, 2);
    EXPECT_EQ(stats.DigitPossible(0), 0);
    EXPECT_FALSE(stats.PercentKnown(0));
    EXPECT_EQ(stats.PercentOfNormal(0, 2), 0.0);
    EXPECT_TRUE(stats.PercentKnown(4));
}

TEST_F(ChartGStats, AnEmptyHistoryComputesNothing) {
    build(6, 49, {}, 1, 0);
    EXPECT_FALSE(stats.Computed());
    EXPECT_EQ(stats.DigitTotal(1), 0);
    EXPECT_EQ(stats.DigitTally(12, 0), 0);
}

} // namespace
