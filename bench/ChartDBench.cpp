// Chart D's follower table, games out, picks and row order over a million drawings of a 6/49 game (at
// sensitivity 1 and 3) and of a keno game drawing 20 of 80 (at sensitivity 5); beside each the floor: one
// plain pass comparing every drawing of the range with the test drawing.
#include "hvhu.h"
#include "uChartD.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The floor: every drawing before the test drawing compared with it, counting those that share enough.
void BM_FloorCompareWithTestDrawing(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    const int sensitivity = int(state.range(1));
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    std::array<std::uint8_t, 256> inTest{};
    const std::uint8_t* test = h.DrawingRecord(last) + hvhrec::Numbers;
    for (int p = 0; p < n; ++p)
        ++inTest[test[p]];
    inTest[0] = 0;
    for (auto _ : state) {
        int matches = 0;
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d < last; ++d, rec += rs) {
            int s = 0;
            for (int p = 0; p < n; ++p)
                s += inTest[rec[p]];
            matches += s >= sensitivity;
        }
        benchmark::DoNotOptimize(matches);
    }
}

// What the user waits for on tab D: the table, games out, picks and the rows in order.
void BM_ChartDFollowers(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    tChartDStats stats;
    stats.SetSensitivity(int(state.range(1)));
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h, tChartDStats::tabFollowers);
        stats.ComputePicks(h, picks);
        const std::vector<int> rows = stats.FollowerRowOrder(0, stats.TestColumns() + 2, 1);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["total"] = double(stats.HitTable(0, tChartDStats::kTotalColumn));
}

// Game 0 is 6/49, game 1 keno 20/80; the second argument the sensitivity. Each case runs its floor first.
const bool registered = [] {
    for (const auto& [g, sensitivity] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 5}}) {
        benchmark::RegisterBenchmark("BM_FloorCompareWithTestDrawing", BM_FloorCompareWithTestDrawing)
            ->ArgNames({"game", "sensitivity"})
            ->Args({g, sensitivity})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartDFollowers", BM_ChartDFollowers)
            ->ArgNames({"game", "sensitivity"})
            ->Args({g, sensitivity})
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
