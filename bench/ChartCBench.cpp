// Chart C's recomputation (follow-ups per number and per drawing, runs, followers, window averages, picks
// and the row orders of tabs C and C1) over a million drawings of 6/49 and of keno 20/80; beside each the
// floor: one pass over the same drawings' analysed number bytes. Then a range step with the chart open, from
// its range button to the repainted form, at a million 6/49 drawings and 100 000 keno ones, beside one
// counting pass.
#include "fmChartC.h"
#include "hvhu.h"
#include "uChartC.h"

#include "support/BenchFloor.h"
#include "support/BenchHistory.h"
#include "support/ChartFormBench.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The floor: every analysed number byte of the range read once and counted for its number.
void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

// What the user waits for after a range change, short of painting the grid.
void BM_ChartCRecompute(benchmark::State& state) {
    tHvh& h = LottoOrKeno(state.range(0));
    tChartCStats stats;
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h);
        benchmark::DoNotOptimize(stats.NumberOrder(1, 1).data());
        benchmark::DoNotOptimize(stats.DrawOrder(h, 0, 1).data());
        stats.ComputePicks(h, picks);
        benchmark::DoNotOptimize(picks.PickCount);
    }
}

const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartC; });
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartCRangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, 12, h); }, 9);
    return true;
}();

// Floor and chart alternate per game, so both see the same machine state.
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartCRecompute)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartCRecompute)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
