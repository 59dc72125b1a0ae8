// Chart C's computation over small histories: neighbours wrapping at the highest number, follow and
// adjacent counts, runs, followers and window averages against a plain count from the records, windows of
// any length, the pick rule's 1% margin, the window lengths read from the ini, and the row orders.
#include "../core/HistoryFixture.h"
#include "cnfigini.h"
#include "uChartC.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace {

using fixture::Draw;
using fixture::Game;

// Each test gets its own temporary directory, history and stats object. A test may call load()
// several times, but figures and settings written into stats stay until the test or a Recalc
// changes them.
class ChartCStats : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no history is built without a
    // directory to hold it.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // first and last are drawing numbers counted from 1, both inside the range. The history file
    // has the same path at every call, so a later load takes the place of the earlier one. It
    // doesn't compute anything: the test calls Recalc afterwards.
    void load(const Game& game, const std::vector<Draw>& draws, int first, int last) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    // Drawings of the given numbers, one a day.
    static std::vector<Draw> draws(const std::vector<std::vector<int>>& numbers) {
        std::vector<Draw> out;
        // The first list becomes drawing 1 on 2020-01-01, the next drawing 2 a day later. The
        // weekday order tested further down rests on these dates.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            out.push_back({QDate(2020, 1, 1).addDays(qint64(i)), numbers[i], 0});
        return out;
    }

    QTemporaryDir tmp;
    tHvh h;
    tChartCStats stats;
};

// The figures counted straight from the definitions, drawing by drawing through DrawingHasNumber.
struct tReference {
    // Keyed by number; a missing key means 0. adjLast holds the first drawing of a pair, where the
    // number itself was drawn, while upperLast and lowerLast hold the second, where the neighbour
    // came.
    std::map<int, int> allHits, adjHits, upper, lower, adjLast, upperLast, lowerLast;
    // follow[d] is how many numbers of drawing d - 1 had at least one neighbour in drawing d.
    std::vector<int> follow; // index d
    // runs[k][e] counts the closed runs of e equal follow counts k, with e = 7 standing for 7 or
    // longer.
    std::array<std::array<int, 10>, 26> runs{};
    std::array<int, 27> followers{};
    // Counts numbers of the last drawing that had a neighbour in the drawing before. This looks
    // back from the later drawing, so it can differ from follow[last], which counts numbers of the
    // earlier one.
    int lastCount = 0;
};

// Takes nothing but Highest() from the stats under test; all counts come from the history, so an
// error in Recalc can't carry over into the expected figures.
tReference reference(const tHvh& h, const tChartCStats& s) {
    tReference r;
    const int H = s.Highest(), first = h.RangeFirst(), last = h.RangeLast();
    const auto up = [&](int n) { return n == H ? 1 : n + 1; };
    const auto down = [&](int n) { return n == 1 ? H : n - 1; };
    // Sized for the whole history so that a drawing number is its own index. Entries outside the
    // range stay 0, and the comparison with fPerdraw covers them too.
    r.follow.assign(std::size_t(h.DrawingCount()) + 1, 0);
    for (int d = first; d <= last; ++d)
        for (int n = 1; n <= H; ++n) {
            if (!h.DrawingHasNumber(n, d)) continue;
            ++r.allHits[n];
            // The last drawing still counts as a hit, but its successor lies outside the range and
            // must not be read.
            if (d == last) continue;
            const bool u = h.DrawingHasNumber(up(n), d + 1), l = h.DrawingHasNumber(down(n), d + 1);
            // The hit is booked under the neighbour that came, not under n: 5 followed by 6 raises
            // upper[6], not upper[5].
            if (u) ++r.upper[up(n)], r.upperLast[up(n)] = d + 1;
            if (l) ++r.lower[down(n)], r.lowerLast[down(n)] = d + 1;
            // One step per number even when both neighbours came. Drawings are visited in rising
            // order, so adjLast ends up with the latest one.
            if (u || l) ++r.adjHits[n], r.adjLast[n] = d, ++r.follow[std::size_t(d + 1)];
        }
    // A range of one drawing has no earlier drawing inside it, so the count stays 0 and last - 1
    // isn't read.
    for (int n = 1; n <= H && last > first; ++n)
        if (h.DrawingHasNumber(n, last) && (h.DrawingHasNumber(down(n), last - 1) || h.DrawingHasNumber(up(n), last - 1)))
            ++r.lastCount;
    // Runs closed by a different count; the open one at the end is left out.
    int d = first + 1;
    // Starts at the second drawing of the range, the first that can have a follow count. Each pass
    // takes one run from d to e and goes on behind it.
    while (d <= last) {
        int e = d;
        while (e + 1 <= last && r.follow[std::size_t(e + 1)] == r.follow[std::size_t(d)]) ++e;
        // A run that reaches the last drawing may still grow, so it isn't counted. Nine equal
        // counts go to entry 7.
        if (e < last) ++r.runs[std::size_t(r.follow[std::size_t(d)])][std::size_t(std::min(e - d + 1, 7))];
        d = e + 1;
    }
    // Tallies which count came right after each earlier count equal to lastCount. It starts at
    // first + 2 because follow[x - 1] must itself belong to a pair within the range.
    for (int x = first + 2; x <= last; ++x)
        if (r.follow[std::size_t(x - 1)] == r.lastCount) ++r.followers[std::size_t(r.follow[std::size_t(x)])];
    return r;
}

