// Chart L's computation: one drawing's sorted numbers and gaps with the summaries they feed, the gap and
// total cumulatives, the row orders by day, by the drawn numbers on a range not starting at 1, and the
// ties of a long history kept, and the drawings with a gap total.
#include "../core/HistoryFixture.h"
#include "uChartL.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

class ChartLStats : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void load(const fixture::Game& game, const std::vector<fixture::Draw>& draws, int first = 1) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, draws);
        h.SetRangeEnd(int(draws.size()));
        h.SetRangeStart(first);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    QTemporaryDir tmp;
    tHvh h;
    tChartLStats s;
};

TEST_F(ChartLStats, OneDrawingsGapsAndTheSummariesTheyFeed) {
    load(fixture::Game{4, 0, 49, 0}, {{QDate(2024, 1, 7), {24, 3, 10, 9}, 0}});
    const auto g = tChartLStats::GapsOf(h, 1, 4);
    EXPECT_EQ(g.numbers, (std::vector<int>{3, 9, 10, 24}));
    EXPECT_EQ(g.gaps, (std::vector<int>{5, 0, 13}));
    EXPECT_EQ(g.total, 18);
    EXPECT_EQ(g.largest, 13);
    s.Recalc(h);
    EXPECT_EQ(s.P(), 4);
    EXPECT_EQ(s.GapCount(), 3);
    EXPECT_EQ(s.LargestGap(), 13);
    EXPECT_EQ(s.GapFrequency(0), 1);
    EXPECT_EQ(s.GapFrequency(5), 1);
    EXPECT_EQ(s.GapFrequency(13), 1);
    EXPECT_EQ(s.GapCumulative(13), 3);
    EXPECT_EQ(s.GapCumulative(12), 2);
    EXPECT_EQ(s.TotalHistogram(18), 1);
    EXPECT_EQ(s.SmallestTotal(), 18);
    EXPECT_EQ(s.LargestTotal(), 18);
    EXPECT_DOUBLE_EQ(s.SumOfAverages(), 6.0);
    EXPECT_DOUBLE_EQ(s.SumOfLargest(), 13.0);
    EXPECT_EQ(s.TotalReverse(0), 1);
    EXPECT_EQ(s.DrawingsWithTotal(h, 18), (std::vector<int>{1}));
    EXPECT_TRUE(s.DrawingsWithTotal(h, 17).empty());
}

TEST_F(ChartLStats, OnePositionHasNoGapsAndAnEmptyPositionStaysPut) {
    load(fixture::Game{1, 0, 10, 0}, {{QDate(2024, 1, 1), {5}, 0}});
    s.Recalc(h);
    EXPECT_EQ(s.GapCount(), 0);
    EXPECT_DOUBLE_EQ(s.SumOfAverages(), 0.0);
    load(fixture::Game{4, 0, 49, 0}, {{QDate(2024, 1, 1), {30, 0, 4, 9}, 0}});
    EXPECT_EQ(tChartLStats::SortedNumbers(h, 1, 4), (std::vector<int>{4, 0, 9, 30}));
}

TEST_F(ChartLStats, DaySortsSundayFirstAndReversedSaturdayFirstWithDrawingsReversed) {
    // Drawings on Mon 1 Jan 2024 .. Sun 14 Jan: two of each weekday.
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 14; ++i) draws.push_back({QDate(2024, 1, 1).addDays(i), {1 + i % 5, 10, 20}, 0});
    load(fixture::Game{3, 0, 49, 0}, draws);
    s.Recalc(h);
    s.SortRows(h, 2, 1);
    EXPECT_EQ(std::vector<int>(s.RowOrder().begin(), s.RowOrder().begin() + 4), (std::vector<int>{6, 13, 0, 7}));
    s.SortRows(h, 2, -1);
    EXPECT_EQ(std::vector<int>(s.RowOrder().begin(), s.RowOrder().begin() + 4), (std::vector<int>{12, 5, 11, 4}));
    s.SortRows(h, 0, -1);
    EXPECT_EQ(s.RowOrder().front(), 13);
}

