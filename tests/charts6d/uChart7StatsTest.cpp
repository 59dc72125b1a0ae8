// Chart 7's computation over small histories: group sizes and their ini keys, expectations and ratios with
// their rounding, the range put back after the groups, the two pick rules, and the orders of the views.
#include "../core/HistoryFixture.h"
#include "TestFiles.h"
#include "cnfigini.h"
#include "uChart7.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds generated histories in a temporary folder, lets Chart 7's statistics compute four groups
// of drawings over a range, and compares them with hand-worked numbers or a separate count of the
// records. Group 0 is the whole range, and groups 1 to 3 are its last 50, 25 and 10 drawings by
// default. A test loads a history, sets the range, calls Recalc and only then reads entries,
// orders or picks. The pick rule switches are read by ComputePicks, so they can change between
// calls without another Recalc.
class Chart7Stats : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test builds a history in a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    // count drawings of the game, the range first..last.
    void load(const fixture::Game& game, int count, int first, int last) {
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game,
                       fixture::series(game, count, QDate(2020, 1, 1), 3));
        // The end goes in before the start, the order kept wherever these tests set both.
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    // Hits of n in drawings a..b, counted from the records.
    int hitsIn(int n, int a, int b) const {
        // Both ends count, so hitsIn(n, 91, 100) looks at ten drawings. It reads the history and
        // not the statistics, which makes it an independent check.
        int hits = 0;
        for (int d = a; d <= b; ++d)
            hits += h.DrawingHasNumber(n, d);
        return hits;
    }

    // Members are destroyed in reverse order, so the folder outlives the history that was built in
    // it.
    QTemporaryDir tmp;
    tHvh h;
    tChart7Stats stats;
};

// Ratios are in tenths of a percent. 12.25 is 122.5 tenths and goes to the even 122; 401/400 is
// 1002.5 and goes down to 1002, while 403/400 is 1007.5 and goes up to 1008. Rounding half up
// would give 123 and 1003 for the first two.
TEST(Chart7Rounding, ExpectationsAndRatiosGoHalfToEvenAndNothingIsExpectedOfZero) {
    EXPECT_EQ(tChart7Stats::ExpectedTenths(12.25), 122);
    EXPECT_EQ(tChart7Stats::RatioTenths(401, 400.0), 1002);
    EXPECT_EQ(tChart7Stats::RatioTenths(403, 400.0), 1008);
    EXPECT_EQ(tChart7Stats::ExpectedTenths(0), 0);
    EXPECT_EQ(tChart7Stats::RatioTenths(5, 0), 0);
}

TEST_F(Chart7Stats, ExpectedHitsOfAWholeQuarterKeepTheEvenTenth) {
    // One number from four in 49 drawings: 12.25 expected hits of each number.
    load(fixture::Game{1, 0, 4, 0}, 49, 1, 49);
    stats.Recalc(h);
    ASSERT_EQ(stats.Highest(), 4);
    for (int n = 1; n <= 4; ++n) {
        const tChart7Entry& e = stats.Entry(0, n);
        EXPECT_EQ(e.expected, 122) << n;
        EXPECT_EQ(e.hits, hitsIn(n, 1, 49)) << n;
        // The ratio comes from the unrounded 12.25, not from the shown 12.2: for 12 hits that is
        // 980, against 984 from the rounded value.
        EXPECT_EQ(e.ratio, tChart7Stats::RatioTenths(e.hits, 12.25)) << n;
    }
}

