// Chart V's window: the grid without and with picks, the YES/NO boxes and YOUR PICKS reaching the history's
// picks record and ranking, the actions, the weights row and where the weights are kept, sorting, the
// peek-ahead mark and printing.
#include "fmChartV.h"
#include "ScoreboardFixture.h"
#include "TarqFiles.h"
#include "TarqNumbers.h"
#include "uBaseData.h"
#include "uHvcommon.h"

#include <QMap>


using namespace charttest;
using namespace scoreboardtest;

namespace {

// Taken from the statistics class, so the checks on the boxes and the score use the same column
// numbers as the chart.
constexpr int kNo = tChartVStats::colNo;
constexpr int kYes = tChartVStats::colYes;
constexpr int kScore = tChartVStats::colScore;

// The tests use the history that the base fixture leaves ready: 49 numbers and a range ending at
// drawing 55, with drawing 56 beyond it for the peek-ahead check. Marks and weights are changed
// through the open chart and then read back from the history or the settings.
class ChartVForm : public ChartTest {
protected:
    TChartV* openV() {
        auto* chart = openChart<TChartV>(31);
        // This check does not stop the test, and the pointer is returned even when null, so
        // callers assert on it before use.
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // The grid row that shows n.
    static int rowOf(const TChartV& chart, int n) {
        // Skips the two top rows and the total row: with 52 rows it looks at 2 to 50. A mark can
        // re-sort the grid, so callers look the row up again rather than keep it; -1 means that no
        // row shows n.
        for (int r = 2; r < chart.Grid->RowCount() - 1; ++r)
            if (chart.RowNumber(r) == n) return r;
        return -1;
    }
    // The weights are stored in a settings section named after the current history.
    QString section() const { return cfg->CurrentHistoryBaseName(); }
};

TEST_F(ChartVForm, WithoutPicksEveryChartColumnIsEmptySilverAndRankedByGamesOut) {
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart V - Test game"));
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("V. Lottery Evenor\u00AE Scoreboard"));
    ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 15);
    // Two heading rows, 49 numbers and the total row make 52, so numbers stand in rows 2 to 50 and
    // row 51 is the total.
    EXPECT_EQ(g.RowCount(), 52);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FooterRows(), 1);
    // Asking at the lower of the two merged cells must still give the whole area, starting at row
    // 0 and two rows high.
    EXPECT_EQ(g.MergedRect(11, 1), QRect(11, 0, 1, 2));
    EXPECT_EQ(g.PlainText(11, 0), QStringLiteral("Total\nScore"));
    EXPECT_EQ(g.PlainText(0, 1), QStringLiteral("Weight->"));
    EXPECT_EQ(g.PlainText(0, 51), QStringLiteral("Total"));
    const tChartVStats& s = chart->Stats();
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(g.PlainText(c, 51), QStringLiteral("0")) << c;
    for (int r = 2; r <= 50; ++r) {
        EXPECT_EQ(g.PlainText(3, r), QStringLiteral("-"));
        EXPECT_EQ(g.PlainText(kScore, r), QStringLiteral("-"));
        EXPECT_TRUE(g.HasCheckBox(kNo, r) && g.HasCheckBox(kYes, r));
        // Row 2 is the first number and has no row above it to compare with.
        if (r > 2) {
            const int a = chart->RowNumber(r - 1);
            const int b = chart->RowNumber(r);
            // Fewest games out comes first, then most hits, then the lower number. Of two numbers
            // both out 3 games, one with 12 hits goes before one with 9; with equal hits, 4 goes
            // before 9.
            const bool ordered = s.GamesOut(a) < s.GamesOut(b) ||
                                 (s.GamesOut(a) == s.GamesOut(b) &&
                                  (s.Hits(a) > s.Hits(b) || (s.Hits(a) == s.Hits(b) && a < b)));
            EXPECT_TRUE(ordered) << a << " before " << b;
        }
    }
    ui::CellLook look;
    // Starts from white so that the silver found afterwards must have been set by the handler.
    look.background = Qt::white;
    chart->GridGetCellColor(4, 10, look);
    EXPECT_EQ(look.background, QColor(0xC0, 0xC0, 0xC0));
    // The cursor starts on the first number's YOUR PICKS cell, ready for typing.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), tChartVStats::colYourPicks);
    EXPECT_EQ(g.PlainText(14, 2).size(), 10);
}

