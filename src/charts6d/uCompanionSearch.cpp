// The companion search. Hits are counted over bit rows, one per number, holding a bit for every drawing of
// the range; intersecting the rows of k numbers gives the drawings holding all of them. The combinations
// reach the store in the order a plain pass of either method would add them, so the best n are the same.
#include "uCompanionSearch.h"
#include "CpuFeatures.h"

#include "Clock.h"
#include "CoreMessage.h"
#include "Fmt.h"
#include "hvhu.h"
#include "uLogging.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Progress for a search run without a window: nothing shown, never paused or cancelled.
class tNoProgress final : public tSearchProgress {
public:
    void SetCaption(const QString&) override {}
    void SetGeneral(const QString&) override {}
    void SetSecondary(const QString&) override {}
    void SetDetails(const QString&) override {}
    void SetMin(std::int64_t) override {}
    void SetMax(std::int64_t v) override { m_max = v; }
    void SetStep(std::int64_t) override {}
    void SetPosition(std::int64_t) override {}
    std::int64_t Max() const override { return m_max; }
    void Start() override {}
    bool UpdateDue() override { return false; }
    void ProcessMessages() override {}
    void WaitWhilePaused() override {}
    bool Paused() const override { return false; }
    bool Cancelled() const override { return m_cancelled; }
    void Cancel() override { m_cancelled = true; }
    bool PauseWhenDone() const override { return m_pauseWhenDone; }
    void SetPauseWhenDone(bool on) override { m_pauseWhenDone = on; }
    void SetPauseHint(const QString&) override {}
    void WaitForOk() override {}

private:
    std::int64_t m_max = 0;
    bool m_cancelled = false;
    bool m_pauseWhenDone = false;
};

constexpr int kMaxNumber = 127;
// The largest value of the store's 16-bit fields (hits, first drawing, games out, longest skip).
constexpr int kStoreLimit = 65535;

using tSetPair = std::array<std::uint64_t, 2>;

// The bit loops below count bits at every word. The build targets the baseline processor, where a 64-bit
// bit count is a library call, so each loop is compiled twice, once for processors with the bit-count
// instruction, and the processor's features pick one. The bodies use the compiler's built-ins, not the
// standard templates: a compiler may leave template code unresolved in a function built for another target.

// The drawings j in [from, to) sharing at least k numbers with si, ascending; their count. This pass over
// every pair of drawings is the pairwise method's main cost.
[[gnu::always_inline]] inline int scanPairsBody(const tSetPair* sets, tSetPair si, int from, int to, int k,
                                                int* out) {
    int found = 0;
    for (int j = from; j < to; ++j) {
        const int c = __builtin_popcountll(si[0] & sets[j][0]) + __builtin_popcountll(si[1] & sets[j][1]);
        if (c >= k) out[found++] = j;
    }
    return found;
}

// out := a AND b over w words (out may be null: only counted); the bits set in the result.
[[gnu::always_inline]] inline int andCountBody(const std::uint64_t* a, const std::uint64_t* b,
                                               std::uint64_t* out, int w) {
    int count = 0;
    if (out) {
        for (int i = 0; i < w; ++i) {
            out[i] = a[i] & b[i];
            count += __builtin_popcountll(out[i]);
        }
    } else {
        for (int i = 0; i < w; ++i)
            count += __builtin_popcountll(a[i] & b[i]);
    }
    return count;
}

// out := AND of the k rows over w words, the last word also masked by lastMask; the bits set.
[[gnu::always_inline]] inline int andRowsBody(const std::uint64_t* const* rows, int k, int w,
                                              std::uint64_t lastMask, std::uint64_t* out) {
    int count = 0;
    for (int i = 0; i < w; ++i) {
        std::uint64_t x = i == w - 1 ? lastMask : ~std::uint64_t{0};
        for (int t = 0; t < k; ++t)
            x &= rows[t][i];
        out[i] = x;
        count += __builtin_popcountll(x);
    }
    return count;
}

