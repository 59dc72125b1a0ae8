// The graph layer over Qt Charts: one scene per size built from the model, drawn by one paint routine.
#include "Graph.h"

#include "DialogService.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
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

namespace ui {

namespace {

// Solves the 3x3 system m x = r by elimination with partial pivoting; false when it is singular.
bool solve3(double m[3][3], double r[3], double x[3]) {
    for (int c = 0; c < 3; ++c) {
        int p = c;
        for (int k = c + 1; k < 3; ++k)
            if (std::fabs(m[k][c]) > std::fabs(m[p][c])) p = k;
        if (std::fabs(m[p][c]) < 1e-12) return false;
        std::swap(m[p], m[c]);
        std::swap(r[p], r[c]);
        for (int k = c + 1; k < 3; ++k) {
            const double f = m[k][c] / m[c][c];
            for (int j = c; j < 3; ++j)
                m[k][j] -= f * m[c][j];
            r[k] -= f * r[c];
        }
    }
    for (int c = 2; c >= 0; --c) {
        double s = r[c];
        for (int j = c + 1; j < 3; ++j)
            s -= m[c][j] * x[j];
        x[c] = s / m[c][c];
    }
    return true;
}

const QColor kPalette[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),  QColor(200, 120, 0),
                           QColor(120, 0, 160), QColor(0, 150, 150), QColor(90, 90, 90), QColor(220, 0, 220)};

// A scale that ends on a round value above the largest one.
double niceCeiling(double v) {
    if (v <= 0) return 1;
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
        for (double k = std::ceil((lo - anchor) / step - 1e-9); anchor + k * step <= hi + 1e-9 * step; ++k)
            ticks << anchor + k * step;
        return ticks;
    }
    const int count = std::max(2, axis.tickCount());
    for (int i = 0; i < count; ++i)
        ticks << lo + (hi - lo) * i / (count - 1);
    return ticks;
}

// The scene height of a value within the plot scaled lo..hi.
double sceneY(const QRectF& plot, double lo, double hi, double v) {
    return plot.bottom() - (v - lo) / std::max(1e-12, hi - lo) * plot.height();
}

} // namespace

