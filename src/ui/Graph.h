// The graph every chart draws with: line, bar, area and point series on one or more stacked value axes,
// point labels, annotations, titles in parts and best-fit lines and curves; one paint routine serves the
// screen, the printer, PDF and PNG.
#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGraphicsScene;
class QRubberBand;
class QPagedPaintDevice;
class QKeyEvent;
class QScrollBar;
class QPainter;

namespace ui {

// How a series is plotted; the numbers are those the charts store and pass.
enum class PlotMethod : int {
    Line = 0,
    Bar = 1,
    Area = 3,
    // The axis's stacked-bar series stand one on top of another at each point, in the order added.
    StackedBar = 6,
    PointsBestLine = 8,
    PointsBestCurve = 10,
};

// Which grid lines the value area shows.
enum GraphGridLines : int { GridBoth = 0, GridValueOnly = 1, GridPointOnly = 2, GridNone = 3 };

struct GraphSeries {
    QString name;
    QVector<double> values; // one per point; point i stands at x = i
    QColor color;           // invalid: a colour from the graph's palette
    // Unset: the graph's plotting method.
    std::optional<PlotMethod> method;
    int axis = 0; // the stacked value axis it belongs to
    // Colours of single points (bars, or markers over the other methods); a point without one, or with
    // an invalid one, takes the series colour.
    QVector<QColor> pointColors{};
    // A text over each point, asked only for the points in view, so a long series keeps no text per
    // point; an empty text puts none there. Shown and hidden with the annotations.
    std::function<QString(int point, double value)> notes{};
};

struct GraphAxis {
    QString title;
    // A fixed scale; otherwise the scale follows the data (from 0, or below it when values are negative).
    bool fixed = false;
    double min = 0;
    double max = 0;
    // Share of the plot height among the stacked axes.
    double weight = 1;
    // A fixed interval between the value lines from 0; 0: about five round steps.
    double step = 0;
    // With a step: unlabelled ticks at this finer interval between the value lines; 0: none.
    double minorStep = 0;
    // The text a value line is numbered with; unset: the value itself.
    std::function<QString(double value)> labelText{};
};

struct GraphAnnotation {
    int axis = 0;
    double x = 0; // point index
    double y = 0; // value on the axis
    QString text;
    QColor color = Qt::black;
};

// A line across the plot at a value of one axis, captioned at its left or right end (Qt::AlignLeft or
// Qt::AlignRight). A value outside the axis's scale draws nothing.
struct GraphLine {
    int axis = 0;
    double y = 0;
    QString text;
    QColor color = Qt::black;
    Qt::Alignment side = Qt::AlignLeft;
};

// Least-squares fits over the points (i, values[i]), i from 0: y = a + b x and y = a + b x + c x^2.
struct LineFit {
    double a = 0, b = 0;
};
struct CurveFit {
    double a = 0, b = 0, c = 0;
};
LineFit FitLine(const QVector<double>& values);
CurveFit FitCurve(const QVector<double>& values);

// The graph's content and rendering, without a window; Graph shows it.
class GraphModel {
public:
    void Clear();
    int AddSeries(const GraphSeries& series);
    int SeriesCount() const { return int(m_series.size()); }
    const GraphSeries& Series(int i) const { return m_series[i]; }
    // For changing a series in place; call Changed() afterwards.
    GraphSeries& Series(int i) { return m_series[i]; }
    // The labels of the points along the bottom; fewer than the points leave the rest unlabelled.
    void SetPointLabels(const QStringList& labels) { m_pointLabels = labels, Changed(); }
    const QStringList& PointLabels() const { return m_pointLabels; }
    // Labels made when shown, for the points past the label list (a long series keeps no text per point).
    void SetPointLabelSource(std::function<QString(int point)> source) {
        m_labelSource = std::move(source), Changed();
    }
    // The label of point p: from the list, else from the source, else its number from 1.
    QString PointLabel(int p) const;
    // Axis 0 always exists; more axes stack below it.
    void SetAxis(int i, const GraphAxis& axis);
    const GraphAxis& Axis(int i) const;
    int AxisCount() const { return int(m_axes.size()); }
    void SetPointAxisTitle(const QString& title) { m_pointTitle = title, Changed(); }
    const QString& PointAxisTitle() const { return m_pointTitle; }
    void AddAnnotation(const GraphAnnotation& a) { m_annotations.push_back(a), Changed(); }
    void ClearAnnotations() { m_annotations.clear(), Changed(); }
    const QVector<GraphAnnotation>& Annotations() const { return m_annotations; }
    // Annotations and series notes are drawn while shown (the default, renewed by Clear); the user
    // switches them through Graph's annotations action.
    void SetAnnotationsShown(bool on) { m_annotationsShown = on, Changed(); }
    bool AnnotationsShown() const { return m_annotationsShown; }
    // Whether there is anything to show: annotations or series with notes.
    bool HasAnnotations() const;
    // The note of series s over point p; empty when it has none.
    QString NoteAt(int s, int p) const;
    void AddLine(const GraphLine& line) { m_lines.push_back(line), Changed(); }
    const QVector<GraphLine>& Lines() const { return m_lines; }
    // Point labels drawn upright (reading upwards) instead of across.
    void SetUprightPointLabels(bool on) { m_upright = on, Changed(); }
    bool UprightPointLabels() const { return m_upright; }

