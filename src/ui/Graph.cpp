// The graph layer over Qt Charts: one scene per size built from the model, drawn by one paint routine.
#include "Graph.h"

#include "DialogService.h"

#include <QAction>
#include <QChart>
#include <QContextMenuEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRubberBand>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// Solves the 3x3 system m x = r by elimination with partial pivoting; false when it is singular.
bool solve3(double m[3][3], double r[3], double x[3]) {
    // Works in place: m is reduced to an upper triangle and r follows along, so the caller's
    // arrays no longer hold their input afterwards.
    for (int c = 0; c < 3; ++c) {
        // The row with the largest entry in column c becomes the pivot row, which keeps the
        // divisor f is built from as far from 0 as possible.
        int p = c;
        for (int k = c + 1; k < 3; ++k)
            if (std::fabs(m[k][c]) > std::fabs(m[p][c])) p = k;
        // Even the largest candidate is practically 0, so the equations do not determine x; x is
        // left unwritten.
        if (std::fabs(m[p][c]) < 1e-12) return false;
        // A row and its right side must move together, or the equation would change.
        std::swap(m[p], m[c]);
        std::swap(r[p], r[c]);
        for (int k = c + 1; k < 3; ++k) {
            const double f = m[k][c] / m[c][c];
            // Starts at column c because the entries left of it were already brought to 0 by the
            // earlier rounds.
            for (int j = c; j < 3; ++j)
                m[k][j] -= f * m[c][j];
            r[k] -= f * r[c];
        }
    }
    // Back substitution from the last row up: x[2] stands alone in its row, then x[1] needs x[2],
    // and x[0] needs both.
    for (int c = 2; c >= 0; --c) {
        double s = r[c];
        for (int j = c + 1; j < 3; ++j)
            s -= m[c][j] * x[j];
        x[c] = s / m[c][c];
    }
    return true;
}

// Colours for series that set none; DrawnColor picks by series index and starts over after the
// eighth.
const QColor kPalette[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),  QColor(200, 120, 0),
                           QColor(120, 0, 160), QColor(0, 150, 150), QColor(90, 90, 90), QColor(220, 0, 220)};

// A scale that ends on a round value above the largest one.
double niceCeiling(double v) {
    // log10 has no value at 0 or below; 1 keeps the scale from collapsing to nothing.
    if (v <= 0) return 1;
    // mag is the power of ten at or below v. For 37 it is 10, and the steps try 10, 20, 25 and 50,
    // so 50 is returned. For 0.3 it is 0.1 and the result is 0.5. A value already round, such as
    // 20, is returned unchanged.
    const double mag = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * mag >= v) return step * mag;
    return 10 * mag;
}

// The values the axis draws its value lines at.
QVector<double> valueTicks(const QValueAxis& axis) {
    QVector<double> ticks;
    const double lo = axis.min(), hi = axis.max();
    if (axis.tickType() == QValueAxis::TicksDynamic && axis.tickInterval() > 0) {
        const double step = axis.tickInterval(), anchor = axis.tickAnchor();
        // Lines sit at whole multiples of the step from the anchor: with -5..20, step 5 and anchor
        // 0, k runs from -1 to 4 and gives -5, 0, 5, 10, 15, 20. The small tolerances keep a line
        // that falls exactly on either end when rounding puts it a hair outside.
        for (double k = std::ceil((lo - anchor) / step - 1e-9); anchor + k * step <= hi + 1e-9 * step; ++k)
            ticks << anchor + k * step;
        return ticks;
    }
    // At least two ticks, because the spacing divides by count - 1.
    const int count = std::max(2, axis.tickCount());
    for (int i = 0; i < count; ++i)
        ticks << lo + (hi - lo) * i / (count - 1);
    return ticks;
}

// The plots' own ground; a series of that colour is drawn a shade darker, so it never vanishes.
const QColor kGround = Qt::white;

// A colour that stands out from the ground it is drawn on: itself, or a shade darker when it is (almost)
// the ground's colour.
QColor visibleOn(const QColor& c, const QColor& ground) {
    // The distance is the sum of the three channel differences, 0 to 765. On white, (240, 240,
    // 240) scores 45 and is darkened, while pure yellow scores 255 and is kept.
    const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                  std::abs(c.blue() - ground.blue());
    return d < 60 ? c.darker(135) : c;
}

// The scene height of a value within the plot scaled lo..hi.
double sceneY(const QRectF& plot, double lo, double hi, double v) {
    // Scene heights grow downwards, so the value is measured up from the bottom: in a plot 200
    // high ending at 300 and scaled 0..50, the value 10 lands at 300 - 0.2 * 200 = 260. The lower
    // bound on the span prevents a division by 0 when lo equals hi.
    return plot.bottom() - (v - lo) / std::max(1e-12, hi - lo) * plot.height();
}

} // namespace

// Least squares with the point's index as x, giving a as the value at index 0 and b as the rise
// per point. For 1, 3, 5 the sums are sx 3, sy 9, sxx 5 and sxy 13, so d is 6, b is (39 - 27) / 6
// = 2 and a is (9 - 6) / 3 = 1.
LineFit FitLine(const QVector<double>& values) {
    const int n = int(values.size());
    if (n == 0) return {};
    // With one value d below would be 0, so the fit is a level line through it.
    if (n == 1) return {values[0], 0};
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        sx += i;
        sy += values[i];
        sxx += double(i) * i;
        sxy += i * values[i];
    }
    const double d = n * sxx - sx * sx;
    const double b = (n * sxy - sx * sy) / d;
    return {(sy - b * sx) / n, b};
}

// Fits a + b x + c x² by least squares, x again being the index. It collects the power sums, sets
// up the three normal equations and leaves them to solve3.
CurveFit FitCurve(const QVector<double>& values) {
    const int n = int(values.size());
    // A parabola needs three points to be determined; with fewer the straight line is used and c
    // is 0.
    if (n < 3) {
        const LineFit l = FitLine(values);
        return {l.a, l.b, 0};
    }
    // s[k] sums the k-th powers of the indices, t[k] the same powers times the value. For 0, 1, 4
    // that gives s = 3, 3, 5, 9, 17 and t = 5, 9, 17, which a = 0, b = 0, c = 1 solves.
    double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        double p = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
            // The right side needs powers 0 to 2, while the matrix needs them up to 4.
            if (k < 3) t[k] += p * values[i];
            p *= i;
        }
    }
    double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    double x[3] = {0, 0, 0};
    if (!solve3(m, t, x)) return {};
    return {x[0], x[1], x[2]};
}

// ---- GraphModel ------------------------------------------------------------------------------------------

void GraphModel::Clear() {
    m_series.clear();
    // One default axis remains, so buildScene still lays out an empty plot when there are no
    // series. The grid line and style settings are not touched here.
    m_axes = {GraphAxis{}};
    m_annotations.clear();
    m_lines.clear();
    m_pointLabels.clear();
    m_labelSource = nullptr;
    m_annotationsShown = true;
    m_zoomAllowed = false;
    m_zoomCount = 0;
    m_hotSpots = false;
    m_pointTitle.clear();
    m_title.clear();
    m_subtitles.clear();
    m_upright = false;
    m_scrolling = false;
    m_shownSubset = 0;
    m_inView = 0;
    m_scrollPos = 0;
    m_table.clear();
    Changed();
}