TEST_F(ChartCStats, TheHighestAndTheLowestNumberAreNeighbours) {
    EXPECT_EQ(tChartCStats::UpperAdjacent(49, 49), 1);
    EXPECT_EQ(tChartCStats::LowerAdjacent(1, 49), 49);
    EXPECT_EQ(tChartCStats::UpperAdjacent(48, 49), 49);
    EXPECT_EQ(tChartCStats::LowerAdjacent(2, 49), 1);

    load(Game{1, 0, 49}, draws({{49}, {1}, {49}}), 1, 3);
    stats.Recalc(h);
    EXPECT_EQ(stats.UpperTimes[1], 1); // 49 then 1: 1 hit as 49's upper neighbour
    EXPECT_EQ(stats.UpperLast[1], 2);
    EXPECT_EQ(stats.LowerTimes[49], 1); // 1 then 49: 49 hit as 1's lower neighbour
    EXPECT_EQ(stats.LowerLast[49], 3);
    EXPECT_EQ(stats.LowerTimes[1] + stats.UpperTimes[49], 0);
    // AdjLast names the drawing in which the number itself came: 49 was in drawing 1 and its
    // neighbour in drawing 2.
    EXPECT_EQ(stats.AdjLast[49], 1);
    EXPECT_EQ(stats.AdjLast[1], 2);
    EXPECT_EQ(stats.AllHits[49], 2);
}

TEST_F(ChartCStats, ANumberFollowedByBothNeighboursIsOneFollowUpButTwoAdjacentNumbers) {
    load(Game{2, 0, 49}, draws({{5}, {4, 6}}), 1, 2);
    stats.Recalc(h);
    // Looks from drawing 1: only the number 5 was followed, so the count is 1.
    EXPECT_EQ(stats.fPerdraw[2], 1);
    // Looks from drawing 2: both 4 and 6 have the 5 before them, so the count is 2.
    EXPECT_EQ(stats.AdjacentCount(2, 1), 2);
    EXPECT_EQ(stats.LastDrawCount, 2);
    EXPECT_EQ(stats.AdjHits[5], 1);
    EXPECT_EQ(stats.UpperTimes[6], 1);
    EXPECT_EQ(stats.LowerTimes[4], 1);
    EXPECT_EQ(stats.AdjLast[5], 1);
    EXPECT_EQ(stats.AdjacentNumbers(h, 2), (std::vector<int>{4, 6}));
    // The first drawing has nothing before it.
    EXPECT_EQ(stats.AdjacentCount(1, 1), 0);
}

