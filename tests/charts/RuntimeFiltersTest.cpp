// The run-time filters without widgets: astrological periods, tallies and proposals, and applying each kind
// of filter to the history in memory.
#include "../core/HistoryFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "uRuntimeFilters.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

// Builds small histories with known dates and numbers, runs the filters on them and checks what is
// left. A tRuntimeFilters works on the history it was given: Tally counts the active range,
// CountKept measures a choice, and Apply replaces the drawings in that same history, so the tests
// read the outcome from the history itself. Drawings are numbered from 1 and renumbered after a
// filter, which is why kept drawings are mostly recognised by their dates.
const fixture::Game kGame{6, 0, 49, 0};

// count daily drawings from Monday 1 January 2024.
void daily(tHvh& h, int count, const fixture::Game& game = kGame) {
    // With one drawing a day, drawing i falls on day i of the year: drawing 31 is 31 January,
    // drawing 32 is 1 February. The tests below count on this.
    fixture::build(h, testsupport::homeDir() + QStringLiteral("/filters.hvh"), game,
                   fixture::series(game, count, QDate(2024, 1, 1), 1));
}

std::vector<QDate> datesOf(const tHvh& h) {
    std::vector<QDate> dates;
    for (int i = 1; i <= h.DrawingCount(); ++i)
        dates.push_back(h.DrawingDate(i));
    return dates;
}

// Fills only the kind and the chosen set. Filters that need limits, a list of sums or a group size
// get those fields set by the caller afterwards.
tFilterChoice setChoice(int filter, std::initializer_list<int> values) {
    tFilterChoice c;
    c.Filter = filter;
    for (int v : values)
        c.Chosen.Include(v);
    return c;
}

} // namespace

