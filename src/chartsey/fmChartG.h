// Chart G, the Fintavel chart: the numbers drawn sorted by their last digit, drawing by drawing on a time
// line (tab 0), against expectation over the range and the last InLast drawings (tab 1), in a tracker with
// one digit in bold (tab 2) and grouped by last digit (tab 3).
#pragma once

#include "fmChart.h"
#include "uChartG.h"

#include <array>

class QMenu;

class TChartG : public TChartForm {
    Q_OBJECT
public:
    TChartG();
    ~TChartG() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    // The draws popup menu and the up-down control set DrawsUsed and recompute.
    void SetDrawsUsed(int n);
    // Tag 0..4 of the colour menu: empty, low, zero, high colour, or the defaults; tabs 0 and 3 only.
    void ChangeBiasColor(int tag);
    // The In-Last dialog; true when InLast changed.
    bool ChangeInLast();

    void GridClickCell(int col, int row);
    QString GridGridHint(int col, int row) const;
    QString GroupText(int col, int row) const;
    QString AnalysisText(int col, int row) const;
    QString AnalysisHint(int col, int row) const;
    QString TrackerText(int col, int row) const;
    QString LastDigitsText(int col, int row) const;

    const tChartGStats& Statistics() const { return fStats; }
    int DrawsUsed() const { return fDrawsUsed; }
    int InLast() const { return fInLast; }
    int InLastDefault() const { return fInLastDefault; }
    int SelectedDigit() const { return fSelectedDigit; }
    bool GridReady() const { return fGridReady; }
    bool Printing() const { return fPrinting; }

    // The seven colours, $00BBGGRR.
    std::uint32_t HiBiasColor0 = 255, LowBiasColor0 = 0xFF0000, EmptyColor0 = 15128749;
    std::uint32_t EmptyColor3 = 15128749, HiColor3 = 255, LowColor3 = 0xFF0000, ZeroBias3 = 139;

    QMenu* pmDraws = nullptr;
    QMenu* pmColors = nullptr;

private:
    void FillGroupGrid();
    void FillAnalysis();
    void FillTracker();
    void FillLastDigits();
    void BuildDigitHeadings();
    void showDrawsButton(bool on);
    int drawingOfColumn(int col) const;
    bool peekAheadDigit(int d) const;

    tChartGStats fStats;
    bool fGridReady = false;
    int fInLast = 5;
    int fInLastDefault = 5;
    int fSelectedDigit = 0;
    int fTrackerTopRow = 0;
    int fDigitsTopRow = 0;
    bool fTrackerShown = false;
    bool fDigitsShown = false;
    std::array<QString, 10> fDigitHeadings;
    bool fPrinting = false;
    int fDrawsUsed = 1;
};
