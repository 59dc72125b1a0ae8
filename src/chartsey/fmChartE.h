// Chart E: how many numbers of each number group came drawing by drawing (tab E), each group's bias over
// the range and three windows of recent drawings (E1), the window totals' analysis and history (E2, E3),
// the numbers of each group per drawing (E4) and the runs and gaps of each count per group (E5).
#pragma once

#include "fmChart.h"
#include "uChartE.h"

#include <cstdint>

class QLabel;
class QMenu;

namespace ui {
struct CellLook;
struct CellBorder;
} // namespace ui

class TChartE : public TChartForm {
    Q_OBJECT
public:
    TChartE();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartEStats& Stats() const { return fStats; }
    tChartEGroups& Groups() { return fGroups; }
    bool Filled() const { return fFilled; }
    int DrawsUsed() const { return fDrawsUsed; }
    int AnalysisWindow() const { return fAnalysisWindow; }
    int AnalysisGroup() const { return fAnalysisGroup; }
    void SetAnalysisGroup(int g) { fAnalysisGroup = g; }
    bool PrintMode() const { return fPrintMode; }
    void SetPrintMode(bool on) { fPrintMode = on; }
    int DrawingOfColumn(int c) const;

    // ---- Handlers ----
    void udAltNumClick();
    void PopNrsUsedClick(int drawsUsed);
    void BiasColorClick(int item);
    // Asks for window w's new length; true when it changed (the chart then recomputes).
    bool ChangeWindow(int w);
    void GridClickCell(int col, int row);
    QString GridGetDisplText(int col, int row) const;
    QString GridGetHint(int col, int row) const;
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    void GridGetCellBorder(int col, int row, ui::CellBorder& border) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    void ShowOccurrences(int g, int k, int runLength);
    QString StatusText() const;

    std::uint32_t EmptyColor0 = 15128749, LowColor0 = 0xFF0000, HiColor0 = 255;
    std::uint32_t EmptyColor4 = 15128749, LowColor4 = 0xFF0000, ZeroBias4 = 139, HiColor4 = 255;

    QMenu* popNrsUsed = nullptr;
    QMenu* pmGroupSize = nullptr;
    QMenu* pmPBGroupSize = nullptr;
    QMenu* pmBiasColors = nullptr;
    QLabel* lbStatus = nullptr;

private:
    void FillCountGrid();
    void FillBiasGrid();
    void FillAnalysisGrid();
    void FillHistoryGrid();
    void FillTrackerGrid();
    void FillGroupGrid();
    void SetDrawsUsed(int value);
    void layoutAltNum();
    int groupCount() const;
    int tab() const;
    double expected(int w, int g) const;
    QString countText(int col, int row) const;
    QString biasText(int col, int row) const;
    QString analysisText(int col, int row) const;
    QString historyText(int col, int row) const;
    QString trackerText(int col, int row) const;
    QString groupText(int col, int row) const;
    QString countHint(int col, int row) const;
    QString biasHint(int col, int row) const;
    QString analysisHint(int col, int row) const;
    QString historyHint(int col, int row) const;
    QString groupHint(int col, int row) const;
    int nextWindow(int w) const { return w == 1 ? 3 : w - 1; }

    tChartEStats fStats;
    tChartEGroups fGroups;
    bool fFilled = false;
    int fFilledTab = -1;
    int fDrawsUsed = 1;
    int fAnalysisWindow = 3;
    int fAnalysisGroup = 0;
    bool fPrintMode = false;
    tChartEStats::tWindows fDefaultWindows = tChartEStats::DefaultWindows();
    int fLow3 = 0; // tab E3's lowest total
};
