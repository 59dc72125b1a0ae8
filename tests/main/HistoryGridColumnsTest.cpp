// The history grid without widgets: column lists, cell texts, the sorted view, summary statistics and hints.
#include "HistoryGridColumns.h"
#include "../core/HistoryFixture.h"
#include "HistoryGridHints.h"
#include "HistoryGridStats.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

const QDate kSaturday(2020, 1, 4);

// Dates run a week apart from kSaturday. Bonus numbers simply follow the main ones in each inner
// list, and every drawing gets the same ball set.
std::vector<Draw> weekly(const std::vector<std::vector<int>>& numbers, int ballset = 0) {
    std::vector<Draw> draws;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        draws.push_back({kSaturday.addDays(7 * qint64(i)), numbers[i], ballset});
    return draws;
}

void make(tHvh& h, const Game& game, const std::vector<Draw>& draws) {
    fixture::build(h, QStringLiteral("/nonexistent/t.hvh"), game, draws);
    // No bonus numbers means bmNoBonus, the Powerball flag means bmLeftOut and other bonus games
    // mean bmIncluded. The choice decides whether bonus numbers enter sums and counts, so expected
    // values below depend on the flags a test passes.
    h.SetBonusMode(game.b == 0 ? bmNoBonus : (game.flags & hvhflag::PowerballType) ? bmLeftOut : bmIncluded);
    h.SetRangeEnd(h.DrawingCount());
}

// Answers fixed values, and remembers what it was asked.
struct FakeHits : tHitStatsQueries {
    // Mutable because the queries are const. Only HitsUpTo records its key, so the list shows
    // which numbers a hint looked up and in what order.
    mutable std::vector<int> keys;
    int HitsUpTo(int key, int) const override {
        keys.push_back(key);
        return 3;
    }
    int PreviousSkip(int, int) const override { return 4; }
    double AverageSkip(int, int) const override { return 2.5; }
    double MedianSkip(int, int) const override { return 1.5; }
};

} // namespace

