// Chart X's "Add Most Winning number" for a 10-number group over a million drawings of 6/49, beside its
// floor: one plain CalcScore pass of the group over the same drawings.
#include "hvhu.h"
#include "uTestNrs.h"

#include "support/BenchHistory.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

tTestNumbers tenNumbers() {
    tTestNumbers t;
    TestNrsInit(t, lotto());
    for (int n : {3, 8, 12, 17, 22, 27, 31, 38, 41, 47}) TestNrsAdd(t, n);
    return t;
}

void BM_FloorCalcScore(benchmark::State& state) {
    tTestNumbers t = tenNumbers();
    const tHvh& h = lotto();
    for (auto _ : state) {
        CalcScore(t, h.RangeFirst(), h.RangeLast(), 0);
        benchmark::DoNotOptimize(t.histogram);
    }
}

void BM_ChartXAddMost(benchmark::State& state) {
    const tTestNumbers t = tenNumbers();
    const tHvh& h = lotto();
    for (auto _ : state) benchmark::DoNotOptimize(TestNrsPickNumber(t, h.RangeFirst(), h.RangeLast(), 49, true));
}

} // namespace

BENCHMARK(BM_FloorCalcScore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartXAddMost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCalcScore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartXAddMost)->Unit(benchmark::kMillisecond);
