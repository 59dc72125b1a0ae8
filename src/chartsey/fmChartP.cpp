// Chart P: the position grid with its sorting, hints and drawing lists, the graph of one position at a time,
// the bonus mode it forces for one-bonus games, and printing.
#include "fmChartP.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QAction>
#include <QFontMetrics>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace {

// The form registers itself through a static object whose constructor runs before main. The lambda
// builds a new form on each call, and 25 is the same tag that FormCreate gives the tab set.
const tChartRegistration registration(25, [] { return new TChartP; });

// Saving and loading of the grid's view must use this same name. FormDestroy, tabset1Changed and
// fillPositionGrid share it.
const QString kGridSection = QStringLiteral("chartP");
const QString kGraphSection = QStringLiteral("graphP1");

} // namespace

TChartP::TChartP() {
    // Set here, before a click can arrive, because GridClickCell calls it without testing it and
    // an empty std::function throws when called.
    ShowDrawings = [](const std::vector<int>& draws, const QString& numbers, const QString& caption) {
        ShowHitWithGroup(draws, numbers, caption);
    };
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TChartP::peGraph1VertScroll);
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, &TChartP::peGraph1XAxisLabel);
    // Axis 0 carries the hit counts. Clicks on the title of another axis are ignored.
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int axis) {
        if (axis == 0) peGraph1YAxisLabel();
    });
    // Everything is right-aligned, so the trailing blanks that GridGetDisplText adds serve as the
    // right margin.
    Grid->OnGetAlignment = [](int, int) -> Qt::Alignment { return Qt::AlignRight | Qt::AlignVCenter; };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        GridGetCellGradient(col, row, look);
    };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

TChartP::~TChartP() = default;

// ---- Creation and teardown ----------------------------------------------------------------------------

void TChartP::FormCreate() {
    setProperty("helpContext", 12501);
    fFilled = false;
    // Adding the first tab makes a tab bar change its current index. The hook stays off until the
    // tabs are in place and the grid tab is chosen, so that setup does not count as a tab change
    // by the user.
    HookTabChange(false);
    SetTabsetTag(25);
    TChartForm::FormCreate();
    if (tHvh* h = History(); h && h->BonusPerDrawing() == 1) {
        // One bonus number per drawing: positions of the main numbers only while the chart is open; the
        // registry gives the user's mode back when the last chart forcing one closes.
        SetToolbarButtons(ToolbarMask() & ~(1u << 4));
        // The request is filed under this form's pointer, and FormDestroy releases it with the
        // same pointer. Without a chart set the mode goes straight to the history.
        if (tChartSet* set = ChartSet())
            set->ForceBonusMode(this, bmLeftOut);
        else
            h->SetBonusMode(bmLeftOut);
        // Read back from the history after either branch, so the form holds the mode that is
        // really in force.
        SetBonusMode(h->BonusMode());
    }
    tabset1->addTab(QStringLiteral("P. Position Hit Chart"));
    tabset1->addTab(QStringLiteral("P1. Position Hits Graph"));
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    Grid->show();
    btnNumber->setToolTip(QStringLiteral("Click to pick position from number pad."));
    // tabset1Changed does nothing until this is set. The Recalc that follows makes the first fill.
    SetReady(true);
    Recalc();
}

void TChartP::FormDestroy() {
    // Runs before the base teardown. If the graph tab is open, the grid's view was already saved
    // when the user left the grid tab.
    if (tabset1->currentIndex() == 0) SaveViewStates(kGridSection);
    if (tChartSet* set = ChartSet()) set->ReleaseBonusMode(this);
    TChartForm::FormDestroy();
}

// ---- Recomputation ----------------------------------------------------------------------------------

void TChartP::Recalc() {
    tHvh* h = History();
    if (!h) return;
    // The order matters: the counts give the number of positions, which sets the range of the
    // selector, and the fill reads both. With no positions the range is still 1 to 1.
    fStats.Recalc(*h);
    SetNumberRange(1, std::max(1, fStats.Positions()), QStringLiteral("Position %d"));
    FillGrid();
}

// ---- Tabs -----------------------------------------------------------------------------------------------

void TChartP::tabset1Changed() {
    if (!Ready()) return;
    const int t = tabset1->currentIndex();
    // ShownTab() still names the tab being left until SetShownTab below, so this saves the grid's
    // view just on the way from the grid to the graph.
    if (t == 1 && ShownTab() == 0) SaveViewStates(kGridSection);
    Grid->setVisible(t == 0);
    ShowGraphControls(false);
    SetShownTab(t);
    FillGrid();
}

