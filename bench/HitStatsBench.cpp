// The occurrence index of a large history: building it, and a chart's sweep of hit counts and skips for
// every number at every drawing of a recent stretch.
#include "hvhu.h"
#include "uHitStats.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// 200 000 drawings of 20 from 80 numbers, ten a day.
const tHvh& history() {
    static std::unique_ptr<tHvh> h = [] {
        const int count = 200000, n = 20, rs = n + 3;
        std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < count; ++i) {
            std::uint8_t* rec = records.data() + std::size_t(i) * rs;
            hvhrec::setDate(rec, DateToPacked(QDate(1990, 1, 1).addDays(i / 10)));
            std::uint64_t lo = 0, hi = 0;
            for (int p = 0; p < n;) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                const int v = 1 + int(x % 80);
                std::uint64_t& word = v < 64 ? lo : hi;
                const std::uint64_t bit = std::uint64_t(1) << (v % 64);
                if (word & bit) continue;
                word |= bit;
                rec[hvhrec::Numbers + p++] = std::uint8_t(v);
            }
        }
        auto made = std::make_unique<tHvh>();
        made->ClearForNew();
        made->SetFileName(QStringLiteral("/tmp/bench.ezh"));
        made->SetFileKind(3);
        made->Header()[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
        AddStructure(made->Header(), QDate(1990, 1, 1), 80);
        made->ReplaceRecords(records.data(), std::int64_t(records.size()));
        made->SetLoaded(true);
        made->SetBonusMode(bmNoBonus);
        return made;
    }();
    return *h;
}

void BM_Rebuild(benchmark::State& state) {
    const tHvh& h = history();
    THitStats stats(nullptr);
    for (auto _ : state) {
        stats.Rebuild(&h);
        benchmark::DoNotOptimize(stats.KeyCount());
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

// 80 numbers × the last 1000 drawings, as a skip chart asks.
void BM_HitsAndSkipsSweep(benchmark::State& state) {
    const tHvh& h = history();
    const THitStats stats(&h);
    const int last = h.DrawingCount();
    for (auto _ : state) {
        long sum = 0;
        for (int a = last - 999; a <= last; ++a)
            for (int v = 1; v <= 80; ++v)
                sum += stats.HitCount(v, a) + stats.SkipsSinceHit(v, a);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HitsAndSkipsSweep)->Unit(benchmark::kMillisecond);

} // namespace
