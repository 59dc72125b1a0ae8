// Chart 8: how often every pair of numbers was drawn together in the active range. Tab 8 is the pair
// matrix, sortable by any number's row or column; tab 8a graphs one number's partners, one number at a
// time; tab 8b lists each number's best and least partners. The counts are tChart8Stats'.
#pragma once

#include "fmChart.h"
#include "uChart8.h"

#include <vector>

namespace ui {
struct CellLook;
} // namespace ui

class TChart8 : public TChartForm {
public:
    TChart8();
    ~TChart8() override;

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    // The pad, the up-down and the wheel on tab 8a.
    void NumberChosen(int n) override;

    // ---- Tab 8 ----
    void ResetSort();
    void SortRowsByColumn(int v);
    void SortColumnsByRow(int v);
    void ApplySort();
    // 0 number order; v > 0 rows by the column of v; v < 0 columns by the row of -v (-(H + 1): the average).
    int SortState() const { return fSortState; }
    // The number in grid row r / column c of tab 8 (H + 1 for the average row).
    int RowNumber(int r) const;
    int ColNumber(int c) const;
    // "  05 ", or "+05 " when peek-ahead shows it in the drawing after the range.
    QString NumberLabel(int n) const;

    // ---- Tab 8a ----
    void ShowNumber(int v);
    // From tabs 8 and 8b: the number 8a opens with.
    void SetGraphNumber(int v);
    int SelectedNumber() const { return fSelected; }
    // The bars from left to right.
    const std::vector<int>& GraphOrder() const { return fGraphOrder; }
    void GraphVertScrolled(int subset);
    void GraphYAxisClick();
    void GraphXAxisClick();

    // ---- Grid events ----
    void GridGetDisplText(int col, int row, QString& text) const;
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);
    void GridDblClickCell(int col, int row);

    const tChart8Stats& Statistics() const { return fStats; }
    bool Filled() const { return fFilled; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int highest() const { return fStats.Highest(); }
    void SaveViewStates();
    void FillPairGrid();
    void FillGraph();
    void PlotNumber(int v);
    void FillBestLeast();
    void sizeBestLeastColumns();
    void openGraph(int v);
    QString hintPairs(int col, int row) const;
    QString hintBestLeast(int col, int row) const;

    tChart8Stats fStats;
    bool fFilled = false;
    std::vector<int> fRowMap;
    std::vector<int> fColMap;
    int fSortState = 0;
    int fSelected = 1;
    int fShown = 1;
    std::vector<int> fGraphOrder;
    // The graph's order: by number (0) or by the counts of that number, and its direction.
    int fGraphSortedBy = 0;
    bool fGraphDescending = false;
    int fViewTab = -1;
};

// The open chart 8, nullptr when none is open.
extern TChart8* Chart8Form;
