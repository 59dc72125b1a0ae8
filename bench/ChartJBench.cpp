// Charts J and K: the hit ranking and the skip ranking over 100,000 drawings of 6/49 and of keno 20/80; beside
// each the floor: one plain pass reading every analysed number of the range. The rankings keep a row of
// 101 entries per drawing (J two rows of 32-bit entries, K one of bytes), so writing that many bytes once
// is timed too, as what no ranking can go below. Second argument 1: a new ranking each time, as when the
// chart opens (its rows are fresh memory), 0: the same one again, as when the range changes.
#include "hvhu.h"
#include "uRankStats.h"

#include "support/BenchFloor.h"

#include <array>
#include <cstring>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

void BM_WritingTheRows(benchmark::State& state) {
    const std::size_t bytes = std::size_t(LottoOrKeno(state.range(0), true, 100000).RangeLast() - LottoOrKeno(state.range(0), true, 100000).RangeFirst() + 1) *
                              (state.range(1) == 0 ? 2 * tRankStats::kRowSize * 4 : tRankStats::kSkipRowSize);
    std::vector<std::uint8_t> rows(bytes);
    for (auto _ : state) {
        std::memset(rows.data(), int(state.iterations() & 0x7F), bytes);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_ChartJHitRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcHits(h);
        benchmark::DoNotOptimize(stats->NumberAtRank(stats->Last(), 1));
    }
}

void BM_ChartKSkipRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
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
