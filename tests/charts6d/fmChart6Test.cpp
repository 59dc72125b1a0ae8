// Chart 6's form on a small hand-made history: the skip grid's texts, bold blue cells, Avg row, sorting with
// hints and double clicks, the open-skips action, the one-number graph, the picks and the printed grid.
#include "fmChart6.h"
#include "../charts/ChartFixture.h"
#include "../charts/Input.h"
#include "Fmt.h"
#include "TarqNumbers.h"
#include "TestEnv.h"
#include "fmNumber.h"
#include "hvhPicks.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <map>

using namespace charttest;

namespace {

// Builds a history whose skips can be worked out by hand, opens chart 6 on it and compares the
// grid, hints, graph and printout with those figures. Chart6FormTest prepares the history before
// each test, and open6 then creates the chart, so changes to the game must come before open6. In
// the grid, row 0 is the header, rows 1 to 9 hold the numbers until a sort moves them, and row 10
// is the average. Column 0 is the number, column 1 its games out, and a skip of s stands in column
// s + 2 up to 35, with longer skips gathered in column 38.
std::vector<int> every(int step, int from, int to) {
    std::vector<int> at;
    for (int d = from; d <= to; d += step)
        at.push_back(d);
    return at;
}

// 200 drawings of a game 1..9. 1: every second drawing, out 0; 2: every third, out 2 and picked; 3: skips 4
// and 189, out 5; 7: skips 38, 38, 41, out 80; 8: skips 36, 36, 40, 40, out 44; 4, 5, 6, 9 never.
std::map<int, std::vector<int>> hits() {
    // A skip is the gap between two hits less one, and the drawings before the first hit count as
    // a skip too. For 7: 39 - 1 = 38, 78 - 39 - 1 = 38, 120 - 78 - 1 = 41, and 200 - 120 = 80
    // games out. Changing a drawing here shifts expected values in many tests below.
    return {{1, every(2, 2, 200)},
            {2, every(3, 3, 198)},
            {3, {5, 195}},
            {7, {39, 78, 120}},
            {8, {37, 74, 115, 156}}};
}

class Chart6FormTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        // The fixture puts its test chart in slot 6; chart 6 takes it back.
        RegisterChartClass(6, registered[6]);
        useGame(0);
        cfg->SetShowPeekAhead(false);
    }
    void useGame(std::uint8_t flags) {
        // Builds the history anew, so a test may call this again with other flags before it opens
        // the chart.
        fixture::build(history(), root + QStringLiteral("hist/six.hvh"), fixture::Game{6, 0, 9, flags},
                       fixture::drawsWithHits(200, 6, hits()));
        // The range covers all 200 drawings, so games out are counted from drawing 200 and a
        // number that never hit is out 200.
        history().SetRangeEnd(200);
        history().SetRangeStart(1);
        history().SetBonusMode(bmNoBonus);
    }
    TChart6* open6() { return openChart<TChart6>(6); }
    // The shown row that holds number n.
    static int rowOf(TChart6* c, int n) {
        // Starts below the header and stops at the last data row, which keeps the average row out
        // of the search. The result is -1 when no row holds the number, so callers check it before
        // use.
        for (int r = 1; r <= c->Grid->LastDataRow(); ++r)
            if (c->RowNumber(r) == n) return r;
        return -1;
    }
    // Takes grid coordinates, but the model holds only the cells outside the fixed rows and
    // columns, hence the subtraction; col must be 2 or more here. Scrolling comes first because
    // visualRect is relative to what the viewport currently shows. The event goes to the viewport,
    // where item views receive their mouse input.
    static void dblClick(ui::StringGrid* g, int col, int row) {
        const QModelIndex index = g->model()->index(row - g->FixedRows(), col - g->FixedCols());
        g->scrollTo(index);
        const QPointF at = g->visualRect(index).center();
        QMouseEvent e(QEvent::MouseButtonDblClick, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
};

TEST_F(Chart6FormTest, SkipGridTextsBlueCellsAndPicks) {
    TChart6* chart = open6();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->tabset1->tabText(0), QStringLiteral("6. Belzane Chart\u00AE"));
    EXPECT_EQ(chart->tabset1->tabText(1), QStringLiteral("6a. - Individual Number Graph"));
    ui::StringGrid* g = chart->Grid;
    EXPECT_FALSE(g->isHidden());
    // Number, OUT, the 36 skips from 0 to 35 and "Beyond 35" make 39 columns; the header, nine
    // numbers and the average make 11 rows.
    EXPECT_EQ(g->ColCount(), 39);
    EXPECT_EQ(g->RowCount(), 11);
    EXPECT_EQ(g->FixedCols(), 2);
    EXPECT_EQ(g->FooterRows(), 1);
    EXPECT_EQ(g->Cell(0, 0), QStringLiteral("##"));
    EXPECT_EQ(g->Cell(1, 0), QStringLiteral("OUT"));
    EXPECT_EQ(g->Cell(2, 0), QStringLiteral("0 "));
    EXPECT_EQ(g->Cell(38, 0), QStringLiteral("Beyond 35"));
    EXPECT_EQ(g->Cell(38, 7), QStringLiteral("38x2, 41"));
    EXPECT_EQ(g->Cell(1, 7), QStringLiteral("80"));

    // The bold blue cell stands at the games out, only when that is 35 or less.
    auto blueCols = [g](int row) {
        // Looks at the raw cell markup, since PlainText carries no colour, and leaves out column
        // 38, which stands for no single skip.
        QList<int> cols;
        for (int c = 2; c < 38; ++c)
            if (g->Cell(c, row).contains(QStringLiteral("clBlue"))) cols << c;
        return cols;
    };
    EXPECT_EQ(blueCols(1), (QList<int>{2}));
    // Number 1 is out 0, so column 2 is its blue cell although it never hit after a skip of 0; the
    // cell is marked even when it holds only a dash.
    EXPECT_EQ(g->PlainText(2, 1), QStringLiteral("-"));
    EXPECT_EQ(blueCols(2), (QList<int>{4}));
    // Number 2 hits at 3, 6 and so on to 198, which makes 198 / 3 = 66 hits, each after a skip of
    // 2.
    EXPECT_EQ(g->PlainText(4, 2), QStringLiteral("66"));
    EXPECT_EQ(blueCols(3), (QList<int>{7}));
    EXPECT_TRUE(blueCols(7).isEmpty());
    EXPECT_TRUE(blueCols(8).isEmpty());

    // 2 is the only pick: marked, counted and stored under '6'.
    EXPECT_TRUE(g->PlainText(0, 2).contains(QStringLiteral("02*")));
    EXPECT_TRUE(g->Cell(0, 2).startsWith(QStringLiteral("<p align=\"center\"><b>")));
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("1"));
    EXPECT_TRUE(PicksToText(history().Picks(), 1).contains(QStringLiteral("6:2;")))
        << PicksToText(history().Picks(), 1).toStdString();

    // Avg row: games out 0, 2, 5, 200, 200, 200, 80, 44, 200 = 931 / 9 = 103.4; skip 1: 100 / 9 = 11.
    EXPECT_EQ(g->Cell(0, 10), QStringLiteral("Avg"));
    EXPECT_EQ(g->Cell(1, 10), QStringLiteral("103"));
    EXPECT_EQ(g->Cell(3, 10), QStringLiteral("11"));
}

