// Chart 4's painted views 4a and 4b: measuring, scrolling, painting the visible cells, keys, wheel, hints.
#include "fmChart4View.h"

#include "HintWindow.h"
#include "hvhu.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

using namespace chart4;

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0x00);

int textWidth(const QFont& f, const QString& text) {
    return QFontMetrics(f).horizontalAdvance(text);
}
int textHeight(const QFont& f) {
    return QFontMetrics(f).height();
}

QFont boldOf(QFont f) {
    f.setBold(true);
    return f;
}

// A size of zero or less leaves the font as it is, since QFont accepts only positive point sizes.
QFont sized(QFont f, int points) {
    if (points > 0) f.setPointSize(points);
    return f;
}

// The colours run from top to bottom, `from` at the upper edge and `to` at the lower.
void gradient(QPainter& p, const QRect& r, const QColor& from, const QColor& to) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(r, g);
}

// Text placed in a cell: right-aligned `inset` pixels from the right, or centred (inset < 0).
void cellText(QPainter& p, const QRect& r, const QString& text, int inset) {
    // A positive inset moves only the right edge inwards, so right-aligned text ends that many
    // pixels before the cell's edge.
    const QRect inner = inset < 0 ? r : r.adjusted(0, 0, -inset, 0);
    p.drawText(inner, Qt::AlignVCenter | (inset < 0 ? Qt::AlignHCenter : Qt::AlignRight), text);
}

} // namespace

TChart4View::TChart4View(QWidget* parent) : QWidget(parent), m_hint(std::make_unique<ui::HintWindow>()) {
    setObjectName(QStringLiteral("Chart4View"));
    pbox1 = new QWidget(this);
    pbox1->setObjectName(QStringLiteral("pbox1"));
    pbox1->setMouseTracking(true);
    // Qt does not erase an opaque widget before it paints, so Paint has to cover the whole area,
    // even when there is nothing to show.
    pbox1->setAttribute(Qt::WA_OpaquePaintEvent);
    // pbox1 is a plain QWidget; its painting, mouse and wheel events are handled in eventFilter.
    pbox1->installEventFilter(this);
    // Neither pbox1 nor the scroll bars take the focus, so key presses go to this widget and reach
    // HandleKey.
    pbox1->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    sbVert = new QScrollBar(Qt::Vertical, this);
    sbVert->setObjectName(QStringLiteral("sbVert"));
    sbVert->setPageStep(10);
    sbHorz = new QScrollBar(Qt::Horizontal, this);
    sbHorz->setObjectName(QStringLiteral("sbHorz"));
    sbVert->setFocusPolicy(Qt::NoFocus);
    sbHorz->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(pbox1, 0, 0);
    grid->addWidget(sbVert, 0, 1);
    grid->addWidget(sbHorz, 1, 0);

    // Any scroll, by mouse or by code, recomputes the layout. applyScrollBars blocks these signals
    // while it writes the bars, or Relayout would call itself.
    connect(sbVert, &QScrollBar::valueChanged, this, [this] { Relayout(); });
    connect(sbHorz, &QScrollBar::valueChanged, this, [this] { Relayout(); });
    m_hintTimer.setSingleShot(true);
    connect(&m_hintTimer, &QTimer::timeout, this, &TChart4View::showHintNow);
}

TChart4View::~TChart4View() = default;

// The pointer is kept without a copy, so the texts must outlive their use here. Clearing m_ready
// paints plain silver until Setup4a or Setup4b has measured for the new source.
void TChart4View::SetSource(const tViewTexts* texts) {
    m_texts = texts;
    m_ready = false;
}

// This only stores the look. Column and row sizes are measured from its fonts in Setup4a and
// Setup4b, so a changed font needs one of them to run again.
void TChart4View::SetLook(const tChart4Look& look) {
    m_look = look;
}

void TChart4View::SetLines(bool horz, bool vert, bool bands) {
    m_horzLines = horz;
    m_vertLines = vert;
    m_bands = bands;
    // Only 4a reserves the extra pixel, and only with horizontal lines on; 4b keeps 0, as Setup4b
    // sets it.
    m_metrics.LineExtra = m_mode == View4a && horz ? 1 : 0;
    pbox1->update();
}

