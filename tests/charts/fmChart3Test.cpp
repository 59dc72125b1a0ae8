// Chart 3's window: opened from the registry, its grid texts, sorting by heading clicks and keys, the out
// ratio choice, picks label, hints, the hit-with window from a cell, and printing.
#include "LookByEye.h"
#include "fmChart3.h"
#include "ChartFixture.h"
#include "GraphTexts.h"
#include "Input.h"
#include "Printers.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmPrintReady.h"

#include "TestEnv.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

using namespace charttest;

namespace {

// Drives chart 3 through its real window with clicks, keys and actions, and compares what the
// grid, label and graphs show with the chart's own statistics. Each test opens the chart on the
// fixture's history, which has to be loaded and ranged before that. Dialogs are answered by
// handlers that must be registered before the action that opens them. Rows match lottery numbers
// only in number order, so after sorting the tests ask RowNumber which number a row shows.
class Chart3Form : public ChartTest {
protected:
    void SetUp() override {
        // The base must run first: it fills slot 3 itself and would overwrite a registration made
        // earlier.
        ChartTest::SetUp();
        // The fixture put its test chart in slot 3; the program's chart 3 comes back.
        ASSERT_TRUE(registered[3]);
        RegisterChartClass(3, registered[3]);
    }
    TChart3* open3() {
        auto* chart = openChart<TChart3>(3);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed opening is
        // reported here and the null pointer still goes back to the caller.
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // Every data row's shown number, top to bottom.
    static std::vector<int> shownNumbers(const TChart3& chart) {
        std::vector<int> numbers;
        // Row 0 is the heading, and LastDataRow leaves out the averages at the bottom. The text
        // starts with a padded number such as 07, hence the parsing.
        for (int r = 1; r <= chart.Grid->LastDataRow(); ++r)
            numbers.push_back(ParseLooseInteger(chart.Grid->PlainText(0, r)));
        return numbers;
    }
};

TEST_F(Chart3Form, OpensFromTheRegistryWithTheStatisticsInItsGrid) {
    TChart3* chart = open3();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart 3 - Test game"));
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("3. Tallisk\u2122"));
    const tChart3Stats& stats = chart->Statistics();
    ASSERT_EQ(stats.Highest(), 49);
    ui::StringGrid& g = *chart->Grid;
    // One heading row, 49 numbers and the row of averages.
    EXPECT_EQ(g.RowCount(), 51);
    EXPECT_EQ(g.ColCount(), 13);
    EXPECT_EQ(g.DisplayText(2, 0), QStringLiteral("Out/Med"));
    EXPECT_EQ(g.DisplayText(12, 0), QStringLiteral("Hit Ratio"));
    EXPECT_EQ(g.DisplayText(0, 50), QStringLiteral("Avg"));
    EXPECT_EQ(g.DisplayText(12, 50), QStringLiteral("100.0% "));
    // The chart opens in number order, so a row index can serve as the lottery number for
    // CellText. After a sort this would compare the wrong cells.
    for (int row : {1, 17, 49})
        for (int col = 1; col < 13; ++col)
            EXPECT_EQ(g.DisplayText(col, row), stats.CellText(col, row)) << col << "," << row;
    EXPECT_EQ(g.PlainText(0, 7).trimmed().left(2), QStringLiteral("07"));

    // The range ends five drawings early: correct picks, a slash, picks; at the end the count alone.
    const tChartPicks& picks = chart->Picks();
    // Every nonzero flag marks one pick, so the flags and the stored count must agree.
    int flagged = 0;
    for (auto f : picks.flags)
        flagged += f != 0;
    EXPECT_EQ(flagged, picks.PickCount);
    EXPECT_LE(picks.CorrectCount, picks.PickCount);
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("%1/%2").arg(picks.CorrectCount).arg(picks.PickCount));
    EXPECT_TRUE(chart->lbPicks->isVisibleTo(chart));
    chart->acRangeEndExecute(false);
    // The range moves from 55 to 60, the last drawing.
    EXPECT_EQ(history().RangeLast(), 60);
    EXPECT_EQ(chart->lbPicks->text(), QString::number(chart->Picks().PickCount));
    // The range change must refill the statistics and the grid together, down to the footer.
    EXPECT_EQ(chart->Grid->DisplayText(11, 50), chart->Statistics().FooterText(11));
    // A resize keeps the count 2 pixels left of the range buttons.
    QResizeEvent resized(chart->size(), chart->size());
    // The size is unchanged, so Qt would not send a resize event of its own. sendEvent delivers it
    // at once, and the position can be read on the next line.
    QApplication::sendEvent(chart, &resized);
    EXPECT_EQ(chart->lbPicks->x(), chart->btnRangeDown->x() - chart->lbPicks->width() - 2);
}

