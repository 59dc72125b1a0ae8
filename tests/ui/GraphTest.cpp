// The graph layer: fitted lines and curves, the scene it paints for the screen, images and PDF files, and
// clicks on axis titles and points.
#include "Graph.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDialog>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using ui::GraphAxis;
using ui::GraphModel;
using ui::GraphSeries;
using ui::PlotMethod;

// The x of a value is its index, from 0. A single value gives a flat line through it, and an empty
// list gives 0 and 0 instead of a division by zero, so callers may fit a series of any length.
TEST(GraphFit, LineThroughHandComputedPoints) {
    struct Case {
        QVector<double> values;
        double a, b;
    } cases[] = {
        {{1, 3, 5, 7}, 1, 2},
        // Mean x 1.5, mean y 3.5; Sxy = 4, Sxx = 5: b = 0.8, a = 3.5 - 0.8 * 1.5.
        {{2, 3, 5, 4}, 2.3, 0.8},
        {{5}, 5, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const ui::LineFit f = ui::FitLine(c.values);
        EXPECT_NEAR(f.a, c.a, 1e-9);
        EXPECT_NEAR(f.b, c.b, 1e-9);
    }
}

// The x is the index here too. For {4, 1, 0, 1, 5} the slope about x = 2 is 0.2 and c is 8/7, so b
// = 0.2 - 4 * 8/7 = -153/35. With two points a parabola is not determined, so c must come out as 0
// and a and b as for the straight line.
TEST(GraphFit, CurveThroughHandComputedPoints) {
    struct Case {
        QVector<double> values;
        double a, b, c;
    } cases[] = {
        {{1, 6, 17, 34}, 1, 2, 3}, // 1 + 2x + 3x^2 exactly
        // About x = 2: mean 11/5, slope 2/10, curvature 16/14 on (x-2)^2 - 2; expanded:
        // a = 143/35, b = -153/35, c = 8/7.
        {{4, 1, 0, 1, 5}, 143.0 / 35, -153.0 / 35, 8.0 / 7},
        {{2, 4}, 2, 2, 0}, // two points: the straight line
    };
    for (const Case& c : cases) {
        const ui::CurveFit f = ui::FitCurve(c.values);
        EXPECT_NEAR(f.a, c.a, 1e-9);
        EXPECT_NEAR(f.b, c.b, 1e-9);
        EXPECT_NEAR(f.c, c.c, 1e-9);
    }
}

// Two stacked axes: hits as a line and as points with their best-fit line on the upper one, skips as bars
// on a fixed scale below.
GraphModel twoAxisModel() {
    GraphModel m;
    m.SetTitle(QStringLiteral("Hits and skips"));
    // The "||" splits one subtitle into separate texts: the scene test looks for "Click a title"
    // and "Range 1 - 40" as two items.
    m.SetSubtitles({QStringLiteral("Click a title||Range 1 - 40")});
    m.SetAxis(0, GraphAxis{QStringLiteral("Hits"), false, 0, 0, 2});
    // The flag true fixes the scale at 0 to 10. On the axis above it is false, so its two zeros
    // are not used as limits and the scale comes from the data. The last number is the axis's
    // share of the height, 2 against 1, which makes the upper plot the taller one.
    m.SetAxis(1, GraphAxis{QStringLiteral("Skips"), true, 0, 10, 1});
    m.AddSeries(GraphSeries{QStringLiteral("Hits"), {12, 37, 20, 8, 15}, {}, PlotMethod::Line, 0});
    // The same values are added a second time because a series has one plot method. PointsBestLine
    // makes two chart series, the points and the fit, so the upper plot holds three in all, with
    // the fit last.
    m.AddSeries(GraphSeries{QStringLiteral("Trend"), {12, 37, 20, 8, 15}, {}, PlotMethod::PointsBestLine, 0});
    m.AddSeries(GraphSeries{QStringLiteral("Skips"), {3, 0, 9, 1, 4}, {}, PlotMethod::Bar, 1});
    m.SetPointLabels({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                      QStringLiteral("05")});
    m.SetPointAxisTitle(QStringLiteral("Number"));
    // The annotation names its axis, its point index and the value it stands at: 37 is the value
    // of point 1, so its label belongs right above the peak.
    m.AddAnnotation(ui::GraphAnnotation{0, 1, 37, QStringLiteral("Top"), Qt::red});
    return m;
}

// Finds the charts by the role the graph stores in data(0) of its scene items, because the scene
// holds many other items. The pointers belong to the scene, so fetch them again after the model
// changes or another size is asked for.
QList<QChart*> plots(QGraphicsScene& scene) {
    QList<QChart*> charts;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (item->data(0).toString() == QLatin1String("plot"))
            charts << static_cast<QChart*>(static_cast<QGraphicsWidget*>(item));
    // The order of items in the scene need not be that of the axes. Sorting by data(1), the axis
    // index, lets the tests use charts[0] for axis 0 and charts[1] for axis 1.
    std::sort(charts.begin(), charts.end(),
              [](QChart* a, QChart* b) { return a->data(1).toInt() < b->data(1).toInt(); });
    return charts;
}

// Gives null when the chart has no vertical axis or one of another type, since value(0) of an
// empty list is null and the cast passes null on. Most callers use the result unchecked, so call
// it only for a chart that must have a value axis.
QValueAxis* valueAxis(QChart* chart) {
    return qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
}

TEST(GraphScene, RenderedIntoAnImageItHoldsTheSeriesAxesAndFit) {
    const GraphModel m = twoAxisModel();
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m.Paint(painter, QRectF(0, 0, 800, 600));
    // The painter has to let go of the image before the image is read or destroyed.
    painter.end();

    QGraphicsScene& scene = m.SceneFor(QSizeF(800, 600)); // the scene just painted
    const QList<QChart*> charts = plots(scene);
    ASSERT_EQ(charts.size(), 2);
    // Upper axis: the line, the points and their fitted line; lower axis: one bar series of one set.
    EXPECT_EQ(charts[0]->series().size(), 3);
    ASSERT_EQ(charts[1]->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(charts[1]->series()[0]);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->count(), 1);
    EXPECT_EQ(valueAxis(charts[0])->max(), 50); // 37 rounded up to a round scale
    EXPECT_EQ(valueAxis(charts[0])->min(), 0);
    EXPECT_EQ(valueAxis(charts[1])->max(), 10); // fixed
    EXPECT_GT(charts[0]->geometry().height(), charts[1]->geometry().height());

    auto* fit = qobject_cast<QLineSeries*>(charts[0]->series()[2]);
    ASSERT_NE(fit, nullptr);
    // A straight line needs only its end points, at x = 0 and x = 4. For these values the mean is
    // 18.4 and the slope -23 / 10 = -2.3, so the fit starts at 18.4 + 2 * 2.3 = 23 and ends at
    // 13.8.
    const ui::LineFit f = ui::FitLine({12, 37, 20, 8, 15});
    ASSERT_EQ(fit->count(), 2);
    EXPECT_NEAR(fit->at(0).y(), f.a, 1e-9);
    EXPECT_NEAR(fit->at(1).y(), f.a + 4 * f.b, 1e-9);

    QStringList texts;
    for (QGraphicsItem* item : scene.items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << t->text();
    for (const char* want :
         {"Hits and skips", "Click a title", "Range 1 - 40", "Hits", "Skips", "Number", "Top"})
        EXPECT_TRUE(texts.contains(QLatin1String(want))) << want;
    // The annotation stands just above its point.
    for (QGraphicsItem* item : scene.items())
        if (item->data(0).toString() == QLatin1String("annotation")) {
            // mapToPosition turns a pair of values into chart coordinates using the axes of the
            // series passed to it, and mapToScene moves that to the scene, where the item's
            // rectangle is measured. Both steps are needed, because each chart has its own place
            // in the scene.
            const QPointF point =
                charts[0]->mapToScene(charts[0]->mapToPosition(QPointF(1, 37), charts[0]->series()[0]));
            EXPECT_NEAR(item->sceneBoundingRect().bottom(), point.y(), 1.5);
            EXPECT_NEAR(item->sceneBoundingRect().center().x(), point.x(), 1.5);
        }
}

// An automatic scale widens to round limits on both sides, here -3 to 7 becoming -5 to 10. Axis 2
// has no series, so it falls back to 0 to 1, which keeps the range from being empty. The count is
// the highest axis index plus one, so axis 1 counts although nothing was set for it.
TEST(GraphScene, AutoScalesCoverNegativeValuesAndEmptyAxes) {
    GraphModel m;
    m.AddSeries(GraphSeries{QString(), {-3, 7}, {}, {}, 0});
    EXPECT_EQ(m.AxisRange(0), (std::pair<double, double>(-5, 10)));
    m.SetAxis(2, GraphAxis{});
    EXPECT_EQ(m.AxisRange(2), (std::pair<double, double>(0, 1)));
    EXPECT_EQ(m.AxisCount(), 3);
}

TEST(GraphScene, TheGraphsPlotMethodAppliesToSeriesWithoutTheirOwn) {
    GraphModel m;
    // The empty fourth field means the series has no plot method of its own, which is what lets
    // the graph's method apply to it.
    m.AddSeries(GraphSeries{QString(), {1, 2, 3}, {}, {}, 0});
    m.SetPlotMethod(PlotMethod::PointsBestCurve);
    const QList<QChart*> charts = plots(m.SceneFor(QSizeF(400, 300)));
    ASSERT_EQ(charts.size(), 1);
    ASSERT_EQ(charts[0]->series().size(), 2); // points and the fitted curve
    auto* curve = qobject_cast<QLineSeries*>(charts[0]->series()[1]);
    ASSERT_NE(curve, nullptr);
    // The values 1, 2, 3 lie on a straight line, so the fitted curve has no curvature and must end
    // exactly at the last value, 3.
    EXPECT_NEAR(curve->at(curve->count() - 1).y(), 3, 1e-9);
    m.SetPlotMethod(PlotMethod::Area);
    // Setting the graph's method is enough for the next SceneFor to show it. No call of Changed is
    // needed after a setter, unlike after an edit through Series().
    EXPECT_EQ(plots(m.SceneFor(QSizeF(400, 300)))[0]->series()[0]->type(), QAbstractSeries::SeriesTypeArea);
}

TEST(GraphScene, PointColoursColourSingleBarsAndMarkersInPlace) {
    GraphModel m;
    const QColor green(0, 128, 0), yellow(255, 255, 0), blue(0, 0, 255);
    m.AddSeries(GraphSeries{QStringLiteral("Hits"), {5, 9, 4, 2}, blue, PlotMethod::Bar, 0,
                            {green, green, yellow}}); // the last point has none: the series colour
    QList<QChart*> charts = plots(m.SceneFor(QSizeF(400, 300)));
    ASSERT_EQ(charts.size(), 1);
    ASSERT_EQ(charts[0]->series().size(), 1);
    // Sets in a plain bar series stand side by side and would make the bars thin and off centre.
    // Stacking one set per colour, with 0 wherever another colour has the bar, keeps each bar at
    // its full width and place. The sets come in the order in which the colours first appear, the
    // series colour last here.
    auto* stacked = qobject_cast<QStackedBarSeries*>(charts[0]->series()[0]);
    ASSERT_NE(stacked, nullptr);
    ASSERT_EQ(stacked->count(), 3);
    // Each bar stands once, at its own place, in its own colour's set.
    const QList<QBarSet*> sets = stacked->barSets();
    const std::vector<std::pair<QColor, QVector<double>>> want = {
        {green, {5, 9, 0, 0}}, {yellow, {0, 0, 4, 0}}, {blue, {0, 0, 0, 2}}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sets[k]->color(), want[std::size_t(k)].first) << k;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(sets[k]->at(p), want[std::size_t(k)].second[p]) << k << "," << p;
    }

    // A line keeps its series and gets one set of markers per colour.
    m.Series(0).method = PlotMethod::Line;
    // Series() gives direct access to the stored series, so the model does not see the assignment
    // above. Changed() tells it that the scene it holds is out of date; without it SceneFor could
    // return the old bars for the same size.
    m.Changed();
    charts = plots(m.SceneFor(QSizeF(400, 300)));
    ASSERT_EQ(charts[0]->series().size(), 4);
    // The line comes first and its marker sets follow in colour order: green, yellow, blue. Index
    // 2 is therefore yellow, and its only marker is the third point, at x = 2 with value 4.
    auto* yellowMarks = qobject_cast<QScatterSeries*>(charts[0]->series()[2]);
    ASSERT_NE(yellowMarks, nullptr);
    EXPECT_EQ(yellowMarks->color(), yellow);
    ASSERT_EQ(yellowMarks->count(), 1);
    EXPECT_EQ(yellowMarks->at(0), QPointF(2, 4));

    // Without point colours nothing changes.
    m.Series(0).pointColors.clear();
    m.Series(0).method = PlotMethod::Bar;
    m.Changed();
    // QStackedBarSeries and QBarSeries are siblings under QAbstractBarSeries, so this cast
    // succeeds only for the plain kind and shows that the stacking is gone.
    EXPECT_NE(qobject_cast<QBarSeries*>(plots(m.SceneFor(QSizeF(400, 300)))[0]->series()[0]), nullptr);
}

TEST(GraphFiles, PdfAndPngGoThroughTheSamePainting) {
    QTemporaryDir dir;
    const GraphModel m = twoAxisModel();
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    ASSERT_TRUE(m.SavePdf(pdf, QSize(960, 720)));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The character after "/Page" is part of each search text, so that the "/Type /Pages" node of
    // the page tree is not counted as a page. Exactly one real page must remain.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    // The scene for the page was laid out at screen resolution: the same plots as on screen.
    EXPECT_EQ(plots(m.SceneFor(QSizeF(960, 720))).size(), 2);

    const QString png = dir.filePath(QStringLiteral("graph.png"));
    ASSERT_TRUE(m.SavePng(png, QSize(640, 480)));
    EXPECT_EQ(QImage(png).size(), QSize(640, 480));
    // The folder does not exist and SavePng does not create it: the failure comes back as false
    // for the caller to handle.
    EXPECT_FALSE(m.SavePng(dir.filePath(QStringLiteral("missing/graph.png")), QSize(10, 10)));
    // For a look by eye.
    if (const QString shots = qEnvironmentVariable("RV_SHOT_DIR"); !shots.isEmpty())
        m.SavePng(shots + QStringLiteral("/graph-two-axes.png"), QSize(900, 600));
}

TEST(GraphFiles, PrintingCancelledInTheDialogPrintsNothing) {
    ui::Graph graph;
    // The answer has to be registered before PrintWithDialog, because the dialog opens and closes
    // inside that call. Rejecting it must make the call return false.
    testsupport::dialogs().expectForm(QStringLiteral("Print Graph"), [](QDialog& d) { d.reject(); });
    EXPECT_FALSE(graph.PrintWithDialog(true));
}

// Sends a left button release with no press before it, which is enough for the graph to report a
// click. As in a real release, the button is named as the one that changed and none is still held.
// sendEvent delivers at once, so the signals have run when this returns.
void release(QWidget* w, const QPointF& at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(GraphClicks, ReportAxisTitlesAndPoints) {
    ui::Graph graph;
    graph.Model() = twoAxisModel();
    graph.resize(800, 600);
    graph.Redraw();
    QList<int> axes;
    QList<std::pair<int, int>> points;
    QObject::connect(&graph, &ui::Graph::axisTitleClicked, [&](int a) { axes << a; });
    QObject::connect(&graph, &ui::Graph::pointClicked, [&](int s, int p) { points << std::make_pair(s, p); });

    // The size must be that of the widget, so that scene coordinates and widget coordinates agree
    // and an item's scene rectangle can be clicked directly. This graph shows no scroll bar, so
    // the scene fills the whole widget.
    QGraphicsScene& scene = graph.Model().SceneFor(QSizeF(800, 600));
    for (QGraphicsItem* item : scene.items())
        if (item->data(0).toString() == QLatin1String("axis") && item->data(1).toInt() == 1)
            release(&graph, item->sceneBoundingRect().center());
    EXPECT_EQ(axes, QList<int>{1});

    // The caption below the points reports itself, and only itself.
    int titleClicks = 0;
    QObject::connect(&graph, &ui::Graph::pointTitleClicked, [&] { ++titleClicks; });
    QRectF title;
    for (QGraphicsItem* item : scene.items())
        if (item->data(0).toString() == QLatin1String("pointtitle")) title = item->sceneBoundingRect();
    // If no caption was found the rectangle is still empty and the click below would land in the
    // corner, so the test stops here.
    ASSERT_FALSE(title.isEmpty());
    release(&graph, title.center());
    EXPECT_EQ(titleClicks, 1);
    EXPECT_EQ(axes, QList<int>{1});
    EXPECT_TRUE(points.isEmpty());
    release(&graph, QPointF(title.left() - 20, title.center().y())); // beside it
    EXPECT_EQ(titleClicks, 1);

    QChart* upper = plots(scene)[0];
    const QPointF at = upper->mapToScene(upper->mapToPosition(QPointF(3, 8), upper->series()[0]));
    // The click lands one pixel off in both directions, since a hit need not be exact. The line
    // and the points both plot value 8 at index 3, so either series may be reported; the checks
    // below therefore ask for the point index and the axis, not for a certain series.
    release(&graph, at + QPointF(1, 1));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].second, 3);
    EXPECT_EQ(graph.Model().Series(points[0].first).axis, 0);

    int s = -1, p = -1;
    EXPECT_FALSE(graph.PointAt(QPointF(1, 1), s, p)); // the margin holds no point
}