// Measures the fonts into m_metrics, puts the horizontal bar at its maximum and lays out the view.
// The texts, look and line settings must be in place first, because the widths depend on them. The
// vertical position is kept, unlike in Setup4b.
void TChart4View::Setup4a() {
    m_mode = View4a;
    m_ready = false;
    if (!m_texts) return;
    const QFont& cell = m_look.CellFont;
    const tSkipStats& stats = m_texts->Stats();
    const int count = m_texts->History().DrawingCount();
    tViewMetrics& m = m_metrics;
    // The drawing labels are turned by 90 degrees, so the width of a text sets the height of the
    // heading row. With 1500 drawings it is the width of "-- 1500".
    m.HeaderHeight = textWidth(cell, QStringLiteral("-- ") + QString::number(count));
    m.RowHeight = std::max(1, textHeight(cell));
    m.LineExtra = m_horzLines ? 1 : 0;
    const QFont head = sized(m_look.HeadingFont, m_look.HeadingFont.pointSize());
    const QFont bold = boldOf(head);
    m.HitsWidth = textWidth(bold, QStringLiteral("9HITS")) + 1;
    m.NumberWidth = m_texts->ShowHits ? textWidth(bold, QStringLiteral("+9999"))
                                      : textWidth(bold, QStringLiteral("+99*")) + 1;
    // The column must hold both its heading and a number as long as the drawing count with one
    // character to spare: a count of 1500 has four digits, so "#####" is measured.
    m.OutWidth = std::max(textWidth(head, QStringLiteral("OUT9")) + 1,
                          textWidth(head, QString(QString::number(count).size() + 1, u'#')));
    m.FixedWidth = m.HitsWidth + m.NumberWidth + m.OutWidth + 1;
    m.CellWidth = std::max(1, textWidth(cell, QStringLiteral("X")) + 3);
    {
        const QSignalBlocker block(sbHorz);
        // The maximum comes before the value, because a scroll bar clamps a value to its current
        // range.
        sbHorz->setMaximum(stats.RangeCount());
        sbHorz->setValue(stats.RangeCount());
    }
    // Relayout returns at once while m_ready is false, so the flag has to be set before the call
    // below.
    m_ready = true;
    SetGuide(0);
    Relayout();
}

// The counterpart of Setup4a for the skips view: two fixed columns instead of three, headings that
// are not turned, and both scroll positions set anew.
void TChart4View::Setup4b() {
    m_mode = View4b;
    m_ready = false;
    if (!m_texts) return;
    const QFont& cell = m_look.CellFont;
    tViewMetrics& m = m_metrics;
    m.RowHeight = m.HeaderHeight = textHeight(cell) + 2;
    m.LineExtra = 0;
    const QFont bold = boldOf(m_look.HeadingFont);
    m.HitsWidth = textWidth(bold, QStringLiteral("HITS ")) + 1;
    m.NumberWidth = m_texts->ShowHits ? textWidth(bold, QStringLiteral("+####*"))
                                      : textWidth(bold, QStringLiteral("+##*")) + 1;
    m.OutWidth = 0;
    m.FixedWidth = m.HitsWidth + m.NumberWidth;
    // Headings are drawn in the heading font and skips in the cell font, so the wider of the two
    // measures decides; the 1 keeps the width positive.
    m.CellWidth =
        std::max({1, textWidth(cell, QStringLiteral(" ###")), textWidth(bold, QStringLiteral(" ###"))});
    {
        const QSignalBlocker blockV(sbVert);
        const QSignalBlocker blockH(sbHorz);
        sbVert->setValue(0);
        sbHorz->setMaximum(m_texts->Stats().MaxHits());
        sbHorz->setValue(m_texts->Stats().MaxHits());
    }
    m_ready = true;
    Relayout();
}

// Takes the bars' positions and pbox1's size, lets the layout function of the current mode work
// out what is visible, and writes the resulting ranges and positions back to the bars. Painting,
// cell texts and hints all read m_layout, so whatever moves or resizes the view must end up here.
void TChart4View::Relayout() {
    if (!m_ready || !m_texts) return;
    const tSkipStats& stats = m_texts->Stats();
    const QSize size = pbox1->size();
    m_layout = m_mode == View4a
                   ? Layout4a(m_metrics, size.width(), size.height(), sbVert->value(), sbHorz->value(),
                              stats.Highest(), stats.RangeStart(), stats.RangeCount(), sbVert->pageStep(),
                              sbHorz->pageStep())
                   : Layout4b(m_metrics, size.width(), size.height(), sbVert->value(), sbHorz->value(),
                              stats.Highest(), stats.MaxHits(), sbVert->pageStep(), sbHorz->pageStep());
    applyScrollBars();
    pbox1->update();
}

