// Chart J, the hit rank chart: after every drawing of the range the numbers in order of their hits (tab 0),
// each number's rank through the drawings (tab 1), and one number's rank history as a graph (tab 2).
#pragma once

#include "fmChart.h"
#include "uRankStats.h"

#include <functional>

class tHvh;

namespace ui {
class Graph;
struct GraphAxis;
class StringGrid;
} // namespace ui

// The height of a heading row of stacked drawing digits: the heading of the file's drawing count measured
// in the grid's fixed font one point smaller, through the print engine's markup measurer over the screen.
int StackedHeadingHeight(ui::StringGrid* grid, int drawingCount);
// The grid's measure for the drawing columns: the larger of the probe's width in the fixed and cell fonts,
// and of "()" x 7 / 6 for the rows.
int ProbeWidth(ui::StringGrid* grid, const QString& probe, bool bold);
int ProbeRowHeight(ui::StringGrid* grid, bool bold);

// The one-number graph of charts J and K: no title, the scrolling hint with the notice, the value axis,
// one blue series per number 1..H named by seriesFormat with value(n, k) at the range's drawing First() + k,
// the drawing numbers upright below.
void FillNumberGraph(ui::Graph* graph, const tRankStats& stats, const ui::GraphAxis& axis, std::uint8_t plotStyle,
                     const QString& seriesFormat, const std::function<double(int n, int k)>& value);
// Shows number n's series and names it in the point-axis title.
void ShowGraphNumber(ui::Graph* graph, const tHvh* history, int n);

class TChartJ : public TChartForm {
    Q_OBJECT
public:
    TChartJ();
    ~TChartJ() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    void NumberChosen(int n) override;

    // Readers that give 0 while DataReady is clear.
    int NumberAtRank(int drawing, int p) const;
    int RankOfNumber(int drawing, int n) const;
    // Column 1 is the range's last drawing, the last column its first; column 0 counts as the last.
    int ColumnDrawing(int column) const;
    void SelectNumber(int n);
    int SelectedNumber() const { return fSelected; }
    bool DataReady() const { return fDataReady; }
    QString DrawingHeading(int drawing) const;
    const tRankStats& Statistics() const { return fStats; }

    // Grid events (columns and rows as shown).
    void GridClickCell(int col, int row);
    void GridDblClickCell(int col, int row);
    QString CellText(int col, int row) const;
    QString CellHint(int col, int row) const;
    // The graph moved to another subset.
    void peGraph1VertScroll(int subset);

private:
    void FillRankTab();
    void FillTrackerTab();
    void FillRankGraph();
    void layoutDrawingGrid(const QString& probe, const QString& rankProbe);
    void showGraphNumber(int n);
    QString rankCellText(int col, int row) const;
    QString trackerCellText(int col, int row) const;
    QString rankCellHint(int col, int row) const;
    QString trackerCellHint(int col, int row) const;

    tRankStats fStats;
    bool fFormReady = false;
    bool fDataReady = false;
    int fSelected = 1;
};