TEST_F(Chart6FormTest, HintsOfTheListAndTheCells) {
    TChart6* chart = open6();
    // The sentence names only skips that occur more than once, so the single 41 counts among the 3
    // hits but appears only in the list at the end.
    EXPECT_EQ(
        chart->GridGridHint(38, 7),
        QStringLiteral("#07 hit 3 times when out more than 35 games, 2 times at 38 games out.\n\n38x2, 41"));
    EXPECT_EQ(
        chart->GridGridHint(38, 8),
        QStringLiteral("#08 hit 4 times when out more than 35 games, 2 times at 36 games out, and 2 times "
                       "at 40 games out.\n\n36x2, 40x2"));
    EXPECT_EQ(chart->GridGridHint(38, 4), QStringLiteral("#04 has not hit when out more than 35 games."));
    EXPECT_EQ(
        chart->GridGridHint(1, 3),
        QStringLiteral("Lotto Number 03 is currently \"OUT\" 5 drawings, i.e. it skipped (was not drawn in) "
                       "the last 5 drawings."));
    EXPECT_EQ(chart->GridGridHint(1, 1),
              QStringLiteral("Lotto Number 01 is currently \"OUT\" 0 drawings, i.e. it was drawn in the last "
                             "drawing."));
    // Column 4 is a skip of 2, which is also where number 2 stands now, so this hint carries the
    // extra passage about the blue cell.
    const QString cell = chart->GridGridHint(4, 2);
    EXPECT_TRUE(cell.startsWith(QStringLiteral("#02 hit 66 times  after skipping 2 drawings.\r\r")))
        << cell.toStdString();
    EXPECT_TRUE(cell.contains(QStringLiteral("This cell is bold and blue to show that #02 is currently out 2 "
                                             "games and hit 66 times at this point in the past.")));
    EXPECT_TRUE(cell.endsWith(QStringLiteral("Double-Click to see the graph for #02.")));
    EXPECT_TRUE(chart->GridGridHint(0, 2).contains(QStringLiteral("identifies #02 as a Qindle Pick")));
    EXPECT_TRUE(
        chart->GridGridHint(3, 10).startsWith(QStringLiteral("Statistics for hits after skipping 1 Games")));
}

