// Speed of the companion search as a chart runs it (a fresh search object, no cached result, best count
// 1000) beside its floor in the same run. Cases: 6 of 49 over 5,000 and 100,000 drawings, keno 20 of 80
// over 10,000 drawings (k = 2..4), 2,000 (k = 4, 5) and 500 (k = 6). Each iteration times the floor, then
// the search; the counters give both medians, their ratio, the method used and the peak heap a fresh search
// holds above what was allocated before it.
// The floor is the work every search must do, whichever method it takes: read every drawing's numbers once
// and count the drawings of each combination it reports. Counting every drawing's k-subsets is no floor:
// the enumeration skips every combination of a start drawn too rarely, and the pairwise method at keno
// k = 6 looks only at the subsets two drawings share, where one keno drawing alone holds 38,760, so a
// search can finish well below that count and a ratio under 1 would say nothing about it.
#include "../tests/charts6d/CompanionFixture.h"
#include "uCompanionSearch.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <vector>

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

// The floor: what every search does whatever its method, and no more. The drawings' numbers are read once
// into a row of bits per number (a bit per drawing), 64 drawings at a time so no row is zeroed first, and the
// drawings of each combination the search reports are counted by ANDing its numbers' rows. Nothing can
// report a combination's hits without reading every drawing and counting the drawings holding it, so no
// search beats this. The search itself reads the numbers twice (into number sets, then into the same bit
// rows) and finds each reported combination's hits among many more it looks at.
long long countReported(const tHvh& h, const std::vector<std::vector<std::uint8_t>>& reported) {
    const int N = h.NumbersPerDrawing(), first = h.RangeFirst(), n = h.RangeLast() - first + 1;
    if (n <= 0) return 0;
    const int words = (n + 63) / 64, rs = h.RecordSize();
    const std::unique_ptr<std::uint64_t[]> rows(new std::uint64_t[std::size_t(128) * std::size_t(words)]);
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
    for (int w = 0; w < words; ++w) {
        std::uint64_t word[128] = {};
        const int end = std::min(n, (w + 1) * 64);
        for (int i = w * 64; i < end; ++i, rec += rs)
            for (int p = 0; p < N; ++p)
                word[rec[p] & 127] |= std::uint64_t(1) << (i % 64);
        for (int m = 0; m < 128; ++m)
            rows[std::size_t(m) * std::size_t(words) + std::size_t(w)] = word[m];
    }
    long long hits = 0;
    const std::uint64_t* row[8];
    for (const std::vector<std::uint8_t>& key : reported) {
        const int k = std::min(int(key.size()), 8);
        for (int t = 0; t < k; ++t)
            row[t] = rows.get() + std::size_t(key[std::size_t(t)]) * std::size_t(words);
        for (int w = 0; w < words; ++w) {
            std::uint64_t x = ~std::uint64_t(0);
            for (int t = 0; t < k; ++t)
                x &= row[t][w];
            hits += std::popcount(x);
        }
    }
    return hits;
}

// The combinations a fresh search reports, searched once untimed.
std::vector<std::vector<std::uint8_t>> reportedBy(tHvh& h, int k) {
    QTemporaryDir dir;
    tCompanionSearch search(h, dir.path(), nullptr);
    search.SetBestCount(1000);
    search.SearchCompanions(k - 2);
    std::vector<std::vector<std::uint8_t>> keys;
    for (int i = 0; i < search.Store().Count(); ++i) {
        const tComboRecord r = search.Store().ItemAt(i);
        keys.emplace_back(r.Key(), r.Key() + r.Width());
    }
    return keys;
}

void BM_SearchCompanions(benchmark::State& state, const Game& g) {
    const int k = static_cast<int>(state.range(0));
    tHvh& h = history(g);
    std::vector<double> floors, searches;
    const std::vector<std::vector<std::uint8_t>> reported = reportedBy(h, k);
    long long peak = 0, found = 0, hits = 0;
    bool enumeration = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        hits = countReported(h, reported);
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
    state.counters["reported_hits"] = double(hits);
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
