// The rankings of charts J and K without widgets: after every drawing of the active range, the numbers
// 1..H (H the highest number over the range, at most 99) ordered by their hits since the range start
// (chart J) or by the drawings since their last hit (chart K). Drawing d of the range is element
// d - First(); the readers return 0 outside the range, the ranks or the numbers.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class tHvh;

class tRankStats {
public:
    static constexpr int kMaxRanked = 99;
    // Entries 0..100 of one drawing's hit and rank rows.
    static constexpr int kRowSize = 101;
    // Entries 0..99 of one drawing's skip row.
    static constexpr int kSkipRowSize = 100;

    // Hit ranking (chart J): more hits first, equal hits the lower number first. Only the analysed
    // positions of the bonus mode are read; an empty position (0) and a number above H add nothing.
    void RecalcHits(const tHvh& history);
    // Skip ranking (chart K): fewer drawings since the last hit first (the drawing's own numbers, skip 0,
    // lead), equal skips the lower number first. Every number starts the range with skip 0.
    void RecalcSkips(const tHvh& history);
    void Clear();

    int Highest() const { return m_highest; }
    int First() const { return m_first; }
    int Last() const { return m_last; }
    // Drawings of the range that were ranked (0 for an empty range).
    int Count() const { return m_count; }
    bool InRange(int d) const { return m_count > 0 && d >= m_first && d <= m_last; }

    // ---- Hit ranking ----
    // Whether a number now holding newCount hits and sitting at position j + 1 belongs above position j.
    bool RanksAbove(int newCount, int j) const {
        if (j < 1 || j >= kRowSize - 1) return false;
        const int above = m_hits[m_numAt[j]];
        if (newCount != above) return newCount > above;
        return m_numAt[j + 1] < m_numAt[j];
    }
    // The dense rank of position p of the working order (equal hits share a rank; 0 while the top
    // number has no hit and position p has none).
    int DenseRank(int p) const;
    // The number at rank position p (1..H) after drawing d, its hits then.
    int NumberAtRank(int d, int p) const;
    int HitsAtRank(int d, int p) const;
    // The dense rank of number n after drawing d, and its hits then.
    int RankOfNumber(int d, int n) const;
    int HitsOf(int d, int n) const;
    // The raw rows: entry p = 100 x hits + number (HitRay), entry n = 100 x hits + dense rank (RankRay).
    const std::int32_t* HitRow(int d) const;
    const std::int32_t* RankRow(int d) const;
    // The run of drawings around d with number n at rank position p: before counts d and the consecutive
    // drawings before it back to the range start, after the consecutive drawings following it.
    void PositionRun(int d, int p, int n, int& before, int& after) const;
    // The same over n's dense rank staying equal to its rank after drawing d.
    void RankRun(int d, int n, int& before, int& after) const;

    // ---- Skip ranking ----
    // The number at skip rank position m (1..H) after drawing d.
    int NumberAtSkipRank(int d, int m) const;

    // ---- Games out (chart K's graph) ----
    // Per number 1..H, per drawing of the range, its drawings since the last hit (counters start at 0
    // at the range start): element (n - 1) * Count() + k for drawing First() + k. largestAtHit takes the
    // largest count a number had when it hit.
    std::vector<std::int32_t> GamesOut(const tHvh& history, int& largestAtHit) const;

private:
    // Sets the range and H from the history; false when there is nothing to rank.
    bool begin(const tHvh& history);
    template <typename F>
    void forEachDrawing(const tHvh& history, F&& drawn) const;

    int m_highest = 0;
    int m_first = 0;
    int m_last = -1;
    int m_count = 0;
    // Working state of the hit ranking, kept for RanksAbove and DenseRank.
    std::int32_t m_hits[kRowSize]{};
    std::int32_t m_numAt[kRowSize]{};
    std::int32_t m_posOf[kRowSize]{};
    // Every entry of a row is written when it is ranked, so the rows are not zeroed first and keep their
    // memory from one ranking to the next. Large rows ask for huge pages: a first ranking over a long
    // history otherwise spends most of its time faulting in tens of megabytes page by page.
    static void* allocateRows(std::size_t bytes);
    static void freeRows(void* p) noexcept;
    template <typename T>
    struct tNoInit : std::allocator<T> {
        tNoInit() = default;
        template <typename U>
        tNoInit(const tNoInit<U>&) noexcept {}
        template <typename U>
        struct rebind {
            using other = tNoInit<U>;
        };
        T* allocate(std::size_t n) { return static_cast<T*>(allocateRows(n * sizeof(T))); }
        void deallocate(T* p, std::size_t) noexcept { freeRows(p); }
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... A>
        void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    std::vector<std::int32_t, tNoInit<std::int32_t>> m_hitRay;
    std::vector<std::int32_t, tNoInit<std::int32_t>> m_rankRay;
    std::vector<std::uint8_t, tNoInit<std::uint8_t>> m_skipRay;
};

// A drawing column's heading: the digits of d zero-padded to the digits of the file's drawing count (at
// least 2), one per line, each leading zero an empty line, in a font one point below fontSize.
QString StackedDrawingHeading(int d, int drawingCount, int fontSize);
