// Chart 7's figures: each number's hits over the active range and three recent game groups ending at the
// range's last drawing, with expected hits, hit ratios, ranks, games out, the chart's picks and the row
// orders of its grids and graph. Widget-free: the chart form shows what this computes.
#pragma once

#include "uChartPicks.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tConfig;
class tHvh;

// One number in one group.
struct tChart7Entry {
    std::uint8_t number = 0;
    std::int32_t hits = 0;     // hits in the group's drawings
    std::uint8_t rank = 0;     // dense rank by hits, 1 = most hits
    std::int32_t ratio = 0;    // hits against expectation, in tenths of a percent
    std::int32_t expected = 0; // expected hits, in tenths
};

struct tChart7Group {
    std::int32_t used = 0;      // drawings used: the smaller of the group size and the range count
    std::int32_t totalHits = 0; // hits of all numbers in those drawings
    std::array<tChart7Entry, 101> entries{};
};

class tChart7Stats {
public:
    static constexpr int kGroups = 4;
    static constexpr int kMaxNumber = 100;
    // The sizes of groups 1 to 3 a game starts with.
    static constexpr std::array<std::int32_t, 3> kDefaultSizes{50, 25, 10};

    // ---- Group sizes: 0 the range, 1..3 the game groups (per history, "c7group_1".."c7group_3") ----
    std::int32_t Size(int g) const { return g >= 0 && g < kGroups ? m_sizes[std::size_t(g)] : 0; }
    // Groups 1..3 only; a size below 1 is taken as 1.
    void SetSize(int g, std::int32_t size);
    // Read as at least 1: a smaller size would start the group after the range's end.
    void ReadGroupSizes(const tConfig& ini, const QString& section);
    void WriteGroupSizes(tConfig& ini, const QString& section) const;

    // ---- Options ----
    bool FerrowPicks = false;    // "Use Original Qindle Picks"
    bool FewerThan3In5 = true;   // "Qindlepicks < 3 in L5"

    // Every group's figures over the history's active range and bonus mode. The range start is moved to
    // each group's first drawing for its expectations and put back afterwards as it was (the first
    // drawing, or the last N drawings).
    void Recalc(tHvh& history);
    bool Ready() const { return m_ready; }
    // The highest number of the range, the rows 1..Highest().
    int Highest() const { return m_highest; }
    const tChart7Group& Group(int g) const;
    // n in 0..kMaxNumber, else an empty entry.
    const tChart7Entry& Entry(int g, int n) const;
    // Drawings since n last hit, counted back to the range start (the range count when it never hit).
    int GamesOut(int n) const { return n >= 0 && n <= kMaxNumber ? m_gamesOut[std::size_t(n)] : 0; }

    // The chart's picks for the range: its pick rule, then how many of them the next drawing holds.
    void ComputePicks(const tHvh& history, tChartPicks& picks) const;

    // Expected hits E in tenths and the ratio hits / E in tenths of a percent, halves to even; 0 when E
    // is not above 0.
    static std::int32_t ExpectedTenths(double e);
    static std::int32_t RatioTenths(int hits, double e);

    // ---- Orders and derived values of the views ----
    // Dense ranks per group, set into the entries (the grid of tab 0 shows them).
    void ComputeRanks();
    // Tab 0: group g by hits (direction -1 most hits first, 1 fewest first, ties by lower number) or by
    // number (-1 highest first, 1 lowest first).
    std::vector<int> GroupOrder(int g, bool byHits, int direction) const;
    // Tab 1's percentage of n in group g, in tenths as shown: 100 x hits / (numbers analysed x drawings
    // used); and column 10's change, group 3's shown percentage minus group 0's.
    std::int32_t ShareTenths(int g, int n) const;
    std::int32_t ShareChangeTenths(int n) const { return ShareTenths(3, n) - ShareTenths(0, n); }
    // Tab 1: the rows by column col (0..10); ascending or descending, ties by number the same way.
    std::vector<int> Tab1Order(int col, bool ascending) const;
    // Tab 2: the columns that sort together share an id.
    static int Tab2SortId(int col);
    // Tab 2's change key of group g (1..3): ten times the change in the share of all hits against group
    // g - 1, or against the range with compareToAll; 0 when either group has no hits.
    std::int32_t ChangeKey(int g, int n, bool compareToAll) const;
    std::vector<int> Tab2Order(int col, bool ascending, bool compareToAll) const;
    // Graph 7d: by group's ratios (group -1: by number); ascending or descending, ties by number alike.
    std::vector<int> RatioOrder(int group, bool ascending) const;

private:
    std::vector<int> ordered(const std::vector<std::int64_t>& keys, bool ascending) const;

    std::array<std::int32_t, kGroups> m_sizes{0, 50, 25, 10};
    std::array<tChart7Group, kGroups> m_groups{};
    std::array<std::int32_t, kMaxNumber + 1> m_gamesOut{};
    int m_highest = 0;
    int m_analysed = 0;
    bool m_ready = false;
};
