// Chart 7's recomputation (groups, expectations, ratios, ranks, picks and the orders its views show) over a
// million drawings of 6/49 and of keno 20/80; beside each the floor: one pass over the same drawings'
// analysed number bytes.
#include "hvhu.h"
#include "uChart7.h"

#include "support/BenchFloor.h"
#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The floor: every analysed number byte of the range read once and counted for its number.
void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

// What the user waits for after a range change, short of painting the grid.
void BM_Chart7Recompute(benchmark::State& state) {
    tHvh& h = LottoOrKeno(state.range(0), false);
    tChart7Stats stats;
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h);
        stats.ComputePicks(h, picks);
        for (int g = 0; g < tChart7Stats::kGroups; ++g)
            benchmark::DoNotOptimize(stats.GroupOrder(g, true, -1).data());
        benchmark::DoNotOptimize(stats.Tab1Order(0, true).data());
        benchmark::DoNotOptimize(stats.Tab2Order(0, true, false).data());
        benchmark::DoNotOptimize(stats.RatioOrder(-1, true).data());
        benchmark::DoNotOptimize(picks.PickCount);
    }
}

// Floor and chart alternate per game, so both see the same machine state.
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart7Recompute)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart7Recompute)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
