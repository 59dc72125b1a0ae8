// Tests of tHvh's active range, bonus modes, structures over time and drawing queries.
#include "HistoryFixture.h"
#include "hvhu.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// 4 January 2020 is a Saturday. The expected dates below are counted in days from it, so moving it
// to another weekday would falsify the cases named after Saturday and Wednesday.
const QDate kSaturday(2020, 1, 4);

// A history as loading leaves it: the bonus mode follows the game.
void make(tHvh& h, const Game& game, const std::vector<Draw>& draws) {
    // The path only gives the history a name, so tests that build through make must not save. The
    // one test here that writes a file calls fixture::build with a path in a QTemporaryDir.
    fixture::build(h, QStringLiteral("/nonexistent/t.hvh"), game, draws);
    // The bonus count is tested first, so a game with b = 0 gets bmNoBonus even if its flags carry
    // PowerballType.
    h.SetBonusMode(game.b == 0 ? bmNoBonus : (game.flags & hvhflag::PowerballType) ? bmLeftOut : bmIncluded);
}

// Weekly drawings of 6 from 49 whose game grows to 59 on the date of drawing `change`.
void makeChanging(tHvh& h, int count, int change) {
    const Game lotto{6, 0, 49, 0};
    make(h, lotto, fixture::series(lotto, count, kSaturday, 7));
    // Drawing 1 lies on day 0, so drawing `change` lies 7 * (change - 1) days later. With change =
    // 6 that is day 35: drawings 1 to 5 belong to the game of 49, drawings 6 onwards to the game
    // of 59.
    AddStructure(h.Header(), kSaturday.addDays(7 * (change - 1)), 59);
    h.SetRangeEnd(count);
}

std::vector<Draw> weekly(const std::vector<std::vector<int>>& numbers, QDate start = kSaturday) {
    std::vector<Draw> draws;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        draws.push_back({start.addDays(7 * qint64(i)), numbers[i], 0});
    // The result is in date order: element i lies 7 * i days after start and becomes drawing i +
    // 1, because histories number their drawings from 1.
    return draws;
}

TEST(HvhRange, RangeStartShiftAndLastN) {
    tHvh h;
    make(h, Game{}, fixture::series(Game{}, 20, kSaturday, 7));

    // A negative start asks for the last N drawings. With 20 drawings, 50 do not fit and the range
    // starts at 1, but N stays 50. The header word therefore has to be read as signed to give -50.
    h.SetRangeStart(-50);
    EXPECT_EQ(h.RangeFirst(), 1);
    EXPECT_EQ(h.LastN(), 50);
    EXPECT_EQ(h.RangeCount(), 20);
    EXPECT_EQ(std::int16_t(h.Header().word(hvhoff::Range)), -50);
    // The end already stands on drawing 20, the last one, so there is no room for a step forward
    // and the call answers false.
    EXPECT_FALSE(h.ShiftRange(1));
    EXPECT_EQ(h.RangeLast(), 20);

    h.SetRangeStart(-5);
    // In last-N mode the start follows the end: 16 to 20 becomes 11 to 15, still five drawings,
    // and the step back by 5 restores 16.
    EXPECT_TRUE(h.ShiftRange(-5));
    EXPECT_EQ(h.RangeFirst(), 11);
    EXPECT_EQ(h.RangeLast(), 15);
    EXPECT_TRUE(h.ShiftRange(5));
    EXPECT_EQ(h.RangeFirst(), 16);

    h.SetRangeStart(5);
    EXPECT_FALSE(h.RangeIsLastN());
    // A positive start is fixed, so a shift moves the end alone: 20 - 3 = 17 while the start stays
    // at 5.
    EXPECT_TRUE(h.ShiftRange(-3));
    EXPECT_EQ(h.RangeFirst(), 5);
    EXPECT_EQ(h.RangeLast(), 17);
    h.ShiftRange(-100);
    EXPECT_EQ(h.RangeLast(), 5) << "the end never passes the start";

    h.SetRangeStart(0);
    EXPECT_EQ(h.RangeFirst(), 1) << "0 reads as 1";

    h.SetRangeEnd(20);
    // A negative argument still selects the last 8 drawings, 20 - 8 + 1 = 13. The difference shows
    // only on storing: the header then gets the plain drawing number 13.
    h.SetLastN(-8);
    EXPECT_EQ(h.RangeFirst(), 13);
    h.StoreRangeInHeader(); // a negated last-N stores the first drawing
    EXPECT_EQ(h.Header().word(hvhoff::Range), 13);
    h.SetRangeStart(-8);
    h.StoreRangeInHeader();
    // StoredRange answers with drawing numbers, first 13 and last 20, although the range was set
    // as the last 8.
    EXPECT_EQ(h.StoredRange(), std::make_pair(13, 20));
}

