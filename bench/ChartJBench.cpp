// Charts J and K. The rankings alone over 100,000 drawings of 6/49 and of keno 20/80, beside their floor, one
// plain pass reading every analysed number of the range (second argument 1: a new ranking object each time,
// as when the chart opens, 0: the same one again, as when the range changes). Then what the user waits for
// with 100,000 and a million 6/49 drawings (and 100,000 of keno) as the current history, each timed beside
// one counting pass over the range in the same iteration (counters floor_ms, path_ms and their ratio):
// chart J or K opened through the chart set to its painted window; a range step with each chart alone open
// and with both open; the one-number graph tab shown over a million drawings, with the heap the graph then
// holds; and the memory a chart takes when it opens over a million drawings: the heap it still holds and
// the peak of the resident memory while it opened.
#include "fmChartJ.h"
#include "fmChartK.h"
#include "hvhu.h"
#include "uRankStats.h"

#include "support/BenchFloor.h"
#include "support/ChartFormBench.h"

#include <QTabBar>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

void BM_ChartJHitRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcHits(h);
        benchmark::DoNotOptimize(stats->NumberAtRank(stats->Last(), 1));
    }
}

void BM_ChartKSkipRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcSkips(h);
        benchmark::DoNotOptimize(stats->NumberAtSkipRank(stats->Last(), 1));
    }
}

// ---- Through the chart set ----------------------------------------------------------------------------

// Arguments: the chart (19 J, 20 K), the game (0 6/49, 1 keno 20/80) and the drawings. The chart opens on
// its first tab.
void BM_OpenChartToThePaintedWindow(benchmark::State& state) {
    const tHvh& made = chartbench::Made(int(state.range(1)), int(state.range(2)));
    chartbench::OpenChart(state, int(state.range(0)), made);
}

// Both charts open; one range step as the user makes it (J's range button, down and up in turn), through
// both recalculations to the repainted charts.
void BM_RangeStepWithJAndKOpen(benchmark::State& state) {
    chartbench::World& w = chartbench::World::Get();
    w.UseHistory(chartbench::Made(0, int(state.range(0))));
    TChartForm* j = w.Open(19);
    TChartForm* k = w.Open(20);
    bool down = true;
    chartbench::Alternate(
        state, [&] { chartbench::CountingPass(w.History()); },
        [&] {
            (down ? j->acRangeDown : j->acRangeUp)->trigger();
            down = !down;
            benchmark::DoNotOptimize(j->grab().cacheKey());
            benchmark::DoNotOptimize(k->grab().cacheKey());
        });
    state.counters["drawings"] = w.History().RangeCount();
    w.CloseAll();
}

// A range step with chart J or K alone open.
void BM_RangeStepWithTheChartOpen(benchmark::State& state) {
    chartbench::RangeStep(state, int(state.range(0)), chartbench::Made(0, int(state.range(1))));
}

// The one-number graph (J2 or K1) shown over a million drawings: the chart open on its first tab turns to
// the graph tab, which is painted; beside the floor. The chart turns back to its first tab untimed.
void BM_GraphTabAtAMillion(benchmark::State& state) {
    chartbench::World& w = chartbench::World::Get();
    w.UseHistory(chartbench::Made(0, 1000000));
    const int n = int(state.range(0)), graphTab = n == 19 ? 2 : 1;
    TChartForm* chart = w.Open(n);
    const double heap = chartbench::HeapBytes();
    chartbench::Alternate(
        state, [&] { chartbench::CountingPass(w.History()); },
        [&] {
            chart->tabset1->setCurrentIndex(graphTab);
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(chart->grab().cacheKey());
        },
        [&] {
            state.counters["graph_heap_mb"] = (chartbench::HeapBytes() - heap) / (1024.0 * 1024.0);
            chart->tabset1->setCurrentIndex(0);
            QCoreApplication::processEvents();
        });
    w.CloseAll();
}

// The memory of chart J or K opened over a million drawings: the heap it holds once painted and the peak
// resident growth while it opened.
void BM_MemoryOfAnOpenChart(benchmark::State& state) {
    chartbench::ChartMemory(state, int(state.range(0)), chartbench::Made(0, 1000000));
}

const bool registered = [] {
    // Keeps the forms' units, and so their registrations, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartJ; });
    benchmark::DoNotOptimize(+[] { return new TChartK; });
    // First argument 0: 6/49, 1: keno 20/80; the floor alternates with each ranking.
    for (int game : {0, 1})
        for (auto* ranking : {BM_ChartJHitRanking, BM_ChartKSkipRanking}) {
            benchmark::RegisterBenchmark("BM_FloorOnePassOverTheRange", BM_FloorOnePassOverTheRange)
                ->Arg(game)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ranking == BM_ChartJHitRanking ? "BM_ChartJHitRanking" : "BM_ChartKSkipRanking", ranking)
                ->Args({game, 0})
                ->Args({game, 1})
                ->Unit(benchmark::kMillisecond);
        }
    for (int chart : {19, 20})
        benchmark::RegisterBenchmark("BM_MemoryOfAnOpenChart", BM_MemoryOfAnOpenChart)
            ->ArgNames({"chart"})
            ->Arg(chart)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    for (int chart : {19, 20})
        benchmark::RegisterBenchmark("BM_OpenChartToThePaintedWindow", BM_OpenChartToThePaintedWindow)
            ->ArgNames({"chart", "game", "drawings"})
            ->Args({chart, 1, 100000})
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    for (int drawings : {100000, 1000000}) {
        for (int chart : {19, 20})
            benchmark::RegisterBenchmark("BM_OpenChartToThePaintedWindow", BM_OpenChartToThePaintedWindow)
                ->ArgNames({"chart", "game", "drawings"})
                ->Args({chart, 0, drawings})
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        for (int chart : {19, 20})
            benchmark::RegisterBenchmark("BM_RangeStepWithTheChartOpen", BM_RangeStepWithTheChartOpen)
                ->ArgNames({"chart", "drawings"})
                ->Args({chart, drawings})
                ->UseManualTime()
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RangeStepWithJAndKOpen", BM_RangeStepWithJAndKOpen)
            ->ArgNames({"drawings"})
            ->Arg(drawings)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    for (int chart : {19, 20})
        benchmark::RegisterBenchmark("BM_GraphTabAtAMillion", BM_GraphTabAtAMillion)
            ->ArgNames({"chart"})
            ->Arg(chart)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
