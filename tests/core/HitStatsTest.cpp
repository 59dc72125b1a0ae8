// Tests of the occurrence index and its per-number queries under the active range and bonus mode.
#include "HistoryFixture.h"
#include "uHitStats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// Twenty daily drawings of a 5 + 1 game (numbers 1..30); filler numbers 21..25 with bonus 30, except:
//   7: main at 10, 13, 20; bonus at 5, 15        8: main at 2, 6, 9
//   9: main at 12, 15; bonus at 17, 18          11: main at 3        12: main at 20
//  26: bonus at 19
class HitStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Draw> draws;
        for (int j = 1; j <= 20; ++j)
            draws.push_back({QDate(2024, 1, 1).addDays(j - 1), {21, 22, 23, 24, 25, 30}});
        auto main = [&](int j, int pos, int v) { draws[std::size_t(j - 1)].numbers[std::size_t(pos)] = v; };
        auto bonus = [&](int j, int v) { draws[std::size_t(j - 1)].numbers[5] = v; };
        for (int j : {10, 13, 20})
            main(j, 0, 7);
        for (int j : {5, 15})
            bonus(j, 7);
        for (int j : {2, 6, 9})
            main(j, 0, 8);
        for (int j : {12, 15})
            main(j, 1, 9);
        for (int j : {17, 18})
            bonus(j, 9);
        main(3, 0, 11);
        main(20, 1, 12);
        bonus(19, 26);
        fixture::build(h, dir.filePath("five.hvh"), Game{5, 1, 30, 0}, draws);
        h.SetBonusMode(bmLeftOut);
        stats.Rebuild(&h);
    }
    void range(int first, int last) {
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
    }

    QTemporaryDir dir;
    tHvh h;
    THitStats stats{nullptr};
};

TEST_F(HitStatsTest, IndexesEveryPositionWithBonusNumbersAboveOneHundred) {
    EXPECT_EQ(stats.KeyCount(), 20 * 6);
    EXPECT_EQ(stats.HitsUpTo(126, 20), 1) << "a bonus 26 is key 126";
    EXPECT_EQ(stats.HitsUpTo(26, 20), 0);
    EXPECT_EQ(stats.HitsUpTo(130, 20), 20 - 5);
    EXPECT_EQ(stats.HitsUpTo(7, 12), 1);
    range(11, 19);
    EXPECT_EQ(stats.HitsUpTo(7, 20), 1) << "counted within the range only";
    EXPECT_EQ(THitStats::MakeKey(26 + 100, 19), (126u << 20) | 19u);
    EXPECT_EQ(THitStats::MakeKey(0, 19), 0u);
}

TEST_F(HitStatsTest, FindHitPrefersTheDrawingThenTheLatestBeforeItInTheRange) {
    struct Case {
        int first, last, v, a, expected;
    };
    const Case cases[] = {
        {1, 20, 7, 13, 13},                      // at a
        {1, 20, 7, 15, 13},                      // the latest before a
        {1, 20, 7, 5, 10},                       // none before a: the first after it
        {11, 20, 7, 12, 13},                     // the one before a lies before the range
        {1, 20, 7, 25, 20},                      // all before a: the last of all
        {1, 20, 107, 6, 5},  {1, 20, 14, 10, 0}, // never drawn
        {1, 20, 225, 10, 0},                     // outside the keys
        {1, 20, -3, 10, 0},
    };
    for (const Case& c : cases) {
        range(c.first, c.last);
        EXPECT_EQ(stats.FindHit(c.v, c.a), c.expected)
            << c.first << ".." << c.last << " v" << c.v << " a" << c.a;
    }
}

TEST_F(HitStatsTest, HitsAndSkipsFollowTheBonusMode) {
    struct Case {
        tBonusMode mode;
        int first, n, a, hits, skips;
    };
    const Case cases[] = {
        {bmIncluded, 1, 9, 20, 4, 2}, // bonus 2 drawings ago, main 5 ago: the smaller
        {bmLeftOut, 1, 9, 20, 2, 5},    {bmBonusOnly, 1, 9, 20, 2, 2},
        {bmIncluded, 1, 109, 20, 4, 2}, // a bonus key stands for its number
        {bmLeftOut, 1, 12, 20, 1, 0},   // hit at a
        {bmLeftOut, 1, 7, 16, 2, 3},    // only hits up to a count
        {bmLeftOut, 5, 11, 20, 0, 16},  // hit only before the range: as if never hit
        {bmLeftOut, 5, 14, 20, 0, 16},  {bmBonusOnly, 1, 8, 20, 0, 20},
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        h.SetBonusMode(c.mode);
        EXPECT_EQ(stats.HitCount(c.n, c.a), c.hits) << "mode " << int(c.mode) << " n" << c.n << " a" << c.a;
        EXPECT_EQ(stats.SkipsSinceHit(c.n, c.a), c.skips)
            << "mode " << int(c.mode) << " n" << c.n << " a" << c.a;
    }
}

