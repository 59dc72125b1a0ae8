// Chart V's wait when it opens or a range changes over a million drawings of a 6/49 game: the hit figures
// and Last 10 marks at the range's end, the scores and the ranking by Total Score; beside it the floor, one
// plain pass counting every number's hits over the range.
#include "hvhu.h"
#include "uChartV.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

tPicksRecord somePicks(const tHvh& h) {
    tPicksRecord record{};
    picks::SetRecordLast(record, h.RangeLast());
    for (const char code : {'3', '4', 'C'}) {
        tPickBytes bytes{};
        for (int n = code % 7 + 1; n <= 49; n += 5)
            bytes[std::size_t(n)] = 1;
        StoreChartPicks(record, code, bytes);
    }
    return record;
}

void BM_FloorCountHits(benchmark::State& state) {
    const tHvh& h = lotto();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    for (auto _ : state) {
        std::array<int, 256> hits{};
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs)
            for (int p = 0; p < n; ++p)
                ++hits[rec[p]];
        benchmark::DoNotOptimize(hits.data());
    }
}

void BM_ChartVRecalc(benchmark::State& state) {
    const tHvh& h = lotto();
    const tPicksRecord record = somePicks(h);
    tChartVStats stats;
    for (auto _ : state) {
        stats.Recalc(h);
        stats.ComputeScores(record, {1, 1, 1, 1, 1, 1, 1});
        stats.RankNumbers(tChartVStats::colScore, -1);
        benchmark::DoNotOptimize(stats.Order().data());
    }
    state.counters["first"] = stats.NumberAt(1);
}

// An edit (a mark, a YOUR PICKS value): the history's ranking, the scores and this chart's ranking.
void BM_ChartVAfterEdit(benchmark::State& state) {
    tHvh& h = lotto();
    tPicksRecord record = somePicks(h);
    tChartVStats stats;
    stats.Recalc(h);
    int n = 1;
    for (auto _ : state) {
        tChartVStats::SetForced(record, n, n % 2 == 0, h.RangeLast());
        n = n % 49 + 1;
        h.RankNumbers(record);
        stats.ComputeScores(h.Picks(), {1, 1, 1, 1, 1, 1, 1});
        stats.RankNumbers(tChartVStats::colScore, -1);
        benchmark::DoNotOptimize(stats.Order().data());
    }
}

BENCHMARK(BM_FloorCountHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartVRecalc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCountHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartVAfterEdit)->Unit(benchmark::kMillisecond);

} // namespace
