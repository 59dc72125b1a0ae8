// Chart L, gaps: every drawing of the range with its sorted numbers and the gaps between them, sortable by
// any column; how often each gap and each gap total came, as grids and bar graphs; the drawings with a
// chosen gap total.
#pragma once

#include "fmChart.h"
#include "uChartL.h"

namespace ui {
struct CellLook;
}

class TChartL : public TChartForm {
    Q_OBJECT
public:
    TChartL();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartLStats& Stats() const { return fStats; }
    bool Filled() const { return fFilled; }
    QString GridGetDisplText(int col, int row) const;
    void GridGetCellGradient(int col, int row, ui::CellLook& look) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);

    // Clicks on the graph's titles: "Number of Times" orders the bars by their value, the caption below
    // them by gap or total; the same title again reverses the order.
    void peGraph1YAxisLabel();
    void peGraph1XAxisLabel();

private:
    void setRowHeight();
    void fillDrawingsTab();
    void fillSummaryTab(int tab);
    void fillGraph(int tab);

    // The order of a graph's bars: by value (times) or by gap/total, ascending or not.
    struct tGraphOrder {
        bool byTimes = false;
        bool ascending = true;
    };
    tGraphOrder& graphOrder();

    tChartLStats fStats;
    bool fFilled = false;
    bool fForced = false;
    int fShownTab = 0;
    // The tab the last fill laid out (-1 before the first); its view states are kept when it is left.
    int fFilledTab = -1;
    tGraphOrder fGraphOrder[2];
};
