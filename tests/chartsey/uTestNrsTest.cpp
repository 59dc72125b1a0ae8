// The number-group score record: the sorted group, filling from a count-prefixed list, the per-k
// histogram, the comparison of two scores, and the best/worst search against the plain CalcScore loop.
#include "../core/HistoryFixture.h"
#include "TarqNumbers.h"
#include "uTestNrs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<int> members(const tTestNumbers& t) {
    std::vector<int> out;
    for (int i = 1; i <= t.count; ++i) out.push_back(t.list[std::size_t(i)]);
    return out;
}

class TestNrs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& numbers) {
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), numbers[i], 0});
        fixture::build(h, tmp.path() + QStringLiteral("/g.hvh"), game, draws);
        h.SetRangeEnd(int(numbers.size()));
        h.SetRangeStart(1);
    }
    tTestNumbers group(std::initializer_list<int> nrs) {
        tTestNumbers t;
        TestNrsInit(t, h);
        for (int n : nrs) TestNrsAdd(t, n);
        return t;
    }
    QTemporaryDir tmp;
    tHvh h;
};

TEST(TestNrsRecord, AddKeepsTheGroupSortedAndRefusesRepeatsZeroAndA101stNumber) {
    tTestNumbers t;
    EXPECT_TRUE(TestNrsAdd(t, 30));
    EXPECT_TRUE(TestNrsAdd(t, 12));
    EXPECT_TRUE(TestNrsAdd(t, 45));
    EXPECT_FALSE(TestNrsAdd(t, 12));
    EXPECT_FALSE(TestNrsAdd(t, 0));
    EXPECT_EQ(members(t), (std::vector<int>{12, 30, 45}));
    EXPECT_EQ(t.list[0], 3);
    EXPECT_TRUE(t.set.test(12) && t.set.test(30) && t.set.test(45));

    TestNrsRemove(t, 30);
    EXPECT_EQ(members(t), (std::vector<int>{12, 45}));
    EXPECT_EQ(t.list[0], 2);
    EXPECT_EQ(t.list[3], 0);
    EXPECT_FALSE(t.set.test(30));
    TestNrsRemove(t, 30); // not a member: nothing
    EXPECT_EQ(t.count, 2);

    tTestNumbers full;
    for (int n = 100; n >= 1; --n) ASSERT_TRUE(TestNrsAdd(full, n));
    EXPECT_FALSE(TestNrsAdd(full, 101));
    EXPECT_EQ(full.list[1], 1);
    EXPECT_EQ(full.list[100], 100);
}

TEST(TestNrsRecord, FillStopsAtTheFirstRefusedNumber) {
    std::array<std::uint8_t, 101> list{};
    list[0] = 4;
    list[1] = 3;
    list[2] = 7;
    list[3] = 0;
    list[4] = 9;
    tTestNumbers t;
    TestNrsAdd(t, 50); // cleared first
    TestNrsFill(t, list);
    EXPECT_EQ(members(t), (std::vector<int>{3, 7}));
}

TEST(TestNrsRecord, CalcScoreWithoutAHistoryFails) {
    tTestNumbers t;
    try {
        CalcScore(t, 1, 10, 0);
        FAIL() << "no exception";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "CalcScore - hvh not assigned");
    }
}

TEST(TestNrsRecord, CompareScoresFromTheGroupsCountDown) {
    tTestNumbers a, b;
    TestNrsAdd(a, 1);
    TestNrsAdd(a, 2);
    a.histogram = {5, 3, 1};
    b.histogram = {9, 3, 1};
    EXPECT_EQ(CompareScores(a, b), 0) << "counter 0 is not compared for a non-empty group";
    b.histogram = {5, 4, 1};
    EXPECT_EQ(CompareScores(a, b), -1);
    EXPECT_EQ(CompareScores(b, a), 0) << "b's count (0) compares counter 0 only";
    b.histogram = {5, 1, 2};
    EXPECT_EQ(CompareScores(a, b), -1) << "the highest differing k decides";
    tTestNumbers empty, other;
    empty.histogram = {4, 7};
    other.histogram = {6, 0};
    EXPECT_EQ(CompareScores(empty, other), -2);
    other.histogram = {4, 0};
    EXPECT_EQ(CompareScores(empty, other), 0);
}

TEST_F(TestNrs, CalcScoreCountsTheRangeLeavesTheSkipOutAndCountsASharedPoolRepeatTwice) {
    // Two main numbers and one bonus number from the main pool: positions 3.
    load(fixture::Game{2, 1, 10, 0}, {{1, 2, 3}, {1, 4, 1}, {5, 6, 7}, {2, 3, 1}});
    tTestNumbers t = group({1, 2});
    EXPECT_EQ(t.positions, 3);
    CalcScore(t, 1, 4, 0);
    EXPECT_EQ(t.histogram[0], 1u);
    EXPECT_EQ(t.histogram[1], 0u);
    EXPECT_EQ(t.histogram[2], 3u) << "drawing 2 holds 1 twice";
    CalcScore(t, 1, 4, 2);
    EXPECT_EQ(t.histogram[2], 2u);
    CalcScore(t, 3, 4, 0);
    EXPECT_EQ(t.histogram[0] + t.histogram[2], 2u);

    // A separate bonus pool leaves the bonus positions out.
    load(fixture::Game{2, 1, 10, 0x40}, {{1, 3, 2}});
    ASSERT_TRUE(h.HasSeparateBonusPool());
    tTestNumbers s = group({1, 2});
    EXPECT_EQ(s.positions, 2);
    CalcScore(s, 1, 1, 0);
    EXPECT_EQ(s.histogram[1], 1u);
}