// No step, end or start takes the range past the last drawing, with drawings or without.
TEST(HvhRange, TheRangeNeverPassesTheLastDrawing) {
    for (int lastN : {0, 5}) {
        tHvh empty;
        make(empty, Game{}, {});
        // Both a plain range and a last-N range are tried, since their starts are worked out
        // differently. Without drawings the end has to stay at 0 in each, and the count must not
        // become 1 or negative.
        empty.SetLastN(lastN);
        empty.ShiftRange(-1);
        empty.ShiftRange(1);
        EXPECT_EQ(empty.RangeLast(), 0) << "last-N " << lastN;
        EXPECT_EQ(empty.RangeCount(), 0) << "last-N " << lastN;
        empty.SetRangeEnd(1);
        EXPECT_EQ(empty.RangeLast(), 0);
    }

    QTemporaryDir tmp;
    tHvh h;
    fixture::build(h, tmp.filePath(QStringLiteral("t.hvh")), Game{}, fixture::series(Game{}, 3, kSaturday, 7));
    // The end is cut from 5 to 3, and the start below from 10 to 3, which leaves the one-drawing
    // range 3 to 3 instead of an empty one.
    h.SetRangeEnd(5);
    EXPECT_EQ(h.RangeLast(), 3);
    h.SetRangeStart(10);
    EXPECT_EQ(h.RangeFirst(), 3);
    EXPECT_EQ(h.RangeCount(), 1);
    // A file whose stored start lies past its drawings loads with a range on them.
    ASSERT_TRUE(h.SaveToFile(true));
    tHvh loaded;
    ASSERT_TRUE(loaded.LoadFromFile(h.FileName()));
    EXPECT_EQ(loaded.RangeFirst(), 3);
    EXPECT_EQ(loaded.RangeLast(), 3);
}

TEST(HvhRange, RangesFollowNewDrawingsOnlyFromTheEnd) {
    // start and end set the range on 20 drawings. The other fields describe it after a 21st is
    // added, with moved as the answer expected from AddDrawing. For start -5 the new first drawing
    // is 21 - 5 + 1 = 17.
    struct Case {
        int start, end;
        int firstAfter, lastAfter;
        bool moved;
    };
    const Case cases[] = {
        {-5, 20, 17, 21, true}, // the last 5 move along
        {-50, 20, 1, 21, true}, // a last-N range shorter than N keeps starting at 1
        {3, 20, 3, 21, true},   // a range up to the last drawing takes the new one in
        {3, 10, 3, 10, false},  // a range that ends earlier stays where it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        tHvh h;
        make(h, Game{}, fixture::series(Game{}, 20, kSaturday, 7));
        h.SetRangeEnd(c.end);
        h.SetRangeStart(c.start);
        // The return value is checked together with the range, because a caller can learn from it
        // whether the range took in the new drawing.
        EXPECT_EQ(h.AddDrawing(), c.moved);
        EXPECT_EQ(h.RangeFirst(), c.firstAfter);
        EXPECT_EQ(h.RangeLast(), c.lastAfter);
    }
}

