// Speed of walking combinations with tBitRay: all 6-sets of 49 positions, and the pairs and triads of a
// 25-number drawing as the companion charts map them to numbers. Also counts heap allocations per step.
#include "uBitsRay.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void reportPerCombination(benchmark::State& state, int64_t perIteration, long allocations) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    // Time per combination, shown in seconds with a unit prefix.
    state.counters["per_comb"] =
        benchmark::Counter(static_cast<double>(perIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_comb"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * perIteration);
}

// Every k-set of n positions, the current combination first, then Next until -1.
void BM_WalkPositions(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    int64_t visited = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        tBitRay ray(k, n);
        visited = 1;
        while (ray.Next() >= 0)
            ++visited;
        benchmark::DoNotOptimize(ray.Combination());
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        if (visited != ray.Count()) state.SkipWithError("visited count differs from C(n, k)");
    }
    reportPerCombination(state, visited, allocations);
}
BENCHMARK(BM_WalkPositions)->Args({6, 49})->Unit(benchmark::kMillisecond);

// As above, each combination also mapped to lottery numbers 1..49 and tested against a drawing.
void BM_WalkAndMap6of49(benchmark::State& state) {
    uint8_t values[49];
    for (int i = 0; i < 49; ++i)
        values[i] = static_cast<uint8_t>(i + 1);
    tNumberSet128 drawing;
    for (int n : {3, 11, 19, 27, 35, 43})
        drawing.Include(n);
    int64_t visited = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        tBitRay ray(6, 49);
        tNumberSet128 numbers;
        int64_t hits = 0;
        visited = 0;
        do {
            ray.MapToSet(values, numbers);
            hits += CommonCount(numbers, drawing) >= 3;
            ++visited;
        } while (ray.Next() >= 0);
        benchmark::DoNotOptimize(hits);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    reportPerCombination(state, visited, allocations);
}
BENCHMARK(BM_WalkAndMap6of49)->Unit(benchmark::kMillisecond);

// The pairs (k = 2) or triads (k = 3) of one 25-number drawing out of 1..80, mapped back to its numbers.
void BM_SubsetsOfDrawing(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    tNumberSet128 drawing;
    for (int i = 0; i < 25; ++i)
        drawing.Include(1 + (i * 37) % 80);
    tSetBytes numbers;
    const int count = SetToBytes(drawing, numbers);
    int64_t visited = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        tBitRay ray(k, count);
        tNumberSet128 subset;
        uint32_t check = 0;
        visited = 0;
        do {
            ray.MapToSet(std::span<const uint8_t>(numbers.data(), static_cast<size_t>(count)), subset);
            check += subset.w[0] ^ subset.w[1] ^ subset.w[2];
            ++visited;
        } while (ray.Next() >= 0);
        benchmark::DoNotOptimize(check);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        if (visited != ray.Count()) state.SkipWithError("visited count differs from C(25, k)");
    }
    reportPerCombination(state, visited, allocations);
}
BENCHMARK(BM_SubsetsOfDrawing)->Arg(2)->Arg(3);

} // namespace