// Three subsets of different sizes scrolled one at a time.
GraphModel subsetModel() {
    GraphModel m;
    m.SetAxis(0, GraphAxis{QStringLiteral("Number of Hits"), false, 0, 0, 1});
    for (int k = 0; k < 3; ++k) {
        QVector<double> v;
        // The middle factor runs from 1 to 5 and has its peak at p = 2, where 14 % 5 + 1 = 5. The
        // series thus peak at 5, 2 * 5 * 10 = 100 and 3 * 5 * 100 = 1500. The wide gaps let a test
        // tell from the scale alone which series were taken into account.
        for (int p = 0; p < 12; ++p)
            v << (k + 1) * ((p * 7) % 5 + 1) * std::pow(10.0, k);
        m.AddSeries(GraphSeries{QStringLiteral("Skips for #%1").arg(k + 1, 2, 10, QLatin1Char('0')), v,
                                Qt::blue, PlotMethod::Bar, 0});
    }
    m.SetPointAxisTitle(QStringLiteral("Drawings Skipped"));
    m.SetScrollingSubsets(true);
    return m;
}

// With scrolling on, both the bars and the automatic scale come from the shown subset only. Point
// 3 of series 1 is 2 * 2 * 10 = 40, a value that differs from the 2 and 600 of the other two.
TEST(GraphSubsets, OnlyTheShownSubsetIsDrawnOnItsOwnScale) {
    GraphModel m = subsetModel();
    m.SetShownSubset(1);
    const QList<QChart*> charts = plots(m.SceneFor(QSizeF(600, 400)));
    ASSERT_EQ(charts.size(), 1);
    ASSERT_EQ(charts[0]->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(charts[0]->series()[0]);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets()[0]->at(3), m.Series(1).values[3]);
    EXPECT_EQ(valueAxis(charts[0])->max(), 100); // series 1 peaks at 100; series 2 would need 1000
    // Out of range positions clamp; a graph that does not scroll draws every series.
    m.SetShownSubset(7);
    EXPECT_EQ(m.ShownSubset(), 2);
    m.SetShownSubset(-1);
    EXPECT_EQ(m.ShownSubset(), 0);
    // The same three series now share one bar series as three sets, and the scale must cover the
    // largest of them, so 1500 rounds up to 2000.
    m.SetScrollingSubsets(false);
    EXPECT_EQ(qobject_cast<QBarSeries*>(plots(m.SceneFor(QSizeF(600, 400)))[0]->series()[0])->count(), 3);
    EXPECT_EQ(m.AxisRange(0).second, 2000); // series 2 peaks at 1500
}

