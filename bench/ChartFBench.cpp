// Chart F over a million drawings of a 6/49 game: the recalculation with the listing in sum order, beside
// its floor, one plain pass adding up every drawing's numbers; then the chart as a user meets it, over a
// million drawings of 6/49 and 100,000 of keno 20/80, each beside one counting pass over the range in the
// same iteration (counters floor_ms, path_ms and their ratio): opened through the chart set to its painted
// sum graph, a range step with it open, and the memory it takes (the heap it holds, the peak while
// opening); and the band lookups of the largest games (9 of 99 and 10 of 80).
#include "fmChartF.h"
#include "hvhu.h"
#include "uChartF.h"
#include "uPellaryRange.h"

#include "support/BenchHistory.h"
#include "support/ChartFormBench.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

namespace {

// 1 000 000 drawings of 6 from 49.
tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// The floor: every drawing's sum, added up.
void BM_FloorSumPass(benchmark::State& state) {
    const tHvh& h = lotto();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    for (auto _ : state) {
        std::int64_t total = 0;
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs) {
            int s = 0;
            for (int p = 0; p < n; ++p)
                s += rec[p];
            total += s;
        }
        benchmark::DoNotOptimize(total);
    }
}

// What the user waits for after a range change: classes, windows, frequencies and the listing order.
void BM_ChartFRecalc(benchmark::State& state) {
    const tHvh& h = lotto();
    tChartFStats stats;
    stats.Setup(h.NumbersPerDrawing(), h.CurrentHighestNumber());
    stats.SetWindows(h.RangeCount(), {50, 25, 10});
    for (auto _ : state) {
        stats.Recalc(h);
        stats.SortListing(0, 1);
        benchmark::DoNotOptimize(stats.ListingSum(1));
    }
    state.counters["drawings"] = stats.RangeCount();
}

constexpr int kChartF = 15;

void BM_PellaryLookup(benchmark::State& state) {
    const int k = int(state.range(0)), n = int(state.range(1));
    for (auto _ : state) {
        const tPellaryRange r = LookupPellaryRange(k, n);
        benchmark::DoNotOptimize(r.RangeLow);
    }
}

const bool registered = [] {
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_FloorSumPass", BM_FloorSumPass)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartFRecalc", BM_ChartFRecalc)->Unit(benchmark::kMillisecond);
    }
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartF; });
    // The chart opens on its sum graph.
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartFOpen", [](benchmark::State& s, const tHvh& h) { chartbench::OpenChart(s, kChartF, h); }, 5);
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartFRangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, kChartF, h); },
        10);
    chartbench::RegisterWaitOnEachGame(
        "BM_ChartFMemory", [](benchmark::State& s, const tHvh& h) { chartbench::ChartMemory(s, kChartF, h); }, 3);
    for (auto [k, n] : {std::pair{9, 99}, std::pair{10, 80}})
        benchmark::RegisterBenchmark("BM_PellaryLookup", BM_PellaryLookup)
            ->ArgNames({"k", "n"})
            ->Args({k, n})
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