TEST_F(Chart6FormTest, SortedRowsKeepTheirNumbersForHintsAndDoubleClicks) {
    TChart6* chart = open6();
    ui::StringGrid* g = chart->Grid;
    g->headerClicked(1, 0); // OUT: the longest out first
    EXPECT_EQ(g->SortColumn(), 1);
    EXPECT_EQ(g->PlainText(1, 1), QStringLiteral("200"));
    // Row 9 is the last number; the average row stays below it and takes no part in the sort.
    EXPECT_EQ(g->PlainText(1, 9), QStringLiteral("0"));
    EXPECT_FALSE(chart->GridGridHint(1, 0).contains(QStringLiteral("TIP")));
    // Four numbers are out 200, then 7 is out 80 and 8 is out 44, so 8 moves from row 8 to row 6.
    // Hints and double clicks must go by the number in the row, not by the row's position.
    const int row = rowOf(chart, 8);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(chart->GridGridHint(38, row).startsWith(QStringLiteral("#08 hit 4 times")));
    dblClick(g, 5, row);
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
    EXPECT_EQ(chart->GraphNumber(), 8);
    // Subsets count from 0 and numbers from 1, so number 8 is subset 7.
    EXPECT_EQ(chart->peGraph1->ShownSubset(), 7);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#08"));
}

TEST_F(Chart6FormTest, RowHighlightTogglesOnTheSameRow) {
    TChart6* chart = open6();
    chart->GridClickCell(3, 4);
    EXPECT_TRUE(chart->RowHighlight());
    EXPECT_TRUE(chart->Grid->RowSelect());
    // A click on another row keeps the highlight on; only a second click on the same row switches
    // it off.
    chart->GridClickCell(5, 5);
    EXPECT_TRUE(chart->RowHighlight());
    chart->GridClickCell(5, 5);
    EXPECT_FALSE(chart->RowHighlight());
    chart->GridClickCell(5, 5);
    chart->GridClickCell(2, 0);
    EXPECT_FALSE(chart->RowHighlight());
}

