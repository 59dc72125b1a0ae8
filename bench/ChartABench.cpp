// Chart A's recomputation (the runs of two neighbouring numbers counted over the range's number sets) over
// a million drawings of 6/49: as after a range change (the sets kept) and as after a bonus change (the sets
// rebuilt first); beside them the floor: one plain pass over every position pair of the same drawings.
#include "hvhu.h"
#include "uChartA.h"

#include "support/BenchHistory.h"
#include "support/PositionPairFloor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// The floor: both bytes of every pair of analysed positions read once and the pair counted.
void BM_FloorPassOverEveryPositionPair(benchmark::State& state) {
    const tHvh& h = lotto();
    std::vector<std::uint32_t> counts;
    for (auto _ : state) {
        PassOverEveryPositionPair(h, counts);
        benchmark::DoNotOptimize(counts.data());
    }
}

// state.range(0): 1 excludes sub-runs; state.range(1): 1 rebuilds the number sets each time.
void BM_ChartARecompute(benchmark::State& state) {
    tHvh& h = lotto();
    tChartAStats stats;
    const bool exclude = state.range(0) != 0, rebuild = state.range(1) != 0;
    stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
    for (auto _ : state) {
        if (rebuild) tMapArray().swap(h.NumberSets());
        stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
        benchmark::DoNotOptimize(stats.Total());
    }
}

BENCHMARK(BM_FloorPassOverEveryPositionPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartARecompute)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartARecompute)->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPassOverEveryPositionPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartARecompute)->Args({0, 1})->Unit(benchmark::kMillisecond);

} // namespace