TEST(GraphSubsets, ScrollBarAndUpDownMoveBetweenThemAndReportTheUsersMovesOnly) {
    ui::Graph graph;
    graph.Model() = subsetModel();
    graph.resize(700, 450);
    // isVisible is true only when the window itself is shown, so the graph has to be shown before
    // the scroll bar can be checked. Redraw then brings the bar into line with the model put in
    // above.
    graph.show();
    graph.Redraw();
    QScrollBar* bar = graph.VertScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 2);
    // QRect::right() is left + width - 1, so width() - 1 means that the bar touches the right edge
    // with no gap.
    EXPECT_EQ(bar->geometry().right(), graph.width() - 1);
    QList<int> moves;
    QObject::connect(&graph, &ui::Graph::vertScrolled, [&](int s) { moves << s; });

    // The program's own moves are not reported, only shown.
    graph.SetShownSubset(1);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_TRUE(moves.isEmpty());

    struct Step {
        Qt::Key key;
        int shown;
    } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}};
    // Starting at subset 1, the keys reach 2, stay at 2, then go to 1, to 0 and stay at 0. The
    // second Down and the last Up change nothing, so they must leave no entry in moves: five keys,
    // three reports.
    for (const Step& st : steps) {
        QTest::keyClick(&graph, st.key);
        EXPECT_EQ(graph.ShownSubset(), st.shown);
        EXPECT_EQ(bar->value(), st.shown);
    }
    EXPECT_EQ(moves, (QList<int>{2, 1, 0})); // nothing past either end

    // The scroll bar's lower arrow moves on by one; the scene then holds that subset.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    EXPECT_EQ(moves.last(), 1);
    EXPECT_EQ(graph.ShownSubset(), 1);
    // The graph is painted beside the scroll bar, and the subset shown is the one painted.
    const QSize area(graph.width() - bar->width(), graph.height());
    auto* bars = qobject_cast<QBarSeries*>(plots(graph.Model().SceneFor(area))[0]->series()[0]);
    EXPECT_EQ(bars->barSets()[0]->at(0), graph.Model().Series(1).values[0]);

    // The wheel is the chart's: the graph leaves it to its parent.
    QWheelEvent wheel(QPointF(100, 100), graph.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&graph, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(graph.ShownSubset(), 1);

    // Without scrolling subsets there is no bar and the keys do nothing.
    graph.Model().SetScrollingSubsets(false);
    graph.Redraw();
    EXPECT_FALSE(bar->isVisible());
    QTest::keyClick(&graph, Qt::Key_Down);
    // Four is the three key moves plus the one click on the bar's arrow, so the last Down added
    // nothing.
    EXPECT_EQ(moves.size(), 4);
}

