// Chart 5's numbers on small hand-made histories: runs, the Ambrevy, picks and the repeat tables.
#include "../core/HistoryFixture.h"
#include "uChart5.h"

#include <QDate>
#include <gtest/gtest.h>
#include <set>

namespace {

const fixture::Game kGame{6, 0, 49, 0};

// Drawings holding the given numbers (below 20), filled up to six numbers with numbers from 20 on that
// never stand in two drawings in a row, so only the given numbers repeat.
std::vector<fixture::Draw> drawings(const std::vector<std::vector<int>>& given) {
    std::vector<fixture::Draw> draws;
    for (std::size_t i = 0; i < given.size(); ++i) {
        fixture::Draw d{QDate(2024, 1, 1).addDays(qint64(i)), given[i], 0};
        for (int j = 0; int(d.numbers.size()) < 6; ++j)
            d.numbers.push_back(20 + int((i * 6 + std::size_t(j)) % 30));
        draws.push_back(d);
    }
    return draws;
}

// The drawings (from 1) in which n stands, from a pattern of 0 and 1 per drawing.
std::vector<std::vector<int>> pattern(int n, const std::string& hits) {
    std::vector<std::vector<int>> out;
    for (char c : hits)
        out.push_back(c == '1' ? std::vector<int>{n} : std::vector<int>{});
    return out;
}

class RepeatStatsTest : public ::testing::Test {
protected:
    void load(const std::vector<std::vector<int>>& given, int first = 1, int last = 0) {
        fixture::build(h, QStringLiteral("/tmp/chart5.hvh"), kGame, drawings(given));
        h.SetRangeEnd(last > 0 ? last : h.DrawingCount());
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
        s.Compute(h);
    }
    tHvh h;
    tRepeatStats s;
};

TEST_F(RepeatStatsTest, RunsAreRecordedWhenTheyEndAndAtTheRangeEnd) {
    // 7: a single hit at 2, then the last three drawings of the range.
    load(pattern(7, "0100111"));
    EXPECT_EQ(s.hits[7], 4);
    EXPECT_EQ(s.lastHit[7], 7);
    EXPECT_EQ(s.runs[7][1], 1);
    EXPECT_EQ(s.runEnd[7][1], 3); // the drawing after the run
    EXPECT_EQ(s.runs[7][3], 1);
    EXPECT_EQ(s.runEnd[7][3], 7); // still open at the range end
    EXPECT_EQ(s.maxRun, 8);       // never below 8
    EXPECT_EQ(s.runCount[3], 1);

    // The same number ending one drawing early: the run of 3 is cut at the range end as a run of 2.
    load(pattern(7, "0100111"), 1, 6);
    EXPECT_EQ(s.runs[7][2], 1);
    EXPECT_EQ(s.runEnd[7][2], 6);
    EXPECT_EQ(s.runs[7][3], 0);
}

TEST_F(RepeatStatsTest, ARunOfSixtyCountsUnderFifty) {
    std::string hits(61, '1');
    hits.back() = '0';
    load(pattern(5, hits));
    EXPECT_EQ(s.runs[5][50], 1);
    EXPECT_EQ(s.runEnd[5][50], 61);
    EXPECT_EQ(s.maxRun, 50);
    EXPECT_EQ(tRepeatStats::RunDrawings(h, 5, 50).size(), 60u);
}

TEST_F(RepeatStatsTest, AmbrevyRoundsHalfUpAndPicksOnlyFreshNumbersBelowTheAverage) {
    // 3: four runs of two, then a single hit in the last drawing of the range: 10 / 4 = 2.5 -> 3.
    // 4: a single hit and two runs of two, the last ending in the range's last drawing: 5, but it stood in
    //    the drawing before the last, so it is no pick.
    // 5: two single hits, the last in the last drawing: Ambrevy 0, never a pick.
    // Drawing 14 lies after the range and holds 3.
    std::vector<std::vector<int>> given(14);
    for (int d : {1, 2, 4, 5, 7, 8, 10, 11, 13, 14})
        given[std::size_t(d - 1)].push_back(3);
    for (int d : {1, 3, 4, 12, 13})
        given[std::size_t(d - 1)].push_back(4);
    for (int d : {6, 13})
        given[std::size_t(d - 1)].push_back(5);
    load(given, 1, 13);
    EXPECT_EQ(s.runs[3][2], 4);
    EXPECT_EQ(s.runs[3][1], 1);
    EXPECT_EQ(s.ratio[3], 3);
    EXPECT_EQ(s.ratio[4], 5);
    EXPECT_EQ(s.ratio[5], 0);
    EXPECT_GE(s.overallRatio, 5); // the fillers hit once at a time
    EXPECT_EQ(s.picks.flags[3], 1);
    EXPECT_EQ(s.picks.flags[4], 0);
    EXPECT_EQ(s.picks.flags[5], 0);
    EXPECT_EQ(s.picks.PickCount, 1);
    EXPECT_EQ(s.picks.CorrectCount, 1); // 3 stands in drawing 14
    EXPECT_EQ(s.picks.first, 1);
    EXPECT_EQ(s.picks.last, 13);
}

TEST_F(RepeatStatsTest, ATwoDrawingRangeGivesOneTransitionFromNone) {
    load({{1, 2}, {1, 2}, {1}}, 1, 2);
    EXPECT_EQ(s.lastRepeats, 2);
    EXPECT_EQ(s.nextRepeats, 1);
    EXPECT_EQ(s.grand, 1);
    EXPECT_EQ(s.trans[0][2], 1);
    EXPECT_EQ(s.rowTotal[0], 1);
    EXPECT_EQ(s.colTotal[2], 1);
    EXPECT_EQ(s.drawingsWith[2], 1);
    EXPECT_EQ(s.sumRepeats, 2);
    EXPECT_EQ(s.LastFollowedCount(6), 0);
    for (const auto& row : s.equalRuns) // the one open run of equal counts is not counted
        for (int k : row)
            EXPECT_EQ(k, 0);

    // A single drawing: nothing to compare.
    load({{1, 2}}, 1, 1);
    EXPECT_EQ(s.grand, 0);
    EXPECT_EQ(s.lastRepeats, 0);
    EXPECT_EQ(s.nextRepeats, -1);
}

TEST_F(RepeatStatsTest, RunsOfEqualRepeatCountsEightAndMoreAreSummed) {
    // Repeat counts from drawing 2 on: 1 x9, then 0, then 1 x3, then 2 (open, not counted).
    std::vector<std::vector<int>> given{{1}};
    for (int i = 0; i < 9; ++i)
        given.push_back({1});
    given.push_back({2});
    given.push_back({2});
    given.push_back({2});
    given.push_back({2, 9});
    given.push_back({2, 9});
    load(given);
    EXPECT_EQ(s.equalRuns[1][9], 1);
    EXPECT_EQ(s.equalRuns[1][8], 0);
    EXPECT_EQ(s.EqualRunsFrom8(1), 1);
    EXPECT_EQ(s.equalRuns[0][1], 1);
    EXPECT_EQ(s.equalRuns[1][3], 1);
    EXPECT_EQ(s.equalRuns[2][1], 0);
    EXPECT_EQ(s.drawingsWith[1], 12);
    EXPECT_EQ(s.trans[1][0], 1);
    EXPECT_EQ(s.trans[0][1], 2); // the first transition counts from 0
    EXPECT_EQ(s.LastFollowedCount(6), 1);
}

TEST_F(RepeatStatsTest, RepeatsCountTheAnalysedNumbersOfTheDrawingBefore) {
    fixture::build(h, QStringLiteral("/tmp/chart5b.hvh"), fixture::Game{5, 1, 39, 0},
                   {{QDate(2024, 1, 1), {1, 2, 3, 4, 5, 9}, 0},
                    {QDate(2024, 1, 2), {1, 2, 9, 10, 11, 12}, 0},
                    {QDate(2024, 1, 3), {9, 13, 14, 0, 0, 12}, 0}});
    h.SetRangeEnd(3);
    h.SetRangeStart(1);
    h.SetBonusMode(bmLeftOut);
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 1), 0); // nothing before the range start
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 2), 2); // 9 stood there only as a bonus number
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 3), 1);
    EXPECT_EQ(tRepeatStats::RepeatedNumbers(h, 2), (std::vector<int>{1, 2}));
    h.SetBonusMode(bmIncluded);
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 2), 3);
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 3), 2);
    h.SetRangeStart(2);
    EXPECT_EQ(tRepeatStats::RepeatsFromPrevious(h, 2), 0);
}

