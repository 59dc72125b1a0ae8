// Chart 3's statistics and picks, and the hit-with search for a group of three numbers, over a million
// drawings of a 6/49 game; beside them the floor: one pass over the same number bytes.
#include "hvhu.h"
#include "uChart3Stats.h"
#include "uHitWith.h"

#include <array>
#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// 1 000 000 drawings of 6 from 49, in drawn order.
tHvh& history() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.sorted = false});
    return *h;
}

// The floor: every analysed number byte of every drawing read once and counted for its number.
void BM_FloorOnePassOverTheNumbers(benchmark::State& state) {
    const tHvh& h = history();
    const int count = h.DrawingCount(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    for (auto _ : state) {
        std::array<std::uint32_t, 256> counts{};
        const std::uint8_t* rec = h.DrawingRecord(1) + hvhrec::Numbers;
        for (int d = 0; d < count; ++d, rec += rs)
            for (int p = 0; p < n; ++p)
                ++counts[rec[p]];
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_FloorOnePassOverTheNumbers)->Unit(benchmark::kMillisecond);

void BM_Chart3StatisticsAndPicks(benchmark::State& state) {
    const tHvh& h = history();
    tChart3Stats stats;
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h);
        stats.ComputePicks(h, picks);
        benchmark::DoNotOptimize(picks.PickCount);
    }
}
BENCHMARK(BM_Chart3StatisticsAndPicks)->Unit(benchmark::kMillisecond);

// Any k of 05-12-33: the search, co-hits, skip summary and the rows in drawing order.
void BM_HitWithThreeNumbers(benchmark::State& state) {
    const tHvh& h = history();
    tHitWithList list;
    list.SetNumbers(QStringLiteral("05-12-33"));
    list.SetNeed(h, int(state.range(0)), false);
    for (auto _ : state) {
        list.Recalc(h);
        const std::vector<int> rows = list.SortedRows(h, 0, 1);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["listed"] = double(list.Draws().size());
}
BENCHMARK(BM_HitWithThreeNumbers)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
