// Chart P, the position hit chart: per number how often it was drawn in each position of the drawings of
// the active range (tab P), and a graph of one position at a time (tab P1).
#pragma once

#include "fmChart.h"
#include "uChartP.h"

namespace ui {
struct CellLook;
}

#include <functional>
#include <vector>

class TChartP : public TChartForm {
    Q_OBJECT
public:
    TChartP();
    ~TChartP() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    void NumberChosen(int p) override;

    // Switches the graph to position p.
    void ShowPosition(int p);
    // The graph moved to another subset.
    void peGraph1VertScroll(int subset);
    // Clicks on the graph's axis titles: number order, or hits in the shown position.
    void peGraph1XAxisLabel();
    void peGraph1YAxisLabel();

    // Grid events (rows and columns as shown).
    QString GridGetDisplText(int col, int row) const;
    void GridGetCellGradient(int col, int row, ui::CellLook& look) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);

    const tChartPStats& Statistics() const { return fStats; }
    bool Filled() const { return fFilled; }
    int ShownPosition() const { return fShownPosition; }
    // The number shown in a data row (0 elsewhere).
    int RowNumber(int row) const;

    // Lists a count's drawings (the hits-with view; tests replace it).
    std::function<void(const std::vector<int>&, const QString&, const QString&)> ShowDrawings;

private:
    void fillPositionGrid();
    void setUpGraph();
    void fillSubset();

    tChartPStats fStats;
    bool fFilled = false;
    // The empty-history message is shown once per window; the base's line says it from then on.
    bool fToldNoDrawings = false;
    int fShownPosition = 1;
};
