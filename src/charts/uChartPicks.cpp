// The chart picks record and its mark in number cells.
#include "uChartPicks.h"

#include "uData.h"

void InitQindlePicks(tChartPicks& picks, int first, int last) {
    picks = tChartPicks{};
    picks.first = first;
    picks.last = last;
}

QString QindlePickMark(const tChartPicks& picks, int n) {
    const bool shown = ConfigData() ? ConfigData()->ShowQindlePicks : true;
    if (shown && n >= 0 && n < int(picks.flags.size()) && picks.flags[std::size_t(n)] != 0)
        return QStringLiteral("*");
    return QStringLiteral("  ");
}