TEST(RuntimeFilters, AstroPeriodsTurnOnTheirFirstDays) {
    // The cases mostly come in pairs, the last day of one period and the first of the next: 19
    // January is still 10, 20 January is 11. Numbering starts at 21 March, and period 10 runs
    // across the new year, so 22 December and 1 January share it.
    struct Case {
        int month, day, index;
    } cases[] = {{1, 19, 10}, {1, 20, 11}, {2, 18, 11}, {2, 19, 12}, {3, 20, 12},  {3, 21, 1},
                 {6, 21, 4},  {7, 22, 4},  {7, 23, 5},  {12, 21, 9}, {12, 22, 10}, {1, 1, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(AstroIndex(c.month, c.day), c.index) << c.month << "/" << c.day;
    EXPECT_EQ(AstroName(10), QStringLiteral("Capricorn"));
    EXPECT_EQ(AstroStart(11), 276);
}

TEST(RuntimeFilters, TalliesCountTheActiveRangeOnly) {
    tHvh h;
    daily(h, 40);
    h.SetRangeEnd(35);
    h.SetRangeStart(8); // Monday 8 January .. Sunday 4 February: four whole weeks
    tRuntimeFilters f(h);
    f.Tally();
    const tFilterTallies& t = f.Tallies();
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(t.Weekdays[d], 4) << d;
    // Drawings 8 to 31 lie in January, which makes 24, and drawings 32 to 35 in February.
    EXPECT_EQ(t.Months[1], 24);
    EXPECT_EQ(t.Months[2], 4);
    // The range crosses one period border: 8 to 19 January gives 12 drawings, 20 January to 4
    // February gives 16.
    EXPECT_EQ(t.Astro[10] + t.Astro[11], 28);
    EXPECT_EQ(t.Ballsets[0], 28);
    int sums = 0, lows = 0;
    // SumList names the sums that occur. Adding up their tallies gives 28 only if no drawing's sum
    // is missing from the list and none is listed twice.
    for (int s : t.SumList) {
        sums += t.Sums[s];
        EXPECT_GE(s, t.LowestSum);
        EXPECT_LE(s, t.HighestSum);
    }
    for (int c : t.Lows)
        lows += c;
    EXPECT_EQ(sums, 28);
    EXPECT_EQ(lows, 28);
    EXPECT_TRUE(std::is_sorted(t.SumList.begin(), t.SumList.end()));
    EXPECT_EQ(f.SumRangeCount(t.LowestSum, t.HighestSum), 28);

    // The proposed sums hold at least 70% of the range, around the middle sum 150 of 6 from 49.
    const tSumWindow w = f.DefaultSumRange();
    // 70% of 28 is 19.6, cut to 19.
    EXPECT_GE(w.Total, 19);
    EXPECT_LE(w.Low, 150);
    EXPECT_GE(w.High, 150);
    EXPECT_EQ(w.Total, f.SumRangeCount(w.Low, w.High));
}

// 70% of 170 drawings is 119: 118 drawings on the middle sum are not enough, so the window widens to the
// next sum that holds drawings.
TEST(RuntimeFilters, DefaultSumRangeTargetIsSeventyPercentTruncated) {
    std::vector<fixture::Draw> draws;
    // The first 118 drawings add up to 150, the other 52 to 160.
    for (int i = 0; i < 170; ++i)
        draws.push_back({QDate(2024, 1, 1).addDays(i), i < 118 ? std::vector<int>{20, 21, 22, 23, 30, 34}
                                                               : std::vector<int>{20, 21, 22, 23, 30, 44}});
    tHvh h;
    fixture::build(h, testsupport::homeDir() + QStringLiteral("/seventy.hvh"), kGame, draws);
    tRuntimeFilters f(h);
    f.Tally();
    const tSumWindow w = f.DefaultSumRange();
    // The window grows by the same step on both sides of 150, so reaching 160 also moves the lower
    // end to 140, where no drawing lies.
    EXPECT_EQ(w.Low, 140);
    EXPECT_EQ(w.High, 160);
    EXPECT_EQ(w.Total, 170);
}

TEST(RuntimeFilters, DefaultSumRangeStopsAtTheEdgesOfTheSums) {
    // Empty drawings have the sum 0, which no tally counts: the window widens to every sum and stops.
    tHvh h;
    // The third drawing has the sum 21 and is the only one tallied. 70% of 3 is cut to 2, a target
    // that one drawing can never meet.
    fixture::build(
        h, testsupport::homeDir() + QStringLiteral("/empty.hvh"), kGame,
        {{QDate(2024, 1, 1), {}}, {QDate(2024, 1, 2), {}}, {QDate(2024, 1, 3), {1, 2, 3, 4, 5, 6}}});
    tRuntimeFilters f(h);
    f.Tally();
    const tSumWindow w = f.DefaultSumRange();
    EXPECT_EQ(w.Low, 0);
    EXPECT_EQ(w.High, kMaxSum);
    EXPECT_EQ(w.Total, 1);
}

TEST(RuntimeFilters, WeekdayFilterKeepsTheChosenDaysOfTheRangeAsATemporaryCopy) {
    const QString path = testsupport::homeDir() + QStringLiteral("/weekdays.hvh");
    tHvh h;
    fixture::build(h, path, kGame, fixture::series(kGame, 60, QDate(2024, 1, 1), 1));
    // The file is written while the history is still complete, to have bytes to compare with after
    // the filter.
    ASSERT_TRUE(h.SaveToFile());
    const QByteArray onDisk = testsupport::readAll(path);
    h.SetRangeEnd(50);
    h.SetRangeStart(11);

    tRuntimeFilters f(h);
    ASSERT_TRUE(f.Apply(setChoice(fWeekdays, {3, 6}))); // Wednesday and Saturday
    // 11 Jan (Thursday) .. 19 Feb: Wednesdays 17, 24, 31 Jan, 7, 14 Feb; Saturdays 13, 20, 27 Jan, 3, 10, 17
    // Feb.
    ASSERT_EQ(h.DrawingCount(), 11);
    for (const QDate& d : datesOf(h))
        EXPECT_TRUE(d.dayOfWeek() == 3 || d.dayOfWeek() == 6) << d.toString().toStdString();
    EXPECT_EQ(h.DrawingDate(1), QDate(2024, 1, 13));
    EXPECT_EQ(h.DrawingDate(11), QDate(2024, 2, 17));
    // The kept drawings are renumbered from 1 and the range is set to all of them; the old limits
    // 11 and 50 would no longer fit.
    EXPECT_EQ(h.RangeFirst(), 1);
    EXPECT_EQ(h.RangeLast(), 11);
    EXPECT_FALSE(h.RangeIsLastN());
    EXPECT_TRUE(h.IsTemporary());
    EXPECT_TRUE(h.IsReadOnly());
    // Apply leaves fresh tallies of the kept drawings behind; no call of Tally comes before this.
    EXPECT_EQ(f.Tallies().Weekdays[3] + f.Tallies().Weekdays[6], 11);

    // A filtered copy is never written.
    EXPECT_FALSE(h.SaveToFile());
    EXPECT_EQ(testsupport::readAll(path), onDisk);
}

TEST(RuntimeFilters, ChoicesThatKeepNoneOrEveryDrawingChangeNothing) {
    tHvh h;
    daily(h, 21);
    const std::vector<QDate> before = datesOf(h);
    tRuntimeFilters f(h);
    f.Tally();
    // No weekday, no number and ballset 5, which no drawing carries, keep nothing. All seven
    // weekdays and drawings 1 to 21 of 21 keep everything.
    const tFilterChoice cases[] = {setChoice(fWeekdays, {}), setChoice(fWeekdays, {1, 2, 3, 4, 5, 6, 7}),
                                   setChoice(fBallsets, {5}), setChoice(fNumbers, {}), [] {
                                       tFilterChoice c;
                                       c.Filter = fDrawRange;
                                       c.Low = 1, c.High = 21;
                                       return c;
                                   }()};
    for (const tFilterChoice& c : cases) {
        EXPECT_FALSE(f.Apply(c)) << c.Filter;
        EXPECT_EQ(datesOf(h), before);
        EXPECT_FALSE(h.IsTemporary());
    }
}

TEST(RuntimeFilters, GroupPositionsCountFromTheStartingDrawing) {
    // Positions start at 0: drawings 1, 4, 7 and 10 are the first of their groups, so position 0
    // gets 4 and the others 3. An end before the start still gives one entry per position, all
    // zero.
    EXPECT_EQ(GroupCounts(1, 10, 3), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(GroupCounts(5, 4, 2), (std::vector<int>{0, 0}));

    // A drawing's position is its distance from the start modulo the size. In the last case,
    // starting at 5 with size 4, drawings 6 and 10 have position 1, and 8 and 12 have position 3.
    struct Case {
        int start, end, size;
        std::initializer_list<int> positions;
        std::vector<int> kept; // day of January of each kept drawing
    } cases[] = {
        {1, 30, 3, {0}, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28}},
        {1, 28, 3, {0}, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28}}, // the ending drawing counts
        {5, 12, 4, {1, 3}, {6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        tHvh h;
        daily(h, 31);
        tFilterChoice choice = setChoice(fGroups, c.positions);
        choice.Start = c.start, choice.End = c.end, choice.Size = c.size;
        tRuntimeFilters f(h);
        ASSERT_TRUE(f.Apply(choice));
        std::vector<int> days;
        // The 31 drawings fill January, so the day is the number a drawing had before it was
        // renumbered.
        for (const QDate& d : datesOf(h))
            days.push_back(d.day());
        EXPECT_EQ(days, c.kept) << c.start << ".." << c.end << " by " << c.size;
    }
}

TEST(RuntimeFilters, NumbersFilterWantsAsManyChosenNumbersAsTheDrawingHolds) {
    tHvh h;
    const QDate d(2024, 1, 1);
    fixture::build(h, testsupport::homeDir() + QStringLiteral("/numbers.hvh"), kGame,
                   {{d, {1, 2, 3, 4, 5, 6}},
                    {d.addDays(1), {1, 2, 3, 4, 5, 40}},
                    {d.addDays(2), {3, 4, 5, 6, 7, 8}},
                    {d.addDays(3), {10, 20, 30, 40, 41, 42}},
                    {d.addDays(4), {1, 3, 5, 7, 2, 9}}});
    tRuntimeFilters f(h);
    const tFilterChoice eight = setChoice(fNumbers, {1, 2, 3, 4, 5, 6, 7, 8});
    // Eight are chosen but a drawing holds six, so all six must be among them. The second and the
    // last drawing have five each and fall out through 40 and 9.
    EXPECT_EQ(f.NumbersMatchCount(eight.Chosen), 2);
    EXPECT_EQ(f.NumbersMatchCount(setChoice(fNumbers, {40}).Chosen), 2); // one chosen: one of it suffices
    // An empty choice needs no hits at all, yet it counts as matching nothing, not everything.
    EXPECT_EQ(f.NumbersMatchCount(tNumberSet128{}), 0);
    ASSERT_TRUE(f.Apply(eight));
    EXPECT_EQ(datesOf(h), (std::vector<QDate>{d, d.addDays(2)}));
}

TEST(RuntimeFilters, FiltersStackOnTheDrawingsInMemory) {
    tHvh h;
    daily(h, 70);
    tRuntimeFilters f(h);
    ASSERT_TRUE(f.Apply(setChoice(fMonths, {2})));
    EXPECT_EQ(h.DrawingCount(), 29);
    tFilterChoice range;
    range.Filter = fDrawRange;
    // These numbers refer to what the month filter left: drawing 3 is now 3 February, no longer 3
    // January.
    range.Low = 3, range.High = 9;
    ASSERT_TRUE(f.Apply(range));
    EXPECT_EQ(h.DrawingCount(), 7);
    EXPECT_EQ(h.DrawingDate(1), QDate(2024, 2, 3));
    ASSERT_TRUE(f.Apply(setChoice(fDays, {4, 5})));
    EXPECT_EQ(datesOf(h), (std::vector<QDate>{QDate(2024, 2, 4), QDate(2024, 2, 5)}));
}

TEST(RuntimeFilters, SumAndCountFiltersKeepTheirValues) {
    tHvh h;
    daily(h, 50);
    tRuntimeFilters f(h);
    f.Tally();
    const tFilterTallies t = f.Tallies();

    tFilterChoice sums;
    sums.Filter = fSums;
    sums.Sums = {t.SumList.front(), t.SumList.back()};
    tFilterChoice window;
    window.Filter = fSumRange;
    // The list is in ascending order, so Low is below High. The indexes need at least 11 different
    // sums among the 50 drawings.
    window.Low = t.SumList[3], window.High = t.SumList[10];
    tFilterChoice lows = setChoice(fLowCounts, {2, 3});
    tFilterChoice odds = setChoice(fOddCounts, {0, 1, 2});

    // CountKept leaves the history alone, so all four choices are measured against the same
    // tallies of 50 drawings.
    EXPECT_EQ(f.CountKept(sums), t.Sums[sums.Sums[0]] + t.Sums[sums.Sums[1]]);
    EXPECT_EQ(f.CountKept(window), f.SumRangeCount(window.Low, window.High));
    EXPECT_EQ(f.CountKept(lows), t.Lows[2] + t.Lows[3]);
    EXPECT_EQ(f.CountKept(odds), t.Odds[0] + t.Odds[1] + t.Odds[2]);

    ASSERT_TRUE(f.Apply(window));
    for (int i = 1; i <= h.DrawingCount(); ++i) {
        // The numbers are stored one byte each. Adding them from the record checks the filter
        // without relying on its own tallies.
        const std::uint8_t* rec = h.DrawingRecord(i) + hvhrec::Numbers;
        const int sum = rec[0] + rec[1] + rec[2] + rec[3] + rec[4] + rec[5];
        EXPECT_GE(sum, window.Low);
        EXPECT_LE(sum, window.High);
    }
}

TEST(RuntimeFilters, StoredBallsetFilterKeepsItsBallsets) {
    tHvh h;
    std::vector<fixture::Draw> draws = fixture::series(kGame, 12, QDate(2024, 1, 1), 1);
    // Ballsets 1 to 4 take turns, three drawings each.
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i].ballset = int(i % 4) + 1;
    fixture::build(h, testsupport::homeDir() + QStringLiteral("/ballsets.hvh"), kGame, draws);
    h.SetDrawTagKind(1);
    tNumberSet128 chosen;
    chosen.Include(2);
    chosen.Include(4);
    EXPECT_EQ(BallsetFilterText(chosen), QStringLiteral("2,4"));
    h.SetRangeEnd(10);
    // A negative start means the last so many drawings before the end: 10 and -3 give 8 to 10. The
    // end has to be in place first.
    h.SetRangeStart(-3);
    // The texts stand for no choice, a ballset no drawing has, and all that occur. Each must leave
    // even the saved range as it was.
    for (const char* none : {"", "7", "1,2,3,4"}) {
        EXPECT_FALSE(ApplyBallsetFilter(h, QString::fromLatin1(none))) << none;
        EXPECT_FALSE(h.IsTemporary());
        EXPECT_EQ(h.DrawingCount(), 12);
        EXPECT_EQ(h.RangeFirst(), 8);
        EXPECT_EQ(h.LastN(), 3);
    }
    // The whole history is judged, not the saved range.
    ASSERT_TRUE(ApplyBallsetFilter(h, QStringLiteral("2,4")));
    // Within the range 8 to 10 only two drawings would match; six come from all twelve.
    ASSERT_EQ(h.DrawingCount(), 6);
    EXPECT_EQ(h.RangeFirst(), 1);
    EXPECT_EQ(h.RangeLast(), 6);
    EXPECT_TRUE(h.IsTemporary());
    // Drawings 2, 4, 6 and so on are kept in their old order, so ballsets 2 and 4 alternate,
    // beginning with 2.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(h.DrawingRecord(i)[hvhrec::Ballset], i % 2 ? 2 : 4);
}
