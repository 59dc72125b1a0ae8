// The hint texts of the history grid without widgets: a sentence for every data cell, the hit statistics of
// each number of a drawing, and a distribution for every column heading.
#pragma once

#include "HistoryGridColumns.h"
#include "HistoryGridStats.h"
#include "uHitStats.h"

#include <QString>

// What the numbers hint asks of the hit statistics of the current history. Keys are numbers (main) or
// numbers + 100 (bonus); every answer covers the active range up to drawing d.
class tHitStatsQueries {
public:
    virtual ~tHitStatsQueries() = default;
    virtual int HitsUpTo(int key, int d) const = 0;
    // Drawings between the key's last two hits up to d.
    virtual int PreviousSkip(int key, int d) const = 0;
    // Drawings without a hit per hit, up to the last hit.
    virtual double AverageSkip(int key, int d) const = 0;
    virtual double MedianSkip(int key, int d) const = 0;
};

// The history's hit statistics index answering the numbers hint.
class tHitStatsOf : public tHitStatsQueries {
public:
    explicit tHitStatsOf(const THitStats& stats) : m_stats(stats) {}
    int HitsUpTo(int key, int d) const override { return m_stats.HitsUpTo(key, d); }
    int PreviousSkip(int key, int d) const override { return m_stats.PreviousSkip(key, d); }
    double AverageSkip(int key, int d) const override { return m_stats.HitMissRatio(key, d); }
    double MedianSkip(int key, int d) const override { return m_stats.MedianSkip(key, d); }

private:
    const THitStats& m_stats;
};

// The hint's markup treats "<" as a tag: texts from the history go in escaped.
QString EscapeHintText(const QString& text);

class tHistoryHints {
public:
    tHistoryHints(const tHvh& h, const tHistoryCells& cells, const tSummaryStats& stats)
        : m_h(h), m_cells(cells), m_stats(stats) {}
    // Without hit statistics the numbers hint is empty.
    void SetHitStats(const tHitStatsQueries* hits) { m_hits = hits; }
    void SetCellFontSize(int points) { m_fontSize = points; }

    // The hint of drawing d's cell in a column of that kind; editMode changes the date hint's wording.
    QString DataHint(tColType kind, int d, bool editMode) const;
    QString HeaderHint(tColType kind) const;
    // The hit statistics of drawing d's main or bonus numbers.
    QString NumbersHint(int d, bool bonus) const;

private:
    int rangeCount() const;
    double percent(int count) const;

    const tHvh& m_h;
    const tHistoryCells& m_cells;
    const tSummaryStats& m_stats;
    const tHitStatsQueries* m_hits = nullptr;
    int m_fontSize = 10;
};
