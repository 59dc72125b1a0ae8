// Chart J: the hit chart as it stood after every drawing, the rank tracker, the rank graph of one number,
// the number selection shared by the three tabs, and printing.
#include "fmChartJ.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QFontMetrics>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

namespace {

const tChartRegistration registration(19, [] { return new TChartJ; });

const QString kSections[3] = {QStringLiteral("chart_j"), QStringLiteral("chart_j1"), QStringLiteral("chart_j2")};
const QString kCaptions[3] = {QStringLiteral("J. Kettiwar Chart\u2122"), QStringLiteral("J1. Hit Rank Tracker"),
                              QStringLiteral("J2. Individual Rank Graph")};

QString centred(const QString& text) {
    return QStringLiteral("<p align=\"center\">") + text + QStringLiteral("</p>");
}

QString blueBold(const QString& text) {
    return QStringLiteral("<font color=\"clBlue\"><b>") + text + QStringLiteral("</b></font>");
}

} // namespace

// ---- Shared with chart K ------------------------------------------------------------------------------

int StackedHeadingHeight(ui::StringGrid* grid, int drawingCount) {
    QFont font = grid->FixedFont();
    font.setPointSize(std::max(1, font.pointSize() - 1));
    thvp job(QString(), grid, rkEntire, QString());
    job.SetDevice(tPrintDevice{grid, grid->size(), {}, {}});
    job.DpiX = grid->logicalDpiX();
    job.DpiY = grid->logicalDpiY();
    const QString heading = StackedDrawingHeading(drawingCount, drawingCount, grid->FixedFont().pointSize());
    return job.MeasureCellHtml(heading, font).height() + 4;
}

int ProbeWidth(ui::StringGrid* grid, const QString& probe, bool bold) {
    QFont fixed = grid->FixedFont(), cell = grid->CellFont();
    fixed.setBold(bold);
    cell.setBold(bold);
    return std::max(QFontMetrics(fixed).horizontalAdvance(probe), QFontMetrics(cell).horizontalAdvance(probe));
}

int ProbeRowHeight(ui::StringGrid* grid, bool bold) {
    QFont fixed = grid->FixedFont(), cell = grid->CellFont();
    fixed.setBold(bold);
    cell.setBold(bold);
    return std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()) * 7 / 6;
}

// ---- Creation -----------------------------------------------------------------------------------------

TChartJ::TChartJ() {
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TChartJ::peGraph1VertScroll);
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = CellText(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return CellHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridDblClickCell(col, row); };
    Grid->OnRightClickCell = [](int, int) {};
    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        return col == 0 || row == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (tabset1->currentIndex() != 0 || col < 1 || row < 1 || !fDataReady) return;
        if (NumberAtRank(ColumnDrawing(col), row) == fSelected) look.background = ui::ColorFromTColor(0x00FFFF);
    };
}

TChartJ::~TChartJ() = default;

void TChartJ::FormCreate() {
    fFormReady = false;
    fDataReady = false;
    HookTabChange(false);
    SetTabsetTag(19);
    TChartForm::FormCreate();
    for (const QString& caption : kCaptions)
        tabset1->addTab(caption);
    tabset1->setCurrentIndex(0);
    SetToolbarButtons(ToolbarMask() | 0x3000);
    HookTabChange(true);
    btnNumber->setEnabled(true);
    fFormReady = true;
    Recalc();
}

void TChartJ::FormDestroy() {
    TChartForm::FormDestroy();
    fStats.Clear();
}

void TChartJ::tabset1Changed() {
    fDataReady = false;
    FillGrid();
}

// ---- Data ---------------------------------------------------------------------------------------------

void TChartJ::Recalc() {
    fDataReady = false;
    if (History())
        fStats.RecalcHits(*History());
    else
        fStats.Clear();
    FillGrid();
}

int TChartJ::NumberAtRank(int drawing, int p) const {
    return fDataReady ? fStats.NumberAtRank(drawing, p) : 0;
}

int TChartJ::RankOfNumber(int drawing, int n) const {
    return fDataReady ? fStats.RankOfNumber(drawing, n) : 0;
}

int TChartJ::ColumnDrawing(int column) const {
    const int last = fStats.Last();
    return std::min(last, last - column + 1);
}

void TChartJ::SelectNumber(int n) {
    fSelected = n;
    SetShownNumber(n);
}

QString TChartJ::DrawingHeading(int drawing) const {
    return StackedDrawingHeading(drawing, History() ? History()->DrawingCount() : 0,
                                 Grid->FixedFont().pointSize());
}

// ---- Filling ------------------------------------------------------------------------------------------

void TChartJ::FillGrid() {
    if (!fFormReady) return;
    fDataReady = false;
    const int tab = std::clamp(tabset1->currentIndex(), 0, 2);
    SetSection(kSections[tab]);
    TChartForm::FillGrid();
    ShowNumberControls(tab != 1);
    Grid->setVisible(tab != 2);
    peGraph1->setVisible(tab == 2);
    ShowGraphControls(tab == 2);
    if (tab == 0)
        FillRankTab();
    else if (tab == 1)
        FillTrackerTab();
    else
        FillRankGraph();
}

