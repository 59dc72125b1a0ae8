// Chart D's follower table, bonus tables, games out, picks and orders on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartD.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using Cells = std::map<std::pair<int, int>, std::uint32_t>;

// Every non-zero cell of the table.
Cells nonZeroCells(const tChartDStats& stats) {
    Cells cells;
    for (int r = 0; r < tChartDStats::kRows; ++r)
        for (int c = 0; c < tChartDStats::kCols; ++c)
            if (const std::uint32_t v = stats.HitTable(r, c)) cells[{r, c}] = v;
    return cells;
}

class ChartDStats : public ::testing::Test {
protected:
    // Drawings one a day; each list holds the main then the bonus numbers (0 = empty).
    void build(const fixture::Game& game, const std::vector<std::vector<int>>& numbers, int first, int last) {
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), numbers[i], 0});
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), game, draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }

    QTemporaryDir tmp;
    tHvh h;
    tChartDStats stats;
};

// Drawing 1 shares 1 and 2 with drawing 6 and holds 9 of drawing 4; drawing 3 shares 1 with drawing 6.
const std::vector<std::vector<int>> kSix = {{1, 2, 9},   {4, 5, 6},    {1, 7, 8},
                                            {9, 10, 11}, {12, 13, 14}, {1, 2, 15}};

// What tab D's table holds when each follower drawing's numbers came after the test columns given with
// them: a count per (number, column), and the row, column and grand totals these make.
struct Followed {
    std::vector<int> numbers, columns;
};
Cells followerTable(const std::vector<Followed>& followed) {
    Cells cells;
    for (const Followed& f : followed)
        for (int n : f.numbers)
            for (int c : f.columns) {
                ++cells[{n, c}];
                ++cells[{n, tChartDStats::kTotalColumn}];
                ++cells[{0, c}];
                ++cells[{0, tChartDStats::kTotalColumn}];
            }
    return cells;
}

