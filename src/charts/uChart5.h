// Chart 5's numbers without widgets: each number's runs of consecutive hits and its Ambrevy (single hits per
// run of two or more), the repeats of every drawing from the one before it, the tables built from those
// repeat counts, and the picks.
#pragma once

#include "uChartPicks.h"

#include <QString>
#include <array>
#include <vector>

class tHvh;

class tRepeatStats {
public:
    static constexpr int MaxNumber = 100; // numbers 0..100
    static constexpr int MaxRun = 50;     // longer runs count as 50
    static constexpr int MaxRepeat = 25;  // repeat counts 0..25

    // Everything over the history's active range and the positions its bonus mode analyses.
    void Compute(const tHvh& h);

    // How many numbers of drawing d repeat from drawing d - 1; 0 unless d lies after the range start.
    static int RepeatsFromPrevious(const tHvh& h, int d);
    // The numbers of drawing d that stood in drawing d - 1 (the ones RepeatsFromPrevious counts).
    static std::vector<int> RepeatedNumbers(const tHvh& h, int d);
    // The drawings of the range behind a run cell: k = 0 every drawing with n; k >= 1 the k drawings of
    // every run of exactly k consecutive drawings with n (50: of every run of 50 or more).
    static std::vector<int> RunDrawings(const tHvh& h, int n, int k);

    int First = 0, Last = 0; // the range
    int Highest = 0;         // highest valid number at the range end for the bonus mode

    template <class T, std::size_t N> using Row = std::array<T, N>;
    Row<int, MaxNumber + 1> hits{};
    Row<int, MaxNumber + 1> lastHit{};
    Row<Row<int, MaxRun + 1>, MaxNumber + 1> runs{};
    Row<Row<int, MaxRun + 1>, MaxNumber + 1> runEnd{};
    Row<int, MaxNumber + 1> ratio{}; // Ambrevy times 10
    int maxRun = 8;
    Row<int, MaxRun + 1> runCount{};
    int overallRatio = 0; // the average Ambrevy times 10
    int total = 0;
    int lastRepeats = 0;
    int nextRepeats = -1;
    tChartPicks picks;

    // Repeat tables: c counted for every drawing after the range's first.
    int sumRepeats = 0;
    Row<Row<int, MaxRepeat + 1>, MaxRepeat + 1> trans{}; // [previous count][count]
    Row<int, MaxRepeat + 1> drawingsWith{};
    Row<Row<int, MaxRun + 1>, MaxRepeat + 1> equalRuns{}; // [count][run length]
    Row<int, MaxRepeat + 1> colTotal{};
    Row<int, MaxRepeat + 1> rowTotal{};
    int grand = 0;

    // Runs of 8 or more equal repeat counts of v (the "8+" column).
    int EqualRunsFrom8(int v) const;
    // The largest repeat count, from `from` downwards, that some drawing followed (0 when none).
    int LastFollowedCount(int from) const;

private:
    void clear();
};

// Percent texts with one decimal: "-" when either is 0, "100%" when equal, else "33.3%".
QString PercentOf(int value, int total);
