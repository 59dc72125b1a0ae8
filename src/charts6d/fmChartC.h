// Chart C: numbers followed in the next drawing by a neighbour (one above or one below, the highest and
// the lowest number being neighbours). Tab C one row per number, C1 the tracker with one row per drawing,
// C2 runs of equal counts and what followed drawings like the last one, C3 the follow-ups as stacked bars;
// its picks go under 'C'.
#pragma once

#include "fmChart.h"
#include "uChartC.h"

#include <vector>

namespace ui {
struct CellLook;
}

class TChartC : public TChartForm {
    Q_OBJECT
public:
    TChartC();

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartCStats& Statistics() const { return fStats; }
    const tChartPicks& Picks() const { return fPicks; }
    bool Filled() const { return fFilled; }

    // ---- Window lengths (tab C1's pop-up menu) ----
    void acLastShortExecute();
    void acLastLongExecute();

    // ---- Grid events of the three grid tabs ----
    QString GridGetDisplText(int col, int row) const;
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);

    // Tab C's number cell: the common one, blue with a raised x for the last drawing's numbers, bold for
    // those and the picks.
    QString NumberCellText(int n) const;
    // Tab C2's merged projection cell.
    QString ProjectionText() const;
    // The drawings in which n was followed by a number of set, shown in the hits-with window.
    void ShowAdjacentHitList(int n, const std::vector<int>& set);

    // ---- View state ----
    int NumberSortColumn() const { return fNumberSortColumn; }
    int NumberSortDirection() const { return fNumberSortDirection; }
    int DrawSortColumn() const { return fDrawSortColumn; }
    int DrawSortDirection() const { return fDrawSortDirection; }
    // Tab C: the number of data row `row` (2..H+1); tab C1: the drawing of row `row` (1..); 0 outside.
    int NumberAt(int row) const;
    int DrawingAt(int row) const;

    QAction* acLastShort = nullptr;
    QAction* acLastLong = nullptr;

private:
    void FillNumberGrid();
    void FillTracker();
    void FillAnalysis();
    void FillGraph();
    void SortNumberRows();
    void SortDrawingRows();
    void MarkQindlePicks();
    void changeWindow(bool isShort);
    void showGrid();

    QString numberGridText(int col, int row) const;
    QString trackerText(int col, int row) const;
    QString analysisText(int col, int row) const;
    QString numberGridHint(int col, int row) const;
    QString trackerHint(int col, int row) const;
    QString analysisHint(int col, int row) const;
    QString windowHeadingHint(int len, const std::vector<std::int32_t>& hist, bool fromBottom) const;
    QString sinceText(int n, int last, const QString& format, int other) const;
    bool lastDrawingHolds(int n) const;

    tChartCStats fStats;
    tChartPicks fPicks;
    bool fFilled = false;
    bool fCreated = false;
    int fNumberSortColumn = 1;
    int fNumberSortDirection = 1;
    int fDrawSortColumn = 0;
    int fDrawSortDirection = 1;
    std::vector<int> fNumberOrder;
    std::vector<int> fDrawOrder;
};
