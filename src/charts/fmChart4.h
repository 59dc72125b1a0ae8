// Chart 4: drawings since each number's hits for every drawing of the range (tab 0, a grid), the eleven
// skip patterns that make the chart's picks, and the painted views 4a (a mark per number and drawing) and
// 4b (each number's skips back in time), with their printing.
#pragma once

#include "fmChart.h"
#include "uChart4Calc.h"
#include "uChartPicks.h"
#include "uSkipStats.h"

#include <memory>

class TChart4View;
namespace ui {
struct CellLook;
}

class TChart4 : public TChartForm {
    Q_OBJECT
public:
    explicit TChart4(QWidget* parent = nullptr);
    ~TChart4() override;

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void RefreshView() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    void acScalePatternsExecute();
    void acShowHitsExecute();
    void acHilightHitsExecute();
    void acHide4aGuideExecute();
    void acShowBandsExecute(bool on);
    void acExportExecute4();
    // The painted views' keys (tabs 1 and 2); true when used.
    bool FormKeyDown(int key);

    // "  07*" — two digits with the pick mark, or "+07*" when the next drawing holds the number.
    QString NumberText(int n) const;
    // Tab 0's cell texts and hints (also the hidden export grid's texts on tabs 1 and 2).
    QString GridGetDisplText4(int col, int row) const;
    QString GridGridHint4(int col, int row) const;

    const tSkipStats& Stats() const { return fStats; }
    const chart4::tPatternResult& Patterns() const { return fPatterns; }
    const tChartPicks& Picks() const { return fPicks; }
    bool GridReady() const { return fGridReady; }
    bool ExportMode() const { return fExportMode; }
    bool ShowHits() const { return fShowHits; }
    bool HideGuide() const { return fHideGuide; }
    bool HilightHits() const { return fHilightHits; }

    QAction* acScalePatterns = nullptr;
    QAction* acShowHits = nullptr;
    QAction* acHide4aGuide = nullptr;
    QAction* acHilightHits = nullptr;
    TChart4View* View = nullptr;

private:
    void FillGrid0();
    void SetupView(int tab);
    void SaveViewSettings();
    void SetHideGuide(bool hide);
    void PrintGrid(bool showDialog);
    void gridCellColor(int col, int row, ui::CellLook& look) const;
    Qt::Alignment gridAlignment(int col, int row) const;
    int currentTab() const;

    tSkipStats fStats;
    chart4::tPatternResult fPatterns;
    tChartPicks fPicks;
    std::unique_ptr<chart4::tViewTexts> fTexts;
    bool fGridReady = false;
    bool fExportMode = false;
    bool fShowHits = false;
    bool fHideGuide = false;
    bool fHilightHits = true;
};
