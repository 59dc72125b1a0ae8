// Charts J and K on the fixture's 60-drawing 6/49 history (range 1..55): the drawing columns newest first
// with stacked headings, the blue and "+" marks, selection by click and double click, the graphs, and the
// printed grid.
#include "fmChartJ.h"
#include "fmChartK.h"
#include "../charts/ChartFixture.h"
#include "../charts/GraphTexts.h"
#include "Fmt.h"
#include "Graph.h"
#include "Printers.h"
#include "ScriptedDialogs.h"
#include "TarqNumbers.h"
#include "TestEnv.h"
#include "hvhu.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTabBar>
#include <QTest>

using namespace charttest;

namespace {

class ChartJKFormTest : public ChartTest {
protected:
    QString plain(ui::StringGrid* g, int col, int row) { return g->PlainText(col, row).trimmed(); }
};

TEST_F(ChartJKFormTest, RankTabShowsTheNewestDrawingFirstWithBlueDrawnNumbers) {
    TChartJ* j = openChart<TChartJ>(19);
    ASSERT_NE(j, nullptr);
    ui::StringGrid* g = j->Grid;
    EXPECT_EQ(g->ColCount(), 56);
    EXPECT_EQ(g->RowCount(), j->HighestNumber() + 1);
    EXPECT_EQ(j->ColumnDrawing(1), 55);
    EXPECT_EQ(j->ColumnDrawing(55), 1);
    EXPECT_EQ(j->ColumnDrawing(0), 55);
    // 60 drawings in the file: two stacked digits.
    EXPECT_EQ(g->DisplayText(1, 0), QStringLiteral("<p align=\"center\"><font size=%1>5<br>5</font></p>")
                                        .arg(g->FixedFont().pointSize() - 1));
    EXPECT_GT(g->RowHeight(0), g->DefaultRowHeight());
    const tHvh& h = history();
    for (int p = 1; p <= j->HighestNumber(); ++p) {
        const int n = j->NumberAtRank(55, p);
        EXPECT_EQ(plain(g, 1, p), TwoDigitText(n));
        EXPECT_EQ(g->DisplayText(1, p).contains(QStringLiteral("clBlue")), h.DrawingHasNumber(n, 55)) << p;
    }
    // A click selects the number under it; a double click opens its graph.
    const int n = j->NumberAtRank(54, 7);
    j->GridClickCell(2, 7);
    EXPECT_EQ(j->SelectedNumber(), n);
    ui::CellLook look;
    g->OnGetCellColor(2, 7, look);
    EXPECT_EQ(look.background, QColor(Qt::yellow));
    EXPECT_TRUE(g->HintText(2, 7).contains(Fmt(QStringLiteral("#%.2d was in rank 7"), {n})));
    j->GridDblClickCell(2, 7);
    EXPECT_EQ(j->tabset1->currentIndex(), 2);
    EXPECT_EQ(j->peGraph1->ShownSubset(), n - 1);
    EXPECT_EQ(j->peGraph1->Model().PointCount(), 55);
    EXPECT_EQ(j->peGraph1->Model().Series(n - 1).values.last(),
              double(j->HighestNumber() - j->Statistics().RankOfNumber(55, n) + 1));
    // The value lines are numbered as ranks (rank 1 at the top), the line at 0 with the last rank.
    const int H = j->HighestNumber();
    const ui::GraphAxis& axis = j->peGraph1->Model().Axis(0);
    ASSERT_TRUE(bool(axis.labelText));
    EXPECT_EQ(axis.labelText(2), QString::number(H - 1));
    EXPECT_EQ(axis.labelText(H), QStringLiteral("1"));
    EXPECT_EQ(axis.labelText(H + 2), QStringLiteral(" "));
    EXPECT_EQ(axis.step, 2);
    ASSERT_EQ(j->peGraph1->Model().Lines().size(), 1);
    EXPECT_EQ(j->peGraph1->Model().Lines()[0].y, 0);
    EXPECT_EQ(j->peGraph1->Model().Lines()[0].text, QString::number(H));
    j->NumberChosen(3);
    EXPECT_EQ(j->peGraph1->ShownSubset(), 2);
    EXPECT_TRUE(j->peGraph1->Model().PointAxisTitle().endsWith(QStringLiteral("Lotto Number 03")));
}

TEST_F(ChartJKFormTest, TrackerMarksTheNextDrawingWithPlusAndTheLastWithBlue) {
    TChartJ* j = openChart<TChartJ>(19);
    j->tabset1->setCurrentIndex(1);
    ui::StringGrid* g = j->Grid;
    const tHvh& h = history();
    for (int n = 1; n <= j->HighestNumber(); ++n) {
        EXPECT_EQ(plain(g, 0, n).startsWith(u'+'), h.DrawingHasNumber(n, 56)) << n;
        EXPECT_EQ(g->DisplayText(0, n).contains(QStringLiteral("clblue")), h.DrawingHasNumber(n, 55)) << n;
        EXPECT_EQ(plain(g, 1, n), QString::number(j->Statistics().RankOfNumber(55, n)));
    }
    j->GridDblClickCell(3, 12);
    EXPECT_EQ(j->SelectedNumber(), 12);
    EXPECT_EQ(j->tabset1->currentIndex(), 2);
}

TEST_F(ChartJKFormTest, SkipTabMarksWhereTheNextDrawingsNumbersStood) {
    history().SetRangeEnd(60);
    history().SetRangeStart(11);
    TChartK* k = openChart<TChartK>(20);
    ASSERT_NE(k, nullptr);
    ui::StringGrid* g = k->Grid;
    EXPECT_EQ(g->ColCount(), 51);
    EXPECT_EQ(k->ColumnDrawing(0), 60);
    EXPECT_EQ(k->ColumnDrawing(50), 11);
    const tHvh& h = history();
    for (int m = 1; m <= k->HighestNumber(); ++m) {
        // The file's last drawing has no drawing after it: no blue.
        EXPECT_FALSE(g->DisplayText(1, m).contains(QStringLiteral("clBlue"))) << m;
        const int n = k->NumberAtSkipRank(59, m);
        EXPECT_EQ(g->DisplayText(2, m).contains(QStringLiteral("clBlue")), h.DrawingHasNumber(n, 60)) << m;
    }
    // The numbers of drawing 60 lead its column.
    for (int m = 1; m <= 6; ++m)
        EXPECT_TRUE(h.DrawingHasNumber(k->NumberAtSkipRank(60, m), 60)) << m;
    // Every drawing column has its heading hint, the first drawing's too.
    for (int c : {1, 25, 50})
        EXPECT_TRUE(g->HintText(c, 0).contains(Fmt(QStringLiteral("just BEFORE Draw %d on"), {k->ColumnDrawing(c)})))
            << c;
    // A click on the rank column selects from the range's last drawing.
    k->GridClickCell(0, 4);
    EXPECT_EQ(k->SelectedNumber(), k->NumberAtSkipRank(60, 4));
    k->GridDblClickCell(0, 4);
    EXPECT_EQ(k->tabset1->currentIndex(), 1);
    EXPECT_EQ(k->peGraph1->ShownSubset(), k->SelectedNumber() - 1);
    EXPECT_EQ(k->peGraph1->Model().PointCount(), 50);
    // No number stays out 100 drawings here: value lines every 2 with a tick between.
    EXPECT_EQ(k->peGraph1->Model().Axis(0).step, 2);
    EXPECT_EQ(k->peGraph1->Model().Axis(0).minorStep, 1);
    EXPECT_EQ(k->peGraph1->Model().Lines().value(0).text, QString::number(k->HighestNumber()));
    k->NumberChosen(9);
    EXPECT_EQ(k->peGraph1->ShownSubset(), 8);
}

// A 6/49 history without drawings: each grid is its fixed column alone with a row for every rank (on J1 for
// every number) up to 49, and each graph keeps a series per number without points.
TEST_F(ChartJKFormTest, AnEmptyHistoryKeepsARowPerRankAndGraphsWithoutPoints) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49, 0}, {});
    TChartJ* j = openChart<TChartJ>(19);
    TChartK* k = openChart<TChartK>(20);
    ASSERT_NE(j, nullptr);
    ASSERT_NE(k, nullptr);
    const struct {
        TRankChartForm* chart;
        int tab;
        const char *heading, *first, *last;
    } grids[] = {{j, 0, "Rank", "1", "49"}, {j, 1, "##", "01", "49"}, {k, 0, "Rank", "1", "49"}};
    for (const auto& c : grids) {
        SCOPED_TRACE(c.chart == j ? c.tab : 10);
        c.chart->tabset1->setCurrentIndex(c.tab);
        QCoreApplication::processEvents();
        ui::StringGrid* g = c.chart->Grid;
        EXPECT_EQ(g->ColCount(), 1);
        ASSERT_EQ(g->RowCount(), 50);
        EXPECT_EQ(plain(g, 0, 0), QString::fromLatin1(c.heading));
        EXPECT_EQ(plain(g, 0, 1), QString::fromLatin1(c.first));
        EXPECT_EQ(plain(g, 0, 49), QString::fromLatin1(c.last));
    }
    for (const auto& [chart, tab] : {std::pair<TRankChartForm*, int>{j, 2}, {k, 1}}) {
        chart->tabset1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const ui::GraphModel& m = chart->peGraph1->Model();
        EXPECT_EQ(m.SeriesCount(), 49);
        EXPECT_EQ(m.PointCount(), 0);
    }
}