LineFit FitLine(const QVector<double>& values) {
    const int n = int(values.size());
    if (n == 0) return {};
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

CurveFit FitCurve(const QVector<double>& values) {
    const int n = int(values.size());
    if (n < 3) {
        const LineFit l = FitLine(values);
        return {l.a, l.b, 0};
    }
    double s[5] = {0, 0, 0, 0, 0}, t[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        double p = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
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
    m_axes = {GraphAxis{}};
    m_annotations.clear();
    m_lines.clear();
    m_pointLabels.clear();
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

void GraphModel::SetShownSubset(int subset) {
    m_shownSubset = std::clamp(subset, 0, std::max(0, SeriesCount() - 1));
    Changed();
}

int GraphModel::PointsInView() const {
    const int points = PointCount();
    return m_inView > 0 ? std::min(m_inView, points) : points;
}

int GraphModel::ScrollPosition() const {
    return std::clamp(m_scrollPos, 0, std::max(0, PointCount() - PointsInView()));
}

void GraphModel::SetTableRows(int rows) {
    m_table.clear();
    m_table.resize(std::max(0, rows));
    Changed();
}

void GraphModel::SetTableText(int row, int col, const QString& text) {
    if (row < 0 || row >= TableRows() || col < 0 || col > 1) return;
    m_table[row][col] = text;
    Changed();
}

QString GraphModel::TableText(int row, int col) const {
    return row >= 0 && row < TableRows() && col >= 0 && col <= 1 ? m_table[row][col] : QString();
}

int GraphModel::AddSeries(const GraphSeries& series) {
    m_series.push_back(series);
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

const GraphAxis& GraphModel::Axis(int i) const {
    static const GraphAxis none;
    return i >= 0 && i < AxisCount() ? m_axes[i] : none;
}

int GraphModel::PointCount() const {
    int n = int(m_pointLabels.size());
    for (const GraphSeries& s : m_series)
        n = std::max(n, int(s.values.size()));
    return n;
}

std::pair<double, double> GraphModel::AxisRange(int i) const {
    const GraphAxis& a = Axis(i);
    if (a.fixed) return {a.min, a.max};
    double lo = 0, hi = 0;
    bool any = false;
    auto cover = [&](double v) {
        lo = any ? std::min(lo, v) : std::min(0.0, v);
        hi = any ? std::max(hi, v) : std::max(0.0, v);
        any = true;
    };
    // Stacked bars reach the sum of their positive values above 0 and of their negative ones below.
    QVector<double> stackUp, stackDown;
    for (int k = 0; k < SeriesCount(); ++k) {
        const GraphSeries& s = m_series[k];
        if (s.axis != i || !SeriesShown(k)) continue;
        if (MethodOf(k) != PlotMethod::StackedBar) {
            for (double v : s.values)
                cover(v);
            continue;
        }
        if (stackUp.size() < s.values.size()) stackUp.resize(s.values.size()), stackDown.resize(s.values.size());
        for (int p = 0; p < s.values.size(); ++p)
            (s.values[p] < 0 ? stackDown[p] : stackUp[p]) += s.values[p];
    }
    for (int p = 0; p < stackUp.size(); ++p) {
        cover(stackUp[p]);
        cover(stackDown[p]);
    }
    if (!any) return {0, 1};
    return {lo < 0 ? -niceCeiling(-lo) : 0, niceCeiling(hi)};
}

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
        y += h + 1;
    }
    double bottom = size.height() - 2;
    if (!m_pointTitle.isEmpty()) {
        QFont f;
        f.setPointSize(9);
        auto* t = scene.addSimpleText(m_pointTitle, f);
        bottom -= t->boundingRect().height();
        t->setPos((size.width() - t->boundingRect().width()) / 2, bottom);
        t->setData(0, u"pointtitle"_s);
    }

    // The window of points drawn: first .. first + shown - 1.
    const int first = ScrollPosition(), shown = PointsInView(), past = first + shown;
    double totalWeight = 0;
    for (const GraphAxis& a : m_axes)
        totalWeight += std::max(0.01, a.weight);
    const double left = 22;
    double top = y;
    const double plotHeight = std::max(10.0, bottom - y);
    for (int ai = 0; ai < AxisCount(); ++ai) {
        const GraphAxis& axis = m_axes[ai];
        const double h = plotHeight * std::max(0.01, axis.weight) / totalWeight;
        const bool lowest = ai == AxisCount() - 1;

        auto* chart = new QChart;
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(2, 2, 6, 2));
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->setData(0, u"plot"_s);
        chart->setData(1, ai);

        auto* xAxis = new QCategoryAxis;
        xAxis->setRange(first - 0.5, std::max(first + 0.5, past - 0.5));
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        QFont small;
        small.setPointSize(7);
        const QFontMetricsF smallMetrics(small);
        // Labels across need room for a few characters each; upright ones only for their height.
        const double labelRoom = m_upright ? smallMetrics.height() + 1 : 36;
        const int room = std::max(1, int((size.width() - left) / labelRoom));
        const int step = std::max(1, (shown + room - 1) / room);
        QStringList used;
        QVector<std::pair<int, QString>> labels;
        double longest = 0;
        for (int p = first; p < past; p += step) {
            QString label = p < m_pointLabels.size() ? m_pointLabels[p] : QString::number(p + 1);
            labels.push_back({p, label});
            longest = std::max(longest, smallMetrics.horizontalAdvance(label));
            while (used.contains(label))
                label += QChar(0x200B);
            used << label;
            xAxis->append(label, p);
        }
        // The axis would shorten upright labels to the width of a category: they are drawn below instead.
        const bool ownLabels = lowest && m_upright;
        xAxis->setLabelsVisible(lowest && !m_upright);
        if (ownLabels) chart->setMargins(QMargins(2, 2, 6, 6 + int(std::ceil(longest))));
        xAxis->setGridLineVisible(m_gridLines == GridBoth || m_gridLines == GridPointOnly);
        xAxis->setLabelsFont(small);
        chart->addAxis(xAxis, Qt::AlignBottom);

        auto* yAxis = new QValueAxis;
        const auto [lo, hi] = AxisRange(ai);
        yAxis->setRange(lo, hi);
        if (axis.step > 0) {
            yAxis->setTickType(QValueAxis::TicksDynamic);
            yAxis->setTickAnchor(0);
            yAxis->setTickInterval(axis.step);
        }
        yAxis->setGridLineVisible(m_gridLines == GridBoth || m_gridLines == GridValueOnly);
        yAxis->setLabelsFont(small);
        // Ticks on round steps, about five of them.
        const double tick = niceCeiling((hi - lo) / 5);
        const double ticks = (hi - lo) / tick;
        if (axis.step <= 0 && std::fabs(ticks - std::round(ticks)) < 1e-9 && ticks <= 10)
            yAxis->setTickCount(int(std::round(ticks)) + 1);
        if (std::floor(axis.step > 0 ? axis.step : tick) == (axis.step > 0 ? axis.step : tick) &&
            std::floor(lo) == lo)
            yAxis->setLabelFormat(u"%d"_s);
        if (axis.step > 0 && axis.minorStep > 0)
            yAxis->setMinorTickCount(std::max(0, int(std::lround(axis.step / axis.minorStep)) - 1));
        QVector<double> labelled;
        if (axis.labelText) {
            // The axis cannot number its lines with other texts: they are drawn beside the plot instead.
            yAxis->setLabelsVisible(false);
            labelled = valueTicks(*yAxis);
            double widest = 0;
            for (double v : labelled)
                widest = std::max(widest, smallMetrics.horizontalAdvance(axis.labelText(v)));
            QMargins margins = chart->margins();
            margins.setLeft(margins.left() + int(std::ceil(widest)) + 4);
            chart->setMargins(margins);
        }
        chart->addAxis(yAxis, Qt::AlignLeft);

        QBarSeries* bars = nullptr;
        QStackedBarSeries* stacked = nullptr;
        int legendEntries = 0;
        auto attach = [&](QAbstractSeries* s) {
            chart->addSeries(s);
            s->attachAxis(xAxis);
            s->attachAxis(yAxis);
        };
        for (int si = 0; si < SeriesCount(); ++si) {
            const GraphSeries& s = m_series[si];
            if (s.axis != ai || !SeriesShown(si)) continue;
            const QColor color = s.color.isValid() ? s.color : kPalette[si % std::size(kPalette)];
            const PlotMethod method = MethodOf(si);
            if (!s.name.isEmpty()) ++legendEntries;
            // The point colours in use, in order of first use; empty when every point has the series colour.
            QVector<QColor> pointColors;
            auto colorAt = [&](int p) {
                const QColor c = s.pointColors.value(p);
                return c.isValid() ? c : color;
            };
            if (!s.pointColors.isEmpty())
                for (int p = 0; p < s.values.size(); ++p)
                    if (!pointColors.contains(colorAt(p))) pointColors << colorAt(p);
            if (method == PlotMethod::Bar && !pointColors.isEmpty()) {
                // One stacked set per colour, each bar in exactly one of them, so every bar keeps its place.
                auto* colored = new QStackedBarSeries;
                colored->setBarWidth(0.8);
                for (const QColor& c : pointColors) {
                    auto* set = new QBarSet(c == pointColors.front() ? s.name : QString());
                    for (int p = 0; p < s.values.size(); ++p)
                        set->append(colorAt(p) == c ? s.values[p] : 0.0);
                    set->setColor(c);
                    set->setBorderColor(c.darker(130));
                    colored->append(set);
                }
                attach(colored);
                for (QLegendMarker* marker : chart->legend()->markers(colored))
                    marker->setVisible(marker->label() == s.name && !s.name.isEmpty());
                continue;
            }
            if (method == PlotMethod::Bar || method == PlotMethod::StackedBar) {
                QAbstractBarSeries* group = nullptr;
                if (method == PlotMethod::Bar) {
                    if (!bars) bars = new QBarSeries;
                    group = bars;
                } else {
                    if (!stacked) stacked = new QStackedBarSeries;
                    group = stacked;
                }
                group->setBarWidth(0.8);
                auto* set = new QBarSet(s.name);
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
                    const LineFit f = FitLine(s.values);
                    if (n > 0) {
                        fit->append(0, f.a);
                        fit->append(n - 1, f.a + f.b * (n - 1));
                    }
                } else {
                    const CurveFit f = FitCurve(s.values);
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
        chart->legend()->setVisible(legendEntries > 1);
        chart->legend()->setAlignment(Qt::AlignTop);
        chart->legend()->setFont(small);

        scene.addItem(chart);
        chart->setGeometry(QRectF(left, top, size.width() - left - 2, h));
        chart->layout()->activate();

        if (ownLabels) {
            const QRectF plot = chart->mapRectToScene(chart->plotArea());
            const double lo = xAxis->min(), span = std::max(1e-9, xAxis->max() - xAxis->min());
            for (const auto& [p, text] : labels) {
                auto* t = scene.addSimpleText(text, small);
                t->setRotation(-90); // reads upwards, ending just below the plot
                const QRectF br = t->boundingRect();
                const double x = plot.left() + (p - lo) / span * plot.width();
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
            t->setPos(2, top + (h + br.width()) / 2);
            t->setData(0, u"axis"_s);
            t->setData(1, ai);
        }
        const QList<QAbstractSeries*> all = chart->series();
        for (const GraphAnnotation& a : m_annotations) {
            if (a.axis != ai || all.isEmpty() || a.x < first - 0.5 || a.x > past - 0.5) continue;
            const QPointF at = chart->mapToPosition(QPointF(a.x, a.y), all.first());
            QFont f;
            f.setPointSize(8);
            auto* t = scene.addSimpleText(a.text, f);
            t->setBrush(a.color);
            t->setPos(chart->mapToScene(at) -
                      QPointF(t->boundingRect().width() / 2, t->boundingRect().height()));
            t->setData(0, u"annotation"_s);
        }
        const QRectF plotRect = chart->mapRectToScene(chart->plotArea());
        if (axis.labelText) addValueLabels(scene, ai, plotRect, lo, hi, labelled);
        addLines(scene, ai, plotRect, lo, hi);
        if (ai == 0 && !m_table.isEmpty()) addTable(scene, plotRect);
        top += h;
    }
}

void GraphModel::addValueLabels(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi,
                                const QVector<double>& ticks) const {
    using namespace Qt::StringLiterals;
    const GraphAxis& a = Axis(axis);
    QFont small;
    small.setPointSize(7);
    for (double v : ticks) {
        auto* t = scene.addSimpleText(a.labelText(v), small);
        const QRectF br = t->boundingRect();
        t->setPos(plot.left() - 4 - br.width(), sceneY(plot, lo, hi, v) - br.height() / 2);
        t->setData(0, u"valuelabel"_s);
        t->setData(1, axis);
        t->setData(2, v);
    }
}

void GraphModel::addLines(QGraphicsScene& scene, int axis, const QRectF& plot, double lo, double hi) const {
    using namespace Qt::StringLiterals;
    for (const GraphLine& l : m_lines) {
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
    const QRectF box(plot.right() - 6 - (widths[0] + gap + widths[1] + 2 * pad), plot.top() + 6,
                     widths[0] + gap + widths[1] + 2 * pad, TableRows() * lineHeight + 2 * pad);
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
    if (QPaintDevice* device = painter.device()) scale = std::max(1.0, device->logicalDpiX() / 96.0);
    QGraphicsScene& scene = SceneFor(rect.size() / scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, rect, scene.sceneRect());
    painter.restore();
}

bool GraphModel::SavePng(const QString& path, const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        Paint(p, QRectF(QPointF(0, 0), size));
    }
    return image.save(path, "PNG");
}

void GraphModel::PrintOn(QPagedPaintDevice& device) const {
    QPainter p;
    if (!p.begin(&device)) return;
    Paint(p, QRectF(0, 0, device.width(), device.height()));
}

bool GraphModel::SavePdf(const QString& path, const QSize& size) const {
    QPdfWriter writer(path);
    if (!writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point),
                                          QPageLayout::Portrait, QMarginsF())))
        return false;
    QPainter p;
    if (!p.begin(&writer)) return false;
    Paint(p, QRectF(0, 0, writer.width(), writer.height()));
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
}

Graph::~Graph() = default;

void Graph::Redraw() {
    m_model.Changed();
    syncScrollBar();
    update();
}

void Graph::SetShownSubset(int subset) {
    m_model.SetShownSubset(subset);
    syncScrollBar();
    update();
}

void Graph::scrollTo(int subset) {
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
    if (!m_model.Windowed()) return;
    const int before = m_model.ScrollPosition();
    m_model.SetScrollPosition(pos);
    const int now = m_model.ScrollPosition();
    syncScrollBar();
    update();
    if (now != before) emit horzScrolled(now);
}

void Graph::syncScrollBar() {
    const bool on = m_model.ScrollingSubsets() && m_model.SeriesCount() > 1;
    const bool horz = m_model.Windowed();
    m_syncing = true;
    m_scrollBar->setRange(0, std::max(0, m_model.SeriesCount() - 1));
    m_scrollBar->setValue(m_model.ShownSubset());
    m_hScrollBar->setRange(0, std::max(0, m_model.PointCount() - m_model.PointsInView()));
    m_hScrollBar->setPageStep(std::max(1, m_model.PointsInView()));
    m_hScrollBar->setValue(m_model.ScrollPosition());
    m_syncing = false;
    const int w = m_scrollBar->sizeHint().width();
    const int hh = horz ? m_hScrollBar->sizeHint().height() : 0;
    m_scrollBar->setGeometry(width() - w, 0, w, height() - hh);
    m_scrollBar->setVisible(on);
    m_hScrollBar->setGeometry(0, height() - hh, width() - (on ? w : 0), hh);
    m_hScrollBar->setVisible(horz);
}

QSize Graph::graphSize() const {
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
        m_scrollBar->value() != m_model.ShownSubset() || m_model.Windowed() == m_hScrollBar->isHidden() ||
        m_hScrollBar->value() != m_model.ScrollPosition())
        syncScrollBar();
    QPainter p(this);
    m_model.Paint(p, QRectF(QPointF(0, 0), QSizeF(graphSize())));
}