TEST_F(HitStatsTest, PreviousSkipIsTheGapBetweenTheLastTwoHits) {
    struct Case {
        int first, n, a, expected;
    };
    const Case cases[] = {
        {1, 8, 20, 2},   // hits 6 and 9
        {1, 8, 7, 3},    // hits 2 and 6
        {1, 8, 5, 4},    // one hit: the drawings since the range start
        {1, 8, 1, 0},    // a not after the range start
        {1, 31, 20, 0},  // above the highest number
        {1, 9, 20, 2},   // main only: hits 12 and 15
        {1, 109, 20, 0}, // main and bonus: bonus hits 17 and 18 are closer
        {1, 107, 20, 6}, // main 13, 20 against bonus 5, 15
        {1, 111, 20, 0}, // fewer than two hits of either kind
        {7, 8, 20, 13},  // one hit left in the range: the drawings since the range start
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        EXPECT_EQ(stats.PreviousSkip(c.n, c.a), c.expected) << c.first << " n" << c.n << " a" << c.a;
    }
}

TEST_F(HitStatsTest, MedianSkipWalksOnlyItsOwnNumberInTheRange) {
    // With bonus numbers included, 7 has five hits, but the median is of its own three main ones.
    h.SetBonusMode(bmIncluded);
    struct Case {
        int first, v, a;
        double expected;
    };
    const Case cases[] = {
        {1, 7, 20, 2.0},   // values 0, 2, 6
        {1, 7, 13, 1.0},   // values 0, 2
        {11, 7, 20, 3.0},  // values 0, 6
        {1, 107, 20, 4.5}, // bonus hits 5 and 15: values 0, 9
        {1, 26, 20, 0.0},  // drawn only as a bonus number
        {1, 224, 20, 0.0}, // the last key: nothing beyond the index is read
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        EXPECT_DOUBLE_EQ(stats.MedianSkip(c.v, c.a), c.expected) << c.first << " v" << c.v << " a" << c.a;
    }
}

TEST_F(HitStatsTest, RatiosOfHitsToMissesAndToExpectation) {
    // Number 7 without bonus numbers: 3 hits, the last at 20, valid from drawing 1.
    EXPECT_DOUBLE_EQ(stats.HitMissRatio(7, 20), (20.0 - 0 - 3) / 3);
    EXPECT_DOUBLE_EQ(stats.HitMissRatio(14, 20), 0.0);
    // Expected over actual: 20 drawings × 5 of 30 numbers against 3 hits; with the bonus number
    // 20 × 6 of 30 against 5 hits.
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(7, 20), (20.0 * 5 / 30) / 3);
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(14, 20), 0.0);
    h.SetBonusMode(bmIncluded);
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(7, 20), (20.0 * 6 / 30) / 5);
}

TEST(HitStats, SmallAndMissingHistoriesAnswerWithoutFailing) {
    QTemporaryDir dir;
    tHvh h;
    fixture::build(h, dir.filePath("one.hvh"), Game{1, 0, 9, 0}, {{QDate(2024, 1, 1), {5}}});
    THitStats stats(&h);
    EXPECT_EQ(stats.KeyCount(), 1);
    EXPECT_EQ(stats.HitCount(5, 1), 1) << "a single occurrence is still found";
    EXPECT_EQ(stats.FindHit(5, 1), 1);
    EXPECT_EQ(stats.SkipsSinceHit(5, 1), 0);
    EXPECT_EQ(stats.SkipsSinceHit(4, 1), 1);

    // Rebuilt after the drawings change; without a history every query answers 0.
    const std::vector<std::uint8_t> two =
        fixture::records(Game{1, 0, 9, 0}, {{QDate(2024, 1, 1), {5}}, {QDate(2024, 1, 2), {5}}});
    h.ReplaceRecords(two.data(), std::int64_t(two.size()));
    stats.Rebuild(&h);
    EXPECT_EQ(stats.HitCount(5, 2), 2);
    stats.Rebuild(nullptr);
    EXPECT_EQ(stats.KeyCount(), 0);
    EXPECT_EQ(stats.HitCount(5, 2), 0);
    EXPECT_EQ(stats.FindHit(5, 2), 0);
    EXPECT_EQ(stats.SkipsSinceHit(5, 2), 0);
    EXPECT_EQ(stats.PreviousSkip(5, 2), 0);
    EXPECT_EQ(stats.MedianSkip(5, 2), 0.0);
    EXPECT_EQ(stats.HitMissRatio(5, 2), 0.0);
    EXPECT_EQ(stats.ExpectedToActual(5, 2), 0.0);
}

} // namespace
