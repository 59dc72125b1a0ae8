// Chart B's computation: the games-out distribution and its defaults on a hand-worked history, the
// In-Last counts, windows, runs and skips due, a separate bonus pool, the kept defaults, the row orders,
// and the largest windows and rows against a plain count over the program's hit index.
#include "../core/HistoryFixture.h"
#include "hvhfile.h"
#include "uChartB.h"
#include "uHitStats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using Ints = std::vector<std::int32_t>;

// Three of nine, twelve drawings; every games-out value below was worked out by hand.
const std::vector<std::vector<int>> kTwelve = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8},
                                               {3, 6, 9}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 5, 9}, {2, 6, 7}};

// Small histories are written to a temporary file. A test calls load or build, which also rebuild
// the hit index, may then change the range, bonus mode or settings, and calls recalc to fill
// stats. Recalc keeps the settings and the first defaults inside stats, so a test that compares
// several set-ups resets it with stats = {} in between.
class ChartBStats : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // Dates the drawings on consecutive days from 1 January 2020, in the order given, and hands
    // them to build.
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& numbers, int bonusHighest = 0) {
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2020, 1, 1).addDays(qint64(i)), numbers[i], 0});
        build(game, draws, bonusHighest);
    }
    // The bonus highest goes into the history before the hit index is rebuilt, and the rebuild
    // comes last so that it reads the finished history. The range starts out as the whole history.
    // Each call uses the same file name, so a test can build a second history in place of the
    // first.
    void build(const fixture::Game& game, const std::vector<fixture::Draw>& draws, int bonusHighest = 0) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, draws);
        if (bonusHighest > 0) h.SetStructureBonusHighest(0, bonusHighest);
        h.SetRangeEnd(h.DrawingCount());
        h.SetRangeStart(1);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
        hits.Rebuild(&h);
    }
    void recalc() { stats.Recalc(h, hits); }

    QTemporaryDir tmp;
    tHvh h;
    // Starts without a history; build attaches h through Rebuild, so recalc needs a build before
    // it.
    THitStats hits{nullptr};
    tChartBStats stats;
};

TEST_F(ChartBStats, GamesOutDistributionSumsAndDefaultsOfAHandWorkedHistory) {
    load({3, 0, 9, 0}, kTwelve);
    recalc();
    ASSERT_TRUE(stats.Ready());
    // Entry g counts the drawn numbers that had been out g drawings when they hit. The cumulative
    // row adds them up, 6, then 6 + 12 = 18, and so on to 36, which is twelve drawings of three
    // numbers. The longest wait was 4, so the table ends there.
    EXPECT_EQ(stats.OutHits, (Ints{6, 12, 8, 8, 2}));
    EXPECT_EQ(stats.OutCumulative, (Ints{6, 18, 26, 34, 36}));
    EXPECT_EQ(stats.TotalDrawn, 36);
    // Drawing 5 holds 1, 4 and 7, last hit in drawings 3, 2 and 4, so they were 1, 2 and 0 games
    // out and the sum is 3. A number that has not hit yet counts from the start of the range: 7, 8
    // and 9 in drawing 4 give 3 + 3 + 3 = 9.
    EXPECT_EQ(stats.DrawingOutSums, (Ints{0, 3, 3, 9, 3, 6, 9, 3, 6, 9, 3, 6}));
    EXPECT_EQ(stats.SumTotal, 60);
    EXPECT_EQ(stats.HighestSum, 9);
    EXPECT_EQ(stats.LowestSum, 3); // from the eleventh drawing on
    // In order the sums are one 0, five 3s, three 6s and three 9s. The middle two are 3 and 6, so
    // the median is 4.5, held in tenths as 45. Shared among three numbers that is 1.5, held in
    // hundredths as 150.
    EXPECT_EQ(stats.SumMedian10, 45);
    EXPECT_EQ(stats.SumAverage10, 200);
    EXPECT_EQ(stats.SumMedianPerNumber100, 150);
    // Half of 36 hits is reached at games out 1, three quarters (27) at 3.
    EXPECT_EQ(stats.DefaultShortInLast, 2);
    // A hit at games out g falls within the last g + 1 drawings, so each default is one more than
    // the games out that reaches its share of the hits.
    EXPECT_EQ(stats.DefaultLongInLast, 4);
    EXPECT_EQ(stats.ShortInLast, 2);
    EXPECT_EQ(stats.LongInLast, 4);
    // These are the games out after drawing 12: 2, 6 and 7 were just drawn, while 3 last hit in
    // drawing 8 and missed the four since. A value that no number stands at gives an empty text.
    EXPECT_EQ(stats.NumbersAtGamesOut(h, 0, false), QStringLiteral("02,06,07"));
    EXPECT_EQ(stats.NumbersAtGamesOut(h, 4, false), QStringLiteral("03"));
    EXPECT_EQ(stats.NumbersAtGamesOut(h, 5, false), QString());

    // A range from drawing 3: number 4 first hits in drawing 5, two drawings after the start.
    h.SetRangeStart(3);
    recalc();
    // The counters begin at the range start, so the hits of 1, 2 and 3 back in drawing 1 do not
    // count and drawing 3 sums to 0.
    EXPECT_EQ(stats.DrawingOutSums[0], 0);
    EXPECT_EQ(stats.DrawingOutSums[1], 3);
    EXPECT_EQ(stats.DrawingOutSums[2], 1 + 2 + 0);
    EXPECT_EQ(stats.LowestSum, -1); // ten drawings: none from the eleventh on
}

