// Chart E's one pass without the form: window totals and their counter, follow and repeat counts, runs,
// gaps and last drawings on small hand-made histories, the stored options read back, the texts of tabs.
#include "../core/HistoryFixture.h"
#include "uChartE.h"

#include <QTemporaryDir>
#include <climits>
#include <map>
#include <numeric>
#include <gtest/gtest.h>

namespace {

class ChartEStats : public ::testing::Test {
protected:
    // A history of `count` drawings of 6 from `highest`, drawing d holding the numbers whose list names d;
    // groups of `size` numbers.
    void make(int count, const std::map<int, std::vector<int>>& hits, int size = 7, int n = 6, int highest = 49) {
        ASSERT_TRUE(tmp.isValid());
        fixture::build(h, tmp.filePath(QStringLiteral("e.hvh")), fixture::Game{n, 0, highest},
                       fixture::drawsWithHits(count, n, hits));
        groups.Main.HighestNumber = highest;
        groups.Main.GroupSize = size;
        BuildEqualGroups(groups.Main);
    }
    QTemporaryDir tmp;
    tHvh h;
    tChartEGroups groups;
    tChartEStats stats;
};

TEST_F(ChartEStats, AWindowLongerThanTheRangeIsNeverFullAndTheOthersGiveOneTotalPerDrawing) {
    ASSERT_TRUE(tmp.isValid());
    fixture::build(h, tmp.filePath(QStringLiteral("e.hvh")), fixture::Game{},
                   fixture::series(fixture::Game{}, 30, QDate(2024, 1, 1), 3));
    groups.Main.HighestNumber = 49;
    groups.Main.GroupSize = 7;
    BuildEqualGroups(groups.Main);
    stats.Recalc(h, groups);
    EXPECT_EQ(stats.Window(0), 30);
    EXPECT_EQ(stats.FullWindows(1), 0);
    EXPECT_EQ(stats.FullWindows(2), 6);
    EXPECT_EQ(stats.FullWindows(3), 21);
    int window2Totals = 0;
    for (int g = 0; g < 7; ++g) {
        EXPECT_EQ(stats.MinSum(1, g), INT_MAX);
        EXPECT_EQ(stats.MaxSum(1, g), 0);
        EXPECT_THROW(stats.SumCounter().CRange(1, g), std::out_of_range);
        // Window 1 reaches back past the range start: it holds the whole range.
        EXPECT_EQ(stats.WindowHits(1, g), stats.WindowHits(0, g));
        for (int s = stats.MinSum(2, g); s <= stats.MaxSum(2, g); ++s)
            window2Totals += stats.SumCounter().CountOf(2, g, s);
    }
    EXPECT_EQ(window2Totals, 6 * 7);
    EXPECT_EQ(stats.TotalRange(1), std::make_pair(0, 0));
    int all = 0;
    for (int g = 0; g < 7; ++g)
        all += stats.WindowHits(0, g);
    EXPECT_EQ(all, 30 * 6);
}

// Group 0 holds one number in drawings 5, 6 and 7 of 10; group 1 in drawings 3, 6 and 9 of 12.
TEST_F(ChartEStats, RunsGapsAndLastDrawingsOfEachCount) {
    make(12, {{1, {5, 6, 7}}, {8, {3, 6, 9}}});
    stats.Recalc(h, groups);
    // Group 0: 0 x4, 1 x3, 0 x5 (the open run at the end is counted).
    EXPECT_EQ(stats.RunsByLength(0, 0, 4), 1);
    EXPECT_EQ(stats.RunsByLength(0, 1, 3), 1);
    EXPECT_EQ(stats.RunsByLength(0, 0, 5), 1);
    EXPECT_EQ(stats.RunsByLength(0, 1, 1), 0);
    EXPECT_EQ(stats.LongestRun(0), 5);
    EXPECT_EQ(stats.DrawingsWithCount(0, 1), 3);
    EXPECT_EQ(stats.DrawingsWithCount(0, 0), 9);
    EXPECT_EQ(stats.LastDrawing(0, 1), 7);
    EXPECT_EQ(stats.LastDrawing(0, 2), 0);
    EXPECT_EQ(stats.LongestGap(0, 1), 4);
    EXPECT_EQ(stats.LongestGapStart(0, 1), 1);
    EXPECT_EQ(stats.LongestGap(0, 0), 3);
    EXPECT_EQ(stats.LongestGapStart(0, 0), 5);
    // Group 1: gaps 1-2, 4-5, 7-8 of count 1: the earliest stands; the open 10-12 is left out.
    EXPECT_EQ(stats.LongestGap(1, 1), 2);
    EXPECT_EQ(stats.LongestGapStart(1, 1), 1);
    EXPECT_EQ(stats.RunsByLength(1, 1, 1), 3);

    EXPECT_EQ(stats.Occurrences(0, 1, 3), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(stats.Occurrences(0, 1, 2), std::vector<int>{});
    EXPECT_EQ(stats.Occurrences(1, 1, 0), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(OccurrencesCaption(3, 3, 1, 1, 7), "1 Occurences of of 3 draws-in-a-row for 1-Number in [01 to 07]");
    EXPECT_EQ(OccurrencesCaption(3, 0, 2, 8, 14), "3 Occurences of 2-Numbers in [08 to 14]");
}

TEST_F(ChartEStats, AConstantGroupHasOneRunOfTheRangeCappedAt200) {
    for (int count : {30, 250}) {
        make(count, {{1, {}}});
        stats.Recalc(h, groups);
        const int l = std::min(count, 200);
        EXPECT_EQ(stats.RunsByLength(3, 0, l), 1) << count;
        EXPECT_EQ(stats.LongestRun(3), l) << count;
        int runs = 0;
        for (int k = 1; k <= 200; ++k)
            runs += stats.RunsByLength(3, 0, k);
        EXPECT_EQ(runs, 1);
    }
}

// Windows of 2 over group 0's counts 0 0 0 0 1 1 1 0 0 0: totals 0 0 0 1 2 2 1 0 0 at drawings 2..10. The
// first full total 0 equals the starting previous total 0.
TEST_F(ChartEStats, FollowAndRepeatCountsOfRepeatedWindowTotals) {
    make(10, {{1, {5, 6, 7}}});
    stats.SetWindows({0, 10, 2, 11});
    stats.Recalc(h, groups);
    EXPECT_EQ(stats.FullWindows(2), 9);
    EXPECT_EQ(stats.FollowCount(2, 0, 0), 4); // after drawings 2, 3, 7 and 10 (nothing follows the last)
    EXPECT_EQ(stats.FollowCount(2, 0, 1), 1); // after drawing 4
    EXPECT_EQ(stats.RepeatNonzero(2, 0), 1);
    EXPECT_EQ(stats.MinSum(2, 0), 0);
    EXPECT_EQ(stats.MaxSum(2, 0), 2);
    EXPECT_EQ(stats.SumCounter().CountOf(2, 0, 0), 5);
    EXPECT_EQ(stats.SumCounter().CountOf(2, 0, 1), 2);
    EXPECT_EQ(stats.SumCounter().CountOf(2, 0, 2), 2);
    EXPECT_EQ(stats.WindowHits(2, 0), 0);
    EXPECT_EQ(stats.WindowHits(1, 0), 3);
    EXPECT_EQ(stats.FullWindows(1), 1);
    EXPECT_EQ(stats.FullWindows(3), 0);
    EXPECT_EQ(stats.TotalRange(2), std::make_pair(0, 2));
}

TEST_F(ChartEStats, AGameOf30NumbersInOneGroupOf30StaysInBounds) {
    std::map<int, std::vector<int>> hits;
    for (int n = 1; n <= 30; ++n)
        hits[n] = {1, 2, 3};
    make(3, hits, 30, 30, 30);
    stats.Recalc(h, groups);
    EXPECT_EQ(stats.Groups(), 1);
    EXPECT_EQ(stats.MaxCount(), 30);
    EXPECT_EQ(stats.RunsByLength(0, 30, 3), 1);
    EXPECT_EQ(stats.DrawingsWithCount(0, 30), 3);
    EXPECT_EQ(stats.LastDrawing(0, 30), 3);
    EXPECT_EQ(stats.FollowCount(3, 0, 31), 0);
}

// One group of all 80 numbers of a 20/80 game counts 20 in every drawing. A window of 52,429 drawings has
// totals of 1,048,580, past what the plain table of totals holds, so they go to the counter one by one;
// its 15-bit keys keep the total's low bits, as every lookup does.
TEST_F(ChartEStats, WindowsTooLongForThePlainTableOfTotalsStillCountEveryTotal) {
    const fixture::Game keno{20, 0, 80};
    const int D = 52430, W = 52429;
    fixture::build(h, tmp.filePath(QStringLiteral("k.hvh")), keno, fixture::series(keno, D, QDate(1900, 1, 1), 1));
    groups.Main.HighestNumber = 80;
    groups.Main.GroupSize = 80;
    BuildEqualGroups(groups.Main);
    stats.SetWindows({0, W, 3, 1});
    stats.Recalc(h, groups);
    ASSERT_EQ(stats.Groups(), 1);
    EXPECT_EQ(stats.FullWindows(1), 2);
    EXPECT_EQ(stats.MinSum(1, 0), 20 * W);
    EXPECT_EQ(stats.MaxSum(1, 0), 20 * W);
    EXPECT_EQ(stats.SumCounter().CountOf(1, 0, 20 * W), 2);
    EXPECT_EQ(stats.FollowCount(1, 0, 20), 0); // the first total follows the starting 0
    EXPECT_EQ(stats.FollowCount(1, 0, 0), 1);  // the second repeats it; nothing follows the range
    EXPECT_EQ(stats.SumCounter().CountOf(2, 0, 60), D - 2);
    EXPECT_EQ(stats.SumCounter().CountOf(3, 0, 20), D);
    EXPECT_EQ(stats.SumCounter().Count(), 3);
}

// Every statistic against a plain count over a few hundred varied drawings, for ranges starting at each
// offset (the window totals are counted several drawings at a time) and windows of 1 to 6 drawings: the
// totals and what follows a repeated one, the runs, the longest stretches without a count and the last
// drawings.
TEST_F(ChartEStats, EveryStatisticMatchesAPlainCount) {
    ASSERT_TRUE(tmp.isValid());
    fixture::build(h, tmp.filePath(QStringLiteral("e.hvh")), fixture::Game{},
                   fixture::series(fixture::Game{}, 213, QDate(2024, 1, 1), 1));
    groups.Main.HighestNumber = 49;
    groups.Main.GroupSize = 5;
    BuildEqualGroups(groups.Main);
    for (int first : {1, 2, 3, 4, 200}) {
        SCOPED_TRACE(first);
        h.SetRangeEnd(213);
        h.SetRangeStart(first);
        stats.SetWindows({0, 1, 6, 3});
        stats.Recalc(h, groups);
        const int D = 213 - first + 1, N = 6, G = stats.Groups();
        ASSERT_EQ(G, 10);
        for (int g = 0; g < G; ++g) {
            std::vector<int> col(std::size_t(D) + 1, 0); // and 0 after the range
            for (int i = 0; i < D; ++i)
                col[std::size_t(i)] = groups.GroupCountsOfDrawing(h, first + i)[std::size_t(g)];
            // Runs of each count, and the stretch without the count before each of its runs.
            std::vector<std::vector<int>> runs(N + 1, std::vector<int>(tChartEStats::kMaxRun + 1, 0));
            std::vector<int> gap(N + 1, 0), gapStart(N + 1, 0), last(N + 1, 0), drawings(N + 1, 0);
            for (int i = 0; i < D;) {
                const int c = col[std::size_t(i)];
                int j = i;
                while (j < D && col[std::size_t(j)] == c)
                    ++j;
                ++runs[c][std::min(j - i, tChartEStats::kMaxRun)];
                drawings[c] += j - i;
                const int start = last[c] > 0 ? last[c] + 1 : first;
                if (first + i - start > gap[c]) {
                    gap[c] = first + i - start;
                    gapStart[c] = start;
                }
                last[c] = first + j - 1;
                i = j;
            }
            for (int c = 0; c <= N; ++c) {
                SCOPED_TRACE(QStringLiteral("group %1 count %2").arg(g).arg(c).toStdString());
                for (int l = 1; l <= tChartEStats::kMaxRun; ++l)
                    EXPECT_EQ(stats.RunsByLength(g, c, l), runs[c][l]);
                EXPECT_EQ(stats.DrawingsWithCount(g, c), drawings[c]);
                EXPECT_EQ(stats.LongestGap(g, c), gap[c]);
                EXPECT_EQ(stats.LongestGapStart(g, c), gapStart[c]);
                EXPECT_EQ(stats.LastDrawing(g, c), last[c]);
            }
            for (int w = 1; w <= 3; ++w) {
                const int W = stats.Window(w);
                std::map<int, int> totals;
                std::vector<int> follow(N + 1, 0);
                for (int i = W - 1, previous = 0; i < D; ++i) {
                    int sum = 0;
                    for (int k = i - W + 1; k <= i; ++k)
                        sum += col[std::size_t(k)];
                    ++totals[sum];
                    if (sum == previous) ++follow[col[std::size_t(i) + 1]];
                    previous = sum;
                }
                SCOPED_TRACE(QStringLiteral("group %1 window %2").arg(g).arg(W).toStdString());
                if (totals.empty()) {
                    EXPECT_EQ(stats.FullWindows(w), 0);
                    continue;
                }
                EXPECT_EQ(stats.MinSum(w, g), totals.begin()->first);
                EXPECT_EQ(stats.MaxSum(w, g), totals.rbegin()->first);
                for (int t = 0; t <= totals.rbegin()->first; ++t)
                    EXPECT_EQ(stats.SumCounter().CountOf(w, g, t), totals.count(t) ? totals[t] : 0) << t;
                for (int c = 0; c <= N; ++c)
                    EXPECT_EQ(stats.FollowCount(w, g, c), follow[c]) << c;
                EXPECT_EQ(stats.RepeatNonzero(w, g), std::accumulate(follow.begin() + 1, follow.end(), 0));
            }
        }
    }
}

TEST(ChartEOptions, StoredValuesReadBackWithinTheirRanges) {
    using W = tChartEStats::tWindows;
    EXPECT_EQ(tChartEStats::ParseWindows("0,50,25,10"), (W{0, 50, 25, 10}));
    EXPECT_EQ(tChartEStats::ParseWindows("10,20"), (W{0, 50, 25, 10}));
    EXPECT_EQ(tChartEStats::ParseWindows(""), (W{0, 50, 25, 10}));
    EXPECT_EQ(tChartEStats::ParseWindows("7,30,0,-4"), (W{0, 30, 1, 1}));
    EXPECT_EQ(tChartEStats::WindowsText(W{120, 30, 20, 5}), "0,30,20,5");
    for (int v : {0, -3})
        EXPECT_EQ(tChartEStats::ClampDrawsUsed(v), 1);
    EXPECT_EQ(tChartEStats::ClampDrawsUsed(7), 7);
}

TEST(ChartETexts, BiasAndPercentWording) {
    EXPECT_EQ(BiasText(12, 12), "0");
    EXPECT_EQ(BiasText(14, 12.5), "+2"); // 1.5 to even
    EXPECT_EQ(BiasText(10, 12.5), "-2"); // -2.5 to even
    const std::pair<double, const char*> cases[] = {{100.0, "EXACTLY NORMAL"},
                                                    {100.04, "EXACTLY NORMAL"},
                                                    {100.05, "slightly ABOVE normal"},
                                                    {100.5, "slightly ABOVE normal"},
                                                    {99.5, "slightly BELOW normal"},
                                                    {103.25, "ABOVE normal by 3.3%"},
                                                    {90.0, "BELOW normal by 10.0%"}};
    for (const auto& [p, text] : cases)
        EXPECT_EQ(PercentWording(p), text) << p;
}

TEST_F(ChartEStats, GroupCountsBackInTimeAndNumberTexts) {
    make(6, {{3, {1, 2, 4}}, {5, {2}}, {1, {4}}});
    h.SetRangeStart(3);
    // Drawings 4, 3, 2 (before the range) count: 2 + 0 + 2.
    EXPECT_EQ(GroupCountInWindow(h, groups.Main, 4, 0, 3), 4);
    EXPECT_EQ(GroupCountInWindow(h, groups.Main, 2, 0, 5), 3); // stops at drawing 1
    EXPECT_EQ(GroupNumbersText(h, groups.Main, 4, 0, 3), "01-03");
    EXPECT_EQ(GroupNumbersText(h, groups.Main, 4, 1, 1), "");
}

} // namespace