void TChart4View::applyScrollBars() {
    const QSignalBlocker blockV(sbVert);
    const QSignalBlocker blockH(sbHorz);
    // The range is set before the value, or the new position would be clamped to the old range.
    sbVert->setRange(0, m_layout.VertMax);
    sbVert->setPageStep(m_layout.VertLarge);
    sbVert->setValue(m_layout.VertPos);
    sbHorz->setRange(0, m_layout.HorzMax);
    sbHorz->setPageStep(m_layout.HorzLarge);
    sbHorz->setValue(m_layout.HorzPos);
}

void TChart4View::keyPressEvent(QKeyEvent* event) {
    // A key with a modifier, or one HandleKey does not know, is ignored so that Qt offers it to
    // the parent widget.
    if (event->modifiers() == Qt::NoModifier && HandleKey(event->key()))
        event->accept();
    else
        event->ignore();
}

void TChart4View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

// The column counts from 0 at the first drawing column, leaving out the three fixed ones. It is a
// place on the screen: scrolling does not change it, so the guide stays put while the drawings
// move under it.
void TChart4View::SetGuide(int column) {
    m_guide = column;
    pbox1->update();
}

void TChart4View::SetHideGuide(bool hide) {
    m_hideGuide = hide;
    pbox1->update();
}

// Moves a scroll bar and lays out again. A known key returns true even when the bar is already at
// its end, so it is not passed on.
bool TChart4View::HandleKey(int key) {
    // The target is clamped to the bar: PageUp at position 3 asks for -7 and lands on 0.
    auto move = [](QScrollBar* bar, int to) { bar->setValue(std::clamp(to, 0, bar->maximum())); };
    const bool a = m_mode == View4a;
    switch (key) {
    case Qt::Key_PageUp:
        move(sbVert, sbVert->value() - 10);
        break;
    case Qt::Key_PageDown:
        move(sbVert, sbVert->value() + 10);
        break;
    case Qt::Key_Up:
        move(sbVert, sbVert->value() - 1);
        break;
    case Qt::Key_Down:
        move(sbVert, sbVert->value() + 1);
        break;
    case Qt::Key_Left:
        move(sbHorz, sbHorz->value() - 1);
        break;
    case Qt::Key_Right:
        move(sbHorz, sbHorz->value() + 1);
        break;
    case Qt::Key_Home:
        // Home and End are swapped between the views. In 4a Home goes to the maximum, where
        // Setup4a starts; in 4b it goes to 0.
        move(sbHorz, a ? sbHorz->maximum() : 0);
        break;
    case Qt::Key_End:
        move(sbHorz, a ? 0 : sbHorz->maximum());
        break;
    default:
        return false;
    }
    Relayout();
    return true;
}

// Positive steps scroll towards the top. Ctrl jumps to either end and takes precedence over Shift,
// which makes each step ten rows: two steps up with Shift go from 25 to 5.
void TChart4View::Wheel(int steps, Qt::KeyboardModifiers mods) {
    if (steps == 0) return;
    if (mods & Qt::ControlModifier)
        sbVert->setValue(steps > 0 ? 0 : sbVert->maximum());
    else
        sbVert->setValue(
            std::clamp(sbVert->value() - (mods & Qt::ShiftModifier ? 10 : 1) * steps, 0, sbVert->maximum()));
    Relayout();
}

// ---- Cells ----

tCell TChart4View::CellAt(const QPoint& pos) const {
    // The hit test gets pbox1's width, just as painting gets its width for placing the columns. A
    // negative Col means that no cell was hit.
    const int w = pbox1->width();
    return m_mode == View4a ? HitTest4a(m_metrics, w, pos.x(), pos.y())
                            : HitTest4b(m_metrics, w, pos.x(), pos.y());
}