void Graph::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown && OnKeyDown(event)) return;
    if (m_model.Windowed() && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        scrollHorzTo(m_model.ScrollPosition() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    if (m_model.ScrollingSubsets() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        scrollTo(m_model.ShownSubset() + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void Graph::wheelEvent(QWheelEvent* event) {
    // A windowed graph scrolls its points (wheel away from the user goes back); otherwise the wheel is
    // the chart's.
    const int notches = event->angleDelta().y() / 120;
    if (!m_model.Windowed() || notches == 0) return QWidget::wheelEvent(event);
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

bool Graph::PointAt(const QPointF& pos, int& series, int& point) const {
    QGraphicsScene& scene = m_model.SceneFor(graphSize());
    for (QGraphicsItem* item : scene.items(pos)) {
        if (item->data(0).toString() != QLatin1String("plot")) continue;
        auto* chart = static_cast<QChart*>(static_cast<QGraphicsWidget*>(item));
        const QPointF local = chart->mapFromScene(pos);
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
            if (series < 0 || d < best) series = s, best = d;
        }
        point = p;
        return series >= 0;
    }
    return false;
}

void Graph::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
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

bool Graph::PrintWithDialog(bool landscape) {
    QPrinter printer;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Graph"));
    if (dialogs().execDialog(dialog) != QDialog::Accepted) return false;
    m_model.PrintOn(printer);
    return true;
}

} // namespace ui