[[gnu::target("popcnt")]] int scanPairsFast(const tSetPair* sets, tSetPair si, int from, int to, int k,
                                            int* out) {
    return scanPairsBody(sets, si, from, to, k, out);
}
int scanPairsBase(const tSetPair* sets, tSetPair si, int from, int to, int k, int* out) {
    return scanPairsBody(sets, si, from, to, k, out);
}
int scanPairs(const tSetPair* sets, tSetPair si, int from, int to, int k, int* out) {
    return HaveBitCountInstruction() ? scanPairsFast(sets, si, from, to, k, out)
                                     : scanPairsBase(sets, si, from, to, k, out);
}

[[gnu::target("popcnt")]] int andCountFast(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out,
                                           int w) {
    return andCountBody(a, b, out, w);
}
int andCountBase(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out, int w) {
    return andCountBody(a, b, out, w);
}
int andCount(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out, int w) {
    return HaveBitCountInstruction() ? andCountFast(a, b, out, w) : andCountBase(a, b, out, w);
}

[[gnu::target("popcnt")]] int andRowsFast(const std::uint64_t* const* rows, int k, int w,
                                          std::uint64_t lastMask, std::uint64_t* out) {
    return andRowsBody(rows, k, w, lastMask, out);
}
int andRowsBase(const std::uint64_t* const* rows, int k, int w, std::uint64_t lastMask, std::uint64_t* out) {
    return andRowsBody(rows, k, w, lastMask, out);
}
int andRows(const std::uint64_t* const* rows, int k, int w, std::uint64_t lastMask, std::uint64_t* out) {
    return HaveBitCountInstruction() ? andRowsFast(rows, k, w, lastMask, out)
                                     : andRowsBase(rows, k, w, lastMask, out);
}

} // namespace

tCompanionSearch::tCompanionSearch(tHvh& history, const QString& cacheFolder, ProgressFactory progress)
    : m_hvh(history), m_progressFactory(std::move(progress)),
      m_cache(QDir(cacheFolder).filePath(QStringLiteral("c9data.dat"))) {
    if (!m_cache.open(QIODevice::ReadWrite | QIODevice::Truncate))
        Log(QStringLiteral("Chart 9: cannot open %1 (%2); results are not cached")
                .arg(m_cache.fileName(), m_cache.errorString()));
}

tCompanionSearch::~tCompanionSearch() {
    m_cache.close();
}

tCompanionMethod tCompanionSearch::ChooseMethod(int k, int n, int N, int A, int H) {
    const double w1 = double(CombinationsRounded(N, k)) * n * (double(n) + 1) / 2;
    const double w2 = double(n) * double(CombinationsRounded(H, k));
    if ((H <= 60 || k <= 5) && A != k && w1 >= w2) return tCompanionMethod::Enumeration;
    return tCompanionMethod::Pairwise;
}

void tCompanionSearch::SetBestCount(int count) {
    m_bestCount = count;
    m_store.SetCapacity(count);
    InvalidateCache();
}

void tCompanionSearch::InvalidateCache() {
    m_cacheKey = CacheKey{};
}

void tCompanionSearch::CancelSearch() {
    if (m_progress) m_progress->Cancel();
}

void tCompanionSearch::SearchCompanions(int tabIndex) {
    if (Searching()) {
        // The running search reads the number sets and the range it started with; a second search over
        // them now would pull them from under it. Serve the request when it ends.
        m_recomputePending = true;
        m_pendingTab = tabIndex;
        return;
    }
    int tab = tabIndex;
    for (;;) {
        m_recomputePending = false;
        runSearch(tab);
        if (!m_recomputePending || m_lastCancelled) break;
        tab = m_pendingTab;
    }
}

