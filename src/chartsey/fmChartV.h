// Chart V, the scoreboard: the weighted picks of the seven picking charts per number with the user's own
// values and YES/NO marks, ranked by any column; the marks go into the history's picks record and ranking.
#pragma once

#include "fmChart.h"
#include "uChartV.h"

#include <functional>

class QAction;

namespace ui {
struct CellLook;
}

class TChartV : public TChartForm {
    Q_OBJECT
public:
    TChartV();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override {}

    const tChartVStats& Stats() const { return fStats; }
    bool Printing() const { return fPrinting; }
    // The number shown in a grid row, 0 for the heading, weight and footer rows.
    int RowNumber(int row) const;

    // ---- Grid handlers ----
    QString GridGetDisplText(int col, int row) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);
    void GridCheckBoxClick(int col, int row, bool checked);
    // An accepted YOUR PICKS or weight text.
    void GridSetEditText(int col, int row, const QString& text);
    void GridCursorMoved(int col, int row);

    // ---- Actions ----
    void acClearScoreboardExecute();
    void acClearNOsExecute();
    void acClearYESsExecute();
    void acClearPicksExecute();
    void acSetAllNoExecute();
    void acSetYESsExecute();

    QAction* acClearScoreboard = nullptr;
    QAction* acClearNOs = nullptr;
    QAction* acClearYESs = nullptr;
    QAction* acClearPicks = nullptr;
    QAction* acSetAllNo = nullptr;
    QAction* acSetYESs = nullptr;

private:
    void LoadWeights();
    void SaveWeights();
    // The record becomes the history's picks and ranking; scores, this chart's ranking and the grid follow.
    void AfterEdit(const tPicksRecord& record);
    // A copy of the history's picks record changed by edit (given the range's end and the highest
    // number), then the steps after an edit.
    void EditRecord(const std::function<void(tPicksRecord&, int rangeLast, int highest)>& edit);
    void SetWeight(int j, int weight);
    void SyncCheckBoxes();
    void SetWeightsRowFixed(bool fixed);
    QString headingHint(int col, int row) const;

    tChartVStats fStats;
    tChartVStats::tWeights fWeights{1, 1, 1, 1, 1, 1, 1};
    bool fGridBuilt = false;
    bool fPrinting = false;
};

// The open chart V, nullptr when none is open.
extern TChartV* ChartVForm;