// The height of the inked band between the plot's bottom edge and the point axis title.
int labelBandInkHeight(const GraphModel& m, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QGraphicsScene& scene = m.SceneFor(QSizeF(size));
    QChart* chart = plots(scene)[0];
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    // Starts at the bottom of the image, so a graph without a point axis title is searched down to
    // its edge and the rows stay inside the image.
    double titleTop = size.height();
    for (QGraphicsItem* item : scene.items())
        if (item->data(0).toString() == QLatin1String("pointtitle"))
            titleTop = item->sceneBoundingRect().top();
    int first = -1, last = -1;
    // The search begins three pixels below the plot to keep the axis line out and stops short of
    // the title, whose own ink would otherwise count as label height.
    for (int y = int(plot.bottom()) + 3; y < int(titleTop) - 1; ++y)
        for (int x = int(plot.left()); x < int(plot.right()); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST(GraphLabels, UprightPointLabelsStandInTheImage) {
    GraphModel m = subsetModel();
    QStringList labels;
    // There are 61 labels for only 12 values per series. The check at the end expects all of them,
    // so labels beyond the last value also get a place on the axis.
    for (int p = 0; p <= 60; ++p)
        labels << QStringLiteral("Skip %1#").arg(p, 2, 10, QLatin1Char('0'));
    m.SetPointLabels(labels);
    const int across = labelBandInkHeight(m, QSize(900, 500));
    m.SetUprightPointLabels(true);
    const int upright = labelBandInkHeight(m, QSize(900, 500));
    EXPECT_GT(across, 4);
    EXPECT_LT(across, 20);          // one line of text
    EXPECT_GT(upright, 2 * across); // the labels' length, standing
    // Standing, all 61 fit whole (across, only every few points has room for one).
    QStringList drawn;
    // Ascending order is the painting order, in which the labels come in point order, so the list
    // can be compared with the input as a whole. Without an order given, items() returns the
    // topmost item first.
    for (QGraphicsItem* item : m.SceneFor(QSizeF(900, 500)).items(Qt::AscendingOrder))
        if (item->data(0).toString() == QLatin1String("pointlabel"))
            drawn << static_cast<QGraphicsSimpleTextItem*>(item)->text();
    EXPECT_EQ(drawn, labels);
    // For a look by eye.
    if (const QString shots = qEnvironmentVariable("RV_SHOT_DIR"); !shots.isEmpty())
        m.SavePng(shots + QStringLiteral("/graph-upright.png"), QSize(900, 500));
}

TEST(GraphTable, RowsOfTwoCellsBoxedInTheUpperPlot) {
    GraphModel m = subsetModel();
    const QStringList captions = {QStringLiteral("Lotto Number:"), QStringLiteral("Games Out:"),
                                  QStringLiteral("Average Skips:")};
    m.SetTableRows(3);
    for (int r = 0; r < 3; ++r) {
        m.SetTableText(r, 0, captions[r]);
        m.SetTableText(r, 1, QString::number(r * 37 + 5));
    }
    // The table has rows 0 to 2 and columns 0 and 1. Writing outside them is dropped and does not
    // make the table grow, and reading outside gives an empty string. The cell count of 6 further
    // down depends on this.
    m.SetTableText(3, 0, QStringLiteral("ignored"));
    m.SetTableText(0, 2, QStringLiteral("ignored"));
    EXPECT_EQ(m.TableText(2, 1), QStringLiteral("79"));
    EXPECT_EQ(m.TableText(3, 0), QString());

    const QSize size(800, 500);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m.Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    QGraphicsScene& scene = m.SceneFor(QSizeF(size));
    QChart* chart = plots(scene)[0];
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    QRectF box;
    // The cells are keyed by row and column from data(1) and data(2), so the checks do not depend
    // on the order of items in the scene.
    QMap<std::pair<int, int>, QGraphicsSimpleTextItem*> cells;
    for (QGraphicsItem* item : scene.items()) {
        if (item->data(0).toString() == QLatin1String("table")) box = item->sceneBoundingRect();
        if (item->data(0).toString() == QLatin1String("tablecell"))
            cells[std::make_pair(item->data(1).toInt(), item->data(2).toInt())] =
                static_cast<QGraphicsSimpleTextItem*>(item);
    }
    ASSERT_EQ(cells.size(), 6);
    // value() gives null for a cell that is not there, so the count of six is asserted first.
    auto cell = [&](int r, int c) { return cells.value(std::make_pair(r, c)); };
    EXPECT_TRUE(plot.contains(box));
    EXPECT_GT(box.center().x(), plot.center().x()); // the right-hand corner
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(cell(r, 0)->text(), captions[r]);
        const QRectF caption = cell(r, 0)->sceneBoundingRect(), value = cell(r, 1)->sceneBoundingRect();
        EXPECT_TRUE(box.contains(caption) && box.contains(value));
        EXPECT_LT(caption.right(), value.left());
        // The values 5, 42 and 79 differ in width, so equal right edges show that the column is
        // aligned to the right and not merely placed at the same x.
        EXPECT_NEAR(value.right(), cell(0, 1)->sceneBoundingRect().right(), 0.5); // figures line up
        if (r > 0) {
            EXPECT_GE(caption.top(), cell(r - 1, 0)->sceneBoundingRect().bottom() - 0.5);
        }
        // Ink where each cell stands, on the box's light ground over the bars.
        int ink = 0;
        for (int y = int(caption.top()); y < int(caption.bottom()); ++y)
            for (int x = int(caption.left()); x < int(caption.right()); ++x)
                ink += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(ink, 10) << r;
    }
    if (const QString shots = qEnvironmentVariable("RV_SHOT_DIR"); !shots.isEmpty())
        m.SavePng(shots + QStringLiteral("/graph-table.png"), size);

    m.SetTableRows(0);
    for (QGraphicsItem* item : m.SceneFor(QSizeF(size)).items())
        EXPECT_NE(item->data(0).toString(), QLatin1String("table"));
}

} // namespace

