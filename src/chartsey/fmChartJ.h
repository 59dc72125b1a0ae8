// Chart J, the hit rank chart: after every drawing of the range the numbers in order of their hits (tab 0),
// each number's rank through the drawings (tab 1), and one number's rank history as a graph (tab 2).
#pragma once

#include "fmRankChart.h"

class TChartJ : public TRankChartForm {
    Q_OBJECT
public:
    TChartJ();
    ~TChartJ() override;

    void FormCreate() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;

    // Readers that give 0 while DataReady is clear.
    int NumberAtRank(int drawing, int p) const;
    int RankOfNumber(int drawing, int n) const;
    // Column 1 is the range's last drawing, the last column its first; column 0 counts as the last.
    int ColumnDrawing(int column) const;

    void GridDblClickCell(int col, int row) override;
    // Paging through the drawing columns on tabs 0 and 1; the apostrophe does nothing on tab 0. True when
    // the key was used.
    bool GridKeyDown(QKeyEvent* event);
    QString CellText(int col, int row) const override;
    QString CellHint(int col, int row) const override;

protected:
    int CellNumber(int col, int row) const override;

private:
    void FillRankTab();
    void FillTrackerTab();
    void FillRankGraph();
    QString rankCellText(int col, int row) const;
    QString trackerCellText(int col, int row) const;
    QString rankCellHint(int col, int row) const;
    QString trackerCellHint(int col, int row) const;
};