// An explicit label wins, then the label callback, then the number counted from 1, so point 0
// reads "1" by default. A p outside the explicit labels also goes to the callback, which must cope
// with it.
QString GraphModel::PointLabel(int p) const {
    if (p >= 0 && p < m_pointLabels.size()) return m_pointLabels[p];
    return m_labelSource ? m_labelSource(p) : QString::number(p + 1);
}

// A series with a notes callback counts even if that callback returns an empty text for all its
// points; the callback is not run here.
bool GraphModel::HasAnnotations() const {
    if (!m_annotations.isEmpty()) return true;
    for (const GraphSeries& s : m_series)
        if (s.notes) return true;
    return false;
}

QString GraphModel::NoteAt(int s, int p) const {
    // Checked before the callback runs, so the callback gets a real point and its value; anything
    // else yields an empty text.
    if (s < 0 || s >= SeriesCount() || !m_series[s].notes || p < 0 || p >= m_series[s].values.size())
        return {};
    return m_series[s].notes(p, m_series[s].values[p]);
}

void GraphModel::SetHorzZoom(bool allowed) {
    m_zoomAllowed = allowed;
    // A current zoom is dropped whether zooming is being allowed or forbidden.
    m_zoomCount = 0;
    Changed();
}

void GraphModel::ZoomTo(int first, int count) {
    const int points = PointCount();
    // With fewer than two points the limits passed to clamp below would be the wrong way round.
    if (!m_zoomAllowed || points < 2) return;
    // The count is settled first because it limits the start. With 10 points, a request for 1
    // point at 9 becomes 2 points starting at 8.
    m_zoomCount = std::clamp(count, 2, points);
    m_zoomFirst = std::clamp(first, 0, points - m_zoomCount);
    Changed();
}

void GraphModel::ZoomBack() {
    m_zoomCount = 0;
    Changed();
}

// First point of the visible window, from the zoom if there is one, else from the scroll position.
// buildScene, plotSpan and the horizontal scroll bar take it from here, so they agree on the
// window.
int GraphModel::ViewFirst() const {
    if (!Zoomed()) return ScrollPosition();
    // Limited again on reading, since the number of points may have changed after ZoomTo stored
    // the start.
    return std::clamp(m_zoomFirst, 0, std::max(0, PointCount() - ViewCount()));
}

int GraphModel::ViewCount() const {
    return Zoomed() ? std::min(m_zoomCount, PointCount()) : PointsInView();
}

QColor GraphModel::DrawnColor(int i) const {
    if (i < 0 || i >= SeriesCount()) return {};
    const QColor& c = m_series[i].color;
    // A series without a valid colour takes one from the palette by index, so series 8 repeats the
    // colour of series 0. Either colour is then darkened if it is too close to the plot ground.
    return visibleOn(c.isValid() ? c : kPalette[i % std::size(kPalette)], kGround);
}

QString GraphModel::HotSpotText(int series, int point) const {
    if (series < 0 || series >= SeriesCount() || point < 0 || point >= m_series[series].values.size())
        return {};
    const GraphSeries& s = m_series[series];
    const double v = s.values[point];
    const GraphAxis& a = Axis(s.axis);
    // The axis's own formatting is preferred, trimmed because it may be padded for the axis. A
    // series "Sales" with 12.5 at point "Jan" reads "Sales", then "Jan: 12.5" on the next line.
    const QString value = a.labelText ? a.labelText(v).trimmed() : QString::number(v, 'g', 10);
    const QString head = s.name.isEmpty() ? QString() : s.name + QLatin1Char('\n');
    return head + PointLabel(point).trimmed() + QStringLiteral(": ") + value;
}

void GraphModel::SetShownSubset(int subset) {
    // The inner max keeps the upper limit at 0 when there are no series yet, as clamp requires.
    m_shownSubset = std::clamp(subset, 0, std::max(0, SeriesCount() - 1));
    Changed();
}

int GraphModel::PointsInView() const {
    const int points = PointCount();
    // A window size of 0 or less means that all points are in view.
    return m_inView > 0 ? std::min(m_inView, points) : points;
}

int GraphModel::ScrollPosition() const {
    // The stored position is limited on reading, so it stays usable when points are removed later.
    // With 30 points, 10 of them in view, a stored 25 reads as 20.
    return std::clamp(m_scrollPos, 0, std::max(0, PointCount() - PointsInView()));
}

void GraphModel::SetTableRows(int rows) {
    // Cleared first so that no text from the earlier rows survives; resize alone would keep it.
    m_table.clear();
    m_table.resize(std::max(0, rows));
    Changed();
}

void GraphModel::SetTableText(int row, int col, const QString& text) {
    // A row has two cells, caption and value. Rows must exist before they are filled, so
    // SetTableRows comes first.
    if (row < 0 || row >= TableRows() || col < 0 || col > 1) return;
    m_table[row][col] = text;
    Changed();
}

QString GraphModel::TableText(int row, int col) const {
    return row >= 0 && row < TableRows() && col >= 0 && col <= 1 ? m_table[row][col] : QString();
}

int GraphModel::AddSeries(const GraphSeries& series) {
    m_series.push_back(series);
    // Naming an axis that does not exist yet creates it, along with any between, using default
    // settings; SetAxis can fill them in later.
    if (series.axis >= AxisCount()) m_axes.resize(series.axis + 1);
    Changed();
    return int(m_series.size()) - 1;
}

void GraphModel::SetAxis(int i, const GraphAxis& axis) {
    if (i < 0) return;
    if (i >= AxisCount()) m_axes.resize(i + 1);
    m_axes[i] = axis;
    Changed();
}

// Returns a shared default axis for an index out of range, so callers need no check. The reference
// points into m_axes otherwise and must not be held while axes are being added.
const GraphAxis& GraphModel::Axis(int i) const {
    static const GraphAxis none;
    return i >= 0 && i < AxisCount() ? m_axes[i] : none;
}

// The longest of the label list and the series decides, so labels may reach past the data and
// series may differ in length.
int GraphModel::PointCount() const {
    int n = int(m_pointLabels.size());
    for (const GraphSeries& s : m_series)
        n = std::max(n, int(s.values.size()));
    return n;
}