TEST(GraphStackedBars, SeriesStandOnEachOtherAndTheScaleCoversTheirSums) {
    GraphModel m;
    // The first two series have no method of their own and take the stacking from the graph. The
    // mean has its own, Line, so it is neither part of the stack nor of the sums that set the
    // scale.
    m.SetPlotMethod(PlotMethod::StackedBar);
    m.AddSeries(GraphSeries{QStringLiteral("Below"), {3, 0, 9, 2}, Qt::blue, {}, 0});
    m.AddSeries(GraphSeries{QStringLiteral("Above"), {4, 5, 8, 0}, Qt::yellow, {}, 0});
    m.AddSeries(GraphSeries{QStringLiteral("Mean"), {3, 3, 3, 3}, Qt::red, PlotMethod::Line, 0});
    m.AddAnnotation(ui::GraphAnnotation{0, 2, 17, QStringLiteral("8:9")});
    // 9 + 8 at the third point: the scale reaches past 17, not only past 9.
    EXPECT_EQ(m.AxisRange(0), (std::pair<double, double>(0, 20)));

    const QList<QChart*> charts = plots(m.SceneFor(QSizeF(600, 400)));
    ASSERT_EQ(charts.size(), 1);
    QStackedBarSeries* stack = nullptr;
    // Searched by type, since the test makes no assumption on whether the stack or the line comes
    // first in the chart.
    for (QAbstractSeries* s : charts[0]->series())
        if (auto* b = qobject_cast<QStackedBarSeries*>(s)) stack = b;
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->barSets()[0]->label(), QStringLiteral("Below"));
    // A set keeps the value of its own series, 8, and not the running total of 17: the stacked
    // series adds them up when it draws.
    EXPECT_EQ(stack->barSets()[1]->at(2), 8);
    EXPECT_EQ(charts[0]->series().size(), 2); // the stack and the line

    // In the picture the third bar is blue up to 9 and yellow from there to 17, where its label stands.
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    m.Paint(painter, QRectF(0, 0, 600, 400));
    painter.end();
    // This chart was fetched before the painting. It still serves because Paint uses the scene
    // kept for the same size, so its coordinates fit the picture.
    QChart* chart = charts[0];
    const auto pixel = [&](double x, double y) {
        // Any series of the chart would give the same place, as long as it uses the same axes. The
        // values passed in must lie within the scale of 0 to 20, or the pixel would fall outside
        // the plot; that is why the spot above the stack is at 18.5.
        return image.pixelColor(chart->mapToScene(chart->mapToPosition(QPointF(x, y), stack)).toPoint());
    };
    EXPECT_EQ(pixel(2, 4), QColor(Qt::blue));
    EXPECT_EQ(pixel(2, 13), QColor(Qt::yellow));
    EXPECT_NE(pixel(2, 18.5), QColor(Qt::yellow)); // above the stack
    EXPECT_EQ(pixel(1, 2), QColor(Qt::yellow)); // nothing below: the upper series starts at 0
    for (QGraphicsItem* item : m.SceneFor(QSizeF(600, 400)).items())
        if (item->data(0).toString() == QLatin1String("annotation")) {
            const QPointF top = chart->mapToScene(chart->mapToPosition(QPointF(2, 17), stack));
            EXPECT_NEAR(item->sceneBoundingRect().bottom(), top.y(), 1.5);
        }
    if (const QString shots = qEnvironmentVariable("RV_SHOT_DIR"); !shots.isEmpty())
        m.SavePng(shots + QStringLiteral("/graph-stacked.png"), QSize(600, 400));
}

namespace {

// 200 points, 50 in view, one annotation per point.
GraphModel windowModel() {
    GraphModel m;
    QVector<double> values;
    QStringList labels;
    for (int p = 0; p < 200; ++p) {
        values << p % 17;
        labels << QString::number(1000 + p);
        // The annotation stands at the value of its point. With exactly one per point, the number
        // of annotations in the scene equals the number of points drawn, which annotationCount
        // relies on.
        m.AddAnnotation(ui::GraphAnnotation{0, double(p), double(p % 17), QString::number(p)});
    }
    m.AddSeries(GraphSeries{QStringLiteral("Sums"), values, {}, PlotMethod::Line, 0});
    m.SetPointLabels(labels);
    m.SetPointsInView(50);
    return m;
}

int annotationCount(QGraphicsScene& scene) {
    int n = 0;
    for (QGraphicsItem* item : scene.items())
        n += item->data(0).toString() == QLatin1String("annotation");
    return n;
}

// The last position is the number of points less the window, 200 - 50 = 150, so the window is full
// at the end too. Positions outside 0 to 150 are moved to the nearer end, not refused.
TEST(GraphWindow, OnlyThePointsInViewAreDrawnAndThePositionStaysWithinThePoints) {
    GraphModel m = windowModel();
    EXPECT_EQ(m.PointsInView(), 50);
    EXPECT_TRUE(m.Windowed());
    EXPECT_EQ(m.ScrollPosition(), 0);
    struct Case {
        int set, got;
    } cases[] = {{30, 30}, {150, 150}, {151, 150}, {1000, 150}, {-5, 0}};
    for (const Case& c : cases) {
        m.SetScrollPosition(c.set);
        EXPECT_EQ(m.ScrollPosition(), c.got) << c.set;
    }
    m.SetScrollPosition(120);
    QGraphicsScene& scene = m.SceneFor(QSizeF(900, 500));
    QChart* chart = plots(scene)[0];
    auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    // A point owns half a step on either side of its index, so points 120 to 169 need the range
    // 119.5 to 169.5. Without the halves, the first and the last point would lie on the plot's
    // edges.
    EXPECT_DOUBLE_EQ(x->min(), 119.5);
    EXPECT_DOUBLE_EQ(x->max(), 169.5);
    EXPECT_EQ(x->categoriesLabels().first(), QStringLiteral("1120"));
    EXPECT_EQ(annotationCount(scene), 50);
    // The line holds the window and one point either side.
    auto* line = qobject_cast<QLineSeries*>(chart->series().value(0));
    ASSERT_NE(line, nullptr);
    // Points 119 to 170 make 52. The two extra ones lie outside the view and let the line run on
    // to both edges of the plot instead of stopping at the first and last visible point.
    EXPECT_EQ(line->count(), 52);
    EXPECT_DOUBLE_EQ(line->at(0).x(), 119);

    // A window as large as the points, or none, shows them all from the start.
    m.SetPointsInView(500);
    // Asking for more points than exist ends the windowing: the count in view drops to the 200
    // there are, and the position of 120 set above returns to 0.
    EXPECT_FALSE(m.Windowed());
    EXPECT_EQ(m.PointsInView(), 200);
    EXPECT_EQ(m.ScrollPosition(), 0);
    m.Clear();
    EXPECT_EQ(m.PointsInView(), 0);
}

TEST(GraphWindow, ValueLinesAtAFixedStep) {
    GraphModel m;
    m.AddSeries(GraphSeries{QStringLiteral("Counts"), {3, 27, 12}, {}, PlotMethod::Bar, 0});
    GraphAxis a;
    a.step = 5;
    m.SetAxis(0, a);
    QValueAxis* y = valueAxis(plots(m.SceneFor(QSizeF(600, 400)))[0]);
    // Dynamic ticks stand at the anchor plus whole multiples of the interval, here 0, 5, 10 and so
    // on. They stay on round values whatever the ends of the scale are.
    EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(y->tickInterval(), 5);
    EXPECT_DOUBLE_EQ(y->tickAnchor(), 0);
}

TEST(GraphWindow, ValueLinesNumberedByTheCallerAndCaptionedLinesStandAtTheirValues) {
    GraphModel m;
    m.AddSeries(GraphSeries{QStringLiteral("Rank"), {3, 9, 5}, {}, PlotMethod::Line, 0});
    // A fixed scale from 1 to 11, with a value line every 2 and one minor tick between lines. The
    // lines count from 0 and not from the scale's lower end, so they fall on 2, 4, 6, 8 and 10.
    GraphAxis a{QStringLiteral("Rank"), true, 1, 11, 1, 2, 1};
    // Ranks are plotted upside down so that the best is on top: value 2 is numbered 11 - 2 = 9. At
    // 10 the caller returns a blank, which still counts as a label and is expected among the
    // numbers below.
    a.labelText = [](double v) { return v < 10 ? QString::number(11 - v) : QStringLiteral(" "); };
    m.SetAxis(0, a);
    m.AddLine(ui::GraphLine{0, 4, QStringLiteral("low"), Qt::blue, Qt::AlignLeft});
    m.AddLine(ui::GraphLine{0, 0, QStringLiteral("below the scale"), Qt::blue, Qt::AlignLeft});
    QGraphicsScene& scene = m.SceneFor(QSizeF(600, 400));
    QChart* chart = plots(scene)[0];
    QValueAxis* y = valueAxis(chart);
    // The axis's own labels are off because the graph places its own text items, with the role
    // "valuelabel" and the value in data(2). Leaving both on would number the lines twice.
    EXPECT_FALSE(y->labelsVisible());
    EXPECT_EQ(y->minorTickCount(), 1);
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    auto sceneY = [&](double v) {
        return chart->mapToScene(chart->mapToPosition(QPointF(0, v), chart->series()[0])).y();
    };
    // One number per value line (2, 4, ... from the anchor 0), centred on it left of the plot.
    QMap<double, QString> numbers;
    QRectF line, caption;
    int lines = 0;
    for (QGraphicsItem* item : scene.items()) {
        const QString role = item->data(0).toString();
        if (role == QLatin1String("valuelabel")) {
            const double v = item->data(2).toDouble();
            numbers[v] = static_cast<QGraphicsSimpleTextItem*>(item)->text();
            EXPECT_NEAR(item->sceneBoundingRect().center().y(), sceneY(v), 1.5) << v;
            EXPECT_LT(item->sceneBoundingRect().right(), plot.left());
        }
        if (role == QLatin1String("line")) line = item->sceneBoundingRect(), ++lines;
        if (role == QLatin1String("linetext")) caption = item->sceneBoundingRect();
    }
    EXPECT_EQ(numbers, (QMap<double, QString>{{2, QStringLiteral("9")},
                                              {4, QStringLiteral("7")},
                                              {6, QStringLiteral("5")},
                                              {8, QStringLiteral("3")},
                                              {10, QStringLiteral(" ")}}));
    // Only the line within the scale, across the plot, its caption above its left end.
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(line.center().y(), sceneY(4), 1.5);
    EXPECT_NEAR(line.left(), plot.left(), 1.5);
    EXPECT_NEAR(line.right(), plot.right(), 1.5);
    EXPECT_LE(caption.bottom(), sceneY(4));
    EXPECT_NEAR(caption.left(), plot.left() + 3, 1.5);
}

TEST(GraphWindow, ScrollBarKeysAndWheelMoveTheWindowAndReportTheUsersMovesOnly) {
    ui::Graph graph;
    graph.Model() = windowModel();
    graph.resize(800, 400);
    graph.show();
    graph.Redraw();
    QScrollBar* bar = graph.HorzScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 150);
    EXPECT_EQ(bar->pageStep(), 50);
    EXPECT_EQ(bar->geometry().bottom(), graph.height() - 1);
    QList<int> moves;
    QObject::connect(&graph, &ui::Graph::horzScrolled, [&](int p) { moves << p; });

