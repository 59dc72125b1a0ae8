// Random histories for the companion search, a plain search that walks the two methods' loops literally,
// and a progress stand-in that records what the search shows and can pause, cancel or act mid-search.
#pragma once

#include "../core/HistoryFixture.h"
#include "uCompanionSearch.h"
#include "ustorage.h"

#include <QStringList>

#include <functional>
#include <random>
#include <vector>

namespace c9 {

// Main and bonus numbers share one pool without repeats, so n + b must not exceed highest.
struct GameShape {
    const char* name;
    int n; // main numbers per drawing
    int b; // bonus numbers per drawing (drawn from the same pool)
    int highest;
};

// count drawings of distinct random numbers (main and bonus from one pool), range first..last active.
inline void makeHistory(tHvh& h, const GameShape& g, int count, unsigned seed, int first, int last,
                        tBonusMode mode) {
    // The seed alone decides the numbers, so a failing case can be repeated by passing the same
    // seed.
    std::mt19937 rng(seed);
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < count; ++i) {
        std::vector<int> pool;
        for (int v = 1; v <= g.highest; ++v)
            pool.push_back(v);
        std::shuffle(pool.begin(), pool.end(), rng);
        // The first n shuffled numbers become the main numbers, sorted; the next b are appended as
        // bonus numbers in shuffled order. With n = 5 and b = 1 the bonus number is pool[5].
        std::vector<int> numbers(pool.begin(), pool.begin() + g.n);
        std::sort(numbers.begin(), numbers.end());
        for (int p = 0; p < g.b; ++p)
            numbers.push_back(pool[std::size_t(g.n + p)]);
        draws.push_back({QDate(1990, 1, 1).addDays(i), numbers, 0});
    }
    fixture::build(h, QStringLiteral("/nonexistent/c9.hvh"), fixture::Game{g.n, g.b, g.highest, 0}, draws);
    h.SetBonusMode(mode);
    h.SetRangeEnd(last);
    h.SetRangeStart(first);
}

// One record as the tests compare them.
struct Row {
    std::vector<std::uint8_t> key;
    // avg and median are in hundredths: a median skip of 1.5 is 150.
    int hits, first, out, longest, avg, median;
    bool operator==(const Row&) const = default;
};

// Rows come in the store's current order, so the store must be sorted before two results are
// compared. Key bytes are copied, which lets the rows outlive the store.
inline std::vector<Row> rowsOf(const tDataStorage& store) {
    std::vector<Row> rows;
    for (int i = 0; i < store.Count(); ++i) {
        const tComboRecord r = store.ItemAt(i);
        rows.push_back({std::vector<std::uint8_t>(r.Key(), r.Key() + r.Width()), r.Hits(), r.FirstDrawing(),
                        r.GamesOut(), r.LongestSkip(), r.AverageSkip100(), r.MedianSkip100()});
    }
    return rows;
}

// The plain search: every pair of drawings (or every combination) tested set by set, hits counted by
// scanning the drawings, skip statistics worked out from the hit drawings.
class PlainSearch {
public:
    // Keeps a reference to h, which must outlive this object. Use a new object for each search,
    // because run adds to m_store without clearing it first.
    PlainSearch(tHvh& h, int k, int best) : m_h(h), m_k(k) {
        m_h.BuildNumberSets();
        m_store.SetWidth(k);
        m_store.SetCapacity(best);
    }

    std::vector<Row> run(tCompanionMethod method) {
        const int first = m_h.RangeFirst(), last = m_h.RangeLast();
        const auto& sets = m_h.NumberSets();
        if (method == tCompanionMethod::Pairwise) {
            // Drawings count from 1 and sets from 0, hence sets[i - 1]. Starting j at i + 1 takes
            // each pair once.
            for (int i = first; i < last; ++i)
                for (int j = i + 1; j <= last; ++j) {
                    const int c = CommonCount(sets[i - 1], sets[j - 1]);
                    if (c < m_k) continue;
                    tNumberSet128 common;
                    IntersectSets(sets[i - 1], sets[j - 1], common);
                    tSetBytes numbers;
                    SetToBytes(common, numbers);
                    // Walks every choice of k among the c common numbers: k = 3 and c = 5 give 10.
                    // The ray works on positions, which MapToSet turns into the numbers at those
                    // positions.
                    tBitRay ray(m_k, c);
                    do {
                        tNumberSet128 sub;
                        ray.MapToSet(std::span<const std::uint8_t>(numbers.data(), std::size_t(c)), sub);
                        tSetBytes key;
                        SetToBytes(sub, key);
                        if (m_store.IndexOfKey(key.data()) >= 0) continue;
                        // Counting from i is enough when a combination is first met, as an earlier
                        // hit would have formed an earlier pair. With hits in 3, 7 and 9 the pair
                        // (3, 7) counts 3; if the store refuses it, the pair (7, 9) later counts
                        // only 2.
                        const int hits = countHits(i, sub);
                        if (m_store.AddBestOnly(key.data(), hits, i) >= 0) storeSkips(key.data());
                    } while (ray.Next() >= 0);
                }
        } else {
            // Positions stand for the numbers themselves here, so the size is one more than the
            // highest number, and the shift comes before the first combination is read because 0
            // is not a playable number.
            tBitRay ray(m_k, m_h.RangeHighestNumber() + 1);
            ray.ShiftLeft();
            do {
                const tNumberSet128 sub = ray.Combination();
                const int hits = countHits(first, sub);
                // Two hits are the least that Pairwise can find as well. In a do-while loop,
                // continue still evaluates the condition, so the ray moves on.
                if (hits < 2) continue;
                tSetBytes key;
                SetToBytes(sub, key);
                // A negative result means the record was not kept, so there is nothing to add
                // skips to. The last argument is 0 here, where Pairwise passes i.
                if (m_store.AddBestOnly(key.data(), hits, 0) >= 0) storeSkips(key.data());
            } while (ray.Next() >= 0);
        }
        m_store.SortBy(0);
        return rowsOf(m_store);
    }

private:
    // Besides returning the count, this leaves the hit drawings in m_hits, where storeSkips reads
    // them; no other count may come between the two calls.
    int countHits(int from, const tNumberSet128& sub) {
        m_hits.clear();
        for (int d = from; d <= m_h.RangeLast(); ++d)
            if (IsSubsetOf(sub, m_h.NumberSets()[d - 1])) m_hits.push_back(d);
        return int(m_hits.size());
    }