void tCompanionSearch::runSearch(int tabIndex) {
    m_lastFromCache = false;
    m_lastCancelled = false;
    m_lastRefused = false;
    if (tabIndex < 0) return;
    m_store.Clear();

    const CacheKey key{m_hvh.NumbersAnalysed(), m_hvh.RangeCount(), m_hvh.RangeLast(),
                       int(m_hvh.BonusMode())};
    if (key != m_cacheKey || int(m_hvh.NumberSets().size()) != m_hvh.DrawingCount()) {
        m_hvh.BuildNumberSets();
        ResetCache();
        m_cacheKey = key;
    }
    const int k = tabIndex + 2;
    if (k > tDataStorage::MaxWidth) return;
    if (LoadCached(k)) {
        m_lastFromCache = true;
        return;
    }

    prepareRange();
    const int n = m_last - m_first + 1;
    const int H = std::min(m_hvh.RangeHighestNumber(), kMaxNumber);
    const tCompanionMethod method =
        m_forcedMethod != tCompanionMethod::Auto
            ? m_forcedMethod
            : ChooseMethod(k, n, m_hvh.NumbersPerDrawing(), m_hvh.NumbersAnalysed(), H);
    m_store.SetWidth(k);
    if (!rangeFitsStore(method)) return;
    m_lastMethod = method;
    // Copied before anything can process messages: another chart may rebuild the history's sets then.
    if (method == tCompanionMethod::Pairwise) prepareSets();
    if (BeforeSearch) BeforeSearch();

    std::unique_ptr<tSearchProgress> progress = m_progressFactory ? m_progressFactory() : nullptr;
    if (!progress) progress = std::make_unique<tNoProgress>();
    struct Running {
        tSearchProgress*& slot;
        ~Running() { slot = nullptr; }
    } running{m_progress};
    m_progress = progress.get();
    m_progress->SetPauseWhenDone(m_pauseWhenDone);
    m_progress->SetPauseHint(
        QStringLiteral("To change, Check/Uncheck the box or see File -> Preferences -> Misc."));
    m_progress->SetCaption(Fmt(QStringLiteral("Finding Companion %d's"), {k}));

    m_store.SetCapacity(m_bestCount);

    try {
        if (m_lastMethod == tCompanionMethod::Enumeration)
            searchEnumeration(k, H);
        else
            searchPairwise(k);
    } catch (const EStorageRange& e) {
        // Only a range of more than 65535 drawings can give a count this large; the result is incomplete,
        // so none is shown.
        m_store.Clear();
        refuse(Fmt(QStringLiteral("The search was stopped: %s. Companions are counted in whole numbers of at "
                                  "most %d; choose a range of at most %d drawings."),
                   {QString::fromStdString(e.what()), kStoreLimit, kStoreLimit}));
        return;
    }

    m_lastCancelled = m_progress->Cancelled();
    storeAllSkipStats();
    m_store.SortBy(0);
    if (int(m_cacheOffsets.size()) < k) m_cacheOffsets.resize(std::size_t(k), 0);
    if (!m_lastCancelled && m_cache.isOpen()) {
        // Always append: a cached result read since the last search left the position inside the file.
        const qint64 at = m_cache.size();
        try {
            if (!m_cache.seek(at)) throw std::runtime_error(m_cache.errorString().toStdString());
            m_store.SaveToStream(m_cache);
            m_cacheOffsets[std::size_t(k - 1)] = at + 1;
        } catch (const std::exception& e) {
            Log(QStringLiteral("Chart 9: caching the result failed: %1")
                    .arg(QString::fromStdString(e.what())));
            m_cache.resize(at);
        }
    }
    if (m_progress->PauseWhenDone()) m_progress->WaitForOk();
    m_pauseWhenDone = m_progress->PauseWhenDone();
}

bool tCompanionSearch::rangeFitsStore(tCompanionMethod method) {
    // The pairwise method stores the drawing of each combination's first meeting.
    if (method != tCompanionMethod::Pairwise || m_last <= kStoreLimit) return true;
    refuse(Fmt(QStringLiteral("The selected range ends at drawing %d. Companions of this size are stored with "
                              "drawing numbers of at most %d, so the search needs a range that ends at drawing "
                              "%d or earlier."),
               {m_last, kStoreLimit, kStoreLimit}));
    return false;
}

void tCompanionSearch::refuse(const QString& why) {
    m_lastRefused = true;
    Log(QStringLiteral("Chart 9: ") + why);
    CoreMessage(QStringLiteral("Companion Search"), why, tCoreMessageKind::Warning);
}

