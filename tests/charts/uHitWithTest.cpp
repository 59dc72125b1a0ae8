// The hit-with list: which drawings hold k of the chosen numbers, co-hits, skips and their summary, the
// grid's texts and its row order.
#include "uHitWith.h"
#include "../core/HistoryFixture.h"
#include "hvhu.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class HitWithList : public ::testing::Test {
protected:
    // Drawings of a 3/40 game (plus a bonus number when b is 1), one a day from Monday 2024-01-01.
    void build(const std::vector<std::vector<int>>& numbers, int b = 0) {
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), numbers[i], 0});
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), {3, b, 40}, draws);
        h.SetRangeEnd(int(numbers.size()));
        h.SetRangeStart(1);
        h.SetBonusMode(b > 0 ? bmIncluded : bmNoBonus);
    }

    QTemporaryDir tmp;
    tHvh h;
    tHitWithList list;
};

struct NeedCase {
    int k;
    bool exact;
    std::vector<int> draws;
    const char* caption;
};

class HitWithNeed : public HitWithList, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(HitWithNeed, ListsTheDrawingsHoldingKOfTheChosenNumbers) {
    build({{5, 12, 33}, {5, 12, 1}, {5, 2, 3}, {1, 2, 3}, {12, 33, 4}, {33, 7, 8}});
    const NeedCase& c = GetParam();
    list.SetNeed(h, c.k, c.exact);
    list.SetNumbers(QStringLiteral("05-12-33-"));
    list.Recalc(h);
    EXPECT_EQ(list.Draws(), c.draws);
    EXPECT_EQ(list.Caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(list.ChosenText(), QStringLiteral("05-12-33"));
}

INSTANTIATE_TEST_SUITE_P(Table, HitWithNeed,
                         ::testing::Values(NeedCase{2, false, {1, 2, 5}, "3 HITS-WITH any 2 of 05-12-33"},
                                           NeedCase{2, true, {2, 5}, "2 HITS-WITH any 2 of 05-12-33"},
                                           NeedCase{
                                               1, false, {1, 2, 3, 5, 6}, "5 HITS-WITH any 1 of 05-12-33"},
                                           NeedCase{3, false, {1}, "1 HITS-WITH 05-12-33"},
                                           NeedCase{0, false, {4}, "1 HITS-WITH NONE of 05-12-33"},
                                           // k is cut to the three analysed positions.
                                           NeedCase{7, false, {1}, "1 HITS-WITH 05-12-33"}));

TEST_F(HitWithList, ANumberDrawnAsMainAndBonusCountsOnce) {
    build({{5, 1, 20, 5}, {5, 1, 2, 9}, {12, 3, 4, 12}}, 1);
    list.SetNeed(h, 2, false);
    list.SetNumbers(QStringLiteral("05-12"));
    list.Recalc(h);
    EXPECT_TRUE(list.Draws().empty());
    list.SetNeed(h, 1, true);
    list.Recalc(h);
    EXPECT_EQ(list.Draws(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.CoHits()[5], 2);
    EXPECT_EQ(list.CoHits()[12], 1);
    EXPECT_EQ(list.CoHits()[1], 2);

    // A given list counts each distinct number of its drawings once.
    tHitWithList given;
    given.SetDraws({1, 3});
    given.Recalc(h);
    EXPECT_EQ(given.CoHits()[5], 1);
    EXPECT_EQ(given.CoHits()[12], 1);
    EXPECT_EQ(given.CoHits()[0], 0);
}

TEST_F(HitWithList, SkipsAndTheirSummaryCountFromTheRangeStart) {
    build(std::vector<std::vector<int>>(20, {1, 2, 3}));
    list.SetDraws({3, 10, 11});
    list.Recalc(h);
    EXPECT_EQ(list.Skip(0, 1), 2);
    EXPECT_EQ(list.Skip(1, 1), 6);
    EXPECT_EQ(list.Skip(2, 1), 0);
    const tHitWithSummary& s = list.Summary();
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.Hits, 3);
    EXPECT_EQ(s.Out, 9);
    EXPECT_NEAR(s.Avg, 8.0 / 3, 1e-9);
    EXPECT_EQ(s.Median, 2);
    EXPECT_EQ(s.Longest, 6);
    EXPECT_DOUBLE_EQ(s.OutMedian, 4.5);

    // An even count takes the mean of the two middle skips; a first hit in the range's first drawing
    // skipped nothing.
    list.SetDraws({1, 4, 10, 11});
    list.Recalc(h);
    EXPECT_EQ(list.Skip(0, 1), 0);
    EXPECT_DOUBLE_EQ(list.Summary().Median, 1);

    list.SetDraws({});
    list.Recalc(h);
    EXPECT_FALSE(list.Summary().valid);
}

TEST_F(HitWithList, GridTextsMarkTheChosenNumbers) {
    build({{5, 12, 33, 7}, {1, 2, 3, 12}}, 1);
    list.SetNeed(h, 1, false);
    list.SetNumbers(QStringLiteral("12"));
    list.Recalc(h);
    ASSERT_EQ(tHitWithList::ColumnCount(h), 7);
    EXPECT_EQ(tHitWithList::Heading(h, 4), QStringLiteral(" Drawing"));
    EXPECT_EQ(tHitWithList::Heading(h, 5), QStringLiteral("++"));
    EXPECT_EQ(tHitWithList::Heading(h, 6), QStringLiteral("Sum "));
    EXPECT_EQ(list.CellText(h, 0, 1), QStringLiteral("2"));
    EXPECT_EQ(list.CellText(h, 1, 1), QStringLiteral("0"));
    EXPECT_EQ(list.CellText(h, 3, 0), QLocale().dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(list.CellText(h, 4, 0), QStringLiteral("05-<b>12</b>-33-07"));
    EXPECT_EQ(list.CellText(h, 5, 0), QStringLiteral("07"));
    EXPECT_EQ(list.CellText(h, 5, 1), QStringLiteral("<p align=\"rightJustify\"><b>12</b></p>"));
    EXPECT_EQ(list.CellText(h, 6, 0), QStringLiteral("57 "));
    // Bonus numbers only: no drawing column text.
    h.SetBonusMode(bmBonusOnly);
    EXPECT_EQ(list.CellText(h, 4, 0), QString());
}

TEST_F(HitWithList, RowsSortByColumnWithTiesInDrawingOrder) {
    // Monday, Tuesday, ..., the eighth drawing a Monday again.
    std::vector<std::vector<int>> numbers;
    for (int i = 0; i < 8; ++i)
        numbers.push_back({i + 1, 20 - i, 30});
    build(numbers);
    list.SetNeed(h, 1, false);
    list.SetNumbers(QStringLiteral("30"));
    list.Recalc(h);
    // Day: Sunday (7) first, then Monday (1 and 8), ...; descending reverses everything, ties too.
    EXPECT_EQ(list.SortedRows(h, 3, 1), (std::vector<int>{6, 0, 7, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list.SortedRows(h, 3, -1), (std::vector<int>{5, 4, 3, 2, 1, 7, 0, 6}));
    // The drawing column compares the numbers; the sums are all 51 and fall back to drawing order.
    EXPECT_EQ(list.SortedRows(h, 4, -1), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(list.SortedRows(h, 5, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list.SortedRows(h, 5, -1), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
}

} // namespace
