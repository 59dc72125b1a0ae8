// Chart 6, the Belzane chart: per number how often it hit after skipping exactly s drawings (s = 0 to 35,
// longer skips listed), how long it is out now, its picks under '6', and a graph of one number's skips.
#pragma once

#include "fmChart.h"
#include "uChart6.h"

class TChart6 : public TChartForm {
    Q_OBJECT
public:
    TChart6();
    ~TChart6() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    void NumberChosen(int n) override;

    // "Include Open Skips": toggles the open skips and recomputes.
    void acOpenSkipsExecute();
    // The graph moved to another subset: its number becomes the one shown.
    void peGraph1VertScroll(int subset);
    // The width fit after the base step: the form as wide as the grid's columns, centred on the screen.
    void FitFormToGrid();

    // Grid events (rows and columns as shown).
    void GridClickCell(int col, int row);
    void GridDblClickCell(int col, int row);
    QString GridGridHint(int col, int row) const;

    const tChart6Stats& Statistics() const { return fStats; }
    const tChartPicks& Picks() const { return fPicks; }
    bool Filled() const { return fFilled; }
    bool RowHighlight() const { return fHighlight; }
    // The number the graph shows.
    int GraphNumber() const { return fLastShown; }
    // The number a data row shows (0 for the heading and the Avg row).
    int RowNumber(int row) const;

    QAction* acOpenSkips = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillSkipGrid();
    void setUpGraph();
    void showNumber(int n);
    QString headingHint(int col) const;
    QString footerHint(int col) const;
    QString rowHint(int col, int n) const;

    tChart6Stats fStats;
    tChartPicks fPicks;
    bool fFilled = false;
    bool fHighlight = false;
    int fHighlightRow = -1;
    // The number last double-clicked in the grid (0: none) and the number the graph shows.
    int fDblClicked = 0;
    int fLastShown = 1;
};