TEST_F(ChartBStats, InLastCountsRunsWindowsAndSkipsDueOfAHandWorkedHistory) {
    load({3, 0, 9, 0}, kTwelve);
    recalc(); // N = 2, N75 = 4, rows 0..5
    // An entry counts the numbers of one drawing whose games out were below N. Drawing 5's numbers
    // were 1, 2 and 0 out, so N = 2 gives 2 and N = 4 gives 3. Drawing 7's were 3, 4 and 2 out,
    // which gives 0 and 2.
    EXPECT_EQ(stats.ShortCounts, (Ints{3, 3, 3, 0, 2, 1, 0, 2, 1, 0, 2, 1}));
    EXPECT_EQ(stats.LongCounts, (Ints{3, 3, 3, 3, 3, 3, 2, 3, 3, 2, 3, 3}));
    EXPECT_EQ(stats.CurrentInLast, 1);
    EXPECT_EQ(stats.ShortTotal, 18);
    EXPECT_EQ(stats.ShortMedian10, 15);
    // Length 0 holds how many drawings had the count m, while lengths from 1 up hold unbroken runs
    // of exactly that length. The opening 3, 3, 3 is therefore one run of three and adds nothing
    // to the runs of one.
    for (int m : {0, 1, 2, 3})
        EXPECT_EQ(stats.InLastRuns(m, 0), 3) << m;
    EXPECT_EQ(stats.InLastRuns(3, 3), 1);
    EXPECT_EQ(stats.InLastRuns(3, 1), 0);
    for (int m : {0, 1, 2})
        EXPECT_EQ(stats.InLastRuns(m, 1), 3) << m;
    // Drawings with count 1 (6 and 9) were followed by count 0 both times.
    EXPECT_EQ(stats.FollowCounts(0), 2);
    EXPECT_EQ(stats.FollowCounts(1), 0);

    // Windows of two drawings recorded at drawings 5 to 12.
    EXPECT_EQ(stats.WindowTotal, 8);
    // At games out 0 the eight windows hold 1, 1, 0, 1, 1, 0, 1 and 1 hits. WindowCount is the
    // last of them, the lowest is 0 met twice, the highest is 1 met six times, and the sum is 6.
    EXPECT_EQ(stats.WindowCount[0], 1);
    EXPECT_EQ(stats.WindowLow[0], 0);
    EXPECT_EQ(stats.LowTimes[0], 2);
    EXPECT_EQ(stats.WindowHigh[0], 1);
    EXPECT_EQ(stats.HighTimes[0], 6);
    EXPECT_EQ(stats.WindowSum[0], 6);
    EXPECT_EQ(stats.WindowCountTimes(0, 1), 6);
    EXPECT_EQ(stats.WindowCountTimes(0, 0), 2);
    EXPECT_EQ(stats.WindowCountTimes(2, 2), 7);
    // At games out 3 the windows hold 3, 1, 2, 1, 1, 2, 1 and 1 hits, so the sum of 12 over 8
    // windows averages 1.5.
    EXPECT_EQ(stats.WindowLow[3], 1);
    EXPECT_EQ(stats.LowTimes[3], 5);
    EXPECT_EQ(stats.WindowHigh[3], 3);
    EXPECT_EQ(stats.HighTimes[3], 1);
    EXPECT_EQ(stats.WindowSum[3], 12);
    EXPECT_DOUBLE_EQ(stats.WindowAverage(3), 1.5);
    // A count never met in any window.
    EXPECT_EQ(stats.WindowLow[5], 0);
    // With no hit at games out 5, every one of the eight windows ties both the lowest and the
    // highest count at 0.
    EXPECT_EQ(stats.LowTimes[5], 8);
    EXPECT_EQ(stats.HighTimes[5], 8);
    EXPECT_EQ(stats.WindowCountTimes(5, 3), 0);

    // Skips due: column k counts the hits of the last 2 + k drawings by games out.
    const std::vector<Ints> due = {{1, 2, 2, 1, 0}, {1, 2, 3, 2, 1}, {1, 3, 4, 3, 1}, {2, 5, 7, 5, 2}};
    // Column 0 takes drawings 11 and 12, whose numbers were 2, 1, 0 and 3, 2, 1 games out, which
    // gives 1, 2, 2, 1, 0. Column 5 reaches back to drawing 6, seven drawings with 21 hits.
    const int columns[] = {0, 1, 2, 5};
    for (std::size_t c = 0; c < due.size(); ++c)
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(stats.SkipsDue(g, columns[c]), due[c][std::size_t(g)]) << columns[c] << "," << g;
}

