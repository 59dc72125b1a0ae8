// Font records to QFont and back.
#include "FontRecord.h"

#include "Colors.h"

namespace ui {

// Converts between the ini layer's font record and QFont, packing bold, italic, underline and
// strike-out as flag bits; the colour travels beside the font, since a QFont holds none.
QFont FontFromRecord(const tFontSetting& record, QColor* color) {
    QFont font(record.Name.isEmpty() ? QStringLiteral("Segoe UI") : record.Name);
    if (record.Size > 0) font.setPointSize(record.Size);
    font.setBold(record.Style & fsBold);
    font.setItalic(record.Style & fsItalic);
    font.setUnderline(record.Style & fsUnderline);
    font.setStrikeOut(record.Style & fsStrikeOut);
    if (color) *color = ColorFromTColor(std::uint32_t(record.Color));
    return font;
}

tFontSetting RecordFromFont(const QFont& font, const QColor& color) {
    tFontSetting f;
    f.Name = font.family();
    // pointSize() gives -1 for a font whose size was set in pixels.
    f.Size = font.pointSize();
    f.Style = quint8((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                     (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0));
    f.Color = qint32(TColorFromColor(color));
    return f;
}

} // namespace ui
