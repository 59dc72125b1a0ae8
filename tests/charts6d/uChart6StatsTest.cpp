// Chart 6's skip statistics and pick rule on small hand-made histories, and a long history checked against
// a plain count with the skip list sorted the long way.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChart6.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

class Chart6Stats : public ::testing::Test {
protected:
    void build(int positions, int highest, const std::vector<fixture::Draw>& draws, int first, int last) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), fixture::Game{positions, 0, highest, 0},
                       draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
    }
    void buildHits(int count, int positions, const std::map<int, std::vector<int>>& hits) {
        build(positions, 9, fixture::drawsWithHits(count, positions, hits), 1, count);
        stats.Recalc(h);
    }

    QTemporaryDir tmp;
    tHvh h;
    tChart6Stats stats;
};

// Ten drawings of a game 1..9: 1 hits in the first drawing and again right after; 3 skips 3 then 4; 5 hits
// eight times with one gap; 2 never hits.
const std::map<int, std::vector<int>> kTen = {
    {1, {1, 2, 5}}, {3, {4, 9}}, {5, {1, 2, 3, 4, 6, 7, 8, 9}}, {6, {10}}};

TEST_F(Chart6Stats, SkipRecordsOfHitsNeverDrawnNumbersAndRounding) {
    buildHits(10, 3, kTen);
    ASSERT_TRUE(stats.Computed());
    EXPECT_EQ(stats.Highest(), 9);
    struct Case {
        int n, hits, lastHit, out, lastSkip, median, average, outAverage, longest;
    } cases[] = {
        // A first hit in the first valid drawing and a hit right after a hit both skip 0.
        {1, 3, 5, 5, 2, 0, 67, 74, 2},
        // Skips {3, 4}: the median is 3; average 100 x (9 - 2) / 2.
        {3, 2, 9, 1, 4, 3, 350, 2, 4},
        // 100 x 1 / 8 = 12.5 goes up to 13; out/average (1 x 1000 + 5) div 13.
        {5, 8, 9, 1, 0, 0, 13, 77, 1},
        // Never drawn: out the whole range, nothing else.
        {2, 0, 0, 10, 0, 0, 0, 0, 0},
        {6, 1, 10, 0, 9, 9, 900, 0, 9},
    };
    for (const Case& c : cases) {
        const tSkipRecord& r = stats.Record(c.n);
        EXPECT_EQ(r.Hits, c.hits) << c.n;
        EXPECT_EQ(r.LastHit, c.lastHit) << c.n;
        EXPECT_EQ(r.GamesOut, c.out) << c.n;
        EXPECT_EQ(r.LastSkip, c.lastSkip) << c.n;
        EXPECT_EQ(r.Median, c.median) << c.n;
        EXPECT_EQ(r.AverageSkip, c.average) << c.n;
        EXPECT_EQ(r.OutAverage, c.outAverage) << c.n;
        EXPECT_EQ(r.Longest, c.longest) << c.n;
    }
    EXPECT_EQ(stats.Counter(1, 0), 2);
    EXPECT_EQ(stats.Counter(1, 2), 1);
    EXPECT_EQ(stats.Record(1).ExpectedHits, 333); // 10 drawings x 3 / 9
    EXPECT_EQ(stats.Record(2).ExpectedHits, 0);   // set only for numbers with hits
    // Totals of skips 0..35 over the numbers; the grid's columns add the games out in front.
    EXPECT_EQ(stats.PickTotal(0), 2 + 7);
    EXPECT_EQ(stats.ColumnSum(1), 5 + 10 + 1 + 10 + 1 + 0 + 10 + 10 + 10);
    EXPECT_EQ(stats.ColumnSum(2), stats.PickTotal(0));
}

TEST_F(Chart6Stats, EmptyPositionsLeaveTheMediansAlone) {
    buildHits(10, 3, kTen);
    std::vector<int> narrow;
    for (int n = 1; n <= 9; ++n)
        narrow.push_back(stats.Record(n).Median);
    // Six positions: three more empty ones in every drawing, numbered 0 and sorted first in the skip list.
    buildHits(10, 6, kTen);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(stats.Record(n).Median, narrow[std::size_t(n - 1)]) << n;
    EXPECT_GT(stats.Record(1).ListStart, 0);
    EXPECT_EQ(stats.Record(2).ListStart, stats.Record(1).ListStart + 3);
}

