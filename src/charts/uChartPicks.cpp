// The chart picks record and its mark in number cells.
#include "uChartPicks.h"

#include "TarqNumbers.h"
#include "uData.h"

void InitQindlePicks(tChartPicks& picks, int first, int last) {
    picks = tChartPicks{};
    picks.first = first;
    picks.last = last;
}

QString QindlePickMark(const tChartPicks& picks, int n) {
    const bool shown = ConfigData() ? ConfigData()->ShowQindlePicks : true;
    // The flags cover 0 to 99, so the bounds test must come before the index; number 100 gets
    // blanks.
    if (shown && n >= 0 && n < int(picks.flags.size()) && picks.flags[std::size_t(n)] != 0)
        return QStringLiteral("*");
    return QStringLiteral("  ");
}

QString PickNumberText(int n, const tChartPicks& picks, bool nextHolds) {
    // Number 12, picked and held by the next drawing, reads "+12*"; with neither, blanks stand on
    // both sides.
    return (nextHolds ? QStringLiteral("+") : QStringLiteral("  ")) + TwoDigitText(n) + QindlePickMark(picks, n);
}
