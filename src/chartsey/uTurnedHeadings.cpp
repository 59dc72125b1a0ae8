// Turned headings and fifth-drawing lines of the drawing columns.
#include "uTurnedHeadings.h"

#include "TarqNumbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

// Decorates a grid's drawing columns with headings turned to read upwards and a silver line at
// every fifth one. PaintDrawingColumnCell draws the line first and, in row 0, hands the heading's
// text to PaintTurnedText, while TurnedHeadingHeight measures the row these headings need. Both
// painting functions restore the painter's state.
QString DrawingHeadingText(int drawing) {
    return drawing % 5 == 0 ? FormatInteger(drawing) : QStringLiteral("---");
}

int TurnedHeadingHeight(const QFont& headingFont, int drawingCount) {
    // Measured along the text, because turning makes its width the row's height.
    return QFontMetrics(headingFont).horizontalAdvance(FormatInteger(drawingCount) + QStringLiteral("##"));
}

void PaintTurnedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                     const QColor& color) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.setClipRect(rect, Qt::IntersectClip);
    // Turned a quarter to the left about the cell's centre: the cell's height becomes the text's width.
    painter.translate(QRectF(rect).center());
    painter.rotate(-90);
    // The origin is now the cell's centre, with width and height swapped: a cell 20 wide and 60
    // high gives (-30, -10, 60, 20).
    const QRectF turned(-rect.height() / 2.0, -rect.width() / 2.0, rect.height(), rect.width());
    painter.drawText(turned, Qt::AlignCenter, text);
    painter.restore();
}

void PaintDrawingColumnCell(QPainter& painter, const QRect& rect, int row, int drawing,
                            const QFont& headingFont, const QColor& headingColor) {
    if (drawing % 5 == 0) {
        painter.save();
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
        const int x = rect.right();
        painter.drawLine(x, rect.top(), x, rect.bottom());
        painter.restore();
    }
    if (row == 0) PaintTurnedText(painter, rect, DrawingHeadingText(drawing), headingFont, headingColor);
}
