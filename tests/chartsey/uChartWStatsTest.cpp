// Chart W's bounds, the four choosing methods on hand-made rankings and scripted draws, the texts of the
// chosen numbers and the match counts over a small history.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartW.h"

#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Builds a record with both sets as given, even when a number is in both, which lets the tests
// check how Setup settles that. The stamp is needed: a record without one counts as having no
// picks, and Choose then takes nothing.
tPicksRecord recordWith(std::initializer_list<int> forced, std::initializer_list<int> excluded) {
    tPicksRecord r{};
    picks::SetRecordLast(r, 10);
    tNumberSet13 yes;
    tNumberSet13 no;
    for (int n : forced)
        yes.Include(n);
    for (int n : excluded)
        no.Include(n);
    picks::SetSlotSet(r, picks::kForcedSlot, yes);
    picks::SetSlotSet(r, picks::kExcludedSlot, no);
    return r;
}

// A ranking keeps its length in byte 0 and the numbers from byte 1 on, best first, so an all-zero
// one is empty.
tRanking rankingOf(const std::vector<int>& numbers) {
    tRanking r{};
    r[0] = std::uint8_t(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        r[i + 1] = std::uint8_t(numbers[i]);
    return r;
}

// Gives 1, 2, 3 and so on up to highest; used as a ranking, it makes a number's rank equal to the
// number itself.
std::vector<int> descending(int highest) {
    std::vector<int> v;
    for (int n = 1; n <= highest; ++n)
        v.push_back(n);
    return v;
}

TEST(ChartWBounds, ForcedAndExcludedNumbersSetTheLowestAndHighestCount) {
    tChartWStats s;
    s.Setup(recordWith({4, 9, 30}, {}), rankingOf(descending(49)), 49, 6);
    // The lowest count is the larger of the drawing's size plus one and the forced numbers: 6 + 1
    // = 7 beats three forced here, while the nine forced below beat 7.
    EXPECT_EQ(s.LowestCount(), 7);
    EXPECT_EQ(s.HighestCount(), 49);
    EXPECT_EQ(s.BoundsHint(QStringLiteral("Lotto")),
              QStringLiteral("6 numbers can only make one combination. The fewest numbers that can be wheeled is "
                             "one more than that, (for Lotto it's 7 numbers)."));
    s.Setup(recordWith({1, 2, 3, 4, 5, 6, 7, 8, 9}, {}), rankingOf(descending(49)), 49, 6);
    EXPECT_EQ(s.LowestCount(), 9);
    EXPECT_TRUE(s.BoundsHint(QString()).startsWith(QStringLiteral("You have 9 forced numbers chosen.")));
    // A number both forced and excluded counts as forced only.
    s.Setup(recordWith({5}, {5, 10, 11, 12, 13, 14}), rankingOf(descending(49)), 49, 6);
    EXPECT_EQ(s.ExcludedCount(), 5);
    // Of the six excluded numbers 5 drops out as forced, which leaves 49 - 5 = 44 to choose from.
    EXPECT_EQ(s.HighestCount(), 44);
    EXPECT_TRUE(s.BoundsHint(QString()).endsWith(
        QStringLiteral("\n\nYou have 5 numbers that are excluded from use so the largest wheel using what's left is "
                       "44 numbers. You can clear or change those in chart V.")));
    // Setup alone asks for nothing; the count is set by Choose.
    EXPECT_EQ(s.PickCount(), 0);
}

TEST(ChartWChoose, ScoreboardBalancedSkipsANumberOutOfBalanceAndRetakesItOnTheNextPass) {
    tChartWStats s;
    // H 10, split 5: after 1 and 3, odd 5 is skipped and so is low 2; 8 is taken; the next pass takes 5.
    s.Setup(recordWith({}, {}), rankingOf({1, 3, 5, 2, 8}), 10, 3);
    // 5 would have made three odd numbers against no even one. Once 8 is in, it makes three
    // against one, which is accepted, and the same goes for low against high.
    s.Choose(4, tChartWStats::mScoreboardBalanced);
    EXPECT_EQ(s.Chosen(), (std::vector<int>{1, 3, 8, 5}));
    EXPECT_EQ(s.OddCount(), 3);
    EXPECT_EQ(s.LowCount(), 3);
    // Forced numbers first, ascending; an excluded number is never taken.
    s.Setup(recordWith({9, 2}, {1}), rankingOf({1, 3, 5, 2, 8, 9, 10, 4}), 10, 3);
    s.Choose(5, tChartWStats::mScoreboardBalanced);
    // The forced 2 and 9 count towards the balance from the start: one odd, one even, one low, one
    // high. So 3 and 5 both pass at once, and no second pass is needed for 5.
    EXPECT_EQ(s.Chosen(), (std::vector<int>{2, 9, 3, 5, 8}));
}

TEST(ChartWChoose, NotBalancedTakesTheRankingsFirstNumbersAsTheyStand) {
    tChartWStats s;
    s.Setup(recordWith({7}, {1}), rankingOf({7, 3, 5, 9, 2, 1}), 10, 3);
    s.Choose(4, tChartWStats::mScoreboardNotBalanced);
    // 7 is both forced and first in the ranking, and is taken once.
    EXPECT_EQ(s.Chosen(), (std::vector<int>{7, 3, 5, 9}));
    s.Choose(9, tChartWStats::mScoreboardNotBalanced); // the ranking holds six
    // This method relies on the ranking's order and does not look at the exclusions: 1 is
    // excluded, yet it is taken when the count reaches down to it.
    EXPECT_EQ(s.Chosen(), (std::vector<int>{7, 3, 5, 9, 2, 1}));
    // PickCount keeps the number asked for, which can be more than the numbers chosen.
    EXPECT_EQ(s.PickCount(), 9);
}

TEST(ChartWChoose, RandomWeightedAcceptsTheTopWithChance80AndTheBottomWith20) {
    // The chance falls in a straight line from 80 to 20 over the ranks: rank 2 of 49 gives 80 - 60
    // / 48 = 78.75, rounded to 79. A ranking of one number has no such line and gives 80.
    const std::pair<int, int> chances[] = {{1, 80}, {49, 20}, {25, 50}, {2, 79}};
    for (const auto& [p, chance] : chances)
        EXPECT_EQ(tChartWStats::Chance(p, 49), chance) << p;
    EXPECT_EQ(tChartWStats::Chance(1, 1), 80);

    // Scripted draws: a number (bound H) then the chance (bound 100).
    struct Case {
        int number;
        std::vector<int> percent; // the chance draws until accepted
    };
    // A draw is accepted when it is below the chance: for rank 1, 80 is refused and 79 accepted;
    // for rank 10 of 10, 20 is refused and 19 accepted.
    for (const Case& c : {Case{1, {80, 79}}, Case{10, {20, 19}}}) {
        std::deque<int> percents(c.percent.begin(), c.percent.end());
        int draws = 0;
        tChartWStats s;
        // The function given returns 0 to bound - 1, so the number drawn is one more than its
        // answer. The two kinds of draw are told apart by the bound, which works because the
        // highest number here is 10 and not 100.
        s.SetRandom([&](int bound) {
            if (bound == 100) {
                ++draws;
                const int v = percents.front();
                percents.pop_front();
                return v;
            }
            return c.number - 1;
        });
        s.Setup(recordWith({}, {}), rankingOf(descending(10)), 10, 0);
        s.Choose(1, tChartWStats::mRandomWeighted);
        EXPECT_EQ(s.Chosen(), std::vector<int>{c.number});
        EXPECT_EQ(draws, 2) << c.number;
    }
}

TEST(ChartWChoose, MethodsStopWithFewerWhenNoNumberIsLeftToTake) {
    std::vector<int> all = descending(49);
    std::initializer_list<int> none{};
    tChartWStats s;
    // Goes through all four methods by value, since each must end with fewer numbers than asked
    // instead of searching on without end.
    for (int method = 0; method <= 3; ++method) {
        // Every number excluded: only the forced one.
        tPicksRecord r = recordWith({7}, {});
        tNumberSet13 no;
        for (int n = 1; n <= 49; ++n)
            if (n != 7) no.Include(n);
        picks::SetSlotSet(r, picks::kExcludedSlot, no);
        s.Setup(r, rankingOf({7}), 49, 6);
        s.Choose(10, method);
        EXPECT_EQ(s.Chosen(), std::vector<int>{7}) << method;
        // An empty ranking: the scoreboard methods find nothing; the balanced random one still draws.
        s.Setup(recordWith(none, none), tRanking{}, 49, 6);
        s.Choose(8, method);
        EXPECT_EQ(s.TakenCount(), method == 3 ? 8 : 0) << method;
    }
    // Balance alone running out: with only odd numbers left the third is refused.
    tPicksRecord r = recordWith({}, {});
    tNumberSet13 no;
    for (int n = 2; n <= 10; n += 2)
        no.Include(n);
    picks::SetSlotSet(r, picks::kExcludedSlot, no);
    s.Setup(r, rankingOf(descending(10)), 10, 3);
    s.Choose(6, tChartWStats::mBalancedRandom);
    // Two odd numbers are let through; a third would make three against none, and no even number
    // is left to even it out.
    EXPECT_EQ(s.TakenCount(), 2);
    // Without picks nothing is chosen.
    s.Setup(tPicksRecord{}, rankingOf(all), 49, 6);
    s.Choose(8, tChartWStats::mScoreboardNotBalanced);
    EXPECT_EQ(s.TakenCount(), 0);
}

TEST(ChartWTexts, MemoNoteAndTheListForTheWheel) {
    tChartWStats s;
    s.Setup(recordWith({}, {}), rankingOf(descending(49)), 49, 6);
    s.Choose(16, tChartWStats::mScoreboardNotBalanced);
    EXPECT_TRUE(s.MemoText().startsWith(QStringLiteral("01-02-03-")));
    // The first line breaks after 14 numbers, as it also holds the heading.
    EXPECT_EQ(s.NoteText(), QStringLiteral("Your Best 16 numbers: 01,02,03,04,05,06,07,08,09,10,11,12,13,14,"
                                           "\n15,16"));
    s.Choose(36, tChartWStats::mScoreboardNotBalanced);
    // Later lines take 20: with 36 numbers the breaks come after the 14th and the 34th, leaving 35
    // and 36 on the third line.
    EXPECT_EQ(s.NoteText().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(s.NoteText().contains(QStringLiteral(",34,\n35,36")));
    const tPickBytes bytes = s.ListBytes();
    // The list has the same layout as a ranking: the count first, then the numbers, then zeros.
    EXPECT_EQ(bytes[0], 36);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[36], 36);
    EXPECT_EQ(bytes[37], 0);
}

TEST(ChartWMatches, CountsTheRangesDrawingsByChosenNumbersHeld) {
    QTemporaryDir tmp;
    tHvh h;
    const QDate d(2024, 1, 1);
    fixture::build(h, tmp.filePath(QStringLiteral("g.hvh")), fixture::Game{3, 0, 10, 0},
                   {{d, {1, 2, 3}}, {d.addDays(1), {1, 5, 6}}, {d.addDays(2), {7, 8, 9}}, {d.addDays(3), {1, 2, 9}}});
    tChartWStats s;
    s.Setup(recordWith({}, {}), rankingOf({1, 2, 3, 4}), 10, 3);
    s.ComputeMatches(h);
    EXPECT_EQ(s.Matches(0), 4); // nothing chosen: the whole range under 0
    s.Choose(4, tChartWStats::mScoreboardNotBalanced);
    // The counts are not kept up to date by Choose or by a new range, so ComputeMatches runs again
    // after both. With 1 to 4 chosen the four drawings hold 3, 1, 0 and 2 of them, one drawing
    // under each count.
    s.ComputeMatches(h);
    EXPECT_EQ(s.Matches(0), 1);
    EXPECT_EQ(s.Matches(1), 1);
    EXPECT_EQ(s.Matches(2), 1);
    EXPECT_EQ(s.Matches(3), 1);
    h.SetRangeStart(2);
    s.ComputeMatches(h);
    // Drawing 1 is out of the range now, and the counts again add up to the drawings left, 3.
    EXPECT_EQ(s.Matches(0) + s.Matches(1) + s.Matches(2) + s.Matches(3), 3);
}

} // namespace