TEST_F(ChartBStats, ARangeOfAtMostTwoWindowsRecordsNoWindow) {
    load({3, 0, 9, 0}, kTwelve);
    // The first window would end at drawing 1 + 2 * 6 = 13, past the last one. The rows then keep
    // their starting values, the range's 12 drawings as lowest and 0 as highest, and the average
    // is 0 instead of a division by no windows.
    stats.ShortInLast = 6; // 12 drawings = 2N
    recalc();
    EXPECT_EQ(stats.WindowTotal, 0);
    for (int t = 0; t <= stats.GamesOutRows; ++t) {
        EXPECT_EQ(stats.WindowLow[std::size_t(t)], 12) << t;
        EXPECT_EQ(stats.WindowHigh[std::size_t(t)], 0) << t;
        EXPECT_EQ(stats.LowTimes[std::size_t(t)] + stats.HighTimes[std::size_t(t)], 0) << t;
        EXPECT_EQ(stats.WindowAverage(t), 0) << t;
    }
}

TEST_F(ChartBStats, ASeparateBonusPoolSharesTheGamesOutCounterButNotTheInLastCounts) {
    const std::vector<std::vector<int>> draws = {{1, 2, 3}, {5, 6, 4}, {7, 8, 5}};
    for (bool separate : {true, false}) {
        // The drawings and the bonus highest are the same in both passes, so the pool flag alone
        // makes the difference.
        load({2, 1, 9, separate ? hvhflag::PowerballType : std::uint8_t(0)}, draws, 9);
        ASSERT_EQ(h.HasSeparateBonusPool(), separate);
        stats = {};
        stats.ShortInLast = 1;
        recalc();
        // Bonus 5 in drawing 3 hit right after main 5: games out 0 on the shared counter either way.
        EXPECT_EQ(stats.DrawingOutSums[2], 2 + 2 + 0) << separate;
        // Within the last drawing: only the shared pool sees main 5's hit for bonus 5.
        EXPECT_EQ(stats.ShortCounts[2], separate ? 0 : 1) << separate;
        // Pool number 105 is bonus number 5, the number plus 100. In a separate pool it had missed
        // drawings 1 and 2, so its skips are 2. In a shared pool it stands for the same number as
        // main 5, which hit in drawing 2, so they are 0.
        EXPECT_EQ(tChartBStats::SkipsOf(h, hits, 105, 2), separate ? 2 : 0) << separate;
        EXPECT_EQ(tChartBStats::SkipsOf(h, hits, 5, 2), 0) << separate;
        EXPECT_EQ(tChartBStats::PoolNumber(h, 5, 3), 105);
        EXPECT_EQ(tChartBStats::PoolNumber(h, 5, 2), 5);
    }
}

TEST_F(ChartBStats, AStoredZeroKeepsTheFirstDefaultAndRowsZeroBecomeN) {
    build({6, 0, 49, 0}, fixture::series({6, 0, 49, 0}, 400, QDate(2015, 1, 1), 1));
    for (int stored : {0, -3}) {
        stats = {};
        stats.GamesOutRows = tChartBStats::ClampRows(stored);
        // The first pass leaves the range starting at 391. Without this line the second pass would
        // take its first default from those ten drawings.
        h.SetRangeStart(1);
        recalc();
        const int first = stats.DefaultShortInLast;
        ASSERT_GT(first, 0);
        EXPECT_EQ(stats.GamesOutRows, first);
        // Row 0 has a place of its own, so the tables hold one entry more than the row setting.
        EXPECT_EQ(int(stats.WindowCount.size()), first + 1);
        EXPECT_EQ(stats.SortSkipsDue(0, 1).size(), std::size_t(first + 1));
        // Another range (with another distribution) keeps the first default for N set back to 0.
        h.SetRangeStart(391);
        stats.ShortInLast = 0;
        recalc();
        EXPECT_EQ(stats.ShortInLast, first);
        EXPECT_EQ(stats.DefaultShortInLast, first);
    }
    EXPECT_EQ(tChartBStats::ClampRows(5000), 1995);
    EXPECT_EQ(tChartBStats::ClampInLast(-1), 0);
    EXPECT_EQ(tChartBStats::ClampInLast(2001), 2000);
}

