// Charts H and I: the low/high and odd/even tables over a million drawings of a 6/49 game, beside the
// floor: one plain pass over the analysed positions of every drawing of the range.
#include "hvhu.h"
#include "uBiasStats.h"

#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 1 000 000 drawings of 6 from 49.
tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

void BM_FloorPassOverPositions(benchmark::State& state) {
    const tHvh& h = lotto();
    const auto [p1, p2] = h.AnalysedPositions();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize();
    for (auto _ : state) {
        int sum = 0;
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs)
            for (int p = p1; p <= p2; ++p)
                sum += rec[p - 1] <= 25;
        benchmark::DoNotOptimize(sum);
    }
}

// What the user waits for before tab 0 fills: every table of the chart (kind 0 low/high, 1 odd/even).
void BM_ChartHIBias(benchmark::State& state) {
    const tHvh& h = lotto();
    tBiasStats stats(state.range(0) == 0 ? tBiasStats::bkLowHigh : tBiasStats::bkOddEven);
    for (auto _ : state) {
        stats.Recalc(h, 10);
        benchmark::DoNotOptimize(stats.WindowMax());
    }
}

const bool registered = [] {
    for (int kind : {0, 1}) {
        benchmark::RegisterBenchmark("BM_FloorPassOverPositions", BM_FloorPassOverPositions)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartHIBias", BM_ChartHIBias)
            ->ArgNames({"kind"})
            ->Args({kind})
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
