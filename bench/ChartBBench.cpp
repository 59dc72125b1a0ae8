// Chart B's recomputation (games-out distribution, In-Last counts, windows, runs, skips due and the row
// orders of its tabs) over a million drawings of 6/49 with the default N and rows, and over 100,000
// drawings with N 2000 and 1995 rows; beside each the floor: one pass that works out every analysed
// number's games out from each number's last hit.
#include "hvhu.h"
#include "uChartB.h"
#include "uHitStats.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

tHvh& million() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

tHvh& hundredThousand() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.drawings = 100000});
    return *h;
}

tHvh& historyOf(const benchmark::State& state) {
    return state.range(0) == 0 ? million() : hundredThousand();
}

// The floor: each analysed number of the range with the drawings since its number's last hit.
void BM_FloorGamesOutPass(benchmark::State& state) {
    const tHvh& h = historyOf(state);
    const int rs = h.RecordSize();
    const auto [p1, p2] = h.AnalysedPositions();
    for (auto _ : state) {
        std::array<int, 256> last{};
        std::int64_t sum = 0;
        const std::uint8_t* rec = h.DrawingRecord(h.RangeFirst()) + hvhrec::Numbers;
        for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d, rec += rs)
            for (int p = p1; p <= p2; ++p) {
                const int v = rec[p - 1];
                sum += d - 1 - last[std::size_t(v)];
                last[std::size_t(v)] = d;
            }
        benchmark::DoNotOptimize(sum);
    }
}

// What the user waits for after a range change, short of painting the grid: the figures and the orders
// of the three sortable tabs.
void BM_ChartBRecompute(benchmark::State& state) {
    tHvh& h = historyOf(state);
    const THitStats hits(&h);
    tChartBStats stats;
    if (state.range(0) == 1) {
        stats.ShortInLast = 2000;
        stats.GamesOutRows = 1995;
    }
    for (auto _ : state) {
        stats.Recalc(h, hits);
        benchmark::DoNotOptimize(stats.SortDrawings(h, 0, 1).data());
        benchmark::DoNotOptimize(stats.SortInLastStats(0, 1).data());
        benchmark::DoNotOptimize(stats.SortSkipsDue(0, 1).data());
    }
    state.counters["N"] = stats.ShortInLast;
    state.counters["rows"] = stats.GamesOutRows;
}

// Floor and chart alternate per history, so both see the same machine state.
BENCHMARK(BM_FloorGamesOutPass)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartBRecompute)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorGamesOutPass)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartBRecompute)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