TEST_F(ChartBStats, SortingTwiceGivesTheExactReverseTiesIncluded) {
    load({3, 0, 9, 0}, kTwelve);
    recalc();
    // A stable sort with its comparison turned round would leave ties in the same order both ways
    // and fail here. Descending has to be the ascending list read backwards.
    for (int col = 0; col <= 6; ++col) {
        std::vector<int> up = stats.SortInLastStats(col, 1), down = stats.SortInLastStats(col, -1);
        std::reverse(down.begin(), down.end());
        EXPECT_EQ(up, down) << col;
        up = stats.SortSkipsDue(col, 1), down = stats.SortSkipsDue(col, -1);
        std::reverse(down.begin(), down.end());
        EXPECT_EQ(up, down) << col;
    }
    // High: 0 for row 5, 1 for rows 0 and 4, 2 for rows 1 and 2, 3 for row 3; equal ones by games out.
    EXPECT_EQ(stats.SortInLastStats(5, 1), (std::vector<int>{5, 0, 4, 1, 2, 3}));
    // Tab B: DAY and DATE keep range order; repeats and sums order by key, then range position.
    const std::vector<int> rangeOrder = stats.SortDrawings(h, 0, 1);
    EXPECT_EQ(stats.SortDrawings(h, 2, 1), rangeOrder);
    EXPECT_EQ(stats.SortDrawings(h, 1, -1), std::vector<int>(rangeOrder.rbegin(), rangeOrder.rend()));
    // Column 7 orders by games-out sum: the 0 at position 0, the 3s at 1, 2, 4, 7 and 10, the 6s
    // at 5, 8 and 11, and the 9s at 3, 6 and 9.
    EXPECT_EQ(stats.SortDrawings(h, 7, 1), (std::vector<int>{0, 1, 2, 4, 7, 10, 5, 8, 11, 3, 6, 9}));
    const std::vector<int> byDrawing = stats.SortDrawings(h, 3, 1);
    EXPECT_EQ(byDrawing.front(), 0); // 1 2 3 (drawing 1, 3 or 8)
    EXPECT_EQ(byDrawing.back(), 9);  // 7 8 9: drawings 4 and 10, in range order
    // Repeats are counted against the drawing just before. Drawing 3 equals drawing 1 but shares
    // nothing with 4, 5, 6; drawing 8 shares the 3 of 3, 6, 9; drawing 1 has none before it and
    // gives 0.
    EXPECT_EQ(tChartBStats::RepeatCount(h, 3), 0);
    EXPECT_EQ(tChartBStats::RepeatCount(h, 12), 0);
    EXPECT_EQ(tChartBStats::RepeatCount(h, 8), 1);
    EXPECT_EQ(tChartBStats::RepeatCount(h, 1), 0);
}

// Declared ahead for the next test. It returns void because its ASSERT checks require that, and a
// failed one leaves this function alone while the calling test goes on.
void expectPlainCount(const tHvh& h, const THitStats& hits, const tChartBStats& s);

TEST_F(ChartBStats, AGameThatGrowsCountsTheNewNumbersOutOnlyFromItsNewStructure) {
    // 5 of 30 for 150 drawings, then 5 of 39: numbers 31..39 are not out before they exist.
    const fixture::Game game{5, 0, 39, 0};
    std::vector<fixture::Draw> draws = fixture::series({5, 0, 30, 0}, 150, QDate(2010, 1, 1), 1);
    for (const fixture::Draw& d : fixture::series(game, 150, QDate(2010, 1, 1).addDays(150), 1))
        draws.push_back(d);
    build({5, 0, 30, 0}, draws);
    AddStructure(h.Header(), QDate(2010, 1, 1).addDays(150), 39);
    h.SetRangeEnd(h.DrawingCount());
    // The game grows at drawing 151, so a range from 101 has the change inside it.
    h.SetRangeStart(101);
    ASSERT_EQ(h.HighestNumberAt(120), 30);
    ASSERT_EQ(h.HighestNumberAt(200), 39);
    recalc();
    // Each drawing's numbers with their counts as they stand, then one more for the numbers up to the
    // drawing's highest, then 0 for the drawn ones.
    std::array<int, 101> counter{};
    std::vector<std::int32_t> outHits, sums;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        int sum = 0;
        for (int p = 0; p < 5; ++p) {
            const int g = counter[rec[p]];
            // The table grows only as far as the longest games out met, so comparing it with
            // OutHits also checks the length.
            if (g >= int(outHits.size())) outHits.resize(std::size_t(g) + 1, 0);
            ++outHits[std::size_t(g)];
            sum += g;
        }
        sums.push_back(sum);
        // Counting comes after the tally, so the present drawing is not part of a number's wait,
        // and before the reset, so a drawn number restarts at 0. Number 35 gets its first count at
        // drawing 151: if it first hits in drawing 160 it is 9 games out, not the 59 drawings
        // since the range start.
        for (int k = 1; k <= h.HighestNumberAt(d); ++k)
            ++counter[std::size_t(k)];
        for (int p = 0; p < 5; ++p)
            counter[rec[p]] = 0;
    }
    EXPECT_EQ(stats.OutHits, outHits);
    EXPECT_EQ(stats.DrawingOutSums, sums);
    for (int n = 1; n <= 39; ++n)
        EXPECT_EQ(stats.OutCounter[std::size_t(n)], counter[std::size_t(n)]) << n;
    // The In-Last counts skip numbers until their structure starts, as the hit index does.
    expectPlainCount(h, hits, stats);
}

