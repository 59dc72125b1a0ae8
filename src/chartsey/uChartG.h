// Chart G's counts by last digit: how many numbers of each drawing of the active range end in 0..9, how
// often a digit came c times in one drawing, its totals, the last drawing holding it, and what its share of
// the game's numbers leads one to expect. Widget-free: the chart form shows what this computes.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartGStats {
public:
    static constexpr int kDigits = 10;

    // Every count over the history's active range and bonus mode; highest is the highest number over the
    // range, inLast the size of the recent group. Without drawings everything stays zero and Computed()
    // is false.
    void Recalc(const tHvh& history, int highest, int inLast);
    bool Computed() const { return m_computed; }

    int Highest() const { return m_highest; }
    // Numbers per drawing in the bonus mode.
    int Analysed() const { return m_analysed; }
    int InLast() const { return m_inLast; }

    // The last drawing of the range holding digit d, 0 when none.
    int DigitLastDrawing(int d) const { return at(m_lastDrawing, d); }
    // Numbers ending in d in the last InLast() drawings of the range.
    int InLastCount(int d) const { return at(m_inLastCount, d); }
    // Drawings of the range with exactly c numbers ending in d (c in 0..Analysed(), else 0).
    int DigitTally(int d, int c) const;
    int DigitTotal(int d) const { return at(m_total, d); }
    // The numbers 1..Highest() ending in d.
    int DigitPossible(int d) const { return at(m_possible, d); }
    // Per-digit counts of the range's last drawing.
    int LastDigitCounts(int d) const { return at(m_lastCounts, d); }

    // Numbers per drawing expected to end in d, and in count drawings.
    double ExpectedPerDrawing(int d) const;
    double Expected(int count, int d) const;

    // Total against expectation: percent above normal (0 when no number ends in d: PercentKnown() false)
    // and the count above the expected total rounded half to even.
    bool PercentKnown(int d) const { return DigitPossible(d) > 0 && m_highest > 0; }
    double PercentOfNormal(int d, int rangeCount) const;
    int TotalBias(int d, int rangeCount) const;
    int InLastBias(int d) const;

    // ---- Per drawing (numbers of the analysed positions, 0 skipped) ----
    // The numbers of drawing j ending in d, in position order.
    static std::vector<int> DigitNumbers(const tHvh& history, int drawing, int d);
    // Per digit 0..9, the count of drawing j.
    static std::array<int, kDigits> DigitCounts(const tHvh& history, int drawing);
    // Numbers ending in d in drawings drawing, drawing - 1, ... (drawsUsed of them, stopping after drawing 1).
    static int WindowCount(const tHvh& history, int drawing, int d, int drawsUsed);
    // The same numbers, newest drawing first.
    static std::vector<int> WindowNumbers(const tHvh& history, int drawing, int d, int drawsUsed);

    // ---- Texts ----
    // The numbers 1..highest ending in d as two-digit texts joined by sep.
    static QString NumbersEndingIn(int d, int highest, const QString& sep);
    // "10-40" .. "09-49" for highest 49: the first and last number ending in d; digit 0 starts at 10 unless
    // the game's numbers start at 0.
    static QString DigitHeading(int d, int highest, int lowest);

private:
    static int at(const std::array<std::int32_t, kDigits>& a, int d) {
        return d >= 0 && d < kDigits ? a[std::size_t(d)] : 0;
    }

    bool m_computed = false;
    int m_highest = 0;
    int m_analysed = 0;
    int m_inLast = 0;
    std::array<std::int32_t, kDigits> m_lastDrawing{};
    std::array<std::int32_t, kDigits> m_inLastCount{};
    std::array<std::int32_t, kDigits> m_total{};
    std::array<std::int32_t, kDigits> m_possible{};
    std::array<std::int32_t, kDigits> m_lastCounts{};
    // Digit d, count c at d * (Analysed() + 1) + c.
    std::vector<std::int32_t> m_tally;
};
