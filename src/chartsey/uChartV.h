// Chart V's numbers without widgets: per number the weighted picks of the seven picking charts, the user's
// own value (YOUR PICKS), forced (YES) and excluded (NO) marks, the hit figures at the range's end, the
// last ten drawings' marks, and the ranking by any column; the weights' text form and the edits of the
// marks in a picks record.
#pragma once

#include "hvhPicks.h"

#include <QString>
#include <array>
#include <vector>

class tHvh;

class tChartVStats {
public:
    static constexpr int kMaxNumber = 100;
    static constexpr int kCharts = 7;
    // Grid columns that have a meaning of their own.
    static constexpr int colNumber = 0;
    static constexpr int colYourPicks = 8;
    static constexpr int colNo = 9;
    static constexpr int colYes = 10;
    static constexpr int colScore = 11;
    static constexpr int colOut = 12;
    static constexpr int colRank = 13;
    static constexpr int colLast10 = 14;

    using tWeights = std::array<int, kCharts>;

    // The chart of column 1..7 as its picks code ('3', '4', '5', '6', '7', 'C', 'D') and its title.
    static char ChartCode(int j);
    static QString ChartTitle(int j);

    // "2,0,1" gives 2,0,1,0,0,0,0: each weight up to its ",", a missing one 0.
    static tWeights ParseWeights(const QString& text);
    static QString WeightsText(const tWeights& weights);

    // The hit figures and Last 10 marks at the range's end, in the history's bonus mode.
    void Recalc(const tHvh& h);
    // Totals and scores of the record's picks under the weights.
    void ComputeScores(const tPicksRecord& record, const tWeights& weights);
    void SetWeight(int j, int weight);
    // Ranks by column col (0..13) in the direction (+1 ascending, -1 descending).
    void RankNumbers(int col, int direction);
    // A click on a heading: the same column reverses, a new one starts descending (OUT ascending). False
    // for a column that does not sort.
    bool SortBy(int col);

    int Highest() const { return m_highest; }
    int Hits(int n) const { return at(m_hits, n); }
    int GamesOut(int n) const { return at(m_games, n); }
    // Hits over expected hits; 1 is normal, 0 without expected hits.
    double HitRatio(int n) const { return n >= 1 && n <= kMaxNumber ? m_ratio[std::size_t(n)] : 0.0; }
    QString Last10(int n) const { return n >= 1 && n <= kMaxNumber ? m_last10[std::size_t(n)] : QString(); }
    const tWeights& Weights() const { return m_weights; }
    int Weight(int j) const { return j >= 1 && j <= kCharts ? m_weights[std::size_t(j - 1)] : 0; }
    // Column 1..7's total, 8 the YOUR PICKS total.
    int Total(int j) const { return j >= 1 && j <= 8 ? m_totals[std::size_t(j - 1)] : 0; }
    // The sum of the weighted picks and YOUR PICKS; YES and NO are shown and ranked by their marks.
    int Score(int n) const { return at(m_scores, n); }
    bool Picked(int j, int n) const;
    int YourPick(int n) const;
    bool Forced(int n) const { return m_forced.Has(n); }
    bool Excluded(int n) const { return m_excluded.Has(n); }
    // The number at rank position p (1..Highest()), 0 outside.
    int NumberAt(int p) const;
    const std::vector<int>& Order() const { return m_order; }
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }
    // The ranking key of n by column col, as RankNumbers sorts on it.
    std::int64_t Key(int col, int n) const;

    // ---- Edits of a picks record's marks. The first mark in a record without picks stamps it with the
    // range's last drawing, so it is ranked and kept like a chart's picks. ----
    static void SetExcluded(tPicksRecord& record, int n, bool on, int rangeLast);
    static void SetForced(tPicksRecord& record, int n, bool on, int rangeLast);
    static void SetYourPick(tPicksRecord& record, int n, int value, int rangeLast);
    static void ClearSlot(tPicksRecord& record, int slot);
    static void ClearYourPicks(tPicksRecord& record);
    // Every number 1..highest into NO (YES emptied), or into YES (NO emptied).
    static void SetAllExcluded(tPicksRecord& record, int highest, int rangeLast);
    static void SetAllForced(tPicksRecord& record, int highest, int rangeLast);

private:
    static int at(const std::array<int, kMaxNumber + 1>& a, int n) {
        return n >= 1 && n <= kMaxNumber ? a[std::size_t(n)] : 0;
    }
    static void stamp(tPicksRecord& record, int rangeLast);

    int m_highest = 0;
    int m_drawingCount = 0;
    int m_minHits = 0;
    std::array<int, kMaxNumber + 1> m_hits{};
    std::array<int, kMaxNumber + 1> m_games{};
    std::array<double, kMaxNumber + 1> m_ratio{};
    std::array<QString, kMaxNumber + 1> m_last10{};
    tPicksRecord m_record{};
    std::array<tNumberSet13, kCharts> m_sets{};
    tNumberSet13 m_forced;
    tNumberSet13 m_excluded;
    tWeights m_weights{1, 1, 1, 1, 1, 1, 1};
    std::array<int, 8> m_totals{};
    std::array<int, kMaxNumber + 1> m_scores{};
    int m_sortColumn = -1;
    int m_sortDirection = -1;
    std::vector<int> m_order;
};