TEST(HistoryGridColumns, ColumnListsFollowTheGameSwitchesAndBatchMode) {
    // Switches off the day, sum and standard deviation columns; the last case uses it.
    tColumnSwitches some;
    some.showDay = some.showSums = some.showSd = false;
    struct Case {
        int bonus;
        std::uint8_t flags;
        tColumnSwitches switches;
        bool batch;
        std::vector<tColType> kinds;
    };
    // Batch mode ends the list before the statistics columns. Five bonus numbers still give only
    // four bonus columns, and the ball set column comes after them and before the statistics.
    const Case cases[] = {
        {0,
         0,
         {},
         false,
         {ctDraw, ctDate, ctDay, ctNumbers, ctSum, ctOddEven, ctLowHigh, ctInL5, ctInL10, ctSdev,
          ctUniqGaps}},
        {2,
         hvhflag::BallsetsUsed,
         {},
         true,
         {ctDraw, ctDate, ctDay, ctNumbers, ctBonus1, ctBonus2, ctBallSet}},
        {5, 0, {}, true, {ctDraw, ctDate, ctDay, ctNumbers, ctBonus1, ctBonus2, ctBonus3, ctBonus4}},
        {1,
         hvhflag::BallsetsUsed | hvhflag::BallsetLetters,
         some,
         false,
         {ctDraw, ctDate, ctNumbers, ctBonus1, ctBallSet, ctOddEven, ctLowHigh, ctInL5, ctInL10, ctUniqGaps}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        tHvh h;
        make(h, Game{6, c.bonus, 49, c.flags}, weekly({{1, 2, 3, 4, 5, 6}}));
        EXPECT_EQ(HistoryColumnKinds(h, c.switches, c.batch), c.kinds);
    }
}

TEST(HistoryGridColumns, WidthProbes) {
    tHvh h;
    make(h, Game{6, 1, 49, 0}, fixture::series(Game{6, 1, 49, 0}, 120, kSaturday, 7));
    // With a fixed width per character the expected widths can be worked out by hand, whatever
    // fonts are installed.
    const auto chars = [](const QString& t) { return int(t.size()) * 10; }; // every character 10 pixels
    // The 3 is the padding, 5 and 12 are the two In-Last windows and the last argument is the
    // sample date text.
    const auto width = [&](tColType k) { return HistoryColumnWidth(k, chars, 3, h, 5, 12, "1/4/20"); };
    // 120 drawings need three digits: 30 pixels + 3 of padding is 33, less than the 40 of the
    // heading.
    EXPECT_EQ(width(ctDraw), 40); // "DRAW" beats "###" + pad
    EXPECT_EQ(width(ctDate), 70);
    EXPECT_EQ(width(ctNumbers), 200); // "##01-02-03-04-05-06-"
    EXPECT_EQ(width(ctBonus1), 33);
    EXPECT_EQ(width(ctOddEven), 43);
    EXPECT_EQ(width(ctInL10), 76); // "In L12#" + 2 pads
    // The number in the heading is the window passed in, here 12, not the 10 in the column kind's
    // name.
    EXPECT_EQ(HistoryColumnHeader(ctInL10, 5, 12), "In L12");
}

TEST(HistoryGridColumns, CellTextsOfADrawing) {
    tHvh h;
    Game game{6, 1, 49, hvhflag::PowerballType | hvhflag::BallsetsUsed};
    // The seventh number is the bonus. The third drawing is all zeros, for the cells that must
    // stay empty.
    make(h, game, weekly({{3, 8, 15, 22, 40, 41, 7}, {3, 9, 15, 30, 31, 45, 12}, {0, 0, 0, 0, 0, 0, 0}}, 2));
    tHistoryCells cells(h);
    cells.SetInLast(5, 10);
    // Drawing 2 is worked by hand with the bonus 12 left out: 3 + 9 + 15 + 30 + 31 + 45 = 133, and
    // only 30 is even. The squared deviations add up to about 1252.8; divided by 5 the root is
    // 15.8, shown as 16, while dividing by 6 would give 14.
    const struct {
        tColType kind;
        int d;
        QString text;
    } cases[] = {
        {ctDraw, 2, "2 "},
        {ctDate, 2, QLocale().toString(kSaturday.addDays(7), QLocale::ShortFormat)},
        {ctDay, 2, " " + QLocale().dayName(6, QLocale::ShortFormat)},
        {ctNumbers, 2, "03-09-15-30-31-45"},
        {ctBonus1, 2, "12"},
        {ctBallSet, 2, "2"},
        {ctSum, 2, "133"},
        {ctOddEven, 2, "5/1"},
        {ctLowHigh, 2, "3/3"}, // 3, 9, 15 are not above 25
        {ctInL5, 2, "2"},      // 3 and 15 repeat
        {ctInL5, 1, "0"},
        {ctSdev, 2, "16 "},
        {ctUniqGaps, 2, QString::number(h.AcValueAt(2)) + " "},
        {ctSum, 3, ""}, // an empty drawing shows no statistics
        {ctOddEven, 3, ""},
        {ctBonus1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(cells.Text(c.kind, c.d), c.text);
    }

    // Found numbers are bold in a matching drawing only.
    tFoundNumbers found;
    // Drawing 2 has 3 and 15 among its main numbers and 12 as its bonus. Without bonus comparison
    // that is two matches, just enough for the minimum of 2.
    found.numbers.set(3).set(15).set(12);
    found.minCount = 2;
    cells.SetFound(found);
    EXPECT_EQ(cells.Text(ctNumbers, 2), "<B>03</B>-09-<B>15</B>-30-31-45");
    EXPECT_EQ(cells.Text(ctBonus1, 2), "12"); // bonus numbers not compared
    found.withBonus = true;
    // With the bonus compared drawing 2 reaches three. Drawing 1 still has only 3 and 15, so it
    // loses all bold marks instead of showing the two it has.
    found.minCount = 3;
    cells.SetFound(found);
    EXPECT_EQ(cells.Text(ctBonus1, 2), "<B>12</B>");
    EXPECT_EQ(cells.Text(ctNumbers, 1), "03-08-15-22-40-41"); // two of three: no match

    EXPECT_EQ(tHistoryCells::Alignment(ctNumbers, true), Qt::AlignLeft);
    // For the sum the flag decides between centred and right-aligned.
    EXPECT_EQ(tHistoryCells::Alignment(ctSum, true), Qt::AlignHCenter);
    EXPECT_EQ(tHistoryCells::Alignment(ctSum, false), Qt::AlignRight);
    EXPECT_EQ(tHistoryCells::Alignment(ctDay, false), Qt::AlignLeft);
    EXPECT_EQ(tHistoryCells::Alignment(ctOddEven, false), Qt::AlignHCenter);
}

TEST(HistoryGridColumns, BonusZeroShowsOnlyWhereNumbersStartAtZero) {
    for (bool zeroBased : {false, true}) {
        tHvh h;
        // The bonus of 0 is read as an absent number in a game that starts at 1 and as a drawn
        // "00" in one that starts at 0.
        make(h, Game{5, 1, 39, 0}, weekly({{1, 2, 3, 4, 5, 0}}));
        h.SetZeroBased(zeroBased);
        EXPECT_EQ(tHistoryCells(h).Text(ctBonus1, 1), zeroBased ? "00" : "");
    }
}

TEST(HistoryGridColumns, SortingTheActiveRangeBySum) {
    tHvh h;
    // Sums by drawing: 21, 300, 30, 40, 30, 50, 40, 35.
    make(h, Game{6, 0, 99, 0},
         weekly({{1, 2, 3, 4, 5, 6},
                 {45, 46, 47, 50, 55, 57},
                 {1, 2, 3, 4, 5, 15},
                 {1, 2, 3, 4, 5, 25},
                 {1, 2, 3, 4, 6, 14},
                 {1, 2, 3, 4, 5, 35},
                 {1, 2, 3, 4, 6, 24},
                 {1, 2, 3, 4, 5, 20}}));
    // Drawings 1 and 2 fall outside the range and keep their rows. Drawing 2 has the largest sum,
    // 300, so it would visibly move if the sort included it.
    h.SetRangeStart(3);
    tHistoryCells cells(h);
    const std::vector<tColType> kinds = HistoryColumnKinds(h, {}, false);
    // Sorting is asked for by position in the column list, so the index is looked up in the same
    // list that is passed to the sort.
    const int sumColumn = int(std::find(kinds.begin(), kinds.end(), ctSum) - kinds.begin());
    tHistorySort sort;
    const auto rows = [&] {
        std::vector<int> drawings;
        for (int row = 1; row <= h.DrawingCount(); ++row)
            drawings.push_back(sort.RowToDrawing(row));
        return drawings;
    };
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})); // no index: rows are drawings

    sort.SortByColumn(sumColumn, kinds, cells, h);
    EXPECT_EQ(sort.Direction(), 1);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 5, 8, 4, 7, 6})); // equal sums in file order
    // The same column a second time turns the direction round, and the whole order within the
    // range is reversed rather than sorted again.
    sort.SortByColumn(sumColumn, kinds, cells, h);
    EXPECT_EQ(sort.Direction(), -1);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 6, 7, 4, 8, 5, 3})); // reversed, ties too; 1 and 2 stay on top

    // Numbers compare by their bytes.
    const int numbersColumn = int(std::find(kinds.begin(), kinds.end(), ctNumbers) - kinds.begin());
    // Another column starts ascending again, although the last sort was descending. Drawings 3, 8,
    // 4 and 6 share 1-2-3-4-5 and differ in the last number (15, 20, 25, 35); 5 and 7 have 6 in
    // fifth place and follow.
    sort.SortByColumn(numbersColumn, kinds, cells, h);
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 8, 4, 6, 5, 7}));
    sort.ClearSortIndex();
    EXPECT_EQ(sort.SortColumn(), 0);
    EXPECT_EQ(sort.RowToDrawing(4), 4);

    // The In-Last columns sort by the counts they show.
    tHvh r;
    // Drawing 6 is 3 and 5. The two drawings before it hold 7, 8, 1 and 9, so the short window
    // counts 0; the window of 10 reaches back to drawings 2 and 3 and counts both.
    make(r, Game{2, 0, 9, 0}, weekly({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 9}, {3, 5}}));
    tHistoryCells rc(r);
    rc.SetInLast(2, 10);
    EXPECT_EQ(rc.SortKey(ctInL5, 6), 0); // 3 and 5 are older than the last two drawings
    EXPECT_EQ(rc.SortKey(ctInL10, 6), 2);

    // The bonus key holds every bonus number in order, and stays the largest int when they are too many.
    tHvh many;
    // One main number and 24 bonus numbers. All 99s overflow an int and must stop at its maximum,
    // while leading zeros add nothing, so a 7 in the last place gives the key 7.
    std::vector<int> big(25, 99), small(25, 0);
    small[24] = 7;
    make(many, Game{1, 24, 99, 0}, weekly({big, small}));
    tHistoryCells mc(many);
    EXPECT_EQ(mc.SortKey(ctBonus1, 1), INT32_MAX);
    EXPECT_EQ(mc.SortKey(ctBonus4, 2), 7);
    tHvh two;
    // Each bonus number takes two decimal digits: 12 * 100 + 34 = 1234. The key is the same whole
    // value whichever bonus column is asked.
    make(two, Game{1, 2, 99, 0}, weekly({{1, 12, 34}}));
    EXPECT_EQ(tHistoryCells(two).SortKey(ctBonus2, 1), 1234);
}

