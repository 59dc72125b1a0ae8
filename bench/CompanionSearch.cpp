// Speed of the companion search as a chart runs it (no cached result, best count 1000): 6 of 49 over 5,000
// drawings for k = 2..6 and keno 20 of 80 over 10,000 drawings for k = 2 and 3. The floors are plain passes
// over the same data: comparing every pair of drawings once, and visiting every k-combination once.
// Counters show the method used and the heap bytes a search allocates.
#include "../tests/charts6d/CompanionFixture.h"
#include "uCompanionSearch.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long long> g_bytes{0};
} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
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

struct Game {
    int n, highest, count;
};
const Game kLotto{6, 49, 5000};
const Game kKeno{20, 80, 10000};

tHvh& history(const Game& g) {
    static std::map<int, std::unique_ptr<tHvh>> made;
    auto& h = made[g.highest];
    if (!h) {
        h = std::make_unique<tHvh>();
        c9::makeHistory(*h, {"bench", g.n, 0, g.highest}, g.count, 42, 1, g.count, bmNoBonus);
        h->BuildNumberSets();
    }
    return *h;
}

void BM_SearchCompanions(benchmark::State& state, const Game& g) {
    const int k = static_cast<int>(state.range(0));
    tHvh& h = history(g);
    QTemporaryDir dir;
    tCompanionSearch search(h, dir.path(), nullptr);
    long long bytes = 0;
    for (auto _ : state) {
        search.SetBestCount(1000); // empties the cache: every round searches
        const long long before = g_bytes.load(std::memory_order_relaxed);
        search.SearchCompanions(k - 2);
        bytes = g_bytes.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(search.Store().Count());
    }
    state.counters["enumeration"] = search.LastMethod() == tCompanionMethod::Enumeration ? 1 : 0;
    state.counters["found"] = search.Store().Count();
    state.counters["lowest_hits"] =
        search.Store().Count() ? search.Store().HitsAt(search.Store().Count() - 1) : 0;
    state.counters["heap_bytes"] = static_cast<double>(bytes);
}

void BM_Lotto(benchmark::State& state) {
    BM_SearchCompanions(state, kLotto);
}
void BM_Keno(benchmark::State& state) {
    BM_SearchCompanions(state, kKeno);
}
BENCHMARK(BM_Lotto)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keno)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);

// Floor of the pairwise method: the common count of every pair of drawings, once.
void BM_FloorPairScan(benchmark::State& state, const Game& g) {
    const tMapArray& sets = history(g).NumberSets();
    for (auto _ : state) {
        long long common = 0;
        for (std::size_t i = 0; i + 1 < sets.size(); ++i)
            for (std::size_t j = i + 1; j < sets.size(); ++j)
                common += CommonCount(sets[i], sets[j]);
        benchmark::DoNotOptimize(common);
    }
}

// Floor of the enumeration method: every k-combination of the game's numbers visited once.
void BM_FloorWalk(benchmark::State& state, const Game& g) {
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        tBitRay ray(k, g.highest);
        long long visited = 1;
        while (ray.Next() >= 0)
            ++visited;
        benchmark::DoNotOptimize(visited);
    }
}

void BM_FloorPairScanLotto(benchmark::State& state) {
    BM_FloorPairScan(state, kLotto);
}
void BM_FloorWalkLotto(benchmark::State& state) {
    BM_FloorWalk(state, kLotto);
}
void BM_FloorWalkKeno(benchmark::State& state) {
    BM_FloorWalk(state, kKeno);
}
BENCHMARK(BM_FloorPairScanLotto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWalkLotto)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWalkKeno)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);

} // namespace
