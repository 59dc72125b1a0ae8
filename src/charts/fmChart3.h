// Chart 3: one row of summary statistics per number (games out, skips, averages, median, standard
// deviation, expected hits and hit ratio) with a footer of averages, two graphs of the same figures and
// the chart's picks.
#pragma once

#include "fmChart.h"
#include "uChart3Stats.h"

#include <vector>

class TChart3 : public TChartForm {
    Q_OBJECT
public:
    TChart3();

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    void SetUseOutMedian(bool on);
    bool UseOutMedian() const { return fStats.UseOutMedian(); }
    const tChart3Stats& Statistics() const { return fStats; }
    const tChartPicks& Picks() const { return fPicks; }
    bool DataReady() const { return fDataReady; }
    int SortColumn() const { return fSortColumn; }
    int SortDirection() const { return fSortDirection; }
    // The number row r (1..H) shows.
    int RowNumber(int row) const;

    // A click on the heading of column col; with shift a click on the sorted column only re-sorts.
    void GridClickCell(int col, int row, bool shift);
    // Clicks on graph 3b's axis titles (graph 3a: its value axis, k = 0) and on the number axis title.
    void GraphYAxisClick(int axis);
    void GraphXAxisClick();
    // The hint of a grid cell.
    QString GridHint(int col, int row) const;
    // The number text of a row as the grid shows it (markup included).
    QString NumberCellText(int n) const;
    // " (including %s)", " (without %s)", " (%s ONLY)" by the bonus mode, with the bonus caption.
    QString BonusModeSuffix() const;
    // "Sorted by Lottery Number" or "Sorted by " and the sorted column's heading.
    QString SortCaption() const;
    void SaveViewSettings();
    void PrintGrid(bool showDialog);
    void PrintGraph(bool showDialog);

    QAction* acSPOrig = nullptr;
    QAction* acSPOutMed = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SortRows();
    void ShowGraph();
    void BuildGraph3a();
    void BuildGraph3b();
    void showTab(int tab);
    QString displayText(int col, int row) const;

    tChart3Stats fStats;
    tChartPicks fPicks;
    bool fDataReady = false;
    bool fCreated = false;
    int fSortColumn = 0;
    int fSortDirection = 1;
    // Row r (1..H) shows fRowMap[r - 1].
    std::vector<int> fRowMap;
};
