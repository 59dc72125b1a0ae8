// Chart 8's recomputation (every pair of analysed numbers of every drawing of the range, with its last
// drawing, the row totals and widths) over a million drawings of 6/49 (15 pairs a drawing) and of keno
// 20/80 (190 pairs a drawing); beside each the floor: one plain pass over every position pair of the same
// drawings, counting each pair once.
#include "hvhu.h"
#include "uChart8.h"

#include "support/BenchHistory.h"
#include "support/PositionPairFloor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The floor: both bytes of every pair of analysed positions read once and the pair counted.
void BM_FloorPassOverEveryPositionPair(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0));
    std::vector<std::uint32_t> counts;
    for (auto _ : state) {
        PassOverEveryPositionPair(h, counts);
        benchmark::DoNotOptimize(counts.data());
    }
}

// What the user waits for after a range change, short of painting the grid.
void BM_Chart8Recompute(benchmark::State& state) {
    tHvh& h = LottoOrKeno(state.range(0));
    auto stats = std::make_unique<tChart8Stats>();
    for (auto _ : state) {
        stats->Recalc(h, h.RangeHighestNumber());
        benchmark::DoNotOptimize(stats->RowTotal(1));
    }
}

// Floor and chart alternate per game, so both see the same machine state.
BENCHMARK(BM_FloorPassOverEveryPositionPair)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart8Recompute)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPassOverEveryPositionPair)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart8Recompute)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