// Works out the scale from the series shown on this axis. Values 3 and 37 give 0..50; -12 and 37
// give -20..50. Annotations and horizontal lines do not widen it.
std::pair<double, double> GraphModel::AxisRange(int i) const {
    const GraphAxis& a = Axis(i);
    // A fixed axis is taken as set, without rounding and without regard to the data.
    if (a.fixed) return {a.min, a.max};
    double lo = 0, hi = 0;
    bool any = false;
    auto cover = [&](double v) {
        // The first value is compared with 0, so an automatic scale includes the zero line.
        lo = any ? std::min(lo, v) : std::min(0.0, v);
        hi = any ? std::max(hi, v) : std::max(0.0, v);
        any = true;
    };
    // Stacked bars reach the sum of their positive values above 0 and of their negative ones below.
    QVector<double> stackUp, stackDown;
    for (int k = 0; k < SeriesCount(); ++k) {
        const GraphSeries& s = m_series[k];
        // Series that are not shown do not stretch the scale, so it may change with the shown
        // subset.
        if (s.axis != i || !SeriesShown(k)) continue;
        if (MethodOf(k) != PlotMethod::StackedBar) {
            for (double v : s.values)
                cover(v);
            continue;
        }
        if (stackUp.size() < s.values.size()) stackUp.resize(s.values.size()), stackDown.resize(s.values.size());
        // Positive and negative values pile up separately: 4, -1 and 3 at one point reach 7 above
        // and -1 below, and both ends must fit.
        for (int p = 0; p < s.values.size(); ++p)
            (s.values[p] < 0 ? stackDown[p] : stackUp[p]) += s.values[p];
    }
    for (int p = 0; p < stackUp.size(); ++p) {
        cover(stackUp[p]);
        cover(stackDown[p]);
    }
    // With no values there is still a span to draw and divide by.
    if (!any) return {0, 1};
    return {lo < 0 ? -niceCeiling(-lo) : 0, niceCeiling(hi)};
}

