// The ini layer's font record (name, points, style, $00BBGGRR colour) as a QFont and a colour, and back.
#pragma once

#include "cnfigini.h"

#include <QColor>
#include <QFont>

namespace ui {

// An empty name reads as "Segoe UI"; a size of 0 keeps QFont's default.
QFont FontFromRecord(const tFontSetting& record, QColor* color = nullptr);
tFontSetting RecordFromFont(const QFont& font, const QColor& color);

} // namespace ui