    graph.SetScrollPosition(150);
    EXPECT_EQ(bar->value(), 150);
    EXPECT_TRUE(moves.isEmpty());
    QTest::keyClick(&graph, Qt::Key_Right); // already at the end
    QTest::keyClick(&graph, Qt::Key_Left);
    EXPECT_EQ(graph.ScrollPosition(), 149);
    // A change of the bar's value counts as a move by the user and is reported, while
    // SetScrollPosition moves the bar silently.
    bar->setValue(10);
    EXPECT_EQ(graph.ScrollPosition(), 10);
    // Wheel away from the user goes back, by a twentieth of the window per notch.
    QWheelEvent wheel(QPointF(100, 100), graph.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&graph, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    // A delta of 120 is one notch. A twentieth of 50 points is 2.5, taken as 2, so the position
    // goes from 10 to 8. The Right key at the end of the range left no entry.
    EXPECT_EQ(moves, (QList<int>{149, 10, 8}));

    // The chart's key handler comes first and may take a key.
    graph.OnKeyDown = [&](QKeyEvent* e) {
        if (e->key() != Qt::Key_Home) return false;
        graph.SetScrollPosition(0);
        return true;
    };
    QTest::keyClick(&graph, Qt::Key_Home);
    EXPECT_EQ(graph.ScrollPosition(), 0);
    QTest::keyClick(&graph, Qt::Key_Right);
    EXPECT_EQ(graph.ScrollPosition(), 1);

    // Without a window: no bar, and the keys and wheel are left alone.
    graph.Model().SetPointsInView(0);
    graph.Redraw();
    EXPECT_FALSE(bar->isVisible());
    QTest::keyClick(&graph, Qt::Key_Left);
    QWheelEvent wheel2(QPointF(100, 100), graph.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&graph, &wheel2);
    EXPECT_FALSE(wheel2.isAccepted());
    // The four are 149, 10, 8 and the 1 from the Right key. Home added none, being a move by the
    // program, and neither did the last key and wheel, as there is no window to move.
    EXPECT_EQ(moves.size(), 4);
}

} // namespace

