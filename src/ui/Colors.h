// Colours given as Windows colour values ($00BBGGRR) become QColor here, in one place.
#pragma once

#include <QColor>
#include <cstdint>

namespace ui {

inline QColor ColorFromTColor(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline std::uint32_t TColorFromColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

} // namespace ui
