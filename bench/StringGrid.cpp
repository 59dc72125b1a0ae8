// Speed of the string grid on 1,000,000 rows: the cell texts of one screen of rows, produced on demand, and
// one screen painted after a scroll, plain and with merged headings in a taller heading row (the history
// grid's sort is timed in HistoryGridSort.cpp).
#include "StringGrid.h"

#include <QApplication>
#include <QImage>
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

// What a user waits for after a scroll: the grid moves and paints one screen (headings, rows, markup).
// Arg 1: two heading rows, the first taller, with merged headings over columns and rows.
void BM_ScreenPaintedAfterScroll(benchmark::State& state) {
    ensureApplication();
    ui::StringGrid g;
    makeGrid(g);
    if (state.range(0) == 1) {
        g.SetFixedRows(2);
        g.SetRowHeight(0, g.DefaultRowHeight() * 2);
        g.SetCell(1, 0, QStringLiteral("<p align=\"center\">Three<br>columns</p>"));
        g.MergeCells(1, 0, 3, 1);
        g.MergeCells(0, 0, 1, 2);
        g.MergeCells(6, 0, 2, 2);
    }
    g.setAttribute(Qt::WA_DontShowOnScreen);
    g.resize(1000, 40 * g.DefaultRowHeight());
    g.show();
    QImage image(g.size(), QImage::Format_RGB32);
    int top = 2;
    for (auto _ : state) {
        g.SetTopRow(top);
        g.render(&image);
        top = (top + 104729) % (kRows - kScreenRows) + 2;
    }
    state.counters["rows"] = g.VisibleRowCount();
}
BENCHMARK(BM_ScreenPaintedAfterScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