// Column and row are places on the screen, heading row and fixed columns included; m_layout turns
// them into numbers and drawings.
QString TChart4View::CellText(int col, int row) const {
    if (!m_texts) return {};
    return m_mode == View4a ? m_texts->Cell4a(m_layout, col, row) : m_texts->Cell4b(m_layout, col, row);
}

QString TChart4View::CellHint(int col, int row) const {
    if (!m_texts) return {};
    return m_mode == View4a ? m_texts->Hint4a(m_layout, col, row) : m_texts->Hint4b(m_layout, col, row);
}

QString TChart4View::HintAt(const QPoint& pos) const {
    if (!m_ready || !pbox1->rect().contains(pos)) return {};
    const tCell cell = CellAt(pos);
    return CellHint(cell.Col, cell.Row);
}

// ---- Painting ----

void TChart4View::Paint(QPainter& p, const QSize& size) const {
    // Before a Setup call has finished there is no valid layout, yet the opaque widget still has
    // to be filled.
    if (!m_ready || !m_texts) {
        p.fillRect(QRect(QPoint(), size), kSilver);
        return;
    }
    if (m_mode == View4a)
        paint4a(p, size);
    else
        paint4b(p, size);
}

// Paints row by row, then cell by cell, from the left edges given by CellLeft4a. Row 0 is the
// heading and columns 0 to 2 are fixed. Each cell gets its background, then its text, then its
// lines, so that the lines stay on top.
void TChart4View::paint4a(QPainter& p, const QSize& size) const {
    const tViewMetrics& m = m_metrics;
    const tViewLayout& l = m_layout;
    const int W = size.width();
    const int H = m_texts->Stats().Highest();
    const QFont& cellFont = m_look.CellFont;
    const QFont head = m_look.HeadingFont;
    const QFont headBold = boldOf(head);
    QFont turned = head;
    turned.setPointSize(std::max(1, head.pointSize() - 1));
    // The guide is stored without the three fixed columns, so 3 is added; -1 matches no column and
    // hides it.
    const int guideCol = m_hideGuide ? -1 : m_guide + 3;
    p.fillRect(QRect(QPoint(), size), m_look.Band1);

    for (int i = 0; i <= l.VisibleRows + 1; ++i) {
        const int top = i == 0 ? 0 : m.HeaderHeight + (i - 1) * m.RowHeight;
        const int height = i == 0 ? m.HeaderHeight : m.RowHeight;
        // Row 1 shows FirstNumber: with FirstNumber 5, row 3 shows number 7.
        const int n = l.FirstNumber + i - 1;
        // Past the highest number the rest of the height is filled once, and no further rows are
        // needed.
        if (i > 0 && n > H) {
            p.fillRect(QRect(0, top, W, size.height() - top), kSilver);
            break;
        }
        // The text line of the heading row sits at its bottom.
        const QRect textBand(0, i == 0 ? m.HeaderHeight - m.RowHeight : top, W, m.RowHeight);
        for (int c = 0; c <= l.VisibleColumns + 1; ++c) {
            const bool fixed = c < 3;
            const int widths[3] = {m.HitsWidth, m.NumberWidth, m.OutWidth};
            const int left = CellLeft4a(m, W, c);
            // The cell is stretched to the left only, over the gap to its neighbour. With left 100
            // and CellWidth 12, a body cell starts at 98 and is 14 wide, so it still ends at pixel
            // 111.
            const int widen = fixed ? 1 : (i == 0 ? 3 : 2);
            const QRect r(left - widen, top, (fixed ? widths[c] + m.LineExtra : m.CellWidth) + widen, height);
            // Cells that lie wholly beyond the left edge are skipped before their text is fetched.
            if (r.right() < 0) continue;
            const bool guide = c == guideCol;
            if (i == 0 || fixed) {
                if (guide)
                    gradient(p, r, Qt::white, kYellow);
                else
                    gradient(p, r, m_look.Heading, m_look.HeadingTo);
            } else {
                const bool second = m_bands && i % 2 == 0;
                // The guide colour wins over the bands. Bands follow the screen row and not the
                // number, so they stand still while the numbers scroll.
                p.fillRect(r, guide                             ? kYellow
                              : second && !m_look.HideGridBands ? m_look.Band2
                                                                : m_look.Band1);
            }
            const QString text = m_texts->Cell4a(l, c, i);
            p.setPen(guide ? QColor(Qt::black) : m_look.Text);
            if (i == 0 && !fixed) {
                if (!text.isEmpty()) {
                    // Turned labels are too close together to write each one out, so odd columns
                    // (3, 5, 7) carry the text and even ones only the dashes.
                    const QString label = c % 2 == 1 ? QStringLiteral("--") + text + QStringLiteral("   ")
                                                     : QStringLiteral("--");
                    p.save();
                    p.setFont(turned);
                    const QFontMetrics fm(turned);
                    // After the turn the text runs upwards from the bottom of the heading, and x
                    // places its baseline. With r.left() 97, width 15, font height 11 and ascent
                    // 9, that is 97 + 2 + 2 + 9 = 110.
                    p.translate(r.left() + 2 + (r.width() - fm.height()) / 2 + fm.ascent(),
                                m.HeaderHeight - 1);
                    p.rotate(-90);
                    p.drawText(QPoint(0, 0), label);
                    p.restore();
                }
            } else if (!text.isEmpty()) {
                // In the heading row the fixed columns write on the bottom line: a heading 40 high
                // with rows of 12 puts their text at 28.
                const QRect tr(r.left(), textBand.top(), r.width(), m.RowHeight);
                if (fixed) {
                    p.setFont(text.contains(u'*') ? headBold : head);
                    cellText(p, tr, text, c == 1 ? 2 : 4);
                } else {
                    p.setFont(cellFont);
                    // The stretch is taken off again, so the mark is centred in the cell proper.
                    cellText(p, tr.adjusted(widen, 0, 0, 0), text, -1);
                }
            }
            if (fixed) {
                p.setPen(kGrey);
                p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            } else if (i > 0) {
                p.setPen(kSilver);
                // Row 1 is left out because its top edge already borders the heading.
                if (m_horzLines && i >= 2) p.drawLine(r.left(), r.top(), r.right(), r.top());
                // The line stands at the right edge of the first drawing column and of every fifth
                // one after it: columns 3, 8, 13.
                if (m_vertLines && (c - 3) % 5 == 0) p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            }
        }
    }
}