// Over a long range each graph holds the points of the number it shows only, and shows the newest drawings in
// a window the older ones are scrolled into; another number takes the points over.
TEST_F(ChartJKFormTest, LongRangeGraphsHoldOnlyTheShownNumbersPointsInAWindowOfTheNewest) {
    const int count = 6200;
    fixture::build(history(), root + QStringLiteral("hist/long.hvh"), fixture::Game{6, 0, 49, 0},
                   fixture::series(fixture::Game{6, 0, 49, 0}, count, QDate(2000, 1, 1), 1));
    history().SetRangeEnd(count);
    history().SetRangeStart(1);
    TChartJ* j = openChart<TChartJ>(19);
    TChartK* k = openChart<TChartK>(20);
    ASSERT_NE(j, nullptr);
    ASSERT_NE(k, nullptr);
    const struct {
        TRankChartForm* chart;
        int tab;
    } graphs[] = {{j, 2}, {k, 1}};
    for (const auto& c : graphs) {
        SCOPED_TRACE(c.tab);
        c.chart->tabset1->setCurrentIndex(c.tab);
        c.chart->NumberChosen(7);
        const ui::GraphModel& m = c.chart->peGraph1->Model();
        ASSERT_EQ(m.SeriesCount(), 49);
        EXPECT_EQ(m.PointCount(), count);
        EXPECT_LT(m.PointsInView(), count);
        EXPECT_EQ(m.ScrollPosition() + m.PointsInView(), count);
        EXPECT_EQ(m.PointLabel(count - 1), QString::number(count));
        for (int s = 0; s < 49; ++s)
            EXPECT_EQ(m.Series(s).values.size(), s == 6 ? count : 0) << s;
    }
    // The last points: J's rank plotted upside down, K's drawings out.
    const int H = j->HighestNumber();
    EXPECT_EQ(j->peGraph1->Model().Series(6).values.last(),
              double(H - j->Statistics().RankOfNumber(count, 7) + 1));
    int out = 0;
    for (int d = count; d >= 1 && !history().DrawingHasNumber(7, d); --d)
        ++out;
    EXPECT_EQ(k->peGraph1->Model().Series(6).values.last(), double(out));
}

