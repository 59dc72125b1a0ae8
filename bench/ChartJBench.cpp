// Charts J and K: the hit ranking and the skip ranking over 100,000 drawings of 6/49 and of keno 20/80; beside
// each the floor: one plain pass reading every analysed number of the range. The rankings keep a row of
// 101 entries per drawing (J two rows of 32-bit entries, K one of bytes), so writing that many bytes once
// is timed too, as what no ranking can go below. Second argument 1: a new ranking each time, as when the
// chart opens (its rows are fresh memory), 0: the same one again, as when the range changes.
#include "hvhu.h"
#include "uRankStats.h"

#include "support/BenchHistory.h"

#include <array>
#include <cstring>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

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

void BM_WritingTheRows(benchmark::State& state) {
    const std::size_t bytes = std::size_t(shape(state).RangeLast() - shape(state).RangeFirst() + 1) *
                              (state.range(1) == 0 ? 2 * tRankStats::kRowSize * 4 : tRankStats::kSkipRowSize);
    std::vector<std::uint8_t> rows(bytes);
    for (auto _ : state) {
        std::memset(rows.data(), int(state.iterations() & 0x7F), bytes);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_ChartJHitRanking(benchmark::State& state) {
    const tHvh& h = shape(state);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcHits(h);
        benchmark::DoNotOptimize(stats->NumberAtRank(stats->Last(), 1));
    }
}

void BM_ChartKSkipRanking(benchmark::State& state) {
    const tHvh& h = shape(state);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcSkips(h);
        benchmark::DoNotOptimize(stats->NumberAtSkipRank(stats->Last(), 1));
    }
}

// First argument 0: 6/49, 1: keno 20/80; the floor alternates with each chart.
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritingTheRows)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartJHitRanking)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritingTheRows)->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartKSkipRanking)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartJHitRanking)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOnePassOverTheRange)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartKSkipRanking)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

} // namespace
