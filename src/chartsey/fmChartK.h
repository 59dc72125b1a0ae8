// Chart K, the skip rank chart: after every drawing of the range the numbers in order of the drawings since
// their last hit (tab 0), and one number's games-out history as a graph (tab 1).
#pragma once

#include "fmChart.h"
#include "uRankStats.h"

class TChartK : public TChartForm {
    Q_OBJECT
public:
    TChartK();
    ~TChartK() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    void NumberChosen(int n) override;

    // 0 while DataReady is clear.
    int NumberAtSkipRank(int drawing, int m) const;
    // last + 1 - column within the range's drawings; column 0 counts as the range's last drawing.
    int ColumnDrawing(int column) const;
    void SelectNumber(int n);
    int SelectedNumber() const { return fSelected; }
    bool DataReady() const { return fDataReady; }
    QString DrawingHeading(int drawing) const;
    const tRankStats& Statistics() const { return fStats; }

    void GridClickCell(int col, int row);
    void GridDblClickCell(int col, int row);
    QString SkipCellText(int col, int row) const;
    QString SkipCellHint(int col, int row) const;
    void peGraph1VertScroll(int subset);

private:
    void FillSkipTab();
    void FillSkipGraph();
    void showGraphNumber(int n);

    tRankStats fStats;
    bool fFormReady = false;
    bool fDataReady = false;
    int fSelected = 1;
};