TEST(HvhRange, HighestNumbersAcrossAStructureChange) {
    tHvh h;
    makeChanging(h, 10, 6);
    EXPECT_EQ(h.MainHighestAt(5), 49);
    EXPECT_EQ(h.MainHighestAt(6), 59);
    EXPECT_EQ(h.HighestNumberAt(0), 59);
    EXPECT_EQ(h.CurrentHighestNumber(), 59);
    // RangeMainMax is the highest number over the whole range. Drawings 1 to 10 span both games,
    // so the larger 59 wins; once the end is set to 5, only the game of 49 is left.
    EXPECT_EQ(h.RangeMainMax(), 59);
    h.SetRangeEnd(5);
    EXPECT_EQ(h.RangeMainMax(), 49);
    EXPECT_EQ(h.RangeHighestNumber(), 49);
    EXPECT_EQ(h.HighestNumberAt(0), 49) << "0 is the range's last drawing";
    h.SetRangeStart(7);
    h.SetRangeEnd(10);
    EXPECT_EQ(h.RangeMainMax(), 59);

    h.SetRangeStart(2);
    // Number 55 exists only in the game of 59, so going back from drawing 10 its valid stretch
    // begins at drawing 6. Number 20 has been valid since drawing 1, and its answer is cut to the
    // range start, 2.
    EXPECT_EQ(h.NumberValidFrom(10, 55), 6);
    EXPECT_EQ(h.NumberValidFrom(10, 20), 2) << "valid since before the range";
    EXPECT_EQ(h.NumberValidFrom(3, 55), 2) << "not valid at drawing 3";
}

// Dates edited out of order stay so until the next save sorts them: the drawing from which a number is
// valid never lies beyond the drawing asked about (no negative games out).
TEST(HvhRange, NumberValidFromWithDatesOutOfOrder) {
    tHvh h;
    makeChanging(h, 10, 6);
    h.SetRangeStart(1);
    // Drawing 2 moved past the change, drawing 8 before it.
    h.SetDrawingDate(2, h.DrawingDate(9));
    h.SetDrawingDate(8, h.DrawingDate(1));
    // Drawing 2 now carries the date of drawing 9, where 55 is valid, while drawing 1 before it
    // still has the game of 49. The valid stretch therefore begins at drawing 2 itself.
    EXPECT_EQ(h.NumberValidFrom(2, 55), 2);
    EXPECT_EQ(h.NumberValidFrom(2, 20), 1);
    EXPECT_EQ(h.NumberValidFrom(8, 20), 1);
    for (int i = 1; i <= 10; ++i)
        for (int n : {20, 49, 55, 59}) {
            // The sweep takes numbers valid in both games (20 and 49) and in the new one only (55
            // and 59). For each drawing the answer must lie between 1 and that drawing, or a
            // games-out count based on it would go below zero.
            const int from = h.NumberValidFrom(i, n);
            EXPECT_GE(from, 1) << i << " " << n;
            EXPECT_LE(from, i) << i << " " << n;
        }
    // In date order again, the answer is the structure's first drawing.
    h.SetDrawingDate(2, h.DrawingDate(1).addDays(7));
    h.SetDrawingDate(8, h.DrawingDate(7).addDays(7));
    EXPECT_EQ(h.NumberValidFrom(10, 55), 6);
}

