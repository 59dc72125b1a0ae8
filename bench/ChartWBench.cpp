// Chart W's wait when the count or method changes over a million drawings of a 6/49 game: choosing the
// numbers (balanced from the ranking, and balanced random) and counting the range's drawings by chosen
// numbers held; beside it the floor, one plain pass over the range's numbers testing each against a set.
#include "hvhu.h"
#include "uChartW.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = [] {
        std::unique_ptr<tHvh> h = MakeBenchHistory({});
        tPicksRecord record{};
        picks::SetRecordLast(record, h->RangeLast());
        tPickBytes bytes{};
        for (int n = 1; n <= 49; n += 3)
            bytes[std::size_t(n)] = 1;
        StoreChartPicks(record, '3', bytes);
        h->RankNumbers(record);
        return h;
    }();
    return *h;
}

void BM_FloorMatchPass(benchmark::State& state) {
    const tHvh& h = lotto();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    std::array<std::uint8_t, 256> chosen{};
    for (int x = 1; x <= 18; ++x)
        chosen[std::size_t(x * 2)] = 1;
    for (auto _ : state) {
        std::array<int, 26> counts{};
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs) {
            int k = 0;
            for (int p = 0; p < n; ++p)
                k += chosen[rec[p]];
            ++counts[std::size_t(k)];
        }
        benchmark::DoNotOptimize(counts.data());
    }
}

void BM_ChartWChoose(benchmark::State& state) {
    const tHvh& h = lotto();
    tChartWStats stats;
    stats.Setup(h.Picks(), h.Ranking(), 49, 6);
    for (auto _ : state) {
        stats.Choose(18, int(state.range(0)));
        stats.ComputeMatches(h);
        benchmark::DoNotOptimize(stats.Matches(0));
    }
    state.counters["taken"] = stats.TakenCount();
}

BENCHMARK(BM_FloorMatchPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartWChoose)->ArgName("method")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMatchPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartWChoose)->ArgName("method")->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
