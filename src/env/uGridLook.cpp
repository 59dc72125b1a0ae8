// Grid looks between a grid and their stored form.
#include "uGridLook.h"

#include "Colors.h"
#include "FontRecord.h"
#include "StringGrid.h"

// Copies a grid's look into the settings record and back: the two fonts with their text colours,
// the background, fixed, line, band and selection colours, and the switch for bands. Both
// functions go through the same fields, converting colours and fonts on the way, so a field added
// to one needs its counterpart in the other.
tGridSettings GridLookOf(const ui::StringGrid& grid) {
    const ui::GridColors& c = grid.Colors();
    tGridSettings look;
    look.Font = ui::RecordFromFont(grid.CellFont(), c.cellText);
    look.FixedFont = ui::RecordFromFont(grid.FixedFont(), c.fixedText);
    look.Color = ui::TColorFromColor(c.background);
    look.FixedColor = ui::TColorFromColor(c.fixed);
    look.FixedColorTo = ui::TColorFromColor(c.fixedTo);
    look.LineColor = ui::TColorFromColor(c.line);
    look.Bands = grid.Bands();
    look.BandsColor1 = ui::TColorFromColor(c.band1);
    look.BandsColor2 = ui::TColorFromColor(c.band2);
    look.SelectionColor = ui::TColorFromColor(c.selection);
    look.SelectionColorTo = ui::TColorFromColor(c.selectionTo);
    look.SelectionTextColor = ui::TColorFromColor(c.selectionText);
    return look;
}

// Starts from the grid's present colours, so one the record does not hold keeps its value. The
// font conversions write the text colours into that copy, hence SetColors comes after them.
void ApplyGridLook(ui::StringGrid& grid, const tGridSettings& look) {
    ui::GridColors colors = grid.Colors();
    grid.SetCellFont(ui::FontFromRecord(look.Font, &colors.cellText));
    grid.SetFixedFont(ui::FontFromRecord(look.FixedFont, &colors.fixedText));
    colors.background = ui::ColorFromTColor(look.Color);
    colors.fixed = ui::ColorFromTColor(look.FixedColor);
    colors.fixedTo = ui::ColorFromTColor(look.FixedColorTo);
    colors.line = ui::ColorFromTColor(look.LineColor);
    colors.band1 = ui::ColorFromTColor(look.BandsColor1);
    colors.band2 = ui::ColorFromTColor(look.BandsColor2);
    colors.selection = ui::ColorFromTColor(look.SelectionColor);
    colors.selectionTo = ui::ColorFromTColor(look.SelectionColorTo);
    colors.selectionText = ui::ColorFromTColor(look.SelectionTextColor);
    grid.SetColors(colors);
    grid.SetBands(look.Bands);
}
