// Chart G's counts by last digit and chart N's counts by zodiac sign over a million drawings of a 6/49 game;
// beside them, alternated in the same run, the floor: one plain pass over the analysed positions. Then chart
// G as a user meets it (its tab 0, one grid column per drawing): opened through the chart set to the painted
// form, a range step with it open and the memory it takes, at 100 000 and 1 000 000 drawings of 6/49 and
// 100 000 of keno, and its tabs with a row per drawing shown at a million, each beside one counting pass.
#include "fmChartG.h"
#include "hvhu.h"
#include "uChartG.h"
#include "uChartN.h"

#include "support/BenchFloor.h"
#include "support/ChartFormBench.h"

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

constexpr int kChartG = 16;

// Tabs 2 and 3 (tracker and last digits, a row per drawing) shown from tab 0.
void BM_ChartGRowsTab(benchmark::State& state) {
    chartbench::ShowTab(state, kChartG, chartbench::Made(0, 1000000), int(state.range(0)));
}

const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartG; });
    for (auto [game, drawings] : {std::pair{0, 100000}, std::pair{1, 100000}, std::pair{0, 1000000}}) {
        chartbench::RegisterWait(
            "BM_ChartGOpen", [](benchmark::State& s, const tHvh& h) { chartbench::OpenChart(s, kChartG, h); }, game,
            drawings, 5);
        chartbench::RegisterWait(
            "BM_ChartGRangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, kChartG, h); },
            game, drawings, 9);
    }
    benchmark::RegisterBenchmark("BM_ChartGRowsTab", BM_ChartGRowsTab)
        ->ArgNames({"tab"})->Arg(2)->Arg(3)
        ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    chartbench::RegisterWait(
        "BM_ChartGMemory", [](benchmark::State& s, const tHvh& h) { chartbench::ChartMemory(s, kChartG, h); }, 0,
        1000000, 3);
    return true;
}();

} // namespace
