// Chart A's figures: for runs of k neighbouring numbers (12-13, 12-13-14, ...) the drawings of the active
// range that held the whole run, optionally only where the run was not part of a longer one. Widget-free:
// the chart form shows what this computes.
#pragma once

#include "ustorage.h"

#include <QString>
#include <vector>

class tHvh;

class tChartAStats {
public:
    tChartAStats() : m_store(2) {}

    // Rebuilds the history's number sets when they are missing, were built for another count of analysed
    // numbers, or miss drawings; true when it rebuilt them.
    bool EnsureNumberSets(tHvh& history);
    // Counts every run of k numbers within 1..highest over the active range into the store (one record
    // per run drawn at least once), sorted most hits first. Runs longer than a store key hold nothing.
    void Recalc(tHvh& history, int k, int highest, bool excludeSubRuns);

    const tDataStorage& Store() const { return m_store; }
    tDataStorage& Store() { return m_store; }
    int K() const { return m_k; }
    // The hits of every run of the current k: a drawing holding two runs counts twice.
    std::int64_t Total() const { return m_total; }
    bool ExcludeSubRuns() const { return m_exclude; }

    // The drawings of the active range holding every number of the run text ("12-13-14") and, when
    // sub-runs are excluded, neither neighbour of the run; read from the same number sets as the counts.
    std::vector<int> DrawingsWithRun(tHvh& history, const QString& numbersText, bool excludeSubRuns);

private:
    tDataStorage m_store;
    int m_k = 2;
    int m_builtAnalysed = -1;
    std::int64_t m_total = 0;
    bool m_exclude = false;
};
