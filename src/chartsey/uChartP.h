// Chart P's position hits: for every number of the active range, how often it was drawn in each analysed
// position of the current bonus mode. Widget-free: the chart form shows what this computes.
#pragma once

#include "u2dimray.h"

#include <memory>
#include <vector>

class tHvh;

class tChartPStats {
public:
    // Counts over the history's active range and bonus mode. Table() then has Positions() + 1 columns and
    // Highest() rows: column 0 of row r holds r + 1, column k that number's hits in position k. The order
    // is reset to column 0 ascending. Without drawings nothing is counted and Computed() is false.
    void Recalc(const tHvh& history);
    bool Computed() const { return m_computed; }
    int Highest() const { return m_highest; }
    int Positions() const { return m_positions; }

    // The table the grid and graph show, with its sort column and direction.
    tVar2Dim& Table() { return *m_table; }
    const tVar2Dim& Table() const { return *m_table; }

    // Hits of n (1..Highest()) in position k (1..Positions()); 0 outside.
    int Count(int n, int k) const;
    // Hits of n over all positions.
    int RowTotal(int n) const;
    // The drawings of the range whose position k holds n, oldest first.
    static std::vector<int> DrawingsWith(const tHvh& history, int n, int k);

private:
    bool m_computed = false;
    int m_highest = 0;
    int m_positions = 0;
    std::unique_ptr<tVar2Dim> m_table = std::make_unique<tVar2Dim>(1, 0);
};