// Lays the scene out from the outside in: titles from the top, the point title at the bottom, then
// one chart per axis sharing the height between. data(0) of an item names its kind and data(1)
// often its axis; the hit tests in Graph find axis titles, the point title and plots by these
// tags, so the tags must stay in step with them.
void GraphModel::buildScene(QGraphicsScene& scene, const QSizeF& size) const {
    using namespace Qt::StringLiterals;
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.addRect(scene.sceneRect(), Qt::NoPen, m_quickStyle == 4 ? QColor(236, 236, 244) : Qt::white);
    double y = 4;
    if (!m_title.isEmpty()) {
        QFont f;
        f.setPointSize(12);
        f.setBold(true);
        auto* t = scene.addSimpleText(m_title, f);
        t->setPos((size.width() - t->boundingRect().width()) / 2, y);
        t->setData(0, u"title"_s);
        y += t->boundingRect().height() + 2;
    }
    for (const QString& line : m_subtitles) {
        QFont f;
        f.setPointSize(9);
        // Up to three parts stand left, centred and right. "A||B" puts A left and B right: an
        // empty part is skipped but keeps its place. Further parts are ignored.
        const QStringList parts = line.split(QLatin1Char('|'));
        double h = QFontMetricsF(f).height();
        for (int p = 0; p < std::min<qsizetype>(3, parts.size()); ++p) {
            if (parts[p].isEmpty()) continue;
            auto* t = scene.addSimpleText(parts[p], f);
            const double w = t->boundingRect().width();
            const double x = p == 0 ? 8 : p == 1 ? (size.width() - w) / 2 : size.width() - w - 8;
            t->setPos(x, y);
            t->setData(0, u"subtitle"_s);
        }
        // The height comes from the font, not from the texts, so an empty subtitle still takes up
        // a line.
        y += h + 1;
    }
    double bottom = size.height() - 2;
    if (!m_pointTitle.isEmpty()) {
        QFont f;
        f.setPointSize(9);
        auto* t = scene.addSimpleText(m_pointTitle, f);
        // Moved up before placing the text, so the plots below end above the point title.
        bottom -= t->boundingRect().height();
        t->setPos((size.width() - t->boundingRect().width()) / 2, bottom);
        t->setData(0, u"pointtitle"_s);
    }

    // The window of points drawn: first .. first + shown - 1.
    const int first = ViewFirst(), shown = ViewCount(), past = first + shown;
    const QColor ground = kGround;
    double totalWeight = 0;
    // The lower bound on a weight keeps the total above 0 and gives an axis of weight 0 a sliver
    // of height.
    for (const GraphAxis& a : m_axes)
        totalWeight += std::max(0.01, a.weight);
    // The strip left of the charts holds the upright axis titles.
    const double left = 22;
    double top = y;
    const double plotHeight = std::max(10.0, bottom - y);
    for (int ai = 0; ai < AxisCount(); ++ai) {
        const GraphAxis& axis = m_axes[ai];
        // Weights 3 and 1 split a height of 400 into 300 and 100.
        const double h = plotHeight * std::max(0.01, axis.weight) / totalWeight;
        // The axes share the same points, so the point labels stand under the lowest plot alone.
        const bool lowest = ai == AxisCount() - 1;

        auto* chart = new QChart;
        // The scene is rendered right after it is built, which would catch an animated chart at
        // its start.
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundRoundness(0);
        chart->setBackgroundBrush(ground);
        chart->setMargins(QMargins(2, 2, 6, 2));
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        // Graph casts any item with this tag to QChart, so the tag must not be put on another kind
        // of item.
        chart->setData(0, u"plot"_s);
        chart->setData(1, ai);

        auto* xAxis = new QCategoryAxis;
        // Half a point of room on either side lets the outer bars show in full: points 10 to 14
        // span 9.5 to 14.5. The max keeps the range from being empty when there are no points.
        // plotSpan repeats this arithmetic and must match it.
        xAxis->setRange(first - 0.5, std::max(first + 0.5, past - 0.5));
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        QFont small;
        small.setPointSize(7);
        const QFontMetricsF smallMetrics(small);
        // Labels across need room for their text (the axis would shorten a longer one); upright ones only
        // for their height. The first, middle and last label stand for the rest.
        double widestLabel = 0;
        if (shown > 0)
            for (int p : {first, first + shown / 2, past - 1})
                widestLabel = std::max(widestLabel, smallMetrics.horizontalAdvance(PointLabel(p)));
        const double labelRoom = m_upright ? smallMetrics.height() + 1 : std::max(36.0, widestLabel + 12);
        const int room = std::max(1, int((size.width() - left) / labelRoom));
        // Rounded up so the labels fit. At a width of 442 and 36 per label there is room for 11;
        // 100 points then give (100 + 10) / 11 = 10, so every tenth is labelled.
        const int step = std::max(1, (shown + room - 1) / room);
        QStringList used;
        QVector<std::pair<int, QString>> labels;
        double longest = 0;
        for (int p = first; p < past; p += step) {
            QString label = PointLabel(p);
            // Stored before the text is altered below, so labels drawn by the graph itself keep
            // their plain wording.
            labels.push_back({p, label});
            longest = std::max(longest, smallMetrics.horizontalAdvance(label));
            // QCategoryAxis does not accept the same label twice. A zero-width space makes a
            // repeated one different without changing how it looks.
            while (used.contains(label))
                label += QChar(0x200B);
            used << label;
            xAxis->append(label, p);
        }
        // The axis would shorten upright labels to the width of a category: they are drawn below instead.
        const bool ownLabels = lowest && m_upright;
        xAxis->setLabelsVisible(lowest && !m_upright);
        // Makes room below the plot for the longest upright label. This replaces all four margins,
        // so it must come before the left margin is widened further down.
        if (ownLabels) chart->setMargins(QMargins(2, 2, 6, 6 + int(std::ceil(longest))));
        xAxis->setGridLineVisible(m_gridLines == GridBoth || m_gridLines == GridPointOnly);
        xAxis->setLabelsFont(small);
        chart->addAxis(xAxis, Qt::AlignBottom);

        auto* yAxis = new QValueAxis;
        const auto [lo, hi] = AxisRange(ai);
        yAxis->setRange(lo, hi);
        // Value lines at the axis's step, else on round steps, about five of them.
        const double lineStep = axis.step > 0 ? axis.step : niceCeiling((hi - lo) / 5);
        yAxis->setTickType(QValueAxis::TicksDynamic);
        // Anchored at 0, lines fall on multiples of the step wherever the range starts. A range
        // 0..20 without a step of its own asks for 20 / 5 = 4, rounds that to 5 and gets lines at
        // 0, 5, 10, 15 and 20.
        yAxis->setTickAnchor(0);
        yAxis->setTickInterval(lineStep);
        yAxis->setGridLineVisible(m_gridLines == GridBoth || m_gridLines == GridValueOnly);
        yAxis->setLabelsFont(small);
        if (axis.step > 0 && axis.minorStep > 0)
            yAxis->setMinorTickCount(std::max(0, int(std::lround(axis.step / axis.minorStep)) - 1));
        // The axis would shorten numbers that do not fit its height to dots: the graph numbers the lines
        // itself beside the plot, choosing how many and how large once the plot's height is known.
        yAxis->setLabelsVisible(false);
        // valueTicks reads the range and tick settings from the axis, so those must be set by now.
        // The same list is numbered later by addValueLabels.
        const QVector<double> labelled = valueTicks(*yAxis);
        double widest = 0;
        for (double v : labelled)
            widest = std::max(widest, smallMetrics.horizontalAdvance(valueText(ai, v, lineStep)));
        QMargins margins = chart->margins();
        // Measured at 7 points, the largest size addValueLabels uses, so a smaller font also fits
        // this margin.
        margins.setLeft(margins.left() + int(std::ceil(widest)) + 4);
        chart->setMargins(margins);
        chart->addAxis(yAxis, Qt::AlignLeft);

        QBarSeries* bars = nullptr;
        QStackedBarSeries* stacked = nullptr;
        int legendEntries = 0;
        auto attach = [&](QAbstractSeries* s) {
            // The chart must own the series before the axes are attached; attachAxis fails on a
            // series that is in no chart.
            chart->addSeries(s);
            s->attachAxis(xAxis);
            s->attachAxis(yAxis);
        };
        for (int si = 0; si < SeriesCount(); ++si) {
            const GraphSeries& s = m_series[si];
            if (s.axis != ai || !SeriesShown(si)) continue;
            const QColor color = DrawnColor(si);
            const PlotMethod method = MethodOf(si);
            if (!s.name.isEmpty()) ++legendEntries;
            // The point colours in use, in order of first use; empty when every point has the series colour.
            QVector<QColor> pointColors;
            auto colorAt = [&](int p) {
                // value() returns an invalid colour past the end of the list, so a short list
                // leaves the remaining points in the series colour.
                const QColor c = s.pointColors.value(p);
                return c.isValid() ? visibleOn(c, ground) : color;
            };
            if (!s.pointColors.isEmpty())
                for (int p = 0; p < s.values.size(); ++p)
                    if (!pointColors.contains(colorAt(p))) pointColors << colorAt(p);
            if (method == PlotMethod::Bar && !pointColors.isEmpty()) {
                // One stacked set per colour, each bar in exactly one of them, so every bar keeps its place.
                auto* colored = new QStackedBarSeries;
                colored->setBarWidth(0.8);
                for (const QColor& c : pointColors) {
                    // The first colour's set alone carries the series name, so the series gets one
                    // legend entry however many colours it uses.
                    auto* set = new QBarSet(c == pointColors.front() ? s.name : QString());
                    // A set holds 0 where the point has another colour, which keeps its positions
                    // in line with the points and adds no height to the stack.
                    for (int p = 0; p < s.values.size(); ++p)
                        set->append(colorAt(p) == c ? s.values[p] : 0.0);
                    set->setColor(c);
                    set->setBorderColor(c.darker(130));
                    colored->append(set);
                }
                attach(colored);
                // The legend has markers for the series only after it was attached; those of the
                // unnamed sets are hidden.
                for (QLegendMarker* marker : chart->legend()->markers(colored))
                    marker->setVisible(marker->label() == s.name && !s.name.isEmpty());
                continue;
            }
            if (method == PlotMethod::Bar || method == PlotMethod::StackedBar) {
                QAbstractBarSeries* group = nullptr;
                if (method == PlotMethod::Bar) {
                    // Plain bar series of this axis share one QBarSeries, which is what places
                    // their bars side by side. Stacked ones share a group likewise. Both are
                    // attached after the loop, once filled.
                    if (!bars) bars = new QBarSeries;
                    group = bars;
                } else {
                    if (!stacked) stacked = new QStackedBarSeries;
                    group = stacked;
                }
                group->setBarWidth(0.8);
                auto* set = new QBarSet(s.name);
                // A bar's position is its index in the set, so all values go in and the range of
                // the point axis cuts out the window.
                for (double v : s.values)
                    set->append(v);
                set->setColor(color);
                set->setBorderColor(color.darker(130));
                group->append(set);
                continue;
            }
            // Lines and points within the window and one point either side, so lines run to its edges.
            const int from = std::max(0, first - 1), to = std::min(int(s.values.size()), past + 1);
            auto* line = new QLineSeries;
            for (int p = from; p < to; ++p)
                line->append(p, s.values[p]);
            line->setName(s.name);
            if (method == PlotMethod::Line) {
                line->setColor(color);
                QPen pen = line->pen();
                pen.setWidthF(1.5);
                pen.setColor(color);
                line->setPen(pen);
                attach(line);
            } else if (method == PlotMethod::Area) {
                auto* area = new QAreaSeries(line);
                area->setName(s.name);
                area->setColor(color.lighter(150));
                area->setBorderColor(color);
                attach(area);
            } else {
                // Not handed to a chart in this case, so it still belongs to this code.
                delete line;
                auto* dots = new QScatterSeries;
                dots->setName(s.name);
                dots->setMarkerSize(7);
                dots->setColor(color);
                dots->setBorderColor(color.darker(130));
                for (int p = from; p < to; ++p)
                    dots->append(p, s.values[p]);
                attach(dots);
                auto* fit = new QLineSeries;
                const int n = int(s.values.size());
                if (method == PlotMethod::PointsBestLine) {
                    // Fitted over the whole series rather than the window, so scrolling or zooming
                    // does not change the line.
                    const LineFit f = FitLine(s.values);
                    if (n > 0) {
                        fit->append(0, f.a);
                        // A straight line needs just its two ends. For a single point both fall at
                        // index 0.
                        fit->append(n - 1, f.a + f.b * (n - 1));
                    }
                } else {
                    const CurveFit f = FitCurve(s.values);
                    // Four segments per gap between points make the curve look smooth: 10 points
                    // give 36, and 200 is the most. The lower bound avoids a division by 0 with a
                    // single point.
                    const int steps = std::max(1, std::min(200, (n - 1) * 4));
                    for (int k = 0; k <= steps && n > 0; ++k) {
                        const double x = (n - 1) * double(k) / steps;
                        fit->append(x, f.a + f.b * x + f.c * x * x);
                    }
                }
                QPen pen(color.darker(150));
                pen.setWidthF(2);
                fit->setPen(pen);
                attach(fit);
                // The fit has no name of its own and would show as an empty legend entry.
                chart->legend()->markers(fit).value(0)->setVisible(false);
            }
            if (!pointColors.isEmpty()) {
                // Markers in the points' colours over the series.
                for (const QColor& c : pointColors) {
                    auto* marks = new QScatterSeries;
                    marks->setMarkerSize(7);
                    marks->setColor(c);
                    marks->setBorderColor(c.darker(130));
                    for (int p = 0; p < s.values.size(); ++p)
                        if (colorAt(p) == c) marks->append(p, s.values[p]);
                    attach(marks);
                    chart->legend()->markers(marks).value(0)->setVisible(false);
                }
            }
        }
        if (bars) attach(bars);
        if (stacked) attach(stacked);
        // With a single named series there is nothing to tell apart, and the plot gains the room.
        chart->legend()->setVisible(legendEntries > 1);
        chart->legend()->setAlignment(Qt::AlignTop);
        chart->legend()->setFont(small);

        scene.addItem(chart);
        chart->setGeometry(QRectF(left, top, size.width() - left - 2, h));
        // Layout would otherwise wait for the event loop. It has to be done here, because the plot
        // area read below positions the labels, notes and lines.
        chart->layout()->activate();

        if (ownLabels) {
            const QRectF plot = chart->mapRectToScene(chart->plotArea());
            const double lo = xAxis->min(), span = std::max(1e-9, xAxis->max() - xAxis->min());
            for (const auto& [p, text] : labels) {
                auto* t = scene.addSimpleText(text, small);
                t->setRotation(-90); // reads upwards, ending just below the plot
                const QRectF br = t->boundingRect();
                // Turns a point into its share of the axis range: in 9.5 to 14.5, point 12 is at
                // 2.5 / 5, the middle of the plot.
                const double x = plot.left() + (p - lo) / span * plot.width();
                // Turned by -90 degrees, the text runs upwards from its position, so y is its
                // lower end and its height now spreads sideways; half of that centres it under the
                // point.
                t->setPos(x - br.height() / 2, plot.bottom() + 3 + br.width());
                t->setData(0, u"pointlabel"_s);
                t->setData(1, p);
            }
        }

        if (!axis.title.isEmpty()) {
            QFont f;
            f.setPointSize(8);
            auto* t = scene.addSimpleText(axis.title, f);
            t->setRotation(-90);
            const QRectF br = t->boundingRect();
            // The position is the lower end of the turned text, hence half its length below the
            // plot's middle.
            t->setPos(2, top + (h + br.width()) / 2);
            t->setData(0, u"axis"_s);
            t->setData(1, ai);
        }
        const QList<QAbstractSeries*> all = chart->series();
        auto annotate = [&](double x, double y, const QString& text, const QColor& color) {
            // The mapping needs a series to know the axes. Any will do, since all in this chart
            // share both axes; without one there is no mapping, which is why an empty chart gets
            // no annotations.
            const QPointF at = chart->mapToPosition(QPointF(x, y), all.first());
            QFont f;
            f.setPointSize(8);
            auto* t = scene.addSimpleText(text, f);
            t->setBrush(color);
            // Centres the text over the point with its lower edge at the point.
            t->setPos(chart->mapToScene(at) -
                      QPointF(t->boundingRect().width() / 2, t->boundingRect().height()));
            t->setData(0, u"annotation"_s);
        };
        if (m_annotationsShown && !all.isEmpty()) {
            for (const GraphAnnotation& a : m_annotations)
                if (a.axis == ai && a.x >= first - 0.5 && a.x <= past - 0.5)
                    annotate(a.x, a.y, a.text, a.color);
            for (int si = 0; si < SeriesCount(); ++si) {
                const GraphSeries& s = m_series[si];
                if (s.axis != ai || !s.notes || !SeriesShown(si)) continue;
                for (int p = first; p < std::min<int>(past, int(s.values.size())); ++p)
                    if (const QString note = s.notes(p, s.values[p]); !note.isEmpty())
                        annotate(p, s.values[p], note, Qt::black);
            }
        }
        const QRectF plotRect = chart->mapRectToScene(chart->plotArea());
        addValueLabels(scene, ai, plotRect, lo, hi, labelled);
        addLines(scene, ai, plotRect, lo, hi);
        // The table belongs to the first plot and is added last there, so it lies over that plot's
        // lines and notes.
        if (ai == 0 && !m_table.isEmpty()) addTable(scene, plotRect);
        top += h;
    }
}