TEST_F(Chart7Stats, GroupsCountTheLastDrawingsOfTheRangeAndAShortRangeIsTheWholeGroup) {
    load(fixture::Game{6, 0, 49, 0}, 120, 71, 100); // 30 drawings: shorter than the 50-drawing group
    stats.Recalc(h);
    EXPECT_EQ(stats.Size(0), 30);
    // Groups count back from the range's end, not the history's: 25 drawings ending at 100 start
    // at 76, and 10 start at 91.
    EXPECT_EQ(stats.Group(1).used, 30);
    EXPECT_EQ(stats.Group(2).used, 25);
    EXPECT_EQ(stats.Group(3).used, 10);
    EXPECT_EQ(stats.Group(1).totalHits, stats.Group(0).totalHits);
    // Ten drawings of six numbers.
    EXPECT_EQ(stats.Group(3).totalHits, 60);
    for (int n = 1; n <= 49; ++n) {
        EXPECT_EQ(stats.Entry(1, n).hits, stats.Entry(0, n).hits) << n;
        EXPECT_EQ(stats.Entry(1, n).ratio, stats.Entry(0, n).ratio) << n;
        EXPECT_EQ(stats.Entry(1, n).expected, stats.Entry(0, n).expected) << n;
        EXPECT_EQ(stats.Entry(2, n).hits, hitsIn(n, 76, 100)) << n;
        EXPECT_EQ(stats.Entry(3, n).hits, hitsIn(n, 91, 100)) << n;
        // Ten drawings of 6 from 49: 10 x 6 / 49 expected.
        EXPECT_EQ(stats.Entry(3, n).expected, 12) << n;
    }
}

TEST_F(Chart7Stats, AHistoryWithoutDrawingsComputesNothing) {
    fixture::build(h, tmp.path() + QStringLiteral("/e.hvh"), fixture::Game{6, 0, 49, 0}, {});
    stats.Recalc(h);
    EXPECT_FALSE(stats.Ready());
    EXPECT_EQ(stats.Highest(), 0);
    EXPECT_TRUE(stats.GroupOrder(1, true, -1).empty());
    tChartPicks picks;
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.PickCount, 0);
}

TEST_F(Chart7Stats, TheRangeIsAsItWasAfterTheGroupsMovedItsStart) {
    struct Case {
        const char* name;
        int start; // as SetRangeStart takes it: a drawing, or -N for the last N drawings
        int last;
    };
    // The ranges hold 91, 40 and 5 drawings: longer than each default group, between groups 1 and
    // 2, and shorter than all of them.
    for (const Case& c : {Case{"first to last", 20, 110}, Case{"last 40", -40, 100}, Case{"last 5", -5, 120}}) {
        load(fixture::Game{6, 0, 49, 0}, 120, 1, c.last);
        h.SetRangeStart(c.start);
        const int first = h.RangeFirst(), lastN = h.LastN();
        // Comparing only the first drawing would miss a "last N" range that came back as a fixed
        // start.
        const auto stored = h.StoredRange();
        stats.Recalc(h);
        EXPECT_EQ(h.RangeFirst(), first) << c.name;
        EXPECT_EQ(h.RangeLast(), c.last) << c.name;
        EXPECT_EQ(h.LastN(), lastN) << c.name;
        EXPECT_EQ(h.StoredRange(), stored) << c.name;
    }
}

TEST_F(Chart7Stats, GroupSizesReadAsAtLeastOneAndDefaultsLeaveNoKey) {
    const QString ini = tmp.path() + QStringLiteral("/p.ini");
    const QString section = QStringLiteral("game");
    {
        tConfig cfg(ini);
        // The bad values are written straight to the ini, so the lower limit has to be applied on
        // reading.
        for (int bad : {0, -5}) {
            cfg.WriteInteger(section, QStringLiteral("c7group_2"), bad);
            stats.ReadGroupSizes(cfg, section);
            EXPECT_EQ(stats.Size(2), 1) << bad;
            EXPECT_EQ(stats.Size(1), 50);
            EXPECT_EQ(stats.Size(3), 10);
        }
        cfg.WriteInteger(section, QStringLiteral("c7group_3"), 7);
        stats.ReadGroupSizes(cfg, section);
        EXPECT_EQ(stats.Size(3), 7);
        // 25 and 10 are the defaults. Both keys hold other values by now, so writing must remove
        // them and not merely skip them.
        stats.SetSize(2, 25);
        stats.SetSize(3, 10);
        stats.WriteGroupSizes(cfg, section);
        EXPECT_FALSE(cfg.ValueExists(section, QStringLiteral("c7group_2")));
        EXPECT_FALSE(cfg.ValueExists(section, QStringLiteral("c7group_3")));
        stats.SetSize(1, 80);
        stats.WriteGroupSizes(cfg, section);
        EXPECT_EQ(cfg.ReadInteger(section, QStringLiteral("c7group_1"), 0), 80);
    }
}

