// What the tests of charts V and W share: a picks record from chart codes and numbers, the demo 6/49
// history for a look on a real display, and printing a chart into a PDF file through the print dialog.
#pragma once

#include "../charts/ChartFixture.h"
#include "fmPrintReady.h"
#include "hvhPicks.h"

#include "TestEnv.h"

#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <utility>
#include <vector>

namespace scoreboardtest {

// A record made for the range ending at last, holding each code's numbers (for "U" a value of 1 each).
inline tPicksRecord picksRecord(int last, const std::vector<std::pair<char, std::vector<int>>>& sets) {
    tPicksRecord record{};
    picks::SetRecordLast(record, last);
    for (const auto& [code, numbers] : sets) {
        tPickBytes bytes{};
        for (int n : numbers)
            bytes[std::size_t(n)] = 1;
        StoreChartPicks(record, code, bytes);
    }
    return record;
}

// The demo 6/49 history, its range ending one drawing early, ranked from picks of charts 3, 4 and C with
// 33 forced and 2 excluded.
inline bool loadDemoWithPicks(tHvh& h) {
    if (!charttest::LoadDemo649(h)) return false;
    h.RankNumbers(picksRecord(h.RangeLast(), {{'3', {4, 9, 17, 23, 31, 40}},
                                              {'4', {9, 12, 23, 44}},
                                              {'C', {1, 9, 17, 28, 35}},
                                              {'F', {33}},
                                              {'X', {2}}}));
    return true;
}

inline void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Prints the chart into pdf through the print dialog whose title holds dialogTitle.
inline void printToPdf(TChartForm& chart, const QString& dialogTitle, const QString& pdf) {
    testsupport::dialogs().expectForm(dialogTitle, [&](QDialog& d) {
        testsupport::dialogs().expectSaveFile(pdf);
        static_cast<TPrintReady&>(d).BtnPrint->click();
    });
    chart.acPrint->trigger();
}

} // namespace scoreboardtest