// The windows, In-Last counts and skips due worked out window by window from the program's hit index.
void expectPlainCount(const tHvh& h, const THitStats& hits, const tChartBStats& s) {
    const int first = h.RangeFirst(), last = h.RangeLast(), N = s.ShortInLast, rows = s.GamesOutRows;
    const int p1 = h.FirstPositionInUse(), p2 = h.LastPositionInUse();
    // Asks for the skips as they stood after drawing d - 1, because at d the index already knows
    // the drawing's own hits. A 0 in the record is an empty position and is left out. Negative
    // results stay in the list, and the counts below pass over them.
    auto gOf = [&](int d) {
        std::vector<int> g;
        for (int p = p1; p <= p2; ++p) {
            const int v = h.DrawingRecord(d)[hvhrec::Numbers + p - 1];
            if (v) g.push_back(hits.SkipsSinceHit(tChartBStats::PoolNumber(h, v, p), d - 1));
        }
        return g;
    };
    // Indexed by drawing number rather than by place in the range, so the entries before first
    // stay empty.
    std::vector<std::vector<int>> g(std::size_t(last + 1));
    for (int d = first; d <= last; ++d) {
        g[std::size_t(d)] = gOf(d);
        const auto& x = g[std::size_t(d)];
        ASSERT_EQ(s.ShortCounts[std::size_t(d - first)], std::count_if(x.begin(), x.end(), [&](int v) {
                      return v >= 0 && v < N;
                  })) << d;
    }
    std::vector<int> low(std::size_t(rows + 1), last - first + 1), lowTimes(std::size_t(rows + 1)),
        high(std::size_t(rows + 1)), highTimes(std::size_t(rows + 1)), count(std::size_t(rows + 1));
    std::vector<long long> sum(std::size_t(rows + 1));
    std::vector<std::map<int, int>> times(std::size_t(rows + 1));
    int windows = 0;
    // With first = 1 and N = 2 the first window ends at drawing 5 and covers 4 and 5. A range of
    // 2N drawings or fewer never enters the loop.
    for (int j = first + 2 * N; j <= last; ++j, ++windows) {
        std::fill(count.begin(), count.end(), 0);
        for (int d = j - N + 1; d <= j; ++d)
            for (int v : g[std::size_t(d)])
                if (v >= 0 && v <= rows) ++count[std::size_t(v)];
        for (std::size_t t = 0; t < count.size(); ++t) {
            const int u = count[t];
            // A new lowest clears the tally of the old one before the equal-or-lower test counts
            // this window: 1, 1, 0, 1, 0 ends as lowest 0, met twice. The highest works the same
            // way, and since it starts at 0, a row without hits ties in each window.
            if (u < low[t]) lowTimes[t] = 0;
            if (u <= low[t]) {
                low[t] = u;
                ++lowTimes[t];
            }
            if (u > high[t]) highTimes[t] = 0;
            if (u >= high[t]) {
                high[t] = u;
                ++highTimes[t];
            }
            sum[t] += u;
            ++times[t][u];
        }
    }
    ASSERT_EQ(s.WindowTotal, windows);
    for (std::size_t t = 0; t < count.size(); ++t) {
        SCOPED_TRACE(t);
        // After the loop count holds the last window's hits; without a window there is nothing to
        // compare.
        if (windows) {
            EXPECT_EQ(s.WindowCount[t], count[t]);
        }
        EXPECT_EQ(s.WindowLow[t], low[t]);
        EXPECT_EQ(s.LowTimes[t], lowTimes[t]);
        EXPECT_EQ(s.WindowHigh[t], high[t]);
        EXPECT_EQ(s.HighTimes[t], highTimes[t]);
        EXPECT_EQ(s.WindowSum[t], sum[t]);
        for (const auto& [u, n] : times[t])
            EXPECT_EQ(s.WindowCountTimes(int(t), u), n) << u;
    }
    // Medians of the In-Last counts, and the runs of equal short counts with what followed the last one.
    EXPECT_EQ(s.ShortMedian10, tChartBStats::Median10(s.ShortCounts));
    EXPECT_EQ(s.LongMedian10, tChartBStats::Median10(s.LongCounts));
    std::map<std::pair<int, int>, int> runs;
    std::map<int, int> follow;
    // Goes from run to run: e stops at the first different count, e - r is the length, and r jumps
    // to e, so a run is entered once at its full length. 3, 3, 3, 0 gives one run of three 3s and
    // one single 0.
    for (std::size_t r = 0; r < s.ShortCounts.size();) {
        std::size_t e = r;
        while (e < s.ShortCounts.size() && s.ShortCounts[e] == s.ShortCounts[r])
            ++e;
        ++runs[{s.ShortCounts[r], int(e - r)}];
        r = e;
    }
    // Starts at 1 because each count is paired with the one before it. The last drawing has no
    // follower and adds nothing.
    for (std::size_t r = 1; r < s.ShortCounts.size(); ++r)
        if (s.ShortCounts[r - 1] == s.CurrentInLast) ++follow[s.ShortCounts[r]];
    for (int m = 0; m <= 25; ++m) {
        EXPECT_EQ(s.FollowCounts(m), follow[m]) << m;
        EXPECT_EQ(s.InLastRuns(m, 0), std::count(s.ShortCounts.begin(), s.ShortCounts.end(), m)) << m;
        for (int len = 1; len <= 50; ++len)
            EXPECT_EQ(s.InLastRuns(m, len), (runs.count({m, len}) ? runs[{m, len}] : 0)) << m << "," << len;
    }
    // Column k covers the last N + k drawings, cut off at the range start if the range is shorter.
    // Games out above 2000 gather in the last entry.
    for (int k = 0; k < 6; ++k) {
        std::vector<int> due(2001);
        for (int d = std::max(first, last - N - k + 1); d <= last; ++d)
            for (int v : g[std::size_t(d)])
                if (v >= 0) ++due[std::size_t(std::min(v, 2000))];
        for (int t = 0; t <= 2000; ++t)
            ASSERT_EQ(s.SkipsDue(t, k), due[std::size_t(t)]) << k << "," << t;
    }
}

