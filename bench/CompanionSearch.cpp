// Speed of the companion search as a chart runs it (a fresh search object, no cached result, best count
// 1000) beside its floor in the same run: counting every drawing's k-number subsets, the cheapest way for
// the case (a byte a combination, or a hash table of packed keys), which is what finding the combinations
// drawn at least twice cannot do without. Cases: 6 of 49 over 5,000 and 100,000 drawings, keno 20 of 80
// over 10,000 drawings (k = 2..4), 2,000 (k = 4, 5) and 500 (k = 6). Each iteration times the floor, then
// the search; the counters give both medians, their ratio, the method used and the peak heap a fresh search
// holds above what was allocated before it.
// Where the search touches fewer subsets than the drawings hold, the ratio falls below 1 and no counting of
// every subset bounds it: the enumeration skips every combination of a start drawn too rarely (keno triads
// and quads over 10,000 drawings), and the pairwise method at keno k = 6 over 500 drawings enumerates only
// the subsets two drawings share, where each drawing alone has 38,760.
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
// The cheapest counting for the case: where the game's k-combinations are not many more than the subsets to
// count, a byte each, found by the subset's combinatorial rank; else each subset packed into one word (7 bits
// a number) in an open-addressing table sized to the subsets that can occur. Ranks and keys are built a
// number at a time as the subsets advance.
long long countSubsets(const tHvh& h, int k, int highest) {
    const int N = h.NumbersPerDrawing();
    if (k < 2 || k > N || k > 8) return 0;
    // C(m, t) at [m * (k + 1) + t] for m up to highest, capped where it no longer matters.
    constexpr std::uint64_t kCap = std::uint64_t(1) << 50;
    const int K = k + 1;
    std::vector<std::uint64_t> c(std::size_t(highest + 1) * std::size_t(K), 0);
    for (int m = 0; m <= highest; ++m) {
        c[std::size_t(m * K)] = 1;
        for (int t = 1; t <= k && t <= m; ++t)
            c[std::size_t(m * K + t)] =
                std::min(kCap, c[std::size_t((m - 1) * K + t - 1)] + c[std::size_t((m - 1) * K + t)]);
    }
    const std::uint64_t* C = c.data();
    const std::uint64_t combinations = C[highest * K + k];
    const std::uint64_t subsets = C[N * K + k] * std::uint64_t(h.RangeCount());
    const bool dense = combinations <= 4 * subsets;

    std::vector<std::uint8_t> seen(dense ? std::size_t(combinations) : 0, 0);
    int bits = 4;
    while (!dense &&
           (std::uint64_t(1) << bits) * 7 < std::min(combinations, subsets) * 10) // at most 70% full
        ++bits;
    const std::uint64_t mask = dense ? 0 : (std::uint64_t(1) << bits) - 1;
    // A key of numbers 1 and up is never 0, which marks a free slot; bit 62 is set once it is seen again.
    constexpr std::uint64_t kAgain = std::uint64_t(1) << 62, kKey = kAgain - 1;
    std::vector<std::uint64_t> table(dense ? 0 : std::size_t(mask) + 1, 0);

    long long twice = 0;
    int idx[8];
    std::uint64_t key[9], rank[9];
    key[0] = rank[0] = 0;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d) {
        const std::uint8_t* numbers = h.DrawingRecord(d) + hvhrec::Numbers;
        auto take = [&](int t, int at) {
            idx[t] = at;
            key[t + 1] = key[t] << 7 | numbers[at];
            rank[t + 1] = rank[t] + C[(numbers[at] - 1) * K + t + 1];
        };
        // The first k - 1 numbers of a subset advance here; the last runs through the rest of the drawing.
        for (int t = 0; t < k - 1; ++t)
            take(t, t);
        for (;;) {
            if (dense) {
                const std::uint64_t r = rank[k - 1];
                for (int at = idx[k - 2] + 1; at < N; ++at) {
                    std::uint8_t& n = seen[r + C[(numbers[at] - 1) * K + k]];
                    twice += n == 1;
                    n = std::uint8_t(n + (n < 2));
                }
            } else {
                for (int at = idx[k - 2] + 1; at < N; ++at) {
                    const std::uint64_t x = key[k - 1] << 7 | numbers[at];
                    std::uint64_t slot = (x * 0x9E3779B97F4A7C15ull) >> (64 - bits);
                    while (table[slot] != 0 && (table[slot] & kKey) != x)
                        slot = (slot + 1) & mask;
                    if (table[slot] == 0) {
                        table[slot] = x;
                    } else if (table[slot] == x) {
                        table[slot] |= kAgain;
                        ++twice;
                    }
                }
            }
            int t = k - 2;
            while (t >= 0 && idx[t] == N - k + t)
                --t;
            if (t < 0) break;
            take(t, idx[t] + 1);
            for (int u = t + 1; u < k - 1; ++u)
                take(u, idx[u - 1] + 1);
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