bool tCompanionSearch::LoadCached(int k) {
    if (k < 1 || k > int(m_cacheOffsets.size()) || m_cacheOffsets[std::size_t(k - 1)] <= 0) return false;
    try {
        if (!m_cache.seek(m_cacheOffsets[std::size_t(k - 1)] - 1))
            throw std::runtime_error(m_cache.errorString().toStdString());
        m_store.LoadFromStream(m_cache);
        if (m_store.Width() == k) return true;
        Log(QStringLiteral("Chart 9: the cached result for %1 has another width").arg(k));
    } catch (const std::exception& e) {
        Log(QStringLiteral("Chart 9: reading the cached result failed: %1")
                .arg(QString::fromStdString(e.what())));
    }
    m_cacheOffsets[std::size_t(k - 1)] = 0;
    m_store.SetWidth(k);
    return false;
}

void tCompanionSearch::ResetCache() {
    if (m_cache.isOpen()) {
        m_cache.resize(0);
        m_cache.seek(0);
    }
    m_cacheOffsets.clear();
}

void tCompanionSearch::prepareRange() {
    m_first = m_hvh.RangeFirst();
    m_last = m_hvh.RangeLast();
    const tMapArray& sets = m_hvh.NumberSets();
    if (m_last < m_first || m_first < 1 || int(sets.size()) < m_last)
        m_last = m_first - 1; // nothing to search
    const int n = m_last - m_first + 1;
    m_words = (n + 63) / 64;
    // Every word of every row is written below, 64 drawings at a time: no zeroing pass first.
    m_rows.resize(std::size_t(kMaxNumber + 1) * std::size_t(m_words));
    m_scratch.assign(std::size_t(m_words), 0);
    m_sets.clear(); // the pairwise method's, made when it is chosen
    std::uint64_t word[kMaxNumber + 1];
    for (int w = 0; w < m_words; ++w) {
        std::fill(std::begin(word), std::end(word), 0);
        const int end = std::min(n, (w + 1) * 64);
        for (int i = w * 64; i < end; ++i) {
            const tNumberSet128& s = sets[std::size_t(m_first + i - 1)];
            for (int q = 0; q < 4; ++q)
                for (std::uint32_t bits = s.w[q]; bits != 0; bits &= bits - 1)
                    word[q * 32 + std::countr_zero(bits)] |= std::uint64_t{1} << (i % 64);
        }
        for (int m = 0; m <= kMaxNumber; ++m)
            m_rows[std::size_t(m) * std::size_t(m_words) + std::size_t(w)] = word[m];
    }
    m_hitList = tDnrList(m_first, m_last);
}

void tCompanionSearch::prepareSets() {
    const tMapArray& sets = m_hvh.NumberSets();
    const int n = m_last - m_first + 1;
    m_sets.assign(std::size_t(std::max(n, 0)), {});
    for (int i = 0; i < n; ++i) {
        const tNumberSet128& s = sets[std::size_t(m_first + i - 1)];
        m_sets[std::size_t(i)] = {std::uint64_t(s.w[0]) | std::uint64_t(s.w[1]) << 32,
                                  std::uint64_t(s.w[2]) | std::uint64_t(s.w[3]) << 32};
    }
}

int tCompanionSearch::intersect(const std::uint8_t* key, int k, int fromWord, int toWord) {
    if (toWord <= fromWord) return 0;
    const int n = m_last - m_first + 1;
    const std::uint64_t* rows[kMaxNumber + 1];
    k = std::min(k, kMaxNumber + 1);
    for (int t = 0; t < k; ++t)
        rows[t] = m_rows.data() + std::size_t(key[t]) * std::size_t(m_words) + std::size_t(fromWord);
    // The bits past the range's last drawing are never set in a row; the mask keeps a key of no numbers
    // (every drawing) within the range.
    const std::uint64_t lastMask =
        toWord == m_words && n % 64 != 0 ? (std::uint64_t{1} << (n % 64)) - 1 : ~std::uint64_t{0};
    return andRows(rows, k, toWord - fromWord, lastMask, m_scratch.data() + fromWord);
}

int tCompanionSearch::fillHitList(const std::uint64_t* bits, int from) {
    m_hitList.Clear();
    m_hitList.AddBits(bits, m_words, m_first, std::max(from, m_first) - m_first);
    return m_hitList.Count();
}

