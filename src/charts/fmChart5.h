// Chart 5: how numbers hit in runs (one row per number with its runs and its Ambrevy), how many numbers of
// each drawing repeat from the one before (tab 5a), what followed each repeat count (tab 5b, with the strip
// of the latest repeat counts), and the printing of all three tabs.
#pragma once

#include "fmChart.h"
#include "uChart5.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPainter;

namespace ui {
class HintWindow;
struct CellLook;
} // namespace ui

class TChart5 : public TChartForm {
public:
    TChart5();
    ~TChart5() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;

    const tRepeatStats& Stats() const { return fStats; }
    bool ShowPercentages() const { return fShowPct; }

    // Cell texts.
    QString NumberCellText(int n) const;
    // K >= 0: what followed K repeats; K = -1: the column totals. r: the repeat count that followed.
    QString TransitionCellText(int K, int r) const;
    QString RowLabelText(int n, const QString& word) const;

    // Grid handlers (rows as shown).
    bool GridCanSort(int col, int& direction) const;
    int GridRawCompare(int col, int rowA, int rowB) const;
    void GridClickCell(int col, int row);
    Qt::Alignment GridGetAlignment(int col, int row) const;
    void GridGetCellGradient(int col, int row, ui::CellLook& look) const;
    QString GridHint5(int col, int row) const;
    QString GridHint5a(int col, int row) const;
    QString GridHint5b(int col, int row) const;

    // The repeats strip: drawing of the entry under the point, -1 on the drawing-number row, 0 elsewhere.
    int StripHitTest(const QPoint& point) const;
    QString StripHint(int hit) const;
    void DrawRepeatsStrip(QPainter& painter, const QRect& rect, bool printing);
    void pbRepeatsMouseMove(const QPoint& point);
    void cbPercentagesClick();
    void LayoutProjection();
    // Tab 5b on one printed page.
    void PrintProjectionPage(thvp& job);

    QLabel* lbTop = nullptr;
    QLabel* lbTableHeader = nullptr;
    QCheckBox* cbPercentages = nullptr;
    QWidget* pbRepeats = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillMainTab();
    void FillSummaryTab();
    void FillProjectionTab();
    void pbRepeatsPaint();
    // The strip's height for its text line and frame width.
    static int StripHeight(int line, int frame);
    // The section of a tab, which keeps its line and band settings.
    static QString TabSection(int tab);
    // The number a data row of tab 0 shows (row as shown).
    int RowNumber(int row) const;
    bool HitInLast(int n) const;
    QString InfoText() const;

    tRepeatStats fStats;
    bool fShowPct = false;
    bool fComputed = false;
    int fSortCol = 1;
    int fSortDir = -1;
    // Strip geometry remembered on screen.
    std::vector<int> fStripEdges;
    int fNumberTop = 0;
    int fDrawNumberTop = 0;
    int fStripMargin = 0;
    bool fStripHints = false;
    int fStripHit = 0;
    std::unique_ptr<ui::HintWindow> fStripHint;
    QWidget* fFiller = nullptr;
};

// The open chart 5, nullptr when none is open.
extern TChart5* Chart5Form;

// Opens the hit-with chart on the drawings behind a run cell, the number marked in it.
void ShowChart5Drawings(const std::vector<int>& drawings, const QString& number, const QString& caption);