TEST_F(ChartBStats, TheLargestWindowAndRowsEqualAPlainCount) {
    build({6, 0, 49, 0}, fixture::series({6, 0, 49, 0}, 5000, QDate(1990, 1, 1), 1));
    // These are the highest values the two clamps let through. Over 5000 drawings the windows end
    // at drawings 4001 to 5000, a thousand windows of 2000 drawings each.
    stats.ShortInLast = 2000;
    stats.GamesOutRows = 1995;
    recalc();
    ASSERT_EQ(stats.WindowCount.size(), 1996u);
    expectPlainCount(h, hits, stats);
    // Games out above 2000 would be capped; none indexes past the tables.
    EXPECT_EQ(stats.SkipsDue(2001, 0), 0);
    EXPECT_EQ(stats.WindowCountTimes(1996, 0), 0);
}

TEST_F(ChartBStats, WindowsOfEverySizeAndRowCountEqualAPlainCount) {
    // Keno-sized drawings, so that long windows hold many hits per row.
    build({20, 0, 80, 0}, fixture::series({20, 0, 80, 0}, 2500, QDate(1995, 1, 1), 1));
    const struct {
        int N, rows;
    } cases[] = {{6, 7}, {6, 8}, {2, 5}, {900, 63}, {900, 64}};
    // Row 0 counts too, so the cases keep 8, 9, 6, 64 and 65 rows. With N = 900 the windows end at
    // drawings 1801 to 2500.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.N << " rows " << c.rows);
        stats = {};
        stats.ShortInLast = c.N;
        stats.GamesOutRows = c.rows;
        recalc();
        expectPlainCount(h, hits, stats);
    }
}

TEST_F(ChartBStats, ASharedBonusPoolInEachModeEqualsAPlainCount) {
    // Without the separate-pool flag a number's hit as a main number also ends its wait as a bonus
    // number. The mode changes which positions are read, and the plain count follows it through
    // the positions in use.
    build({5, 2, 30, 0}, fixture::series({5, 2, 30, 0}, 400, QDate(2001, 1, 1), 1), 30);
    for (tBonusMode mode : {bmIncluded, bmLeftOut, bmBonusOnly}) {
        SCOPED_TRACE(int(mode));
        h.SetBonusMode(mode);
        h.SetRangeStart(37);
        stats = {};
        stats.ShortInLast = 7;
        stats.GamesOutRows = 30;
        recalc();
        expectPlainCount(h, hits, stats);
    }
}

// Everything the chart shows from the statistics, for comparing two computations.
void expectSameFigures(const tChartBStats& a, const tChartBStats& b, const std::string& step) {
    // The settings and defaults are not compared, since the caller copies them from one side to
    // the other. If readiness differs, the ASSERT leaves before the tables are read.
    SCOPED_TRACE(step);
    ASSERT_EQ(a.Ready(), b.Ready());
    EXPECT_EQ(a.OutHits, b.OutHits);
    EXPECT_EQ(a.OutCumulative, b.OutCumulative);
    EXPECT_EQ(a.TotalDrawn, b.TotalDrawn);
    EXPECT_EQ(a.DrawingOutSums, b.DrawingOutSums);
    EXPECT_EQ(a.SumTotal, b.SumTotal);
    EXPECT_EQ(a.HighestSum, b.HighestSum);
    EXPECT_EQ(a.LowestSum, b.LowestSum);
    EXPECT_EQ(a.SumMedian10, b.SumMedian10);
    EXPECT_EQ(a.SumAverage10, b.SumAverage10);
    EXPECT_EQ(a.SumMedianPerNumber100, b.SumMedianPerNumber100);
    EXPECT_EQ(a.OutCounter, b.OutCounter);
    EXPECT_EQ(a.ShortCounts, b.ShortCounts);
    EXPECT_EQ(a.LongCounts, b.LongCounts);
    EXPECT_EQ(a.ShortTotal, b.ShortTotal);
    EXPECT_EQ(a.LongTotal, b.LongTotal);
    EXPECT_EQ(a.ShortMedian10, b.ShortMedian10);
    EXPECT_EQ(a.LongMedian10, b.LongMedian10);
    EXPECT_EQ(a.CurrentInLast, b.CurrentInLast);
    EXPECT_EQ(a.WindowCount, b.WindowCount);
    EXPECT_EQ(a.WindowLow, b.WindowLow);
    EXPECT_EQ(a.LowTimes, b.LowTimes);
    EXPECT_EQ(a.WindowSum, b.WindowSum);
    EXPECT_EQ(a.WindowHigh, b.WindowHigh);
    EXPECT_EQ(a.HighTimes, b.HighTimes);
    EXPECT_EQ(a.WindowTotal, b.WindowTotal);
    // The table cells are gathered into one flag, so a difference gives a single message instead
    // of one for each cell.
    bool same = true;
    for (int t = 0; t <= tChartBStats::kMaxGamesOut && same; ++t) {
        for (int u = 0; u <= 200; ++u)
            same = same && a.WindowCountTimes(t, u) == b.WindowCountTimes(t, u);
        for (int k = 0; k < tChartBStats::kDueColumns; ++k)
            same = same && a.SkipsDue(t, k) == b.SkipsDue(t, k);
    }
    for (int m = 0; m <= tChartBStats::kMaxCount; ++m) {
        for (int len = 0; len <= tChartBStats::kMaxGamesOut; ++len)
            same = same && a.InLastRuns(m, len) == b.InLastRuns(m, len);
        same = same && a.FollowCounts(m) == b.FollowCounts(m);
    }
    EXPECT_TRUE(same) << "window tallies, skips due, runs or follow counts differ";
}

