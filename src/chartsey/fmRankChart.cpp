/*
 * Runs what the rank charts have in common: creating the tabs, tracking one selected number,
 * laying out and paging the grid of drawings, and graphing the selected number. CreateTabs ends in
 * Recalc, and a later tab change clears fDataReady and refills through FillGrid. Grid clicks, the
 * number control and the graph's scrolling meet in SelectNumber, so fSelected is the one record of
 * the choice. FillNumberGraph has to run before ShowGraphNumber can plot anything, because it
 * stores the function that produces the points.
 */
#include "fmRankChart.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "hvhu.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

namespace {

// The most drawings the one-number graph shows at once.
constexpr int kGraphPointsInView = 5000;

// The larger of the text's width (or of "()" x 7 / 6 for a row) in the grid's fixed and cell fonts.
int probeWidth(const ui::StringGrid* grid, const QString& probe, bool bold) {
    QFont fixed = grid->FixedFont(), cell = grid->CellFont();
    fixed.setBold(bold);
    cell.setBold(bold);
    return std::max(QFontMetrics(fixed).horizontalAdvance(probe), QFontMetrics(cell).horizontalAdvance(probe));
}

// Takes the taller of the two fonts and adds a sixth in whole pixels, so a font height of 18 gives
// a row of 21.
int probeRowHeight(const ui::StringGrid* grid, bool bold) {
    QFont fixed = grid->FixedFont(), cell = grid->CellFont();
    fixed.setBold(bold);
    cell.setBold(bold);
    return std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()) * 7 / 6;
}

// The heading of the file's drawing count measured in the fixed font one point smaller, through the print
// engine's markup measurer over the screen.
int stackedHeadingHeight(ui::StringGrid* grid, int drawingCount) {
    QFont font = grid->FixedFont();
    font.setPointSize(std::max(1, font.pointSize() - 1));
    // This job never prints. It takes the grid as its device, with the grid's resolution, so that
    // the markup is measured in the grid's own pixels.
    thvp job(QString(), grid, rkEntire, QString());
    job.SetDevice(tPrintDevice{grid, grid->size(), {}, {}});
    job.DpiX = grid->logicalDpiX();
    job.DpiY = grid->logicalDpiY();
    // The newest drawing has the highest number, so its heading is at least as tall as that of an
    // earlier drawing.
    const QString heading = StackedDrawingHeading(drawingCount, drawingCount, grid->FixedFont().pointSize());
    return job.MeasureCellHtml(heading, font).height() + 4;
}

} // namespace

// The callbacks reach pure virtual methods through this, so the grid must not call them until the
// derived constructor has finished.
TRankChartForm::TRankChartForm(int graphTab) : fGraphTab(graphTab) {
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TRankChartForm::peGraph1VertScroll);
    // Unlike the hint and colour callbacks, this one does not look at fDataReady, so CellText can
    // be asked for text in the middle of a refill.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = CellText(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return fDataReady ? CellHint(col, row) : QString(); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridDblClickCell(col, row); };
    Grid->OnRightClickCell = [](int, int) {};
    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        return col == 0 || row == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (col < 1 || row < 1 || !fDataReady) return;
        // A TColor holds its bytes as blue, green, red, so 0x00FFFF is yellow.
        if (CellNumber(col, row) == fSelected) look.background = ui::ColorFromTColor(0x00FFFF);
    };
}

TRankChartForm::~TRankChartForm() = default;

void TRankChartForm::CreateTabs(int tag, const QStringList& captions) {
    fFormReady = false;
    fDataReady = false;
    // Adding the first tab to a tab bar already signals a change. With the hook on, that would
    // start a fill before the other tabs and the toolbar exist.
    HookTabChange(false);
    SetTabsetTag(tag);
    TChartForm::FormCreate();
    for (const QString& caption : captions)
        tabset1->addTab(caption);
    tabset1->setCurrentIndex(0);
    // The bits are added to the current mask, so buttons chosen elsewhere stay.
    SetToolbarButtons(ToolbarMask() | 0x3000);
    HookTabChange(true);
    btnNumber->setEnabled(true);
    fFormReady = true;
    Recalc();
}

