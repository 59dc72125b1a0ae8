// The small HTML subset grid cells and hints may hold: laid out into lines of font runs, drawn, or turned
// into Qt rich text for the hint window. Screen and printer share it: text is measured on the device it is
// drawn on, so a 300 dpi page and a 96 dpi grid lay the same cell out in their own pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace ui {

// A piece of text drawn in one font and colour; shift moves it down from the baseline.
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

// dpiX turns a P WIDTH in inches into pixels. Fonts are measured on the device (the screen when null).
MarkupLayout LayoutMarkup(const QString& text, const QFont& font, const QColor& color, Qt::Alignment align,
                          int dpiX = 96, const QPaintDevice* device = nullptr);

// Draws the text into the rectangle: each line placed by its alignment with `margin` pixels from the side,
// the block centred vertically when it is lower than the rectangle; clipped to it. With wrap, a run that
// passes the right edge is broken at blanks: a word that no longer fits starts a new line one line height
// lower. dpiX for P WIDTH: 0 takes the painter's device resolution.
void DrawMarkup(QPainter& painter, const QString& text, const QRect& rect, Qt::Alignment align,
                const QFont& font, const QColor& color, int margin = 2, bool wrap = false, int dpiX = 0);

// The markup as Qt rich text: runs escaped, styles as spans, line breaks as <br>. The entities &lt;, &gt;
// and &amp; in the text stand for their characters.
QString MarkupToRichText(const QString& text, const QFont& font);

// The text without markup: BR tags become line feeds, every other tag is dropped (StripTags).
QString MarkupToPlain(const QString& text);

} // namespace ui
