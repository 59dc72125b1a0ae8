// Chart A's recomputation (the runs of two neighbouring numbers counted over the range's number sets) over
// a million drawings of 6/49: as after a range change (the sets kept) and as after a bonus change (the sets
// rebuilt first). Each is timed beside its floor in the same run, alternating: one pass over the range's
// numbers, each read once and a run counted where it follows its neighbour (the numbers are stored
// ascending). The counters give both medians and their ratio.
#include "hvhu.h"
#include "uChartA.h"

#include "support/AlternateTiming.h"
#include "support/BenchHistory.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// The floor: every analysed number read once; a run of two counted at its first number.
std::array<std::uint32_t, 256> neighbourPass(const tHvh& h) {
    std::array<std::uint32_t, 256> runs{};
    const auto [p1, p2] = h.AnalysedPositions();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize();
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
    for (int d = first; d <= last; ++d, rec += rs) {
        int previous = rec[0];
        for (int p = 1; p <= p2 - p1; ++p) {
            const int v = rec[p];
            runs[std::size_t(previous)] += v == previous + 1;
            previous = v;
        }
    }
    return runs;
}

// state.range(0): 1 excludes sub-runs; state.range(1): 1 rebuilds the number sets each time.
void BM_ChartARecompute(benchmark::State& state) {
    tHvh& h = lotto();
    tChartAStats stats;
    const bool exclude = state.range(0) != 0, rebuild = state.range(1) != 0;
    stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
    chartbench::Alternate(
        state, [&] { benchmark::DoNotOptimize(neighbourPass(h)); },
        [&] {
            if (rebuild) tMapArray().swap(h.NumberSets());
            stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
            benchmark::DoNotOptimize(stats.Total());
        });
}

BENCHMARK(BM_ChartARecompute)
    ->ArgNames({"exclude", "rebuild"})
    ->Args({0, 0})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartARecompute)
    ->ArgNames({"exclude", "rebuild"})
    ->Args({1, 0})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartARecompute)
    ->ArgNames({"exclude", "rebuild"})
    ->Args({0, 1})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace
