// Chart A's run counts over small histories: which runs count with and without their sub-runs, the total,
// the store's order, and the number sets in a two-bonus game's bonus-only mode agreeing with the lists.
#include "../core/HistoryFixture.h"
#include "uChartA.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

class ChartAStats : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& drawings) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, fixture::drawsOf(drawings));
        // A history read afresh has no number sets yet.
        tMapArray().swap(h.NumberSets());
        h.SetRangeEnd(int(drawings.size()));
        h.SetRangeStart(1);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    // Run text ("05-06") to hits, from the store.
    std::map<QString, int> runs() const {
        std::map<QString, int> out;
        const tDataStorage& s = stats.Store();
        for (int i = 0; i < s.Count(); ++i)
            out[s.KeyText(i).section(QLatin1Char(' '), 0, 0)] = s.HitsAt(i);
        return out;
    }
    void count(int k, bool exclude) { stats.Recalc(h, k, h.RangeHighestNumber(), exclude); }

    QTemporaryDir tmp;
    tHvh h;
    tChartAStats stats;
};

TEST_F(ChartAStats, EveryPairOfNeighboursFromOneToFortyNineIsTested) {
    // Drawing s holds the run s, s + 1 and one number far from it.
    std::vector<std::vector<int>> drawings;
    for (int s = 1; s <= 48; ++s)
        drawings.push_back({s, s + 1, s > 24 ? s - 20 : s + 20});
    load(fixture::Game{3, 0, 49, 0}, drawings);
    count(2, true);
    ASSERT_EQ(stats.Store().Count(), 48);
    EXPECT_EQ(runs().begin()->first, QStringLiteral("01-02"));
    EXPECT_EQ(runs().rbegin()->first, QStringLiteral("48-49"));
    for (const auto& [run, hits] : runs())
        EXPECT_EQ(hits, 1) << run.toStdString();
    EXPECT_EQ(stats.Total(), 48);
}

TEST_F(ChartAStats, SubRunsCountUnlessExcludedAndTheEdgesOfTheRangeHaveNoNeighbour) {
    struct Case {
        std::vector<int> drawing;
        bool exclude;
        std::map<QString, int> pairs;
    };
    const Case cases[] = {
        {{5, 6, 7, 20, 30, 40}, false, {{"05-06", 1}, {"06-07", 1}}},
        {{5, 6, 7, 20, 30, 40}, true, {}},
        {{12, 13, 15, 20, 30, 40}, true, {{"12-13", 1}}},
        {{1, 2, 3, 20, 30, 40}, true, {}},
        {{1, 2, 20, 30, 40, 49}, true, {{"01-02", 1}}},
        {{2, 9, 20, 30, 48, 49}, true, {{"48-49", 1}}},
        {{2, 9, 20, 30, 40, 45}, false, {}},
    };
    for (const Case& c : cases) {
        load(fixture::Game{6, 0, 49, 0}, {c.drawing});
        count(2, c.exclude);
        std::map<QString, int> expected;
        for (const auto& [k, v] : c.pairs)
            expected[k] = v;
        EXPECT_EQ(runs(), expected) << c.drawing[0] << " exclude " << c.exclude;
        EXPECT_EQ(stats.Total(), int(expected.size()));
    }
    // Triads: 5-6-7 is a whole run, so it counts with or without sub-runs; 5-6-7-8 hides it.
    load(fixture::Game{6, 0, 49, 0}, {{5, 6, 7, 20, 30, 40}, {5, 6, 7, 8, 30, 40}});
    count(3, true);
    EXPECT_EQ(runs(), (std::map<QString, int>{{"05-06-07", 1}}));
    count(3, false);
    EXPECT_EQ(runs(), (std::map<QString, int>{{"05-06-07", 2}, {"06-07-08", 1}}));
}

TEST_F(ChartAStats, TheTotalCountsEveryRunOfADrawingAndTheStoreShowsMostHitsFirst) {
    load(fixture::Game{6, 0, 49, 0},
         {{3, 4, 20, 21, 40, 45}, {20, 21, 30, 33, 40, 45}, {1, 11, 20, 30, 40, 45}, {2, 4, 6, 8, 10, 12}});
    count(2, false);
    EXPECT_EQ(stats.Total(), 3);
    ASSERT_EQ(stats.Store().Count(), 2);
    EXPECT_EQ(stats.Store().KeyText(0), QStringLiteral("20-21  (41)"));
    EXPECT_EQ(stats.Store().HitsAt(0), 2);

    // No run of the length at all: an empty store and nothing counted.
    count(4, false);
    EXPECT_EQ(stats.Store().Count(), 0);
    EXPECT_EQ(stats.Total(), 0);
    EXPECT_EQ(stats.Store().Width(), 4);
}

TEST_F(ChartAStats, TheRangeBoundsTheDrawingsAndTheRunsAStartAtOne) {
    load(fixture::Game{6, 0, 49, 0}, {{1, 2, 20, 30, 40, 45}, {1, 2, 20, 30, 40, 45}, {7, 8, 20, 30, 40, 45}});
    h.SetRangeStart(2);
    count(2, false);
    EXPECT_EQ(runs(), (std::map<QString, int>{{"01-02", 1}, {"07-08", 1}}));
    EXPECT_EQ(stats.DrawingsWithRun(h, QStringLiteral("01-02  (3)"), false), std::vector<int>{2});
}

TEST_F(ChartAStats, InBonusOnlyModeTheSetsHoldTheBonusNumbersAndEachCountIsItsListsLength) {
    // Two bonus numbers from the same pool; the bonus pairs 10-11, 11-12 and 30-31 are drawn.
    load(fixture::Game{5, 2, 49, 0}, {{1, 2, 3, 20, 40, 10, 11},
                                      {5, 6, 22, 24, 26, 11, 12},
                                      {7, 9, 13, 15, 17, 30, 31},
                                      {10, 11, 12, 15, 17, 44, 46}});
    h.SetBonusMode(bmBonusOnly);
    count(2, false);
    const tMapArray& sets = h.NumberSets();
    ASSERT_EQ(int(sets.size()), 4);
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(sets[0].Has(n), n == 10 || n == 11) << n;
    EXPECT_EQ(runs(), (std::map<QString, int>{{"10-11", 1}, {"11-12", 1}, {"30-31", 1}}));
    for (bool exclude : {false, true}) {
        count(2, exclude);
        for (int i = 0; i < stats.Store().Count(); ++i)
            EXPECT_EQ(int(stats.DrawingsWithRun(h, stats.Store().KeyText(i), exclude).size()), stats.Store().HitsAt(i))
                << stats.Store().KeyText(i).toStdString();
    }

    // Back to every number: the sets are rebuilt for the new count of analysed numbers.
    h.SetBonusMode(bmIncluded);
    count(2, false);
    EXPECT_TRUE(h.NumberSets()[0].Has(1));
    EXPECT_EQ(runs().at(QStringLiteral("10-11")), 2);
}

} // namespace
