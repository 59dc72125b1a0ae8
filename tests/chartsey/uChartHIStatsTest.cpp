// The low/high and odd/even bias tables of charts H and I on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uBiasStats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BiasStats : public ::testing::Test {
protected:
    // Drawings one a day, the whole file as the range unless first/last say otherwise.
    void build(const fixture::Game& game, const std::vector<std::vector<int>>& numbers, int first = 1,
               int last = 0, tBonusMode mode = bmNoBonus) {
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), numbers[i], 0});
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), game, draws);
        h.SetRangeEnd(last > 0 ? last : int(numbers.size()));
        h.SetRangeStart(first);
        h.SetBonusMode(mode);
    }

    QTemporaryDir tmp;
    tHvh h;
    tBiasStats lowHigh{tBiasStats::bkLowHigh};
    tBiasStats oddEven{tBiasStats::bkOddEven};
};

TEST_F(BiasStats, LowIsUpToHalfTheHighestRoundedUp) {
    struct Case {
        int highest, lastLow;
    };
    for (const Case c : {Case{49, 25}, Case{50, 25}, Case{9, 5}}) {
        build({2, 0, c.highest}, {{c.lastLow, c.lastLow + 1}});
        lowHigh.Recalc(h, 1);
        EXPECT_EQ(lowHigh.Split(), c.lastLow) << c.highest;
        EXPECT_EQ(lowHigh.Counts(1, 1), std::make_pair(1, 1)) << c.highest;
        EXPECT_EQ(lowHigh.PackedCode(1, 1), 0x10001u) << c.highest;
    }
}

TEST_F(BiasStats, EmptyPositionsCountOnNoSide) {
    build({4, 0, 9}, {{1, 2, 0, 8}, {3, 0, 0, 6}});
    lowHigh.Recalc(h, 2);
    oddEven.Recalc(h, 2);
    EXPECT_EQ(lowHigh.Counts(1, 1), std::make_pair(2, 1));
    EXPECT_EQ(lowHigh.Counts(2, 2), std::make_pair(3, 2));
    EXPECT_EQ(lowHigh.TotalSide(), 3);
    EXPECT_EQ(lowHigh.TotalOther(), 2);
    // Odd/even: the even count is the non-empty even numbers (A - odd - empty), in the totals too.
    EXPECT_EQ(oddEven.Counts(1, 1), std::make_pair(1, 2));
    EXPECT_EQ(oddEven.Counts(2, 1), std::make_pair(1, 1));
    EXPECT_EQ(oddEven.TotalOther(), 3);
}

TEST_F(BiasStats, RunsFollowersAndTallies) {
    // Low counts (of 2, H = 9): 2, then ten drawings of 1, then 0, 1, 1 (the last run open).
    std::vector<std::vector<int>> draws = {{1, 2}};
    for (int i = 0; i < 10; ++i)
        draws.push_back({1, 9});
    draws.insert(draws.end(), {{8, 9}, {1, 9}, {2, 9}});
    build({2, 0, 9}, draws);
    lowHigh.Recalc(h, 3);
    EXPECT_EQ(lowHigh.RunTable(1, 8), 1);                 // the run of ten
    EXPECT_EQ(lowHigh.RunTable(1, 2), 1);                 // the open run, once
    EXPECT_EQ(lowHigh.RunTable(2, 1), 1);
    EXPECT_EQ(lowHigh.RunTable(0, 1), 1);
    EXPECT_EQ(lowHigh.RunTable(1, 0), 12);
    EXPECT_EQ(lowHigh.CountTally(1), 12);
    EXPECT_EQ(lowHigh.RunColumnMax(8), 1);
    EXPECT_EQ(lowHigh.LastSide(), 1);
    // What followed a drawing of 1 low: 1 nine times within the run of ten, then 0, then 1 once more.
    EXPECT_EQ(lowHigh.FollowedBy(1), 10);
    EXPECT_EQ(lowHigh.FollowedBy(0), 1);
    EXPECT_EQ(lowHigh.FollowedBy(2), 0);
    EXPECT_EQ(lowHigh.LastPatternTimes(), 11);
    // Groups of three ending at drawings 4..14: sums against a plain recount.
    std::vector<int> expected(7, 0);
    for (int d = 4; d <= 14; ++d)
        ++expected[std::size_t(lowHigh.Counts(d, 3).first)];
    for (int s = 0; s <= 6; ++s)
        EXPECT_EQ(lowHigh.WindowTally(s), expected[std::size_t(s)]) << s;
    EXPECT_EQ(lowHigh.Groups(), 11);
    EXPECT_EQ(lowHigh.WindowMin(), 2);
    EXPECT_EQ(lowHigh.WindowMax(), 3);
}