// Works like paint4a, with two fixed columns, no guide and cells that are not stretched. A cell
// without a skip is shown in silver, so the end of a number's record can be seen.
void TChart4View::paint4b(QPainter& p, const QSize& size) const {
    const tViewMetrics& m = m_metrics;
    const tViewLayout& l = m_layout;
    const int W = size.width();
    const int H = m_texts->Stats().Highest();
    const QFont head = m_look.HeadingFont;
    const QFont headBold = boldOf(head);
    p.fillRect(QRect(QPoint(), size), m_look.Band1);

    for (int i = 0; i <= l.VisibleRows + 1; ++i) {
        const int top = i == 0 ? 0 : m.HeaderHeight + (i - 1) * m.RowHeight;
        const int n = l.FirstNumber + i - 1;
        if (i > 0 && n > H) {
            p.fillRect(QRect(0, top, W, size.height() - top), kSilver);
            p.setPen(Qt::black);
            p.drawLine(0, top, W, top);
            break;
        }
        // The checks run from left to right, so Picked is read only when there are patterns and
        // the number is within 1 to 100.
        const bool picked =
            i > 0 && m_texts->Patterns && n <= 100 && m_texts->Patterns->Picked[std::size_t(n)];
        for (int c = 0; c <= l.VisibleColumns + 1; ++c) {
            const bool fixed = c < 2;
            const int left = CellLeft4b(m, W, c);
            const QRect r(left, top,
                          c == 0   ? m.HitsWidth
                          : c == 1 ? m.NumberWidth
                                   : m.CellWidth,
                          i == 0 ? m.HeaderHeight : m.RowHeight);
            if (r.right() < 0) continue;
            const QString text = m_texts->Cell4b(l, c, i);
            const bool skipCell = i > 0 && !fixed;
            if (!skipCell)
                gradient(p, r, m_look.Heading, m_look.HeadingTo);
            else if (text.isEmpty())
                p.fillRect(r, kSilver);
            else
                p.fillRect(r, m_bands && i % 2 == 0 && !m_look.HideGridBands ? m_look.Band2 : m_look.Band1);
            if (skipCell) {
                // Longer skips get a smaller font to fit the same column, but not below 6 points.
                // With a 10 point cell font, "12" is drawn at 8 and "123" at 6.
                const int shrink = text.size() >= 3 ? 5 : 2;
                p.setFont(sized(m_look.CellFont, std::max(6, m_look.CellFont.pointSize() - shrink)));
            } else {
                p.setFont(c == 1 && picked ? headBold : head);
            }
            p.setPen(m_look.Text);
            if (!text.isEmpty()) cellText(p, r, text, c == 1 ? -1 : c == 0 ? 4 : 5);
            // Empty cells are silver themselves, so their lines are white to remain visible.
            p.setPen(!skipCell ? kGrey : text.isEmpty() ? QColor(Qt::white) : kSilver);
            if (!skipCell || m_horzLines) p.drawLine(r.left(), r.top(), r.right() - 2, r.top());
            // Column 2 holds the first skip, so the lines fall after the fifth and tenth skips, at
            // columns 6 and 11. Fixed columns have theirs regardless of the setting.
            if (fixed || (m_vertLines && (c - 1) % 5 == 0))
                p.drawLine(r.right() - 2, r.top(), r.right() - 2, r.bottom());
        }
    }
}