TEST(HistoryGridStats, SummaryOfTheRange) {
    tHvh h;
    make(h, Game{2, 0, 99, 0}, weekly({{1, 2}, {40, 60}, {50, 70}, {45, 65}, {50, 80}}));
    // Leaves out drawing 1, whose sum of 3 would otherwise be the minimum. The sums in range are
    // 100, 120, 110 and 130: 460 / 4 = 115, and the median is the mean of the middle two, 110 and
    // 120.
    h.SetRangeStart(2);
    tSummaryStats s;
    s.ShortWindow = 2;
    s.LongWindow = 7;
    ComputeStats(s, &h);
    EXPECT_EQ(s.MinSum, 100);
    EXPECT_EQ(s.MaxSum, 130);
    EXPECT_EQ(s.AvgSum, 115);
    EXPECT_EQ(s.MedianSum, 115);
    // The windows are the caller's input and must come back unchanged from a computation that
    // refills the other fields.
    EXPECT_EQ(s.ShortWindow, 2);
    EXPECT_EQ(s.LongWindow, 7);
    EXPECT_EQ(s.OddCounts[0], 3); // all even but 45/65
    EXPECT_EQ(s.OddCounts[2], 1);
    EXPECT_EQ(s.RepeatsShort[1], 1); // 50 again after two drawings

    h.SetRangeStart(5);
    ComputeStats(s, &h);
    EXPECT_EQ(s.MedianSum, 130); // one drawing: its own sum
    // Start 5 with end 4 holds no drawing. The minimum then keeps its starting value, the largest
    // int, and the counts left from the previous call must be back at 0 because the same object is
    // reused.
    h.SetRangeStart(5);
    h.SetRangeEnd(4); // an empty range
    ComputeStats(s, &h);
    EXPECT_EQ(s.MinSum, INT32_MAX);
    EXPECT_EQ(s.OddCounts[0], 0);
}

