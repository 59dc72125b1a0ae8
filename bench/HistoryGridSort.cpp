// The history grid's sort by its Sum column over a million 6/49 drawings (a header click), beside its floor:
// the sums computed in one pass and the (sum, drawing) pairs sorted as plain integers.
#include "HistoryGridColumns.h"

#include <algorithm>
#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 1000000;

// A million drawings of 6 from 49.
const tHvh& history() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({.seed = 88172645u});
    return *h;
}

// The floor: every drawing's sum, then a sort of sum × 2^20 + drawing.
void BM_SumSortFloor(benchmark::State& state) {
    const tHvh& h = history();
    const std::uint8_t* records = h.DrawingRecord(1) + hvhrec::Numbers;
    const int rs = h.RecordSize(), n = h.NumbersPerDrawing(), count = h.DrawingCount();
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(count));
    for (auto _ : state) {
        const std::uint8_t* rec = records;
        for (int d = 1; d <= count; ++d, rec += rs) {
            int sum = 0;
            for (int k = 0; k < n; ++k)
                sum += rec[k];
            keys[std::size_t(d - 1)] = (std::uint64_t(sum) << 20) | std::uint64_t(d);
        }
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SumSortFloor)->Unit(benchmark::kMillisecond);

// A click on the Sum heading: the grid's sort index built by that column, as the grid does it.
void BM_HistoryGridSortBySum(benchmark::State& state) {
    const tHvh& h = history();
    const tHistoryCells cells(h);
    const std::vector<tColType> kinds = HistoryColumnKinds(h, tColumnSwitches{}, false);
    const int column = int(std::find(kinds.begin(), kinds.end(), ctSum) - kinds.begin());
    for (auto _ : state) {
        tHistorySort sort;
        sort.SortByColumn(column, kinds, cells, h);
        benchmark::DoNotOptimize(sort.RowToDrawing(1));
    }
    state.SetItemsProcessed(state.iterations() * h.DrawingCount());
}
BENCHMARK(BM_HistoryGridSortBySum)->Unit(benchmark::kMillisecond);

} // namespace