void TRankChartForm::FormDestroy() {
    TChartForm::FormDestroy();
    fStats.Clear();
}

void TRankChartForm::tabset1Changed() {
    // Cleared before the fill so that hints and the highlight are not worked out for the new tab
    // while the grid still holds the old one.
    fDataReady = false;
    FillGrid();
}

int TRankChartForm::BeginFill(const QStringList& sections) {
    fDataReady = false;
    // Without a current tab the index is -1 and becomes 0; a tab beyond the list uses the last
    // section. The list must not be empty.
    const int tab = std::clamp(tabset1->currentIndex(), 0, int(sections.size()) - 1);
    SetSection(sections[tab]);
    // Naming the base class keeps this call away from a derived FillGrid, which would come back
    // here.
    TChartForm::FillGrid();
    // ShowGraphControls shows or hides the graph too.
    ShowGraphControls(tab == fGraphTab);
    Grid->setVisible(tab != fGraphTab);
    return tab;
}

// Neither checks n nor redraws; both are left to the callers.
void TRankChartForm::SelectNumber(int n) {
    fSelected = n;
    SetShownNumber(n);
}

QString TRankChartForm::DrawingHeading(int drawing) const {
    return StackedDrawingHeading(drawing, History() ? History()->DrawingCount() : 0,
                                 Grid->FixedFont().pointSize());
}

void TRankChartForm::GridClickCell(int col, int row) {
    if (row < 1) return;
    const int n = CellNumber(col, row);
    if (n == 0) return;
    SelectNumber(n);
    Grid->Invalidate();
}

void TRankChartForm::NumberChosen(int n) {
    // A number outside 1..Highest leaves the selection alone and puts the selected number back
    // into the control.
    if (n < 1 || n > fStats.Highest()) {
        SetShownNumber(fSelected);
        return;
    }
    SelectNumber(n);
    if (tabset1->currentIndex() == fGraphTab)
        ShowGraphNumber(n);
    else
        Grid->Invalidate();
}

// Graph subsets count from 0 and lotto numbers from 1, so subset 6 is number 7.
void TRankChartForm::peGraph1VertScroll(int subset) {
    SelectNumber(subset + 1);
    ShowGraphNumber(subset + 1);
}

// ---- The drawing grid ---------------------------------------------------------------------------------

