// Chart 6's skip statistics: for every number of the active range, how often it hit after skipping exactly s
// drawings, how long it is out now, its average and median skip, and the chart's picks. Widget-free: the
// chart form shows what this computes.
#pragma once

#include "uChartPicks.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

// One number's figures over the active range. Drawing-sized fields are 32 bits: long histories pass 65,535
// drawings.
struct tSkipRecord {
    std::int32_t GamesOut = 0;   // drawings since the last hit; without hits, its valid drawings
    std::int32_t Median = 0;     // median skip
    std::int32_t OutAverage = 0; // games out / average skip, in tenths
    std::int32_t Longest = 0;    // largest skip 1..1000 with a count, else 0
    std::int32_t LastSkip = 0;   // the skip that ended with the last hit
    std::int32_t Hits = 0;
    std::int32_t LastHit = 0;      // drawing of the last hit, 0 without one
    std::int32_t AverageSkip = 0;  // times 100
    std::int32_t ExpectedHits = 0; // times 100
    std::int32_t ListStart = 0;    // where its skips begin in the skips of all numbers ordered by number
};

class tChart6Stats {
public:
    static constexpr int kMaxNumber = 100;
    // Skips from this one on count here.
    static constexpr int kMaxSkip = 1000;
    // Skips 0..35 have grid columns of their own; longer ones are listed.
    static constexpr int kSkipColumns = 36;
    // Grid columns: number, games out, one per skip 0..35, "Beyond 35".
    static constexpr int kGridColumns = 39;

    // The current games out counted once more at its skip (the open skip); Recalc again afterwards.
    void SetOpenSkips(bool on) { m_openSkips = on; }
    bool OpenSkips() const { return m_openSkips; }

    // Every figure over the history's active range and bonus mode. Without drawings everything stays zero
    // and Computed() is false.
    void Recalc(const tHvh& history);
    bool Computed() const { return m_computed; }
    // The highest number over the range (rows 1..Highest()).
    int Highest() const { return m_highest; }

    // n in 0..kMaxNumber, else an empty record.
    const tSkipRecord& Record(int n) const;
    // Hits of n after skipping s drawings (s in 0..kMaxSkip; the open skip included when on); 0 outside.
    int Counter(int n, int s) const;
    // Per skip 0..35, the counts of the numbers 1..Highest() without the open skips; 0 for longer skips.
    int PickTotal(int s) const;

    // The chart's picks for the range: numbers whose present games out paid before often enough.
    void ComputePicks(const tHvh& history, tChartPicks& picks) const;
    // The rule for one number out b drawings that hit c times after a skip of b and `previous` times after a
    // skip of b - 1, the numbers 1..highest together total times after a skip of b.
    static bool PickRule(int highest, int b, int c, int previous, int total);

    // ---- Grid values ----
    // The integer column col (1..37) holds for number n: games out, then the counts of skips 0..35.
    int ColumnValue(int col, int n) const;
    // Sum of a column (1..37) over the numbers 1..Highest(), and that sum / Highest() rounded half up.
    int ColumnSum(int col) const;
    int ColumnAverage(int col) const;
    // Low, median (middle value or the mean of the two middle ones) and high of a column's values.
    struct tColumnSpread {
        int low = 0;
        double median = 0;
        int high = 0;
    };
    tColumnSpread ColumnSpread(int col) const;
    // Skips beyond 35 with a count: "38x2, 41" (skip, "x" and the count when above 1).
    QString BeyondText(int n) const;
    // Hits beyond 35 and the sentence part naming the repeated skips (", 2 times at 38 games out").
    int BeyondHits(int n) const;
    QString BeyondRepeats(int n) const;

private:
    bool m_openSkips = false;
    bool m_computed = false;
    int m_highest = 0;
    std::array<tSkipRecord, kMaxNumber + 1> m_records{};
    // Per skip -1..kMaxSkip, the counts of the numbers 0..kMaxNumber; skip -1 takes a number's repeats
    // within one drawing, which are not counted.
    std::vector<std::int32_t> m_counters = std::vector<std::int32_t>((kMaxSkip + 2) * (kMaxNumber + 1), 0);
    std::array<std::int32_t, kSkipColumns> m_pickTotals{};
    std::array<std::int32_t, kGridColumns> m_columnSums{};
};
