// The small HTML subset of grid cells and hints: layout, drawing, rich text and plain text.
#include "CellMarkup.h"

#include "Colors.h"
#include "TarqUtils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace ui {

namespace {

// The value of NAME="value" inside an upper-cased tag: after the name and "=", trimmed, up to the first
// blank, without a leading double quote and cut at the next one. Empty when the name is absent.
QString attribute(const QString& tag, const QString& upperTag, const QString& name) {
    const qsizetype at = upperTag.indexOf(name);
    if (at < 0) return {};
    // For the tag FONT SIZE="3" COLOR=red and the name SIZE, the scan stops at "=", the rest is
    // cut at the blank to "3" with its quotes, and the quotes are then removed, leaving 3.
    qsizetype i = at + name.size();
    while (i < tag.size() && tag[i] == u' ')
        ++i;
    if (i >= tag.size() || tag[i] != u'=') return {};
    QString value = tag.mid(i + 1).trimmed();
    const qsizetype blank = value.indexOf(u' ');
    if (blank >= 0) value.truncate(blank);
    if (value.startsWith(u'"')) value.remove(0, 1);
    const qsizetype quote = value.indexOf(u'"');
    if (quote >= 0) value.truncate(quote);
    return value;
}

// A size of zero or less leaves the font as it is, since Qt does not accept such point sizes.
void setPoints(QFont& font, qreal points) {
    if (points > 0) font.setPointSizeF(points);
}

// A font whose size was set in pixels reports no point size, so it is converted at 96 dpi: 16
// pixels give 12 points.
qreal pointsOf(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    return font.pixelSize() * 72.0 / 96.0;
}

QColor colorValue(const QString& value) {
    // Values starting with "$" go straight to ColorFromName; others are tried first as Qt colours,
    // which covers names and "#RRGGBB". Only what Qt rejects reaches the lookup at the end, so
    // "clBlue" is looked up there as "Blue".
    if (value.startsWith(u'$')) return ColorFromTColor(ColorFromName(value));
    QColor c(value);
    if (c.isValid()) return c;
    // Colour constants may carry their "cl" prefix ("clBlue").
    const bool prefixed = value.startsWith(QStringLiteral("cl"), Qt::CaseInsensitive);
    return QColor(ColorFromTColor(ColorFromName(prefixed ? value.mid(2) : value)));
}

// Metrics on the device the text is drawn on; the screen's without one.
QFontMetrics metricsOn(const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

struct State {
    QFont font;
    QColor color;
    Qt::Alignment align;
    int shift = 0;
};

// Walks the text: `run` gets each piece of text with the state it is drawn in, `lineBreak` each break,
// `width` a P WIDTH in pixels, `align` a change of the line alignment.
template <class Run, class Break, class Width, class Align>
void walk(const QString& text, const QFont& baseFont, const QColor& baseColor, Qt::Alignment baseAlign,
          int dpiX, const QPaintDevice* device, Run run, Break lineBreak, Width width, Align align) {
    State st{baseFont, baseColor, baseAlign, 0};
    // P and S each have one saved state, not a stack. Both begin as the base state, so a closing
    // tag that comes before any opening one restores the base values.
    Qt::Alignment alignBeforeP = baseAlign;
    State beforeS = st;

    // Splits a stretch without tags at its line breaks and passes on non-empty pieces only: "a",
    // CR, LF, "b" gives a run, one break and a run. Two line feeds in a row give two breaks with
    // no run between them.
    auto emitText = [&](qsizetype from, qsizetype to) {
        qsizetype start = from;
        for (qsizetype i = from; i < to; ++i) {
            const QChar ch = text[i];
            if (ch != u'\r' && ch != u'\n') continue;
            if (i > start) run(text.mid(start, i - start), st);
            lineBreak();
            // The LF of a CR LF pair is stepped over here, otherwise the pair would break the line
            // twice.
            if (ch == u'\r' && i + 1 < to && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
        if (to > start) run(text.mid(start, to - start), st);
    };

    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'<', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
        // Without a complete tag ahead, the whole remainder is text, including a "<" that is never
        // closed.
        if (open < 0 || close < 0) {
            emitText(pos, text.size());
            break;
        }
        emitText(pos, open);
        // The position moves past the tag before the tag is examined, so the early continue for an
        // empty "<>" cannot loop forever.
        pos = close + 1;
        const QString tag = text.mid(open + 1, close - open - 1).trimmed();
        const QString up = tag.toUpper();
        if (up.isEmpty()) continue;
        if (up == u"B") {
            st.font.setBold(true);
        } else if (up[0] == u'B' && up.size() > 1 && up[1] == u'R') {
            lineBreak();
        } else if (up.startsWith(u"/B")) {
            st.font.setBold(false);
        } else if (up == u"I" || up.startsWith(u"I ")) {
            // Accepting only "I" alone or followed by a blank keeps other tags that begin with
            // this letter, such as IMG, from switching italics on.
            st.font.setItalic(true);
        } else if (up.startsWith(u"/I")) {
            st.font.setItalic(false);
        } else if (up.startsWith(u"FONT")) {
            const QString face = attribute(tag, up, QStringLiteral("FACE"));
            if (!face.isEmpty()) st.font.setFamily(face);
            const QString size = attribute(tag, up, QStringLiteral("SIZE"));
            if (!size.isEmpty()) {
                const int n = ParseLooseInteger(size);
                static const int kSizes[] = {8, 10, 12, 14, 16};
                // Sizes 1 to 5 pick from the table and larger numbers are taken as points: SIZE=3
                // gives 12 points, SIZE=9 gives 9 points. Zero and negative numbers change
                // nothing, which also keeps the table index in range.
                if (n > 5)
                    setPoints(st.font, n);
                else if (n > 0)
                    setPoints(st.font, kSizes[n - 1]);
            }
            const QString color = attribute(tag, up, QStringLiteral("COLOR"));
            if (!color.isEmpty()) st.color = colorValue(color);
        } else if (up.startsWith(u"/F")) {
            // Bold and italic have closing tags of their own, so they survive the return to the
            // base font. Face, size and colour go back to the base values, not to those of an
            // enclosing FONT.
            const bool bold = st.font.bold();
            const bool italic = st.font.italic();
            st.font = baseFont;
            st.font.setBold(bold);
            st.font.setItalic(italic);
            st.color = baseColor;
        } else if (up[0] == u'P' && (up.size() == 1 || up[1] == u' ')) {
            const QString w = attribute(tag, up, QStringLiteral("WIDTH"));
            // WIDTH is in inches: 1.5 at 96 dpi reports 144 pixels.
            if (!w.isEmpty()) width(qRound(ParseLooseFloat(w) * dpiX));
            const QString a = attribute(tag, up, QStringLiteral("ALIGN")).toUpper();
            // Saved before ALIGN is applied, so that the closing tag can return to it; a P without
            // a known ALIGN keeps the current alignment.
            alignBeforeP = st.align;
            if (a == u"LEFT")
                st.align = Qt::AlignLeft;
            else if (a == u"RIGHT")
                st.align = Qt::AlignRight;
            else if (a == u"CENTER")
                st.align = Qt::AlignHCenter;
            align(st.align);
        } else if (up.startsWith(u"/P")) {
            st.align = alignBeforeP;
            align(st.align);
        } else if (up[0] == u'S') {
            // The whole state is saved, but the closing tag restores only font, shift and
            // alignment, so a colour set in between stays in force.
            beforeS = st;
            // A 12 point font becomes 9 points. At 3 points or less the result is not positive and
            // setPoints keeps the old size.
            setPoints(st.font, pointsOf(st.font) - 3);
            // SUB moves the line down a third of a line; SUP only makes the text smaller.
            if (up.size() >= 3 && up[2] == u'B') st.shift = metricsOn(beforeS.font, device).height() / 3;
            // This alignment is not reported through the callback; it reaches the layout with the
            // next run and matters only when that run is the first on its line.
            st.align = Qt::AlignLeft;
        } else if (up.startsWith(u"/S")) {
            st.font = beforeS.font;
            st.shift = beforeS.shift;
            st.align = beforeS.align;
        }
    }
}

// Drops vertical flags and falls back to left, so callers can pass a full Qt alignment.
Qt::Alignment horizontal(Qt::Alignment a) {
    return a & Qt::AlignHorizontal_Mask ? a & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}

} // namespace

MarkupLayout LayoutMarkup(const QString& text, const QFont& font, const QColor& color, Qt::Alignment align,
                          int dpiX, const QPaintDevice* device) {
    MarkupLayout layout;
    int pWidth = -1;
    const Qt::Alignment baseAlign = horizontal(align);
    auto newLine = [&](Qt::Alignment a) {
        MarkupLine line;
        line.align = a;
        layout.lines.push_back(line);
    };
    // One line is open from the start, so the run callback has a last line to append to, and an
    // empty text still yields one line of the base font's height.
    newLine(baseAlign);
    Qt::Alignment current = baseAlign;
    walk(
        text, font, color, baseAlign, dpiX, device,
        [&](const QString& piece, const State& st) {
            MarkupLine& line = layout.lines.back();
            // The first run fixes the line's alignment; a P that follows text on the same line
            // takes effect from the next line.
            if (line.runs.empty()) line.align = horizontal(st.align);
            const QFontMetrics fm = metricsOn(st.font, device);
            line.runs.push_back({piece, st.font, st.color, st.shift});
            line.width += fm.horizontalAdvance(piece);
            // The shift is added so that a lowered run still fits: a font height of 15 with a
            // shift of 6 needs 21 pixels.
            line.height = std::max(line.height, fm.height() + std::abs(st.shift));
            line.ascent = std::max(line.ascent, fm.ascent());
        },
        [&] { newLine(current); }, [&](int w) { pWidth = w; }, [&](Qt::Alignment a) { current = a; });
    const QFontMetrics base = metricsOn(font, device);
    for (MarkupLine& line : layout.lines) {
        // A line without runs takes the base font's height, so consecutive breaks leave visible
        // blank lines.
        if (line.height == 0) {
            line.height = base.height();
            line.ascent = base.ascent();
        }
        // Applied after the walk, so the last P WIDTH given holds for every line. With 96 pixels,
        // a line of 120 is counted as 96 and one of 60 stays 60, while the layout is 96 wide.
        if (pWidth >= 0) line.width = std::min(line.width, pWidth);
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    if (pWidth >= 0) layout.width = pWidth;
    return layout;
}

void DrawMarkup(QPainter& painter, const QString& text, const QRect& rect, Qt::Alignment align,
                const QFont& font, const QColor& color, int margin, bool wrap, int dpiX) {
    if (text.isEmpty()) return;
    const QPaintDevice* device = painter.device();
    // Clip, font and pen are the caller's again after restore, which both ways out of this method
    // must call.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const bool plain = !text.contains(u'<') && !text.contains(u'\n') && !text.contains(u'\r');
    // The margin counts on both sides. Plain text that is too wide goes on to the full layout only
    // when wrapping is wanted; otherwise the clip cuts it.
    if (plain && (!wrap || metricsOn(font, device).horizontalAdvance(text) <= rect.width() - 2 * margin)) {
        // Most cells: one line in one font.
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect.adjusted(margin, 0, -margin, 0), horizontal(align) | Qt::AlignVCenter, text);
        painter.restore();
        return;
    }
    if (dpiX <= 0) dpiX = device ? device->logicalDpiX() : 96;
    const MarkupLayout layout = LayoutMarkup(text, font, color, align, dpiX, device);
    // A block of 18 pixels in a rectangle of 40 starts 11 pixels down; a block taller than the
    // rectangle starts at the top, so its end is clipped, not its beginning.
    int y = rect.top() + std::max(0, (rect.height() - layout.height) / 2);
    for (const MarkupLine& line : layout.lines) {
        int x = rect.left() + margin;
        if (line.align & Qt::AlignRight)
            x = rect.right() - line.width - margin;
        else if (line.align & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - line.width) / 2;
        // Holds the height of the row being drawn; after a wrap it becomes that of the wrapped
        // run's font, and the last row's height is added after the runs.
        int lineHeight = line.height;
        for (const MarkupRun& r : line.runs) {
            painter.setFont(r.font);
            painter.setPen(r.color);
            const QFontMetrics fm = metricsOn(r.font, device);
            const int advance = fm.horizontalAdvance(r.text);
            if (!wrap || x + advance <= rect.right() - margin) {
                painter.drawText(x, y + line.ascent + r.shift, r.text);
                x += advance;
                continue;
            }
            // Too long for the rest of the line: word by word, a word that does not fit starts a new line.
            const QStringList words = r.text.split(u' ');
            for (int w = 0; w < words.size(); ++w) {
                // Each word but the last gets back the blank that split removed, so x advances by
                // the full text.
                const QString word = w + 1 < words.size() ? words[w] + u' ' : words[w];
                const int width = fm.horizontalAdvance(word);
                // The fit is tested without the trailing blank, which may pass the edge unseen. A
                // word already at the left margin is drawn even if too wide, since a new row would
                // give it no more room.
                if (x + fm.horizontalAdvance(words[w]) > rect.right() - margin && x > rect.left() + margin) {
                    x = rect.left() + margin;
                    y += lineHeight;
                    lineHeight = fm.height() + std::abs(r.shift);
                }
                painter.drawText(x, y + line.ascent + r.shift, word);
                x += width;
            }
        }
        y += lineHeight;
    }
    painter.restore();
}

QString MarkupToRichText(const QString& text, const QFont& font) {
    QString html;
    // The invalid base colour marks runs without a FONT COLOR; they get no colour style and take
    // on that of the window showing them.
    walk(
        text, font, QColor(), Qt::AlignLeft, 96, nullptr,
        [&](const QString& piece, const State& st) {
            QString style;
            if (st.font.family() != font.family())
                style += QStringLiteral("font-family:'%1';").arg(st.font.family().toHtmlEscaped());
            if (!qFuzzyCompare(pointsOf(st.font), pointsOf(font)))
                style += QStringLiteral("font-size:%1pt;").arg(pointsOf(st.font));
            if (st.font.bold()) style += QStringLiteral("font-weight:bold;");
            if (st.font.italic()) style += QStringLiteral("font-style:italic;");
            if (st.color.isValid()) style += QStringLiteral("color:%1;").arg(st.color.name());
            // Hint texts escape "<", ">" and "&" of their data as entities.
            QString plain = piece;
            plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            // Ampersands come last, so "&amp;lt;" ends as the literal text "&lt;" and is not
            // decoded a second time into "<".
            plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // Blanks that pad (at a line start or after another blank) keep their width; single ones wrap.
            QString escaped;
            QChar before =
                html.endsWith(QStringLiteral("<br>")) || html.isEmpty() ? QChar(u' ') : QChar(u'x');
            for (const QChar ch : plain.toHtmlEscaped()) {
                // Two blanks between words become a normal blank and a fixed one, so the line can
                // still break at the first.
                escaped += ch == u' ' && before == u' ' ? QStringLiteral("&nbsp;") : QString(ch);
                before = ch;
            }
            html += style.isEmpty() ? escaped
                                    : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped);
        },
        [&] { html += QStringLiteral("<br>"); }, [](int) {}, [](Qt::Alignment) {});
    return html;
}

QString MarkupToPlain(const QString& text) {
    // Text without "<" comes back unchanged, line breaks included.
    if (!text.contains(u'<')) return text;
    static const QRegularExpression br(QStringLiteral("<\\s*[bB][rR][^>]*>"));
    QString t = text;
    // BR tags are replaced first because StripTags would drop them and join the lines.
    t.replace(br, QStringLiteral("\n"));
    return StripTags(t);
}

} // namespace ui
