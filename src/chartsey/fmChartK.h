// Chart K, the skip rank chart: after every drawing of the range the numbers in order of the drawings since
// their last hit (tab 0), and one number's games-out history as a graph (tab 1).
#pragma once

#include "fmRankChart.h"

class TChartK : public TRankChartForm {
    Q_OBJECT
public:
    TChartK();
    ~TChartK() override;

    void FormCreate() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;

    // 0 while DataReady is clear.
    int NumberAtSkipRank(int drawing, int m) const;
    // last + 1 - column within the range's drawings; column 0 counts as the range's last drawing.
    int ColumnDrawing(int column) const;

    void GridDblClickCell(int col, int row) override;
    // Paging through the drawing columns and rows on tab 0; true when the key was used.
    bool GridKeyDown(QKeyEvent* event);
    QString SkipCellText(int col, int row) const;
    QString SkipCellHint(int col, int row) const;

protected:
    int CellNumber(int col, int row) const override;
    QString CellText(int col, int row) const override { return SkipCellText(col, row); }
    QString CellHint(int col, int row) const override { return SkipCellHint(col, row); }

private:
    void FillSkipTab();
    void FillSkipGraph();
};
