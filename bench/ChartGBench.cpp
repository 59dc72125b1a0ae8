// Chart G's counts by last digit and chart N's counts by zodiac sign over a million drawings of a 6/49 game;
// beside them, alternated in the same run, the floor: one plain pass over the analysed positions.
#include "hvhu.h"
#include "uChartG.h"
#include "uChartN.h"

#include "support/BenchFloor.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 1 000 000 drawings of 6 from 49.
const tHvh& history() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = history();
    for (auto _ : state) benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

void BM_ChartGCounts(benchmark::State& state) {
    const tHvh& h = history();
    tChartGStats stats;
    for (auto _ : state) {
        stats.Recalc(h, h.RangeHighestNumber(), 5);
        benchmark::DoNotOptimize(stats.DigitTotal(7));
    }
}

void BM_ChartNCounts(benchmark::State& state) {
    const tHvh& h = history();
    tChartNStats stats;
    for (auto _ : state) {
        stats.Recalc(h);
        benchmark::DoNotOptimize(stats.SignTotal(1));
    }
}

// Floor and charts alternate, twice.
BENCHMARK(BM_FloorOnePassOverTheRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartGCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartNCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartGCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartNCounts)->Unit(benchmark::kMillisecond);

} // namespace
