// The drawing columns of charts E and G: grids with one column per drawing, whose heading cells show the
// drawing number (every fifth drawing) or "---" turned to read upwards, and whose every fifth column ends
// in a silver line. The grid's OnDrawCell calls PaintDrawingColumnCell; printing uses the same texts with
// the print engine's vertical headings.
#pragma once

#include <QColor>
#include <QString>

class QFont;
class QPainter;
class QRect;

// The heading of drawing d's column: the number when d is a multiple of 5, else "---".
QString DrawingHeadingText(int drawing);
// A heading row tall enough for the turned headings: the width of the file's drawing count and "##".
int TurnedHeadingHeight(const QFont& headingFont, int drawingCount);
// Text turned 90 degrees to read upwards, centred in rect.
void PaintTurnedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                     const QColor& color);
// Over a cell of drawing d's column (row 0 the heading): a silver line 2 pixels wide down the right edge
// of every cell of a fifth drawing, and in the heading row DrawingHeadingText(d) turned.
void PaintDrawingColumnCell(QPainter& painter, const QRect& rect, int row, int drawing,
                            const QFont& headingFont, const QColor& headingColor);
