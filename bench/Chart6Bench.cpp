// Chart 6's recalculation (skip counts, records, picks) over a million drawings of 6/49 and of keno 20/80;
// beside each the floor: one plain pass reading every analysed number of the range.
#include "hvhu.h"
#include "uChart6.h"

#include "support/BenchFloor.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The floor: every analysed position of the range read once and counted for its number.
void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

void BM_Chart6Recalc(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    tChart6Stats stats;
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h);
        stats.ComputePicks(h, picks);
        benchmark::DoNotOptimize(picks.PickCount);
    }
}

// 0: 6/49, 1: keno 20/80; floor and chart alternate for each.
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart6Recalc)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart6Recalc)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