QString GraphModel::valueText(int axis, double v, double step) const {
    const GraphAxis& a = Axis(axis);
    // The callback decides the whole text; the step plays no part then.
    if (a.labelText) return a.labelText(v);
    // As many decimals as the step between the lines needs (none for whole steps), and no "-0".
    int decimals = 0;
    // Step 0.25 gives 0.25, then 2.5, then 25, so two decimals are used and 0.5 reads "0.50". Four
    // decimals are the limit, so steps like a third also end here.
    while (decimals < 4 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    if (std::fabs(v) < 1e-9 * std::max(1.0, std::fabs(step))) v = 0;
    return QString::number(v, 'f', decimals);
}

void GraphModel::addValueLabels(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi,
                                const QVector<double>& ticks) const {
    using namespace Qt::StringLiterals;
    if (ticks.isEmpty()) return;
    // A single tick has no neighbour to measure from, so the whole range counts as its spacing.
    const double lineStep = ticks.size() > 1 ? ticks[1] - ticks[0] : std::max(1e-9, hi - lo);
    const double pixelsPerLine = lineStep / std::max(1e-12, hi - lo) * plot.height();
    // Every line's number while they fit one above another; else every k-th line's; where not even the
    // lowest and highest would fit, a smaller font, and at the least the highest line's number alone.
    QFont font;
    int every = 1;
    for (int size = 7; size >= 5; --size) {
        font.setPointSize(size);
        const double need = QFontMetricsF(font).height() + 1;
        every = std::max(1, int(std::ceil(need / std::max(1e-9, pixelsPerLine))));
        // Below the number of ticks, at least the lowest and one more number are drawn, so this
        // size is good enough. If no size passes, the font stays at 5 points and the loop below
        // numbers the top line alone.
        if (every < ticks.size()) break;
    }
    // From the top down, each number beside its line but within the plot's height, so those of stacked axes
    // keep apart; one that would then touch the number above it is left out.
    double above = -1e9;
    for (int i = int(ticks.size()) - 1; i >= 0; --i) {
        // Counted from the top line when only one fits, else from the lowest.
        const bool one = every >= ticks.size();
        if (one ? i != ticks.size() - 1 : i % every != 0) continue;
        const double v = ticks[i];
        const QString text = valueText(axis, v, lineStep);
        const double h = QFontMetricsF(font).height();
        // Kept from rising above top, as clamp needs its limits in order even when the plot is
        // lower than the text.
        const double top = plot.top() - 1, bottom = std::max(top, plot.bottom() - h + 1);
        const double y = std::clamp(sceneY(plot, lo, hi, v) - h / 2, top, bottom);
        if (y < above) continue;
        above = y + h;
        auto* t = scene.addSimpleText(text, font);
        t->setPos(plot.left() - 4 - t->boundingRect().width(), y);
        t->setData(0, u"valuelabel"_s);
        t->setData(1, axis);
        t->setData(2, v);
    }
}

void GraphModel::addLines(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi) const {
    using namespace Qt::StringLiterals;
    for (const GraphLine& l : m_lines) {
        // A line outside the scale is left out rather than drawn over a neighbouring plot. The
        // tolerance keeps one that lies exactly on the edge.
        if (l.axis != axis || l.y < lo - 1e-9 || l.y > hi + 1e-9) continue;
        const double y = sceneY(plot, lo, hi, l.y);
        QPen pen(l.color);
        pen.setWidthF(1.5);
        auto* line = scene.addLine(QLineF(plot.left(), y, plot.right(), y), pen);
        line->setData(0, u"line"_s);
        line->setData(1, axis);
        if (l.text.isEmpty()) continue;
        QFont f;
        f.setPointSize(8);
        auto* t = scene.addSimpleText(l.text, f);
        t->setBrush(l.color);
        const QRectF br = t->boundingRect();
        // Just above the line, inside the plot.
        const double x = l.side & Qt::AlignRight ? plot.right() - 3 - br.width() : plot.left() + 3;
        // Near the upper edge there is no room above the line, so the text is held at the top of
        // the plot.
        t->setPos(x, std::max(plot.top(), y - br.height() - 1));
        t->setData(0, u"linetext"_s);
        t->setData(1, axis);
    }
}

void GraphModel::addTable(QGraphicsScene& scene, const QRectF& plot) const {
    using namespace Qt::StringLiterals;
    QFont f;
    f.setPointSize(8);
    const QFontMetricsF fm(f);
    const double pad = 4, gap = 8, lineHeight = fm.height();
    double widths[2] = {0, 0};
    for (const auto& row : m_table)
        for (int c = 0; c < 2; ++c)
            widths[c] = std::max(widths[c], fm.horizontalAdvance(row[c]));
    // Column widths of 40 and 30 make a box of 40 + 8 + 30 + 8 = 86, set 6 inside the plot's upper
    // right corner.
    const QRectF box(plot.right() - 6 - (widths[0] + gap + widths[1] + 2 * pad), plot.top() + 6,
                     widths[0] + gap + widths[1] + 2 * pad, TableRows() * lineHeight + 2 * pad);
    // Slightly see-through, so curves running behind the table can still be made out.
    auto* frame = scene.addRect(box, QPen(QColor(120, 120, 120)), QColor(255, 255, 255, 230));
    frame->setData(0, u"table"_s);
    for (int r = 0; r < TableRows(); ++r)
        for (int c = 0; c < 2; ++c) {
            auto* t = scene.addSimpleText(m_table[r][c], f);
            // Captions stand left, values right, so figures line up.
            const double x = c == 0 ? box.left() + pad : box.right() - pad - t->boundingRect().width();
            t->setPos(x, box.top() + pad + r * lineHeight);
            t->setData(0, u"tablecell"_s);
            t->setData(1, r);
            t->setData(2, c);
        }
}

// Keeps one scene and rebuilds it when the size or revision differs. The returned reference, and
// any item taken from it, lasts until the next rebuild, so neither may be stored. Printing at
// another size replaces the window's scene, which the next paint or hit test then builds anew.
QGraphicsScene& GraphModel::SceneFor(const QSizeF& size) const {
    if (!m_scene || m_sceneSize != size || m_sceneRevision != m_revision) {
        m_scene = std::make_unique<QGraphicsScene>();
        buildScene(*m_scene, size);
        m_sceneSize = size;
        m_sceneRevision = m_revision;
    }
    return *m_scene;
}

void GraphModel::Paint(QPainter& painter, const QRectF& rect) const {
    // The scene is laid out at screen resolution and scaled onto the device, so a printer page gets the
    // same proportions of text to plot as the window.
    double scale = 1;
    // At 1200 dots per inch the scale is 12.5, so a page 9600 dots wide is laid out 768 wide and
    // enlarged. Devices below 96 are not scaled.
    if (QPaintDevice* device = painter.device()) scale = std::max(1.0, device->logicalDpiX() / 96.0);
    QGraphicsScene& scene = SceneFor(rect.size() / scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, rect, scene.sceneRect());
    painter.restore();
}

bool GraphModel::SavePng(const QString& path, const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        Paint(p, QRectF(QPointF(0, 0), size));
    }
    return image.save(path, "PNG");
}

