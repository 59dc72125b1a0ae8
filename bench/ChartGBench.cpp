// Chart G's counts by last digit and chart N's counts by zodiac sign over a million drawings of a 6/49 game;
// beside them the floor: one pass over the same number bytes.
#include "hvhu.h"
#include "uChartG.h"
#include "uChartN.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 1 000 000 drawings of 6 from 49.
tHvh& history() {
    static std::unique_ptr<tHvh> h = [] {
        std::unique_ptr<tHvh> made = MakeBenchHistory({});
        made->SetBonusMode(bmNoBonus);
        return made;
    }();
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

void BM_ChartGCounts(benchmark::State& state) {
    const tHvh& h = history();
    tChartGStats stats;
    for (auto _ : state) {
        stats.Recalc(h, h.RangeHighestNumber(), 5);
        benchmark::DoNotOptimize(stats.DigitTotal(7));
    }
}
BENCHMARK(BM_ChartGCounts)->Unit(benchmark::kMillisecond);

void BM_ChartNCounts(benchmark::State& state) {
    const tHvh& h = history();
    tChartNStats stats;
    for (auto _ : state) {
        stats.Recalc(h);
        benchmark::DoNotOptimize(stats.SignTotal(1));
    }
}
BENCHMARK(BM_ChartNCounts)->Unit(benchmark::kMillisecond);

} // namespace
