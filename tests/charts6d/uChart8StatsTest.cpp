// Chart 8's pair counts over small histories: one drawing's fifteen pairs, the range and analysed
// positions, the row and column orders, the graph order, and the best and least partner groups with
// their texts.
#include "../core/HistoryFixture.h"
#include "uChart8.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Chart8Stats : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& drawings) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, fixture::drawsOf(drawings));
        h.SetRangeEnd(int(drawings.size()));
        h.SetRangeStart(1);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    // Drawings where r hits with each partner of `counts` that many times (r plus one partner each).
    static std::vector<std::vector<int>> partnerDrawings(int r, const std::vector<std::pair<int, int>>& counts) {
        std::vector<std::vector<int>> out;
        for (const auto& [x, c] : counts)
            for (int i = 0; i < c; ++i)
                out.push_back({r, x});
        return out;
    }

    QTemporaryDir tmp;
    tHvh h;
    tChart8Stats stats;
};

TEST_F(Chart8Stats, ADrawingAddsItsFifteenPairsBothWaysAndTheirLastDrawing) {
    load(fixture::Game{6, 0, 49, 0}, {{1, 2, 5, 6, 8, 9}, {3, 11, 20, 34, 41, 47}, {1, 2, 5, 6, 8, 10}});
    stats.Recalc(h, 49);
    const std::vector<int> d{3, 11, 20, 34, 41, 47};
    int pairs = 0;
    for (int a : d)
        for (int b : d) {
            if (a == b) {
                EXPECT_EQ(stats.Count(a, a), 0);
                continue;
            }
            EXPECT_EQ(stats.Count(a, b), 1) << a << "," << b;
            EXPECT_EQ(stats.LastTogether(a, b), 2);
            pairs += a < b;
        }
    EXPECT_EQ(pairs, 15);
    EXPECT_EQ(stats.Count(1, 2), 2);
    EXPECT_EQ(stats.LastTogether(2, 1), 3);
    EXPECT_EQ(stats.Count(9, 10), 0);
    EXPECT_EQ(stats.LastTogether(9, 10), 0);
    EXPECT_EQ(stats.RowTotal(3), 5);
    EXPECT_EQ(stats.RowTotal(1), 10);
    EXPECT_EQ(stats.Widest(1), 2);
    EXPECT_EQ(stats.Average(1), 0);  // 10 / 49
    EXPECT_EQ(stats.Count(0, 3), 0); // out of the table: nothing
    EXPECT_EQ(stats.Count(101, 3), 0);
}

TEST_F(Chart8Stats, OnlyTheRangeAndTheAnalysedPositionsCount) {
    // Five main numbers and one bonus from the same pool.
    load(fixture::Game{5, 1, 49, 0}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 0, 7}});
    h.SetRangeStart(2);
    h.SetBonusMode(bmLeftOut);
    stats.Recalc(h, 49);
    EXPECT_EQ(stats.Count(1, 2), 2);
    EXPECT_EQ(stats.Count(1, 6), 0);
    EXPECT_EQ(stats.Count(4, 5), 1); // drawing 3's empty position pairs with nothing
    h.SetBonusMode(bmIncluded);
    stats.Recalc(h, 49);
    EXPECT_EQ(stats.Count(1, 6), 1);
    EXPECT_EQ(stats.Count(6, 7), 0);
    EXPECT_EQ(stats.LastTogether(1, 7), 3);
}

TEST_F(Chart8Stats, RowsGoMostFirstInNumberOrderAndTheGraphBreaksTiesHighFirst) {
    load(fixture::Game{2, 0, 6, 0}, partnerDrawings(3, {{5, 2}, {1, 2}, {6, 1}, {2, 3}}));
    stats.Recalc(h, 6);
    EXPECT_EQ(stats.ByCountWith(3), (std::vector<int>{2, 1, 5, 6, 3, 4}));
    EXPECT_EQ(stats.GraphOrder(3, true), (std::vector<int>{2, 5, 1, 6, 4, 3}));
    EXPECT_EQ(stats.GraphOrder(3, false), (std::vector<int>{3, 4, 6, 1, 5, 2}));
    // The average row: row totals 3: 8, 2: 3, 1 and 5: 2, 6: 1, 4: 0.
    EXPECT_EQ(stats.ByCountWith(7), (std::vector<int>{3, 2, 1, 5, 6, 4}));
    EXPECT_EQ(stats.Average(3), 1); // 8 / 6 = 1.33
    EXPECT_EQ(stats.Average(2), 1); // 3 / 6 = 0.5 rounds up
}

TEST_F(Chart8Stats, BestAndLeastPartnersComeInTwoGroupsAndNeverWithoutAHit) {
    std::vector<std::pair<int, int>> counts;
    // 12 partners tied at 5, 12 more at 4, then 3, 3, 2, 1, 1; the rest never hit with 1.
    for (int x = 2; x <= 13; ++x)
        counts.push_back({x, 5});
    for (int x = 14; x <= 25; ++x)
        counts.push_back({x, 4});
    counts.insert(counts.end(), {{26, 3}, {27, 3}, {28, 2}, {29, 1}, {30, 1}});
    load(fixture::Game{2, 0, 49, 0}, partnerDrawings(1, counts));
    stats.Recalc(h, 49);

    const auto most = stats.MostPartners(1);
    ASSERT_EQ(most.size(), 2u);
    EXPECT_EQ(most[0].count, 5);
    EXPECT_EQ(most[0].partners.size(), 12u);
    EXPECT_EQ(most[0].partners.front(), 2);
    EXPECT_EQ(most[1].count, 4);
    const auto least = stats.LeastPartners(1);
    EXPECT_EQ(least, (std::vector<tPartnerGroup>{{2, {28}}, {1, {29, 30}}}));

    const QString mostText = stats.GroupsText(1, most, true);
    EXPECT_TRUE(mostText.startsWith(QStringLiteral("(<b>02</b>,<b>03</b>,")));
    EXPECT_TRUE(mostText.endsWith(QStringLiteral("<b>13</b>)<sub> 5</sub>, (12 Nrs)<sub> 4</sub>")))
        << mostText.toStdString();
    EXPECT_EQ(stats.GroupsText(1, least, false),
              QStringLiteral("<b>28</b><sub> 2</sub>, (<b>29</b>,<b>30</b>)<sub> 1</sub>"));

    // 2 hit only with 1: one group in MOST, nothing below it.
    EXPECT_EQ(stats.MostPartners(2), (std::vector<tPartnerGroup>{{5, {1}}}));
    EXPECT_TRUE(stats.LeastPartners(2).empty());
    // A number that never hit: both empty.
    EXPECT_TRUE(stats.MostPartners(40).empty());
    EXPECT_TRUE(stats.LeastPartners(40).empty());
    EXPECT_EQ(stats.GroupsText(40, {}, true), QString());
}

TEST_F(Chart8Stats, APartnerGroupOfEveryOtherNumberSaysSo) {
    load(fixture::Game{4, 0, 4, 0}, {{1, 2, 3, 4}});
    stats.Recalc(h, 4);
    EXPECT_EQ(stats.GroupsText(1, stats.MostPartners(1), true), QStringLiteral("(Every Number)<sub> 1</sub>"));
}

} // namespace