TEST_F(ChartLStats, DrawnNumbersSortTheDrawingsShownOnALaterRange) {
    std::vector<fixture::Draw> draws;
    const int firsts[] = {1, 2, 3, 9, 4, 8, 5};
    for (int i = 0; i < 7; ++i) draws.push_back({QDate(2024, 1, 1).addDays(i), {firsts[i], 30, 40}, 0});
    load(fixture::Game{3, 0, 49, 0}, draws, 4);
    s.Recalc(h);
    s.SortRows(h, 3, 1);
    // Shown drawings 4..7 hold 9, 4, 8, 5: indexes 1, 3, 2, 0.
    EXPECT_EQ(s.RowOrder(), (std::vector<int>{1, 3, 2, 0}));
    s.SortRows(h, 3, -1);
    EXPECT_EQ(s.RowOrder(), (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(ChartLStats, SeventyThousandDrawingsKeepTheirTies) {
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 70000; ++i)
        draws.push_back({QDate(1900, 1, 1).addDays(i), {1, i % 2 ? 3 : 5}, 0});
    load(fixture::Game{2, 0, 9, 0}, draws);
    s.Recalc(h);
    s.SortRows(h, 6, 1); // totals 1 (odd drawings) then 3
    const auto& rows = s.RowOrder();
    ASSERT_EQ(rows.size(), 70000u);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[34999], 69999);
    EXPECT_EQ(rows[35000], 0);
    EXPECT_EQ(rows[69999], 69998);
}

TEST_F(ChartLStats, RecalcCountsWhatEachDrawingsGapsShowInAnyStoredOrder) {
    // Drawings stored in order, in drawn order, with an empty position and with a number twice (a shared
    // pool): the summaries are the sums of the drawings' own gaps.
    std::vector<fixture::Draw> draws;
    std::uint32_t x = 12345;
    for (int i = 0; i < 400; ++i) {
        std::vector<int> nrs;
        for (int k = 0; k < 5; ++k) {
            x = x * 1103515245u + 12345u;
            nrs.push_back(1 + int((x >> 16) % 39u));
        }
        if (i % 3 == 0) std::sort(nrs.begin(), nrs.end());
        if (i % 7 == 0) nrs[std::size_t(i % 5)] = 0;
        draws.push_back({QDate(2024, 1, 1).addDays(i), nrs, 0});
    }
    load(fixture::Game{5, 0, 39, 0}, draws, 11);
    s.Recalc(h);
    int gapCount = 0, smallest = 39, largestTotal = 0;
    std::array<int, 301> freq{}, hist{}; // an empty position makes the next gap reach back to 0
    double sumTotals = 0, sumLargest = 0;
    for (int d = 11; d <= 400; ++d) {
        const auto g = tChartLStats::GapsOf(h, d, 5);
        gapCount += int(g.gaps.size());
        for (int gap : g.gaps) ++freq[std::size_t(gap)];
        ++hist[std::size_t(g.total)];
        sumTotals += g.total;
        sumLargest += g.largest;
        smallest = std::min(smallest, g.total);
        largestTotal = std::max(largestTotal, g.total);
    }
    EXPECT_EQ(s.GapCount(), gapCount);
    for (int v = 0; v <= 300; ++v) {
        EXPECT_EQ(s.GapFrequency(v), freq[std::size_t(v)]) << v;
        EXPECT_EQ(s.TotalHistogram(v), hist[std::size_t(v)]) << v;
    }
    EXPECT_EQ(s.SmallestTotal(), smallest);
    EXPECT_EQ(s.LargestTotal(), largestTotal);
    EXPECT_DOUBLE_EQ(s.SumOfTotals(), sumTotals);
    EXPECT_DOUBLE_EQ(s.SumOfLargest(), sumLargest);
    EXPECT_DOUBLE_EQ(s.SumOfAverages(), sumTotals / 4);
    // Sorting by the largest gap, descending, follows the same gaps.
    s.SortRows(h, 5, -1);
    for (std::size_t r = 1; r < s.RowOrder().size(); ++r)
        EXPECT_GE(tChartLStats::GapsOf(h, 11 + s.RowOrder()[r - 1], 5).largest,
                  tChartLStats::GapsOf(h, 11 + s.RowOrder()[r], 5).largest);
}

} // namespace
