// Chart L, gaps: every drawing of the range with its sorted numbers and the gaps between them, sortable by
// any column; how often each gap and each gap total came; the drawings with a chosen gap total.
#pragma once

#include "fmChart.h"
#include "uChartL.h"

class TChartL : public TChartForm {
    Q_OBJECT
public:
    TChartL() = default;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartLStats& Stats() const { return fStats; }
    QString GridGetDisplText(int col, int row) const;
    void GridClickCell(int col, int row);

private:
    tChartLStats fStats;
    bool fFilled = false;
    bool fForced = false;
    int fShownTab = 0;
};
