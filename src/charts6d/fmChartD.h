// Chart D: the numbers that followed the earlier drawings resembling a test drawing near the range's end
// (tab D, with the sensitivity and skip options below the grid), and for games with one bonus number the
// main numbers drawn after (D1) or with (D2) each bonus number; its picks, hints and printing.
#pragma once

#include "fmChart.h"
#include "uChartD.h"

#include <vector>

class QFrame;
class QLabel;
class QSpinBox;

namespace ui {
struct CellLook;
}

class TChartD : public TChartForm {
    Q_OBJECT
public:
    TChartD();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartDStats& Stats() const { return fStats; }
    const tChartPicks& Picks() const { return fPicks; }
    bool Filled() const { return fFilled; }
    int Sensitivity() const { return fStats.Sensitivity(); }
    int Skips() const { return fStats.Skips(); }
    // The numbers in grid row order, and on tabs D1/D2 the bonus numbers in column order.
    const std::vector<int>& RowOrder() const { return fRowOrder; }
    const std::vector<int>& ColumnOrder() const { return fColumnOrder; }
    int RowSortColumn() const { return fRowSortColumn; }
    int RowSortDirection() const { return fRowSortDirection; }
    int ColumnSortRow() const { return fColumnSortRow; }
    int ColumnSortDirection() const { return fColumnSortDirection; }

    // ---- Options ----
    void edSensiChange(int value);
    void edSkipsChange(int value);

    // ---- Orders ----
    void SortFollowerRows();
    void SortRowsByColumn(int col);
    void SortColumnsByRow(int row);
    void ResetBonusOrder();

    // ---- Grid handlers ----
    void GridClickCell(int col, int row);
    QString GridGetDisplText(int col, int row) const;  // tab D
    QString GridGetDisplText1(int col, int row) const; // tabs D1 and D2
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    // The number column's text, bold and centred for a pick.
    QString NumberCell(int n) const;
    // Places the options below the grid again, then the base layout.
    void FormResize();

    QFrame* pnBot = nullptr;
    QLabel* lbSensi = nullptr;
    QSpinBox* edSensi = nullptr;
    QLabel* lbSkips = nullptr;
    QSpinBox* edSkips = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MarkQindlePicks();
    void placeOptions();
    void fitGridToColumns();
    void FillFollowerGrid();
    void FillBonusGrid();
    bool onFollowerTab() const;
    tChartDStats::tTab currentTab() const;
    int bonusColumnCount() const;
    // The bonus number of the range's last drawing (0 when none).
    int lastBonus() const;
    int RowNumber(int row) const;
    int ColumnBonus(int col) const;
    QString followerHint(int col, int row) const;
    QString bonusHint(int col, int row) const;

    tChartDStats fStats;
    tChartPicks fPicks;
    bool fFilled = false;
    std::vector<int> fRowOrder;
    std::vector<int> fColumnOrder;
    int fRowSortColumn = 0;
    int fRowSortDirection = 1;
    int fColumnSortRow = 0;
    int fColumnSortDirection = 1;
};

// The open chart D, nullptr when none is open.
extern TChartD* ChartDForm;
