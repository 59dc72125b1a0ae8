// The rankings of charts J and K without widgets: after every drawing of the active range, the numbers
// 1..H (H the highest number over the range, at most 99) ordered by their hits since the range start
// (chart J) or by the drawings since their last hit (chart K). Drawing d of the range is element
// d - First(); the readers return 0 outside the range, the ranks or the numbers.
//
// A long range is not kept drawing by drawing: the ranking stores its state at the start of every block of
// kBlock drawings and replays a block from there when one of its drawings is read, keeping the last few
// blocks replayed. A million drawings thus cost a few megabytes, and a page of columns one or two short
// replays. The history ranked must stay alive until the next ranking or Clear.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tRankStats {
public:
    static constexpr int kMaxRanked = 99;
    // Entries 0..100 of one drawing's hit and rank rows.
    static constexpr int kRowSize = 101;
    // Entries 0..99 of one drawing's skip row.
    static constexpr int kSkipRowSize = 100;
    // Drawings replayed from one stored state.
    static constexpr int kBlock = 256;

    // Hit ranking (chart J): more hits first, equal hits the lower number first. Only the analysed
    // positions of the bonus mode are read; an empty position (0) and a number above H add nothing.
    void RecalcHits(const tHvh& history);
    // Skip ranking (chart K): fewer drawings since the last hit first (the drawing's own numbers, skip 0,
    // lead), equal skips the lower number first. Every number starts the range with skip 0.
    void RecalcSkips(const tHvh& history);
    void Clear();

    // H: the highest number over the range, also when the range holds no drawing.
    int Highest() const { return m_highest; }
    int First() const { return m_first; }
    int Last() const { return m_last; }
    // Drawings of the range that were ranked (0 for an empty range).
    int Count() const { return m_count; }
    bool InRange(int d) const { return m_count > 0 && d >= m_first && d <= m_last; }

    // ---- Hit ranking ----
    // Whether a number now holding newCount hits and sitting at position j + 1 belongs above position j
    // (in the order after the range's last drawing).
    bool RanksAbove(int newCount, int j) const { return m_work.RanksAbove(newCount, j); }
    // The dense rank of position p of that order (equal hits share a rank; 0 while the top number has no
    // hit and position p has none).
    int DenseRank(int p) const { return m_work.DenseRank(p); }
    // The number at rank position p (1..H) after drawing d, its hits then.
    int NumberAtRank(int d, int p) const;
    int HitsAtRank(int d, int p) const;
    // The dense rank of number n after drawing d, and its hits then.
    int RankOfNumber(int d, int n) const;
    int HitsOf(int d, int n) const;
    // The run of drawings around d with number n at rank position p: before counts d and the consecutive
    // drawings before it back to the range start, after the consecutive drawings following it.
    void PositionRun(int d, int p, int n, int& before, int& after) const;
    // The same over n's dense rank staying equal to its rank after drawing d.
    void RankRun(int d, int n, int& before, int& after) const;
    // Number n's dense rank after every drawing of the range, drawing First() + k at k.
    std::vector<std::uint8_t> RanksOf(int n) const;

    // ---- Skip ranking ----
    // The number at skip rank position m (1..H) after drawing d.
    int NumberAtSkipRank(int d, int m) const;

    // ---- Games out (chart K's graph), over the range ranked last ----
    // Per number 1..H, per drawing of the range, its drawings since the last hit (counters start at 0
    // at the range start): element (n - 1) * Count() + k for drawing First() + k. largestAtHit takes the
    // largest count a number had when it hit.
    std::vector<std::int32_t> GamesOut(const tHvh& history, int& largestAtHit) const;
    // Number n's drawings since its last hit after every drawing, First() + k at k.
    std::vector<std::int32_t> GamesOutOf(int n) const;
    // The largest count any number had when it hit.
    int LargestGamesOutAtHit() const;

private:
    // The hit order as it stands: numAt[p] the number at position p, posOf[n] the position of n.
    struct tHitOrder {
        std::int32_t hits[kRowSize];
        std::int32_t numAt[kRowSize];
        std::int32_t posOf[kRowSize];
        void Reset();
        bool RanksAbove(int newCount, int j) const {
            if (j < 1 || j >= kRowSize - 1) return false;
            const int above = hits[numAt[j]];
            if (newCount != above) return newCount > above;
            return numAt[j + 1] < numAt[j];
        }
        int DenseRank(int p) const;
        // One hit of number n: it climbs past every number it now ranks above.
        void Hit(int n);
    };
    enum class tKind { None, Hits, Skips };

    // Sets the range, H and the positions read from the history; false when there is nothing to rank.
    bool begin(const tHvh& history, tKind kind);
    // Calls drawn(k, numbers, count) for every drawing First() + k, k0 <= k < k1, with its distinct
    // numbers 1..H ascending; numbers is empty for a history that no longer holds the range.
    template <typename F>
    void forEachDrawing(const tHvh& history, int k0, int k1, F&& drawn) const;
    // The rows of the block holding drawing d (replayed when not kept), or null outside the range.
    const std::int32_t* blockRows(int d) const;
    void replayHits(int block, std::int32_t* rows) const;
    void replaySkips(int block, std::int32_t* rows) const;
    // Entries of one drawing in a replayed block: J's hit row then rank row, K's skip row.
    int rowStride() const { return m_kind == tKind::Hits ? 2 * kRowSize : kRowSize; }
    const std::int32_t* hitRow(int d) const;
    const std::int32_t* rankRow(int d) const;

    const tHvh* m_history = nullptr;
    tKind m_kind = tKind::None;
    int m_highest = 0;
    int m_first = 0;
    int m_last = -1;
    int m_count = 0;
    int m_p1 = 1, m_p2 = 0;
    // The order after the range's last drawing.
    tHitOrder m_work{};
    // Per block, the state before its first drawing: hits of numbers 1..H and the numbers at positions
    // 1..H (hit ranking), or the numbers at skip positions 1..H (skip ranking).
    std::vector<std::int32_t> m_blockHits;
    std::vector<std::uint8_t> m_blockOrder;

    struct tKeptBlock {
        int block = -1;
        unsigned used = 0;
        std::vector<std::int32_t> rows;
    };
    static constexpr int kKeptBlocks = 8;
    mutable std::array<tKeptBlock, kKeptBlocks> m_kept;
    mutable unsigned m_clock = 0;
};

// A drawing column's heading: the digits of d zero-padded to the digits of the file's drawing count (at
// least 2), one per line, each leading zero an empty line, in a font one point below fontSize.
QString StackedDrawingHeading(int d, int drawingCount, int fontSize);
