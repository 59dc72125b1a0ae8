// Speed of the companion search as a chart runs it (a fresh search object, no cached result, best count
// 1000) beside its floor in the same run: counting every drawing's k-number subsets in a table (dense when
// the table of all k-combinations fits in 64 Mi entries, else hashed), which is what finding the combinations
// drawn at least twice cannot do without. Cases: 6 of 49 over 5,000 and 100,000 drawings, keno 20 of 80 over
// 10,000 drawings (k = 2..4), 2,000 (k = 4, 5) and 500 (k = 6). Each iteration times the floor, then the
// search; the counters give both medians, their ratio, the method used and the peak heap a fresh search holds
// above what was allocated before it.
#include "../tests/charts6d/CompanionFixture.h"
#include "uCompanionSearch.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <new>
#include <unordered_map>

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void noteAllocated(void* p) {
    const long long now = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                          static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) {
        noteAllocated(p);
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p) g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

struct Game {
    int n, highest, count;
};

tHvh& history(const Game& g) {
    static std::map<std::pair<int, int>, std::unique_ptr<tHvh>> made;
    auto& h = made[{g.highest, g.count}];
    if (!h) {
        h = std::make_unique<tHvh>();
        c9::makeHistory(*h, {"bench", g.n, 0, g.highest}, g.count, 42, 1, g.count, bmNoBonus);
        h->BuildNumberSets();
    }
    return *h;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The floor: every k-subset of every drawing's numbers counted; answers how many were seen at least twice.
long long countSubsets(const tHvh& h, int k, int highest) {
    const int N = h.NumbersPerDrawing();
    // Combinatorial ranks: rank of a1 < a2 < ... < ak (numbers from 1) is the sum of C(a_t - 1, t).
    std::vector<std::vector<std::uint64_t>> c(std::size_t(highest) + 1, std::vector<std::uint64_t>(std::size_t(k) + 1, 0));
    for (int m = 0; m <= highest; ++m) {
        c[std::size_t(m)][0] = 1;
        for (int t = 1; t <= k && t <= m; ++t)
            c[std::size_t(m)][std::size_t(t)] = c[std::size_t(m - 1)][std::size_t(t - 1)] + (t <= m - 1 ? c[std::size_t(m - 1)][std::size_t(t)] : 0);
    }
    const std::uint64_t all = c[std::size_t(highest)][std::size_t(k)];
    const bool dense = all <= (std::uint64_t(64) << 20);
    std::vector<std::uint8_t> table(dense ? all : 0);
    std::unordered_map<std::uint64_t, std::uint32_t> hashed;
    long long twice = 0;
    int idx[32];
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d) {
        const std::uint8_t* numbers = h.DrawingRecord(d) + hvhrec::Numbers;
        for (int t = 0; t < k; ++t)
            idx[t] = t;
        for (;;) {
            std::uint64_t rank = 0;
            for (int t = 0; t < k; ++t)
                rank += c[std::size_t(numbers[idx[t]] - 1)][std::size_t(t + 1)];
            if (dense) {
                std::uint8_t& seen = table[rank];
                twice += seen == 1;
                seen = std::uint8_t(std::min(seen + 1, 2));
            } else {
                twice += ++hashed[rank] == 2;
            }
            int t = k - 1;
            while (t >= 0 && idx[t] == N - k + t)
                --t;
            if (t < 0) break;
            ++idx[t];
            for (int u = t + 1; u < k; ++u)
                idx[u] = idx[u - 1] + 1;
        }
    }
    return twice;
}

void BM_SearchCompanions(benchmark::State& state, const Game& g) {
    const int k = static_cast<int>(state.range(0));
    tHvh& h = history(g);
    std::vector<double> floors, searches;
    long long peak = 0, found = 0, twice = 0;
    bool enumeration = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        twice = countSubsets(h, k, g.highest);
        floors.push_back(double(t.nsecsElapsed()) / 1e9);

        QTemporaryDir dir;
        const long long before = g_live.load();
        g_peak.store(before);
        t.restart();
        {
            tCompanionSearch search(h, dir.path(), nullptr);
            search.SetBestCount(1000);
            search.SearchCompanions(k - 2);
            found = search.Store().Count();
            enumeration = search.LastMethod() == tCompanionMethod::Enumeration;
        }
        searches.push_back(double(t.nsecsElapsed()) / 1e9);
        state.SetIterationTime(searches.back());
        peak = std::max(peak, g_peak.load() - before);
    }
    const double f = median(floors), s = median(searches);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["search_ms"] = s * 1e3;
    state.counters["ratio"] = f > 0 ? s / f : 0;
    state.counters["enumeration"] = enumeration ? 1 : 0;
    state.counters["found"] = double(found);
    state.counters["seen_twice"] = double(twice);
    state.counters["peak_heap_bytes"] = double(peak);
}

void BM_Lotto5000(benchmark::State& state) {
    BM_SearchCompanions(state, {6, 49, 5000});
}
void BM_Lotto100000(benchmark::State& state) {
    BM_SearchCompanions(state, {6, 49, 100000});
}
void BM_Keno10000(benchmark::State& state) {
    BM_SearchCompanions(state, {20, 80, 10000});
}
BENCHMARK(BM_Lotto5000)->DenseRange(2, 6)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lotto100000)->DenseRange(2, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Keno2000(benchmark::State& state) {
    BM_SearchCompanions(state, {20, 80, 2000});
}
BENCHMARK(BM_Keno10000)->DenseRange(2, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Keno500(benchmark::State& state) {
    BM_SearchCompanions(state, {20, 80, 500});
}
// Keno's larger combinations on shorter histories: k = 6 is the pairwise method's hardest case, and its floor
// (hashing 38,760 subsets a drawing) the slowest.
BENCHMARK(BM_Keno2000)->DenseRange(4, 5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keno500)->Arg(6)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
