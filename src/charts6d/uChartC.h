// Chart C's figures: how often a number is followed in the next drawing by the number one above or one
// below it (the highest and the lowest number are neighbours), per number and per drawing, with runs of
// equal per-drawing counts, what followed drawings like the range's last one, averages over windows of
// recent drawings, the chart's picks and the row orders of its grids. Widget-free: the chart form shows
// what this computes.
#pragma once

#include "uChartPicks.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tConfig;
class tHvh;

class tChartCStats {
public:
    static constexpr int kMaxNumber = 100;
    // Follow counts run from 0 to the numbers of a drawing (at most 25).
    static constexpr int kMaxCount = 25;
    static constexpr int kDefaultShort = 5;
    static constexpr int kDefaultLong = 10;
    using tNumberArray = std::array<std::int32_t, kMaxNumber + 1>;
    using tRunRow = std::array<std::int32_t, 10>;

    // ---- Window lengths in drawings (per history, "InLastShort" and "InLastLong") ----
    int InLastShort = kDefaultShort;
    int InLastLong = kDefaultLong;
    // Read as at least 1: a shorter window would index before the first drawing.
    void ReadWindows(const tConfig& ini, const QString& section);

    // The neighbours of n in a game of 1..highest: one above (1 above the highest), one below (the highest
    // below 1).
    static int UpperAdjacent(int n, int highest) { return n + 1 > highest ? 1 : n + 1; }
    static int LowerAdjacent(int n, int highest) { return n >= 2 ? n - 1 : highest; }
    int UpperAdjacent(int n) const { return UpperAdjacent(n, m_highest); }
    int LowerAdjacent(int n) const { return LowerAdjacent(n, m_highest); }

    // Every figure over the history's active range and bonus mode, then the averages.
    void Recalc(const tHvh& history);
    // Histograms, window sums and the averages from the follow counts (Recalc runs it).
    void CalcAverages();
    bool Ready() const { return m_ready; }
    int Highest() const { return m_highest; }
    int Analysed() const { return m_analysed; }
    int RangeFirst() const { return m_first; }
    int RangeLast() const { return m_last; }
    int RangeCount() const { return m_last - m_first + 1; }

    // The adjacent counts of the len drawings ending at drawing d: the numbers of each drawing x with a
    // neighbour in drawing x - 1 (counted once), summed; a drawing before the range has none. 0 when
    // d - len <= 0 or d lies outside the range.
    int AdjacentCount(int d, int len) const;
    // Drawing d's numbers, in position order, that have a neighbour in drawing d - 1 of the range.
    std::vector<int> AdjacentNumbers(const tHvh& history, int d) const;

    // ---- Per number (index = number, 0 stays 0) ----
    tNumberArray GamesOut{};
    tNumberArray AllHits{};
    tNumberArray AdjHits{};
    tNumberArray UpperTimes{};
    tNumberArray LowerTimes{};
    tNumberArray AdjLast{};
    tNumberArray UpperLast{};
    tNumberArray LowerLast{};

    // ---- Per drawing and their statistics ----
    // Indexed by drawing number, DrawingCount() + 1 long: the follow count of each drawing after the
    // range's first, 0 elsewhere.
    std::vector<std::int32_t> fPerdraw;
    std::array<std::int32_t, kMaxCount + 1> DrawCountHist{};
    // Windows by their summed follow counts, 25 x length + 1 entries; empty when the window is not shorter
    // than the range.
    std::vector<std::int32_t> ShortSumHist;
    std::vector<std::int32_t> LongSumHist;
    // Row k: entries 1..7 runs of 1..6 and of 7 or more drawings in a row with follow count k, entry 8
    // the drawings with follow count k.
    std::array<tRunRow, kMaxCount + 1> RunTable{};
    int LastDrawCount = 0;
    // Entry k (0..N): drawings with follow count k after a drawing whose follow count was LastDrawCount;
    // entry N + 1 their sum.
    std::array<std::int32_t, kMaxCount + 2> Followers{};
    std::array<double, 14> ColumnAverages{};
    double DrawAverage = 0;
    double ShortAverage = 0;
    double LongAverage = 0;
    // Bounds-checked reads of the tables (0 outside).
    static std::int32_t At(const std::vector<std::int32_t>& table, int i);
    int Hist(int k) const { return k >= 0 && k <= kMaxCount ? DrawCountHist[std::size_t(k)] : 0; }
    int Run(int k, int entry) const;
    int FollowersOf(int k) const { return k >= 0 && k <= kMaxCount + 1 ? Followers[std::size_t(k)] : 0; }
    int Value(const tNumberArray& a, int n) const { return n >= 0 && n <= kMaxNumber ? a[std::size_t(n)] : 0; }

    // The neighbours of the last drawing's numbers that followed as often as the average neighbour (within
    // 1%), then how many of them the next drawing holds.
    void ComputePicks(const tHvh& history, tChartPicks& picks) const;

    // ---- Orders of the views ----
    // Tab C's value of column col (0..13) for number n, as its sort reads it.
    std::int64_t NumberSortValue(int col, int n) const;
    // The numbers 1..Highest() by that value, ascending (direction 1) or descending (-1), equal values by
    // number the same way.
    std::vector<int> NumberOrder(int col, int direction) const;
    // The range's drawings by tab C1's column col (0 and 1 the drawing, 2 the weekday, 3 the numbers
    // position by position, 4 the follow count, 5 and 6 the window sums), equal values by drawing the
    // same way.
    std::vector<int> DrawOrder(const tHvh& history, int col, int direction) const;
    // The drawings by their analysed numbers: position by position, ascending or descending.
    std::vector<int> SortDrawingsByNumbers(const tHvh& history, int direction) const;
    // The drawing pairs of the range in which n was followed by a number of set: each pair's earlier
    // drawing (once when pairs chain) and later one; hits counts the pairs. Nothing for a history of at
    // most one drawing.
    std::vector<int> AdjacentHitList(const tHvh& history, int n, const std::vector<int>& set, int& hits) const;

private:
    void clear();

    // Running sums of the adjacent counts of the range's drawings: index d - first + 1 holds the sum up to
    // drawing d.
    std::vector<std::int64_t> m_adjacentSums;
    int m_first = 0;
    int m_last = 0;
    int m_highest = 0;
    int m_analysed = 0;
    bool m_ready = false;
};
