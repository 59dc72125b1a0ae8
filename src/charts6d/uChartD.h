// Chart D's numbers without widgets: which numbers followed the earlier drawings of the range that share
// numbers with a test drawing near its end (tab D), and, for games with one bonus number, how often each
// main number came in the drawing after a bonus number or together with it (tabs D1 and D2); the games
// out of every number, the chart's picks and the row and column orders of its grids.
#pragma once

#include "uChartPicks.h"

#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartDStats {
public:
    // Numbers above this one are not counted (rows and bonus columns stop here).
    static constexpr int kMaxNumber = 100;
    static constexpr int kRows = kMaxNumber + 2;
    static constexpr int kCols = kMaxNumber + 1;
    // Tab D keeps each follower's total in this column (after the at most 25 test columns).
    static constexpr int kTotalColumn = 26;
    static constexpr int kMaxSkips = 5;

    enum tTab { tabFollowers = 0, tabAfterBonus = 1, tabWithBonus = 2 };

    // The option ranges: sensitivity 1..max(N - 1, 1) for N numbers analysed, skips 0..5.
    static int MaxSensitivity(int numbersAnalysed);
    static int ClampSensitivity(int value, int numbersAnalysed);
    static int ClampSkips(int value);

    void SetSensitivity(int value) { m_sensitivity = value; }
    int Sensitivity() const { return m_sensitivity; }
    void SetSkips(int value) { m_skips = value; }
    int Skips() const { return m_skips; }

    // The table of one tab over the history's active range and bonus mode, and every number's games out.
    // The drawings are only read; an empty or unloaded history leaves everything zero.
    void Recalc(const tHvh& h, tTab tab);
    tTab Tab() const { return m_tab; }
    bool Ready() const { return m_ready; }

    // The highest number of the range (rows 1..Highest()), at most kMaxNumber.
    int Highest() const { return m_highest; }
    // Tab D: the range's last drawing less the skips; below the range start nothing was counted.
    int TestDraw() const { return m_testDraw; }
    // Tab D: the test drawing's columns (its analysed positions, less the empty bonus positions when the
    // bonus numbers are analysed with the main ones) and the number each shows (0 for an empty position).
    int TestColumns() const { return m_testColumns; }
    int TestNumber(int c) const;
    // HitTable[row][col]: tab D row f (1..H) a follower, column c (1..TestColumns()) the c-th test number,
    // kTotalColumn the row's total, row 0 the column totals; tabs D1/D2 row m (1..H) a main number,
    // column b a bonus number, row H + 1 the column totals. 0 outside the table.
    std::uint32_t HitTable(int row, int col) const;
    // Tabs D1/D2: the largest count over main and bonus numbers 1..H.
    std::uint32_t MaxCellCount() const { return m_maxCellCount; }

    // The last drawing of the range holding n (the range start when none does), for n in 1..Highest().
    int LastSeen(int n) const;
    int GamesOut(int n) const;
    std::int64_t GamesOutSum() const { return m_gamesOutSum; }
    double GamesOutAverage() const;

    // The picks: the numbers that followed most, the cut at H div 2 moved down over ties but not below
    // 10; the range, the pick count and how many picks the drawing after the range holds.
    void ComputePicks(const tHvh& h, tChartPicks& picks) const;

    // ---- Orders (numbers 1..Highest()) ----
    // Tab D by a grid column: 0 the number, 1 games out, lastColumn the totals, another c the test column
    // c - 1; direction 1 ascending, -1 descending, equal values by the lower number first.
    std::vector<int> FollowerRowOrder(int col, int lastColumn, int direction) const;
    // Tabs D1/D2 rows: col 0 by number, 1 by games out, col >= 2 by the counts under bonus number col - 1.
    // Ascending puts the lower number first among equals, descending the higher.
    std::vector<int> BonusRowOrder(int col, int direction) const;
    // Tabs D1/D2 columns: the bonus numbers 1..bonusColumns by their counts in row `row` (a main number, or
    // Highest() + 1 for the column totals); ties as BonusRowOrder.
    std::vector<int> BonusColumnOrder(int row, int bonusColumns, int direction) const;

private:
    void clear();
    void countFollowers(const tHvh& h, int first, int last);
    void countBonusHits(const tHvh& h, int first, int last);
    void findLastSeen(const tHvh& h, int first, int last);

    int m_sensitivity = 1;
    int m_skips = 0;
    tTab m_tab = tabFollowers;
    bool m_ready = false;
    int m_highest = 0;
    int m_testDraw = 0;
    int m_testColumns = 0;
    std::array<int, kTotalColumn> m_testNumbers{};
    std::vector<std::uint32_t> m_table = std::vector<std::uint32_t>(std::size_t(kRows) * kCols, 0);
    std::uint32_t m_maxCellCount = 0;
    std::array<int, kMaxNumber + 1> m_lastSeen{};
    std::int64_t m_gamesOutSum = 0;
    int m_rangeLast = 0;
};