    // Needs a key that is in the store and a non-empty m_hits. For range 1 to 20 and hits 3, 10
    // and 11 the skips are 2, 6 and 0, giving out 9, longest 6, average 266 and median 200.
    void storeSkips(const std::uint8_t* key) {
        const int h = int(m_hits.size());
        std::vector<int> skips;
        // Starts one before the range, so a hit in its first drawing has skipped 0.
        int previous = m_h.RangeFirst() - 1;
        long sum = 0;
        for (int d : m_hits) {
            skips.push_back(d - previous - 1);
            sum += d - previous - 1;
            previous = d;
        }
        std::sort(skips.begin(), skips.end());
        tComboRecord r = m_store.ItemAt(m_store.IndexOfKey(key));
        r.SetGamesOut(m_h.RangeLast() - m_hits.back());
        r.SetLongestSkip(skips.back());
        // The cast cuts off the fraction: 8 / 3 * 100 becomes 266, not 267.
        r.SetAverageSkip100(std::int64_t(double(sum) / h * 100));
        // For an even count, the two middle skips times 50 is their mean in hundredths: 0 and 2
        // give 100.
        r.SetMedianSkip100(h % 2 ? skips[std::size_t(h / 2)] * 100
                                 : (skips[std::size_t(h / 2 - 1)] + skips[std::size_t(h / 2)]) * 50);
    }

    tHvh& m_h;
    int m_k;
    tDataStorage m_store;
    std::vector<int> m_hits;
};

// Records what the search shows; hooks let a test act inside the search's message processing.
class FakeProgress : public tSearchProgress {
public:
    // Kept apart from the progress object so that a test can still read it once the search has
    // finished with that object.
    struct Log {
        QString caption, general, secondary, hint;
        QStringList details;
        std::vector<std::int64_t> positions;
        std::int64_t max = 0;
        int started = 0, waitedForOk = 0, messages = 0;
        bool pauseWhenDoneGiven = false;
    };

    explicit FakeProgress(Log& log) : m_log(log) {}
    void SetCaption(const QString& t) override { m_log.caption = t; }
    void SetGeneral(const QString& t) override { m_log.general = t; }
    void SetSecondary(const QString& t) override { m_log.secondary = t; }
    // Details pile up in order, while caption, general, secondary and hint keep only their latest
    // text.
    void SetDetails(const QString& t) override { m_log.details << t; }
    void SetMin(std::int64_t) override {}
    void SetMax(std::int64_t v) override { m_log.max = v; }
    void SetStep(std::int64_t) override {}
    void SetPosition(std::int64_t v) override { m_log.positions.push_back(v); }
    std::int64_t Max() const override { return m_log.max; }
    void Start() override { ++m_log.started; }
    // The count goes up before the hook runs, so a hook can use the log's messages value to act at
    // a chosen call.
    void ProcessMessages() override {
        ++m_log.messages;
        if (onMessages) onMessages(*this);
    }
    // Handles messages once and returns even if paused is still true, so a test that pauses needs
    // a hook to resume or cancel.
    void WaitWhilePaused() override { ProcessMessages(); }
    bool Paused() const override { return paused; }
    bool Cancelled() const override { return cancelled; }
    void Cancel() override { cancelled = true; }
    bool PauseWhenDone() const override { return pauseWhenDone; }
    // Only this setter reaches the log; a hook that assigns the pauseWhenDone field directly
    // leaves the log unchanged.
    void SetPauseWhenDone(bool on) override {
        pauseWhenDone = on;
        m_log.pauseWhenDoneGiven = on;
    }
    void SetPauseHint(const QString& t) override { m_log.hint = t; }
    // Returns at once and only counts, so no test waits for a user.
    void WaitForOk() override { ++m_log.waitedForOk; }

    bool paused = false;
    bool cancelled = false;
    bool pauseWhenDone = false;
    std::function<void(FakeProgress&)> onMessages;

private:
    Log& m_log;
};

} // namespace c9
