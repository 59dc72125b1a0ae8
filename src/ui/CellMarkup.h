// The small HTML subset grid cells and hints may hold: laid out into lines of font runs, drawn, or turned
// into Qt rich text for the hint window.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace ui {

// A piece of text drawn in one font and colour; shift moves it down (positive) or up from the baseline.
struct MarkupRun {
    QString text;
    QFont font;
    QColor color;
    int shift = 0;
};

struct MarkupLine {
    std::vector<MarkupRun> runs;
    int width = 0;
    int height = 0;
    int ascent = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

// A cell text read as runs between tags: B, /B, I, /I, BR, FONT FACE/SIZE/COLOR, /FONT, P WIDTH/ALIGN, /P,
// SUB, SUP and their closings; line breaks (CR, LF, CR LF) in the text break lines too. Unknown tags are
// dropped; a "<" without its ">" is plain text.
struct MarkupLayout {
    std::vector<MarkupLine> lines;
    int width = 0; // the widest line, or the P WIDTH value when one was given
    int height = 0;
};

// dpiX turns a P WIDTH in inches into pixels.
MarkupLayout LayoutMarkup(const QString& text, const QFont& font, const QColor& color, Qt::Alignment align,
                          int dpiX = 96);

// Draws the text into the rectangle: each line placed by its alignment with `margin` pixels from the side,
// the block centred vertically when it is lower than the rectangle; clipped to it.
void DrawMarkup(QPainter& painter, const QString& text, const QRect& rect, Qt::Alignment align,
                const QFont& font, const QColor& color, int margin = 2);

// The markup as Qt rich text: runs escaped, styles as spans, line breaks as <br>. The entities &lt;, &gt;
// and &amp; in the text stand for their characters.
QString MarkupToRichText(const QString& text, const QFont& font);

// The text without markup: BR tags become line feeds, every other tag is dropped (StripTags).
QString MarkupToPlain(const QString& text);

} // namespace ui