void TRankChartForm::LayoutDrawingGrid(const QString& probe, const QString& rankProbe, bool bold) {
    const int count = fStats.Count(), H = fStats.Highest();
    Grid->BeginUpdate();
    Grid->ClearSort();
    Grid->SetRangeSelect(false);
    Grid->SetRowSelect(false);
    Grid->SetFooterRows(0);
    // One column per drawing plus the rank column, and one row per number plus the heading: 100
    // drawings of a 49-number game give 101 columns and 50 rows.
    Grid->SetColCount(count + 1);
    Grid->SetRowCount(H + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->ClearCells();
    Grid->SetDefaultRowHeight(probeRowHeight(Grid, bold));
    // Row 0 gets its own height after the default is set, since its stacked digits need more than
    // one text line.
    Grid->SetRowHeight(0, stackedHeadingHeight(Grid, History() ? History()->DrawingCount() : 0));
    QFont fixed = Grid->FixedFont();
    fixed.setBold(bold);
    Grid->SetColWidth(0, QFontMetrics(fixed).horizontalAdvance(rankProbe) + 6);
    Grid->SetColWidths(1, count, probeWidth(Grid, probe, bold));
    Grid->SetShowHints(true);
    Grid->EndUpdate();
    LoadColWidths();
}

bool TRankChartForm::StepColumns(bool right, bool page) {
    const int left = Grid->LeftCol(), visible = std::max(1, Grid->VisibleColCount()),
              count = Grid->ColCount();
    // Paging right with 30 drawings (31 columns) and 10 visible goes from column 1 to 11 to 21,
    // then stops because 21 + 10 is not below 31.
    const bool canMove = right ? (page ? left + visible < count : left + visible + 1 < count)
                               : (page ? left - visible > 1 : left > 1);
    if (!canMove) return false;
    Grid->SetLeftCol(right ? left + (page ? visible : 1) : left - (page ? visible : 1));
    // The inner max keeps the clamp's bounds in order when the grid has only its heading row.
    const int row = std::clamp(Grid->Row(), Grid->FixedRows(), std::max(Grid->FixedRows(), Grid->RowCount() - 1));
    // LeftCol and VisibleColCount are read again here because the scroll above may have changed
    // both.
    Grid->SetCursor(right ? std::min(count - 1, Grid->LeftCol() + std::max(1, Grid->VisibleColCount()) - 1)
                          : Grid->LeftCol(),
                    row);
    return true;
}

// ---- The one-number graph -----------------------------------------------------------------------------

void TRankChartForm::FillNumberGraph(const ui::GraphAxis& axis, const QString& seriesFormat,
                                     std::function<QVector<double>(int n)> values) {
    const int H = fStats.Highest();
    ui::GraphModel& m = peGraph1->Model();
    // Clearing also drops the old points, so every series added below starts empty and
    // ShowGraphNumber fetches fresh values.
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles(
        {NoticeSubtitle(QStringLiteral(" Use Up/Down keys or vertical scrollbar to see other numbers"))});
    m.SetAxis(0, axis);
    m.SetGridLines(ui::GridValueOnly);
    m.SetPlotMethod(ui::PlotMethod(PlotStyle()));
    m.SetScrollingSubsets(true);
    m.SetHorzZoom(true);
    m.SetUprightPointLabels(true);
    m.AddLine(ui::GraphLine{0, 0, QString::number(H), Qt::black, Qt::AlignLeft});
    // The first drawing number is copied into the function, so the labels stay in step with this
    // fill: with a first drawing of 101, point 4 reads 105.
    m.SetPointLabelSource([first = fStats.First()](int p) { return QString::number(first + p); });
    // A long range shows its newest drawings in a window of points, the older ones reached by scrolling:
    // the graph draws every point it shows, far more than the plot has pixels.
    const int count = fStats.Count();
    // With 12,000 drawings the window holds 5,000 points and starts at point 7,000.
    m.SetPointsInView(count > kGraphPointsInView ? kGraphPointsInView : 0);
    m.SetScrollPosition(std::max(0, count - kGraphPointsInView));
    for (int n = 1; n <= H; ++n)
        m.AddSeries({Fmt(seriesFormat, {n}), {}, ui::ColorFromTColor(0xFF0000), std::nullopt, 0});
    fGraphValues = std::move(values);
}

void TRankChartForm::ShowGraphNumber(int n) {
    ui::GraphModel& m = peGraph1->Model();
    // The shown number's points replace those of the number shown before.
    if (fGraphValues && n >= 1 && n <= m.SeriesCount() && m.Series(n - 1).values.isEmpty() &&
        fStats.Count() > 0) {
        // Only a series still without points gets here, so showing the same number again does not
        // recompute it.
        for (int i = 0; i < m.SeriesCount(); ++i)
            if (i != n - 1) m.Series(i).values = QVector<double>();
        m.Series(n - 1).values = fGraphValues(n);
        m.Changed();
    }
    m.SetPointAxisTitle(Fmt(QStringLiteral("%s Drawing Numbers for Lotto Number %.2d"),
                            {History() ? History()->GameName() : QString(), n}));
    peGraph1->SetShownSubset(n - 1);
    peGraph1->Redraw();
}

// ---- Printing -----------------------------------------------------------------------------------------

void TRankChartForm::PrintDrawingGrid(const QString& caption, int insertAt, const QString& tabCode,
                                      std::uint8_t showDialog) {
    QString title = caption;
    // With "Chart J Ranks" and insertAt 7, the game name lands between "Chart J" and " Ranks".
    title.insert(insertAt, QStringLiteral(" ") + (History() ? History()->GameName() : QString()));
    PrintGridTab(title, tabCode, true, showDialog != 0, {}, rkLastPageByCols, History());
}