TEST_F(TestNrs, PickNumberOnAHandFixtureWithTiesAndTheAllCoveredCase) {
    // 1..5 of 5, two numbers a drawing. Group {1}.
    load(fixture::Game{2, 0, 5, 0}, {{1, 2}, {1, 3}, {2, 4}, {3, 5}, {2, 5}});
    tTestNumbers g = group({1});
    tTestNumbers rec;
    // With 2 added, drawings by matches: 0: {3,5}; 1: {1,3},{2,4},{2,5}; 2: {1,2}. With 3: 2 at k=2
    // ({1,3}) and 2 at k=1 ({1,2},{3,5}) ... 2 and 3 tie at k=2 (one each), 2 has more at k=1.
    EXPECT_EQ(TestNrsPickNumber(g, 1, 5, 5, true, &rec), 2);
    EXPECT_EQ(rec.count, 2);
    EXPECT_EQ(rec.histogram[2], 1u);
    EXPECT_EQ(rec.histogram[1], 3u);
    // Worst: 4 and 5 never share a drawing with 1; 4 is in one drawing, 5 in two: 4 fewest at k=1.
    EXPECT_EQ(TestNrsPickNumber(g, 1, 5, 5, false), 4);

    // A tie keeps the lower number: two symmetric candidates.
    load(fixture::Game{2, 0, 4, 0}, {{1, 2}, {1, 3}});
    g = group({1});
    EXPECT_EQ(TestNrsPickNumber(g, 1, 2, 4, true), 2);
    EXPECT_EQ(TestNrsPickNumber(g, 1, 2, 4, false), 4);

    // Every candidate covers every drawing: the search restarts from the first candidate.
    load(fixture::Game{3, 0, 3, 0}, {{1, 2, 3}, {3, 2, 1}});
    g = group({});
    EXPECT_EQ(TestNrsPickNumber(g, 1, 2, 3, true), 1);
    // No numbers left to try.
    g = group({1, 2, 3});
    EXPECT_EQ(TestNrsPickNumber(g, 1, 2, 3, true), 0);
    EXPECT_EQ(TestNrsPickNumber(g, 1, 2, 3, false), 0);
}

// The one-pass search against the plain loop: each candidate added, CalcScore'd and compared.
int plainPick(tTestNumbers candidate, int first, int last, int highest, bool best, tTestNumbers& out) {
    tTestNumbers chosenRec = candidate;
    TestNrsClear(chosenRec);
    if (!best) chosenRec.histogram.fill(0xFFFFFFFFu);
    int chosen = 0, firstCand = 0;
    tTestNumbers firstRec;
    auto run = [&](int from) {
        for (int i = from; i <= highest; ++i) {
            if (!TestNrsAdd(candidate, i)) continue;
            CalcScore(candidate, first, last, 0);
            if (!firstCand) { firstCand = i; firstRec = candidate; }
            const auto c = CompareScores(chosenRec, candidate);
            if (best ? c < 0 : c > 0) { chosenRec = candidate; chosen = i; }
            TestNrsRemove(candidate, i);
        }
    };
    run(1);
    if (!chosen && firstCand) { chosenRec = firstRec; chosen = firstCand; run(firstCand + 1); }
    out = chosenRec;
    return chosen;
}

TEST_F(TestNrs, PickNumberMatchesThePlainCalcScoreLoopOnRandomHistories) {
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        const bool shared = round % 3 == 0;
        const fixture::Game game{5, shared ? 1 : 0, 20, 0};
        std::vector<std::vector<int>> draws;
        for (int d = 0; d < 60; ++d) {
            std::vector<int> nrs;
            for (int p = 0; p < game.n + game.b; ++p) nrs.push_back(int(rng() % 21)); // repeats and 0s
            draws.push_back(nrs);
        }
        load(game, draws);
        tTestNumbers g;
        TestNrsInit(g, h);
        for (int k = 0; k < round % 5; ++k) TestNrsAdd(g, int(rng() % 20) + 1);
        for (bool best : {true, false}) {
            tTestNumbers fast, plain;
            const int a = TestNrsPickNumber(g, 11, 55, 20, best, &fast);
            const int b = plainPick(g, 11, 55, 20, best, plain);
            ASSERT_EQ(a, b) << round << best;
            EXPECT_EQ(fast.histogram, plain.histogram) << round << best;
        }
    }
}

} // namespace