TEST_F(Chart6Stats, ANumberCountsOncePerDrawingAndOnlyUpToTheHighest) {
    // 3 stands twice in drawing 2 (a damaged drawing); 12 lies above the game's 9.
    std::vector<fixture::Draw> draws = fixture::drawsWithHits(5, 3, {{3, {4}}});
    draws[1].numbers = {3, 3, 12};
    build(3, 9, draws, 1, 5);
    stats.Recalc(h);
    EXPECT_EQ(stats.Record(3).Hits, 2);
    EXPECT_EQ(stats.Counter(3, 1), 2);
    EXPECT_EQ(stats.Counter(3, 0), 0);
    EXPECT_EQ(stats.Record(3).LastSkip, 1);
    EXPECT_EQ(stats.Record(12).Hits, 0);
}

TEST_F(Chart6Stats, OpenSkipsCountTheGamesOutOnceMore) {
    // 4 hits in drawings 2 and 6 and is out 4 at drawing 10.
    const std::map<int, std::vector<int>> hits = {{4, {2, 6}}, {7, {1, 3, 5, 7, 9}}};
    buildHits(10, 2, hits);
    const tSkipRecord off = stats.Record(4);
    EXPECT_EQ(off.GamesOut, 4);
    EXPECT_EQ(stats.Counter(4, 4), 0);
    stats.SetOpenSkips(true);
    stats.Recalc(h);
    const tSkipRecord on = stats.Record(4);
    EXPECT_EQ(stats.Counter(4, 4), 1);
    EXPECT_EQ(on.Hits, off.Hits);
    EXPECT_EQ(on.AverageSkip, off.AverageSkip);
    EXPECT_EQ(on.Median, off.Median);
    EXPECT_EQ(on.Longest, 4);
    // The grid column sees it, the pick totals do not.
    EXPECT_EQ(stats.ColumnSum(2 + 4), stats.PickTotal(4) + 1);
}