TEST_F(ChartCStats, RunsOfEqualFollowCountsAreCountedWhenADifferentCountEndsThem) {
    // {10, 20} and {11, 21} alternating: every pair follows both numbers (count 2); {12, 40} then gives 1.
    struct Case {
        int pairs; // pairs of count 2 before the count 1
        int entry;
    };
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{6, 6}, Case{9, 7}}) {
        std::vector<std::vector<int>> numbers;
        // pairs + 1 drawings make the wanted number of pairs, hence the <= in the loop.
        for (int i = 0; i <= c.pairs; ++i)
            numbers.push_back(i % 2 == 0 ? std::vector<int>{10, 20} : std::vector<int>{11, 21});
        // The closing drawing must hold one neighbour of the drawing before it. After an even
        // number of pairs that one is {10, 20}, so 11 follows; after an odd number it is {11, 21},
        // so 12 follows. 40 is next to none of them.
        numbers.push_back(c.pairs % 2 == 0 ? std::vector<int>{11, 40} : std::vector<int>{12, 40});
        load(Game{2, 0, 49}, draws(numbers), 1, int(numbers.size()));
        stats.Recalc(h);
        for (int e = 1; e <= 7; ++e)
            EXPECT_EQ(stats.Run(2, e), e == c.entry ? 1 : 0) << c.pairs << " entry " << e;
        // Entry 8 holds a run's length without the limit of 7: nine pairs are counted in entry 7
        // but give 9 here.
        EXPECT_EQ(stats.Run(2, 8), c.pairs) << c.pairs;
        // The closing 1 is still an open run.
        for (int e = 1; e <= 7; ++e)
            EXPECT_EQ(stats.Run(1, e), 0) << c.pairs;
        // Unlike entries 1 to 7, the length in entry 8 takes in the run that is still open.
        EXPECT_EQ(stats.Run(1, 8), 1) << c.pairs;
        EXPECT_EQ(stats.Run(2, 0) + stats.Run(2, 9), 0);
    }
}

