// Chart E's one pass over a million drawings of a 6/49 game (7 groups of 7) and of a keno game drawing 20 of
// 80 (8 groups of 10); beside each the floor: one plain pass computing every drawing's group counts. Then the
// chart as a user meets it (its tab E, one grid column per drawing): opened through the chart set to the
// painted form, a range step with it open and the memory it takes, at 100 000 and 1 000 000 drawings of
// 6/49 and 100 000 of keno, and its tracker tab (a row per drawing) shown at a million, each beside one
// counting pass.
#include "fmChartE.h"
#include "hvhu.h"
#include "uChartE.h"

#include "support/BenchHistory.h"
#include "support/ChartFormBench.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

tChartEGroups groupsOf(const tHvh& h) {
    tChartEGroups groups;
    groups.Main.HighestNumber = h.RangeHighestNumber();
    groups.Main.GroupSize = h.RangeHighestNumber() == 49 ? 7 : 10;
    BuildEqualGroups(groups.Main);
    return groups;
}

// The floor: every drawing's count per group, summed.
void BM_FloorGroupCounts(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    const tChartEGroups groups = groupsOf(h);
    std::array<std::uint8_t, 256> table{};
    table.fill(255);
    for (int n = 1; n <= h.RangeHighestNumber(); ++n)
        table[std::size_t(n)] = std::uint8_t(GroupOfNumber(groups.Main, n));
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize();
    const auto [p1, p2] = h.AnalysedPositions();
    for (auto _ : state) {
        std::array<std::int64_t, 100> totals{};
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs) {
            std::array<std::uint8_t, 100> counts{};
            for (int p = p1; p <= p2; ++p) {
                const std::uint8_t g = table[rec[p - 1]];
                if (g != 255) ++counts[g];
            }
            for (int g = 0; g < 10; ++g)
                totals[std::size_t(g)] += counts[std::size_t(g)];
        }
        benchmark::DoNotOptimize(totals.data());
    }
}

// What the user waits for when chart E recomputes.
void BM_ChartERecalc(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    const tChartEGroups groups = groupsOf(h);
    tChartEStats stats;
    for (auto _ : state) {
        stats.Recalc(h, groups);
        benchmark::DoNotOptimize(stats.WindowHits(0, 0));
    }
    state.counters["groups"] = stats.Groups();
}

constexpr int kChartE = 14;

// Tab E4, the tracker with a row per drawing, shown from tab E.
void BM_ChartETrackerTab(benchmark::State& state) {
    chartbench::ShowTab(state, kChartE, chartbench::Made(0, int(state.range(0))), 4);
}

const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChartE; });
    for (int g : {0, 1}) {
        benchmark::RegisterBenchmark("BM_FloorGroupCounts", BM_FloorGroupCounts)
            ->ArgNames({"game"})->Arg(g)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartERecalc", BM_ChartERecalc)
            ->ArgNames({"game"})->Arg(g)->Unit(benchmark::kMillisecond);
    }
    for (auto [game, drawings] : {std::pair{0, 100000}, std::pair{1, 100000}, std::pair{0, 1000000}}) {
        chartbench::RegisterWait(
            "BM_ChartEOpen", [](benchmark::State& s, const tHvh& h) { chartbench::OpenChart(s, kChartE, h); }, game,
            drawings, 5);
        chartbench::RegisterWait(
            "BM_ChartERangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, kChartE, h); },
            game, drawings, 9);
    }
    benchmark::RegisterBenchmark("BM_ChartETrackerTab", BM_ChartETrackerTab)
        ->ArgNames({"drawings"})->Arg(1000000)
        ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    chartbench::RegisterWait(
        "BM_ChartEMemory", [](benchmark::State& s, const tHvh& h) { chartbench::ChartMemory(s, kChartE, h); }, 0,
        1000000, 3);
    return true;
}();

} // namespace