TEST_F(Chart3Form, HeadingClicksAndArrowKeysSortTheRows) {
    TChart3* chart = open3();
    const tChart3Stats& stats = chart->Statistics();
    chart->GridClickCell(11, 0, false);
    // The first click on the hits column sorts downwards, the second turns it round.
    EXPECT_EQ(chart->SortColumn(), 11);
    EXPECT_EQ(chart->SortDirection(), -1);
    EXPECT_EQ(shownNumbers(*chart), stats.SortedNumbers(11, -1));
    chart->GridClickCell(11, 0, false);
    EXPECT_EQ(chart->SortDirection(), 1);
    chart->GridClickCell(11, 0, true); // with Shift the direction stays
    EXPECT_EQ(chart->SortDirection(), 1);
    EXPECT_EQ(shownNumbers(*chart), stats.SortedNumbers(11, 1));
    chart->GridClickCell(0, 0, false);
    // The number column starts upwards, unlike the hits column.
    EXPECT_EQ(chart->SortDirection(), 1);
    EXPECT_EQ(shownNumbers(*chart).front(), 1);

    // Left from the number column wraps to the last column; Right comes back.
    keyClick(chart->Grid, Qt::Key_Left);
    EXPECT_EQ(chart->SortColumn(), 12);
    // Arriving by key also gives the column its own first direction, here downwards.
    EXPECT_EQ(chart->SortDirection(), -1);
    keyClick(chart->Grid, Qt::Key_Right);
    EXPECT_EQ(chart->SortColumn(), 0);
    // Graph 3b: an axis title sorts ascending by its measure, the number axis returns to number order.
    chart->tabset1->setCurrentIndex(2);
    chart->GraphYAxisClick(1);
    EXPECT_EQ(chart->SortColumn(), 1);
    EXPECT_EQ(chart->SortDirection(), 1);
    EXPECT_EQ(chart->peGraph1->Model().SeriesCount(), 5);
    // The subtitle may have several parts separated by a bar; only the first tells the sort order.
    EXPECT_EQ(chart->peGraph1->Model().Subtitles().value(0).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("Sorted by Out"));
    chart->GraphXAxisClick();
    EXPECT_EQ(chart->SortColumn(), 0);
    EXPECT_EQ(chart->SortDirection(), 1);
}

TEST_F(Chart3Form, TheOutRatioChoiceChangesHeadingValuesAndIsKept) {
    TChart3* chart = open3();
    // Kept for the comparison below, which needs a row where median and average give different
    // texts.
    const QString byMedian = chart->Grid->DisplayText(2, 5);
    chart->acSPOrig->trigger();
    EXPECT_FALSE(chart->UseOutMedian());
    EXPECT_TRUE(chart->acSPOrig->isChecked());
    EXPECT_FALSE(chart->acSPOutMed->isChecked());
    EXPECT_EQ(chart->Grid->DisplayText(2, 0), QStringLiteral("Out/Avg"));
    const int n = chart->RowNumber(5);
    EXPECT_EQ(chart->Grid->DisplayText(2, 5), chart->Statistics().CellText(2, n));
    // Multiplying back checks that the ratio is games out divided by the average skip, without a
    // division in the test. The comparison allows for rounding in the last digits.
    EXPECT_DOUBLE_EQ(chart->Statistics().OutRatio(n) * chart->Statistics().AverageSkip(n),
                     chart->Statistics().GamesOut(n));
    EXPECT_NE(byMedian, chart->Grid->DisplayText(2, 5));
    // The fallback passed in is true, so false can only come from a stored value.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart3"), QStringLiteral("UseOutMedian"), true));
    chart->close();
    // A newly opened chart has to pick up the stored choice.
    EXPECT_FALSE(open3()->UseOutMedian());
}

TEST_F(Chart3Form, HintsFollowTheCell) {
    TChart3* chart = open3();
    chart->Grid->SetShowHints(true);
    EXPECT_TRUE(chart->GridHint(2, 0).startsWith(
        QStringLiteral("Current games OUT divided by the MEDIAN value. If")));
    EXPECT_EQ(chart->GridHint(12, 50), QStringLiteral("The average HIT RATIO is always going to be 100%"));
    EXPECT_EQ(chart->GridHint(9, 50),
              QStringLiteral("The average STANDAD DEVIATION is ") + chart->Grid->PlainText(9, 50).trimmed());
    const int n = chart->RowNumber(3);
    EXPECT_EQ(chart->GridHint(11, 3), QStringLiteral("Lottery Number %1 has a total of %2 hits.")
                                          .arg(TwoDigitText(n))
                                          .arg(chart->Statistics().Hits(n)));
    // The range ends at drawing 55, so a number that is 0 games out last hit in 55, and one that
    // is 4 out in 51.
    EXPECT_TRUE(chart->GridHint(1, 3).contains(
        QStringLiteral("\nIt last hit in draw #%1 on ").arg(55 - chart->Statistics().GamesOut(n))));
}

