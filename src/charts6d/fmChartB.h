// Chart B: the drawings of the range with the games out of their numbers (tab B), the In-Last statistics
// per games-out value (B1), the skips-due table (B2), runs of equal In-Last counts with a projection (B3),
// the games-out report (B4) and its cumulative graph (B5).
#pragma once

#include "fmChart.h"
#include "uChartB.h"

#include <array>
#include <utility>
#include <vector>

class THitStats;
namespace ui {
struct CellLook;
struct CellBorder;
}

class TChartB : public TChartForm {
    Q_OBJECT
public:
    TChartB();

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void RefreshView() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChartBStats& Statistics() const { return fStats; }
    bool Filled() const { return fFilled; }
    int InLast() const { return fStats.ShortInLast; }
    int LongInLast() const { return fStats.LongInLast; }
    int GamesOutRows() const { return fStats.GamesOutRows; }
    QString ShortCaption(int tab) const { return fShortCaptions[std::size_t(tab)]; }
    QString LongCaption(int tab) const { return fLongCaptions[std::size_t(tab)]; }

    // ---- Options ----
    // Tabs 1 and 3 show N in their captions.
    void UpdateInLastCaptions();
    // The In-Last dialog for N (or N75 with longWindow).
    void ChangeInLast(bool longWindow);
    void acChangeL50Execute() { ChangeInLast(false); }
    void acChangeL75Execute() { ChangeInLast(true); }
    void acGameBackExecute();

    // ---- Grid events ----
    void GridClickCell(int col, int row);
    // Tab B2: a heading of columns 0 to 6 sorts by it; a data row switches the highlight to it, or off
    // when it is the row clicked last.
    void GridClickCellB2(int col, int row);
    // The cell texts of tab B.
    QString GridGetDisplTextB(int col, int row) const;
    QString GridHint(int col, int row) const;
    QString ProjectionText() const;
    // The highlighted row of tabs B2 and B4; -1 when the highlight is off.
    int HighlightedRow() const { return fHighlightOn ? fHighlightRow : -1; }
    int SortColumn(int tab) const { return fSortCol[std::size_t(std::clamp(tab, 0, 2))]; }
    int SortDirection(int tab) const { return fSortDir[std::size_t(std::clamp(tab, 0, 2))]; }
    // The range position of the drawing in data row `row` of tab B; -1 outside.
    int DrawingRow(int row) const;
    // The games-out value of data row `row` of tabs B1 and B2; -1 outside.
    int GamesOutRow(int row) const;

    QAction* acChangeL50 = nullptr;
    QAction* acChangeL75 = nullptr;
    QAction* acGameBack = nullptr;

private:
    void saveGridLook(int tab);
    void fillTabB();
    void fillTabB1();
    void fillTabB2();
    void fillTabB3();
    void fillTabB4();
    void buildGraphB5();
    // Clears the grid and gives it its shape; the caller ends the update.
    void beginGrid(int cols, int rows, int fixedCols, int fixedRows, int footers);
    // The cell font at the given size, the rows as tall as its text.
    void useLargerCellFont(double size);
    // "<b>" and "</b>" around the heading of the sorted column of tab 1 or 2; empty for the others.
    std::pair<QString, QString> sortedBold(int tab, int col) const;
    void sortTab(int tab);
    QFont measureFont() const;
    QString displayText(int col, int row) const;
    QString textB1(int col, int row) const;
    QString textB2(int col, int row) const;
    QString textB4(int col, int row) const;
    QString numbersCell(int g) const;
    QString numbersHint(int g, int row, int col) const;
    QString hintB(int col, int row) const;
    QString hintB1(int col, int row) const;
    QString hintB2(int col, int row) const;
    QString hintB3(int col, int row) const;
    QString hintB4(int col, int row) const;
    QString drawingCell(int d) const;
    int skipsAt(int number, int position, int a) const;
    void cellLook(int col, int row, ui::CellLook& look) const;
    void cellBorder(int col, int row, ui::CellBorder& border) const;
    Qt::Alignment alignment(int col, int row) const;
    QString cellText(int col, int row) const;

    tChartBStats fStats;
    const THitStats* fHits = nullptr;
    std::array<QString, 6> fShortCaptions;
    std::array<QString, 6> fLongCaptions;
    int fShown = -1;
    bool fFilled = false;
    std::array<int, 3> fSortCol{0, 0, 0};
    std::array<int, 3> fSortDir{1, 1, 1};
    std::vector<int> fDrawOrder;
    // Tab B in range order (or reversed): fDrawOrder stays empty and rows map to drawings directly.
    bool fDrawInRangeOrder = false;
    bool fDrawReversed = false;
    int fDrawCount = 0;
    std::vector<int> fStatsOrder;
    std::vector<int> fDueOrder;
    bool fHighlightOn = false;
    int fHighlightRow = 0;
};