    // The colour series i is drawn in: its own or the palette's, a shade darker where it would be the
    // plot's ground colour (white).
    QColor DrawnColor(int i) const;

    // Scrolling subsets: each series is one subset and only the shown one is drawn (its own scale when the
    // axis is not fixed); Graph offers a vertical scroll bar and Up/Down to move between them. Subset i is
    // series i, counted from 0.
    void SetScrollingSubsets(bool on) { m_scrolling = on, Changed(); }
    bool ScrollingSubsets() const { return m_scrolling; }
    // Clamped to the series, so set it after adding them; a graph without series shows subset 0.
    void SetShownSubset(int subset);
    int ShownSubset() const { return m_shownSubset; }
    // Whether series i is drawn: every series, or only the shown subset when subsets scroll.
    bool SeriesShown(int i) const { return !m_scrolling || i == m_shownSubset; }

    // A window of points in view: only points ScrollPosition() .. ScrollPosition() + PointsInView() - 1
    // are drawn, the rest reached by scrolling. 0 (the default) shows every point.
    void SetPointsInView(int count) { m_inView = std::max(0, count), Changed(); }
    // The points in view: the window's size, at most the points there are.
    int PointsInView() const;
    // The first point in view, kept within 0..PointCount() - PointsInView() as points come and go.
    void SetScrollPosition(int pos) { m_scrollPos = std::max(0, pos), Changed(); }
    int ScrollPosition() const;
    // More points than are in view.
    bool Windowed() const { return PointsInView() < PointCount(); }

    // Horizontal zoom, where the graph allows it (Clear forbids it again): the user narrows the view to
    // some points and goes back to what the graph showed before.
    void SetHorzZoom(bool allowed);
    bool HorzZoom() const { return m_zoomAllowed; }
    // Shows points first .. first + count - 1 (at least two, within the points); nothing when not allowed.
    void ZoomTo(int first, int count);
    void ZoomBack();
    bool Zoomed() const { return m_zoomAllowed && m_zoomCount > 0; }
    // The points drawn: the zoomed points, else the window in view.
    int ViewFirst() const;
    int ViewCount() const;

    // Series hot spots: the point under the mouse names its series, its label and its value.
    void SetSeriesHotSpots(bool on) { m_hotSpots = on; }
    bool SeriesHotSpots() const { return m_hotSpots; }
    QString HotSpotText(int series, int point) const;

    // A table annotation: rows of two cells (a caption and its value) boxed in the top right corner of the
    // upper plot. Setting the row count clears the cells; 0 rows removes the table.
    void SetTableRows(int rows);
    int TableRows() const { return int(m_table.size()); }
    void SetTableText(int row, int col, const QString& text);
    QString TableText(int row, int col) const;
    // Title lines below the main title; each is "left|centre|right" (parts may be empty).
    void SetTitle(const QString& title) { m_title = title, Changed(); }
    const QString& Title() const { return m_title; }
    void SetSubtitles(const QStringList& lines) { m_subtitles = lines, Changed(); }
    const QStringList& Subtitles() const { return m_subtitles; }
    void SetPlotMethod(PlotMethod m) { m_method = m, Changed(); }
    PlotMethod Method() const { return m_method; }
    PlotMethod MethodOf(int series) const { return m_series[series].method.value_or(m_method); }
    void SetGridLines(int g) { m_gridLines = g, Changed(); }
    int GridLines() const { return m_gridLines; }
    // 2 plain, 4 the heavier style bars are shown in.
    void SetQuickStyle(int style) { m_quickStyle = style, Changed(); }
    int QuickStyle() const { return m_quickStyle; }
    int PointCount() const;

    // The value range axis i is drawn with.
    std::pair<double, double> AxisRange(int i) const;

    // Draws the whole graph into the rectangle; every output goes through here.
    void Paint(QPainter& painter, const QRectF& rect) const;
    // The scene Paint draws for that size (kept while nothing changes); items carry their roles for
    // hit tests: data(0) "axis" with data(1) the axis, or "plot" with data(1) the axis.
    QGraphicsScene& SceneFor(const QSizeF& size) const;
    // Marks the content changed, so the next Paint builds the scene again (every setter does).
    void Changed() { ++m_revision; }

    // Writes the graph as a PNG picture or a one-page PDF file of that size in pixels; false on failure.
    bool SavePng(const QString& path, const QSize& size) const;
    bool SavePdf(const QString& path, const QSize& size) const;
    // Draws the graph filling the page of a printer or PDF writer.
    void PrintOn(QPagedPaintDevice& device) const;

private:
    void buildScene(QGraphicsScene& scene, const QSizeF& size) const;
    void addTable(QGraphicsScene& scene, const QRectF& plot) const;
    void addValueLabels(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi,
                        const QVector<double>& ticks) const;
    QString valueText(int axis, double v, double step) const;
    void addLines(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi) const;