TEST(HistoryGridHints, DataCellHints) {
    tHvh h;
    Game game{6, 1, 49, hvhflag::PowerballType | hvhflag::BallsetsUsed};
    make(h, game,
         weekly({{1, 2, 3, 4, 5, 6, 1},
                 {3, 8, 15, 22, 40, 41, 7},
                 {3, 9, 15, 30, 31, 45, 12},
                 {2, 9, 16, 30, 32, 44, 0}},
                4));
    // The angle brackets must reach the hint as escaped text, or they would be taken for markup.
    h.SetBonusCaption(QStringLiteral("Star<1>"));
    h.SetStructureBonusHighest(0, 26);
    h.SetRangeStart(2);
    tHistoryCells cells(h);
    tSummaryStats stats;
    // Computed after the range is set, because the percentages in the hints are shares of the
    // three drawings from 2 to 4.
    ComputeStats(stats, &h);
    tHistoryHints hints(h, cells, stats);
    const QString tail = "\nClick column headings to sort column.\nRight click for more options.";

    const QString outside =
        "This history is in the file but is not in the selected range and therefore will not "
        "be used in any calculations.";
    EXPECT_EQ(hints.DataHint(ctNumbers, 1, false), outside);
    EXPECT_EQ(hints.DataHint(ctSum, 1, false), outside);

    EXPECT_EQ(hints.DataHint(ctDraw, 3, false), "This is record number 3 in this history file.\n" + tail);
    EXPECT_EQ(hints.DataHint(ctBallSet, 3, false), "This drawing used Ballset or rotation number 4" + tail);
    const QString longDate = QLocale().toString(kSaturday.addDays(14), "dddd, MMMM d, yyyy");
    EXPECT_EQ(hints.DataHint(ctDate, 3, true),
              longDate +
                  ".\n\nUse keypad + and - keys to adjust the date by a day. "
                  "Double-click to change it by more than one day at a time.\n" +
                  tail);
    // Sums 129, 133, 133 in the range.
    EXPECT_EQ(hints.DataHint(ctSum, 3, false), "The sum of 133 happened 2 times.\r\n  Sums Below = 33.3% (1 "
                                               "time),\r\n  Sums Above = 0.0% (0 times).\n" +
                                                   tail);
    // Drawing 2 has the odd numbers 3, 15 and 41. Drawing 4 has one odd number and drawing 3 has
    // five, hence one below and one above.
    EXPECT_EQ(hints.DataHint(ctOddEven, 2, false),
              "3 ODD and 3 EVEN happened 1 time (33.3%). 1 drawings had fewer ODD numbers and 1 had more.\n" +
                  tail);
    // Drawing 4 repeats 2, 9 and 30. The 2 occurs earlier only in drawing 1, so the look back
    // reaches past the start of the selected range.
    EXPECT_EQ(hints.DataHint(ctInL5, 4, false),
              "3 numbers from the last 5 drawings happened 1 time (33.3%).\n" + tail);

    // The numbers hint needs hit statistics; bonus numbers are keyed 100 up and an empty bonus is left out.
    EXPECT_EQ(hints.DataHint(ctNumbers, 3, false), "");
    FakeHits hits;
    hints.SetHitStats(&hits);
    // The count runs from the range start to the drawing pointed at: 2 to 3 is two entries, not
    // the whole range of three.
    const QString numbers = hints.NumbersHint(3, false);
    EXPECT_TRUE(numbers.startsWith("For drawings 2 to 3 (2 entries):\n\n#03  - 3 Hits, Hit Ratio = "))
        << numbers.toStdString();
    EXPECT_TRUE(numbers.contains("\n  Skipped = 4; Avg = 2.5; Median = 1.5\n#09  - "))
        << numbers.toStdString();
    EXPECT_TRUE(numbers.endsWith("Median = 1.5\n\nDouble-click to change numbers drawn."))
        << numbers.toStdString();
    const double expected = h.ExpectedHits(3, 3, bmLeftOut);
    // The ratio is hits over expected hits in percent. The fake answers 3 hits, hence 300 /
    // expected.
    EXPECT_TRUE(numbers.contains("Hit Ratio = " + QLocale().toString(300.0 / expected, 'f', 1) + "%"));
    // The main numbers' lookups are dropped, so the list holds only what the bonus hint asks: 100
    // + 12 = 112.
    hits.keys.clear();
    const QString bonus = hints.DataHint(ctBonus1, 3, false);
    EXPECT_TRUE(
        bonus.startsWith("For drawings 2 to 3 (2 entries):\n (hits only as Star&lt;1&gt;)\n#12  - 3 Hits"))
        << bonus.toStdString();
    EXPECT_EQ(hits.keys, std::vector<int>{112});
    hits.keys.clear();
    // Drawing 4 has the bonus 0. The introduction and closing line remain, but there is no number
    // line and no statistics lookup.
    EXPECT_EQ(hints.NumbersHint(4, true), "For drawings 2 to 4 (3 entries):\n (hits only as Star&lt;1&gt;)"
                                          "\n\nDouble-click to change numbers drawn.");
    EXPECT_TRUE(hits.keys.empty());
}

