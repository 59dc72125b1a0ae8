// The look of a string grid as the settings store it (tGridSettings), read from a grid and applied to one.
#pragma once

#include "uData.h"

namespace ui {
class StringGrid;
}

tGridSettings GridLookOf(const ui::StringGrid& grid);
void ApplyGridLook(ui::StringGrid& grid, const tGridSettings& look);