int tCompanionSearch::CountHits(int from, const tNumberSet128& set) {
    if (m_rows.empty() || m_first != m_hvh.RangeFirst() || m_last != m_hvh.RangeLast()) {
        if (int(m_hvh.NumberSets().size()) != m_hvh.DrawingCount()) m_hvh.BuildNumberSets();
        prepareRange();
    }
    tSetBytes bytes;
    const int c = SetToBytes(set, bytes);
    intersect(bytes.data(), c, 0, m_words);
    return fillHitList(m_scratch.data(), from);
}

void tCompanionSearch::StoreSkipStats(const std::uint8_t* key) {
    const int i = m_store.IndexOfKey(key);
    if (i < 0) return;
    const tDnrSkipStats s = m_hitList.ComputeSkipStats();
    tComboRecord r = m_store.ItemAt(i);
    r.SetGamesOut(s.gamesOut);
    r.SetLongestSkip(s.longestSkip);
    r.SetAverageSkip100(s.averageSkip100);
    r.SetMedianSkip100(s.medianSkip100);
}

void tCompanionSearch::storeAllSkipStats() {
    // A combination's statistics depend only on its hit drawings from the drawing it was stored at, so working
    // them out once for each survivor gives what working them out at every add would, for far fewer
    // combinations.
    for (int i = 0; i < m_store.Count(); ++i) {
        const tComboRecord r = m_store.ItemAt(i);
        // Counted from the drawing it was stored at, as when it was stored (the range start when none),
        // straight from the rows of its numbers.
        const std::uint64_t* rows[tDataStorage::MaxWidth];
        const int k = std::min(r.Width(), int(tDataStorage::MaxWidth));
        for (int t = 0; t < k; ++t)
            rows[t] = m_rows.data() + std::size_t(r.Key()[t]) * std::size_t(m_words);
        m_hitList.Clear();
        m_hitList.AddCommonBits(rows, k, m_words, m_first, std::max(r.FirstDrawing(), m_first) - m_first);
        StoreSkipStats(r.Key());
    }
}

namespace {

constexpr int kCountedWidth = 6;            // 7 bits a number and 16 bits a drawing fit one 64-bit word
constexpr std::int64_t kMaxSubsets = 8 << 20; // subsets of all drawings, 8 bytes each
constexpr std::int64_t kMaxOffers = 8 << 20;  // pairs of drawings of a combination, 8 bytes each

// The k-number combinations of the range's drawings met at least twice.
struct tSubsetCount {
    struct Run {
        std::uint64_t key; // the numbers, 7 bits each, the first in the highest bits
        int from, count;   // its drawings: entries[from, from + count)
    };
    // Each drawing's subsets as key << 16 | drawing index, sorted: a combination's drawings stand together,
    // ascending, and combinations follow in lexicographic order of their numbers.
    std::vector<std::uint64_t> entries;
    std::vector<Run> runs;
    // Pairs of drawings over all runs.
    std::int64_t offers = 0;

    static void Numbers(std::uint64_t key, int k, std::uint8_t* out) {
        for (int t = 0; t < k; ++t)
            out[t] = std::uint8_t(key >> (7 * (k - 1 - t)) & 127);
    }
};

// Counts the subsets of the n drawings' sets; false (out unusable) when k or the counts pass the budgets.
bool countSubsets(const std::vector<tSetPair>& sets, int n, int k, tSubsetCount& out) {
    if (k < 1 || k > kCountedWidth || n < 2 || n > 65536) return false;
    std::vector<std::uint8_t> numbers;
    std::vector<int> startOf(std::size_t(n) + 1, 0);
    std::int64_t subsets = 0;
    for (int i = 0; i < n; ++i) {
        const tSetPair si = sets[std::size_t(i)];
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t bits = si[std::size_t(w)]; bits != 0; bits &= bits - 1)
                numbers.push_back(std::uint8_t(w * 64 + std::countr_zero(bits)));
        startOf[std::size_t(i) + 1] = int(numbers.size());
        const int c = startOf[std::size_t(i) + 1] - startOf[std::size_t(i)];
        if (c >= k) subsets += Binomial(c, k);
        if (c > 100 || subsets > kMaxSubsets) return false;
    }
    std::vector<std::uint64_t>& entries = out.entries;
    entries.clear();
    entries.reserve(std::size_t(subsets));
    int at[kCountedWidth];
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* v = numbers.data() + startOf[std::size_t(i)];
        const int c = startOf[std::size_t(i) + 1] - startOf[std::size_t(i)];
        if (c < k) continue;
        for (int t = 0; t < k; ++t)
            at[t] = t;
        for (;;) {
            std::uint64_t key = 0;
            for (int t = 0; t < k; ++t)
                key = key << 7 | v[at[t]];
            entries.push_back(key << 16 | std::uint64_t(i));
            int t = k - 1;
            while (t >= 0 && at[t] == c - k + t)
                --t;
            if (t < 0) break;
            ++at[t];
            for (int u = t + 1; u < k; ++u)
                at[u] = at[u - 1] + 1;
        }
    }
    std::sort(entries.begin(), entries.end());
    out.runs.clear();
    out.offers = 0;
    for (std::size_t a = 0; a < entries.size();) {
        std::size_t b = a + 1;
        while (b < entries.size() && entries[b] >> 16 == entries[a] >> 16)
            ++b;
        const std::int64_t m = std::int64_t(b - a);
        if (m >= 2) {
            out.runs.push_back({entries[a] >> 16, int(a), int(m)});
            out.offers += m * (m - 1) / 2;
        }
        a = b;
    }
    return true;
}

} // namespace

