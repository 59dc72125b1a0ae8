// The companion search: the k-number combinations drawn together in at least two drawings of the active
// range, the best n of them by hits with their skip statistics, and a cache file of finished searches.
// It has no widgets: the chart that owns it supplies the progress window through a factory.
#pragma once

#include "uDnrList.h"
#include "uSearchProgress.h"
#include "ustorage.h"

#include "uBitsRay.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tHvh;

enum class tCompanionMethod { Auto, Pairwise, Enumeration };

class tCompanionSearch {
public:
    using ProgressFactory = std::function<std::unique_ptr<tSearchProgress>()>;
    static constexpr int DefaultBestCount = 1000;

    // The cache file "c9data.dat" is created empty in cacheFolder and kept open while the search lives.
    tCompanionSearch(tHvh& history, const QString& cacheFolder, ProgressFactory progress);
    ~tCompanionSearch();
    tCompanionSearch(const tCompanionSearch&) = delete;
    tCompanionSearch& operator=(const tCompanionSearch&) = delete;

    // Fills the store for k = tabIndex + 2, from the cache when it holds that size, else by a search.
    // Called while a search runs (from inside its message processing), it only notes the request; the
    // running search then searches again for the last requested tab when it ends without being cancelled.
    void SearchCompanions(int tabIndex);

    // Which method a search of k-number combinations uses: n drawings in the range, N main numbers per
    // drawing, A numbers analysed, H the highest number.
    static tCompanionMethod ChooseMethod(int k, int n, int N, int A, int H);
    // Makes every search use one method (Auto: the estimates decide).
    void SetMethod(tCompanionMethod method) { m_forcedMethod = method; }
    tCompanionMethod LastMethod() const { return m_lastMethod; }

    tDataStorage& Store() { return m_store; }
    const tDataStorage& Store() const { return m_store; }
    int BestCount() const { return m_bestCount; }
    // New capacity of the store; the next search rebuilds the number sets and empties the cache.
    void SetBestCount(int count);
    void InvalidateCache();
    bool PauseWhenDone() const { return m_pauseWhenDone; }
    void SetPauseWhenDone(bool on) { m_pauseWhenDone = on; }

    bool Searching() const { return m_progress != nullptr; }
    // Sets the running search's cancelled flag (the chart's close query does this).
    void CancelSearch();
    bool LastSearchCancelled() const { return m_lastCancelled; }
    bool LastFromCache() const { return m_lastFromCache; }
    // The last search was not run, or stopped, because its range needs numbers the store's 16-bit fields
    // cannot hold (the user was told the limit).
    bool LastSearchRefused() const { return m_lastRefused; }
    // A request that came in while a search ran and was not served because that search was cancelled.
    bool RecomputePending() const { return m_recomputePending; }
    // Called before a search starts, so the chart can show its empty grid.
    std::function<void()> BeforeSearch;

    // Clears the hit list, then adds every drawing from `from` to the range end whose numbers hold the set;
    // the hit count. Works over the range of the last search (or the active range before the first).
    int CountHits(int from, const tNumberSet128& set);
    // Writes the hit list's skip statistics into the stored record of the key, when it is stored.
    void StoreSkipStats(const std::uint8_t* key);
    tDnrList& HitList() { return m_hitList; }
    bool LoadCached(int k);
    void ResetCache();
    QString CachePath() const { return m_cache.fileName(); }

private:
    void runSearch(int tabIndex);
    // False, with a message naming the limit, when the method's results over the range up to m_last
    // would not fit the store's fields.
    bool rangeFitsStore(tCompanionMethod method);
    void refuse(const QString& why);
    void prepareRange();
    // The range's number sets as two words each, for the pairwise method.
    void prepareSets();
    // AND of the rows of the numbers into m_scratch over words [fromWord, toWord); its popcount.
    int intersect(const std::uint8_t* key, int k, int fromWord, int toWord);
    // Fills the hit list from a bit row over the range, counting from drawing `from`; the count.
    int fillHitList(const std::uint64_t* bits, int from);
    void storeAllSkipStats();
    void searchPairwise(int k);
    // The pairwise method's result by counting each drawing's k-subsets instead of comparing every pair
    // of drawings; false (nothing done) when k or the range's subsets are too many for it.
    bool searchPairwiseByCounting(int k);
    void searchEnumeration(int k, int H);
    void pausePoint();

    tHvh& m_hvh;
    ProgressFactory m_progressFactory;
    tDataStorage m_store{2};
    tDnrList m_hitList;
    int m_bestCount = DefaultBestCount;
    bool m_pauseWhenDone = false;
    tSearchProgress* m_progress = nullptr;
    tCompanionMethod m_forcedMethod = tCompanionMethod::Auto;
    tCompanionMethod m_lastMethod = tCompanionMethod::Auto;
    bool m_lastCancelled = false;
    bool m_lastFromCache = false;
    bool m_lastRefused = false;
    bool m_recomputePending = false;
    int m_pendingTab = -1;

    // The cache: key of the searches it holds, and per k the stream offset + 1 (0 = none).
    struct CacheKey {
        int analysed = 0, count = 0, last = 0, bonusMode = -1;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey m_cacheKey;
    std::vector<std::int64_t> m_cacheOffsets;
    QFile m_cache;

    // The range as bit rows: row m holds bit (d - first) for every drawing d of the range holding m.
    int m_first = 1, m_last = 0, m_words = 0;
    std::vector<std::uint64_t> m_rows;
    std::vector<std::uint64_t> m_scratch;
    std::vector<std::uint64_t> m_prefix;
    std::vector<std::array<std::uint64_t, 2>> m_sets;
};