namespace {

// Every text the scene shows: the graph's own and those Qt Charts draws for its axes (it keeps hidden
// ones too).
QStringList sceneTexts(QGraphicsScene& scene) {
    QStringList texts;
    for (QGraphicsItem* item : scene.items()) {
        // scene.items() also returns hidden items. A label that Qt Charts has hidden for lack of
        // room would otherwise look like text the user can see.
        if (!item->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << t->text();
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) texts << t->toPlainText();
    }
    return texts;
}

// Returns the texts in painting order. The cast is not checked, so pass only roles whose items are
// simple text items, such as "annotation".
QStringList itemTexts(QGraphicsScene& scene, const char* role) {
    QStringList texts;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (item->data(0).toString() == QLatin1String(role))
            texts << static_cast<QGraphicsSimpleTextItem*>(item)->text();
    return texts;
}

// 10,000 points, 40 in view, labels and notes made when shown.
GraphModel longModel(int* asked) {
    // The counter is held by pointer inside the notes function, and copies of the model count into
    // the same one. It must therefore outlive the model and any graph the model is copied to.
    GraphModel m;
    GraphSeries s{QStringLiteral("Sums"), {}, Qt::blue, PlotMethod::Line, 0};
    for (int p = 0; p < 10000; ++p)
        s.values << 100 + p % 50;
    s.notes = [asked](int p, double v) {
        ++*asked;
        return p % 2 ? QString::number(v) : QString(); // odd points only
    };
    m.AddSeries(s);
    m.SetPointLabelSource([](int p) { return QString::number(5000 + p); });
    m.SetPointsInView(40);
    // This is the last possible position, 10000 - 40, so points 9960 to 9999 are in view. It comes
    // after the window size because the limit is worked out from it.
    m.SetScrollPosition(9960);
    return m;
}

TEST(GraphNotes, MadeOnlyForThePointsInViewAndSwitchedWithTheAnnotations) {
    int asked = 0;
    GraphModel m = longModel(&asked);
    EXPECT_TRUE(m.HasAnnotations());
    EXPECT_EQ(m.PointLabel(9999), QStringLiteral("14999"));
    EXPECT_EQ(m.NoteAt(0, 9999), QStringLiteral("149"));
    EXPECT_EQ(m.NoteAt(0, 9998), QString());
    // The direct NoteAt calls above have already run the counting function, so the count starts
    // again before the scene is made. Exactly 40 calls then mean that no point outside the view
    // was asked for its note.
    asked = 0;
    QGraphicsScene& scene = m.SceneFor(QSizeF(900, 500));
    EXPECT_EQ(asked, 40);
    const QStringList notes = itemTexts(scene, "annotation");
    // Of the 40 points in view 20 are odd. The function returns an empty string for the even ones,
    // and an empty note makes no item.
    EXPECT_EQ(notes.size(), 20);
    EXPECT_TRUE(notes.contains(QStringLiteral("149")));
    auto* x = qobject_cast<QCategoryAxis*>(plots(scene)[0]->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->categoriesLabels().first(), QStringLiteral("14960"));

    // The user's switch: one action, checked while shown, for notes and annotations alike.
    ui::Graph graph;
    graph.Model() = longModel(&asked);
    // Point 9970 lies inside the view and 120 is its value. It brings the count to 21 below: 20
    // notes and this one annotation, switched by the same action.
    graph.Model().AddAnnotation(ui::GraphAnnotation{0, 9970, 120, QStringLiteral("Mark")});
    graph.resize(900, 500);
    graph.Redraw();
    QAction* a = graph.AnnotationsAction();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isChecked());
    a->trigger();
    EXPECT_FALSE(graph.Model().AnnotationsShown());
    EXPECT_TRUE(itemTexts(graph.Model().SceneFor(QSizeF(900, 500)), "annotation").isEmpty());
    a->trigger();
    EXPECT_EQ(itemTexts(graph.Model().SceneFor(QSizeF(900, 500)), "annotation").size(), 21);

    // A graph that starts them hidden shows the action unchecked; one without any offers nothing.
    graph.Model().SetAnnotationsShown(false);
    // The action learns of a change made in the model only through Redraw, so its check mark is
    // read after that call.
    graph.Redraw();
    EXPECT_FALSE(a->isChecked());
    graph.Model().Clear();
    graph.Redraw();
    // Clear puts the switch back to shown, so the next graph does not start with its annotations
    // hidden. The action is disabled all the same, as there is nothing left to switch.
    EXPECT_TRUE(graph.Model().AnnotationsShown());
    EXPECT_FALSE(a->isEnabled());
}

void drag(QWidget* w, const QPointF& from, const QPointF& to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from.toPoint());
    // The move event is built by hand so that it says the left button is held while no button
    // changes, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to.toPoint());
}

TEST(GraphZoom, ADragAcrossThePlotNarrowsTheViewAndZoomBackShowsTheWholeRange) {
    ui::Graph graph;
    GraphModel& m = graph.Model();
    GraphSeries s{QStringLiteral("Rank"), {}, Qt::blue, PlotMethod::Line, 0};
    for (int p = 0; p < 400; ++p)
        s.values << p % 30;
    m.AddSeries(s);
    graph.resize(900, 500);
    graph.show();
    graph.Redraw();
    QList<std::pair<int, int>> clicks;
    QObject::connect(&graph, &ui::Graph::pointClicked,
                     [&](int se, int p) { clicks << std::make_pair(se, p); });
    QChart* chart = plots(m.SceneFor(QSizeF(graph.size())))[0];
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    const double y = plot.center().y();
    // The whole range gives each of the 400 points an equal column, and the half step aims at the
    // middle of it. This holds only while the view is not zoomed, so the test measures the plot
    // anew after the first zoom.
    auto xOf = [&](double p) { return plot.left() + (p + 0.5) / 400 * plot.width(); };

    // Not allowed: a drag zooms nothing, and counts as a click where it ends.
    drag(&graph, QPointF(xOf(100), y), QPointF(xOf(200), y));
    EXPECT_FALSE(m.Zoomed());
    EXPECT_EQ(m.ViewCount(), 400);
    ASSERT_EQ(clicks.size(), 1);
    // takeFirst also empties the list, so the later check that it is empty shows that zooming
    // drags report no click.
    EXPECT_EQ(clicks.takeFirst().second, 200);

    m.SetHorzZoom(true);
    graph.Redraw();
    drag(&graph, QPointF(xOf(100), y), QPointF(xOf(199), y));
    ASSERT_TRUE(m.Zoomed());
    // Points 100 to 199 make 100. A point is little more than two pixels wide here, and the mouse
    // positions are rounded to whole pixels, hence the small tolerances.
    EXPECT_NEAR(m.ViewFirst(), 100, 1);
    EXPECT_NEAR(m.ViewCount(), 100, 2);
    auto* x =
        qobject_cast<QCategoryAxis*>(plots(m.SceneFor(QSizeF(graph.size())))[0]->axes(Qt::Horizontal)[0]);
    EXPECT_NEAR(x->min(), m.ViewFirst() - 0.5, 1e-9);
    EXPECT_NEAR(x->max(), m.ViewFirst() + m.ViewCount() - 0.5, 1e-9);
    EXPECT_TRUE(graph.HorzScrollBar()->isVisible());
    EXPECT_TRUE(graph.ZoomBackAction()->isEnabled());
    EXPECT_TRUE(clicks.isEmpty());
    // Right to left zooms as well, further in; Left moves the zoomed points.
    const int before = m.ViewFirst();
    QChart* zoomed = plots(m.SceneFor(QSizeF(graph.size())))[0];
    const QRectF plot2 = zoomed->mapRectToScene(zoomed->plotArea());
    drag(&graph, QPointF(plot2.center().x() + 40, y), QPointF(plot2.center().x() - 40, y));
    EXPECT_LT(m.ViewCount(), 100);
    EXPECT_GT(m.ViewFirst(), before);
    const int first = m.ViewFirst();
    QTest::keyClick(&graph, Qt::Key_Left);
    EXPECT_EQ(m.ViewFirst(), first - 1);

    // Back to the whole range, by the action or by Backspace.
    graph.ZoomBackAction()->trigger();
    EXPECT_FALSE(m.Zoomed());
    EXPECT_EQ(m.ViewFirst(), 0);
    EXPECT_EQ(m.ViewCount(), 400);
    EXPECT_FALSE(graph.HorzScrollBar()->isVisible());
    // With the zoom undone the plot has its first layout again, so xOf is valid once more.
    drag(&graph, QPointF(xOf(10), y), QPointF(xOf(50), y));
    ASSERT_TRUE(m.Zoomed());
    // The key goes to the graph as the focused widget.
    graph.setFocus();
    QTest::keyClick(&graph, Qt::Key_Backspace);
    EXPECT_FALSE(m.Zoomed());

    // A press and release in one place is still a click; Clear forbids the zoom again.
    QTest::mouseClick(&graph, Qt::LeftButton, {}, QPointF(xOf(30), y).toPoint());
    EXPECT_EQ(clicks.size(), 1);
    m.Clear();
    EXPECT_FALSE(m.HorzZoom());
}