// Every range end of a history whose numbers repeat often (6 from 12), with both pick rules.
TEST_F(Chart7Stats, PickRulesNeverPickANumberOutOfTheirBounds) {
    load(fixture::Game{6, 0, 12, 0}, 200, 1, 200);
    // These totals show that picks did occur; without them the loops would pass even if no number
    // were ever picked.
    int ferrowPicked = 0, ratioPicked = 0, repeatersWithoutTheLimit = 0;
    // Stopping at 199 leaves a drawing after each range end, which the correct count needs.
    for (int last = 30; last <= 199; ++last) {
        h.SetRangeEnd(last);
        h.SetRangeStart(1);
        stats.Recalc(h);
        // One object takes all three results, so the checks rely on ComputePicks replacing the
        // earlier flags.
        tChartPicks picks;

        stats.FerrowPicks = true;
        stats.ComputePicks(h, picks);
        for (int n = 1; n <= 12; ++n) {
            if (!picks.flags[std::size_t(n)]) continue;
            ++ferrowPicked;
            EXPECT_GE(stats.GamesOut(n), 1) << last << " #" << n;
            EXPECT_LE(stats.GamesOut(n), 9) << last << " #" << n;
            // With ten drawings used the bound is 10 x 3 / 10 = 3, so a pick has at most two hits
            // there.
            EXPECT_LT(stats.Entry(3, n).hits, stats.Group(3).used * 3 / 10) << last << " #" << n;
        }

        stats.FerrowPicks = false;
        stats.FewerThan3In5 = true;
        stats.ComputePicks(h, picks);
        int correct = 0;
        for (int n = 1; n <= 12; ++n) {
            if (!picks.flags[std::size_t(n)]) continue;
            ++ratioPicked;
            correct += h.DrawingHasNumber(n, last + 1);
            EXPECT_LT(hitsIn(n, last - 4, last), 3) << last << " #" << n;
            EXPECT_LE(stats.Entry(0, n).ratio, (stats.Entry(1, n).ratio + stats.Entry(2, n).ratio) / 2);
        }
        EXPECT_EQ(picks.CorrectCount, correct) << last;

        stats.FewerThan3In5 = false;
        stats.ComputePicks(h, picks);
        // Counts picks with three or more hits in the last five drawings, which the limit above
        // rules out.
        for (int n = 1; n <= 12; ++n)
            repeatersWithoutTheLimit += picks.flags[std::size_t(n)] && hitsIn(n, last - 4, last) >= 3;
    }
    EXPECT_GT(ferrowPicked, 0);
    EXPECT_GT(ratioPicked, 0);
    // The limit is what kept those out.
    EXPECT_GT(repeatersWithoutTheLimit, 0);
}

TEST_F(Chart7Stats, FerrowPicksSkipNumbersOutZeroOrTenDrawings) {
    // 1 from 20, drawn in turn: at drawing 100 number 20 was just drawn (out 0), number 10 is out 10.
    std::vector<fixture::Draw> draws;
    // Drawing i + 1 holds 1 + i % 20, so number 10 last came in drawing 90 and number 11 in
    // drawing 91.
    for (int i = 0; i < 100; ++i)
        draws.push_back({QDate(2020, 1, 1).addDays(i), {1 + i % 20}, 0});
    fixture::build(h, tmp.path() + QStringLiteral("/r.hvh"), fixture::Game{1, 0, 20, 0}, draws);
    h.SetRangeEnd(100);
    h.SetRangeStart(1);
    stats.SetSize(3, 40); // 2 hits each in the last 40, below 40 x 3 div 10
    stats.Recalc(h);
    tChartPicks picks;
    stats.FerrowPicks = true;
    stats.ComputePicks(h, picks);
    EXPECT_EQ(stats.GamesOut(20), 0);
    EXPECT_EQ(stats.GamesOut(10), 10);
    EXPECT_FALSE(picks.flags[20]);
    EXPECT_FALSE(picks.flags[10]);
    for (int n = 11; n <= 19; ++n)
        EXPECT_TRUE(picks.flags[std::size_t(n)]) << n; // out 9 down to 1
    // Nine picks in all also rules out numbers 1 to 9, which are out 19 down to 11.
    EXPECT_EQ(picks.PickCount, 9);
}

