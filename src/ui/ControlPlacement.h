// Placing a control beside another, against an edge of its parent, or centred in it (only left moves).
#pragma once

class QWidget;

namespace ui {

// A negative gap puts the control left of the other (left = other's left - width + gap); otherwise right of
// it (left = other's left + other's width + gap).
void PlaceBeside(QWidget* control, const QWidget* other, int gap);
// left = margin from the parent's left edge, or the control's right edge margin pixels from the parent's
// right edge. Nothing happens without a parent when placing from the right.
void PlaceFromEdge(QWidget* control, bool fromLeft, int margin);
// left = (parent's width - width) div 2; nothing happens without a parent.
void CentreInParent(QWidget* control);

} // namespace ui