TEST_F(RepeatStatsTest, ThePassCountsTheSameRepeatsAsTheDrawingByDrawingComparison) {
    // Random drawings, some with an empty number, a number twice or a number past 100.
    std::vector<fixture::Draw> draws = fixture::series(kGame, 200, QDate(2020, 1, 1), 1);
    draws[10].numbers[5] = 0;
    draws[11].numbers[2] = 0;
    draws[40].numbers[1] = draws[40].numbers[0];
    draws[41].numbers = draws[40].numbers;
    draws[90].numbers[3] = 120;
    draws[91].numbers[3] = 120;
    fixture::build(h, QStringLiteral("/tmp/chart5c.hvh"), kGame, draws);
    h.SetRangeEnd(200);
    h.SetRangeStart(3);
    s.Compute(h);
    int sum = 0;
    std::array<int, tRepeatStats::MaxRepeat + 1> with{};
    for (int d = 4; d <= 200; ++d) {
        sum += tRepeatStats::RepeatsFromPrevious(h, d);
        ++with[std::size_t(tRepeatStats::RepeatsFromPrevious(h, d))];
    }
    EXPECT_EQ(s.sumRepeats, sum);
    EXPECT_EQ(s.drawingsWith, with);
}

TEST_F(RepeatStatsTest, RunDrawingsListEveryDrawingOfTheRunsOfTheCell) {
    load(pattern(8, "110110110101"));
    EXPECT_EQ(s.runs[8][2], 3);
    EXPECT_EQ(tRepeatStats::RunDrawings(h, 8, 2), (std::vector<int>{1, 2, 4, 5, 7, 8}));
    EXPECT_EQ(tRepeatStats::RunDrawings(h, 8, 1), (std::vector<int>{10, 12}));
    EXPECT_EQ(tRepeatStats::RunDrawings(h, 8, 0), (std::vector<int>{1, 2, 4, 5, 7, 8, 10, 12}));
    EXPECT_TRUE(tRepeatStats::RunDrawings(h, 8, 3).empty());
}

struct PercentCase {
    int value, total;
    const char* text;
};

class PercentOfTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentOfTest, ShowsOneDecimal) {
    EXPECT_EQ(PercentOf(GetParam().value, GetParam().total), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentOfTest,
                         ::testing::Values(PercentCase{1, 3, "33.3%"}, PercentCase{2, 3, "66.7%"},
                                           PercentCase{3, 3, "100%"}, PercentCase{9999, 10000, "100.0%"},
                                           PercentCase{1, 8, "12.5%"}, PercentCase{1, 1000, "0.1%"},
                                           PercentCase{0, 5, "-"}, PercentCase{5, 0, "-"}));

} // namespace