void TChartJ::layoutDrawingGrid(const QString& probe, const QString& rankProbe) {
    const int count = fStats.Count(), H = fStats.Highest();
    Grid->BeginUpdate();
    Grid->ClearSort();
    Grid->SetRangeSelect(false);
    Grid->SetRowSelect(false);
    Grid->SetFooterRows(0);
    Grid->SetColCount(count + 1);
    Grid->SetRowCount(H + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->ClearCells();
    Grid->SetDefaultRowHeight(ProbeRowHeight(Grid, false));
    Grid->SetRowHeight(0, StackedHeadingHeight(Grid, History() ? History()->DrawingCount() : 0));
    QFont fixed = Grid->FixedFont();
    Grid->SetColWidth(0, QFontMetrics(fixed).horizontalAdvance(rankProbe) + 6);
    const int width = ProbeWidth(Grid, probe, false);
    for (int c = 1; c <= count; ++c)
        Grid->SetColWidth(c, width);
    Grid->SetShowHints(true);
    Grid->EndUpdate();
    LoadColWidths();
}

void TChartJ::FillRankTab() {
    layoutDrawingGrid(QStringLiteral("|W||"), QStringLiteral("RANK#"));
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    if (Grid->ColCount() > 1 && Grid->RowCount() > 1)
        Grid->SetCursor(1, std::clamp(SavedRow(), 1, Grid->RowCount() - 1));
    Grid->Invalidate();
}

void TChartJ::FillTrackerTab() {
    layoutDrawingGrid(QStringLiteral("|W|"), QStringLiteral("####"));
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    if (Grid->ColCount() > 1 && Grid->RowCount() > 1) Grid->SetCursor(1, 1);
    Grid->Invalidate();
}

QString TChartJ::CellText(int col, int row) const {
    return tabset1->currentIndex() == 1 ? trackerCellText(col, row) : rankCellText(col, row);
}

QString TChartJ::CellHint(int col, int row) const {
    if (!fDataReady) return {};
    return tabset1->currentIndex() == 1 ? trackerCellHint(col, row) : rankCellHint(col, row);
}

QString TChartJ::rankCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>Rank</p>") : DrawingHeading(ColumnDrawing(col));
    if (col == 0) return Fmt(QStringLiteral("<p align=\"center\">%d</p>"), {row});
    const int d = ColumnDrawing(col);
    const int n = NumberAtRank(d, row);
    if (n == 0) return {};
    const QString two = TwoDigitText(n);
    if (History() && History()->DrawingHasNumber(n, d)) return centred(blueBold(two));
    return two;
}

QString TChartJ::trackerCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>##</p>") : DrawingHeading(ColumnDrawing(col));
    const tHvh* h = History();
    if (col == 0) {
        QString text = Fmt(QStringLiteral(" %.2d"), {row});
        const int last = fStats.Last();
        if (h && last < h->DrawingCount() && h->DrawingHasNumber(row, last + 1)) text[0] = u'+';
        if (h && fStats.Count() > 0 && h->DrawingHasNumber(row, last))
            text = QStringLiteral("<font color=\"clblue\"><b>") + text + QStringLiteral("</b></font>");
        return centred(text);
    }
    if (!fDataReady) return {};
    return Fmt(QStringLiteral("<p align=\"rightjustify\">%d</p>"), {RankOfNumber(ColumnDrawing(col), row)});
}

QString TChartJ::rankCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows the rank (i.e. hit chart line number). The rows for each rank "
                              "show the lottery numbers in that rank.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the hit chart as of Draw %d on %s %s. The numbers in this "
                                  "drawing are shown blue.\n\nClick any number to highlight it's position in "
                                  "the columns. Mouse over any number to see how many times it was in that "
                                  "rank."),
                   {d, h->DrawingDateText(d), h->DrawingNumbersText(d)});
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the numbers that are in position %d of the hit chart (sorted "
                                  "high to low) for each drawing."),
                   {row});
    const int n = NumberAtRank(d, row);
    if (n == 0) return {};
    int before = 0, after = 0;
    fStats.PositionRun(d, row, n, before, after);
    QString hint = Fmt(QStringLiteral("#%.2d was in rank %d of the hit chart for draw %d of %s and was in this "
                                      "same position a total of %d drawings in a row, (%d before this drawing "
                                      "and %d after."),
                       {n, row, d, h->DrawingDateText(d), before + after, before, after});
    if (n != fSelected)
        hint += Fmt(QStringLiteral("\n\nClick on this number to highlight #%.2d's rank in the hit charts for "
                                   "other drawings."),
                    {n});
    return hint + Fmt(QStringLiteral("\n\nDouble click here to see the graph for #%.2d."), {n});
}

