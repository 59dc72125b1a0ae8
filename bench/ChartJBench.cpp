// Charts J and K: the hit ranking and the skip ranking over 100,000 drawings of 6/49 and of keno 20/80; beside
// each the floor: one plain pass reading every analysed number of the range.
#include "hvhu.h"
#include "uRankStats.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.drawings = 100000, .sorted = true});
    return *h;
}

const tHvh& keno() {
    static std::unique_ptr<tHvh> h =
        MakeBenchHistory({.drawings = 100000, .sorted = true, .perDrawing = 20, .highest = 80});
    return *h;
}

const tHvh& shape(const benchmark::State& state) {
    return state.range(0) == 0 ? lotto() : keno();
}

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = shape(state);
    const auto [p1, p2] = h.AnalysedPositions();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize();
    for (auto _ : state) {
        std::array<std::uint32_t, 256> counts{};
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
        for (int d = first; d <= last; ++d, rec += rs)
            for (int p = 0; p <= p2 - p1; ++p)
                ++counts[rec[p]];
        benchmark::DoNotOptimize(counts.data());
    }
}

void BM_ChartJHitRanking(benchmark::State& state) {
    const tHvh& h = shape(state);
    tRankStats stats;
    for (auto _ : state) {
        stats.RecalcHits(h);
        benchmark::DoNotOptimize(stats.NumberAtRank(stats.Last(), 1));
    }
}

void BM_ChartKSkipRanking(benchmark::State& state) {
    const tHvh& h = shape(state);
    tRankStats stats;
    for (auto _ : state) {
        stats.RecalcSkips(h);
        benchmark::DoNotOptimize(stats.NumberAtSkipRank(stats.Last(), 1));
    }
}

// 0: 6/49, 1: keno 20/80; the floor alternates with each chart.
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartJHitRanking)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartKSkipRanking)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartJHitRanking)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartKSkipRanking)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