// One key on a chart's grid, from a left column, with what it should leave: the left column (-1: not
// checked), whether the chart used the key (false: the grid's own handling runs) and the change of every
// column's width (the kit's Ctrl+Left narrowing).
struct PagingKey {
    int tab;
    int key;
    Qt::KeyboardModifiers mods;
    int left, wantLeft;
    bool used;
    int widthChange = 0;
};

void pressPagingKeys(TRankChartForm* chart, const std::vector<PagingKey>& keys) {
    ui::StringGrid* g = chart->Grid;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const PagingKey& k = keys[i];
        chart->tabset1->setCurrentIndex(k.tab);
        QApplication::processEvents();
        chart->Grid->SetLeftCol(k.left);
        ASSERT_EQ(chart->Grid->LeftCol(), k.left) << i;
        const int width = g->ColWidth(1);
        QKeyEvent e(QEvent::KeyPress, k.key, k.mods);
        EXPECT_EQ(g->OnKeyDown(&e), k.used) << i;
        EXPECT_EQ(g->ColWidth(1) - width, k.widthChange) << i;
        if (k.wantLeft < 0) continue;
        EXPECT_EQ(chart->Grid->LeftCol(), k.wantLeft) << i;
        // A move takes the cursor along to the edge it uncovered.
        if (k.wantLeft != k.left) {
            EXPECT_EQ(g->Col(), k.wantLeft > k.left
                                    ? chart->Grid->LeftCol() + chart->Grid->VisibleColCount() - 1
                                    : k.wantLeft)
                << i;
        }
    }
}

