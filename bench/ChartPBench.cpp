// Chart P's position counts over a million drawings of 6/49; beside it the floor: one plain pass reading
// every analysed number of the range.
#include "hvhu.h"
#include "uChartP.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.sorted = true});
    return *h;
}

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = lotto();
    std::array<std::uint32_t, 256> counts{};
    for (auto _ : state) {
        CountAnalysedNumbers(h, counts);
        benchmark::DoNotOptimize(counts.data());
    }
}

void BM_ChartPRecalc(benchmark::State& state) {
    const tHvh& h = lotto();
    tChartPStats stats;
    for (auto _ : state) {
        stats.Recalc(h);
        benchmark::DoNotOptimize(stats.Count(1, 1));
    }
}

// Floor and chart alternate, twice.
BENCHMARK(BM_FloorOnePassOverTheRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPRecalc)->Unit(benchmark::kMillisecond);

} // namespace