void GraphModel::PrintOn(QPagedPaintDevice& device) const {
    QPainter p;
    // If the device cannot be opened nothing is drawn, and the caller is not told.
    if (!p.begin(&device)) return;
    Paint(p, QRectF(0, 0, device.width(), device.height()));
}

bool GraphModel::SavePdf(const QString& path, const QSize& size) const {
    QPdfWriter writer(path);
    // The size counts pixels at 96 to the inch and a PDF page is set in points at 72, so 800 by
    // 600 becomes 600 by 450. Without margins the writer's width and height cover the full page.
    if (!writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point),
                                          QPageLayout::Portrait, QMarginsF())))
        return false;
    QPainter p;
    if (!p.begin(&writer)) return false;
    Paint(p, QRectF(0, 0, writer.width(), writer.height()));
    // Ended explicitly so that the result can be returned while the writer still exists.
    return p.end();
}

// ---- Graph -----------------------------------------------------------------------------------------------

Graph::Graph(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("peGraph1"));
    setMinimumSize(120, 80);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Up/Down reach the graph once it has the focus (a click or the chart gives it).
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("graphScrollBar"));
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setPageStep(1);
    m_scrollBar->hide();
    // The signal also fires when syncScrollBar sets the value; m_syncing tells that apart from the
    // user's scrolling.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing) scrollTo(v);
    });
    m_hScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_hScrollBar->setObjectName(QStringLiteral("graphHorzScrollBar"));
    m_hScrollBar->setFocusPolicy(Qt::NoFocus);
    m_hScrollBar->hide();
    connect(m_hScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing) scrollHorzTo(v);
    });
    m_acAnnotations = new QAction(QStringLiteral("Show Annotations"), this);
    m_acAnnotations->setObjectName(QStringLiteral("graphAnnotations"));
    m_acAnnotations->setCheckable(true);
    connect(m_acAnnotations, &QAction::toggled, this, [this](bool on) {
        // Also skipped when the model already agrees, so no needless repaint follows.
        if (m_syncing || on == m_model.AnnotationsShown()) return;
        m_model.SetAnnotationsShown(on);
        update();
    });
    m_acZoomBack = new QAction(QStringLiteral("Undo Zoom"), this);
    m_acZoomBack->setObjectName(QStringLiteral("graphZoomBack"));
    // Also triggered by Backspace in keyPressEvent, so menu and key share one path.
    connect(m_acZoomBack, &QAction::triggered, this, [this] {
        m_model.ZoomBack();
        syncScrollBar();
        update();
    });
    m_band = new QRubberBand(QRubberBand::Rectangle, this);
}