// Shows the chart narrow enough for two pages of drawing columns and more; gives the visible columns.
int showNarrow(TRankChartForm* chart) {
    chart->resize(520, 400);
    chart->show();
    QApplication::processEvents();
    const int v = chart->Grid->VisibleColCount();
    EXPECT_GT(v, 5);
    EXPECT_LT(2 * v + 5, chart->Grid->ColCount());
    return v;
}

TEST_F(ChartJKFormTest, ArrowKeysPageThroughTheDrawingColumns) {
    TChartJ* j = openChart<TChartJ>(19);
    const int v = showNarrow(j), last = j->Grid->ColCount() - v; // the left column of the last page
    const auto none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    pressPagingKeys(j, {
                           {0, Qt::Key_Left, none, 1, 1, false},
                           {0, Qt::Key_Left, none, 5, 4, true},
                           {0, Qt::Key_Left, ctrl, v + 5, 5, true},
                           {0, Qt::Key_Right, none, 1, 2, true},
                           {0, Qt::Key_Right, none, last, last, true},
                           {0, Qt::Key_Right, ctrl, 1, 1 + v, true},
                           {0, Qt::Key_Right, ctrl, last, last, true},
                           {0, Qt::Key_Right, Qt::ShiftModifier, 1, 1, false},
                           // A page back would pass column 1: the columns narrow instead.
                           {0, Qt::Key_Left, ctrl, 5, -1, true, -1},
                       });
    // The tracker pages the same way.
    j->tabset1->setCurrentIndex(1);
    QApplication::processEvents();
    const int v1 = j->Grid->VisibleColCount();
    pressPagingKeys(j, {{1, Qt::Key_Left, none, 5, 4, true}, {1, Qt::Key_Right, ctrl, 1, 1 + v1, true}});
    // The apostrophe does nothing on the rank tab only.
    for (int tab : {0, 1}) {
        j->tabset1->setCurrentIndex(tab);
        QKeyEvent quote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"));
        EXPECT_EQ(j->Grid->OnKeyDown(&quote), tab == 0) << tab;
    }

    TChartK* k = openChart<TChartK>(20);
    const int kv = showNarrow(k), kLast = k->Grid->ColCount() - kv;
    pressPagingKeys(k, {
                           // Moves to the left leave the key to the grid as well.
                           {0, Qt::Key_Left, none, 5, 4, false},
                           {0, Qt::Key_Left, none, 1, 1, false},
                           {0, Qt::Key_Left, ctrl, kv + 5, 5, false},
                           {0, Qt::Key_Right, none, 1, 2, true},
                           {0, Qt::Key_Right, none, kLast, kLast, true},
                           {0, Qt::Key_Right, ctrl, 1, 1 + kv, false},
                           {0, Qt::Key_Right, ctrl, kLast, kLast, false},
                           {0, Qt::Key_Left, ctrl, 5, -1, true, -1},
                       });
    // Up and Down scroll the rows by one and are always used.
    ui::StringGrid* g = k->Grid;
    ASSERT_LT(g->VisibleRowCount() + 2, g->RowCount());
    const struct {
        int key, top, wantTop;
    } rows[] = {{Qt::Key_Up, 1, 1}, {Qt::Key_Down, 1, 2}, {Qt::Key_Up, 3, 2}};
    for (const auto& r : rows) {
        g->SetTopRow(r.top);
        QKeyEvent e(QEvent::KeyPress, r.key, Qt::NoModifier);
        EXPECT_TRUE(g->OnKeyDown(&e));
        EXPECT_EQ(g->TopRow(), r.wantTop) << r.key << " " << r.top;
    }
    g->SetTopRow(g->RowCount() - 1);
    const int bottom = g->TopRow();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(g->OnKeyDown(&down));
    EXPECT_EQ(g->TopRow(), bottom);
}

class ChartJKPrintTest : public ChartJKFormTest {
protected:
    void SetUp() override {
        ChartJKFormTest::SetUp();
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        ChartJKFormTest::TearDown();
    }
    QString printed(TChartForm* chart, const QString& name) {
        const QString pdf = root + name;
        testsupport::dialogs().expectSaveFile(pdf);
        chart->acPrintNow->trigger();
        return testsupport::PdfText(pdf);
    }
};