// A history long enough that a range step starts again well inside the range: 6/49 with a bonus number
// from a separate pool of 10, the main pool growing to 52 a third of the way in.
std::unique_ptr<tHvh> longHistory(int count) {
    // A record takes ten bytes: six main numbers, one bonus and three more. At two drawings a day,
    // a count of 120000 puts the growth 120000 / 3 / 2 = 20000 days after the start, so drawing
    // 40001 is the first that can hold 50 to 52.
    const int rs = 6 + 1 + 3, perDay = 2;
    const QDate start(1960, 1, 1), grows = start.addDays(count / 3 / perDay);
    std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
    // A fixed starting value makes the same history on every run. It must not be 0, because shifts
    // and exclusive-ors would keep it at 0. The lambda holds x by reference, so its calls continue
    // one sequence, and it returns 1 to below.
    std::uint32_t x = 2463534242u;
    auto next = [&x](int below) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return 1 + int(x % unsigned(below));
    };
    for (int i = 0; i < count; ++i) {
        std::uint8_t* rec = records.data() + std::size_t(i) * rs;
        const QDate date = start.addDays(i / perDay);
        hvhrec::setDate(rec, DateToPacked(date));
        const int highest = date >= grows ? 52 : 49;
        std::vector<int> drawn;
        // A number already drawn is thrown away and drawn again until six different ones are
        // there.
        while (drawn.size() < 6)
            if (const int v = next(highest); std::find(drawn.begin(), drawn.end(), v) == drawn.end())
                drawn.push_back(v);
        std::sort(drawn.begin(), drawn.end());
        for (int p = 0; p < 6; ++p)
            rec[hvhrec::Numbers + p] = std::uint8_t(drawn[std::size_t(p)]);
        // Drawn without looking at the main numbers: the bonus has its own pool and may equal one
        // of them.
        rec[hvhrec::Numbers + 6] = std::uint8_t(next(10));
    }
    auto h = std::make_unique<tHvh>();
    h->ClearForNew();
    h->SetFileName(QStringLiteral("/tmp/steps.ezh"));
    h->SetFileKind(3);
    h->Header()[hvhoff::NumbersPerDrawing] = 6;
    h->Header()[hvhoff::BonusPerDrawing] = 1;
    // Both structures have to exist before their bonus highest is set by index below. The second
    // starts on the same date at which the loop above went over to 52, so records and header
    // agree.
    AddStructure(h->Header(), start, 49);
    AddStructure(h->Header(), grows, 52);
    h->ReplaceRecords(records.data(), std::int64_t(records.size()));
    h->SetLoaded(true);
    h->SetStructureBonusHighest(0, 10);
    h->SetStructureBonusHighest(1, 10);
    h->SetPowerballType(true);
    h->SetBonusMode(bmNoBonus);
    // Leaves 20000 drawings beyond the range for the upward steps. From 100000, the early shifts
    // of -1, 1, -40000, 55000 and 5000 bring the end to drawing 120000, the last one.
    h->SetRangeEnd(count - 20000);
    h->SetRangeStart(1);
    return h;
}

