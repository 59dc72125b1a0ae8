// Chart K: the skip chart as it stood after every drawing, with the next drawing's numbers in blue, the
// games-out graph of one number, the number selection and printing. Layout helpers come from chart J.
#include "fmChartK.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmChartJ.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QFontMetrics>
#include <QTabBar>
#include <QToolButton>

namespace {

const tChartRegistration registration(20, [] { return new TChartK; });

const QString kSections[2] = {QStringLiteral("chart_k"), QStringLiteral("chart_k1")};
const QString kCaptions[2] = {QStringLiteral("K. Lorrindel Chart\u2122"),
                              QStringLiteral("K1. Individual Skip Graph")};

} // namespace

TChartK::TChartK() {
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TChartK::peGraph1VertScroll);
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = SkipCellText(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return SkipCellHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridDblClickCell(col, row); };
    Grid->OnRightClickCell = [](int, int) {};
    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        return col == 0 || row == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (col < 1 || row < 1 || !fDataReady) return;
        if (NumberAtSkipRank(ColumnDrawing(col), row) == fSelected)
            look.background = ui::ColorFromTColor(0x00FFFF);
    };
}

TChartK::~TChartK() = default;

void TChartK::FormCreate() {
    fFormReady = false;
    fDataReady = false;
    HookTabChange(false);
    SetTabsetTag(20);
    TChartForm::FormCreate();
    for (const QString& caption : kCaptions)
        tabset1->addTab(caption);
    tabset1->setCurrentIndex(0);
    SetToolbarButtons(ToolbarMask() | 0x3000);
    HookTabChange(true);
    fFormReady = true;
    Recalc();
}

void TChartK::FormDestroy() {
    fStats.Clear();
    TChartForm::FormDestroy();
}

void TChartK::tabset1Changed() {
    fDataReady = false;
    FillGrid();
}

void TChartK::Recalc() {
    fDataReady = false;
    if (History())
        fStats.RecalcSkips(*History());
    else
        fStats.Clear();
    FillGrid();
}

int TChartK::NumberAtSkipRank(int drawing, int m) const {
    return fDataReady ? fStats.NumberAtSkipRank(drawing, m) : 0;
}

int TChartK::ColumnDrawing(int column) const {
    return std::clamp(fStats.Last() + 1 - column, fStats.First(), std::max(fStats.First(), fStats.Last()));
}

void TChartK::SelectNumber(int n) {
    fSelected = n;
    SetShownNumber(n);
}

QString TChartK::DrawingHeading(int drawing) const {
    return StackedDrawingHeading(drawing, History() ? History()->DrawingCount() : 0,
                                 Grid->FixedFont().pointSize());
}

void TChartK::FillGrid() {
    if (!fFormReady) return;
    fDataReady = false;
    const int tab = std::clamp(tabset1->currentIndex(), 0, 1);
    SetSection(kSections[tab]);
    TChartForm::FillGrid();
    ShowNumberControls(true);
    Grid->setVisible(tab == 0);
    peGraph1->setVisible(tab == 1);
    ShowGraphControls(tab == 1);
    if (tab == 0)
        FillSkipTab();
    else
        FillSkipGraph();
}

void TChartK::FillSkipTab() {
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
    Grid->SetDefaultRowHeight(ProbeRowHeight(Grid, true));
    Grid->SetRowHeight(0, StackedHeadingHeight(Grid, History() ? History()->DrawingCount() : 0));
    QFont fixed = Grid->FixedFont();
    fixed.setBold(true);
    Grid->SetColWidth(0, QFontMetrics(fixed).horizontalAdvance(QStringLiteral("RANK#")) + 6);
    const int width = ProbeWidth(Grid, QStringLiteral("|W||"), true);
    for (int c = 1; c <= count; ++c)
        Grid->SetColWidth(c, width);
    Grid->SetShowHints(true);
    Grid->EndUpdate();
    LoadColWidths();
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    if (count > 0 && H > 0) Grid->SetCursor(1, std::clamp(SavedRow(), 1, H));
    Grid->setFocus();
    Grid->Invalidate();
}