void TChartP::FillGrid() {
    const tHvh* h = History();
    if (!fStats.Computed() || !h || h->RangeCount() <= 0) {
        if (!fToldNoDrawings) {
            // Set before the message opens, so a fill that arrives while it is up does not open a
            // second one.
            fToldNoDrawings = true;
            ui::dialogs().information(windowTitle(), QStringLiteral("The history file has no drawings."), this);
        }
        return;
    }
    // While this is false, hints and clicks on the grid are ignored, so they cannot read a
    // half-built grid. It turns true again after the last step of the fill.
    fFilled = false;
    const int t = tabset1->currentIndex();
    SetSection(t == 1 ? kGraphSection : kGridSection);
    TChartForm::FillGrid();
    ShowNumberControls(t == 1);
    if (t == 1)
        setUpGraph();
    else
        fillPositionGrid();
    fFilled = true;
}

// ---- The position grid ------------------------------------------------------------------------------

int TChartP::RowNumber(int row) const {
    if (row < 1 || row > fStats.Highest()) return 0;
    // Column 0 of the table holds the number itself, read in the current sort order. Grid row 1 is
    // sorted index 0; with 49 numbers, rows 1 to 49 are valid and rows 0 and 50 give 0.
    return int(fStats.Table().SortedCell(0, row - 1));
}

void TChartP::fillPositionGrid() {
    const int H = fStats.Highest(), N = fStats.Positions();
    peGraph1->hide();
    const QFontMetrics cell(Grid->CellFont()), fixed(Grid->FixedFont());

    Grid->BeginUpdate();
    // The rows are read in the table's own sort order, so the grid must not add an order of its
    // own on top.
    Grid->ClearSort();
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetColCount(N + 1);
    Grid->SetRowCount(H + 1);
    Grid->ClearCells();
    // Multiplied before dividing, since 4 / 3 alone is 1 in integers: a font height of 15 gives a
    // row of 20.
    Grid->SetDefaultRowHeight(cell.height() * 4 / 3);
    Grid->SetRowHeight(0, fixed.height() * 4 / 3);
    // The cells hold the texts (printing and export read them; a fill refused for an empty range leaves
    // them as they were).
    for (int col = 0; col <= N; ++col)
        for (int row = 0; row <= H; ++row)
            Grid->SetCell(col, row, GridGetDisplText(col, row));
    // A number can take a position once per drawing at most, so the range's drawing count bounds
    // every cell. The extra character leaves room for the trailing blank: 1500 drawings measure
    // "1500#".
    const QString widest = QString::number(History()->RangeCount()) + QLatin1Char('#');
    // "###" would clip the peek-ahead "+" in front of a number: the column takes that text too, in the
    // bold the fixed column may be drawn in, with the cell's margins.
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    constexpr int kPad = 6;
    Grid->SetColWidth(0,
                      std::max({cell.horizontalAdvance(QStringLiteral("###")),
                                fixed.horizontalAdvance(QStringLiteral("###")),
                                QFontMetrics(boldFixed).horizontalAdvance(QStringLiteral("+00  ")) + kPad}));
    // The heading is read back from its cell, so the cells must be filled before this loop.
    for (int col = 1; col <= N; ++col)
        Grid->SetColWidth(col, std::max({cell.horizontalAdvance(widest), fixed.horizontalAdvance(widest),
                                         fixed.horizontalAdvance(Grid->Cell(col, 0))}));
    Grid->EndUpdate();

    // Loaded after the default widths are set, so stored widths can replace them. The sum below
    // then measures the columns as they finally stand.
    LoadViewStates(kGridSection);
    LoadColWidths();
    int w = 0;
    for (int col = 1; col <= N; ++col)
        w += Grid->ColWidth(col);
    w += style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    // The form's client width, within the screen (at the first show the window takes its grid's width).
    if (width() < w) resize(std::min(w, ScreenClientWidth()), height());
    Grid->show();
    // The saved row may come from a history with more numbers: row 60 with 49 numbers becomes 49.
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    Grid->SetCursor(1, std::clamp(SavedRow(), 1, std::max(1, H)));
    Grid->Invalidate();
}