TEST(HvhRange, ExpectedHitsSumOverStructures) {
    tHvh h;
    makeChanging(h, 10, 6);
    // first is the range start, n the number asked about and i the last drawing counted. Each
    // drawing from first to i where n exists adds numbers drawn / highest number. For {3, 20, 10},
    // drawings 3 to 5 add 6/49 each and drawings 6 to 10 add 6/59 each.
    struct Case {
        int first, n, i;
        double expected;
    };
    const Case cases[] = {
        {1, 55, 10, 5 * 6.0 / 59},
        {1, 20, 10, 5 * 6.0 / 49 + 5 * 6.0 / 59},
        {1, 120, 10, 5 * 6.0 / 49 + 5 * 6.0 / 59}, // taken mod 100
        {1, 20, 4, 4 * 6.0 / 49},
        {1, 55, 4, 0},
        {1, 55, 6, 6.0 / 59}, // the change's own drawing belongs to the new game
        {3, 20, 10, 3 * 6.0 / 49 + 5 * 6.0 / 59},
        {8, 20, 10, 3 * 6.0 / 59},
        {8, 20, 7, 0}, // before the range
    };
    for (const Case& c : cases) {
        // Only the start changes from case to case. The range end stays at 10, so cases with a
        // smaller i also show that counting stops at i and not at the end of the range.
        h.SetRangeStart(c.first);
        EXPECT_DOUBLE_EQ(h.ExpectedHits(c.n, c.i, bmNoBonus), c.expected)
            << c.first << " " << c.n << " " << c.i;
    }
}

TEST(HvhRange, ExpectedHitsByBonusMode) {
    // 5 of 69 plus 1 of 26 from a pool of its own, and a game whose bonus number comes from the main pool.
    tHvh pb, plain;
    const Game pbGame{5, 1, 69, hvhflag::PowerballType};
    const Game plainGame{6, 1, 49, 0};
    make(pb, pbGame, fixture::series(pbGame, 10, kSaturday, 7));
    // The bonus pool ends at 26 while the main pool goes to 69. Number 20 can therefore be hit
    // from both pools, number 30 only as a main number, which makes its expectation 0 in
    // bmBonusOnly.
    pb.SetStructureBonusHighest(0, 26);
    make(plain, plainGame, fixture::series(plainGame, 10, kSaturday, 7));
    // In the plain game the bonus number comes out of the same 49, so the modes differ only in how
    // many positions count: 7, 6 or 1 of 49 per drawing, over 10 drawings.
    struct Case {
        tHvh* h;
        tBonusMode mode;
        int n;
        double expected;
    };
    const Case cases[] = {
        {&pb, bmIncluded, 20, 10 * (5.0 / 69 + 1.0 / 26)},
        {&pb, bmIncluded, 30, 10 * 5.0 / 69},
        {&pb, bmLeftOut, 20, 10 * 5.0 / 69},
        {&pb, bmBonusOnly, 20, 10 * 1.0 / 26},
        {&pb, bmBonusOnly, 30, 0},
        {&plain, bmIncluded, 20, 10 * 7.0 / 49},
        {&plain, bmLeftOut, 20, 10 * 6.0 / 49},
        {&plain, bmBonusOnly, 20, 10 * 1.0 / 49},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.h->ExpectedHits(c.n, 10, c.mode), c.expected) << int(c.mode) << " " << c.n;
}

TEST(HvhRange, AStructureStartingOnADayOfTwoDrawingsCoversBoth) {
    const Game lotto{6, 0, 49, 0};
    // With the dates changed below, drawings 1 to 6 lie on days 0, 1, 2, 2, 3 and 4. The order
    // never runs backwards, so the searches by date can rely on it.
    std::vector<Draw> draws = fixture::series(lotto, 6, kSaturday, 1);
    draws[3].date = draws[2].date; // drawings 3 and 4 share a day
    draws[4].date = draws[2].date.addDays(1);
    draws[5].date = draws[2].date.addDays(2);
    tHvh h;
    make(h, lotto, draws);
    AddStructure(h.Header(), draws[2].date, 59);
    h.SetRangeEnd(6);
    // The new game starts on the shared day and so covers drawings 3 to 6: four drawings at 6/59
    // each. Counting from the second drawing of that day would give three.
    EXPECT_DOUBLE_EQ(h.ExpectedHits(55, 6, bmNoBonus), 4 * 6.0 / 59);
    EXPECT_EQ(h.NumberValidFrom(6, 55), 3);
    // A date held by several drawings is found at the last of them, 4, while the structure counts
    // from the first, 3.
    EXPECT_EQ(h.FindDrawingByDate(DateToPacked(draws[2].date)), 4);
    EXPECT_EQ(h.LastFoundDrawing(), 4);
    EXPECT_EQ(h.SameDateCount(3), 2);
    EXPECT_EQ(h.SameDateCount(5), 1);
}