TEST_F(ChartJKPrintTest, RankAndSkipGridsPrintWithTheirReportIds) {
    TChartJ* j = openChart<TChartJ>(19);
    const QString rank = printed(j, QStringLiteral("j.pdf"));
    EXPECT_TRUE(rank.contains(QStringLiteral("RPT #J"))) << rank.toStdString();
    EXPECT_TRUE(rank.contains(QStringLiteral("J. Test game Kettiwar Chart")));
    j->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(printed(j, QStringLiteral("j1.pdf")).contains(QStringLiteral("RPT #J1")));
    TChartK* k = openChart<TChartK>(20);
    const QString skip = printed(k, QStringLiteral("k.pdf"));
    EXPECT_TRUE(skip.contains(QStringLiteral("RPT #K"))) << skip.toStdString();
    EXPECT_TRUE(skip.contains(QStringLiteral("K. Test game Lorrindel Chart")));
}

// Shots of every tab and the printed grids over the demo 6/49 history, into RV_SHOT_DIR (run by hand).
TEST_F(ChartJKPrintTest, DISABLED_ShowsChartsJAndKOverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    h.SetRangeEnd(h.DrawingCount() - 3);
    h.SetRangeStart(h.DrawingCount() - 300);
    h.SetBonusMode(bmNoBonus);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR", QStringLiteral("/tmp"));
    for (int n : {19, 20}) {
        cfg->OpenChart(main.get(), n);
        TChartForm* c = static_cast<tChartSet*>(cfg->Charts.get())->Form(n);
        ASSERT_NE(c, nullptr);
        c->resize(1200, 800);
        c->show();
        for (int t = 0; t < c->tabset1->count(); ++t) {
            c->tabset1->setCurrentIndex(t);
            QApplication::processEvents();
            c->grab().save(dir + QStringLiteral("/chart%1-%2.png").arg(n).arg(t));
        }
        c->tabset1->setCurrentIndex(0);
        printed(c, QStringLiteral("chart%1.pdf").arg(n));
        QFile::copy(root + QStringLiteral("chart%1.pdf").arg(n), dir + QStringLiteral("/chart%1.pdf").arg(n));
    }
}

} // namespace

namespace {

TEST_F(ChartJKFormTest, SkipGraphNumbersItsAxisReadablyOnTheDemoHistories) {
    for (const char* name : kDemoHistories) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadDemo(history(), name));
        TChartK* k = openChart<TChartK>(20);
        ASSERT_NE(k, nullptr);
        k->resize(900, 620);
        k->tabset1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const ui::Graph& g = *k->peGraph1;
        ASSERT_GT(g.height(), 400);
        for (int n : {1, k->HighestNumber()}) {
            k->NumberChosen(n);
            EXPECT_EQ(CutTexts(g), QStringList()) << n;
            EXPECT_GE(ValueLabels(g, 0).size(), 3) << n;
        }
        k->close();
        QCoreApplication::processEvents();
    }
}

// Both graphs zoom across the drawings and come back to the whole range; J's points name themselves.
TEST_F(ChartJKFormTest, OneNumberGraphsZoomHorizontallyAndBack) {
    TChartJ* j = openChart<TChartJ>(19);
    ASSERT_NE(j, nullptr);
    j->resize(1000, 700);
    j->tabset1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    ui::Graph& g = *j->peGraph1;
    ui::GraphModel& m = g.Model();
    ASSERT_TRUE(m.HorzZoom());
    EXPECT_TRUE(m.SeriesHotSpots());
    EXPECT_EQ(m.HotSpotText(0, 0).section(QLatin1Char('\n'), 1),
              Fmt(QStringLiteral("1: %d"), {j->RankOfNumber(1, 1)}));
    int first = 0, count = 0;
    ASSERT_TRUE(g.PointsAcross(g.width() * 0.4, g.width() * 0.6, first, count));
    QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(int(g.width() * 0.4), g.height() / 2));
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(int(g.width() * 0.6), g.height() / 2));
    EXPECT_EQ(m.ViewFirst(), first);
    EXPECT_EQ(m.ViewCount(), count);
    EXPECT_LT(count, m.PointCount() / 2);
    // Another number keeps the zoom; the action goes back to every drawing.
    j->NumberChosen(5);
    EXPECT_EQ(m.ViewCount(), count);
    g.ZoomBackAction()->trigger();
    EXPECT_EQ(m.ViewFirst(), 0);
    EXPECT_EQ(m.ViewCount(), m.PointCount());

    TChartK* k = openChart<TChartK>(20);
    ASSERT_NE(k, nullptr);
    k->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(k->peGraph1->Model().HorzZoom());
    EXPECT_FALSE(k->peGraph1->Model().SeriesHotSpots());
}

} // namespace
