// Chart grid look keys and the column-widths text.
#include "uChartLook.h"

#include <algorithm>

namespace {

// Colours pass through the settings as signed integers. One with the top bit set, such as
// 0xFF000000, goes in as -16777216 and casts back to the same 32 bits.
std::uint32_t readColor(tConfigData& cfg, const QString& section, const char* key, std::uint32_t def) {
    return std::uint32_t(cfg.GetInteger(section, QLatin1String(key), int(def)));
}

void writeColor(tConfigData& cfg, const QString& section, const char* key, std::uint32_t v,
                std::uint32_t def) {
    cfg.SetInteger(section, QLatin1String(key), int(v), int(def));
}

} // namespace

// Starts from a copy of def, so any field of the look without a key here keeps def's value. The
// key names must stay the same as in WriteChartLook.
tGridSettings ReadChartLook(tConfigData& cfg, const QString& section, const tGridSettings& def) {
    tGridSettings g = def;
    g.Font = cfg.ReadFontRecordLoose(section, QStringLiteral("gridfont"), def.Font);
    g.FixedFont = cfg.ReadFontRecordLoose(section, QStringLiteral("gridfixedfont"), def.FixedFont);
    g.Color = readColor(cfg, section, "gridcolor", def.Color);
    g.FixedColor = readColor(cfg, section, "gridfixedcolor", def.FixedColor);
    g.FixedColorTo = readColor(cfg, section, "gridfixedcolorto", def.FixedColorTo);
    g.LineColor = readColor(cfg, section, "gridlinecolor", def.LineColor);
    // Unlike the other fields, this one does not consult def.
    g.Bands = cfg.GridBands(section);
    g.BandsColor1 = readColor(cfg, section, "gridBandsColor1", def.BandsColor1);
    g.BandsColor2 = readColor(cfg, section, "gridBandsColor2", def.BandsColor2);
    g.SelectionColor = readColor(cfg, section, "gridselectioncolor", def.SelectionColor);
    g.SelectionColorTo = readColor(cfg, section, "gridselectioncolorto", def.SelectionColorTo);
    return g;
}

// Pass the same def here as to ReadChartLook: a value equal to it leaves no key behind, so it
// reads back as whatever default the reader supplies.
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
    // The loop has no step of its own; i jumps to j, the start of the next run, which is at least
    // one further on.
    for (qsizetype i = 0; i < widths.size();) {
        qsizetype j = i + 1;
        while (j < widths.size() && widths[j] == widths[i])
            ++j;
        const qsizetype run = j - i;
        items << (run >= 2 ? QStringLiteral("%1@%2").arg(run).arg(widths[i]) : QString::number(widths[i]));
        i = j;
    }
    return items.join(QLatin1Char(','));
}

QList<int> ParseColWidths(const QString& text, int colCount) {
    // A negative colCount gives an empty list.
    QList<int> widths(std::max(0, colCount), -1);
    qsizetype at = 0;
    // A width of no digits ends the reading, so a damaged value never hides columns. Every digit belongs to
    // the number, however long; the value stops growing at kMaxColWidth, so a damaged width never makes a
    // column (or a form fitted to its grid) wider than any screen.
    auto number = [&](int& v) {
        const qsizetype start = at;
        v = 0;
        while (at < text.size() && text[at].isDigit())
            v = std::min(v * 10 + text[at++].digitValue(), kMaxColWidth);
        return at > start;
    };
    int c = 0;
    while (at < text.size() && c < colCount) {
        int a = 0;
        if (!number(a)) break;
        int n = 1;
        if (at < text.size() && text[at] == QLatin1Char('@')) {
            ++at;
            // The number already read was the count: "3@40" first gives a = 3, which moves to n
            // before a becomes 40. With no digits after the @, the item is dropped whole.
            n = a;
            if (!number(a)) break;
        }
        // "3@40,25" with five columns gives 40, 40, 40, 25, -1. A count of 0 fills nothing, and a
        // count beyond the grid stops at its last column.
        for (int k = 0; k < n && c < colCount; ++k)
            widths[c++] = a;
        // Whatever character stands here is skipped unchecked. A second separator in a row is not,
        // so "40,,25" ends after 40.
        ++at; // the separator
    }
    return widths;
}