void tCompanionSearch::searchPairwise(int k) {
    tSearchProgress& p = *m_progress;
    const int n = m_last - m_first + 1;
    const std::int64_t pairs = std::int64_t(n) * (n - 1) / 2;
    p.SetGeneral(Fmt(QStringLiteral("%d-Number Companions"), {k}));
    p.SetSecondary(Fmt(QStringLiteral("Comparing %d drawings with each other."), {n}));
    p.SetMin(0);
    p.SetMax(100);
    p.SetStep(1);
    p.SetPosition(0);
    p.Start();
    p.ProcessMessages();
    if (searchPairwiseByCounting(k)) return;

    std::int64_t done = 0, countdown = 100;
    std::uint8_t key[tDataStorage::MaxWidth + 1] = {};
    tSetBytes common;
    std::vector<int> partners(std::size_t(std::max(n, 1)));
    for (int i = 0; i + 1 < n; ++i) {
        const tSetPair si = m_sets[std::size_t(i)];
        // The pairs (i, j) in runs that end where the progress is due, so it is shown after the same pairs
        // as one pair at a time would.
        for (int j0 = i + 1; j0 < n;) {
            const int j1 = int(std::min<std::int64_t>(n, j0 + std::max<std::int64_t>(countdown, 1)));
            const int found = scanPairs(m_sets.data(), si, j0, j1, k, partners.data());
            for (int f = 0; f < found; ++f) {
                const int j = partners[std::size_t(f)];
                const tSetPair sj = m_sets[std::size_t(j)];
                tNumberSet128 both;
                both.w = {std::uint32_t(si[0] & sj[0]), std::uint32_t((si[0] & sj[0]) >> 32),
                          std::uint32_t(si[1] & sj[1]), std::uint32_t((si[1] & sj[1]) >> 32)};
                const int c = SetToBytes(both, common);
                tBitRay ray(k, c);
                do {
                    int t = 0;
                    const tNumberSet128& positions = ray.Combination();
                    for (int w = 0; w < 4; ++w)
                        for (std::uint32_t bits = positions.w[w]; bits != 0; bits &= bits - 1)
                            key[t++] = common[std::size_t(w * 32 + std::countr_zero(bits))];
                    const int hits = intersect(key, k, 0, m_words);
                    // At its first meeting (i and j the first two drawings holding it) a combination is
                    // new. A later meeting looks at it again, counting its hits from i, only when a full
                    // store may have refused or dropped it: one that dropped out with the lowest hits comes
                    // back while those are still the lowest.
                    int seen = 0;
                    bool first = true;
                    for (int w = 0; w <= j / 64 && first; ++w)
                        for (std::uint64_t x = m_scratch[std::size_t(w)]; x != 0 && first; x &= x - 1) {
                            const int d = w * 64 + std::countr_zero(x);
                            if (d > j) break;
                            first = (seen == 0 && d == i) || (seen == 1 && d == j);
                            ++seen;
                        }
                    const bool full = m_store.Count() >= m_store.Capacity();
                    if (first) {
                        if (full && hits < m_store.LowestHits()) continue;
                        m_store.AddBestOnly(key, hits, m_first + i);
                        continue;
                    }
                    if (!full) continue; // never dropped, so stored at its first meeting
                    int fromI = hits;
                    for (int w = 0; w <= i / 64; ++w) {
                        std::uint64_t x = m_scratch[std::size_t(w)];
                        if (w == i / 64) x &= (std::uint64_t{1} << (i % 64)) - 1;
                        fromI -= std::popcount(x);
                    }
                    if (fromI < m_store.LowestHits() || m_store.IndexOfKey(key) >= 0) continue;
                    m_store.AddBestOnly(key, fromI, m_first + i);
                } while (ray.Next() >= 0);
            }
            done += j1 - j0;
            countdown -= j1 - j0;
            j0 = j1;
            if (countdown == 0) {
                while (p.Paused() && !p.Cancelled()) {
                    platform::sleepMs(200);
                    p.ProcessMessages();
                }
                if (p.UpdateDue()) {
                    p.SetPosition(std::int64_t(double(done) / double(pairs) * 100));
                    p.SetDetails(Fmt(QStringLiteral("Draw Nr: %d   Found: %.0n"),
                                     {m_first + i, double(m_store.Count())}));
                    p.ProcessMessages();
                }
                countdown = std::min<std::int64_t>(pairs - done, 100);
            }
        }
        if (p.Cancelled()) break;
    }
}

