// Grid looks between a grid and their stored form.
#include "uGridLook.h"

#include "Colors.h"
#include "StringGrid.h"

namespace {

QFont fontOf(const tFontSetting& f, QColor* color) {
    QFont font(f.Name.isEmpty() ? QStringLiteral("Segoe UI") : f.Name);
    if (f.Size > 0) font.setPointSize(f.Size);
    font.setBold(f.Style & 1);
    font.setItalic(f.Style & 2);
    font.setUnderline(f.Style & 4);
    font.setStrikeOut(f.Style & 8);
    if (color) *color = ui::ColorFromTColor(std::uint32_t(f.Color));
    return font;
}

tFontSetting settingOf(const QFont& font, const QColor& color) {
    tFontSetting f;
    f.Name = font.family();
    f.Size = font.pointSize();
    f.Style = quint8((font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
                     (font.strikeOut() ? 8 : 0));
    f.Color = qint32(ui::TColorFromColor(color));
    return f;
}

} // namespace

tGridSettings GridLookOf(const ui::StringGrid& grid) {
    const ui::GridColors& c = grid.Colors();
    tGridSettings look;
    look.Font = settingOf(grid.CellFont(), c.cellText);
    look.FixedFont = settingOf(grid.FixedFont(), c.fixedText);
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

void ApplyGridLook(ui::StringGrid& grid, const tGridSettings& look) {
    ui::GridColors colors = grid.Colors();
    grid.SetCellFont(fontOf(look.Font, &colors.cellText));
    grid.SetFixedFont(fontOf(look.FixedFont, &colors.fixedText));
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
