// The occurrence index every chart stands on, over a million 6/49 drawings: building it and asking the hits
// and current skips of every number, beside its floor, one counting pass over the same drawings.
#include "hvhu.h"
#include "uHitStats.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 1000000;

// A million drawings of 6 from 49, sorted numbers, three a week from 1950.
const tHvh& history() {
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
        made->SetBonusMode(bmNoBonus);
        return made;
    }();
    return *h;
}

// The floor: one pass over the drawings filling each number's count and last drawing.
void BM_CountingFloor(benchmark::State& state) {
    const tHvh& h = history();
    const std::uint8_t* records = h.DrawingRecord(1);
    const int rs = h.RecordSize(), n = h.NumbersPerDrawing(), count = h.DrawingCount();
    for (auto _ : state) {
        std::array<int, 102> counts{}, last{};
        const std::uint8_t* rec = records + hvhrec::Numbers;
        for (int j = 1; j <= count; ++j, rec += rs)
            for (int k = 0; k < n; ++k) {
                ++counts[rec[k]];
                last[rec[k]] = j;
            }
        benchmark::DoNotOptimize(counts.data());
        benchmark::DoNotOptimize(last.data());
    }
}
BENCHMARK(BM_CountingFloor)->Unit(benchmark::kMillisecond);

// What a chart does on opening: the index, then every number's hits and current skips.
void BM_BuildThenHitsAndSkips(benchmark::State& state) {
    const tHvh& h = history();
    THitStats stats(nullptr);
    const int last = h.DrawingCount();
    for (auto _ : state) {
        stats.Rebuild(&h);
        long sum = 0;
        for (int v = 1; v <= 49; ++v)
            sum += stats.HitCount(v, last) + stats.SkipsSinceHit(v, last);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BuildThenHitsAndSkips)->Unit(benchmark::kMillisecond);

// 49 numbers × the last 1000 drawings, as a skip chart asks.
void BM_HitsAndSkipsSweep(benchmark::State& state) {
    const tHvh& h = history();
    const THitStats stats(&h);
    const int last = h.DrawingCount();
    for (auto _ : state) {
        long sum = 0;
        for (int a = last - 999; a <= last; ++a)
            for (int v = 1; v <= 49; ++v)
                sum += stats.HitCount(v, a) + stats.SkipsSinceHit(v, a);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HitsAndSkipsSweep)->Unit(benchmark::kMillisecond);

} // namespace