void tCompanionSearch::searchEnumeration(int k, int H) {
    tSearchProgress& p = *m_progress;
    p.SetGeneral(Fmt(QStringLiteral("%d-Number Companions"), {k}));
    const std::int64_t total = H >= k ? tBitRay(k, H).Count() : 0;
    p.SetSecondary(Fmt(QStringLiteral("Testing %.0n comb (%.0n per draw)"),
                       {double(total), double(CombinationsRounded(m_hvh.NumbersPerDrawing(), k))}));
    p.SetMin(0);
    p.SetMax(100);
    p.SetStep(1);
    p.SetPosition(0);
    std::int64_t step = total / 100;
    std::int64_t maximum = 100;
    if (step > 10000) {
        step /= 10;
        maximum = 1000;
        p.SetMax(maximum);
    }
    p.Start();
    if (total == 0) return;

    const int n = m_last - m_first + 1;
    const int W = m_words;
    // Level d holds the drawings holding the first d numbers of the current combination.
    m_prefix.assign(std::size_t(k) * std::size_t(W), 0);
    for (int w = 0; w < W; ++w)
        m_prefix[std::size_t(w)] =
            w == W - 1 && n % 64 != 0 ? (std::uint64_t{1} << (n % 64)) - 1 : ~std::uint64_t{0};

    std::int64_t visited = 0; // combinations counted or passed over, in lexicographic order
    std::int64_t nextCheck = 0;
    // Every 100 combinations the window may show where the search is and let the user act.
    auto report = [&]() {
        if (visited < nextCheck) return;
        nextCheck = visited + 100;
        if (p.UpdateDue()) {
            p.SetDetails(Fmt(QStringLiteral("Combination:  %0.n    Found: %.0n."),
                             {double(visited), double(m_store.Count())}));
            if (step > 0) p.SetPosition(std::int64_t((__int128(maximum) * visited) / total));
            p.ProcessMessages();
        }
        while (p.Paused() && !p.Cancelled())
            p.WaitWhilePaused();
    };
    report();

    std::uint8_t a[tDataStorage::MaxWidth + 1] = {};
    int d = 0;
    a[0] = 0;
    while (!p.Cancelled()) {
        if (++a[d] > H - (k - 1 - d)) {
            if (d == 0) break;
            --d;
            continue;
        }
        // Below 2 hits nothing is stored; with a full store nothing below its lowest hits is either.
        const int threshold = m_store.Count() >= m_store.Capacity() ? std::max(2, m_store.LowestHits()) : 2;
        const std::uint64_t* prefix = m_prefix.data() + std::size_t(d) * std::size_t(W);
        const std::uint64_t* row = m_rows.data() + std::size_t(a[d]) * std::size_t(W);
        if (d == k - 1) {
            const int hits = andCount(prefix, row, nullptr, W);
            if (hits >= threshold) m_store.AddBestOnly(a, hits, 0);
            ++visited;
            report();
            continue;
        }
        std::uint64_t* next = m_prefix.data() + std::size_t(d + 1) * std::size_t(W);
        const int hits = andCount(prefix, row, next, W);
        if (hits < threshold) {
            visited += CombinationsGuarded(H - a[d], k - 1 - d); // every completion of this start
            report();
            continue;
        }
        ++d;
        a[d] = a[d - 1];
    }
}

