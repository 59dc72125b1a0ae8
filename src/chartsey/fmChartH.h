// Charts H (low/high) and I (odd/even): every drawing of the range classed by its count of low (odd)
// numbers, with an In-Last group bias (tab 0), a summary of the counts, their runs and what followed the
// last drawing's count (tab 1), and a graph of the In-Last group counts (tab 2). TBiasChart holds all of it;
// the two charts give their words, keys and the few rules where they differ.
#pragma once

#include "fmChart.h"
#include "uBiasStats.h"

namespace ui {
struct CellLook;
struct CellBorder;
}

// What differs between the low/high and the odd/even chart.
struct tBiasChartWords {
    tBiasStats::tKind kind;
    int number;                      // chart number
    char letter;                     // "H" or "I"
    const char* sections[3];         // settings section of each tab
    const char* captions[3];         // tab captions; tab 2 has "%d" for the In-Last size
    const char* inLastKey;           // "h_InLast"
    const char* patternKey;          // "LH_Pattern"
    const char* patternDefault;      // "\"l /h\""
    const char* side, *other;        // "LOW", "HIGH"
    const char* sideLower, *otherLower; // "low", "high"
    const char* sideTitle, *otherTitle; // "Low", "High"
    const char* sideSub, *otherSub;  // the subscripts: "L", "H"
    const char* countFormat;         // count cells: "%.2d"
    const char* mixFormat;           // a mix on tab 1: "%d/%d"
    const char* dateProbe;           // column 1's width probe
    const char* countProbe;          // column 4's width probe
};

class TBiasChart : public TChartForm {
    Q_OBJECT
public:
    explicit TBiasChart(const tBiasChartWords& words);

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tBiasStats& Stats() const { return fStats; }
    bool GridReady() const { return fGridReady; }
    int InLast() const { return fInLast; }
    int InLastDefault() const { return fInLastDefault; }
    bool SideEmphasis() const { return fSideEmphasis; }
    const QString& SideMarker() const { return fSideMarker; }
    const QString& OtherMarker() const { return fOtherMarker; }
    int BiasTopRow() const { return fBiasTopRow; }

    void SetInLast(int size);
    // The In-Last size dialog; true when the size changed (the caller recomputes).
    bool AskInLast();
    int ExpectedSide() const { return fStats.Expected(); }

    QString BiasCellText(int col, int row) const;
    QString BiasCellHint(int col, int row) const;
    QString SummaryCellText(int col, int row) const;
    QString SummaryCellHint(int col, int row) const;
    QString ProjectionText() const;
    // The graph's point labels, one per In-Last group count from the first point on.
    QStringList GraphLabels() const;

    void GridClickCell(int col, int row);

protected:
    const tBiasChartWords& W;
    bool isH() const { return W.kind == tBiasStats::bkLowHigh; }

private:
    void FillBiasTab();
    void FillSummaryTab();
    void FillBiasGraph();
    void GridGetCellColor(int col, int row, ui::CellLook& look) const;
    void GridGetCellBorder(int col, int row, ui::CellBorder& border) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString count(int v, bool emphasised) const;
    QString mix(int c) const; // "M(c)" of the hints
    int tab() const;

    tBiasStats fStats;
    bool fGridReady = false;
    int fInLast = 5;
    int fInLastDefault = 10;
    bool fSideEmphasis = true;
    int fBiasTopRow = 0;
    int fLastTab = 0;
    int fRowsBefore = 0;
    QString fSideMarker, fOtherMarker;
};

class TChartH : public TBiasChart {
    Q_OBJECT
public:
    TChartH();
    std::uint32_t LowHighCode(int drawing, int count) const { return Stats().PackedCode(drawing, count); }
    int ExpectedLow() const { return ExpectedSide(); }
};

extern TChartH* ChartHForm;
