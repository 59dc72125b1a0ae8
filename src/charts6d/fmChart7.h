// Chart 7: each number's hits, ranks and hit ratios over the active range and three recent game groups,
// side by side (tab 0), as shares of all hits (7a), as ratios with their changes (7b), and in two graphs
// (7c, 7d); its picks go under '7'.
#pragma once

#include "fmChart.h"
#include "uChart7.h"

#include <array>
#include <utility>
#include <vector>

class QKeyEvent;
namespace ui {
struct CellLook;
}

class TChart7 : public TChartForm {
    Q_OBJECT
public:
    TChart7();

    void FormCreate() override;
    void FormDestroy() override;
    void Recalc() override;
    void FillGrid() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tChart7Stats& Statistics() const { return fStats; }
    const tChartPicks& Picks() const { return fPicks; }
    bool Filled() const { return fFilled; }
    bool CompareToAll() const { return fCompareToAll; }

    // ---- Options ----
    void UseOriginalQindlePicks1Click();
    void acqplt3inl5Execute();
    void ChangeGroupSizes1Click();
    // The size of group g (1..3) from the input dialog; true when it changed (the caller recomputes).
    bool SetGroupSize(int g);

    // ---- Grid events ----
    void GridClickCell(int col, int row);
    // Up and Down on tab 0 move the highlight along the current column's group; false: not used.
    bool GridKeyDown7(QKeyEvent* event);
    QString GridHint(int col, int row) const;
    // Graph 7d: a click on subset axis g sorts by its ratios, on the number axis title by number.
    void GraphYAxisClick(int axis);
    void GraphXAxisClick();

    // ---- View state ----
    bool GroupByHits(int g) const { return fByHits[std::size_t(g)]; }
    int GroupDirection(int g) const { return fGroupDir[std::size_t(g)]; }
    int HighlightedNumber() const { return fHighlight; }
    // Tab 0: the number shown in data row `row` (2..H+1) of group g; 0 outside.
    int EntryAt(int g, int row) const;
    // Tabs 1 and 2: the number shown in data row `row`; 0 outside.
    int RowNumber(int row) const;
    int Tab1SortCol() const { return fTab1Col; }
    int Tab2SortCol() const { return fTab2Col; }
    // Graph 7d: the sort group (-1 by number), direction and the numbers from left to right.
    int Graph7dGroup() const { return fGraphGroup; }
    int Graph7dDirection() const { return fGraphDir; }
    const std::vector<int>& Graph7dOrder() const { return fGraphOrder; }

    QAction* UseOriginalQindlePicks1 = nullptr;
    QAction* acqplt3inl5 = nullptr;
    QAction* ChangeGroupSizes1 = nullptr;

private:
    void fillTab0();
    void fillTab1();
    void fillTab2();
    // Tabs 7a and 7b: two heading rows and two fixed columns over one row per number, each column as wide
    // as its text in the bold heading or cell font; the first two and the last column span both heading
    // rows, each group (first column, columns) is one heading.
    void layoutNumberGrid(const std::vector<const char*>& widthTexts,
                          const std::vector<std::pair<int, int>>& groups);
    void buildGraph7c();
    void buildGraph7d();
    void sortTab1();
    void sortTab2();
    void storeViewStates(int tab);
    void groupSizeFromHeading(int g);
    void widenTo(int gridWidth);
    QString displayText(int col, int row) const;
    void cellLook(int col, int row, ui::CellLook& look) const;
    QString numberCell(int n) const;
    QString centredNumberCell(int n) const;
    QString pickParagraphs(int n, bool tab0) const;
    QString hintTab0(int col, int row) const;
    QString hintTab1(int col, int row) const;
    QString hintTab2(int col, int row) const;
    QString rangeDate() const;

    tChart7Stats fStats;
    // While printing: the point size of the group headings, from the printed heading font (0 on screen).
    int fPrintHeadSize = 0;
    tChartPicks fPicks;
    bool fFilled = false;
    bool fCreated = false;
    bool fCompareToAll = false;
    std::array<bool, 4> fByHits{true, true, true, true};
    std::array<int, 4> fGroupDir{-1, -1, -1, -1};
    std::array<std::vector<int>, 4> fGroupOrder;
    int fHighlight = 0;
    int fTab1Col = 0;
    int fTab1Dir = -1;
    std::vector<int> fTab1Order;
    int fTab2Col = 0;
    int fTab2Dir = -1;
    std::vector<int> fTab2Order;
    int fGraphGroup = -1;
    int fGraphDir = -1;
    std::vector<int> fGraphOrder;
};