TEST_F(Chart7Stats, RanksAreDenseAndTheViewsOrderAsTheirKeysSay) {
    load(fixture::Game{6, 0, 49, 0}, 120, 1, 100);
    stats.Recalc(h);
    for (int g = 0; g < 4; ++g) {
        // True sorts by hits and false by number; -1 puts the largest first and 1 the smallest.
        const std::vector<int> order = stats.GroupOrder(g, true, -1);
        ASSERT_EQ(order.size(), 49u);
        EXPECT_EQ(stats.Entry(g, order[0]).rank, 1);
        for (std::size_t i = 1; i < order.size(); ++i) {
            const tChart7Entry &a = stats.Entry(g, order[i - 1]), &b = stats.Entry(g, order[i]);
            // Ranks are dense: hits of 9, 9 and 8 rank 1, 1 and 2, with equal hits in number
            // order.
            ASSERT_GE(a.hits, b.hits);
            if (a.hits == b.hits) {
                EXPECT_LT(order[i - 1], order[i]);
                EXPECT_EQ(b.rank, a.rank);
            } else {
                EXPECT_EQ(b.rank, a.rank + 1);
            }
        }
        const std::vector<int> fewest = stats.GroupOrder(g, true, 1);
        EXPECT_LE(stats.Entry(g, fewest.front()).hits, stats.Entry(g, fewest.back()).hits);
        EXPECT_EQ(stats.GroupOrder(g, false, -1).front(), 49);
        EXPECT_EQ(stats.GroupOrder(g, false, 1).front(), 1);
    }
    // Tab 2: a group's hits and ratio columns share a sort; the change of group 2 against group 1 or
    // against the range.
    EXPECT_EQ(tChart7Stats::Tab2SortId(4), tChart7Stats::Tab2SortId(5));
    EXPECT_NE(tChart7Stats::Tab2SortId(5), tChart7Stats::Tab2SortId(6));
    const tChart7Group &g0 = stats.Group(0), &g1 = stats.Group(1), &g2 = stats.Group(2);
    for (int n : {1, 17, 49}) {
        // The change compares shares of each group's hits, since the groups differ in size. With 6
        // of 150 hits in group 2 and 9 of 300 in group 1, 4.0% less 3.0% gives a key of 10, in
        // tenths of a point.
        const double vs1 = 100.0 * stats.Entry(2, n).hits / g2.totalHits - 100.0 * stats.Entry(1, n).hits / g1.totalHits;
        const double vs0 = 100.0 * stats.Entry(2, n).hits / g2.totalHits - 100.0 * stats.Entry(0, n).hits / g0.totalHits;
        EXPECT_EQ(stats.ChangeKey(2, n, false), std::lround(10 * vs1)) << n;
        EXPECT_EQ(stats.ChangeKey(2, n, true), std::lround(10 * vs0)) << n;
    }
    // The two directions are exact mirrors, so numbers with equal keys swap places too, unlike the
    // ties in the hits order above.
    const std::vector<int> up = stats.Tab2Order(9, true, true), down = stats.Tab2Order(9, false, true);
    EXPECT_EQ(std::vector<int>(up.rbegin(), up.rend()), down);
    for (std::size_t i = 1; i < up.size(); ++i)
        EXPECT_LE(stats.ChangeKey(2, up[i - 1], true), stats.ChangeKey(2, up[i], true));
}

} // namespace
