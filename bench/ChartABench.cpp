// Chart A's recomputation (the runs of two neighbouring numbers counted over the range's number sets) over
// a million drawings of 6/49: as after a range change (the sets kept) and as after a bonus change (the sets
// rebuilt first). Each is timed beside its floor in the same run, alternating: one pass over the range's
// numbers, each read once and a run counted where it follows its neighbour (the numbers are stored
// ascending). The counters give both medians and their ratio.
#include "hvhu.h"
#include "uChartA.h"

#include "support/BenchHistory.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// state.range(0): 1 excludes sub-runs; state.range(1): 1 rebuilds the number sets each time.
void BM_ChartARecompute(benchmark::State& state) {
    tHvh& h = lotto();
    tChartAStats stats;
    const bool exclude = state.range(0) != 0, rebuild = state.range(1) != 0;
    stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
    std::vector<double> floors, paths;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(neighbourPass(h));
        const auto t1 = std::chrono::steady_clock::now();
        if (rebuild) tMapArray().swap(h.NumberSets());
        stats.Recalc(h, 2, h.RangeHighestNumber(), exclude);
        benchmark::DoNotOptimize(stats.Total());
        const auto t2 = std::chrono::steady_clock::now();
        floors.push_back(std::chrono::duration<double>(t1 - t0).count());
        paths.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(paths.back());
    }
    const double f = median(floors), p = median(paths);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["path_ms"] = p * 1e3;
    state.counters["ratio"] = f > 0 ? p / f : 0;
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
