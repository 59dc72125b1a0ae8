// The hit-with chart: a modal window over the drawings of the active range that hold k of a group of
// numbers (or none of them), or over a list of drawings another window found; the skips between them,
// their summary, and graphs of the numbers drawn with them and of the skips.
#pragma once

#include "fmChart.h"
#include "uHitWith.h"
#include "uQsort.h"

#include <vector>

class QLabel;
class QStatusBar;

// The drawings holding `count` of the numbers ("05-12-33"), at least or exactly; count 0: none of them.
void ShowHitWithCell(const QString& numbers, int count, bool exact);
// The given drawings under the given caption.
void ShowHitWithList(const std::vector<int>& draws, const QString& caption);
// The given drawings with the numbers marked in the grid.
void ShowHitWithGroup(const std::vector<int>& draws, const QString& numbers, const QString& caption);

class THitWith : public TChartForm {
    Q_OBJECT
public:
    THitWith();
    ~THitWith() override;

    void FormCreate() override;
    void Recalc() override;
    void FillGrid() override;
    void RefreshView() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    // Chooses the numbers, k and the mode, then computes.
    void Prepare(const QString& numbers, int count, bool exact);
    // The given drawings (and numbers to mark), then computes.
    void PrepareList(const std::vector<int>& draws, const QString& numbers, const QString& caption);

    const tHitWithList& List() const { return fList; }
    bool GridFilled() const { return fGridFilled; }
    int SortColumn() const { return fSortColumn; }
    int SortDirection() const { return fSortDirection; }
    // The index into List().Draws() that grid row r (from 1) shows.
    int RowDraw(int row) const;
    // A click on a heading sorts by its column (the same column again reverses).
    void GridClickCell(int col, int row);
    // The graph's axis-title clicks on tab 1: sort the numbers by co-hits / back to number order.
    void GraphYAxisClick();
    void GraphXAxisClick();
    const tQSort& NumberOrder() const { return fNumberOrder; }
    // The seven status panels.
    QLabel* StatusPanel(int i) const;
    void PrintGrid();
    void PrintGraph();

    QStatusBar* Status = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SkipStatistics();
    void SortRows();
    void FillHitGrid();
    void ShowHitsGraph();
    void ShowSkipGraph();
    void ShowBarGraph(const QString& valueTitle, const QString& pointTitle, const QString& subtitle,
                      const QList<double>& values, const QStringList& labels);
    void resetNumberOrder();
    QString displayText(int col, int row) const;

    tHitWithList fList;
    bool fGridFilled = false;
    bool fAtLatest = false;
    int fSortColumn = 0;
    int fSortDirection = 1;
    std::vector<int> fRowOrder;
    tQSort fNumberOrder{0, 1, 0};
    std::vector<QLabel*> fPanels;
};