TEST(HistoryGridHints, HeaderHints) {
    tHvh h;
    // The bonuses 5 and 7 are also main numbers of drawing 3. The Powerball flag leaves bonuses
    // out, so that drawing must show no repeats.
    make(h, Game{3, 1, 10, hvhflag::PowerballType}, weekly({{1, 2, 3, 5}, {2, 4, 9, 7}, {5, 6, 7, 1}}));
    h.SetGameName(QStringLiteral("Pick<3>&Co"));
    h.SetBonusCaption(QStringLiteral("Bonus Ball"));
    h.SetStructureBonusHighest(0, 15);
    tHistoryCells cells(h);
    tSummaryStats stats;
    ComputeStats(stats, &h);
    tHistoryHints hints(h, cells, stats);
    hints.SetCellFontSize(11);
    // Sums 6, 15, 18: average 13, median 15 (the middle one).
    EXPECT_EQ(hints.HeaderHint(ctSum), "<font size = 11>The <b>sum</b> of the numbers in a drawing.\r\n"
                                       "Sums for <b>Pick&lt;3&gt;&amp;Co</b>:\r\n"
                                       "<b>      6</b> = Lowest Possible\r\n"
                                       "<b>      6</b> = Lowest Drawn\r\n"
                                       "<b>    16</b> = Center value\r\n"
                                       "<b>13.0</b> = Average\r\n"
                                       "<b>    15</b> = Median\r\n"
                                       "<b>    18</b> = Highest Drawn\r\n"
                                       "<b>    27</b> = Highest Possible</font>");
    EXPECT_EQ(hints.HeaderHint(ctOddEven),
              "Distribution of Odd/Even numbers in drawings:"
              "\r\n0 Odd/3 Even - 0 times (0.0%)\r\n1 Odd/2 Even - 1 time (33.3%)"
              "\r\n2 Odd/1 Even - 2 times (66.7%)\r\n3 Odd/0 Even - 0 times (0.0%)");
    EXPECT_TRUE(hints.HeaderHint(ctLowHigh).startsWith("Distribution of Low (1-5)/High (6-10) numbers:\r\n"));
    // Only drawing 2 repeats a number, the 2, so two of the three drawings have none: 66.7%.
    EXPECT_TRUE(hints.HeaderHint(ctInL5).startsWith("Summary of In-L5 results:\r\n0 - 2 times (66.7%)"));
    EXPECT_EQ(hints.HeaderHint(ctBonus1), "Bonus Ball [1 to 15]");
    EXPECT_EQ(hints.DataHint(ctSum, 1, false).isEmpty(), false);
}