TEST(GraphHotSpots, ThePointUnderTheMouseNamesItsSeriesLabelAndValue) {
    ui::Graph graph;
    GraphModel& m = graph.Model();
    GraphAxis a{QStringLiteral("Rank"), true, 1, 12, 1, 2, 1};
    a.labelText = [](double v) { return QString::number(11 - v); };
    m.SetAxis(0, a);
    m.AddSeries(GraphSeries{
        QStringLiteral("Rank History for Lotto Number 07"), {3, 9, 5}, Qt::blue, PlotMethod::Line, 0});
    m.SetPointLabels({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")});
    // Turned on before the hot spots are asked for. The text is the series title, then on a new
    // line the point's label and its value, the latter run through the axis's labelText: 11 - 9 =
    // 2.
    m.SetSeriesHotSpots(true);
    graph.resize(600, 400);
    graph.Redraw();
    // The value as the axis numbers it: 9 plots rank 2.
    EXPECT_EQ(m.HotSpotText(0, 1), QStringLiteral("Rank History for Lotto Number 07\n102: 2"));
    QChart* chart = plots(m.SceneFor(QSizeF(graph.size())))[0];
    const QPointF at = chart->mapToScene(chart->mapToPosition(QPointF(1, 9), chart->series()[0]));
    int s = -1, p = -1;
    EXPECT_TRUE(graph.HotSpotAt(at + QPointF(2, 3), s, p));
    EXPECT_EQ(p, 1);
    // A hot spot needs the mouse near the point itself and not just in its column, so 60 pixels
    // below finds nothing although the column is right.
    EXPECT_FALSE(graph.HotSpotAt(at + QPointF(0, 60), s, p)); // same column, far from the point
}

// Stacked axes too low for five numbers each, and an axis of a line every 2 up to 120.
TEST(GraphValueLabels, NumbersThatDoNotFitAreThinnedAndShrunkNeverShortened) {
    GraphModel m;
    for (int a = 0; a < 5; ++a) {
        GraphSeries s{QStringLiteral("S%1").arg(a), {}, {}, PlotMethod::Bar, a};
        for (int p = 0; p < 49; ++p)
            s.values << (p * 7 + a * 13) % 97 + 0.5;
        m.AddSeries(s);
        // Odd axes get a fixed scale from 3 to 117, whose ends are not round, and even ones scale
        // to their data. The check at the end uses axis 1 to show that the numbers still fall on
        // round values.
        m.SetAxis(a, GraphAxis{QStringLiteral("Axis %1").arg(a), a % 2 == 1, 3, 117, 1});
    }
    GraphModel games;
    games.AddSeries(GraphSeries{QStringLiteral("Games Out"), {0, 118, 40}, {}, PlotMethod::Line, 0});
    // A line every 2 up to about 120 asks for some 60 numbers, far more than fit at a height of
    // 160, so most have to be left out.
    GraphAxis g{QStringLiteral("Games Out"), false, 0, 0, 1, 2, 1};
    games.SetAxis(0, g);

    struct Case {
        const GraphModel* model;
        QSizeF size;
    } cases[] = {{&m, {1000, 700}}, {&m, {700, 260}}, {&games, {900, 600}}, {&games, {500, 160}}};
    for (const Case& c : cases) {
        QGraphicsScene& scene = c.model->SceneFor(c.size);
        for (const QString& text : sceneTexts(scene)) {
            // Both spellings of an ellipsis are looked for, three full stops and the single
            // character. sceneTexts includes the texts Qt Charts draws itself, which it may
            // shorten this way when room is short.
            EXPECT_FALSE(text.contains(QLatin1String("...")) || text.contains(QChar(0x2026)))
                << text.toStdString() << " at " << c.size.width() << "x" << c.size.height();
        }
        // Every axis keeps at least one number, no two overlap, and none is below five points.
        QMap<int, QList<QRectF>> byAxis;
        for (QGraphicsItem* item : scene.items())
            if (item->data(0).toString() == QLatin1String("valuelabel")) {
                auto* t = static_cast<QGraphicsSimpleTextItem*>(item);
                EXPECT_GE(t->font().pointSize(), 5);
                EXPECT_FALSE(t->text().isEmpty());
                byAxis[item->data(1).toInt()] << item->sceneBoundingRect();
            }
        // An axis gets an entry in the map only when it has a number, so equal sizes mean that
        // none was thinned down to nothing.
        EXPECT_EQ(byAxis.size(), c.model->AxisCount());
        for (QList<QRectF>& rects : byAxis) {
            // Once sorted from top to bottom, only neighbours need comparing: if none of them
            // overlap, no two numbers do. Half a pixel is allowed for rounding.
            std::sort(rects.begin(), rects.end(),
                      [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
            for (int i = 1; i < rects.size(); ++i)
                EXPECT_LE(rects[i - 1].bottom(), rects[i].top() + 0.5);
        }
    }
    // The numbers of a fixed scale stand on round values.
    for (QGraphicsItem* item : m.SceneFor(QSizeF(1000, 700)).items())
        if (item->data(0).toString() == QLatin1String("valuelabel") && item->data(1).toInt() == 1) {
            const double v = item->data(2).toDouble();
            EXPECT_EQ(std::fmod(v, 5), 0) << v;
        }
}

TEST(GraphColours, ASeriesOfTheGroundsColourIsDrawnVisibly) {
    GraphModel m;
    m.AddSeries(GraphSeries{QStringLiteral("White"), {3, 5}, Qt::white, PlotMethod::Bar, 0});
    m.AddSeries(GraphSeries{QStringLiteral("Line"), {1, 2}, QColor(250, 250, 250), PlotMethod::Line, 0});
    m.AddSeries(GraphSeries{QStringLiteral("Yellow"), {2, 4}, Qt::yellow, PlotMethod::Bar, 0});
    const QList<QChart*> charts = plots(m.SceneFor(QSizeF(600, 400)));
    QColor bar, line, yellow;
    for (QAbstractSeries* s : charts[0]->series()) {
        // Both bar series share one chart series, with a set for each in the order they were
        // added: white is set 0 and yellow set 1.
        if (auto* b = qobject_cast<QBarSeries*>(s))
            bar = b->barSets()[0]->color(), yellow = b->barSets()[1]->color();
        if (auto* l = qobject_cast<QLineSeries*>(s)) line = l->color();
    }
    // The colours are compared with the chart's actual ground and not with a fixed white. The
    // three channel differences are added up and must pass 100, so a barely different shade is not
    // enough.
    const QColor ground = charts[0]->backgroundBrush().color();
    for (const QColor& c : {bar, line})
        EXPECT_GT(std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                      std::abs(c.blue() - ground.blue()),
                  100)
            << c.name().toStdString();
    EXPECT_EQ(yellow, QColor(Qt::yellow)); // colours that stand out stay as they are
}

} // namespace
