// The run-time filters over a million drawings: the tallies the dialog shows and applying a weekday and a
// sum-range filter, beside a plain pass over the same records.
#include "../tests/core/HistoryFixture.h"
#include "uRuntimeFilters.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kDrawings = 1000000;

// A million drawings of 6 from 49, 22 a day from 1 January 1950 (within the packed date's years).
const tHvh& history() {
    static std::unique_ptr<tHvh> h = [] {
        const fixture::Game game{6, 0, 49, 0};
        std::vector<fixture::Draw> draws = fixture::series(game, kDrawings, QDate(1950, 1, 1), 0);
        for (int i = 0; i < kDrawings; ++i)
            draws[std::size_t(i)].date = QDate(1950, 1, 1).addDays(i / 22);
        auto made = std::make_unique<tHvh>();
        fixture::build(*made, QStringLiteral("/nonexistent/bench.ezh"), game, draws);
        return made;
    }();
    return *h;
}

// Each run filters a fresh copy; copying is not timed.
template <typename Choose> void runFilter(benchmark::State& state, Choose choose) {
    const tHvh& source = history();
    tHvh h;
    for (auto _ : state) {
        state.PauseTiming();
        h.Assign(source);
        h.SetRangeEnd(h.DrawingCount());
        h.SetRangeStart(1);
        state.ResumeTiming();
        rtf::tRuntimeFilters filters(h);
        filters.Tally();
        const rtf::tFilterChoice choice = choose(filters);
        benchmark::DoNotOptimize(filters.Apply(choice));
        benchmark::DoNotOptimize(h.DrawingCount());
    }
    state.counters["kept"] = h.DrawingCount();
}

void BM_WeekdayFilter(benchmark::State& state) {
    runFilter(state, [](const rtf::tRuntimeFilters&) {
        rtf::tFilterChoice c;
        c.Filter = rtf::fWeekdays;
        c.Chosen.Include(3);
        c.Chosen.Include(6);
        return c;
    });
}
BENCHMARK(BM_WeekdayFilter)->Unit(benchmark::kMillisecond);

void BM_SumRangeFilter(benchmark::State& state) {
    runFilter(state, [](const rtf::tRuntimeFilters& f) {
        const rtf::tSumWindow w = f.DefaultSumRange();
        rtf::tFilterChoice c;
        c.Filter = rtf::fSumRange;
        c.Low = w.Low;
        c.High = w.High;
        return c;
    });
}
BENCHMARK(BM_SumRangeFilter)->Unit(benchmark::kMillisecond);

// The floor: one plain pass over the same records, reading each drawing's date and main numbers.
void BM_PlainPass(benchmark::State& state) {
    const tHvh& h = history();
    const std::size_t size = std::size_t(h.RecordSize());
    for (auto _ : state) {
        std::uint64_t total = 0;
        for (const std::uint8_t* rec = h.Records().data(); rec < h.Records().data() + h.Records().size();
             rec += size)
            total += hvhrec::date(rec) + std::uint64_t(SumOfBytes(rec + hvhrec::Numbers, 6));
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

} // namespace
