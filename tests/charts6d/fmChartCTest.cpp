// Chart C's window offscreen: opened from the registry with its picks, tab C's cells, sorting and hit
// lists, the tracker's bold numbers, hints and window lengths, the analysis grid, the graph's stacked
// bars, the view states and printing.
#include "LookByEye.h"
#include "InputRefusals.h"
#include "fmChartC.h"
#include "../charts/ChartFixture.h"
#include "Fmt.h"
#include "Graph.h"
#include "Printers.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmPrintReady.h"
#include "hvhPicks.h"

#include "TestEnv.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace charttest;

namespace {

using fixture::Draw;
using fixture::Game;

class ChartCForm : public ChartTest {
protected:
    // Unlike chart B's helper, this one opens the chart without rebuilding the hit statistics
    // first.
    TChartC* openC() {
        auto* chart = openChart<TChartC>(12);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // The history holds the given drawings, one a day, the range over all of them.
    void loadDraws(const Game& game, const std::vector<std::vector<int>>& numbers) {
        // Drawing i + 1 gets the date i days after the first and no bonus number. The history is
        // replaced in place, so a test calls this before openC(). An empty list gives a range end
        // of 0.
        std::vector<Draw> draws;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), numbers[i], 0});
        tHvh& h = history();
        fixture::build(h, root + QStringLiteral("hist/game.hvh"), game, draws);
        h.SetRangeEnd(int(numbers.size()));
        h.SetRangeStart(1);
        h.SetBonusMode(bmNoBonus);
    }
    // Tab C's row of number n.
    static int rowOf(const TChartC& chart, int n) {
        // A number's row depends on the current sort, so a row found here holds only until the
        // next click on a heading. -1 means that no data row shows the number.
        for (int r = chart.Grid->FirstDataRow(); r <= chart.Grid->LastDataRow(); ++r)
            if (chart.NumberAt(r) == n) return r;
        return -1;
    }
    static int cellInt(const TChartC& chart, int col, int row) {
        return ParseLooseInteger(chart.Grid->PlainText(col, row));
    }
    // The window-length dialog answers with text.
    static void answerLength(const QString& caption, const QString& text) {
        testsupport::dialogs().expectForm(caption, [text](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
};

TEST_F(ChartCForm, OpensOnTabCSortedByGamesOutAndStoresItsPicksUnderC) {
    TChartC* chart = openC();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart C - Test game"));
    ASSERT_EQ(chart->tabset1->count(), 4);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("C. Sellidor Chart\u2122"));
    EXPECT_EQ(chart->TabCaption(3), QStringLiteral("C3. Sellidor Graph"));
    const ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 14);
    // Two heading rows, 49 numbers and the Avg footer. Data rows therefore start at 2, and the
    // sort check below starts at 3 to have a row above it.
    EXPECT_EQ(g.RowCount(), 52);
    EXPECT_EQ(g.FooterRows(), 1);
    EXPECT_EQ(g.PlainText(0, 51), QStringLiteral("Avg"));
    EXPECT_EQ(g.PlainText(6, 1), QStringLiteral("##"));
    EXPECT_TRUE(g.PlainText(6, 0).contains(QStringLiteral("LOWER Sellidor")));
    for (int r = 3; r <= g.LastDataRow(); ++r) {
        const int above = cellInt(*chart, 1, r - 1), here = cellInt(*chart, 1, r);
        // Column 1 rises from row to row, and rows with equal values are ordered by the number
        // itself, so the order has no ties left.
        ASSERT_TRUE(above < here || (above == here && chart->NumberAt(r - 1) < chart->NumberAt(r))) << r;
    }
    const tChartCStats& s = chart->Statistics();
    EXPECT_EQ(g.PlainText(2, 51).trimmed(), Fmt(QStringLiteral("%.1n"), {s.ColumnAverages[2]}));

    const tChartPicks& picks = chart->Picks();
    ASSERT_GT(picks.PickCount, 0);
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("%1/%2").arg(picks.CorrectCount).arg(picks.PickCount));
    // Opening the chart also writes its picks into the history under the slot of code C. The loop
    // checks each number both ways, so a stored number that the chart did not pick would fail too,
    // and picked numbers carry a star in column 0.
    const auto stored = picks::SlotSet(history().Picks(), picks::SlotOfCode('C'));
    for (int n = 1; n <= 49; ++n) {
        EXPECT_EQ(stored.Has(n), picks.flags[std::size_t(n)] != 0) << n;
        if (picks.flags[std::size_t(n)] != 0) {
            EXPECT_TRUE(g.PlainText(0, rowOf(*chart, n)).contains(QLatin1Char('*'))) << n;
        }
    }
}