Graph::~Graph() = default;

void Graph::Redraw() {
    m_model.Changed();
    syncScrollBar();
    update();
}

// Changes the subset without emitting vertScrolled, so a handler of that signal may call it
// without looping.
void Graph::SetShownSubset(int subset) {
    m_model.SetShownSubset(subset);
    syncScrollBar();
    update();
}

void Graph::scrollTo(int subset) {
    // The range is checked here because SetShownSubset would limit a bad index instead: Up on the
    // first subset must do nothing and send no signal.
    if (!m_model.ScrollingSubsets() || subset < 0 || subset >= m_model.SeriesCount() ||
        subset == m_model.ShownSubset())
        return;
    SetShownSubset(subset);
    emit vertScrolled(subset);
}

void Graph::SetScrollPosition(int pos) {
    m_model.SetScrollPosition(pos);
    syncScrollBar();
    update();
}

void Graph::scrollHorzTo(int pos) {
    if (m_model.Zoomed()) {
        // Moves the zoomed points; the chart's own window is not touched.
        m_model.ZoomTo(pos, m_model.ViewCount());
        syncScrollBar();
        update();
        return;
    }
    if (!m_model.Windowed()) return;
    // The model limits the position, so the signal depends on what it became, not on what was
    // asked. Scrolling on at either end emits nothing.
    const int before = m_model.ScrollPosition();
    m_model.SetScrollPosition(pos);
    const int now = m_model.ScrollPosition();
    syncScrollBar();
    update();
    if (now != before) emit horzScrolled(now);
}

void Graph::syncScrollBar() {
    const bool on = m_model.ScrollingSubsets() && m_model.SeriesCount() > 1;
    const bool horz = horzBar();
    // Changing ranges, values and the check mark emits signals, which would come back as if the
    // user had scrolled or clicked.
    m_syncing = true;
    // Range before value, since a scroll bar cuts its value to the current range.
    m_scrollBar->setRange(0, std::max(0, m_model.SeriesCount() - 1));
    m_scrollBar->setValue(m_model.ShownSubset());
    // With 30 points and 10 in view the bar runs from 0 to 20 and pages by 10.
    m_hScrollBar->setRange(0, std::max(0, m_model.PointCount() - m_model.ViewCount()));
    m_hScrollBar->setPageStep(std::max(1, m_model.ViewCount()));
    m_hScrollBar->setValue(m_model.ViewFirst());
    m_acAnnotations->setEnabled(m_model.HasAnnotations());
    m_acAnnotations->setChecked(m_model.AnnotationsShown());
    m_acZoomBack->setEnabled(m_model.Zoomed());
    m_syncing = false;
    const int w = m_scrollBar->sizeHint().width();
    const int hh = horz ? m_hScrollBar->sizeHint().height() : 0;
    // Each bar stops short of the other's strip, so they do not overlap in the corner.
    m_scrollBar->setGeometry(width() - w, 0, w, height() - hh);
    m_scrollBar->setVisible(on);
    m_hScrollBar->setGeometry(0, height() - hh, width() - (on ? w : 0), hh);
    m_hScrollBar->setVisible(horz);
}

bool Graph::horzBar() const {
    return m_model.ViewCount() < m_model.PointCount();
}

QSize Graph::graphSize() const {
    // isHidden() is used because isVisible() is also false while the parent window is not shown,
    // which would give a wrong size then.
    return QSize(width() - (!m_scrollBar->isHidden() ? m_scrollBar->width() : 0),
                 height() - (!m_hScrollBar->isHidden() ? m_hScrollBar->height() : 0));
}

void Graph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncScrollBar();
}

void Graph::paintEvent(QPaintEvent*) {
    // A chart may change the model and only repaint; the scroll bar follows here then.
    const bool want = m_model.ScrollingSubsets() && m_model.SeriesCount() > 1;
    if (want != !m_scrollBar->isHidden() ||
        m_scrollBar->maximum() != std::max(0, m_model.SeriesCount() - 1) ||
        m_scrollBar->value() != m_model.ShownSubset() || horzBar() == m_hScrollBar->isHidden() ||
        m_hScrollBar->value() != m_model.ViewFirst() ||
        m_acAnnotations->isChecked() != m_model.AnnotationsShown() ||
        m_acZoomBack->isEnabled() != m_model.Zoomed())
        syncScrollBar();
    QPainter p(this);
    // Drawn after the bars are in step, since the graph's size depends on which of them are
    // hidden.
    m_model.Paint(p, QRectF(QPointF(0, 0), QSizeF(graphSize())));
}