TEST_F(Chart6Stats, PickRule) {
    struct Case {
        const char* what;
        int highest, b, c, previous, total;
        bool picked;
    } cases[] = {
        {"never when out 0", 49, 0, 9, 0, 0, false},
        {"never beyond 1000", 49, 1001, 9, 0, 0, false},
        {"short skips need three", 49, 3, 2, 0, 0, false},
        {"three suffice below 4", 49, 3, 3, 9, 147, true},
        {"under the column's average", 49, 3, 3, 9, 148, false},
        {"or no more often one skip shorter", 49, 5, 2, 2, 1000, true},
        {"one skip shorter paid more", 49, 5, 2, 3, 1000, false},
        {"skip 1 has no shorter skip to compare", 49, 1, 3, 0, 1000, false},
        {"beyond 35 the total is 0", 49, 40, 2, 9, 0, true},
        {"two are still needed there", 49, 40, 1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tChart6Stats::PickRule(c.highest, c.b, c.c, c.previous, c.total), c.picked) << c.what;
}

TEST_F(Chart6Stats, PicksOfARangeAndTheDrawingAfterIt) {
    // 8 is out 2 at drawing 11 and hit three times after skipping 2 (its only skip): picked, and it hits
    // in drawing 12 after the range.
    const std::map<int, std::vector<int>> hits = {{8, {3, 6, 9, 12}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    build(2, 9, fixture::drawsWithHits(12, 2, hits), 1, 11);
    stats.Recalc(h);
    tChartPicks picks;
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.flags[8], 1);
    EXPECT_EQ(picks.PickCount, 1);
    EXPECT_EQ(picks.CorrectCount, 1);
    EXPECT_EQ(picks.first, 1);
    EXPECT_EQ(picks.last, 11);
}

TEST_F(Chart6Stats, SkipsBeyond35AreListed) {
    // 7: skips 38, 38, 41; 8: 36 and 40 twice each.
    const std::map<int, std::vector<int>> hits = {{7, {39, 78, 120}}, {8, {37, 74, 115, 156}}};
    buildHits(200, 2, hits);
    EXPECT_EQ(stats.BeyondText(7), QStringLiteral("38x2, 41"));
    EXPECT_EQ(stats.BeyondHits(7), 3);
    EXPECT_EQ(stats.BeyondRepeats(7), QStringLiteral(", 2 times at 38 games out"));
    EXPECT_EQ(stats.BeyondText(8), QStringLiteral("36x2, 40x2"));
    EXPECT_EQ(stats.BeyondRepeats(8),
              QStringLiteral(", 2 times at 36 games out, and 2 times at 40 games out"));
    EXPECT_EQ(stats.BeyondText(1), QString());
}

TEST_F(Chart6Stats, AverageRowRoundsHalfUp) {
    // Four numbers out 0, 1, 2 and 7: 10 / 4 = 2.5 gives 3.
    build(1, 4, fixture::drawsWithHits(10, 1, {{4, {3}}, {3, {8}}, {2, {9}}, {1, {10}}}), 1, 10);
    stats.Recalc(h);
    EXPECT_EQ(stats.ColumnSum(1), 10);
    EXPECT_EQ(stats.ColumnAverage(1), 3);
    const tChart6Stats::tColumnSpread spread = stats.ColumnSpread(1);
    EXPECT_EQ(spread.low, 0);
    EXPECT_DOUBLE_EQ(spread.median, 1.5);
    EXPECT_EQ(spread.high, 7);
}

TEST_F(Chart6Stats, WithoutDrawingsNothingIsComputed) {
    build(6, 49, {}, 1, 0);
    stats.Recalc(h);
    EXPECT_FALSE(stats.Computed());
    EXPECT_EQ(stats.Highest(), 0);
    EXPECT_EQ(stats.Record(1).GamesOut, 0);
}

// 70,000 drawings of 6/49, several a day: drawing numbers and skips far past 16 bits. Games out, last hits
// and last skips against a plain count, and the medians against the skip list built and sorted as entries
// of (number << 24) + skip.
TEST_F(Chart6Stats, LongHistoryMatchesAPlainCount) {
    constexpr int kCount = 70000;
    std::vector<fixture::Draw> draws;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < kCount; ++i) {
        fixture::Draw d{QDate(1950, 1, 1).addDays(i / 4), {}, 0};
        while (d.numbers.size() < 6) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            // Number 49 turns up rarely, so its skips run long.
            int v = 1 + int(x % 49u);
            if (v == 49 && (x >> 8) % 200 != 0) v = 48;
            if (std::find(d.numbers.begin(), d.numbers.end(), v) == d.numbers.end()) d.numbers.push_back(v);
        }
        draws.push_back(d);
    }
    build(6, 49, draws, 1, kCount);
    stats.Recalc(h);

    std::vector<int> last(50, 0), hits(50, 0), lastSkip(50, 0);
    std::vector<std::uint32_t> list;
    for (int d = 1; d <= kCount; ++d)
        for (int n : draws[std::size_t(d - 1)].numbers) {
            const int skip = std::min(d - last[std::size_t(n)] - 1, 1000);
            list.push_back((std::uint32_t(n) << 24) + std::uint32_t(skip));
            lastSkip[std::size_t(n)] = skip;
            last[std::size_t(n)] = d;
            ++hits[std::size_t(n)];
        }
    std::sort(list.begin(), list.end());
    int start = 0;
    for (int n = 1; n <= 49; ++n) {
        const tSkipRecord& r = stats.Record(n);
        EXPECT_EQ(r.LastHit, last[std::size_t(n)]) << n;
        EXPECT_EQ(r.GamesOut, kCount - last[std::size_t(n)]) << n;
        EXPECT_EQ(r.Hits, hits[std::size_t(n)]) << n;
        EXPECT_EQ(r.LastSkip, lastSkip[std::size_t(n)]) << n;
        const int k = hits[std::size_t(n)];
        ASSERT_GT(k, 0) << n;
        int median = int(list[std::size_t(start + (k + 1) / 2 - 1)] & 0xFFF);
        if (k % 2 == 0) median = (median + int(list[std::size_t(start + (k + 1) / 2)] & 0xFFF)) / 2;
        EXPECT_EQ(r.Median, median) << n;
        start += k;
    }
    EXPECT_GT(stats.Record(49).Longest, 35);
}

} // namespace
