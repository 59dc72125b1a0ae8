// The main window's history grid: one header row and one row per drawing, texts produced on demand from the
// history, sorted by a header click, with the grid's own keys, hints and font and band commands.
#pragma once

#include "HistoryGridColumns.h"
#include "HistoryGridHints.h"
#include "HistoryGridStats.h"
#include "StringGrid.h"

#include <functional>
#include <memory>

struct tGridSettings;

class HistoryGrid : public ui::StringGrid {
    Q_OBJECT
public:
    explicit HistoryGrid(QWidget* parent = nullptr);
    ~HistoryGrid() override;

    // The history shown (not owned); InitGrid lays the grid out for it.
    void SetHistory(tHvh* h);
    tHvh* History() const { return m_h; }
    void SetSwitches(const tColumnSwitches& switches) { m_switches = switches; }
    void SetBatchMode(bool on) { m_batchMode = on; }
    void SetHitStats(const tHitStatsQueries* hits);
    // The history's hit statistics index (not owned); nullptr: no numbers hints.
    void SetHitStats(const THitStats* stats);
    void SetFound(const tFoundNumbers& found);
    // The colour of rows outside the active range.
    void SetInactiveColor(const QColor& color) { m_inactive = color; }
    void ApplyGridSettings(const tGridSettings& look);
    tGridSettings GridSettings() const;

    // Rebuilds columns, headings, widths and rows for the current history, and the summary statistics.
    void InitGrid();
    // Marks the summary statistics the hints show as out of date (after the drawings, the range or the
    // look-backs changed); they are worked out again when a hint or Stats() next needs them.
    void ComputeStats();

    const std::vector<tColType>& Kinds() const { return m_kinds; }
    tColType KindOf(int col) const;
    int ColumnOf(tColType kind) const;
    const tHistoryCells& Cells() const { return *m_cells; }
    const tSummaryStats& Stats() const;
    // Grid width the columns need: the running total of the widths plus 2 per column.
    int NeededWidth() const { return m_neededWidth; }
    int NumbersEdge() const { return m_numbersEdge; }
    bool Ready() const { return m_ready; }

    int RowToDrawing(int row) const { return m_sort.RowToDrawing(row); }
    int DrawingToRow(int d) const { return m_sort.DrawingToRow(d); }
    // Makes the row showing drawing d current and scrolls it into view, sorted or not.
    void GoToDrawing(int d);
    const tFoundNumbers& Found() const { return m_found; }
    void SortByColumn(int col);
    void BuildSortIndex(int col);
    void ClearSortIndex();
    const tHistorySort& Sort() const { return m_sort; }
    // Selects the cell: singly for the date, numbers, bonus and ballset columns inside the active range,
    // else the whole row.
    void GoToCell(int col, int row);

    void SetInLast5(int n);
    void SetInLast10(int n);
    int InLast5() const { return m_stats.ShortWindow; }
    int InLast10() const { return m_stats.LongWindow; }
    // Asks for a new In-Last count: 0 when cancelled or invalid.
    int AskInLast(int current, int defaultCount);

    // Edit mode: the ballset column was clicked; the date keys change dates.
    void SetEditMode(bool on) { m_editMode = on; }
    bool EditMode() const { return m_editMode; }
    void SetAdding(bool on) { m_adding = on; }
    bool HeadingClicked() const { return m_headingClicked; }
    bool BonusClicked() const { return m_bonusClicked; }
    bool BallsetClicked() const { return m_ballsetClicked; }

    // Font and band commands of the popup menu: the heading font after a right click on the header row,
    // else the cell font; sizes stay within 4 to 25 points.
    void ChangeFontSize(int delta);
    void ToggleBands();

    // Hooks the main window installs: starting a new drawing (Enter on the last drawing), the edit guard
    // asked before a date changes, a refresh after it changed, and storing the look after a font change.
    std::function<void()> OnAddDrawing;
    std::function<bool()> OnCanEdit;
    std::function<void()> OnDrawingChanged;
    std::function<void()> OnLookChanged;

private:
    bool handleKey(QKeyEvent* event);
    QString cellText(int col, int row) const;

    tHvh* m_h = nullptr;
    std::unique_ptr<tHvh> m_empty; // shown while no history is set
    std::unique_ptr<tHistoryCells> m_cells;
    std::unique_ptr<tHistoryHints> m_hints;
    mutable tSummaryStats m_stats;
    mutable bool m_statsStale = true;
    tHistorySort m_sort;
    std::vector<tColType> m_kinds;
    tColumnSwitches m_switches;
    const tHitStatsQueries* m_hitStats = nullptr;
    std::unique_ptr<tHitStatsOf> m_hitStatsOf;
    tFoundNumbers m_found;
    QColor m_inactive = QColor(0xFF, 0xA6, 0xA6);
    bool m_batchMode = false;
    bool m_ready = false;
    bool m_editMode = false;
    bool m_adding = false;
    bool m_headingClicked = false;
    bool m_bonusClicked = false;
    bool m_ballsetClicked = false;
    int m_neededWidth = 0;
    int m_numbersEdge = 0;
    int m_prevTop = 0;
    bool m_scrollStopped = false;
};
