// The occurrence index every chart stands on, over a million 6/49 drawings: building it and asking the hits
// and current skips of every number, alternating with its floor, one counting pass over the same drawings.
#include "hvhu.h"
#include "uHitStats.h"

#include <array>
#include "support/AlternateTiming.h"
#include "support/BenchHistory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 1000000;

// A million drawings of 6 from 49.
const tHvh& history() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory();
    return *h;
}

// The floor: one pass over the drawings filling each number's count and last drawing.
void countingFloor(const tHvh& h) {
    const std::uint8_t* records = h.DrawingRecord(1);
    const int rs = h.RecordSize(), n = h.NumbersPerDrawing(), count = h.DrawingCount();
    std::array<int, 102> counts{}, last{};
    const std::uint8_t* rec = records + hvhrec::Numbers;
    for (int j = 1; j <= count; ++j, rec += rs)
        for (int k = 0; k < n; ++k) {
            ++counts[rec[k]];
            last[rec[k]] = j;
        }
    benchmark::DoNotOptimize(counts.data());
    benchmark::DoNotOptimize(last.data());
}

void BM_CountingFloor(benchmark::State& state) {
    const tHvh& h = history();
    for (auto _ : state)
        countingFloor(h);
}
BENCHMARK(BM_CountingFloor)->Unit(benchmark::kMillisecond);

// What a chart does on opening: the index, then every number's hits and current skips; the floor runs
// before it in every iteration, and the medians of both and their ratio are reported.
void BM_BuildThenHitsAndSkips(benchmark::State& state) {
    const tHvh& h = history();
    THitStats stats(nullptr);
    const int last = h.DrawingCount();
    chartbench::Alternate(
        state, [&] { countingFloor(h); },
        [&] {
            stats.Rebuild(&h);
            long sum = 0;
            for (int v = 1; v <= 49; ++v)
                sum += stats.HitCount(v, last) + stats.SkipsSinceHit(v, last);
            benchmark::DoNotOptimize(sum);
        },
        // Drawings the index holds already would keep it: each round starts from an empty index.
        [&] { stats.Rebuild(nullptr); });
}
BENCHMARK(BM_BuildThenHitsAndSkips)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

// The main window's refresh after a range step or a save: the drawings are those indexed, so the index
// stays; what is left is comparing them.
void BM_RebuildWithTheDrawingsUnchanged(benchmark::State& state) {
    const tHvh& h = history();
    THitStats stats(&h);
    for (auto _ : state) {
        stats.Rebuild(&h);
        benchmark::DoNotOptimize(stats.KeyCount());
    }
}
BENCHMARK(BM_RebuildWithTheDrawingsUnchanged)->Unit(benchmark::kMillisecond);

// 49 numbers × the last 1000 drawings, as a skip chart asks.
void BM_HitsAndSkipsSweep(benchmark::State& state) {
    const tHvh& h = history();
    const THitStats stats(&h);
    const int last = h.DrawingCount();
    for (auto _ : state) {
        long sum = 0;
        for (int a = last - 999; a <= last; ++a)
            for (int v = 1; v <= 49; ++v)
                sum += stats.HitCount(v, a) + stats.SkipsSinceHit(v, a);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HitsAndSkipsSweep)->Unit(benchmark::kMillisecond);

} // namespace