void Graph::keyPressEvent(QKeyEvent* event) {
    // The owner's handler comes first and can swallow a key by returning true, ahead of zooming
    // and scrolling.
    if (OnKeyDown && OnKeyDown(event)) return;
    if (m_model.Zoomed() && event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        m_acZoomBack->trigger();
        return;
    }
    if ((m_model.Windowed() || m_model.Zoomed()) && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        scrollHorzTo(m_model.ViewFirst() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    if (m_model.ScrollingSubsets() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // At the first or last subset scrollTo ignores the step, but the key still counts as
        // handled.
        scrollTo(m_model.ShownSubset() + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void Graph::wheelEvent(QWheelEvent* event) {
    // A windowed graph scrolls its points (wheel away from the user goes back); otherwise the wheel is
    // the chart's.
    const int notches = event->angleDelta().y() / 120;
    if (!m_model.Windowed() || m_model.Zoomed() || notches == 0) return QWidget::wheelEvent(event);
    // A notch moves a twentieth of the window, but at least one point: 100 points in view scroll
    // by 5, 15 by 1.
    scrollHorzTo(m_model.ScrollPosition() - notches * std::max(1, m_model.PointsInView() / 20));
    event->accept();
}

int Graph::AxisTitleAt(const QPointF& pos) const {
    QGraphicsScene& scene = m_model.SceneFor(graphSize());
    for (QGraphicsItem* item : scene.items(pos))
        if (item->data(0).toString() == QLatin1String("axis")) return item->data(1).toInt();
    return -1;
}

bool Graph::PointTitleAt(const QPointF& pos) const {
    for (QGraphicsItem* item : m_model.SceneFor(graphSize()).items(pos))
        if (item->data(0).toString() == QLatin1String("pointtitle")) return true;
    return false;
}

// Finds the plot under the position, rounds x to a point, then takes the shown series whose value
// there is nearest in height. Distance does not matter, so a click anywhere in the column hits;
// HotSpotAt is the stricter test. Use series and point after a true result alone.
bool Graph::PointAt(const QPointF& pos, int& series, int& point) const {
    QGraphicsScene& scene = m_model.SceneFor(graphSize());
    for (QGraphicsItem* item : scene.items(pos)) {
        if (item->data(0).toString() != QLatin1String("plot")) continue;
        auto* chart = static_cast<QChart*>(static_cast<QGraphicsWidget*>(item));
        const QPointF local = chart->mapFromScene(pos);
        // The item covers labels and legend as well, which do not count. An empty chart has no
        // series to map through.
        if (!chart->plotArea().contains(local) || chart->series().isEmpty()) return false;
        const QPointF value = chart->mapToValue(local, chart->series().first());
        const int axis = item->data(1).toInt();
        const int p = int(std::lround(value.x()));
        double best = 0;
        series = -1;
        for (int s = 0; s < m_model.SeriesCount(); ++s) {
            const GraphSeries& gs = m_model.Series(s);
            if (gs.axis != axis || !m_model.SeriesShown(s) || p < 0 || p >= gs.values.size()) continue;
            const double d = std::fabs(gs.values[p] - value.y());
            // On equal distance the series added first stays chosen.
            if (series < 0 || d < best) series = s, best = d;
        }
        point = p;
        return series >= 0;
    }
    return false;
}

bool Graph::plotSpan(QRectF& plot, double& lo, double& hi) const {
    for (QGraphicsItem* item : m_model.SceneFor(graphSize()).items()) {
        if (item->data(0).toString() != QLatin1String("plot") || item->data(1).toInt() != 0) continue;
        auto* chart = static_cast<QChart*>(static_cast<QGraphicsWidget*>(item));
        plot = chart->mapRectToScene(chart->plotArea());
        // The same half-point borders as the point axis in buildScene: a view of points 10 to 14
        // gives 9.5 and 14.5.
        lo = m_model.ViewFirst() - 0.5;
        hi = lo + std::max(1, m_model.ViewCount());
        return plot.width() > 0;
    }
    return false;
}

// Turns two x positions, in either order, into a run of points. In a plot from 100 to 600 showing
// 9.5 to 14.5, x 210 is 10.6 and x 430 is 12.8, so first is 11 and count 3.
bool Graph::PointsAcross(double x1, double x2, int& first, int& count) const {
    QRectF plot;
    double lo = 0, hi = 0;
    if (m_model.PointCount() < 2 || !plotSpan(plot, lo, hi)) return false;
    auto at = [&](double x) {
        const double v =
            lo + (std::clamp(x, plot.left(), plot.right()) - plot.left()) / plot.width() * (hi - lo);
        // The left edge of an unscrolled view is -0.5, which rounds to -1 and must be brought back
        // to 0.
        return std::clamp(int(std::lround(v)), 0, m_model.PointCount() - 1);
    };
    const int a = at(std::min(x1, x2)), b = at(std::max(x1, x2));
    first = a;
    count = b - a + 1;
    return true;
}

void Graph::mousePressEvent(QMouseEvent* event) {
    QRectF plot;
    double lo = 0, hi = 0;
    // Forgets any earlier drag, so a press outside the plot or with another button cannot continue
    // it.
    m_dragFrom.reset();
    if (event->button() == Qt::LeftButton && m_model.HorzZoom() && plotSpan(plot, lo, hi) &&
        plot.contains(event->position())) {
        m_dragFrom = event->position();
        // Empty and still hidden: mouseMoveEvent shows the band once the drag is long enough.
        m_band->setGeometry(QRect(event->position().toPoint(), QSize()));
    }
    QWidget::mousePressEvent(event);
}

void Graph::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragFrom) {
        QRectF plot;
        double lo = 0, hi = 0;
        if (plotSpan(plot, lo, hi)) {
            const double x1 = std::clamp(m_dragFrom->x(), plot.left(), plot.right());
            const double x2 = std::clamp(event->position().x(), plot.left(), plot.right());
            // The band spans the full height of the plot because the zoom concerns points alone.
            m_band->setGeometry(
                QRectF(QPointF(std::min(x1, x2), plot.top()), QPointF(std::max(x1, x2), plot.bottom()))
                    .toRect());
            // The same 4 pixels decide in mouseReleaseEvent between a drag and a click.
            m_band->setVisible(std::fabs(x2 - x1) >= 4);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void Graph::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Takes the start and clears it in one step, so the drag is over whichever way this goes.
    if (const std::optional<QPointF> from = std::exchange(m_dragFrom, std::nullopt);
        from && std::fabs(event->position().x() - from->x()) >= 4) {
        // A drag across the plot zooms to the points it covered; a shorter one is a click.
        m_band->hide();
        int first = 0, count = 0;
        if (PointsAcross(from->x(), event->position().x(), first, count)) {
            m_model.ZoomTo(first, count);
            syncScrollBar();
            update();
        }
        // Leaves even if no points were found, so a drag does not also count as a click.
        return;
    }
    m_band->hide();
    // Tried in order of axis title, point title and point; the first hit emits its signal and ends
    // the search.
    const int axis = AxisTitleAt(event->position());
    if (axis >= 0) {
        emit axisTitleClicked(axis);
        return;
    }
    if (PointTitleAt(event->position())) {
        emit pointTitleClicked();
        return;
    }
    int s = -1, p = -1;
    if (PointAt(event->position(), s, p)) emit pointClicked(s, p);
}

// Narrows PointAt down to positions within 8 pixels of the drawn value both ways. On false, series
// and point may already have been written.
bool Graph::HotSpotAt(const QPointF& pos, int& series, int& point) const {
    if (!PointAt(pos, series, point)) return false;
    for (QGraphicsItem* item : m_model.SceneFor(graphSize()).items(pos)) {
        if (item->data(0).toString() != QLatin1String("plot")) continue;
        auto* chart = static_cast<QChart*>(static_cast<QGraphicsWidget*>(item));
        const QPointF at = chart->mapToScene(chart->mapToPosition(
            QPointF(point, m_model.Series(series).values[point]), chart->series().first()));
        return std::fabs(at.y() - pos.y()) <= 8 && std::fabs(at.x() - pos.x()) <= 8;
    }
    return false;
}

bool Graph::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_model.SeriesHotSpots()) {
        auto* help = static_cast<QHelpEvent*>(event);
        int s = -1, p = -1;
        // Away from a hot spot the event goes on to the base class.
        if (HotSpotAt(help->pos(), s, p)) {
            QToolTip::showText(help->globalPos(), m_model.HotSpotText(s, p), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void Graph::contextMenuEvent(QContextMenuEvent* event) {
    // Brings the enabled and checked states of the two actions up to date before they are shown.
    syncScrollBar();
    QMenu menu(this);
    // An entry appears only where the model has a use for it; with neither, the request goes to
    // the base class.
    if (m_model.HasAnnotations()) menu.addAction(m_acAnnotations);
    if (m_model.HorzZoom()) menu.addAction(m_acZoomBack);
    if (menu.isEmpty()) return QWidget::contextMenuEvent(event);
    menu.exec(event->globalPos());
}

bool Graph::PrintWithDialog(bool landscape) {
    QPrinter printer;
    // Set before the dialog is built on this printer, so it opens with the wanted orientation.
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Graph"));
    if (dialogs().execDialog(dialog) != QDialog::Accepted) return false;
    // False means the dialog was not accepted. True says that printing was attempted, since
    // PrintOn reports no result.
    m_model.PrintOn(printer);
    return true;
}

} // namespace ui