TEST_F(ChartDStats, FollowersOfTheDrawingsSharingTestNumbers) {
    struct Case {
        const char* what;
        int first, sensitivity, skips;
        int testDraw;
        std::vector<int> testNumbers;
        std::vector<Followed> followed;
    };
    const Case cases[] = {
        // Drawing 1 shares two test numbers: drawing 2 counts under both columns and twice in the totals.
        {"skips 0", 1, 1, 0, 6, {1, 2, 15}, {{{4, 5, 6}, {1, 2}}, {{9, 10, 11}, {1}}}},
        {"sensitivity 2 leaves drawing 3 out", 1, 2, 0, 6, {1, 2, 15}, {{{4, 5, 6}, {1, 2}}}},
        {"the range starts after drawing 1", 3, 1, 0, 6, {1, 2, 15}, {{{9, 10, 11}, {1}}}},
        // Skips 2: the test drawing is drawing 4; drawing 1 holds its 9, and the third drawing after it
        // (drawing 4 itself) is the follower.
        {"skips 2", 1, 1, 2, 4, {9, 10, 11}, {{{9, 10, 11}, {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({3, 0, 20}, kSix, c.first, 6);
        stats.SetSensitivity(c.sensitivity);
        stats.SetSkips(c.skips);
        stats.Recalc(h, tChartDStats::tabFollowers);
        EXPECT_EQ(stats.TestDraw(), c.testDraw);
        ASSERT_EQ(stats.TestColumns(), 3);
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(stats.TestNumber(col), c.testNumbers[std::size_t(col - 1)]);
        EXPECT_EQ(nonZeroCells(stats), followerTable(c.followed));
    }

    // Games out from the range's end; numbers never drawn count from the range's start.
    build({3, 0, 20}, kSix, 1, 6);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_EQ(stats.Highest(), 20);
    EXPECT_EQ(stats.GamesOut(1), 0);
    EXPECT_EQ(stats.GamesOut(9), 2);
    EXPECT_EQ(stats.GamesOut(7), 3);
    EXPECT_EQ(stats.GamesOut(16), 5);
    EXPECT_EQ(stats.LastSeen(16), 1);
    std::int64_t sum = 0;
    for (int n = 1; n <= 20; ++n)
        sum += stats.GamesOut(n);
    EXPECT_EQ(stats.GamesOutSum(), sum);
    EXPECT_DOUBLE_EQ(stats.GamesOutAverage(), sum / 20.0);
}

TEST_F(ChartDStats, ADrawingRepeatingATestNumberSharesItTwiceButFillsItsColumnOnce) {
    build({3, 0, 20}, {{1, 1, 9}, {4, 5, 6}, {1, 2, 15}}, 1, 3);
    stats.SetSensitivity(2);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_EQ(nonZeroCells(stats), followerTable({{{4, 5, 6}, {1}}}));
}

TEST_F(ChartDStats, EmptyBonusPositionsOfTheTestDrawingGetNoColumn) {
    build({3, 1, 20}, {{1, 2, 3, 4}, {1, 5, 6, 0}}, 1, 2);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_EQ(stats.TestColumns(), 3);
    build({3, 1, 20}, {{1, 2, 3, 0}, {1, 5, 6, 7}}, 1, 2);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_EQ(stats.TestColumns(), 4);
    EXPECT_EQ(stats.TestNumber(4), 7);
    // Without the bonus numbers the test drawing has its main numbers only.
    h.SetBonusMode(bmLeftOut);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_EQ(stats.TestColumns(), 3);
}

// A 6/49 history in which each follower list is the drawing after one that shares exactly the number 1
// with the test drawing (the last but one); fillers between them share nothing. The last drawing follows
// the range.
std::vector<std::vector<int>> followerHistory(const std::vector<std::vector<int>>& followers,
                                              const std::vector<int>& next) {
    const std::vector<int> match = {1, 40, 41, 42, 43, 44}, filler = {37, 38, 39, 45, 46, 47};
    std::vector<std::vector<int>> draws;
    for (const std::vector<int>& f : followers) {
        draws.push_back(match);
        std::vector<int> padded = f;
        padded.resize(6, 0);
        draws.push_back(padded);
        draws.push_back(filler);
    }
    draws.push_back({1, 2, 3, 4, 5, 6});
    draws.push_back(next);
    return draws;
}

std::vector<int> picked(const tChartPicks& picks) {
    std::vector<int> numbers;
    for (std::size_t n = 0; n < picks.flags.size(); ++n)
        if (picks.flags[n]) numbers.push_back(int(n));
    return numbers;
}

std::vector<int> numbersFrom(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n)
        v.push_back(n);
    return v;
}

TEST_F(ChartDStats, PicksCutAtHalfTheNumbersMovedDownOverTies) {
    tChartPicks picks;
    // 7..25 followed twice and 26..36 once: the 24th and 25th tie, so the cut moves down to 19.
    const std::vector<std::vector<int>> twice = {
        {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}, {19, 20, 21, 22, 23, 24}, {25}};
    std::vector<std::vector<int>> followers = twice;
    followers.insert(followers.end(), twice.begin(), twice.end());
    followers.push_back({26, 27, 28, 29, 30, 31});
    followers.push_back({32, 33, 34, 35, 36});
    auto draws = followerHistory(followers, {7, 8, 30, 48, 49, 2});
    const int last = int(draws.size()) - 1;
    build({6, 0, 49}, draws, 1, last);
    stats.Recalc(h, tChartDStats::tabFollowers);
    ASSERT_EQ(stats.HitTable(25, 26), 2u);
    ASSERT_EQ(stats.HitTable(26, 26), 1u);
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picked(picks), numbersFrom(7, 25));
    EXPECT_EQ(picks.PickCount, 19);
    EXPECT_EQ(picks.CorrectCount, 2); // 7 and 8 of the drawing after the range
    EXPECT_EQ(picks.first, 1);
    EXPECT_EQ(picks.last, last);

    // Thirty numbers followed once each: the cut stops at 10, the lowest numbers first.
    draws = followerHistory({{7, 8, 9, 10, 11, 12},
                             {13, 14, 15, 16, 17, 18},
                             {19, 20, 21, 22, 23, 24},
                             {25, 26, 27, 28, 29, 30},
                             {31, 32, 33, 34, 35, 36}},
                            {1, 2, 3, 4, 5, 6});
    build({6, 0, 49}, draws, 1, int(draws.size()) - 1);
    stats.Recalc(h, tChartDStats::tabFollowers);
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picked(picks), numbersFrom(7, 16));
    EXPECT_EQ(picks.CorrectCount, 0); // none of them in the drawing after the range
}

TEST_F(ChartDStats, NothingCountedPicksTheTenLowestNumbers) {
    tChartPicks picks;
    struct Case {
        const char* what;
        int first, last, skips, sensitivity;
    };
    const Case cases[] = {
        {"no drawing shares five numbers", 1, 4, 0, 5},
        {"the range is shorter than the skips + 1", 3, 4, 2, 1},
    };
    const std::vector<std::vector<int>> draws = {
        {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 10, 11}, {1, 2, 3, 4, 12, 13}, {1, 2, 3, 4, 14, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({6, 0, 49}, draws, c.first, c.last);
        stats.SetSkips(c.skips);
        stats.SetSensitivity(c.sensitivity);
        stats.Recalc(h, tChartDStats::tabFollowers);
        EXPECT_TRUE(nonZeroCells(stats).empty());
        stats.ComputePicks(h, picks);
        EXPECT_EQ(picked(picks), numbersFrom(1, 10));
    }
    // A history without drawings counts nothing and picks nothing.
    build({6, 0, 49}, {}, 1, 0);
    stats.Recalc(h, tChartDStats::tabFollowers);
    EXPECT_TRUE(nonZeroCells(stats).empty());
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picks.PickCount, 0);
    stats.Recalc(h, tChartDStats::tabAfterBonus);
    EXPECT_TRUE(nonZeroCells(stats).empty());
    // A game of twenty numbers keeps its cut at 10 (half of them) even with ties.
    build({3, 0, 20}, kSix, 1, 6);
    stats.SetSkips(0);
    stats.SetSensitivity(3);
    stats.Recalc(h, tChartDStats::tabFollowers);
    stats.ComputePicks(h, picks);
    EXPECT_EQ(picked(picks), numbersFrom(1, 10));
}

TEST_F(ChartDStats, OptionRangesFollowTheNumbersAnalysed) {
    EXPECT_EQ(tChartDStats::ClampSensitivity(0, 6), 1);
    EXPECT_EQ(tChartDStats::ClampSensitivity(9, 6), 5);
    EXPECT_EQ(tChartDStats::ClampSensitivity(3, 1), 1);
    EXPECT_EQ(tChartDStats::MaxSensitivity(1), 1);
    EXPECT_EQ(tChartDStats::ClampSkips(-1), 0);
    EXPECT_EQ(tChartDStats::ClampSkips(8), 5);
}

// 3/20 with one bonus number: the main numbers counted under the bonus number of the drawing before (D1)
// or of their own drawing (D2).
const std::vector<std::vector<int>> kBonus = {{1, 2, 3, 5}, {4, 5, 6, 7}, {1, 4, 9, 5}, {2, 3, 4, 0}};

// What a bonus tab's table holds when each list of main numbers came after or with the bonus number given
// with it: a count per (main number, bonus number), and the column totals in row 21 (H + 1).
struct WithBonus {
    std::vector<int> numbers;
    int bonus;
};
Cells bonusTable(const std::vector<WithBonus>& counted) {
    Cells cells;
    for (const WithBonus& w : counted)
        for (int m : w.numbers) {
            ++cells[{m, w.bonus}];
            ++cells[{21, w.bonus}];
        }
    return cells;
}

TEST_F(ChartDStats, BonusTablesCountMainNumbersAfterAndWithEachBonusNumber) {
    struct Case {
        const char* what;
        tChartDStats::tTab tab;
        int first;
        std::vector<WithBonus> counted;
        std::uint32_t maxCell;
    };
    const Case cases[] = {
        {"with", tChartDStats::tabWithBonus, 1, {{{1, 2, 3}, 5}, {{4, 5, 6}, 7}, {{1, 4, 9}, 5}}, 2},
        {"after", tChartDStats::tabAfterBonus, 1, {{{4, 5, 6}, 5}, {{1, 4, 9}, 7}, {{2, 3, 4}, 5}}, 2},
        // The range's first drawing has no drawing before it in the range.
        {"after, from drawing 2", tChartDStats::tabAfterBonus, 2, {{{1, 4, 9}, 7}, {{2, 3, 4}, 5}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({3, 1, 20}, kBonus, c.first, 4);
        stats.Recalc(h, c.tab);
        EXPECT_EQ(nonZeroCells(stats), bonusTable(c.counted));
        EXPECT_EQ(stats.MaxCellCount(), c.maxCell);
    }
}

TEST_F(ChartDStats, OrdersKeepTheLowerNumberFirstAmongEqualsExceptBonusRowsDescending) {
    build({3, 0, 20}, kSix, 1, 6);
    stats.Recalc(h, tChartDStats::tabFollowers);
    // Totals: 4, 5, 6 twice, 9, 10, 11 once; the last grid column (5) holds the totals.
    std::vector<int> most = stats.FollowerRowOrder(5, 5, -1);
    EXPECT_EQ(std::vector<int>(most.begin(), most.begin() + 7), (std::vector<int>{4, 5, 6, 9, 10, 11, 1}));
    std::vector<int> least = stats.FollowerRowOrder(5, 5, 1);
    EXPECT_EQ(std::vector<int>(least.end() - 6, least.end()), (std::vector<int>{9, 10, 11, 4, 5, 6}));
    EXPECT_EQ(least.front(), 1);
    // Column 3 is the second test column (number 2): 4, 5, 6 once.
    EXPECT_EQ(stats.FollowerRowOrder(3, 5, -1).front(), 4);
    EXPECT_EQ(stats.FollowerRowOrder(0, 5, -1).front(), 20);
    EXPECT_EQ(stats.FollowerRowOrder(1, 5, -1).front(), 3); // out 5 games: 3 and 16..20 never drawn

    build({3, 1, 20}, kBonus, 1, 4);
    stats.Recalc(h, tChartDStats::tabWithBonus);
    // Under bonus 5 (grid column 6): 1 twice, then 2, 3, 4, 9 once.
    std::vector<int> rows = stats.BonusRowOrder(6, -1);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 5), (std::vector<int>{1, 9, 4, 3, 2}));
    rows = stats.BonusRowOrder(6, 1);
    EXPECT_EQ(std::vector<int>(rows.end() - 5, rows.end()), (std::vector<int>{2, 3, 4, 9, 1}));
    // The columns by their totals (row H + 1), most first; equal totals put the higher bonus number first.
    const std::vector<int> columns = stats.BonusColumnOrder(21, 20, -1);
    ASSERT_EQ(columns.size(), 20u);
    EXPECT_EQ(columns[0], 5);
    EXPECT_EQ(columns[1], 7);
    EXPECT_EQ(columns[2], 20);
    EXPECT_EQ(stats.BonusColumnOrder(1, 20, -1).front(), 5);
}

} // namespace
