// Chart X's "Add Most Winning number" for a 10-number group over a million drawings of 6/49, timed beside
// its floor in the same run, alternating: one plain pass over the range's numbers, each looked up in a
// table of the group's numbers and the drawing counted by how many it holds (the counters give both medians
// and their ratio).
#include "hvhu.h"
#include "uTestNrs.h"

#include "support/AlternateTiming.h"
#include "support/BenchHistory.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

constexpr int kGroup[] = {3, 8, 12, 17, 22, 27, 31, 38, 41, 47};

tTestNumbers tenNumbers() {
    tTestNumbers t;
    TestNrsInit(t, lotto());
    for (int n : kGroup)
        TestNrsAdd(t, n);
    return t;
}

// The floor: every number of the range read once and looked up in the group's table.
std::array<std::uint32_t, 8> tableLookupPass(const tHvh& h) {
    std::array<std::uint8_t, 256> inGroup{};
    for (int n : kGroup)
        inGroup[std::size_t(n)] = 1;
    std::array<std::uint32_t, 8> held{};
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
    for (int d = first; d <= last; ++d, rec += rs) {
        int k = 0;
        for (int p = 0; p < n; ++p)
            k += inGroup[rec[p]];
        ++held[std::size_t(k)];
    }
    return held;
}

void BM_ChartXAddMost(benchmark::State& state) {
    const tTestNumbers t = tenNumbers();
    const tHvh& h = lotto();
    chartbench::Alternate(
        state, [&] { benchmark::DoNotOptimize(tableLookupPass(h)); },
        [&] { benchmark::DoNotOptimize(TestNrsPickNumber(t, h.RangeFirst(), h.RangeLast(), 49, true)); });
}

} // namespace

BENCHMARK(BM_ChartXAddMost)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