TEST_F(Chart6FormTest, OpenSkipsCountTheGamesOutAndAreNotKept) {
    TChart6* chart = open6();
    EXPECT_EQ(chart->Grid->PlainText(7, 3), QStringLiteral("-"));
    chart->acOpenSkips->trigger();
    EXPECT_TRUE(chart->acOpenSkips->isChecked());
    // Number 3 is out 5, and with open skips on, that unfinished skip counts once in column 7. It
    // is not a hit, so the number's hits stay at 2.
    EXPECT_EQ(chart->Grid->PlainText(7, 3), QStringLiteral("1"));
    EXPECT_EQ(chart->Statistics().Record(3).Hits, 2);
    chart->close();
    // The chart is opened again and the pointer replaced, since the closed one must not be used
    // any more.
    chart = open6();
    EXPECT_FALSE(chart->acOpenSkips->isChecked());
    EXPECT_EQ(chart->Grid->PlainText(7, 3), QStringLiteral("-"));
}

TEST_F(Chart6FormTest, LineChoicesSurviveTheRefillAndAreKept) {
    TChart6* chart = open6();
    chart->acHorzLines->trigger();
    EXPECT_FALSE(chart->Grid->HorzLines());
    chart->acOpenSkips->trigger(); // a recomputation
    EXPECT_FALSE(chart->Grid->HorzLines());
    EXPECT_TRUE(chart->Grid->VertLines());
    // The default passed here is true, so reading false proves that the choice was written to the
    // settings.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart6"), QStringLiteral("horzlines"), true));
}

TEST_F(Chart6FormTest, AHistoryWithoutDrawingsShowsNothing) {
    // Replaces the history made in SetUp before the chart is opened.
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49, 0}, {});
    TChart6* chart = open6();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->Grid->isHidden());
    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(chart->Grid->isHidden());
    EXPECT_EQ(chart->GridGridHint(1, 1), QString());
}

TEST_F(Chart6FormTest, GraphShowsOneNumberWithItsTable) {
    TChart6* chart = open6();
    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(chart->Grid->isHidden());
    EXPECT_FALSE(chart->peGraph1->isHidden());
    EXPECT_FALSE(chart->btnNumber->isHidden());
    EXPECT_EQ(chart->udNumber->maximum(), 9);
    // Kept as a reference, so the checks after each change of number read the graph's current
    // model and not an earlier state.
    const ui::GraphModel& m = chart->peGraph1->Model();
    EXPECT_EQ(m.SeriesCount(), 9);
    EXPECT_EQ(m.PointCount(), 61);
    EXPECT_TRUE(m.ScrollingSubsets());
    EXPECT_TRUE(m.UprightPointLabels());
    EXPECT_EQ(m.TableRows(), 9);
    EXPECT_EQ(chart->GraphNumber(), 1);

    // Out 44: no blue cell in the grid, but the graph marks the point.
    chart->udNumber->setValue(8);
    EXPECT_EQ(chart->GraphNumber(), 8);
    EXPECT_EQ(m.ShownSubset(), 7);
    // Point labels are indexed by the skip, here up to 60, so the graph can still mark 44 games
    // out, which the grid has no column for.
    EXPECT_EQ(m.PointLabels().at(44), QStringLiteral("44#"));
    EXPECT_EQ(m.PointLabels().at(36), QStringLiteral("36"));
    EXPECT_EQ(m.TableText(0, 1), QStringLiteral("08"));
    EXPECT_EQ(m.TableText(1, 1), QStringLiteral("44"));
    EXPECT_EQ(m.TableText(7, 1), QStringLiteral("4"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Skips for #08 in Test game."));
    EXPECT_EQ(m.Annotations().size(), 2);

    // The graph's own scrolling moves the number too.
    keyClick(chart->peGraph1, Qt::Key_Down);
    EXPECT_EQ(chart->GraphNumber(), 9);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#09"));
}

TEST_F(Chart6FormTest, PickingZeroInAGameFromZeroKeepsTheGraphsNumber) {
    useGame(hvhflag::ZeroBased);
    TChart6* chart = open6();
    chart->tabset1->setCurrentIndex(1);
    chart->udNumber->setValue(3);
    // The answer must be queued before the button is clicked, because the click opens the pick
    // window and returns only when it is closed. The cast is unchecked and relies on this title
    // belonging to a TPickForm.
    testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), [](QDialog& d) {
        auto& pad = static_cast<TPickForm&>(d);
        const QPoint at = TPickForm::CellRect(0).center();
        mouseMove(pad.boxPad, at);
        mouseClick(pad.boxPad, at);
    });
    chart->btnNumber->click();
    EXPECT_EQ(chart->GraphNumber(), 3);
    EXPECT_EQ(chart->ShownNumber(), 3);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#03"));
    // Number 3 is at subset 2 even in a game that starts at 0, so the series still begin with
    // number 1 and 0 has none to show. Picking 0 therefore leaves the graph, the spin box and the
    // button as they were.
    EXPECT_EQ(chart->peGraph1->ShownSubset(), 2);
}

