// Chart F: every drawing's sum against the game's most probable band of sums — the sum graph (tab F), the
// range bias of the four sum classes over recent windows (F1), how often each sum came (F2) and the
// sortable listing of every possible sum (F3); its hints, keys and printing.
#pragma once

#include "fmChart.h"
#include "uChartF.h"

class QKeyEvent;

namespace ui {
struct CellBorder;
struct CellLook;
} // namespace ui

class TChartF : public TChartForm {
    Q_OBJECT
public:
    TChartF();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartFStats& Stats() const { return fStats; }
    bool ListingReady() const { return fListingReady; }
    int SavedBonusMode() const { return fSavedBonusMode; }
    int SortColumn() const { return fSortColumn; }
    int SortDirection() const { return fSortDirection; }
    int GraphCap() const { return fGraphCap; }
    bool ShadowsOn() const { return fShadowsOn; }
    int LastTab() const { return fLastTab; }

    // ---- Settings ----
    void LoadDrawGroups();
    void SaveDrawGroups();
    // The frequency graph's data shadows, written back under their key at once.
    void SetShadows(bool on);

    // ---- Tabs ----
    void FillSumGraph();
    void FillRangeBias();
    void FillFrequencyGraph();
    void FillListing();
    void SortListing();
    int ListingSum(int r) const { return fStats.ListingSum(r); }

    // ---- Grid handlers ----
    QString GridGetDisplTextF3(int col, int row) const;
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    void GridGetCellBorder(int col, int row, ui::CellBorder& border) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    QString ListingHint(int col, int row) const;
    void GridClickCell(int col, int row);

    // ---- Graph handlers ----
    // Page Up/Down (or Ctrl+Left/Right), Home and End on the sum graph; true when the key was used.
    bool peGraph1KeyDown(QKeyEvent* event);
    void peGraph1HorzScroll(int pos);

private:
    int currentTab() const;
    QString classLabel(int c) const;
    // The most frequent sum, or the lowest and highest of them; "-" without a band.
    QString modeText() const;
    QString rangeBiasHint(int col, int row) const;
    QString drawCaption(int pos) const;
    // The listing's data row of a sum; 0 when it has none.
    int listingRowOf(int sum) const;

    tChartFStats fStats;
    bool fListingReady = false;
    int fSavedBonusMode = 0;
    int fSortColumn = 0;
    int fSortDirection = 1;
    int fGraphCap = 0;
    bool fShadowsOn = true;
    int fLastTab = 0;
};

// The open chart F, nullptr when none is open.
extern TChartF* ChartFForm;