    QVector<GraphSeries> m_series;
    QVector<GraphAxis> m_axes{GraphAxis{}};
    QVector<GraphAnnotation> m_annotations;
    QVector<GraphLine> m_lines;
    QStringList m_pointLabels;
    std::function<QString(int)> m_labelSource;
    QString m_pointTitle;
    bool m_annotationsShown = true;
    bool m_zoomAllowed = false;
    int m_zoomFirst = 0;
    int m_zoomCount = 0;
    bool m_hotSpots = false;
    bool m_upright = false;
    bool m_scrolling = false;
    int m_shownSubset = 0;
    int m_inView = 0;
    int m_scrollPos = 0;
    QVector<std::array<QString, 2>> m_table;
    QString m_title;
    QStringList m_subtitles;
    PlotMethod m_method = PlotMethod::Line;
    int m_gridLines = GridBoth;
    int m_quickStyle = 2;
    int m_revision = 0;
    mutable std::unique_ptr<QGraphicsScene> m_scene;
    mutable QSizeF m_sceneSize;
    mutable int m_sceneRevision = -1;
};

// The graph on screen: it paints its model, reports clicks on axis titles and points, and with scrolling
// subsets moves between them by its vertical scroll bar and the Up/Down keys.
class Graph : public QWidget {
    Q_OBJECT
public:
    explicit Graph(QWidget* parent = nullptr);
    ~Graph() override;

    GraphModel& Model() { return m_model; }
    const GraphModel& Model() const { return m_model; }
    // Shows the model's current content.
    void Redraw();
    // Shows a subset of a scrolling graph without reporting it (vertScrolled is for the user's moves).
    void SetShownSubset(int subset);
    int ShownSubset() const { return m_model.ShownSubset(); }
    QScrollBar* VertScrollBar() const { return m_scrollBar; }
    // Shows the points from pos on without reporting it (horzScrolled is for the user's moves).
    void SetScrollPosition(int pos);
    int ScrollPosition() const { return m_model.ScrollPosition(); }
    QScrollBar* HorzScrollBar() const { return m_hScrollBar; }
    // Keys reach this first; true when it used the key. Left/Right, and the wheel, otherwise move a
    // windowed graph by one point.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    // The graph's own print dialog (through the dialog service), then the graph on the printer; true when
    // printed.
    bool PrintWithDialog(bool landscape);
    // The user's switch for the annotations (checked while shown), offered while the graph has any.
    QAction* AnnotationsAction() const { return m_acAnnotations; }
    // Back to the points shown before a zoom (also Backspace); a zoom is made by dragging across the plot.
    QAction* ZoomBackAction() const { return m_acZoomBack; }
    // The points a drag from one widget x to another covers, as ZoomTo takes them; false off the plot.
    bool PointsAcross(double x1, double x2, int& first, int& count) const;

    // Which axis title or point lies under a point of the widget; -1 when none.
    int AxisTitleAt(const QPointF& pos) const;
    // Whether a point of the widget lies on the point axis title (the caption below the points).
    bool PointTitleAt(const QPointF& pos) const;
    // The series and point nearest to a click inside a plot area; false outside.
    bool PointAt(const QPointF& pos, int& series, int& point) const;
    // A point of a shown series within a few pixels of pos (a hot spot, where the graph has them).
    bool HotSpotAt(const QPointF& pos, int& series, int& point) const;

signals:
    void axisTitleClicked(int axis);
    // A click on the point axis title (the caption below the points).
    void pointTitleClicked();
    void pointClicked(int series, int point);
    // The user moved to another subset (scroll bar or Up/Down), counted from 0; the graph already shows
    // it. The mouse wheel is left to the parent (the chart's own wheel handling).
    void vertScrolled(int subset);
    // The user moved the window of points in view (scroll bar, Left/Right, wheel); the graph shows it.
    void horzScrolled(int pos);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The part of the widget the graph is painted in: all of it but the scroll bar.
    QSize graphSize() const;
    void syncScrollBar();
    // Whether points lie outside the view (the chart's window or the user's zoom): the bar reaches them.
    bool horzBar() const;
    void scrollTo(int subset);
    void scrollHorzTo(int pos);
    // The plot area of axis 0 in widget coordinates and the point range across it; false without one.
    bool plotSpan(QRectF& plot, double& lo, double& hi) const;

    GraphModel m_model;
    QScrollBar* m_scrollBar = nullptr;
    QScrollBar* m_hScrollBar = nullptr;
    QAction* m_acAnnotations = nullptr;
    QAction* m_acZoomBack = nullptr;
    QRubberBand* m_band = nullptr;
    std::optional<QPointF> m_dragFrom;
    bool m_syncing = false;
};

} // namespace ui