TEST(HvhRange, BonusModesChooseThePositionsRead) {
    // N = 5, B = 1; 7 is drawn as a main number in drawing 1 and as the bonus number in drawing 2.
    const Game game{5, 1, 39, 0};
    tHvh h;
    make(h, game, weekly({{1, 2, 3, 4, 7, 9}, {5, 6, 8, 10, 11, 7}, {7, 12, 13, 14, 15, 7}}));
    // analysed is the number of positions read per drawing and total that number over three
    // drawings. Number 7 stands in the main numbers of drawings 1 and 3 and in the bonus position
    // of 2 and 3, so sevens is 4, 2 or 2. kindAt3 is 1 for a main hit, 2 for a bonus hit and 3 for
    // both.
    struct Case {
        tBonusMode mode;
        int analysed;
        bool mainSeven, bonusSeven;
        int total, sevens, kindAt3;
    };
    const Case cases[] = {
        {bmIncluded, 6, true, true, 18, 4, 3},
        {bmLeftOut, 5, true, false, 15, 2, 1},
        {bmBonusOnly, 1, false, true, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        h.SetBonusMode(c.mode);
        EXPECT_EQ(h.NumbersAnalysed(), c.analysed);
        EXPECT_EQ(h.DrawingHasNumber(7, 1), c.mainSeven);
        EXPECT_EQ(h.DrawingHasNumber(7, 2), c.bonusSeven);
        EXPECT_EQ(h.HitKindAt(7, 3), c.kindAt3);
        tHitCounts counts;
        h.HitCounts(counts, 1, 3);
        EXPECT_EQ(counts[0], c.total);
        EXPECT_EQ(counts[7], c.sevens);
        h.BuildNumberSets();
        // The sets are indexed from 0, unlike drawings: element 1 belongs to drawing 2, where 7 is
        // the bonus number.
        ASSERT_EQ(h.NumberSets().size(), 3u);
        EXPECT_EQ(h.NumberSets()[1].Has(7), c.bonusSeven);
        EXPECT_EQ(h.NumberSets()[0].Has(1), c.mode != bmBonusOnly);
    }
    h.SetBonusMode(bmIncluded);
    h.SetRangeStart(2);
    EXPECT_FALSE(h.DrawingHasNumber(7, 1)) << "before the range";
    EXPECT_FALSE(h.DrawingHasNumber(7, 4)) << "beyond the drawings";
    h.SetRangeEnd(2);
    // The question looks one drawing past the range end, so drawing 3 answers for a range that
    // ends at 2.
    EXPECT_TRUE(h.NextDrawingHasNumber(12));
    h.SetRangeEnd(3);
    EXPECT_FALSE(h.NextDrawingHasNumber(12)) << "the range ends at the last drawing";
}

TEST(HvhRange, CountsStayInsideTheirArrays) {
    // A damaged record may hold any byte: 101 is the last number counted, nothing above it.
    tHvh h;
    make(h, Game{6, 0, 99, 0}, weekly({{1, 100, 101, 102, 255, 0}, {1, 2, 3, 4, 5, 101}}));
    tHitCounts counts;
    h.HitCounts(counts, 1, 2);
    // Drawing 1 gives three countable numbers (1, 100 and 101); 102, 255 and the empty 0 drop out.
    // Drawing 2 gives six, so the total in element 0 is 9.
    EXPECT_EQ(counts[0], 9);
    EXPECT_EQ(counts[101], 2);
    EXPECT_EQ(counts[100], 1);
    h.RecentHitCounts(counts, 50);
    EXPECT_EQ(counts[0], 9) << "at most the drawings up to the range end";
    h.RecentHitCounts(counts, 1);
    EXPECT_EQ(counts[0], 6);
    // A first drawing after the last describes no drawings. The counts left by the call before
    // must still be cleared.
    h.HitCounts(counts, 2, 1);
    EXPECT_EQ(counts[0], 0);

    EXPECT_FALSE(h.DrawingHasNumber(0, 1)) << "an empty position holds no number";
    tSkipCounts skips;
    h.SkipCounts(2, skips); // highest 99: numbers up to 99 only
    // Number 99 was hit in neither drawing, so it gets the full length of 2. Number 1 was hit in
    // drawing 2 itself and gets 0.
    EXPECT_EQ(skips[99], 2);
    EXPECT_EQ(skips[1], 0);
}

TEST(HvhRange, SkipCountsWalkBackToTheRangeStart) {
    tHvh h;
    make(h, Game{6, 0, 20, 0},
         weekly({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {1, 13, 14, 15, 16, 17}, {2, 3, 4, 5, 6, 18}}));
    tSkipCounts skips;
    h.SkipCounts(4, skips);
    // A skip is the number of drawings since the last hit: 2 is in drawing 4 itself, 1 was last in
    // drawing 3 and 7 in drawing 2, which gives 0, 1 and 2.
    EXPECT_EQ(skips[2], 0);
    EXPECT_EQ(skips[1], 1);
    EXPECT_EQ(skips[7], 2);
    EXPECT_EQ(skips[19], 4) << "never hit: every drawing back to the range start";
    h.SkipCounts(3, skips);
    EXPECT_EQ(skips[18], 3);
    h.SetRangeStart(2);
    h.SkipCounts(4, skips);
    EXPECT_EQ(skips[19], 3);
    EXPECT_EQ(skips[12], 2);
    h.SkipCounts(1, skips);
    EXPECT_EQ(skips, tSkipCounts{}) << "outside the range";

    // Across a change from 15 to 20: a number of the new game counts only the drawings where it exists.
    AddStructure(h.Header(), kSaturday.addDays(14), 20);
    // Day 14 is the date of drawing 3, so 19 exists only in drawings 3 and 4 and its skip falls
    // from 4 to 2. Number 1 was hit in drawing 3 and keeps its skip of 1.
    SetStructureHighest(h.Header(), 0, 15);
    h.SetRangeStart(1);
    h.SkipCounts(4, skips);
    EXPECT_EQ(skips[19], 2);
    EXPECT_EQ(skips[1], 1);
}

TEST(HvhRange, NextDrawingDate) {
    const QDate wednesday = kSaturday.addDays(4);
    struct Case {
        const char* name;
        std::vector<QDate> dates;
        int i;
        int betSize;
        QDate expected;
    };
    std::vector<QDate> weeklyDates, twiceWeekly, twoADay, daily;
    for (int w = 0; w < 5; ++w) {
        weeklyDates.push_back(kSaturday.addDays(7 * w));
        // For w = 0 this gives the Wednesday three days before kSaturday. Pushing it before the
        // Saturday keeps the list in date order, with Wednesdays at odd drawing numbers and
        // Saturdays at even ones.
        twiceWeekly.push_back(wednesday.addDays(7 * w - 7));
        twiceWeekly.push_back(kSaturday.addDays(7 * w));
    }
    for (int d = 0; d < 10; ++d) {
        twoADay.push_back(kSaturday.addDays(d));
        twoADay.push_back(kSaturday.addDays(d));
        daily.push_back(kSaturday.addDays(d));
    }
    std::vector<QDate> twoADayAfterFirst = twoADay;
    // This adds a single drawing on day 10 after ten days with two each. The pattern then calls
    // for a second one on the same day.
    twoADayAfterFirst.push_back(kSaturday.addDays(10));
    const QDate lastSat = kSaturday.addDays(28);
    const Case cases[] = {
        {"weekly", weeklyDates, 5, 5, lastSat.addDays(7)},
        {"twice weekly after Saturday", twiceWeekly, 10, 5, lastSat.addDays(4)},
        {"twice weekly after Wednesday", twiceWeekly, 9, 5, lastSat},
        {"two a day after the second", twoADay, 20, 5, kSaturday.addDays(10)},
        {"two a day after the first", twoADayAfterFirst, 21, 5, kSaturday.addDays(10)},
        {"before another drawing that day", twoADay, 19, 5, kSaturday.addDays(9)},
        {"daily", daily, 10, 5, kSaturday.addDays(10)},
        {"one drawing", {kSaturday}, 1, 5, kSaturday.addDays(1)},
        {"one drawing of a bet-size-6 game", {kSaturday}, 1, 6, kSaturday.addDays(7)},
        {"no drawing a week before",
         {kSaturday, kSaturday.addDays(10), kSaturday.addDays(13)},
         3,
         5,
         kSaturday.addDays(14)},
    };
    for (const Case& c : cases) {
        std::vector<Draw> draws;
        for (const QDate& d : c.dates)
            draws.push_back({d, {1, 2, 3, 4, 5, 6}, 0});
        tHvh h;
        make(h, Game{}, draws);
        // The bet size decides only where there is no earlier drawing to go by: a single drawing
        // is followed by the next day at bet size 5 and by the next week at 6.
        h.SetBetSize(c.betSize);
        EXPECT_EQ(PackedToDate(h.NextDrawingDate(c.i)), c.expected) << c.name;
    }
}

TEST(HvhRange, FindingDrawingsByDateAndRecord) {
    tHvh h;
    std::vector<Draw> draws =
        weekly({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}, {4, 5, 6, 7, 8, 9}});
    // Inserting at index 2 makes this drawing 3, so the later dates move up by one: days 0, 7, 7,
    // 14 and 21 belong to drawings 1 to 5.
    draws.insert(draws.begin() + 2, Draw{draws[1].date, {9, 10, 11, 12, 13, 14}, 0});
    make(h, Game{}, draws); // drawings 2 and 3 share a date
    struct Case {
        QDate date;
        int expected;
    };
    // A date between two drawings gives the next one, so day 8 gives 4. A date before the first
    // gives 1 and one after the last gives 6, one more than the count.
    const Case cases[] = {
        {kSaturday.addDays(-1), 1}, {kSaturday, 1},
        {kSaturday.addDays(7), 3},  {kSaturday.addDays(8), 4},
        {kSaturday.addDays(21), 5}, {kSaturday.addDays(22), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.FindDrawingByDate(DateToPacked(c.date)), c.expected) << c.date.toString().toStdString();

    const std::vector<std::uint8_t> present = fixture::records(Game{}, {draws[2]});
    bool found = false;
    // The date alone does not decide found: drawings 2 and 3 share it, and the numbers must match
    // too. A record with that date and other numbers still gets position 3, but with found false.
    EXPECT_EQ(h.LocateDrawing(present.data(), found), 3);
    EXPECT_TRUE(found);
    const std::vector<std::uint8_t> absent =
        fixture::records(Game{}, {Draw{draws[1].date, {5, 6, 7, 8, 9, 10}, 0}});
    EXPECT_EQ(h.LocateDrawing(absent.data(), found), 3);
    EXPECT_FALSE(found);
    const std::vector<std::uint8_t> later = fixture::records(Game{}, {Draw{kSaturday.addDays(99), {1}, 0}});
    EXPECT_EQ(h.LocateDrawing(later.data(), found), 6);
    EXPECT_FALSE(found);
}

TEST(HvhRange, DrawingFigures) {
    tHvh h;
    make(h, Game{6, 0, 49, 0}, weekly({{1, 2, 3, 4, 5, 6}, {3, 10, 25, 26, 41, 49}, {1, 3, 11, 26, 30, 44}}));
    // For 1 to 49 the middle number 25 counts as low, so 3, 10 and 25 make three.
    EXPECT_EQ(h.LowCountAt(2), 3);
    EXPECT_EQ(h.OddCountAt(2), 4);
    // Drawing 3 shares 3 and 26 with drawing 2. Looking back two drawings adds the 1 of drawing 1;
    // the 3 found there again is not counted twice.
    EXPECT_EQ(h.RepeatsAt(3, 1), 2);
    EXPECT_EQ(h.RepeatsAt(3, 2), 3);
    EXPECT_EQ(h.AcValueAt(1), 0);
    EXPECT_EQ(h.AcValueAt(2), 7); // 12 distinct differences, minus 5
    // This is the sample deviation: the squares for 1 to 6 sum to 17.5, divided by 5 (not 6) that
    // is 3.5, and its root is 1.870829.
    EXPECT_NEAR(h.StdDevAt(1), 1.870829, 1e-6);
    EXPECT_EQ(h.DrawsBackToHit(2, 3), 2);
    EXPECT_EQ(h.DrawsBackToHit(11, 3), 0);
    EXPECT_EQ(h.DrawsBackToHit(48, 3), 3);
}

TEST(HvhRange, SameNumbersCountsEachNumberAsOftenAsDrawn) {
    // A pick-3 game: 1-2-3 and 1-1-2 share three pairs but are different drawings.
    tHvh h;
    const Game pick3{3, 0, 9, 0};
    make(h, pick3, weekly({{1, 2, 3}, {4, 4, 5}}));
    const auto a = fixture::records(pick3, {Draw{kSaturday, {1, 1, 2}, 0}});
    const auto b = fixture::records(pick3, {Draw{kSaturday, {3, 2, 1}, 0}});
    const auto c = fixture::records(pick3, {Draw{kSaturday, {5, 4, 4}, 0}});
    // The pairs are counted position by position: the 1 of one record meets both 1s of the other,
    // and the 2s meet once. Three pairs equal the drawing's size, so this count alone cannot prove
    // two drawings the same.
    EXPECT_EQ(h.CommonNumberCount(b.data(), a.data()), 3);
    EXPECT_FALSE(h.SameNumbers(b.data(), a.data()));
    EXPECT_TRUE(h.SameNumbers(b.data(), h.DrawingRecord(1)));
    // The second argument says how many drawings to look back. One reaches only 4-4-5, two also
    // reach 1-2-3. With 0 the last drawing is still compared.
    EXPECT_FALSE(h.SharesNumbersWithLast(b.data(), 1));
    EXPECT_TRUE(h.SharesNumbersWithLast(b.data(), 2));
    EXPECT_TRUE(h.SharesNumbersWithLast(c.data(), 0));
}

TEST(HvhRange, ReverseIntRange) {
    std::array<int, 101> v{};
    for (int i = 0; i <= 100; ++i)
        v[std::size_t(i)] = i;
    // Both ends belong to the range, so elements 2, 3, 4 and 5 change places.
    ReverseIntRange(v, 2, 5);
    EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 7)), (std::vector<int>{0, 1, 5, 4, 3, 2, 6}));
    const auto before = v;
    // Equal ends, ends in the wrong order and an end of 101, one beyond the last element, must
    // each leave the array as it was. In the last case nothing is reversed, not even the part that
    // fits.
    ReverseIntRange(v, 5, 5);
    ReverseIntRange(v, 7, 3);
    ReverseIntRange(v, 90, 101);
    EXPECT_EQ(v, before);
    ReverseIntRange(v, 0, 100);
    EXPECT_EQ(v[0], 100);
    EXPECT_EQ(v[100], 0);
}

} // namespace
