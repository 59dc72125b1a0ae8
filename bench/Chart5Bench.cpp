// Chart 5's numbers over a million 6/49 drawings: runs, Ambrevy, repeats and their tables in one pass,
// beside its floor, one pass over the same drawings that counts each number's hits and the numbers shared
// with the drawing before. Then a range step with the chart open, from its range button to the repainted
// form, at a million 6/49 drawings and 100 000 keno 20/80 ones, beside one counting pass.
#include "fmChart5.h"
#include "hvhu.h"
#include "uChart5.h"

#include "support/ChartFormBench.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 1000000;

// A million drawings of 6 from 49, three a week from 1950, the range over all of them.
tHvh& history() {
    static std::unique_ptr<tHvh> h = [] {
        const int n = 6, rs = n + 3;
        std::vector<std::uint8_t> records(std::size_t(kDrawings) * rs, 0);
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < kDrawings; ++i) {
            std::uint8_t* rec = records.data() + std::size_t(i) * rs;
            hvhrec::setDate(rec, DateToPacked(QDate(1950, 1, 1).addDays(i / 3)));
            std::uint64_t used = 0;
            for (int p = 0; p < n;) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                const int v = 1 + int(x % 49);
                if (used & (std::uint64_t(1) << v)) continue;
                used |= std::uint64_t(1) << v;
                ++p;
            }
            for (int v = 1, p = 0; v <= 49; ++v)
                if (used & (std::uint64_t(1) << v)) rec[hvhrec::Numbers + p++] = std::uint8_t(v);
        }
        auto made = std::make_unique<tHvh>();
        made->ClearForNew();
        made->SetFileName(QStringLiteral("/tmp/bench649.ezh"));
        made->SetFileKind(3);
        made->Header()[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
        AddStructure(made->Header(), QDate(1950, 1, 1), 49);
        made->ReplaceRecords(records.data(), std::int64_t(records.size()));
        made->SetLoaded(true);
        made->SetRangeEnd(kDrawings);
        made->SetRangeStart(1);
        made->SetBonusMode(bmNoBonus);
        return made;
    }();
    return *h;
}

// The floor: every number's hits and last drawing, and the numbers each drawing shares with the one before.
void BM_Chart5Floor(benchmark::State& state) {
    const tHvh& h = history();
    const std::uint8_t* records = h.DrawingRecord(1);
    const int rs = h.RecordSize(), n = h.NumbersPerDrawing(), count = h.DrawingCount();
    for (auto _ : state) {
        std::array<int, 102> counts{}, last{};
        long shared = 0;
        const std::uint8_t* rec = records + hvhrec::Numbers;
        for (int j = 1; j <= count; ++j, rec += rs)
            for (int k = 0; k < n; ++k) {
                ++counts[rec[k]];
                shared += last[rec[k]] == j - 1;
                last[rec[k]] = j;
            }
        benchmark::DoNotOptimize(counts.data());
        benchmark::DoNotOptimize(shared);
    }
}
BENCHMARK(BM_Chart5Floor)->Unit(benchmark::kMillisecond);

// What chart 5 computes when it opens or the range changes.
void BM_Chart5Stats(benchmark::State& state) {
    const tHvh& h = history();
    auto stats = std::make_unique<tRepeatStats>();
    for (auto _ : state) {
        stats->Compute(h);
        benchmark::DoNotOptimize(stats->grand);
    }
}
BENCHMARK(BM_Chart5Stats)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    // Keeps the form's unit, and so its registration, linked in.
    benchmark::DoNotOptimize(+[] { return new TChart5; });
    chartbench::RegisterWaitOnEachGame(
        "BM_Chart5RangeStep", [](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, 5, h); }, 9);
    return true;
}();

} // namespace
