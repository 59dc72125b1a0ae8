// Speed of the string grid on 1,000,000 rows: the cell texts of one screen of rows, produced on demand (the
// history grid's sort is timed in HistoryGridSort.cpp).
#include "StringGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 12;
constexpr int kScreenRows = 40;

// Widgets need an application; the benchmarks run without a display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_StringGrid";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A drawing-like row: its sum and its numbers, made from the row number.
int sumOf(int row) {
    return (row * 7919) % 250 + 21;
}

void makeGrid(ui::StringGrid& g) {
    g.BeginUpdate();
    g.SetColCount(kCols);
    g.SetRowCount(kRows + 1);
    g.EndUpdate();
    g.OnGetDisplText = [](int c, int r, QString& text) {
        if (c == 3)
            text = QStringLiteral("%1-%2-<B>%3</B>")
                       .arg(r % 49 + 1, 2, 10, QChar('0'))
                       .arg((r / 7) % 49 + 1, 2, 10, QChar('0'))
                       .arg((r / 3) % 49 + 1, 2, 10, QChar('0'));
        else
            text = QString::number(sumOf(r) + c);
    };
}

void BM_ScreenOfCellTexts(benchmark::State& state) {
    ensureApplication();
    ui::StringGrid g;
    makeGrid(g);
    int top = 1;
    for (auto _ : state) {
        for (int r = top; r < top + kScreenRows; ++r)
            for (int c = 0; c < kCols; ++c)
                benchmark::DoNotOptimize(g.DisplayText(c, r));
        top = (top + 104729) % (kRows - kScreenRows) + 1;
    }
    state.SetItemsProcessed(state.iterations() * kScreenRows * kCols);
}
BENCHMARK(BM_ScreenOfCellTexts)->Unit(benchmark::kMicrosecond);

} // namespace
