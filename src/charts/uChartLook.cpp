// Chart grid look keys and the column-widths text.
#include "uChartLook.h"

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

std::uint32_t readColor(tConfigData& cfg, const QString& section, const char* key, std::uint32_t def) {
    return std::uint32_t(cfg.GetInteger(section, QLatin1String(key), int(def)));
}

void writeColor(tConfigData& cfg, const QString& section, const char* key, std::uint32_t v, std::uint32_t def) {
    cfg.SetInteger(section, QLatin1String(key), int(v), int(def));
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

tGridSettings ReadChartLook(tConfigData& cfg, const QString& section, const tGridSettings& def) {
    tGridSettings g = def;
    g.Font = cfg.ReadFontRecordLoose(section, QStringLiteral("gridfont"), def.Font);
    g.FixedFont = cfg.ReadFontRecordLoose(section, QStringLiteral("gridfixedfont"), def.FixedFont);
    g.Color = readColor(cfg, section, "gridcolor", def.Color);
    g.FixedColor = readColor(cfg, section, "gridfixedcolor", def.FixedColor);
    g.FixedColorTo = readColor(cfg, section, "gridfixedcolorto", def.FixedColorTo);
    g.LineColor = readColor(cfg, section, "gridlinecolor", def.LineColor);
    g.Bands = cfg.GridBands(section);
    g.BandsColor1 = readColor(cfg, section, "gridBandsColor1", def.BandsColor1);
    g.BandsColor2 = readColor(cfg, section, "gridBandsColor2", def.BandsColor2);
    g.SelectionColor = readColor(cfg, section, "gridselectioncolor", def.SelectionColor);
    g.SelectionColorTo = readColor(cfg, section, "gridselectioncolorto", def.SelectionColorTo);
    return g;
}

void WriteChartLook(tConfigData& cfg, const QString& section, const tGridSettings& look,
                    const tGridSettings& def) {
    cfg.SetFontRecord(section, QStringLiteral("gridfont"), look.Font, def.Font);
    cfg.SetFontRecord(section, QStringLiteral("gridfixedfont"), look.FixedFont, def.FixedFont);
    writeColor(cfg, section, "gridcolor", look.Color, def.Color);
    writeColor(cfg, section, "gridfixedcolor", look.FixedColor, def.FixedColor);
    writeColor(cfg, section, "gridfixedcolorto", look.FixedColorTo, def.FixedColorTo);
    writeColor(cfg, section, "gridlinecolor", look.LineColor, def.LineColor);
    cfg.SetGridBands(section, look.Bands);
    writeColor(cfg, section, "gridBandsColor1", look.BandsColor1, def.BandsColor1);
    writeColor(cfg, section, "gridBandsColor2", look.BandsColor2, def.BandsColor2);
    writeColor(cfg, section, "gridselectioncolor", look.SelectionColor, def.SelectionColor);
    writeColor(cfg, section, "gridselectioncolorto", look.SelectionColorTo, def.SelectionColorTo);
}

QString ColWidthsText(const QList<int>& widths) {
    QStringList items;
    for (qsizetype i = 0; i < widths.size();) {
        qsizetype j = i + 1;
        while (j < widths.size() && widths[j] == widths[i]) ++j;
        const qsizetype run = j - i;
        items << (run >= 2 ? QStringLiteral("%1@%2").arg(run).arg(widths[i]) : QString::number(widths[i]));
        i = j;
    }
    return items.join(QLatin1Char(','));
}

QList<int> ParseColWidths(const QString& text, int colCount) {
    QList<int> widths(std::max(0, colCount), -1);
    qsizetype at = 0;
    // A width of no digits ends the reading, so a damaged value never hides columns.
    auto number = [&](int& v) {
        const qsizetype start = at;
        v = 0;
        while (at < text.size() && text[at].isDigit() && v < 100000) v = v * 10 + text[at++].digitValue();
        return at > start;
    };
    int c = 0;
    while (at < text.size() && c < colCount) {
        int a = 0;
        if (!number(a)) break;
        int n = 1;
        if (at < text.size() && text[at] == QLatin1Char('@')) {
            ++at;
            n = a;
            if (!number(a)) break;
        }
        for (int k = 0; k < n && c < colCount; ++k) widths[c++] = a;
        ++at; // the separator
    }
    return widths;
}
