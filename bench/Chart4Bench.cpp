// Chart 4 over 1,000,000 drawings of a 6/49 game: building the skip lists and classifying every number by
// its skip pattern, against a plain pass that reads every analysed number of the range once (the floor);
// and one full repaint of view 4a at 1600 x 1000, whose cost must not grow with the range. Then a range step
// with the chart open, from its range button to the repainted form, at a million 6/49 drawings and 100 000
// keno 20/80 ones, beside one counting pass.
#include "fmChart4.h"
#include "fmChart4View.h"
#include "hvhu.h"
#include "uChart4Calc.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "support/BenchHistory.h"
#include "support/ChartFormBench.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The one application of the program, the one the chart forms run in.
void ensureApplication() {
    chartbench::World::Get();
}

constexpr int kDrawings = 1000000;

// 1,000,000 drawings of 6 from 49 plus one bonus number.
tHvh& history() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.drawings = kDrawings, .bonus = 1, .sorted = false});
    return *h;
}

// The floor: one pass over the analysed positions of every drawing of the range.
void BM_PlainPassOverRange(benchmark::State& state) {
    tHvh& h = history();
    h.SetRangeStart(kDrawings - int(state.range(0)) + 1);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int d = h.RangeLast(); d >= h.RangeFirst(); --d) {
            const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
            for (int p = h.FirstPositionInUse() - 1; p < h.LastPositionInUse(); ++p)
                sum += rec[p];
        }
        benchmark::DoNotOptimize(sum);
    }
    h.SetRangeStart(1);
}
BENCHMARK(BM_PlainPassOverRange)->Arg(100000)->Arg(kDrawings)->Unit(benchmark::kMillisecond);

void BM_SkipStatsBuildAndPatterns(benchmark::State& state) {
    tHvh& h = history();
    h.SetRangeStart(kDrawings - int(state.range(0)) + 1);
    tSkipStats stats(&h);
    for (auto _ : state) {
        stats.Build();
        const chart4::tPatternResult r = chart4::ComputePatterns(stats, h, true);
        benchmark::DoNotOptimize(r.PickCount);
    }
    state.counters["hits"] = stats.MaxHits();
    h.SetRangeStart(1);
}
BENCHMARK(BM_SkipStatsBuildAndPatterns)->Arg(100000)->Arg(kDrawings)->Unit(benchmark::kMillisecond);

// One full repaint of view 4a at 1600 x 1000 scrolled to the range end, over the last `range` drawings.
void BM_Repaint4a(benchmark::State& state) {
    ensureApplication();
    tHvh& h = history();
    h.SetRangeStart(kDrawings - int(state.range(0)) + 1);
    tSkipStats stats(&h);
    stats.Build();
    const chart4::tPatternResult patterns = chart4::ComputePatterns(stats, h, true);
    chart4::tViewTexts texts(h, stats,
                             [](int n) { return QStringLiteral("  %1  ").arg(n, 2, 10, QChar(u'0')); });
    texts.Patterns = &patterns;
    TChart4View view;
    tChart4Look look;
    look.CellFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    look.HeadingFont = QFont(QStringLiteral("DejaVu Sans"), 8);
    view.SetLook(look);
    view.SetSource(&texts);
    view.pbox1->resize(1600, 1000);
    view.Setup4a();
    view.Relayout();
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        view.Paint(p, image.size());
    }
    state.counters["columns"] = view.Layout().VisibleColumns;
    h.SetRangeStart(1);
}
BENCHMARK(BM_Repaint4a)->Arg(1000)->Arg(kDrawings)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChart4; });
    chartbench::RegisterWaitOnEachGame(
        "BM_Chart4RangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, 4, h); }, 9);
    return true;
}();

} // namespace