TEST_F(BiasStats, FirstDrawingNeverFollowsAndAnUnseenLastCount) {
    // The first drawing has the last drawing's count but no predecessor; the second has 2 lows.
    build({2, 0, 9}, {{1, 9}, {1, 2}, {8, 1}}, 1);
    lowHigh.Recalc(h, 1);
    EXPECT_EQ(lowHigh.LastPatternTimes(), 1);
    EXPECT_EQ(lowHigh.FollowedBy(2), 1);
    build({2, 0, 9}, {{1, 9}, {1, 2}, {8, 9}});
    lowHigh.Recalc(h, 1);
    EXPECT_EQ(lowHigh.LastSide(), 0);
    EXPECT_EQ(lowHigh.LastPatternTimes(), 0);
}

TEST_F(BiasStats, RangeOfExactlyInLastCountsNoGroup) {
    build({2, 0, 9}, {{1, 9}, {1, 2}, {8, 9}, {1, 2}}, 2);
    lowHigh.Recalc(h, 3);
    EXPECT_EQ(lowHigh.Groups(), 0);
    EXPECT_EQ(lowHigh.WindowMin(), 0);
    EXPECT_EQ(lowHigh.WindowMax(), 0);
    EXPECT_EQ(lowHigh.WindowTally(0), 0);
    // The group ending at the range end still has its counts, from the range start on.
    EXPECT_EQ(lowHigh.Counts(4, 3), std::make_pair(4, 2));
    EXPECT_EQ(lowHigh.Counts(4, 10), std::make_pair(4, 2));
}

TEST_F(BiasStats, EmptyHistoryAndNegativeInLast) {
    build({6, 0, 49}, {});
    lowHigh.Recalc(h, -4);
    EXPECT_EQ(lowHigh.InLast(), 0);
    EXPECT_EQ(lowHigh.Count(), 0);
    EXPECT_EQ(lowHigh.WindowMax(), 0);
    EXPECT_EQ(lowHigh.WindowTally(0), 0);
    EXPECT_EQ(lowHigh.RunTable(0, 0), 0);
    EXPECT_EQ(lowHigh.Counts(1, 1), std::make_pair(0, 0));
}

TEST_F(BiasStats, AnEmptyRangeKeepsTheGamesHighestNumberAndExpectation) {
    build({6, 0, 49}, {});
    lowHigh.Recalc(h, 10);
    EXPECT_EQ(lowHigh.Highest(), 49);
    EXPECT_EQ(lowHigh.Split(), 25);
    EXPECT_EQ(lowHigh.Expected(), 31); // 6 x 10 x 25 / 49 + 0.5 = 31.1
}

TEST_F(BiasStats, BonusOnRaisesAnalysedAndExpected) {
    build({6, 1, 49}, {{1, 2, 3, 30, 31, 32, 5}, {1, 2, 3, 30, 31, 32, 40}});
    lowHigh.Recalc(h, 1);
    EXPECT_EQ(lowHigh.Analysed(), 6);
    EXPECT_EQ(lowHigh.Expected(), 3); // 6 x 25 / 49 + 0.5 = 3.56
    h.SetBonusMode(bmIncluded);
    lowHigh.Recalc(h, 1);
    EXPECT_EQ(lowHigh.Analysed(), 7);
    EXPECT_EQ(lowHigh.Expected(), 4); // 7 x 25 / 49 + 0.5 = 4.07
    EXPECT_EQ(lowHigh.Counts(1, 1), std::make_pair(4, 3));
}

TEST_F(BiasStats, BiasOfAGroup) {
    // A = 4, W = 2, H' = 9: E = trunc(8 x 5 / 9 + 0.5) = 4.
    build({4, 0, 9}, {{1, 2, 3, 9}, {1, 2, 8, 0}});
    lowHigh.Recalc(h, 2);
    oddEven.Recalc(h, 2);
    ASSERT_EQ(lowHigh.Expected(), 4);
    EXPECT_EQ(lowHigh.Bias(4, 4), 0);
    EXPECT_EQ(lowHigh.Bias(6, 2), 2);
    EXPECT_EQ(lowHigh.Bias(3, 4), -(4 + 4 - 8)); // high + E - A x W, here with an empty position
    EXPECT_EQ(lowHigh.Bias(3, 5), -1);
    EXPECT_EQ(oddEven.Bias(3, 4), -1); // E - odd
    EXPECT_EQ(oddEven.Bias(5, 3), 1);
}

TEST(BiasMarkers, ParsedFromTheIniText) {
    struct Case {
        const char* text;
        const char* side;
        const char* other;
    };
    const Case cases[] = {
        {"\"l /h\"", "l ", "h"}, {"\"o /e \"", "o ", "e "}, {"  \"a/b\" rest", "a", "b"},
        {"x", "x", ""},          {"\"l /h", "l ", "h"},     {"a/b/c", "a", "b/c"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto [side, other] = tBiasStats::ParseMarkers(QString::fromLatin1(c.text));
        EXPECT_EQ(side, QString::fromLatin1(c.side)) << c.text;
        EXPECT_EQ(other, QString::fromLatin1(c.other)) << c.text;
    }
}

} // namespace
