// Placing controls beside each other and inside their parent.
#include "ControlPlacement.h"

#include <QWidget>

namespace ui {

namespace {
// Moves a widget sideways to a place worked out from a neighbour or its parent, always through one
// helper that keeps the vertical position. Null controls are ignored.
void moveLeft(QWidget* control, int left) {
    control->move(left, control->y());
}
} // namespace

void PlaceBeside(QWidget* control, const QWidget* other, int gap) {
    if (!control || !other) return;
    // With the other at 100 and 50 wide, a control 30 wide goes to 65 for gap -5 and to 155 for
    // gap 5. Both need the same parent, as positions are relative to it.
    moveLeft(control, gap < 0 ? other->x() - control->width() + gap : other->x() + other->width() + gap);
}

void PlaceFromEdge(QWidget* control, bool fromLeft, int margin) {
    if (!control) return;
    if (fromLeft)
        moveLeft(control, margin);
    else if (const QWidget* parent = control->parentWidget())
        moveLeft(control, parent->contentsRect().width() - control->width() - margin);
}

void CentreInParent(QWidget* control) {
    if (!control) return;
    if (const QWidget* parent = control->parentWidget())
        moveLeft(control, (parent->width() - control->width()) / 2);
}

} // namespace ui