TEST_F(ChartCForm, NumberRowsShowNeverAndHitlessNumbersAndTheLastDrawingsNumbers) {
    // The neighbours of a number are the ones directly below and above it, and the range wraps: 49
    // and 1 are neighbours. The first four drawings are built around that pair.
    loadDraws(Game{2, 0, 49}, {{49, 10}, {48, 20}, {49, 1}, {1, 30}, {5, 7}, {8, 22}});
    TChartC* chart = openC();
    ASSERT_NE(chart, nullptr);
    const ui::StringGrid& g = *chart->Grid;
    // 30 was never followed by 29 or 31: range last - range first.
    const int r30 = rowOf(*chart, 30);
    EXPECT_EQ(cellInt(*chart, 5, r30), 5);
    EXPECT_TRUE(chart->GridGridHint(5, r30).contains(QStringLiteral("not followed")));
    // 33 never hit.
    const int r33 = rowOf(*chart, 33);
    EXPECT_EQ(g.PlainText(4, r33), QStringLiteral("0.0% "));
    EXPECT_EQ(g.PlainText(3, r33), QStringLiteral("0 "));
    // 49 was followed by 48 and by 1; 7 of the last drawing was followed by 8.
    const int r49 = rowOf(*chart, 49);
    // 49 was drawn in drawings 1 and 3. Drawing 2 brought 48 and drawing 4 brought 1, so both hits
    // were followed and the share is 2 of 2, or 100%.
    EXPECT_EQ(cellInt(*chart, 2, r49), 2);
    EXPECT_EQ(g.PlainText(4, r49), QStringLiteral("100.0% "));
    EXPECT_EQ(g.PlainText(6, r49).trimmed(), QStringLiteral("48"));
    EXPECT_EQ(g.PlainText(10, r49).trimmed().left(2), QStringLiteral("01"));
    EXPECT_EQ(cellInt(*chart, 11, r49), 1); // 1 after 49 once
    // The last follow-up of 49 came in drawing 4 and the range ends at 6, which leaves 2.
    EXPECT_EQ(cellInt(*chart, 13, r49), 6 - 4);
    // The last drawing's numbers: blue with a raised x, bold.
    const QString eight = chart->NumberCellText(8);
    EXPECT_TRUE(eight.contains(QStringLiteral("<sup>x</sup>")));
    EXPECT_TRUE(eight.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(chart->GridGridHint(0, rowOf(*chart, 8)).contains(QStringLiteral("The x indicates #08 was in drawing 6")));
    EXPECT_FALSE(chart->NumberCellText(9).contains(QLatin1Char('x')));
    // The heading's own hint states the wrap-around, so a reader of the grid can tell why 1 counts
    // as a neighbour of 49.
    EXPECT_TRUE(chart->GridGridHint(2, 0).contains(QStringLiteral("#01 is above #49  and #49 is below #01")));
    EXPECT_TRUE(chart->GridGridHint(1, 0).endsWith(QStringLiteral("reverse the sort of this column.")));
}

TEST_F(ChartCForm, HeadingsSortTheNumberRowsAndASecondClickReverses) {
    TChartC* chart = openC();
    const tChartCStats& s = chart->Statistics();
    for (int col : {4, 11}) {
        // The columns up to 5 are clicked in the top heading row, those after it in the second
        // one, where each column has its own heading below the shared title.
        chart->GridClickCell(col, col <= 5 ? 0 : 1);
        EXPECT_EQ(chart->NumberSortColumn(), col);
        EXPECT_EQ(chart->NumberSortDirection(), 1);
        std::vector<int> shown;
        for (int r = 2; r <= chart->Grid->LastDataRow(); ++r) shown.push_back(chart->NumberAt(r));
        // The ascending order is compared in full with the one the statistics give; for the
        // reversed order the top row is enough to show that the direction changed.
        EXPECT_EQ(shown, s.NumberOrder(col, 1)) << col;
        chart->GridClickCell(col, col <= 5 ? 0 : 1);
        EXPECT_EQ(chart->NumberSortDirection(), -1);
        EXPECT_EQ(chart->NumberAt(2), s.NumberOrder(col, -1).front()) << col;
    }
}

TEST_F(ChartCForm, AClickOnAFollowCountListsTheDrawingPairsInTheHitWithWindow) {
    loadDraws(Game{2, 0, 49}, {{49, 10}, {48, 20}, {49, 1}, {1, 30}, {5, 7}});
    TChartC* chart = openC();
    ASSERT_NE(chart, nullptr);
    const int r49 = rowOf(*chart, 49);
    struct Case {
        int col;
        const char* caption;
        int rows;
    };
    // Each follow-up is a pair of drawings, the one with 49 and the one after it. Column 2 joins
    // both neighbours, so 2 hits need 4 rows; columns 7 and 11 take one neighbour each, so 1 hit
    // needs 2.
    for (const Case c : {Case{2, "2 Hits with #01 or #48 after #49", 4}, Case{7, "1 Hits with #48 after #49", 2},
                         Case{11, "1 Hits with #01 after #49", 2}}) {
        QString title;
        // Stays at -1 if the dialog holds no THitWith, which makes the row check fail. The check
        // is a lower bound, so the list may show more rows than the pairs need.
        int rows = -1;
        testsupport::dialogs().expectForm(QString::fromLatin1(c.caption), [&](QDialog& d) {
            title = d.windowTitle();
            if (auto* hw = d.findChild<THitWith*>()) rows = hw->Grid->LastDataRow() - hw->Grid->FirstDataRow() + 1;
            d.reject();
        });
        chart->GridClickCell(c.col, r49);
        EXPECT_EQ(title, QString::fromLatin1(c.caption)) << c.col;
        EXPECT_GE(rows, c.rows) << c.col;
        // Clears the recorded calls after each case. The check after the loop depends on it: with
        // an empty record, any window opened by the click on column 3 would show up.
        testsupport::dialogs().verifyAndClear();
    }
    // Other columns open nothing.
    chart->GridClickCell(3, r49);
    EXPECT_TRUE(testsupport::dialogs().calls().isEmpty());
}

TEST_F(ChartCForm, TheTrackerBoldsAdjacentNumbersAndNamesTheWrapAround) {
    loadDraws(Game{2, 0, 49}, {{49, 10}, {48, 20}, {49, 1}, {1, 30}, {5, 7}, {48, 6}});
    TChartC* chart = openC();
    chart->tabset1->setCurrentIndex(1);
    const ui::StringGrid& g = *chart->Grid;
    ASSERT_EQ(g.ColCount(), 7);
    // One row per drawing between the heading and the Avg row, in drawing order at first, so row 4
    // shows drawing 4.
    ASSERT_EQ(g.RowCount(), 6 + 2);
    EXPECT_EQ(g.PlainText(5, 0), QStringLiteral("L-5"));
    EXPECT_EQ(chart->DrawingAt(4), 4);
    // Drawing 4 {1, 30} after {49, 1}: 1 is 49's upper neighbour.
    EXPECT_EQ(g.Cell(3, 4).isEmpty() ? g.DisplayText(3, 4) : g.Cell(3, 4), QStringLiteral("<b>01</b>-30"));
    EXPECT_EQ(cellInt(*chart, 4, 4), 1);
    const QString hint = chart->GridGridHint(3, 4);
    EXPECT_TRUE(hint.startsWith(QStringLiteral("The bold number shown, 01, is the Adjacent number in this drawing.")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("01 is Upper adjacent to 49 here. ")));
    // Drawing 6 {48, 6} after {5, 7}: both bold.
    EXPECT_EQ(g.DisplayText(3, 6), QStringLiteral("48-<b>06</b>"));
    // Drawing 5 holds 5 and 7 after 1 and 30, whose neighbours are 49, 2, 29 and 31. None of them
    // was drawn, so the hint says so in place of naming a number.
    EXPECT_EQ(chart->GridGridHint(3, 5), QStringLiteral("This drawing had no Sellidor."));
    EXPECT_TRUE(chart->GridGridHint(4, 4).startsWith(QStringLiteral("Drawing 4 had 1 Adjacent number. This happened")));
    EXPECT_EQ(g.PlainText(0, g.RowCount() - 1), QStringLiteral("Avg"));
    // The action for the short window belongs to the tracker alone: it is visible here and must be
    // hidden again once tab C is back.
    EXPECT_TRUE(chart->acLastShort->isVisible());
    EXPECT_EQ(chart->acLastShort->text(), QStringLiteral("Change Short Group, L-5"));
    chart->tabset1->setCurrentIndex(0);
    EXPECT_FALSE(chart->acLastShort->isVisible());
}

TEST_F(ChartCForm, TheTrackerOpensOnTheNewestDrawingWhereverItsRowIs) {
    TChartC* chart = openC();
    ASSERT_NE(chart, nullptr);
    const ui::StringGrid& g = *chart->Grid;
    const auto expectNewestCurrentAndInView = [&] {
        EXPECT_EQ(chart->DrawingAt(g.Row()), 55);
        EXPECT_GE(g.Row(), g.TopRow());
        // The grid may report no visible rows offscreen. Counting at least one keeps the span from
        // being empty, so that a current row at the top still passes.
        EXPECT_LT(g.Row(), g.TopRow() + std::max(1, g.VisibleRowCount()));
    };
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(g.Row(), g.LastDataRow());
    expectNewestCurrentAndInView();
    // Newest first: the row at the top is the one to open on.
    chart->GridClickCell(0, 0);
    // The row to open on is chosen when the tab is entered, so after the sort is reversed the tab
    // is left and entered again before the check.
    chart->tabset1->setCurrentIndex(0);
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(g.Row(), g.FirstDataRow());
    expectNewestCurrentAndInView();
}

TEST_F(ChartCForm, AShortWindowOfSevenIsKeptPerHistoryAndSortsTheTrackerBySevenDrawingSums) {
    TChartC* chart = openC();
    chart->tabset1->setCurrentIndex(1);
    const QString caption = QStringLiteral("chartc: Change L-5");
    // 0, text without a number and the range's own length are refused with the reason while the dialog
    // stays open; the current length then changes nothing.
    testsupport::dialogs().expectForm(caption, [](QDialog& d) {
        const QString bounds = QStringLiteral("The Short group is a number of drawings, from 1 to 54.");
        // 55 drawings in the range make 54 the highest length allowed. 0 and 55 lie just outside
        // the bounds on either side, and x is no number at all; the three share one reason.
        testsupport::ExpectInputRefused(d, {{"0", bounds}, {"55", bounds}, {"x", bounds}});
        d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(QStringLiteral("5"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    chart->acLastShort->trigger();
    EXPECT_EQ(chart->Statistics().InLastShort, 5);
    // Confirming the current length of 5, which is also the default, must not create a key.
    EXPECT_FALSE(cfg->ValueExists(chart->HistoryBaseName(), QStringLiteral("InLastShort")));
    answerLength(caption, QStringLiteral("7"));
    chart->acLastShort->trigger();
    EXPECT_EQ(chart->Statistics().InLastShort, 7);
    // The key is stored under the history's own name, so another history keeps its own length.
    EXPECT_EQ(cfg->ReadInteger(chart->HistoryBaseName(), QStringLiteral("InLastShort"), 0), 7);
    EXPECT_EQ(chart->acLastShort->text(), QStringLiteral("Change Short Group, L-7"));
    EXPECT_EQ(chart->Grid->PlainText(5, 0), QStringLiteral("L-7"));
    EXPECT_TRUE(chart->GridGridHint(5, 0).startsWith(QStringLiteral("Sellidor in 7 drawings.")));

    chart->GridClickCell(5, 0);
    const tChartCStats& s = chart->Statistics();
    // Starting values below any real row: no sum is under 0 and no drawing number is under 1, so
    // the first row passes the order check without a special case.
    int previous = -1, previousDraw = 0;
    for (int r = 1; r <= chart->Grid->LastDataRow(); ++r) {
        const int d = chart->DrawingAt(r), sum = cellInt(*chart, 5, r);
        // Each shown sum is worked out again for the drawing of that row over 7 drawings. A grid
        // that was sorted anew but still held sums over 5 would fail here.
        ASSERT_EQ(sum, s.AdjacentCount(d, 7)) << r;
        ASSERT_TRUE(sum > previous || (sum == previous && d > previousDraw)) << r;
        previous = sum, previousDraw = d;
    }
    // Back to the default removes the key.
    answerLength(QStringLiteral("chartc: Change L-7"), QStringLiteral("5"));
    chart->acLastShort->trigger();
    EXPECT_FALSE(cfg->ValueExists(chart->HistoryBaseName(), QStringLiteral("InLastShort")));
}

TEST_F(ChartCForm, TheAnalysisShowsRunsDashesAndTheProjection) {
    TChartC* chart = openC();
    chart->tabset1->setCurrentIndex(2);
    const ui::StringGrid& g = *chart->Grid;
    const tChartCStats& s = chart->Statistics();
    ASSERT_EQ(g.ColCount(), 14);
    // Two heading rows and the counts 0 to 6 make nine rows, so count k stands in row k + 2.
    ASSERT_EQ(g.RowCount(), 6 + 3);
    EXPECT_EQ(g.PlainText(1, 0), QStringLiteral("DRAWINGS IN A ROW"));
    EXPECT_EQ(g.PlainText(3, 1), QStringLiteral("3d "));
    for (int k = 0; k <= 6; ++k) {
        const int row = k + 2;
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(g.PlainText(c, row), s.Run(k, c) == 0 ? QStringLiteral("- ") : QString::number(s.Run(k, c)) + QLatin1Char(' '))
                << k << "," << c;
        EXPECT_EQ(cellInt(*chart, 12, row), s.FollowersOf(k));
    }
    // Six neighbours followed in no drawing: a row of dashes.
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(g.PlainText(c, 8), QStringLiteral("- "));
    EXPECT_EQ(g.PlainText(0, 2), QStringLiteral("None"));
    // The row of the last drawing's count is coloured, and the projection text must name that same
    // count, so the two places cannot drift apart.
    EXPECT_TRUE(g.DisplayText(0, s.LastDrawCount + 2).contains(QStringLiteral("clblue")));
    EXPECT_TRUE(chart->ProjectionText().contains(Fmt(QStringLiteral("Game 55 had <font color=\"clblue\"><b>%d</b>"),
                                                     {s.LastDrawCount})));
    EXPECT_TRUE(g.IsMergedCell(10, 5));
    // Column 8 of row 8 belongs to the count of six, for which the hint says in words what the
    // dashes show.
    EXPECT_TRUE(chart->GridGridHint(8, 8).startsWith(QStringLiteral("NO Drawings with Six Adjacent Numbers")))
        << chart->GridGridHint(8, 8).toStdString();
    EXPECT_EQ(chart->GridGridHint(3, 1).contains(QStringLiteral("THREE times in-a-row")), true);
}

TEST_F(ChartCForm, TheGraphStacksLowerUnderUpperFollowUps) {
    TChartC* chart = openC();
    chart->tabset1->setCurrentIndex(3);
    // Nothing is plotted in the grid, so it is hidden while the graph tab is current.
    EXPECT_TRUE(chart->Grid->isHidden());
    const ui::GraphModel& m = chart->peGraph1->Model();
    const tChartCStats& s = chart->Statistics();
    ASSERT_EQ(m.SeriesCount(), 2);
    EXPECT_EQ(m.Method(), ui::PlotMethod::StackedBar);
    EXPECT_EQ(m.Series(0).name, QStringLiteral("Hit as Adjacent Below"));
    ASSERT_EQ(m.Series(1).values.size(), 49);
    ASSERT_EQ(m.Annotations().size(), 49);
    // Numbers count from 1 and the series from 0, hence n - 1. The statistics are indexed by the
    // number itself.
    for (int n = 1; n <= 49; ++n) {
        EXPECT_EQ(m.Series(0).values[n - 1], s.LowerTimes[std::size_t(n)]);
        EXPECT_EQ(m.Series(1).values[n - 1], s.UpperTimes[std::size_t(n)]);
        // The label puts the upper count before the lower one and sits on top of the whole bar:
        // lower 3 and upper 5 give 5:3 at height 8.
        EXPECT_EQ(m.Annotations()[n - 1].text, QStringLiteral("%1:%2").arg(s.UpperTimes[std::size_t(n)]).arg(s.LowerTimes[std::size_t(n)]));
        EXPECT_EQ(m.Annotations()[n - 1].y, s.LowerTimes[std::size_t(n)] + s.UpperTimes[std::size_t(n)]);
    }
    EXPECT_EQ(m.PointLabels().value(6), QStringLiteral("07"));
    EXPECT_EQ(m.Axis(0).title, QStringLiteral("Sellidor (times)"));
}

TEST_F(ChartCForm, LeavingAGridTabKeepsItsLines) {
    TChartC* chart = openC();
    chart->acHorzLines->trigger();
    ASSERT_FALSE(chart->HorzLinesOn());
    // The state of the lines is written when the tab is left, so the switch comes before the
    // check. Reading with true as the fallback means that false can only come from a stored value.
    chart->tabset1->setCurrentIndex(2);
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartc"), QStringLiteral("horzlines"), true));
    EXPECT_FALSE(cfg->ValueExists(QStringLiteral("chartc"), QStringLiteral("vertlines"))); // the default
}

TEST_F(ChartCForm, AHistoryWithoutDrawingsOrWithOneShowsEmptyFigures) {
    // Follow-ups need two drawings in a row, so a history with none and a history with one both
    // have to end in zero figures.
    for (const std::vector<std::vector<int>>& numbers :
         {std::vector<std::vector<int>>{}, std::vector<std::vector<int>>{{3, 9}}}) {
        loadDraws(Game{2, 0, 49}, numbers);
        TChartC* chart = openC();
        ASSERT_NE(chart, nullptr);
        for (int tab = 0; tab <= 3; ++tab) {
            chart->tabset1->setCurrentIndex(tab);
            // The limits are read again on each pass since a click may change the grid. Texts and
            // hints are fetched and cells clicked, headings and footer included, merely to show
            // that none of it breaks on missing figures.
            for (int r = 0; r < chart->Grid->RowCount(); ++r)
                for (int c = 0; c < chart->Grid->ColCount(); ++c) {
                    (void)chart->Grid->DisplayText(c, r);
                    (void)chart->GridGridHint(c, r);
                    chart->GridClickCell(c, r);
                }
        }
        EXPECT_EQ(chart->Statistics().DrawAverage, 0);
        EXPECT_EQ(chart->Picks().PickCount, numbers.empty() ? 0 : 4); // the neighbours of 3 and 9
        // The window is closed before the next pass replaces the history under it.
        chart->close();
        testsupport::dialogs().verifyAndClear();
    }
}

class ChartCPrint : public ChartPrintingTest {};

TEST_F(ChartCPrint, EachGridTabPrintsItsTitleAndTheTrackerOffersTheLastFullPage) {
    auto* chart = openChart<TChartC>(12);
    ASSERT_NE(chart, nullptr);
    // Tab captions serve as titles here. They are read as UTF-8 because the first holds a
    // trademark sign; the headings are plain ASCII.
    const struct {
        int tab;
        const char* title;
        const char* heading;
    } cases[] = {{0, "C. Sellidor Chart\u2122", "LOWER Sellidor"},
                 {1, "C1. Sellidor Tracker", "Numbers Drawn"},
                 {2, "C2. Analysis/Projection", "PROJECTION"}};
    for (const auto& c : cases) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString text = printNow(chart);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.tab << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << c.tab;
        EXPECT_TRUE(text.contains(QStringLiteral("RPT #C"))) << c.tab;
    }
    chart->tabset1->setCurrentIndex(1);
    QString lastPage;
    // The dialog is only looked at: its text for the last page is copied out and the dialog
    // rejected, so nothing is printed at this step.
    testsupport::dialogs().expectForm(QStringLiteral("C1. Sellidor Tracker"), [&](QDialog& d) {
        lastPage = static_cast<TPrintReady&>(d).rbLastPage->text();
        d.reject();
    });
    chart->acPrint->trigger();
    EXPECT_TRUE(lastPage.startsWith(QStringLiteral("Last Full Page"))) << lastPage.toStdString();
}

} // namespace

// Chart C over the demo 6/49 history on a display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartC*'.
namespace {

using testsupport::pause;

TEST_F(ChartCForm, DISABLED_ShowsChartCOverTheDemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    // Takes the pictures; dir itself is needed only for the names of the PDF files further down.
    const auto shot = testsupport::lookShot;
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    TChartC* chart = openC();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1100, 900);
    shot(chart, "chartc-c.png");
    // Part of the caption is enough to match the list of follow-ups. The dialog is enlarged and
    // shown by the handler before its picture is taken, then rejected so that the click below can
    // return.
    testsupport::dialogs().expectForm(QStringLiteral("after #49"), [&](QDialog& d) {
        d.resize(900, 700);
        d.show();
        shot(&d, "chartc-hitlist.png");
        d.reject();
    });
    // The row of 49 is looked up because the sort decides where it stands. Column 2 lists the hits
    // with either neighbour.
    chart->GridClickCell(2, rowOf(*chart, 49));
    chart->tabset1->setCurrentIndex(1);
    shot(chart, "chartc-c1.png");
    chart->tabset1->setCurrentIndex(2);
    shot(chart, "chartc-c2.png");
    chart->tabset1->setCurrentIndex(3);
    shot(chart, "chartc-c3.png");
    // PDF files need a folder to go to, so without one the test ends after the pictures. The empty
    // printer list is in force only within this block and is reset at its end.
    if (!dir.isEmpty()) {
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        for (int tab = 0; tab <= 2; ++tab) {
            chart->tabset1->setCurrentIndex(tab);
            // tab is captured by copy, the rest by reference. The save answer is queued inside the
            // handler, ahead of the click on Print that asks for the file.
            testsupport::dialogs().expectForm(chart->TabCaption(tab), [&, tab](QDialog& d) {
                testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartc-%1.pdf").arg(tab));
                static_cast<TPrintReady&>(d).BtnPrint->click();
            });
            chart->acPrint->trigger();
        }
        ui::SetSystemPrinterSource(nullptr);
    }
}

} // namespace