// ---- Events ----

bool TChart4View::eventFilter(QObject* watched, QEvent* event) {
    if (watched != pbox1) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        // The flag stops a paint event that arrives during painting from opening a second painter
        // on pbox1.
        if (m_painting) return true;
        m_painting = true;
        QPainter p(pbox1);
        Paint(p, pbox1->size());
        m_painting = false;
        // Returning true keeps the event from pbox1, so nothing is painted over the result.
        return true;
    }
    case QEvent::Resize:
        // Relayout measures pbox1, which the grid sizes separately from this widget, so its own
        // resize has to be followed too.
        Relayout();
        break;
    case QEvent::MouseButtonPress:
        mousePressed(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Leave:
        m_hintTimer.stop();
        m_hint->HideHint();
        // A null point means that no hint is pending: showHintNow then does nothing, and the next
        // move starts afresh.
        m_hintPoint = QPoint();
        break;
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        // One wheel notch is 120 units, so 240 gives two steps; finer movements count as a full
        // step, -30 as one step down.
        Wheel(w->angleDelta().y() / 120 != 0 ? w->angleDelta().y() / 120 : (w->angleDelta().y() > 0 ? 1 : -1),
              w->modifiers());
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TChart4View::mousePressed(QMouseEvent* e) {
    const tCell cell = CellAt(e->position().toPoint());
    m_hint->HideHint();
    const int fixedCols = m_mode == View4a ? 3 : 2;
    if (e->button() == Qt::RightButton && e->modifiers() == Qt::NoModifier) {
        // The heading row and the fixed columns count as heading. The result is stored and also
        // handed to OnRightClick, if one is set.
        m_headingClicked = cell.Col >= 0 && (cell.Row == 0 || cell.Col < fixedCols);
        if (OnRightClick) OnRightClick(m_headingClicked);
    }
    if (cell.Col < 0) return;
    // Any mouse button moves the guide, so a right click does so too, after its handler has
    // returned.
    if (m_mode == View4a && cell.Col >= 3) SetGuide(cell.Col - 3);
}

void TChart4View::mouseMoved(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Small movements leave the hint and its timer alone. From (100, 50), moving to (105, 45)
    // changes nothing, while (106, 50) hides the hint and starts the wait again.
    if (!m_hintPoint.isNull() && std::abs(pos.x() - m_hintPoint.x()) <= 5 &&
        std::abs(pos.y() - m_hintPoint.y()) <= 5)
        return;
    // Far enough from the last hint's point: the next hint is for the cell under the cursor.
    m_hint->HideHint();
    m_hintPoint = pos;
    if (m_showHints) m_hintTimer.start(m_hint->Settings().pauseMs);
}

void TChart4View::showHintNow() {
    if (m_hintPoint.isNull()) return;
    // The text is looked up when the timer fires, so it matches the layout at that moment, even if
    // the view was scrolled during the wait.
    m_hint->ShowHint(HintAt(m_hintPoint), pbox1->mapToGlobal(m_hintPoint));
}
