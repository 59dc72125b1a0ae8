// The rankings behind charts J (hits) and K (skips) on small hand-made histories, and over a long random
// history against a plain sort of every drawing's counts.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uRankStats.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace {

class RankStatsChartJK : public ::testing::Test {
protected:
    void build(int positions, int highest, const std::vector<fixture::Draw>& draws, int first, int last) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), fixture::Game{positions, 0, highest, 0},
                       draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
    }
    void buildHits(int count, int positions, const std::map<int, std::vector<int>>& hits, int first = 1) {
        build(positions, 9, fixture::drawsWithHits(count, positions, hits), first, count);
    }
    std::vector<int> hitOrder(int d) const {
        std::vector<int> v;
        for (int p = 1; p <= stats.Highest(); ++p)
            v.push_back(stats.NumberAtRank(d, p));
        return v;
    }
    std::vector<int> skipOrder(int d) const {
        std::vector<int> v;
        for (int m = 1; m <= stats.Highest(); ++m)
            v.push_back(stats.NumberAtSkipRank(d, m));
        return v;
    }

    QTemporaryDir tmp;
    tHvh h;
    tRankStats stats;
};

TEST_F(RankStatsChartJK, HitRankingKeepsNumberOrderBeforeHitsAndBreaksTiesByTheLowerNumber) {
    // Drawing 1 is empty; 5 and 7 hit in 2; 7 alone in 3; 5 again in 4.
    buildHits(4, 2, {{5, {2, 4}}, {7, {2, 3}}});
    stats.RecalcHits(h);
    ASSERT_EQ(stats.Count(), 4);
    ASSERT_EQ(stats.Highest(), 9);
    const std::vector<int> identity = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(hitOrder(1), identity);
    // With no hit at the top every number has rank 0.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(stats.RankOfNumber(1, n), 0) << n;
    EXPECT_EQ(hitOrder(2), (std::vector<int>{5, 7, 1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(stats.RankOfNumber(2, 7), 1);
    EXPECT_EQ(stats.RankOfNumber(2, 1), 2);
    // The higher number passes the lower one when it hits again, and falls back once they are equal.
    EXPECT_EQ(hitOrder(3), (std::vector<int>{7, 5, 1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(stats.RankOfNumber(3, 5), 2);
    EXPECT_EQ(hitOrder(4), (std::vector<int>{5, 7, 1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(stats.HitsAtRank(4, 1), 2);
    EXPECT_EQ(stats.HitsOf(4, 7), 2);
    // Outside the range and the numbers the readers give 0.
    EXPECT_EQ(stats.NumberAtRank(5, 1), 0);
    EXPECT_EQ(stats.NumberAtRank(4, 10), 0);
    EXPECT_EQ(stats.RankOfNumber(0, 5), 0);
}

TEST_F(RankStatsChartJK, DenseRanksShareEqualHitsWithoutGaps) {
    // After drawing 5: 1 has 5 hits, 2, 3 and 4 have 4, 5 has 2, the rest none.
    buildHits(5, 5, {{1, {1, 2, 3, 4, 5}}, {2, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}, {5, {1, 2}}});
    stats.RecalcHits(h);
    const int expected[] = {0, 1, 2, 2, 2, 3, 4, 4, 4, 4};
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(stats.RankOfNumber(5, n), expected[n]) << n;
    // The working state's own reader agrees after the last drawing.
    for (int p = 1; p <= 9; ++p)
        EXPECT_EQ(stats.DenseRank(p), expected[p]) << p;
    EXPECT_FALSE(stats.RanksAbove(9, 0));
}

TEST_F(RankStatsChartJK, RunsCountTheDrawingItselfAndStopAtTheRangeEdges) {
    buildHits(5, 5, {{1, {1, 2, 3, 4, 5}}, {2, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}, {5, {1, 2}}});
    stats.RecalcHits(h);
    int before = 0, after = 0;
    // Number 1 holds position 1 from the range's first drawing on.
    stats.PositionRun(3, 1, 1, before, after);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 2);
    stats.PositionRun(1, 1, 1, before, after);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 4);
    // 5 is rank 1 after drawings 1 and 2, rank 2 after 3 and 4, rank 3 after 5.
    stats.RankRun(3, 5, before, after);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);

    // A range starting later counts from its own first drawing.
    buildHits(5, 5, {{1, {1, 2, 3, 4, 5}}}, 3);
    stats.RecalcHits(h);
    EXPECT_EQ(stats.First(), 3);
    stats.PositionRun(5, 1, 1, before, after);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 0);
}

TEST_F(RankStatsChartJK, SkipRankingPutsTheDrawingFirstAndSinksNumbersNeverDrawn) {
    // 9 is never drawn; drawing 1 holds 4 and 2, drawing 2 holds 6, drawing 3 holds 2 and 8.
    buildHits(3, 2, {{2, {1, 3}}, {4, {1}}, {6, {2}}, {8, {3}}});
    stats.RecalcSkips(h);
    EXPECT_EQ(skipOrder(1), (std::vector<int>{2, 4, 1, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(skipOrder(2), (std::vector<int>{6, 2, 4, 1, 3, 5, 7, 8, 9}));
    EXPECT_EQ(skipOrder(3), (std::vector<int>{2, 8, 6, 4, 1, 3, 5, 7, 9}));
    EXPECT_EQ(stats.NumberAtSkipRank(4, 1), 0);

    int largest = 0;
    const std::vector<std::int32_t> out = stats.GamesOut(h, largest);
    ASSERT_EQ(out.size(), std::size_t(9 * 3));
    // Number 2: hit, out 1, hit; 9: out 1, 2, 3; 8 hit when out 3 (counting from the range start).
    EXPECT_EQ((std::vector<int>(out.begin() + 3, out.begin() + 6)), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ((std::vector<int>(out.begin() + 24, out.end())), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(largest, 3);
}

TEST_F(RankStatsChartJK, LongHistoryMatchesAPlainSortOfEveryDrawing) {
    const fixture::Game game{6, 0, 49, 0};
    build(6, 49, fixture::series(game, 400, QDate(2020, 1, 1), 3), 51, 400);
    stats.RecalcHits(h);
    tRankStats skips;
    skips.RecalcSkips(h);
    ASSERT_EQ(stats.Count(), 350);
    std::vector<int> hits(50, 0), skip(50, 0), order(49);
    for (int d = 51; d <= 400; ++d) {
        for (int n = 1; n <= 49; ++n)
            ++skip[std::size_t(n)];
        for (int n = 1; n <= 49; ++n)
            if (h.DrawingHasNumber(n, d)) ++hits[std::size_t(n)], skip[std::size_t(n)] = 0;
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return hits[std::size_t(a)] > hits[std::size_t(b)]; });
        ASSERT_EQ(hitOrder(d), order) << d;
        int rank = 0, prev = 0;
        for (int p = 1; p <= 49; ++p) {
            const int n = order[std::size_t(p - 1)];
            if (hits[std::size_t(n)] != prev) ++rank;
            prev = hits[std::size_t(n)];
            ASSERT_EQ(stats.RankOfNumber(d, n), rank) << d << " " << n;
        }
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return skip[std::size_t(a)] < skip[std::size_t(b)]; });
        std::vector<int> got;
        for (int m = 1; m <= 49; ++m)
            got.push_back(skips.NumberAtSkipRank(d, m));
        ASSERT_EQ(got, order) << d;
    }
}

TEST_F(RankStatsChartJK, AHistoryWithoutDrawingsRanksNothing) {
    build(6, 49, {}, 1, 0);
    stats.RecalcHits(h);
    EXPECT_EQ(stats.Count(), 0);
    EXPECT_EQ(stats.NumberAtRank(1, 1), 0);
    stats.RecalcSkips(h);
    EXPECT_EQ(stats.NumberAtSkipRank(1, 1), 0);
    int largest = -1;
    EXPECT_TRUE(stats.GamesOut(h, largest).empty());
    EXPECT_EQ(largest, 0);
}

// Reads in any order over more blocks than are kept replayed give what one pass over the drawings gives,
// and the one-number series agree with the readers.
TEST_F(RankStatsChartJK, ReadsInAnyOrderOverManyBlocksMatchAPlainPass) {
    const fixture::Game game{6, 0, 49, 0};
    const int count = 12 * tRankStats::kBlock + 37;
    build(6, 49, fixture::series(game, count + 10, QDate(1990, 1, 1), 1), 11, count + 10);
    stats.RecalcHits(h);
    tRankStats skips;
    skips.RecalcSkips(h);
    ASSERT_EQ(stats.Count(), count);
    // Per drawing of the range: the hit order, each number's dense rank and the skip order.
    std::vector<std::vector<int>> hitOrders, ranks, skipOrders;
    std::vector<int> hits(50, 0), skip(50, 0), order(49), rank(50);
    for (int d = 11; d <= count + 10; ++d) {
        for (int n = 1; n <= 49; ++n) {
            ++skip[std::size_t(n)];
            if (h.DrawingHasNumber(n, d)) ++hits[std::size_t(n)], skip[std::size_t(n)] = 0;
        }
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return hits[std::size_t(a)] > hits[std::size_t(b)]; });
        hitOrders.push_back(order);
        int r = 0, prev = 0;
        for (int n : order) {
            r += hits[std::size_t(n)] != prev;
            prev = hits[std::size_t(n)];
            rank[std::size_t(n)] = r;
        }
        ranks.push_back(rank);
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return skip[std::size_t(a)] < skip[std::size_t(b)]; });
        skipOrders.push_back(order);
    }
    // Jumps back and forth across the blocks, each read checked.
    std::uint32_t x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        const int k = int(x % unsigned(count)), p = 1 + int((x >> 16) % 49);
        const int d = 11 + k;
        ASSERT_EQ(stats.NumberAtRank(d, p), hitOrders[std::size_t(k)][std::size_t(p - 1)]) << d << " " << p;
        ASSERT_EQ(stats.RankOfNumber(d, p), ranks[std::size_t(k)][std::size_t(p)]) << d << " " << p;
        ASSERT_EQ(skips.NumberAtSkipRank(d, p), skipOrders[std::size_t(k)][std::size_t(p - 1)])
            << d << " " << p;
    }
    int largest = 0;
    const std::vector<std::int32_t> out = skips.GamesOut(h, largest);
    EXPECT_EQ(skips.LargestGamesOutAtHit(), largest);
    for (int n : {1, 17, 49}) {
        const std::vector<std::uint8_t> series = stats.RanksOf(n);
        ASSERT_EQ(series.size(), std::size_t(count));
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(series[std::size_t(k)], ranks[std::size_t(k)][std::size_t(n)]) << n << " " << k;
        EXPECT_EQ(skips.GamesOutOf(n), std::vector<std::int32_t>(out.begin() + std::ptrdiff_t(n - 1) * count,
                                                                 out.begin() + std::ptrdiff_t(n) * count))
            << n;
    }
    EXPECT_TRUE(stats.RanksOf(50).empty());
    EXPECT_TRUE(skips.GamesOutOf(0).empty());
}

// Drawings removed after the ranking are not read: the readers give 0 until the next ranking.
TEST_F(RankStatsChartJK, AHistoryShortenedAfterTheRankingIsNotReadPastItsEnd) {
    const fixture::Game game{6, 0, 49, 0};
    const int count = 4 * tRankStats::kBlock;
    build(6, 49, fixture::series(game, count, QDate(2000, 1, 1), 1), 1, count);
    stats.RecalcHits(h);
    tRankStats skips;
    skips.RecalcSkips(h);
    const std::vector<std::uint8_t> shorter(std::size_t(h.RecordSize()) * 10, 1);
    h.ReplaceRecords(shorter.data(), std::int64_t(shorter.size()));
    EXPECT_EQ(stats.NumberAtRank(count, 1), 0);
    EXPECT_EQ(stats.RankOfNumber(count - 300, 5), 0);
    EXPECT_EQ(skips.NumberAtSkipRank(count, 1), 0);
    EXPECT_EQ(stats.RanksOf(5), std::vector<std::uint8_t>(std::size_t(count), 0));
    EXPECT_EQ(skips.GamesOutOf(5).size(), std::size_t(count));
}

TEST(StackedDrawingHeadingChartJK, DigitsStandOneALineWithLeadingZerosAsEmptyLines) {
    const QString open = QStringLiteral("<p align=\"center\"><font size=8>");
    const QString close = QStringLiteral("</font></p>");
    struct Case {
        int d, count;
        const char* body;
    } cases[] = {
        {1234, 1000, "1<br>2<br>3<br>4"},
        {56, 1000, "<br><br>5<br>6"},
        {12345, 12345, "1<br>2<br>3<br>4<br>5"},
        {7, 9, "<br>7"},
        {0, 50, "<br>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackedDrawingHeading(c.d, c.count, 9), open + QString::fromLatin1(c.body) + close) << c.d;
}

} // namespace