TEST_F(ChartCStats, EveryFigureMatchesACountFromTheRecords) {
    struct Case {
        const char* name;
        Game game;
        // Several ranges leave drawings out at the front or the end, so that a count reaching
        // beyond the range shows up as a difference.
        int count, first, last;
        tBonusMode mode;
    };
    const Case cases[] = {
        {"6/12 whole", Game{6, 0, 12}, 300, 1, 300, bmNoBonus},
        {"6/12 middle", Game{6, 0, 12}, 300, 120, 260, bmNoBonus},
        {"5/20+2 bonus included", Game{5, 2, 20}, 200, 30, 200, bmIncluded},
        {"5/20+2 bonus only", Game{5, 2, 20}, 200, 1, 199, bmBonusOnly},
        {"3/9 one drawing", Game{3, 0, 9}, 20, 7, 7, bmNoBonus},
        {"20/70 two words", Game{20, 0, 70}, 300, 1, 300, bmNoBonus},
        {"25/100 two words", Game{25, 0, 100}, 600, 50, 590, bmNoBonus}, // counts past 255 between flushes
    };
    for (const Case& c : cases) {
        // Distinct numbers in every drawing, bonus numbers included.
        const Game all{c.game.n + c.game.b, 0, c.game.highest};
        // The series is drawn as one pool of n + b numbers and then built under the real game: a
        // 5/20+2 drawing is seven distinct numbers, stored as five main and two bonus numbers.
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), c.game,
                       fixture::series(all, c.count, QDate(2020, 1, 1), 1, false));
        h.SetRangeEnd(c.last);
        h.SetRangeStart(c.first);
        h.SetBonusMode(c.mode);
        stats.Recalc(h);
        ASSERT_TRUE(stats.Ready()) << c.name;
        const tReference r = reference(h, stats);
        const auto at = [](const std::map<int, int>& m, int n) { return m.count(n) ? m.at(n) : 0; };
        for (int n = 1; n <= stats.Highest(); ++n) {
            EXPECT_EQ(stats.AllHits[n], at(r.allHits, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.AdjHits[n], at(r.adjHits, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.UpperTimes[n], at(r.upper, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.LowerTimes[n], at(r.lower, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.AdjLast[n], at(r.adjLast, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.UpperLast[n], at(r.upperLast, n)) << c.name << " #" << n;
            EXPECT_EQ(stats.LowerLast[n], at(r.lowerLast, n)) << c.name << " #" << n;
        }
        // Compares whole vectors, so the entries before, after and at the first drawing of the
        // range must be 0 as well.
        EXPECT_EQ(stats.fPerdraw, std::vector<std::int32_t>(r.follow.begin(), r.follow.end())) << c.name;
        EXPECT_EQ(stats.LastDrawCount, r.lastCount) << c.name;
        int sum = 0;
        for (int k = 0; k <= 25; ++k) {
            for (int e = 1; e <= 7; ++e)
                EXPECT_EQ(stats.Run(k, e), r.runs[std::size_t(k)][std::size_t(e)]) << c.name << " k " << k << " e " << e;
            // A follow count can't exceed the numbers analysed. The next index up holds the total
            // of all followers, checked below, so it must not be compared as a count here.
            if (k <= h.NumbersAnalysed()) {
                EXPECT_EQ(stats.FollowersOf(k), r.followers[std::size_t(k)]) << c.name << " k " << k;
            }
            sum += stats.Hist(k);
        }
        EXPECT_EQ(stats.FollowersOf(h.NumbersAnalysed() + 1),
                  std::accumulate(r.followers.begin(), r.followers.end(), 0)) << c.name;
        EXPECT_EQ(sum, c.last - c.first) << c.name; // one follow count per pair
        // Adjacent counts over windows: the per-drawing counts of the window's drawings in the range.
        const int H = stats.Highest();
        // Counts numbers of drawing x with a neighbour in x - 1. The || yields 0 or 1, so a number
        // between two neighbours adds 1.
        const auto adjacentAt = [&](int x) {
            int a = 0;
            for (int n = 1; n <= H; ++n)
                a += h.DrawingHasNumber(n, x) && (h.DrawingHasNumber(n == 1 ? H : n - 1, x - 1) ||
                                                  h.DrawingHasNumber(n == H ? 1 : n + 1, x - 1));
            return a;
        };
        for (int d = c.first; d <= c.last; ++d)
            for (int len : {1, 5}) {
                int expected = 0;
                // A window counts only if a drawing comes before its first one: with length 5,
                // drawing 5 gives 0 and drawing 6 covers 2 to 6. A window that begins before the
                // range is cut to the drawings from first + 1 on.
                for (int x = std::max(d - len + 1, c.first + 1); x <= d && d - len > 0; ++x)
                    expected += adjacentAt(x);
                ASSERT_EQ(stats.AdjacentCount(d, len), expected) << c.name << " d " << d << " len " << len;
            }
    }
}

TEST_F(ChartCStats, WindowAveragesDivideByTheWindowsRecordedWhereverTheRangeStarts) {
    const Game game{6, 0, 15};
    std::vector<Draw> series = fixture::series(game, 40, QDate(2020, 1, 1), 1, false);
    load(game, series, 1, 40);
    stats.Recalc(h);
    // Windows of 5 from drawing 6 on: 35 of them.
    std::int64_t windows = 0;
    int recorded = 0;
    // Drawing 1 has no follow count, so the first full window of 5 is drawings 2 to 6.
    for (int d = 6; d <= 40; ++d, ++recorded)
        for (int x = d - 4; x <= d; ++x) windows += stats.fPerdraw[std::size_t(x)];
    EXPECT_DOUBLE_EQ(stats.ShortAverage, double(windows) / (40 - 5));
    EXPECT_EQ(std::accumulate(stats.ShortSumHist.begin(), stats.ShortSumHist.end(), 0), recorded);
    // One slot for each possible sum: at most 25 per drawing over 5 drawings gives 0 to 125.
    EXPECT_EQ(stats.ShortSumHist.size(), std::size_t(25 * 5 + 1));
    std::int64_t follows = 0;
    for (int d = 2; d <= 40; ++d) follows += stats.fPerdraw[std::size_t(d)];
    // Divides by the 40 drawings of the range, although only 39 of them have a follow count.
    EXPECT_DOUBLE_EQ(stats.DrawAverage, double(follows) / 40);
    // A copy, because the next Recalc overwrites stats.
    const tChartCStats atOne = stats;

    // The same forty drawings after a hundred others.
    std::vector<Draw> later = fixture::series(Game{6, 0, 15}, 100, QDate(2019, 1, 1), 1, false);
    for (std::size_t i = 0; i < series.size(); ++i) {
        series[i].date = QDate(2019, 1, 1).addDays(qint64(100 + i));
        later.push_back(series[i]);
    }
    // Drawings 101 to 140 hold the same numbers as 1 to 40 before. The figures agree only if
    // neither the pair 100 to 101 nor any window reaching back before the range is counted.
    load(game, later, 101, 140);
    stats.Recalc(h);
    EXPECT_DOUBLE_EQ(stats.ShortAverage, atOne.ShortAverage);
    EXPECT_DOUBLE_EQ(stats.LongAverage, atOne.LongAverage);
    EXPECT_DOUBLE_EQ(stats.DrawAverage, atOne.DrawAverage);
    EXPECT_EQ(stats.ShortSumHist, atOne.ShortSumHist);
    EXPECT_EQ(stats.LongSumHist, atOne.LongSumHist);
    EXPECT_EQ(stats.RunTable, atOne.RunTable);
    EXPECT_EQ(stats.ColumnAverages[2], atOne.ColumnAverages[2]);
}

TEST_F(ChartCStats, LongWindowsFitTheirTablesAndOneAsLongAsTheRangeAveragesZero) {
    const Game game{20, 0, 21}; // nearly every number follows a neighbour: the largest sums
    load(game, fixture::series(game, 100, QDate(2020, 1, 1), 1), 1, 100);
    struct Case {
        int shortLen, longLen;
    };
    // A length of 99 leaves a single window in 100 drawings. The last case makes the short window
    // longer than the long one, which must work too.
    for (const Case c : {Case{30, 99}, Case{1, 2}, Case{99, 30}}) {
        stats.InLastShort = c.shortLen;
        stats.InLastLong = c.longLen;
        stats.Recalc(h);
        EXPECT_EQ(stats.ShortSumHist.size(), std::size_t(25 * c.shortLen + 1));
        // One recorded window for each drawing after the first shortLen: 70, 99 and 1 in the three
        // cases.
        EXPECT_EQ(std::accumulate(stats.ShortSumHist.begin(), stats.ShortSumHist.end(), 0), 100 - c.shortLen);
        EXPECT_EQ(std::accumulate(stats.LongSumHist.begin(), stats.LongSumHist.end(), 0), 100 - c.longLen);
        EXPECT_GT(stats.ShortAverage, 0);
        EXPECT_GT(stats.LongAverage, 0);
    }
    // At 100 and beyond no window fits, so the average must come out as 0 with no windows to
    // divide by, and At must read 0 from the empty table.
    for (int len : {100, 500}) {
        stats.InLastShort = len;
        stats.Recalc(h);
        EXPECT_EQ(stats.ShortAverage, 0) << len;
        EXPECT_TRUE(stats.ShortSumHist.empty()) << len;
        EXPECT_EQ(tChartCStats::At(stats.ShortSumHist, 3), 0);
    }
}

TEST_F(ChartCStats, APickNeedsItsCountWithinOnePercentOfTheAverage) {
    // The last drawing holds 10 and 30: lower neighbours 9 and 29, upper 11 and 31.
    load(Game{2, 0, 40}, draws({{1, 2}, {10, 30}}), 1, 2);
    stats.Recalc(h);
    // These figures replace those of Recalc. ComputePicks reads them as they stand, so no Recalc
    // may come between. Column 7 is the average for lower neighbours, column 11 the one for upper
    // neighbours.
    stats.ColumnAverages[7] = 3.5;
    stats.ColumnAverages[11] = 1000; // no upper neighbour qualifies
    stats.LowerTimes[9] = 4;         // 4.04 >= 3.5
    stats.LowerTimes[29] = 3;        // 3.03 < 3.5
    tChartPicks picks;
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.flags[9], 1);
    EXPECT_EQ(picks.flags[29], 0);
    EXPECT_EQ(picks.PickCount, 1);

    // 11 is the upper neighbour of 10 and the lower one of 12: picked once.
    load(Game{2, 0, 40}, draws({{1, 2}, {10, 12}}), 1, 2);
    stats.Recalc(h);
    stats.ColumnAverages[7] = stats.ColumnAverages[11] = 3.5;
    stats.LowerTimes[9] = 0;
    stats.LowerTimes[11] = 4;
    stats.UpperTimes[11] = 4;
    // 2.02 is below 3.5, so 13, the upper neighbour of 12, isn't picked.
    stats.UpperTimes[13] = 2;
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.flags[11], 1);
    EXPECT_EQ(picks.flags[9] + picks.flags[13], 0);
    EXPECT_EQ(picks.PickCount, 1);
    // The range ends with the history, so there is no next drawing in which a pick could be hit.
    EXPECT_EQ(picks.CorrectCount, 0);
}

TEST_F(ChartCStats, PicksCountTheirHitsInTheDrawingAfterTheRange) {
    // The range stops at drawing 3, which supplies the neighbours to pick from; drawing 4 serves
    // only to check them.
    load(Game{2, 0, 40}, draws({{20, 30}, {21, 31}, {22, 32}, {21, 5}}), 1, 3);
    stats.Recalc(h);
    tChartPicks picks;
    stats.ComputePicks(h, picks);
    // Only upper neighbours followed (average 0.1 a number): the lower neighbours 21 and 31 are within
    // their average of 0, the upper ones 23 and 33, never followed, below theirs.
    EXPECT_EQ(picks.flags[21], 1);
    EXPECT_EQ(picks.flags[31], 1);
    EXPECT_EQ(picks.PickCount, 2);
    EXPECT_EQ(picks.CorrectCount, 1); // 21
}

TEST_F(ChartCStats, WindowLengthsReadAsAtLeastOne) {
    const QString section = QStringLiteral("game");
    tConfig cfg(tmp.path() + QStringLiteral("/p.ini"));
    stats.ReadWindows(cfg, section);
    // With no keys in the ini the lengths are 5 and 10.
    EXPECT_EQ(stats.InLastShort, 5);
    EXPECT_EQ(stats.InLastLong, 10);
    cfg.WriteInteger(section, QStringLiteral("InLastShort"), 0);
    cfg.WriteInteger(section, QStringLiteral("InLastLong"), -3);
    stats.ReadWindows(cfg, section);
    EXPECT_EQ(stats.InLastShort, 1);
    EXPECT_EQ(stats.InLastLong, 1);
    cfg.WriteInteger(section, QStringLiteral("InLastShort"), 500);
    stats.ReadWindows(cfg, section);
    // There is no upper limit on reading; Recalc copes with a window longer than the range.
    EXPECT_EQ(stats.InLastShort, 500);
}

TEST_F(ChartCStats, NumberRowsSortByValueThenNumberTheSameWay) {
    const Game game{6, 0, 30};
    load(game, fixture::series(game, 60, QDate(2020, 1, 1), 1), 1, 60);
    stats.Recalc(h);
    stats.AllHits[7] = 0; // a number without hits sorts as 0 on the percentage
    EXPECT_EQ(stats.NumberSortValue(4, 7), 0);
    for (int col = 0; col <= 13; ++col)
        for (int dir : {1, -1}) {
            const std::vector<int> order = stats.NumberOrder(col, dir);
            ASSERT_EQ(order.size(), 30u);
            for (std::size_t i = 1; i < order.size(); ++i) {
                const std::int64_t a = stats.NumberSortValue(col, order[i - 1]), b = stats.NumberSortValue(col, order[i]);
                // Descending order is the exact reverse of ascending, ties included. As the
                // comparison is strict, no number can appear twice, and 30 entries must therefore
                // be 30 different numbers.
                ASSERT_TRUE(dir > 0 ? (a < b || (a == b && order[i - 1] < order[i]))
                                    : (a > b || (a == b && order[i - 1] > order[i])))
                    << "col " << col << " dir " << dir << " at " << i;
            }
        }
    // Percentages in tenths, halves to even: 1 of 8 hits is 125.
    stats.AdjHits[3] = 1;
    stats.AllHits[3] = 8;
    EXPECT_EQ(stats.NumberSortValue(4, 3), 125);
}

TEST_F(ChartCStats, DrawingRowsKeepTheirTiesPastThePackedKeysLimit) {
    const Game game{6, 0, 49};
    load(game, fixture::series(game, 40000, QDate(1950, 1, 1), 1), 1, 40000);
    stats.InLastShort = 7;
    stats.Recalc(h);
    for (int col : {4, 5, 6})
        for (int dir : {1, -1}) {
            const std::vector<int> order = stats.DrawOrder(h, col, dir);
            ASSERT_EQ(order.size(), 40000u);
            // Works out the sort value anew: column 4 is the follow count, 5 the short window and
            // 6 the long one. The 7 must match InLastShort above, and the 10 is the long length
            // left at its default.
            const auto value = [&](int d) {
                return col == 4 ? stats.fPerdraw[std::size_t(d)] : stats.AdjacentCount(d, col == 5 ? 7 : 10);
            };
            for (std::size_t i = 1; i < order.size(); ++i) {
                const int a = value(order[i - 1]), b = value(order[i]);
                ASSERT_TRUE(dir > 0 ? (a < b || (a == b && order[i - 1] < order[i]))
                                    : (a > b || (a == b && order[i - 1] > order[i])))
                    << "col " << col << " dir " << dir << " at " << i;
            }
        }
}

TEST_F(ChartCStats, DrawingsSortByTheirNumbersPositionByPosition) {
    load(Game{3, 0, 20}, draws({{5, 9, 12}, {2, 9, 11}, {5, 8, 20}, {5, 9, 10}, {2, 9, 11}}), 1, 5);
    stats.Recalc(h);
    // Drawings 2 and 5 are equal and start with 2. Among those starting with 5, the second number
    // puts drawing 3 (8) first, then the third number puts 4 (10) before 1 (12).
    EXPECT_EQ(stats.DrawOrder(h, 3, 1), (std::vector<int>{2, 5, 3, 4, 1}));
    // Here the descending order isn't the mirror image: the equal drawings 2 and 5 keep the lower
    // drawing first.
    EXPECT_EQ(stats.DrawOrder(h, 3, -1), (std::vector<int>{1, 4, 3, 2, 5}));
    // Weekdays from Sunday: 2020-01-01 was a Wednesday (4).
    const std::vector<int> byDay = stats.DrawOrder(h, 2, 1);
    EXPECT_EQ(byDay.front(), 5); // Sunday the 5th
    EXPECT_EQ(byDay.back(), 4);  // Saturday the 4th
}

TEST_F(ChartCStats, TheHitListChainsPairsAndANumberWithoutSuchPairsListsNothing) {
    load(Game{2, 0, 49}, draws({{49, 3}, {48, 7}, {49, 1}, {1, 20}, {49, 30}}), 1, 5);
    stats.Recalc(h);
    int hits = 0;
    // Each pair adds the drawing with 49 and the one after it with a neighbour: 1 and 2 by way of
    // 48, 3 and 4 by way of 1. Drawing 4 to 5 is 1 followed by 49, the wrong way round.
    EXPECT_EQ(stats.AdjacentHitList(h, 49, {1, 48}, hits), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(stats.AdjacentHitList(h, 49, {1}, hits), (std::vector<int>{3, 4}));
    EXPECT_EQ(hits, 1);
    // 30 came only in the last drawing, which nothing follows. hits is set to 0 again, not left at
    // its earlier value.
    EXPECT_TRUE(stats.AdjacentHitList(h, 30, {29, 31}, hits).empty());
    EXPECT_EQ(hits, 0);

    load(Game{2, 0, 49}, draws({{49, 3}}), 1, 1);
    stats.Recalc(h);
    EXPECT_TRUE(stats.AdjacentHitList(h, 49, {1, 48}, hits).empty());
    EXPECT_EQ(stats.AdjHits[49], 0);
    // A range of one drawing still counts its hits; only the figures that need a pair are 0.
    EXPECT_EQ(stats.AllHits[49], 1);
    EXPECT_EQ(stats.DrawAverage, 0);
}

} // namespace
