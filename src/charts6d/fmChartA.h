// Chart A: runs of 2, 3, ... neighbouring numbers drawn together in the active range, one tab per run
// length, with the option to leave out runs that were part of a longer run in the same drawing. The
// counts are tChartAStats'; the form shows its store on demand.
#pragma once

#include "fmChart.h"
#include "uChartA.h"

class QAction;

namespace ui {
struct CellLook;
} // namespace ui

class TChartA : public TChartForm {
public:
    TChartA();
    ~TChartA() override;

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    // "A: Lummoch" for tab 0, else "1: Triads", "2: Quads", ...
    static QString TabCaption(int i);
    void acNoSubCombosExecute();

    void GridGetDisplText(int col, int row, QString& text) const;
    void GridGetCellGradient(int col, int row, ui::CellLook& look) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);

    const tChartAStats& Statistics() const { return fStats; }
    bool Filled() const { return fFilled; }
    bool ExcludeSubRuns() const { return fExclude; }
    // The title the current tab prints under.
    QString PrintTitle() const;

    QAction* acNoSubCombos = nullptr;
    QAction* NoSubcombos1 = nullptr;
    QAction* N3 = nullptr;

private:
    int runLength() const;
    // The numbers of a data row as shown, "12-13-14", or empty.
    QString rowNumbers(int row) const;

    tChartAStats fStats;
    bool fFilled = false;
    int fShownTab = 0;
    bool fExcludeAtOpen = false;
    bool fExclude = false;
};

// The open chart A, nullptr when none is open.
extern TChartA* ChartAForm;