// Range steps of every kind, with edits and changed settings between them, leave the chart with the same
// figures as computing the new range afresh.
TEST(ChartBStatsSteps, RangeStepsEqualAFreshRecomputation) {
    const std::unique_ptr<tHvh> made = longHistory(120000);
    tHvh& h = *made;
    const THitStats hits(&h);
    // Lives through the whole list of steps, so what it keeps from one computation is there for
    // the next.
    tChartBStats stepped;
    stepped.Recalc(h, hits);
    // The steps add up: each works on the history and settings left by those before it, so
    // removing or moving one changes what the later ones test. The text names the step in a
    // failure.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"down one", [&] { h.ShiftRange(-1); }},
        {"up one", [&] { h.ShiftRange(1); }},
        {"down past a kept point", [&] { h.ShiftRange(-40000); }},
        {"up past several", [&] { h.ShiftRange(55000); }},
        {"up to the end", [&] { h.ShiftRange(5000); }},
        {"a number edited early in the range", [&] { h.DrawingRecord(30)[hvhrec::Numbers + 2] = 50; }},
        {"down after the edit", [&] { h.ShiftRange(-7); }},
        {"a drawing's date edited",
         [&] { hvhrec::setDate(h.DrawingRecord(50), hvhrec::date(h.DrawingRecord(40000))); }},
        {"bonus included", [&] { h.SetBonusMode(bmIncluded); }},
        {"down in bonus mode", [&] { h.ShiftRange(-33000); }},
        {"bonus only", [&] { h.SetBonusMode(bmBonusOnly); }},
        {"up in bonus only", [&] { h.ShiftRange(9000); }},
        {"bonus left out", [&] { h.SetBonusMode(bmLeftOut); }},
        {"another N", [&] { stepped.ShortInLast = 11; }},
        {"down with it", [&] { h.ShiftRange(-12345); }},
        {"many rows", [&] { stepped.GamesOutRows = 300; }},
        {"down with many rows", [&] { h.ShiftRange(-3); }},
        {"few rows again", [&] { stepped.GamesOutRows = 7; }},
        {"up with few rows", [&] { h.ShiftRange(4); }},
        {"a later start", [&] { h.SetRangeStart(1000); }},
        {"down from it", [&] { h.ShiftRange(-2); }},
        {"the last 70000", [&] { h.SetLastN(70000); }},
        {"last N down", [&] { h.ShiftRange(-33000); }},
        {"last N up", [&] { h.ShiftRange(1); }},
        {"back to a fixed start", [&] { h.SetRangeStart(1); }},
        {"up after it", [&] { h.ShiftRange(3); }},
        {"the last 60000",
         [&] {
             // With the end at drawing 110000, the last 60000 are drawings 50001 to 110000.
             h.SetRangeEnd(110000);
             h.SetLastN(60000);
         }},
        {"last N down one", [&] { h.ShiftRange(-1); }},
        {"last N up two", [&] { h.ShiftRange(2); }},
        {"last N down past a kept point", [&] { h.ShiftRange(-40000); }},
        {"last N up past several", [&] { h.ShiftRange(45000); }},
        {"a number edited early in the last N",
         [&] { h.DrawingRecord(h.RangeFirst() + 3)[hvhrec::Numbers + 1] = 51; }},
        {"last N up after the edit", [&] { h.ShiftRange(5); }},
        {"last N with bonus included", [&] { h.SetBonusMode(bmIncluded); }},
        {"last N down in bonus mode", [&] { h.ShiftRange(-6); }},
        {"last N up in bonus mode", [&] { h.ShiftRange(700); }},
        {"last N with bonus only", [&] { h.SetBonusMode(bmBonusOnly); }},
        {"last N down in bonus only", [&] { h.ShiftRange(-9); }},
        {"last N with bonus left out", [&] { h.SetBonusMode(bmLeftOut); }},
        {"last N down with it", [&] { h.ShiftRange(-33000); }},
        {"last N with many rows", [&] { stepped.GamesOutRows = 300; }},
        {"last N down with many rows", [&] { h.ShiftRange(-4); }},
        {"last N with few rows", [&] { stepped.GamesOutRows = 6; }},
        {"last N down with few rows", [&] { h.ShiftRange(-2); }},
        {"last N up a long way", [&] { h.ShiftRange(30000); }},
        {"a number left out of most of the range",
         [&] {
             // Empties the main positions holding 5, except in the first four drawings of the
             // range and after the first 45000. The following shifts of 3 and 8 move the start
             // past those four drawings, and the shift of -20 brings them back.
             for (int d = h.RangeFirst() + 4; d < h.RangeFirst() + 45000; ++d)
                 for (int p = 0; p < 6; ++p)
                     if (h.DrawingRecord(d)[hvhrec::Numbers + p] == 5)
                         h.DrawingRecord(d)[hvhrec::Numbers + p] = 0;
         }},
        {"last N up past its early hits", [&] { h.ShiftRange(3); }},
        {"last N up again", [&] { h.ShiftRange(8); }},
        {"last N down before them", [&] { h.ShiftRange(-20); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // The hit index is built anew after each step, because a step may have changed drawn
        // numbers or dates.
        stepped.Recalc(h, THitStats(&h));
        tChartBStats fresh;
        // The first defaults are kept when the range changes. A new object would take its own from
        // the present range, so they are copied along with the settings before it computes.
        fresh.ShortInLast = stepped.ShortInLast;
        fresh.LongInLast = stepped.LongInLast;
        fresh.GamesOutRows = stepped.GamesOutRows;
        fresh.DefaultShortInLast = stepped.DefaultShortInLast;
        fresh.DefaultLongInLast = stepped.DefaultLongInLast;
        fresh.Recalc(h, THitStats(&h));
        expectSameFigures(stepped, fresh, name);
        // Later steps build on this state and would repeat the failure. The check is needed
        // because a failed ASSERT inside expectSameFigures returns only from that function.
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
