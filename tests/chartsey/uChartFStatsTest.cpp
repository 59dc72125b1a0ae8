// Chart F's classes, windows, recalculation and listing order on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "ChartFSums.h"
#include "hvhu.h"
#include "uChartF.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using chartftest::sixOf45WithSum;

// Each test calls build to fill h, then takes stats through Setup and Recalc itself, so the game
// given to Setup may differ from the one stored in the history. SetWindows goes in between when a
// test depends on the window sizes.
class ChartFStats : public ::testing::Test {
protected:
    // 6-of-45 drawings one a day with the given sums; the range first..last.
    void build(const std::vector<int>& sums, int first, int last, int highest = 45) {
        std::vector<fixture::Draw> draws;
        // The index is zero-based but drawings count from 1: sums[0] becomes drawing 1, which is
        // how first, last and the expected last drawings are meant.
        for (std::size_t i = 0; i < sums.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), sixOf45WithSum(sums[i]), 0});
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), fixture::Game{6, 0, highest, 0}, draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
    }

    // Members are destroyed in reverse order, so tmp must stay ahead of h: the directory then
    // outlives the history built from a file in it.
    QTemporaryDir tmp;
    tHvh h;
    tChartFStats stats;
};

TEST(ChartFClasses, SixOf45LabelsSharesAndExpectedCounts) {
    tChartFStats s;
    s.Setup(6, 45);
    ASSERT_TRUE(s.HasBand());
    // 1 to 6 add up to 21 and 40 to 45 to 255. The midpoint 138 closes class 1, so the band
    // 107-169 splits into 107-138 and 139-169.
    EXPECT_EQ(s.LowestSum(), 21);
    EXPECT_EQ(s.HighestSum(), 255);
    EXPECT_DOUBLE_EQ(s.Range().Percent, 69.88);
    const char* labels[] = {"21-106", "107-138", "139-169", "170-255"};
    const double shares[] = {15.06, 34.94, 34.94, 15.06};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.ClassRangeText(c), QLatin1String(labels[c]));
        EXPECT_NEAR(s.ClassShare(c), shares[c], 1e-9);
    }
    EXPECT_EQ(s.SumClass(106), 0);
    EXPECT_EQ(s.SumClass(107), 1);
    EXPECT_EQ(s.SumClass(138), 1);
    EXPECT_EQ(s.SumClass(139), 2);
    EXPECT_EQ(s.SumClass(169), 2);
    EXPECT_EQ(s.SumClass(170), 3);
    // Halves go to the even integer: 17.5 -> 18, 8.5 -> 8, 3.5 -> 4.
    s.SetWindows(100, {50, 25, 10});
    // These values fit two roundings: 69.88% of 50 drawings is 34.94, taken as 35, and half of it,
    // 17.5, gives 18. Rounding 34.94% of 50 directly (17.47) would give 17. The 15 left over halve
    // to 7.5, hence 8.
    const int inner[] = {18, 8, 4}, outer[] = {8, 4, 2};
    for (int j = 1; j <= 3; ++j) {
        for (int c : {1, 2})
            EXPECT_EQ(s.Expected(c, j), inner[j - 1]) << "window " << s.Window(j);
        for (int c : {0, 3})
            EXPECT_EQ(s.Expected(c, j), outer[j - 1]) << "window " << s.Window(j);
    }
}

