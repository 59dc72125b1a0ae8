// The program-wide tooltip settings: the settings object sets them, the hint window reads them.
#pragma once

#include <QString>

struct tAppHints {
    bool Enabled = true;
    QString FontName = QStringLiteral("segoui");
    int FontSize = 13;
    QString FontColorName = QStringLiteral("White");
    QString BackColorName = QStringLiteral("Blue");
    int Pause = 1000;      // ms before a hint shows
    int HidePause = 20000; // ms a hint stays
};

inline tAppHints& AppHints() {
    static tAppHints hints;
    return hints;
}