// Reports no system printers, so printing asks for a file name instead and the result does not
// depend on the machine. The printer source outlives a single test, so TearDown puts the default
// back before the base fixture is taken down.
class Chart6PrintTest : public Chart6FormTest {
protected:
    void SetUp() override {
        Chart6FormTest::SetUp();
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        Chart6FormTest::TearDown();
    }
};

TEST_F(Chart6PrintTest, TheGridPrintsInLandscapeAsRpt6) {
    TChart6* chart = open6();
    const QString pdf = root + QStringLiteral("six.pdf");
    testsupport::dialogs().expectSaveFile(pdf);
    chart->acPrintNow->trigger();
    const QString text = testsupport::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #6"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6. Test game Belzane Chart\u00AE")));
    EXPECT_TRUE(text.contains(QStringLiteral("38x2, 41")));
    const QString page = testsupport::PdfInfo(pdf);
    // The two captured figures are the page's width and height; a width above the height is what
    // shows landscape.
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
    const QRegularExpressionMatch match = size.match(page);
    ASSERT_TRUE(match.hasMatch()) << page.toStdString();
    EXPECT_GT(match.captured(1).toDouble(), match.captured(2).toDouble()); // landscape
}

// Runs an event loop for the given time, so that the windows are laid out and painted meanwhile; a
// plain sleep would hold that up.
void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Chart 6 over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChart6*'.
TEST_F(ChartTest, DISABLED_ShowsChart6OverTheDemoHistory) {
    // This test uses ChartTest directly, so the SetUp that gives slot 6 back to chart 6 does not
    // run and the step is repeated here.
    RegisterChartClass(6, registered[6]);
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    auto* chart = openChart<TChart6>(6);
    ASSERT_NE(chart, nullptr);
    // Without RV_SHOT_DIR the path is empty and nothing is saved or printed; the charts are only
    // shown.
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    wait(600);
    // As opened: the form fitted to the grid's width and centred.
    if (!dir.isEmpty()) main->grab().save(dir + QStringLiteral("/chart6-main.png"));
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart6-open.png"));
    std::printf("chart 6 opened at %d,%d %dx%d\n", chart->x(), chart->y(), chart->width(), chart->height());
    chart->setGeometry(40, 40, 1400, 860);
    wait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart6-0.png"));
    chart->Grid->SortByColumn(1, -1);
    chart->Grid->scrollToBottom();
    wait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart6-0b.png"));
    // Back to the unsorted order before printing, so the PDF does not follow the sort used for the
    // picture above.
    chart->Grid->ClearSort();
    if (!dir.isEmpty()) {
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chart6.pdf"));
        chart->acPrintNow->trigger();
        // No TearDown in this fixture's own code here restores the printer source, so it is put
        // back by hand straight after printing.
        ui::SetSystemPrinterSource(nullptr);
    }
    chart->tabset1->setCurrentIndex(1);
    chart->udNumber->setValue(12);
    wait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart6-1.png"));
    // An unset RV_SHOT_SECONDS reads as 0, so the test then ends at once instead of keeping the
    // window open.
    wait(qEnvironmentVariableIntValue("RV_SHOT_SECONDS") * 1000);
}

} // namespace