TEST_F(Chart3Form, ADoubleClickOnARowOpensTheHitWithWindowForItsNumber) {
    TChart3* chart = open3();
    chart->GridClickCell(11, 0, false); // the most frequent number on top
    const int n = chart->RowNumber(1);
    const QString caption =
        QStringLiteral("%1 HITS-WITH %2").arg(chart->Statistics().Hits(n)).arg(TwoDigitText(n));
    // A failed ASSERT inside the handler leaves only the handler. The flag shows that it was
    // called and got past its checks.
    bool shown = false;
    testsupport::dialogs().expectForm(caption, [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        ASSERT_NE(hw, nullptr);
        EXPECT_EQ(int(hw->List().Draws().size()), chart->Statistics().Hits(n));
        shown = true;
        d.reject();
    });
    // Column 3, row 1: the row decides which number the window is opened for.
    chart->Grid->OnDblClickCell(3, 1);
    EXPECT_TRUE(shown);
}

TEST_F(Chart3Form, TheGridPrintsAfterTheDialogAndKeepsItsOrientation) {
    // An empty printer list keeps the test independent of the printers installed on the machine.
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    TChart3* chart = open3();
    const QString pdf = root + QStringLiteral("chart3.pdf");
    testsupport::dialogs().expectForm(QStringLiteral("Tallisk"), [&](QDialog& d) {
        // The cast is unchecked and relies on the caption to match only the print dialog.
        auto& form = static_cast<TPrintReady&>(d);
        form.rbLandscape->click();
        // Printing asks for a file name, so the answer has to be ready before the button is
        // clicked.
        testsupport::dialogs().expectSaveFile(pdf);
        form.BtnPrint->click();
    });
    chart->acPrint->trigger();
    EXPECT_TRUE(testsupport::readAll(pdf).startsWith("%PDF-"));
    // Landscape was chosen, and with true as the fallback only a stored value can give false.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart3"), QStringLiteral("C3Portrait"), true));
    // The source outlives this test, so it is put back for the ones that follow.
    ui::SetSystemPrinterSource(nullptr);
}

} // namespace

// Chart 3 and the hit-with window over the demo 6/49 history on a real display, for a look by eye. Run
// under a display with RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChart3*'.
namespace {

using testsupport::pause;

TEST_F(Chart3Form, DISABLED_ShowsChart3AndTheHitWithWindowOverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    // The range is 400 drawings long and stops 3 before the end: with 1000 drawings it runs from
    // 598 to 997. The history needs at least 403.
    h.SetRangeEnd(h.DrawingCount() - 3);
    h.SetRangeStart(h.DrawingCount() - 402);
    TChart3* chart = open3();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1100, 760);
    const auto shot = testsupport::lookShot;
    chart->GridClickCell(12, 0, false);
    shot(chart, "chart3-grid.png");
    chart->tabset1->setCurrentIndex(1);
    shot(chart, "chart3-3a.png");
    chart->tabset1->setCurrentIndex(2);
    shot(chart, "chart3-3b.png");
    // Back to the grid before its row is double-clicked at the end.
    chart->tabset1->setCurrentIndex(0);
    // Only the fixed part of the caption is given, since the hits and the number on top depend on
    // the demo data.
    testsupport::dialogs().expectForm(QStringLiteral("HITS-WITH"), [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        d.show();
        shot(&d, "hitwith-grid.png");
        hw->tabset1->setCurrentIndex(1);
        shot(&d, "hitwith-graph.png");
        hw->tabset1->setCurrentIndex(2);
        shot(&d, "hitwith-skips.png");
        d.reject();
    });
    chart->Grid->OnDblClickCell(2, 1);
}

} // namespace

namespace {

TEST_F(Chart3Form, Graph3bNumbersEachOfItsFiveAxesReadablyOnTheDemoHistories) {
    for (const char* name : kDemoHistories) {
        // Names the history in every failure message of this round.
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadDemo(history(), name));
        TChart3* chart = open3();
        ASSERT_NE(chart, nullptr);
        chart->resize(900, 620);
        chart->tabset1->setCurrentIndex(2);
        // Lets the new size and the tab change reach the graph before its height and texts are
        // read.
        QCoreApplication::processEvents();
        const ui::Graph& g = *chart->peGraph1;
        // A graph that is too low would make the label checks below meaningless, so the test stops
        // here.
        ASSERT_GT(g.height(), 400);
        ASSERT_EQ(g.Model().AxisCount(), 5);
        EXPECT_EQ(CutTexts(g), QStringList());
        // A single label would show no scale, so each axis needs two or more.
        for (int a = 0; a < 5; ++a)
            EXPECT_GE(ValueLabels(g, a).size(), 2) << a;
        // The chart is closed and its pending events are handled before the next round loads
        // another history.
        chart->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