TEST_F(ChartVForm, YesNoAndYourPicksReachTheHistorysRankingAndSurviveClosing) {
    tHvh& h = history();
    // Starts from an empty record; otherwise the first mark would not be the one that stamps it.
    h.ClearPicks();
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    // The first mark in a record without chart picks stamps it with the range's end.
    g.ToggleCheckBox(kYes, rowOf(*chart, 30));
    EXPECT_EQ(picks::RecordLast(h.Picks()), 55);
    // The mark re-sorts the grid at once, so number 30 is now in the first number row and tops the
    // history's ranking, whose places are read from index 1.
    EXPECT_EQ(chart->RowNumber(2), 30);
    EXPECT_EQ(g.PlainText(kScore, 2), QStringLiteral("F"));
    EXPECT_EQ(h.Ranking()[1], 30);
    // YOUR PICKS 100 ranks below every YES.
    chart->GridSetEditText(tChartVStats::colYourPicks, rowOf(*chart, 12), QStringLiteral("100"));
    EXPECT_EQ(chart->RowNumber(2), 30);
    EXPECT_EQ(chart->RowNumber(3), 12);
    EXPECT_EQ(g.PlainText(kScore, 3), QStringLiteral("100"));
    // Only number 12 has a value, so the column's total is that same 100.
    EXPECT_EQ(g.PlainText(tChartVStats::colYourPicks, 51), QStringLiteral("100"));
    EXPECT_EQ(h.Ranking()[2], 12);
    // Text that is no integer, or is out of a byte, changes nothing.
    for (const char* text : {"abc", "256", "-1"}) {
        QString t = QString::fromLatin1(text);
        EXPECT_FALSE(g.OnCellValidate(tChartVStats::colYourPicks, 3, t)) << text;
    }
    // NO takes the number out of YES and sorts it last with an X.
    g.ToggleCheckBox(kNo, rowOf(*chart, 30));
    // Row 50 is the last number row, just above the total, and matches place 49 in the ranking.
    EXPECT_EQ(chart->RowNumber(50), 30);
    EXPECT_EQ(g.PlainText(kScore, 50), QStringLiteral("X"));
    EXPECT_TRUE(g.IsChecked(kNo, 50));
    EXPECT_FALSE(g.IsChecked(kYes, 50));
    // YES and NO exclude each other: setting one has to take the number out of the other's set in
    // the record, not just clear the box.
    EXPECT_FALSE(picks::SlotSet(h.Picks(), picks::kForcedSlot).Has(30));
    EXPECT_EQ(h.Ranking()[49], 30);
    // Number 30 has moved to row 50, so that is where its YES box is now; ticking it brings the
    // number back to the top.
    g.ToggleCheckBox(kYes, 50);
    EXPECT_FALSE(picks::SlotSet(h.Picks(), picks::kExcludedSlot).Has(30));
    EXPECT_EQ(chart->RowNumber(2), 30);

    // Closing stores the picks under the history's bare file name. The YES is written as F:30 and
    // the typed value as U:12|100, number first.
    chart->close();
    const QString stored = cfg->SharedIni->ReadPicks(BareFileName(h.FileName()));
    EXPECT_TRUE(stored.contains(QStringLiteral("F:30"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("U:12|100"))) << stored.toStdString();
    chart = openV();
    EXPECT_EQ(chart->RowNumber(2), 30);
    EXPECT_EQ(chart->Stats().YourPick(12), 100);
}

TEST_F(ChartVForm, ActionsClearAndSetTheMarks) {
    tHvh& h = history();
    tPicksRecord record = picksRecord(55, {{'3', {7, 8}}});
    // The typed values lie in the record by number, so this gives number 9 a YOUR PICKS value of
    // 5.
    record[std::size_t(picks::kValuesOffset + 9)] = 5;
    h.RankNumbers(record);
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    // Chart 3 fills the first chart column, so column c belongs to chart c + 2, and its two picks
    // make the total 2.
    EXPECT_EQ(g.PlainText(1, 51), QStringLiteral("2"));
    EXPECT_EQ(g.PlainText(1, rowOf(*chart, 7)), QStringLiteral("x"));
    // Sets one YES first, so that the action for all NOs has something to take away.
    g.ToggleCheckBox(kYes, rowOf(*chart, 20));
    chart->acSetAllNo->trigger();
    EXPECT_TRUE(picks::SlotSet(h.Picks(), picks::kForcedSlot).IsEmpty());
    EXPECT_EQ(picks::SlotSet(h.Picks(), picks::kExcludedSlot).Count(), 49);
    // This action is run while every number is marked NO, so it must empty that set too.
    chart->acSetYESs->trigger();
    EXPECT_TRUE(picks::SlotSet(h.Picks(), picks::kExcludedSlot).IsEmpty());
    chart->acClearYESs->trigger();
    EXPECT_TRUE(picks::SlotSet(h.Picks(), picks::kForcedSlot).IsEmpty());
    chart->acClearPicks->trigger();
    // Clearing YOUR PICKS drops the 5 but must leave chart 3's two picks alone; only clearing the
    // scoreboard below removes those and resets the record's stamp to 0.
    EXPECT_EQ(chart->Stats().YourPick(9), 0);
    EXPECT_EQ(picks::SlotSet(h.Picks(), 1).Count(), 2);
    chart->acClearScoreboard->trigger();
    EXPECT_EQ(picks::RecordLast(h.Picks()), 0);
    EXPECT_EQ(g.PlainText(1, 51), QStringLiteral("0"));
    EXPECT_EQ(h.Ranking()[0], 0);
}

TEST_F(ChartVForm, TheWeightsRowTurnsEditableAndItsWeightsAreKeptForTheHistory) {
    tHvh& h = history();
    // Charts 4 and 5 both pick number 7, so a weight of 1 and a weight of 0 can be compared in one
    // row.
    h.RankNumbers(picksRecord(55, {{'4', {7}}, {'5', {7}}}));
    // Just two weights are stored: 2 for chart 3 and 1 for chart 4. The ones left out count as 0,
    // as chart 5's column shows.
    cfg->SharedIni->WriteWeights(section(), QStringLiteral("2,1"));
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    const int row7 = rowOf(*chart, 7);
    EXPECT_EQ(g.PlainText(2, row7), QStringLiteral("x"));
    EXPECT_EQ(g.PlainText(3, row7), QStringLiteral("-")); // chart 5's weight is 0
    EXPECT_EQ(g.PlainText(3, 1), QStringLiteral("0"));
    // A click on a weight frees row 1 from the fixed headings, 2 down to 1, so that the cursor can
    // stand there and the cell can be edited.
    chart->GridClickCell(2, 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(g.CanEditCell(2, 1));
    EXPECT_EQ(g.EditorOf(2, 1).kind, ui::CellEditorKind::Spin);
    chart->GridSetEditText(2, 1, QStringLiteral("3"));
    // With a weight above 1 the pick shows the weight in place of the x, and the total counts it
    // the same way.
    EXPECT_EQ(g.PlainText(2, row7), QStringLiteral("3"));
    EXPECT_EQ(g.PlainText(2, 51), QStringLiteral("3"));
    // Moving the cursor down to a number row ends the weight editing and fixes both heading rows
    // again.
    g.SetCursor(tChartVStats::colYourPicks, 5);
    EXPECT_EQ(g.FixedRows(), 2);
    chart->close();
    // The list is written in full on closing: "2,1" with chart 4 raised to 3 becomes seven values,
    // the missing ones as 0. PickWeight() counts from 1, so chart 4 is weight 2.
    EXPECT_EQ(cfg->SharedIni->ReadWeights(section()), QStringLiteral("2,3,0,0,0,0,0"));
    EXPECT_EQ(h.PickWeight(2), 3);
    EXPECT_EQ(h.PickWeight(3), 0);

    // All ones remove the key.
    cfg->SharedIni->WriteWeights(section(), QStringLiteral("1,1,1,1,1,1,1"));
    // Opening and closing without an edit is enough to rewrite the weights. The default "none" can
    // come back only if the key is gone.
    chart = openV();
    chart->close();
    EXPECT_EQ(cfg->SharedIni->ReadString(section(), QStringLiteral("weights"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(h.PickWeight(2), 1);
}

TEST_F(ChartVForm, HeadingClicksSortAndPeekAheadMarksTheNextDrawingsNumbers) {
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    // Games out sorts lowest first on the first click, and the second click reverses it.
    chart->GridClickCell(tChartVStats::colOut, 0);
    EXPECT_EQ(chart->Stats().SortDirection(), 1);
    const tChartVStats& s = chart->Stats();
    EXPECT_LE(s.GamesOut(chart->RowNumber(2)), s.GamesOut(chart->RowNumber(50)));
    chart->GridClickCell(tChartVStats::colOut, 0);
    EXPECT_EQ(s.SortDirection(), -1);
    chart->GridClickCell(0, 1); // "Weight->" sorts by the number
    EXPECT_EQ(chart->RowNumber(2), 1);
    chart->GridClickCell(14, 0); // Last 10 does not sort
    // Column 0 is still the sort column from the click before, so the click on Last 10 changed
    // nothing.
    EXPECT_EQ(s.SortColumn(), 0);

    // Drawing 56 is the one right after the range, so its numbers are what peek-ahead marks.
    const int next = history().DrawingRecord(56)[hvhrec::Numbers];
    cfg->SetShowPeekAhead(false);
    // The grid is sorted by number here, so number n is in row n + 1: 7 would be in row 8. Without
    // the earlier click on "Weight->" this row would show some other number.
    EXPECT_TRUE(chart->Grid->PlainText(0, next + 1).startsWith(QLatin1Char(' ')));
    cfg->SetShowPeekAhead(true);
    EXPECT_EQ(chart->Grid->PlainText(0, next + 1), QStringLiteral("+") + TwoDigitText(next) + QLatin1Char(' '));
}

class ChartVPrint : public ChartPrintingTest {};

TEST_F(ChartVPrint, PrintsTheScoreboardWithItsMarksAsLetters) {
    // Marks number 11 as YES before opening, so it ranks first and its box is in row 2.
    history().RankNumbers(picksRecord(55, {{'F', {11}}}));
    auto* chart = openChart<TChartV>(31);
    ASSERT_NE(chart, nullptr);
    // A weight being edited: the weights row still prints among the headings.
    chart->GridClickCell(2, 1);
    ASSERT_EQ(chart->Grid->FixedRows(), 1);
    // Printing starts with the weights row unfixed, which is the state the assertion above makes
    // sure of.
    printToPdf(*chart, QStringLiteral("Scoreboard"), pdf);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Scoreboard"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #V")));
    EXPECT_TRUE(text.contains(QStringLiteral("Picks")));
    EXPECT_TRUE(text.contains(QStringLiteral("OUT")));
    // A tick box has no text of its own, so the printout puts a y there. Afterwards the cell's
    // text must be empty again, or the letter would stay in the grid on screen.
    EXPECT_TRUE(text.contains(QStringLiteral(" y "))) << text.left(1200).toStdString();
    EXPECT_FALSE(chart->Printing());
    EXPECT_EQ(chart->Grid->PlainText(kYes, 2), QString());
}

TEST_F(ChartVPrint, PrintsEachNumbersLast10MarksWholeOnItsOwnRow) {
    auto* chart = openChart<TChartV>(31);
    ASSERT_NE(chart, nullptr);
    printToPdf(*chart, QStringLiteral("Scoreboard"), pdf);
    // Each number's row, as the page lays it out: its number first, its ten marks last.
    QMap<int, QString> marksOf;
    // Picks the number rows out of the page text. Headings, the total and other lines fall out
    // because their first word is not a two-digit number from 01 to 49; a leading peek-ahead plus
    // is taken off first, so "+07" counts as 07.
    for (const QString& line : pdfText().split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 3) continue;
        QString first = words.first();
        if (first.startsWith(u'+')) first.remove(0, 1);
        bool ok = false;
        const int n = first.toInt(&ok);
        if (ok && first.size() == 2 && n >= 1 && n <= 49) marksOf[n] = words.last();
    }
    const tChartVStats& s = chart->Stats();
    // All 49 numbers must have been found, or a row lost in printing would go unnoticed.
    ASSERT_EQ(marksOf.size(), 49) << pdfText().left(2000).toStdString();
    for (int n = 1; n <= 49; ++n) {
        ASSERT_EQ(s.Last10(n).size(), 10);
        // If the marks were cut or wrapped onto another line, the last word of the row would
        // differ from the ten marks in the statistics.
        EXPECT_EQ(marksOf.value(n), s.Last10(n)) << "number " << n;
    }
}

// Chart V over the demo 6/49 history with picks of three charts and some marks, on a real display, for a
// look by eye. Run under a display with RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder>
// and --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartV*'.
TEST_F(ChartVForm, DISABLED_ShowsChartVOverTheDemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    // Waits before each grab so that the window has painted; without a folder it only pauses.
    auto shot = [&](QWidget* w, const char* name) {
        pause(700);
        if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    };
    ASSERT_TRUE(loadDemoWithPicks(history()));
    cfg->SetShowPeekAhead(true);
    TChartV* chart = openV();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 900, 960);
    chart->Grid->ToggleCheckBox(kNo, rowOf(*chart, 9));
    chart->GridSetEditText(tChartVStats::colYourPicks, rowOf(*chart, 2), QStringLiteral("3"));
    shot(chart, "chartv.png");
    // The click has to come first, since it opens the weights row for editing.
    chart->GridClickCell(2, 1);
    chart->GridSetEditText(2, 1, QStringLiteral("2"));
    chart->GridClickCell(tChartVStats::colOut, 0);
    shot(chart, "chartv-out.png");
    if (!dir.isEmpty()) {
        // Gives printing an empty list of printers, so the PDF does not depend on those installed.
        // The setting is global, so it is put back afterwards for whatever runs next.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        printToPdf(*chart, QStringLiteral("Scoreboard"), dir + QStringLiteral("/chartv.pdf"));
        ui::SetSystemPrinterSource(nullptr);
    }
}

} // namespace