bool tCompanionSearch::searchPairwiseByCounting(int k) {
    const int n = m_last - m_first + 1;
    // The combinations met at least twice, and every pair of their drawings: the pair loop's offers, as
    // first drawing, second drawing and the combination's rank in key order.
    tSubsetCount counted;
    if (!countSubsets(m_sets, n, k, counted) || counted.offers > kMaxOffers) return false;
    const std::vector<std::uint64_t>& entries = counted.entries;
    const std::vector<tSubsetCount::Run>& runs = counted.runs;
    const std::int64_t offers = counted.offers;
    std::vector<std::uint64_t> events;
    events.reserve(std::size_t(offers));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::uint64_t* d = entries.data() + runs[r].from;
        for (int a = 0; a < runs[r].count; ++a)
            for (int b = a + 1; b < runs[r].count; ++b)
                events.push_back((d[a] & 0xFFFF) << 48 | (d[b] & 0xFFFF) << 32 | std::uint64_t(r));
    }
    std::sort(events.begin(), events.end());

    // The replay: each offer as the pair loop makes it, and the progress after the same pairs as there
    // (every 100 pairs, and at the last), with the loop's pauses and its cancel at the end of a row.
    tSearchProgress& p = *m_progress;
    const std::int64_t pairs = std::int64_t(n) * (n - 1) / 2;
    constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    std::int64_t nextReport = 100;
    auto report = [&](int i, std::int64_t done) {
        while (p.Paused() && !p.Cancelled()) {
            platform::sleepMs(200);
            p.ProcessMessages();
        }
        if (p.UpdateDue()) {
            p.SetPosition(std::int64_t(double(done) / double(pairs) * 100));
            p.SetDetails(Fmt(QStringLiteral("Draw Nr: %d   Found: %.0n"), {m_first + i, double(m_store.Count())}));
            p.ProcessMessages();
        }
        const std::int64_t step = std::min<std::int64_t>(pairs - done, 100);
        nextReport = step > 0 ? done + step : kNever;
    };
    std::uint8_t key[tDataStorage::MaxWidth + 1] = {};
    std::size_t e = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const std::int64_t rowStart = std::int64_t(i) * (n - 1) - std::int64_t(i) * (i - 1) / 2;
        const std::int64_t rowEnd = rowStart + (n - 1 - i);
        for (;;) {
            const bool more = e < events.size() && int(events[e] >> 48) == i;
            const int j = more ? int(events[e] >> 32 & 0xFFFF) : n;
            const std::int64_t pair = more ? rowStart + (j - i - 1) : rowEnd;
            while (nextReport <= pair)
                report(i, nextReport);
            if (!more) break;
            const tSubsetCount::Run& run = runs[std::size_t(events[e] & 0xFFFFFFFF)];
            ++e;
            tSubsetCount::Numbers(run.key, k, key);
            const std::uint64_t* d = entries.data() + run.from;
            const int hits = run.count;
            const bool full = m_store.Count() >= m_store.Capacity();
            if (int(d[0] & 0xFFFF) == i && int(d[1] & 0xFFFF) == j) {
                if (full && hits < m_store.LowestHits()) continue;
                m_store.AddBestOnly(key, hits, m_first + i);
                continue;
            }
            if (!full) continue;
            int before = 0;
            while (int(d[before] & 0xFFFF) < i)
                ++before;
            const int fromI = hits - before;
            if (fromI < m_store.LowestHits() || m_store.IndexOfKey(key) >= 0) continue;
            m_store.AddBestOnly(key, fromI, m_first + i);
        }
        if (p.Cancelled()) break;
    }
    return true;
}