QString TChartP::GridGetDisplText(int col, int row) const {
    if (col < 0 || col > fStats.Positions() || row < 0 || row > fStats.Highest()) return {};
    if (row == 0)
        return (col == 0 ? QStringLiteral("##") : QStringLiteral("P# ") + QString::number(col)) +
               QLatin1Char(' ');
    const int n = RowNumber(row);
    if (col == 0)
        return (PeekAheadHolds(n) ? QStringLiteral("+") : QStringLiteral("  ")) + TwoDigitText(n) +
               QStringLiteral("  ");
    return QString::number(fStats.Table().SortedCell(col, row - 1)) + QLatin1Char(' ');
}

void TChartP::GridGetCellGradient(int col, int row, ui::CellLook& look) const {
    // Only the heading of the sort column is coloured. The two colours swap ends with the
    // direction, which shows the user which way the column runs.
    if (row != 0 || col != fStats.Table().SortColumn()) return;
    const QColor a = ui::ColorFromTColor(0xFF9191), b = ui::ColorFromTColor(0x00FFFF);
    const bool ascending = fStats.Table().SortDirection() > 0;
    look.background = ascending ? a : b;
    look.gradientTo = ascending ? b : a;
}

void TChartP::GridClickCell(int col, int row) {
    if (!fFilled || col < 0 || col > fStats.Positions()) return;
    if (row == 0) {
        // The sort changes the table, not the cells. As the cells hold copies of the texts, the
        // whole grid is filled again to show the new order.
        fStats.Table().SortByColumn(col);
        fillPositionGrid();
        return;
    }
    const int n = RowNumber(row);
    // The number column, rows without a number and counts of zero have no drawings to list.
    if (col == 0 || n == 0 || fStats.Count(n, col) <= 0) return;
    const std::vector<int> draws = tChartPStats::DrawingsWith(*History(), n, col);
    ShowDrawings(
        draws, TwoDigitText(n),
        Fmt(QStringLiteral("Chart P - %d hits of #%-.2d in position %d."), {int(draws.size()), n, col}));
    raise();
    activateWindow();
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChartP::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    if (!fFilled || !h || !h->IsLoaded() || !isVisible() || col < 0 || col > fStats.Positions() || row < 0 ||
        row > fStats.Highest())
        return {};
    const tVar2Dim& t = fStats.Table();
    if (row == 0) {
        if (col == 0) return QStringLiteral("Lottery number for each row of the chart.");
        QString hint =
            Fmt(QStringLiteral("This column shows how many times each number hit in position %d."), {col}) +
            QStringLiteral("\n\n");
        if (t.SortColumn() == col)
            return hint +
                   (t.SortDirection() > 0 ? QStringLiteral("Column is sorted low to high.")
                                          : QStringLiteral("Column is sorted high to low.")) +
                   QStringLiteral(" Click to reverse the sort.");
        return hint + QStringLiteral("Click to sort by this column.");
    }
    const int n = RowNumber(row);
    const QString nn = TwoDigitText(n);
    if (col == 0)
        return Fmt(QStringLiteral("This row shows how many times the number %s hit in each draw position."),
                   {nn});
    const int a = fStats.Count(n, col);
    // Returning here keeps a zero count out of the percentage below. After it the number has at
    // least one hit, so its row total is not zero: 12 hits of 80 give 15.0%.
    if (a == 0) return Fmt(QStringLiteral("#%s has never hit in position %d"), {nn, col});
    return Fmt(QStringLiteral("#%s has hit %.0n times in position %d.\nThis is %2.1n%% of times #%s has "
                              "hit.\r\rClick here to see these hits."),
               {nn, double(a), col, a * 100.0 / fStats.RowTotal(n), nn});
}

// ---- The position graph -----------------------------------------------------------------------------------

