// The form shared by the rank charts J and K: a grid of drawing columns, newest first under stacked drawing
// numbers, in which one selected number is highlighted yellow; the same number graphed on the graph tab;
// number controls, graph scrolling and paging through the drawing columns.
#pragma once

#include "fmChart.h"
#include "uRankStats.h"

#include <functional>

class QKeyEvent;

namespace ui {
struct GraphAxis;
} // namespace ui

class TRankChartForm : public TChartForm {
    Q_OBJECT
public:
    ~TRankChartForm() override;

    void FormDestroy() override;
    void tabset1Changed() override;
    void NumberChosen(int n) override;

    void SelectNumber(int n);
    int SelectedNumber() const { return fSelected; }
    bool DataReady() const { return fDataReady; }
    QString DrawingHeading(int drawing) const;
    const tRankStats& Statistics() const { return fStats; }

    // A click on a number selects it and redraws.
    void GridClickCell(int col, int row);
    virtual void GridDblClickCell(int col, int row) = 0;
    // The graph moved to another subset.
    void peGraph1VertScroll(int subset);

protected:
    // graphTab: the tab that graphs the selected number.
    explicit TRankChartForm(int graphTab);

    // The number a data cell of the shown tab stands for (clicked to select it, yellow while selected);
    // 0 for none.
    virtual int CellNumber(int col, int row) const = 0;
    virtual QString CellText(int col, int row) const = 0;
    virtual QString CellHint(int col, int row) const = 0;

    // Creation: the tab set's tag and tabs, the toolbar's graph buttons, then Recalc.
    void CreateTabs(int tag, const QStringList& captions);
    // The start of every fill: the tab's section, the kit's fill, the grid or the graph shown. Gives the tab.
    int BeginFill(const QStringList& sections);
    // The drawing grid: a fixed rank column sized to rankProbe and the heading of stacked digits, the drawing
    // columns sized to probe, every size measured bold or not.
    void LayoutDrawingGrid(const QString& probe, const QString& rankProbe, bool bold);
    // Left (right = false) or Right by one column, or by a page of visible columns, when the drawing
    // columns reach that far; the cursor goes to the current row's cell at the new left (right) edge.
    // False when it did not move.
    bool StepColumns(bool right, bool page);
    // The one-number graph: no title, the scrolling hint with the notice, the value axis, one blue series
    // per number 1..H named by seriesFormat, the drawing numbers upright below, and a blue line at 0
    // numbered H at its left. Only the shown series holds its points, values(n) (one per drawing of the
    // range), made when it is shown: a long range would otherwise keep every number's points.
    void FillNumberGraph(const ui::GraphAxis& axis, const QString& seriesFormat,
                         std::function<QVector<double>(int n)> values);
    // Shows number n's series and names it in the point-axis title.
    void ShowGraphNumber(int n);
    // The grid printed with drawings as columns: the caption with " " + game name inserted at insertAt.
    void PrintDrawingGrid(const QString& caption, int insertAt, const QString& tabCode, std::uint8_t showDialog);

    tRankStats fStats;
    bool fFormReady = false;
    bool fDataReady = false;
    int fSelected = 1;

private:
    const int fGraphTab;
    std::function<QVector<double>(int n)> fGraphValues;
};
