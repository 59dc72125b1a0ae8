// Chart N's counts: every drawing of the active range goes to the zodiac sign of its date, and each number
// is counted under the sign of every drawing holding it. Widget-free: the chart form shows what this
// computes.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartNStats {
public:
    static constexpr int kSigns = 12;
    static constexpr int kMaxNumber = 99;

    // Sign index wrapped into 1..12 (below 1: + 12, above 12: - 12), then its name, start day and the
    // long name of its start month (system locale).
    static int WrapSign(int s);
    static QString SignName(int s);
    static int SignStartDay(int s);
    static int SignStartMonth(int s);
    static QString SignMonthName(int s);
    // "December 22 to January 19" for Capricorn: start of s to the day before the start of s + 1.
    static QString PeriodText(int s);
    // The sign of a month and day.
    static int SignOf(int month, int day);

    // Counts over the history's active range and bonus mode; without drawings everything stays zero.
    void Recalc(const tHvh& history);
    bool Computed() const { return m_computed; }

    // Drawn numbers under sign s (1..12), and number n's hits under it (n 1..99); 0 outside.
    int SignTotal(int s) const;
    int Hits(int n, int s) const;

    // Rows 1..count in display order: by number for column 0, else by the hits under sign column (ties by
    // number, the lower first), direction 1 ascending, -1 descending.
    std::vector<int> Order(int column, int direction, int count) const;
    // The 12 signs ordered by number n's hits under them, in direction (ties by sign).
    std::vector<int> SignOrder(int n, int direction) const;

private:
    bool m_computed = false;
    std::array<std::int32_t, kSigns + 1> m_signTotal{};
    // Number n, sign s at n * 13 + s.
    std::vector<std::int32_t> m_hits = std::vector<std::int32_t>((kMaxNumber + 1) * (kSigns + 1), 0);
};