void TChartP::setUpGraph() {
    Grid->hide();
    tVar2Dim& t = fStats.Table();
    // Both tabs share one table, so a sort made on the grid would carry over to the graph, and
    // this reset also holds when the user goes back to the grid.
    if (t.SortColumn() != 0) {
        t.SortByColumn(0);
        t.SetSortDirection(1);
    }
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles(
        {NoticeSubtitle(QStringLiteral(" Use Up/Down keys, vertical scrollbar or mouse scroll wheel to "
                                       "see other positions.")),
         QStringLiteral(" Click on \"Number of Times\" or \"Position Hits\" to sort.||")});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Times"), false, 0, 0, 1});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(2);
    m.SetScrollingSubsets(true);
    m.SetUprightPointLabels(true);
    // One series per position, in order, so position p is series p - 1. They start as zeros;
    // fillSubset writes the real counts when a position is shown.
    for (int p = 1; p <= fStats.Positions(); ++p) {
        ui::GraphSeries subset{QStringLiteral("Hits in position ") + QString::number(p),
                               {},
                               ui::ColorFromTColor(0xFF0000),
                               std::nullopt,
                               0};
        subset.values.fill(0, fStats.Highest());
        m.AddSeries(subset);
    }
    peGraph1->show();
    // The position survives tab changes and new ranges. If position 6 was shown and the history
    // now has 5, the graph opens at 5.
    ShowPosition(std::clamp(fShownPosition, 1, std::max(1, fStats.Positions())));
    // The Up and Down keys that the subtitle offers need the focus on the graph.
    peGraph1->setFocus();
}

void TChartP::ShowPosition(int p) {
    if (p < 1 || p > fStats.Positions()) return;
    // Stored before the graph is switched: if the graph then reports the move, peGraph1VertScroll
    // finds the same position and stops there.
    fShownPosition = p;
    SetShownNumber(p);
    // Back in number order, ascending.
    tVar2Dim& t = fStats.Table();
    if (t.SortColumn() != 0 || t.SortDirection() < 0) {
        t.SortByColumn(0);
        // Set after SortByColumn, so the order is ascending whatever direction that call leaves.
        t.SetSortDirection(1);
    }
    peGraph1->SetShownSubset(p - 1);
    fillSubset();
}

void TChartP::fillSubset() {
    const int p = fShownPosition, H = fStats.Highest();
    const tVar2Dim& t = fStats.Table();
    ui::GraphModel& m = peGraph1->Model();
    if (p < 1 || p > m.SeriesCount()) return;
    // The annotations belong to the model, not to one series, so those of the position shown
    // before must go first.
    m.ClearAnnotations();
    ui::GraphSeries& s = m.Series(p - 1);
    s.values.resize(H);
    QStringList labels;
    // Value, annotation and label are taken from the same sorted index, which keeps them matched
    // in any sort order. A count of zero gets no annotation.
    for (int i = 0; i < H; ++i) {
        const std::uint32_t v = t.SortedCell(p, i);
        s.values[i] = v;
        // Annotations stand at the point's position, counted from 0 like the points.
        if (v > 0) m.AddAnnotation(ui::GraphAnnotation{0, double(i), double(v), QString::number(v)});
        const int n = int(t.SortedCell(0, i));
        labels << (PeekAheadHolds(n) ? QStringLiteral("+") : QStringLiteral("  ")) + TwoDigitText(n) +
                      QStringLiteral(" ");
    }
    s.name = QStringLiteral("Hits in position ") + QString::number(p);
    m.SetPointLabels(labels);
    const tHvh* h = History();
    m.SetPointAxisTitle(Fmt(QStringLiteral("%s Hits in POSITION #%d."), {h ? h->GameName() : QString(), p}));
    m.Changed();
    peGraph1->Redraw();
}

void TChartP::NumberChosen(int p) {
    if (tabset1->currentIndex() == 1) ShowPosition(p);
}

void TChartP::peGraph1VertScroll(int subset) {
    // Subsets count from 0, positions from 1. The test also protects a sort by hits: ShowPosition
    // returns to number order, so a repeated report of the same subset would undo the sort.
    if (subset + 1 != fShownPosition) ShowPosition(subset + 1);
}

void TChartP::peGraph1XAxisLabel() {
    tVar2Dim& t = fStats.Table();
    t.SortByColumn(0);
    fillSubset();
}

void TChartP::peGraph1YAxisLabel() {
    // Refills the shown series directly. Going through ShowPosition would put the table back in
    // number order and lose this sort.
    fStats.Table().SortByColumn(fShownPosition);
    fillSubset();
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartP::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    // Each tab prints what it shows, the grid in its current sort order. Without a history the
    // names in the title are empty.
    if (tabset1->currentIndex() == 0)
        PrintGridTab(Fmt(QStringLiteral("P. Position Hit\r%s (%s)"),
                         {h ? h->GameName() : QString(), h ? h->BareFileName() : QString()}),
                     QStringLiteral("P"), true, showDialog != 0);
    else
        PrintGraphTab();
}
