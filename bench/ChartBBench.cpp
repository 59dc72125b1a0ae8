// Chart B's recomputation (games-out distribution, In-Last counts, windows, runs, skips due and the row
// orders of its tabs) over a million drawings of 6/49 with the default N and rows, and over 100,000
// drawings with N 2000 and 1995 rows; beside each the floor: one pass that works out every analysed
// number's games out from each number's last hit. Then the chart as a user meets it, over a million
// drawings of 6/49 and 100,000 of keno 20/80, each beside one counting pass over the range in the same
// iteration (counters floor_ms, path_ms and their ratio): opened through the chart set to its painted
// window, a range step with it open (also in last-N mode), and the memory it takes (the heap it holds,
// the peak while opening).
#include "fmChartB.h"
#include "hvhu.h"
#include "uChartB.h"
#include "uHitStats.h"

#include "support/BenchHistory.h"
#include "support/ChartFormBench.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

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

constexpr int kChartB = 11;

// The same in last-N mode, where a step moves the range's start as well: the games out count from the
// start, so a step walks from the new start up to the first kept point where that no longer matters, and
// from the latest kept point to the new end.
void ChartBRangeStepLastN(benchmark::State& state, const tHvh& made) {
    chartbench::World& w = chartbench::World::Get();
    w.UseHistory(made);
    w.History().SetLastN(w.History().RangeCount());
    TChartForm* chart = w.Open(kChartB);
    bool down = true;
    chartbench::Alternate(
        state, [&] { chartbench::CountingPass(w.History()); },
        [&] {
            (down ? chart->acRangeDown : chart->acRangeUp)->trigger();
            down = !down;
            benchmark::DoNotOptimize(chart->grab().cacheKey());
        });
    state.counters["drawings"] = w.History().RangeCount();
    w.Close(kChartB);
}


const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartB; });
    // Floor and chart alternate per history, so both see the same machine state.
    for (int arg : {0, 1}) {
        benchmark::RegisterBenchmark("BM_FloorGamesOutPass", BM_FloorGamesOutPass)
            ->Arg(arg)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartBRecompute", BM_ChartBRecompute)
            ->Arg(arg)
            ->Unit(benchmark::kMillisecond);
    }
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartBOpen", [](benchmark::State& s, const tHvh& h) { chartbench::OpenChart(s, kChartB, h); }, 5);
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartBRangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, kChartB, h); },
        10);
    chartbench::RegisterWaitOnEachGame("BM_ChartBRangeStepLastN", ChartBRangeStepLastN, 10);
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartBMemory", [](benchmark::State& s, const tHvh& h) { chartbench::ChartMemory(s, kChartB, h); }, 3);
    return true;
}();

} // namespace
