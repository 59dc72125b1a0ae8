// Chart L's statistics and row order over a million drawings of 6/49, beside its floor: one plain pass
// summing every drawing's numbers.
#include "hvhu.h"
#include "uChartL.h"

#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// The same drawings kept in drawn order, as some histories store them.
tHvh& lottoDrawnOrder() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.sorted = false});
    return *h;
}

void BM_FloorSumNumbers(benchmark::State& state) {
    const tHvh& h = lotto();
    const int rs = h.RecordSize(), n = h.NumbersPerDrawing();
    for (auto _ : state) {
        std::int64_t sum = 0;
        const std::uint8_t* rec = h.DrawingRecord(h.RangeFirst()) + hvhrec::Numbers;
        for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d, rec += rs)
            for (int p = 0; p < n; ++p) sum += rec[p];
        benchmark::DoNotOptimize(sum);
    }
}

// Recalc over h, the drawings tab sorted by a column (0, the drawing, as the chart opens).
void recalc(benchmark::State& state, const tHvh& h, int sortColumn) {
    tChartLStats s;
    s.Recalc(h);
    s.SortRows(h, sortColumn, sortColumn == 0 ? 1 : -1);
    for (auto _ : state) {
        s.Recalc(h);
        benchmark::DoNotOptimize(s.RowOrder().data());
    }
}

void BM_ChartLRecalc(benchmark::State& state) { recalc(state, lotto(), 0); }
// The same wait with the drawings tab sorted by the gap totals, as a range change refills it.
void BM_ChartLRecalcSortedByTotal(benchmark::State& state) { recalc(state, lotto(), 6); }
void BM_ChartLRecalcDrawnOrder(benchmark::State& state) { recalc(state, lottoDrawnOrder(), 0); }

} // namespace

BENCHMARK(BM_FloorSumNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalcSortedByTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalcDrawnOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSumNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalcSortedByTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLRecalcDrawnOrder)->Unit(benchmark::kMillisecond);
