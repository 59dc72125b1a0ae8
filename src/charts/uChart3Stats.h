// Chart 3's summary statistics per number over the active range (games out, skips, averages, median,
// standard deviation, expected hits, hit ratio), its picks, the texts of its grid and its row order.
// Widget-free: the chart form shows what this computes.
#pragma once

#include "uChartPicks.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

struct tNumberStats {
    std::int32_t Out = 0;      // valid drawings since the last hit
    std::int32_t Longest = 0;  // longest skip
    std::int32_t Last10 = 0;   // hits in the range's last 10 drawings
    std::int32_t Last5 = 0;    // hits in the range's last 5 drawings
    std::int32_t LastSkip = 0; // the skip that ended with the latest hit
    double Median = 0;
    double ExpectedHits = 0; // totals only
    double StdDev = 0;
    std::int32_t Hits = 0;
    double Average = 0;  // the average skip rounded to 2 decimals
    double OutRatio = 0; // totals only
    double HitRatio = 0; // totals only
};

class tChart3Stats {
public:
    static constexpr int kColumns = 13;
    // The chart handles numbers up to this one; higher numbers are never counted.
    static constexpr int kMaxNumber = 100;
    // Skips from this one on share the histogram's last column.
    static constexpr int kSkipColumns = 400;

    // The out ratio divides by the median (true) or by the average skip (false); Recalc again afterwards.
    void SetUseOutMedian(bool on) { m_useOutMedian = on; }
    bool UseOutMedian() const { return m_useOutMedian; }

    // Every statistic over the history's active range and bonus mode. The drawings are only read: a
    // number above the highest number of its drawing is logged and left out.
    void Recalc(const tHvh& history);
    bool Ready() const { return m_ready; }

    // The highest number over the range (the rows 1..Highest()).
    int Highest() const { return m_highest; }
    // n in 0..kMaxNumber, else an empty record.
    const tNumberStats& Stats(int n) const;
    // The column totals over the numbers from the game's lowest to Highest().
    const tNumberStats& Totals() const { return m_totals; }

    int GamesOut(int n) const { return Stats(n).Out; }
    // (valid drawings up to the last hit - hits) / hits; 0 without hits or for n outside 1..Highest().
    double AverageSkip(int n) const;
    // Out by the median or the average skip; 0 when that is 0.
    double OutRatio(int n) const;
    double ExpectedHits(int n) const;
    // 100 x hits / expected hits; 0 when none are expected.
    double HitRatio(int n) const;
    int Hits(int n) const { return Stats(n).Hits; }
    int LongestSkip(int n) const { return Stats(n).Longest; }
    int Last10(int n) const { return Stats(n).Last10; }
    int Last5(int n) const { return Stats(n).Last5; }
    int LastSkip(int n) const { return Stats(n).LastSkip; }
    double MedianSkip(int n) const { return Stats(n).Median; }
    double StdDevSkip(int n) const { return Stats(n).StdDev; }

    // The chart's picks for the range (flags, pick count and how many of them the next drawing holds).
    void ComputePicks(const tHvh& history, tChartPicks& picks) const;

    // ---- Grid texts ----
    static QString Heading(int col, bool useOutMedian);
    // The number column: two blanks, two digits and the pick mark; "+" first when `nextHolds` (the drawing
    // after the range holds it and peek-ahead is on). A picked number's text is bold and centred.
    static QString NumberCellText(int n, const tChartPicks& picks, bool nextHolds);
    // Columns 1..12 of number n.
    QString CellText(int col, int n) const;
    // The footer row of averages ("Avg" in column 0).
    QString FooterText(int col) const;

    // The numbers 1..Highest() in row order: by the value column `col` shows (one decimal), equal values
    // and column 0 by number; direction +1 ascending, -1 descending.
    std::vector<int> SortedNumbers(int col, int direction) const;
    // The key a row sorts by: the number for column 0, else ten times the value the column shows.
    int SortKey(int col, int n) const;

private:
    bool m_useOutMedian = true;
    bool m_ready = false;
    int m_highest = 0;
    std::array<tNumberStats, kMaxNumber + 1> m_stats{};
    std::array<double, kMaxNumber + 1> m_averageSkip{};
    std::array<double, kMaxNumber + 1> m_expected{};
    tNumberStats m_totals{};
};