TEST(ChartFClasses, DrawGroupsTextAndDamagedSizes) {
    struct Case {
        const char* text;
        std::array<int, 3> sizes;
    };
    // Zero, negative, non-numeric and absent entries each become 1, so a size is at least 1; a
    // good entry before them is kept.
    const Case cases[] = {{"50,25,10", {50, 25, 10}}, {"30,20,5", {30, 20, 5}}, {"0,-3,x", {1, 1, 1}},
                          {"", {1, 1, 1}},            {"40", {40, 1, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(tChartFStats::ParseDrawGroups(QLatin1String(c.text)), c.sizes) << c.text;
    EXPECT_EQ(tChartFStats::DrawGroupsText({50, 25, 10}), QStringLiteral("50,25,10"));
}

TEST(ChartFClasses, FrequencyGridStepByMidpoint) {
    // L = trunc(M + 5): 20 -> 1, 21 -> 5, 100 -> 5, 101 -> 10.
    EXPECT_EQ(tChartFStats::FrequencyGridStep(15.5), 1);
    // 16 + 5 is exactly 21, the first value with step 5, while 15.5 + 5 = 20.5 is cut to 20 and
    // keeps step 1.
    EXPECT_EQ(tChartFStats::FrequencyGridStep(16), 5);
    EXPECT_EQ(tChartFStats::FrequencyGridStep(95.5), 5);
    EXPECT_EQ(tChartFStats::FrequencyGridStep(96), 10);
}

TEST(ChartFClasses, GameWithoutBandPutsEverySumAboveIt) {
    tChartFStats s;
    s.Setup(11, 80);
    EXPECT_FALSE(s.HasBand());
    // 66 is 1 + 2 + ... + 11, the lowest sum possible, and even that gets class 3.
    EXPECT_EQ(s.SumClass(66), 3);
    EXPECT_EQ(s.LowestSum(), 66);
    EXPECT_EQ(s.HighestSum(), 825);
}

TEST_F(ChartFStats, ClassesOutsWindowsAndCounts) {
    // Classes 0 1 2 1 0 1, and a drawing of class 3 after the range.
    build({100, 120, 150, 120, 100, 138, 170}, 1, 6);
    stats.Setup(6, 45);
    stats.SetWindows(6, {3, 2, 1});
    stats.Recalc(h);
    ASSERT_TRUE(stats.Ready());
    EXPECT_EQ(stats.RangeCount(), 6);
    const int last[] = {5, 6, 3, 0};
    // Each drawing adds the number of drawings since the class last came, 0 when it comes. Class 0
    // comes in drawings 1 and 5: 0+1+2+3+0+1 = 7. Class 3 never comes in the range: 1+2+...+6 =
    // 21.
    const std::int64_t out[] = {7, 3, 9, 21};
    // Hits per class in windows 6, 3, 2 and 1.
    const int hits[4][4] = {{2, 1, 1, 0}, {3, 2, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(stats.ClassLastDrawing(c), last[c]) << "class " << c;
        EXPECT_EQ(stats.ClassOutTotal(c), out[c]) << "class " << c;
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(stats.ClassHits(c, j), hits[c][j]) << "class " << c << " window " << j;
    }
    EXPECT_EQ(stats.LowestSeen(), 100);
    EXPECT_EQ(stats.HighestSeen(), 150);
    EXPECT_DOUBLE_EQ(stats.Average(), 728.0 / 6);
    EXPECT_EQ(stats.BelowCount(), 2);
    EXPECT_EQ(stats.InsideCount(), 4);
    EXPECT_EQ(stats.AboveCount(), 0);
    EXPECT_EQ(stats.SumFrequency(120), 2);
    EXPECT_EQ(stats.SumLastDrawing(120), 4);
    EXPECT_EQ(stats.SumFrequency(170), 0);
    EXPECT_EQ(stats.LastSum(), 138);
    // Drawing 7 lies outside the range, so its 170 shows up here but not in the frequencies or in
    // AboveCount.
    EXPECT_EQ(stats.NextSum(), 170);

    // The range ending the history has no next drawing; a narrowed range counts only its own drawings.
    h.SetRangeEnd(7);
    h.SetRangeStart(5);
    stats.Recalc(h);
    EXPECT_EQ(stats.NextSum(), -1);
    EXPECT_EQ(stats.RangeCount(), 3);
    EXPECT_EQ(stats.ClassHits(3, 0), 1);
    EXPECT_EQ(stats.ClassLastDrawing(2), 0);
    EXPECT_EQ(stats.AboveCount(), 1);
    // Window 0 keeps the 6 given to SetWindows although the range now holds three drawings.
    EXPECT_EQ(stats.Window(0), 6);
}

TEST_F(ChartFStats, SumsPastTheCurrentStructureAreCounted) {
    // The game's current structure has a lower highest number than an earlier drawing reached.
    build({100, 240, 120}, 1, 3);
    // Six numbers up to 30 reach at most 165, so 240 lies beyond the possible sums. It must still
    // be counted, or the three band counts would not add up to the range.
    stats.Setup(6, 30);
    stats.SetWindows(3, {50, 25, 10});
    stats.Recalc(h);
    EXPECT_EQ(stats.HighestSum(), 165);
    EXPECT_EQ(stats.HighestSeen(), 240);
    EXPECT_EQ(stats.SumFrequency(240), 1);
    EXPECT_EQ(stats.SumLastDrawing(240), 2);
    EXPECT_EQ(stats.AboveCount() + stats.InsideCount() + stats.BelowCount(), 3);
}

TEST_F(ChartFStats, ListingOrders) {
    build({100, 120, 150, 120, 100, 138}, 1, 6);
    stats.Setup(6, 45);
    stats.Recalc(h);
    // Listing rows are one-based; row 0 and the row past the end read 0.
    auto firstRows = [&](int n) {
        std::vector<int> sums;
        for (int r = 1; r <= n; ++r)
            sums.push_back(stats.ListingSum(r));
        return sums;
    };
    stats.SortListing(0, 1);
    // Every possible sum has a row, drawn or not, which is why 255 with count 0 follows the drawn
    // sums in descending order.
    EXPECT_EQ(stats.ListingRows(), 255 - 21 + 1);
    EXPECT_EQ(firstRows(2), (std::vector<int>{21, 22}));
    EXPECT_EQ(stats.ListingSum(0), 0);
    EXPECT_EQ(stats.ListingSum(stats.ListingRows() + 1), 0);
    // Count descending: equal counts with the higher sums first; then ascending, the lower sums first.
    stats.SortListing(1, -1);
    EXPECT_EQ(firstRows(5), (std::vector<int>{120, 100, 150, 138, 255}));
    stats.SortListing(1, 1);
    EXPECT_EQ(firstRows(2), (std::vector<int>{21, 22}));
    // Ascending order is the exact reverse of descending, ties included, so the last rows read
    // 120, 100, 150 backwards.
    EXPECT_EQ(stats.ListingSum(stats.ListingRows()), 120);
    EXPECT_EQ(stats.ListingSum(stats.ListingRows() - 1), 100);
    EXPECT_EQ(stats.ListingSum(stats.ListingRows() - 2), 150);
    // OUT: 1 for the range's last drawing's sum.
    EXPECT_EQ(stats.ListingKey(3, 138), 1);
    EXPECT_EQ(stats.ListingKey(3, 100), 2);
    // Key 2 is the share of the range in hundredths of a percent: 100 came in 2 of 6 drawings,
    // 33.33%.
    EXPECT_EQ(stats.ListingKey(2, 100), 3333);
}

} // namespace