QString TChartK::SkipCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>Rank</p>") : DrawingHeading(ColumnDrawing(col));
    if (col == 0) return Fmt(QStringLiteral("<p align=\"center\">%d</p>"), {row});
    const int d = ColumnDrawing(col);
    const int n = NumberAtSkipRank(d, row);
    if (n == 0) return {};
    const QString two = TwoDigitText(n);
    const tHvh* h = History();
    if (h && d < h->DrawingCount() && h->DrawingHasNumber(n, d + 1))
        return Fmt(QStringLiteral("<p align=\"center\"><font color=\"clBlue\"><b>%s</b></font></p>"), {two});
    return two;
}

QString TChartK::SkipCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h || !fDataReady) return {};
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows the rank (i.e. hit chart line number). The rows for each rank "
                              "show the lottery numbers in that rank.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the SKIP chart just BEFORE Draw %d on %s %s. The numbers in "
                                  "this drawing are shown blue but their position shows their skip rank BEFORE "
                                  "the drawing. Note that the top %d numbers are the numbers in this drawing."
                                  "\n\nClick any number to highlight it's position in the columns."),
                   {d, h->DrawingDateText(d), h->DrawingNumbersText(d), h->NumbersAnalysed()});
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the numbers that are in position %d of the SKIP chart (sorted "
                                  "high to low) for each drawing."),
                   {row});
    const int n = NumberAtSkipRank(d, row);
    if (n == 0) return {};
    QString hint = Fmt(QStringLiteral("#%.2d was in rank %d of the hit chart for draw %d of %s."),
                       {n, row, d, h->DrawingDateText(d)});
    if (n != fSelected)
        hint += Fmt(QStringLiteral("\n\nClick on this number to highlight #%.2d's rank in the skip charts for "
                                   "other drawings."),
                    {n});
    return hint + Fmt(QStringLiteral("\n\nDouble click here to see the graph for #%.2d."), {n});
}

void TChartK::GridClickCell(int col, int row) {
    if (row < 1) return;
    const int n = NumberAtSkipRank(ColumnDrawing(col), row);
    if (n == 0) return;
    SelectNumber(n);
    Grid->Invalidate();
}

void TChartK::GridDblClickCell(int col, int row) {
    (void)col, (void)row;
    if (tabset1->currentIndex() != 0 || fSelected == 0) return;
    SelectNumber(fSelected);
    tabset1->setCurrentIndex(1);
}

void TChartK::NumberChosen(int n) {
    if (n < 1 || n > fStats.Highest()) {
        SetShownNumber(fSelected);
        return;
    }
    SelectNumber(n);
    if (tabset1->currentIndex() == 1)
        showGraphNumber(n);
    else
        Grid->Invalidate();
}

void TChartK::peGraph1VertScroll(int subset) {
    SelectNumber(subset + 1);
    showGraphNumber(subset + 1);
}

void TChartK::FillSkipGraph() {
    fDataReady = true;
    const int H = fStats.Highest(), count = fStats.Count();
    int largest = 0;
    const std::vector<std::int32_t> out = History() ? fStats.GamesOut(*History(), largest)
                                                    : std::vector<std::int32_t>{};
    FillNumberGraph(peGraph1, fStats, ui::GraphAxis{QStringLiteral("Games Out"), false, 0, 0, 1}, PlotStyle(),
                    QStringLiteral("Games-Out History for Lotto Number %.2d"), [&](int n, int k) {
                        return double(out[std::size_t(n - 1) * std::size_t(count) + std::size_t(k)]);
                    });
    ui::GraphModel& m = peGraph1->Model();
    const int n = std::clamp(fSelected, 1, std::max(1, H));
    SelectNumber(n);
    m.SetPointAxisTitle(QStringLiteral("Drawing Numbers for Lotto Number ") + TwoDigitText(n));
    peGraph1->SetShownSubset(n - 1);
    peGraph1->Redraw();
    peGraph1->setFocus();
}

void TChartK::showGraphNumber(int n) {
    ShowGraphNumber(peGraph1, History(), n);
}

void TChartK::PrintChart(std::uint8_t showDialog) {
    if (tabset1->currentIndex() == 1) {
        PrintGraphTab();
        return;
    }
    QString title = kCaptions[0];
    title.insert(2, QStringLiteral(" ") + (History() ? History()->GameName() : QString()));
    PrintGridTab(title, QStringLiteral("K"), true, showDialog != 0, {}, rkLastPageByCols, History());
}
