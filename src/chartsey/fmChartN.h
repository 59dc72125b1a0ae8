// Chart N, the Starvane chart: every number's hits under each zodiac sign of the drawing dates, as a
// sortable grid (tab 0), a graph of all numbers for one sign (tab 1) and of all signs for one number (tab 2).
#pragma once

#include "fmChart.h"
#include "uChartN.h"

#include <vector>

class TChartN : public TChartForm {
    Q_OBJECT
public:
    TChartN();
    ~TChartN() override;

    void FormCreate() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    void NumberChosen(int n) override;

    void SortByColumn(int c);
    void ShowNumberGraph(int n);
    void cbAstroSignSelect(int index);
    void peGraph1VertScroll(int subset);
    void AxisTitleClick(bool pointAxis);
    // On tab 1 the wheel steps through the signs (away from the user: the sign before), back in number
    // order first as the sign selector does; on tab 2 the kit's wheel steps the number.
    bool FormMouseWheel(QWheelEvent* event) override;

    void GridClickCell(int col, int row);
    QString GridGridHint(int col, int row) const;

    const tChartNStats& Statistics() const { return fStats; }
    int SortColumn() const { return fSortColumn; }
    int SortDirection() const { return fSortDirection; }
    const std::vector<int>& NumberOrder() const { return fNumberOrder; }
    int CurrentNumber() const { return fCurrentNumber; }
    int ShownSign() const { return fShownSign; }

private:
    int H0() const;
    void rebuildOrder();
    void FillSignGrid();
    void FillSignGraph();
    void FillNumberGraph();
    void showSign(int s);

    tChartNStats fStats;
    bool fReady = false;
    bool fGridReady = false;
    int fSortColumn = 0;
    int fSortDirection = 1;
    std::vector<int> fNumberOrder;
    int fGraphStartNumber = 0;
    int fCurrentNumber = 1;
    int fShownSign = 1;
    // Tab 2: the signs sorted by this number's hits (0: natural order) and in which direction.
    int fSignsSortedFor = 0;
    int fSignsDirection = -1;
    std::vector<int> fSignOrder;
};