QString TChartJ::trackerCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows each lotto number. The rows for each number show the rank of "
                              "that number in each drawing.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the hit ranks of each of the %d numbers in %s in draw %d %s "
                                  "%s.\n\nClick to see these numbers as a graph."),
                   {fStats.Highest(), h->GameName(), d, h->DrawingDateText(d), h->DrawingNumbersText(d)});
    if (col == 0) {
        const int visible = std::max(0, Grid->viewport()->width() / std::max(1, Grid->ColWidth(1)));
        return Fmt(QStringLiteral("This row shows the rank changes for number %.2d in the most recent %d "
                                  "drawings. Use the horizontal scrollbar at the bottom or left/right arrow "
                                  "keys to scroll back in history.\n\nDouble click the row to see the graph "
                                  "for #%.2d."),
                   {row, std::min(visible, fStats.Count()), row});
    }
    int before = 0, after = 0;
    fStats.RankRun(d, row, before, after);
    return Fmt(QStringLiteral("#%.2d was rank %d for %d drawings (%d before and %d after draw %d).\n\n"
                              "Double-click on this row to see the graph for number %.2d."),
               {row, RankOfNumber(d, row), before + after, before, after, d, row});
}

// ---- Selection ----------------------------------------------------------------------------------------

void TChartJ::GridClickCell(int col, int row) {
    if (tabset1->currentIndex() != 0 || row < 1) return;
    const int n = NumberAtRank(ColumnDrawing(col), row);
    if (n == 0) return;
    SelectNumber(n);
    Grid->Invalidate();
}

void TChartJ::GridDblClickCell(int col, int row) {
    (void)col;
    const int tab = tabset1->currentIndex();
    const int n = tab == 0 ? fSelected : tab == 1 && row >= 1 ? row : 0;
    if (n == 0) return;
    SelectNumber(n);
    tabset1->setCurrentIndex(2);
}

void TChartJ::NumberChosen(int n) {
    if (n < 1 || n > fStats.Highest()) {
        SetShownNumber(fSelected);
        return;
    }
    SelectNumber(n);
    if (tabset1->currentIndex() == 2)
        showGraphNumber(n);
    else
        Grid->Invalidate();
}

void TChartJ::peGraph1VertScroll(int subset) {
    SelectNumber(subset + 1);
    showGraphNumber(subset + 1);
}

// ---- The rank graph -----------------------------------------------------------------------------------

void TChartJ::FillRankGraph() {
    fDataReady = true;
    const int H = fStats.Highest();
    // Rank 1 plots highest.
    FillNumberGraph(peGraph1, fStats, ui::GraphAxis{QStringLiteral("Rank"), true, 1.0, double(H + 2), 1},
                    PlotStyle(), QStringLiteral("Rank History for Lotto Number %.2d"), [this, H](int n, int k) {
                        return double(H - fStats.RankOfNumber(fStats.First() + k, n) + 1);
                    });
    showGraphNumber(std::clamp(fSelected, 1, std::max(1, H)));
    peGraph1->setFocus();
}

void TChartJ::showGraphNumber(int n) {
    ShowGraphNumber(peGraph1, History(), n);
}

void FillNumberGraph(ui::Graph* graph, const tRankStats& stats, const ui::GraphAxis& axis, std::uint8_t plotStyle,
                     const QString& seriesFormat, const std::function<double(int n, int k)>& value) {
    const int H = stats.Highest(), count = stats.Count();
    tConfigData* cfg = ConfigData();
    ui::GraphModel& m = graph->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({QStringLiteral(" Use Up/Down keys or vertical scrollbar to see other numbers||") +
                    (cfg ? cfg->NoticeText : QString()) + QStringLiteral(" ")});
    m.SetAxis(0, axis);
    m.SetPlotMethod(ui::PlotMethod(plotStyle));
    m.SetScrollingSubsets(true);
    m.SetUprightPointLabels(true);
    QStringList labels;
    for (int k = 0; k < count; ++k)
        labels << QString::number(stats.First() + k);
    m.SetPointLabels(labels);
    for (int n = 1; n <= H; ++n) {
        ui::GraphSeries s{Fmt(seriesFormat, {n}), {}, ui::ColorFromTColor(0xFF0000), std::nullopt, 0};
        s.values.reserve(count);
        for (int k = 0; k < count; ++k)
            s.values << value(n, k);
        m.AddSeries(s);
    }
}

void ShowGraphNumber(ui::Graph* graph, const tHvh* history, int n) {
    graph->Model().SetPointAxisTitle(Fmt(QStringLiteral("%s Drawing Numbers for Lotto Number %.2d"),
                                         {history ? history->GameName() : QString(), n}));
    graph->SetShownSubset(n - 1);
    graph->Redraw();
}

// ---- Printing -----------------------------------------------------------------------------------------

void TChartJ::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    if (tab == 2) {
        PrintGraphTab();
        return;
    }
    QString title = kCaptions[tab];
    title.insert(tab == 0 ? 2 : 3, QStringLiteral(" ") + (History() ? History()->GameName() : QString()));
    PrintGridTab(title, tab == 0 ? QStringLiteral("J") : QStringLiteral("J1"), true, showDialog != 0, {},
                 rkLastPageByCols, History());
}
