// The hit-with chart window, its modal entry points, grid, status panels, graphs and printing.
#include "fmHitWith.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Shows the drawings that hold chosen numbers, or drawings passed in by a caller, as a sortable
// grid, a bar graph of the numbers drawn with them and a bar graph of the skips. The entry
// functions go through runModal, which embeds a form in a dialog, creates it, hands it its input
// and blocks until the dialog closes. Prepare and PrepareList load fList; Recalc then derives the
// number order, status texts and row order from it and fills the current tab. Recalc does nothing
// until a first fill has set fGridFilled, so FormCreate has to come before the input.
constexpr std::uint32_t kSortFrom = 0xFF9191;
constexpr std::uint32_t kSortTo = 0x00FFFF;
const QString kFirstTab = QStringLiteral("1. Hits-With");

// Runs the chart as a modal window: the form sits in a dialog of its own, which the dialog service shows,
// so the window blocks its caller as a dialog does and tests can drive it.
void runModal(const std::function<void(THitWith&)>& prepare) {
    // Without a loaded current history no window opens and the caller gets no message; the form's
    // code relies on this, as FormCreate uses History() without testing it.
    tConfigData* cfg = ConfigData();
    if (!cfg || !cfg->CurrentHistory() || !cfg->CurrentHistory()->IsLoaded()) return;
    QDialog host;
    host.setObjectName(QStringLiteral("HitWithWindow"));
    host.setWindowFlag(Qt::WindowMinMaxButtonsHint);
    host.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new THitWith;
    // Qt::Widget drops the form's own window flags, so it sits inside the host as a plain child,
    // and the host on the stack destroys it on return.
    form->setParent(&host, Qt::Widget);
    // Teardown still uses the form after execDialog returns, so closing the form must not delete
    // it.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    layout->addWidget(form);
    QObject::connect(form, &QWidget::windowTitleChanged, &host, &QWidget::setWindowTitle);
    try {
        // FormCreate adds the tabs and so makes the first fill; run in the other order, prepare
        // would store its input but Recalc would return at once.
        form->FormCreate();
        prepare(*form);
    } catch (const std::exception& e) {
        LogFmt(QStringLiteral("Hit-with chart: %s"), {QString::fromUtf8(e.what())});
        // The host has not been shown at this point, so a failed set-up tears the form down here
        // and leaves just the error message on screen.
        form->Teardown();
        ui::dialogs().error(QStringLiteral("Hit With"), QString::fromUtf8(e.what()));
        return;
    }
    // The form is now a child widget, so its title, geometry and maximized state are handed to the
    // host, which is the window the user sees. The signal connected above carries later title
    // changes.
    host.setWindowTitle(form->windowTitle());
    host.setGeometry(form->geometry());
    if (form->windowState() & Qt::WindowMaximized) host.setWindowState(Qt::WindowMaximized);
    ui::dialogs().execDialog(host);
    form->Teardown();
}

} // namespace

// The lambda captures the arguments by reference, which holds because runModal calls it before
// returning.
void ShowHitWithCell(const QString& numbers, int count, bool exact) {
    runModal([&](THitWith& form) { form.Prepare(numbers, count, exact); });
}

// Passes an empty number text, so the drawings are listed with no group to mark; ShowHitWithGroup
// is the same call with one.
void ShowHitWithList(const std::vector<int>& draws, const QString& caption) {
    runModal([&](THitWith& form) { form.PrepareList(draws, QString(), caption); });
}

void ShowHitWithGroup(const std::vector<int>& draws, const QString& numbers, const QString& caption) {
    runModal([&](THitWith& form) { form.PrepareList(draws, numbers, caption); });
}

// ---- Construction ---------------------------------------------------------------------------------------

THitWith::THitWith() {
    setWindowTitle(QStringLiteral("HitWith"));
    Status = new QStatusBar(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setSizeGripEnabled(false);
    // These texts stand until SkipStatistics has a valid summary. It writes panels 0 to 5 by
    // position, so the order here must match its own; the seventh panel stays blank.
    const char* const texts[7] = {"Hits: ", "Out:", "Avg:", "Med", "Longest", "OUT/MED", ""};
    const int widths[7] = {80, 80, 80, 80, 120, 120, 50};
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(QString::fromLatin1(texts[i]), Status);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        Status->addWidget(panel);
        fPanels.push_back(panel);
    }
    if (auto* root = qobject_cast<QVBoxLayout*>(layout())) root->addWidget(Status);

    // The grid stores no cell texts but asks for each one as it draws, so a changed sort order
    // needs a repaint and no refill.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = displayText(col, row); };
    Grid->OnGetAlignment = [](int col, int) -> Qt::Alignment {
        if (col == 0 || col == 1 || col == 5 || col == 6) return Qt::AlignRight | Qt::AlignVCenter;
        if (col == 2 || col == 3) return Qt::AlignCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Marks the sorted column's heading with a gradient whose two ends swap with the direction.
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (row != 0 || col != fSortColumn) return;
        look.background = ui::ColorFromTColor(fSortDirection > 0 ? kSortFrom : kSortTo);
        look.gradientTo = ui::ColorFromTColor(fSortDirection > 0 ? kSortTo : kSortFrom);
    };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // The user's column widths are not kept for this window.
    Grid->OnColumnSized = [this](int) { SetColWidthsChanged(false); };
    // The range actions refill the grid for the new range; the list itself stays.
    for (QAction* a : {acRange, acRangeUp, acRangeDown, acRangeEnd})
        connect(a, &QAction::triggered, this, [this] { FillGrid(); });
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int) { GraphYAxisClick(); });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, [this] { GraphXAxisClick(); });
}

THitWith::~THitWith() = default;

// Clears fGridFilled before the tabs are added, since the fill they cause sets it again. That fill
// finds no drawings, so fAtLatest stays false and the first fill with data can still move to the
// latest row.
void THitWith::FormCreate() {
    setProperty("helpContext", 10004);
    TChartForm::FormCreate();
    fGridFilled = false;
    // Adding the first tab selects it, which fills the grid once.
    for (const QString& caption :
         {kFirstTab, QStringLiteral("2. Hits-With Graph"), QStringLiteral("3. Skipped Graph")})
        tabset1->addTab(caption);
    fNumberOrder = tQSort(0, 1, History()->CurrentHighestNumber());
    fSortColumn = 0;
    fSortDirection = 1;
    SetSavedRow(0);
}

void THitWith::Prepare(const QString& numbers, int count, bool exact) {
    fList.SetNeed(*History(), count, exact);
    fList.SetNumbers(numbers);
    Recalc();
}

// The caption is set before Recalc, which replaces the window title with the list's own caption
// unless fList is in list mode.
void THitWith::PrepareList(const std::vector<int>& draws, const QString& numbers, const QString& caption) {
    fList.SetNumbers(numbers);
    fList.SetDraws(draws);
    setWindowTitle(caption);
    Recalc();
}

// Gives null for an index outside the panels made by the constructor.
QLabel* THitWith::StatusPanel(int i) const {
    return i >= 0 && i < int(fPanels.size()) ? fPanels[std::size_t(i)] : nullptr;
}

// ---- Recomputation --------------------------------------------------------------------------------------

void THitWith::Recalc() {
    // Stops a call that comes before the first fill; input already given to fList is kept but not
    // computed.
    if (!fGridFilled || !History()) return;
    fList.Recalc(*History());
    if (!fList.ListMode()) {
        setWindowTitle(fList.Caption());
        // With 25 drawings the first tab reads "1. Hits-With (25 Drawings)"; in list mode it keeps
        // its plain caption.
        SetTabCaption(0, Fmt(QStringLiteral("%s (%d Drawings)"), {kFirstTab, int(fList.Draws().size())}));
    }
    // Each of these steps reads what fList has just computed, and FillGrid comes last because it
    // shows the orders built before it.
    resetNumberOrder();
    SkipStatistics();
    SortRows();
    FillGrid();
}

void THitWith::resetNumberOrder() {
    // The counts are indexed by the number itself, so the vector needs HighestNumber() + 1 entries
    // and slot 0 is not read.
    const std::vector<int>& coHits = fList.CoHits();
    fNumberOrder.SetCount(fList.HighestNumber());
    for (int n = 1; n <= fList.HighestNumber(); ++n)
        fNumberOrder.setdata(n, coHits[std::size_t(n)]);
}

void THitWith::SkipStatistics() {
    const tHitWithSummary& s = fList.Summary();
    // Without a valid summary the panels keep whatever they showed before.
    if (!s.valid) return;
    const QString texts[6] = {Fmt(QStringLiteral("Hits  %.0n"), {double(s.Hits)}),
                              Fmt(QStringLiteral("Out  %.0n"), {double(s.Out)}),
                              Fmt(QStringLiteral("Avg  %.1n"), {s.Avg}),
                              Fmt(QStringLiteral("Med  %.1n"), {s.Median}),
                              Fmt(QStringLiteral("Longest  %.0n"), {double(s.Longest)}),
                              Fmt(QStringLiteral("Out/Median  %.2n"), {s.OutMedian})};
    for (int i = 0; i < 6; ++i)
        fPanels[std::size_t(i)]->setText(texts[i]);
    Status->show();
}

// Sorts indexes into fList.Draws() and leaves the drawings where they are, so the skip graph,
// which walks the list itself, keeps its order whatever the grid shows.
void THitWith::SortRows() {
    if (History()) fRowOrder = fList.SortedRows(*History(), fSortColumn, fSortDirection);
    Grid->Invalidate();
}

// Row 0 is the heading, so row r reads entry r - 1. With fRowOrder {4, 0, 2}, row 1 gives 4, row 3
// gives 2, and rows 0 and 4 give -1.
int THitWith::RowDraw(int row) const {
    return row >= 1 && row <= int(fRowOrder.size()) ? fRowOrder[std::size_t(row - 1)] : -1;
}

// A newly chosen column starts at direction -1, except column 0, which starts at 1. From the
// initial state, clicking column 1 twice gives -1 and then 1; clicking column 0 after that gives
// 1.
void THitWith::GridClickCell(int col, int row) {
    if (row != 0 || !History() || col < 0 || col >= Grid->ColCount()) return;
    if (col == fSortColumn) {
        fSortDirection = -fSortDirection;
    } else {
        fSortColumn = col;
        fSortDirection = col == 0 ? 1 : -1;
    }
    SortRows();
}

// ---- Views ----------------------------------------------------------------------------------------------

void THitWith::FillGrid() {
    TChartForm::FillGrid();
    // The index is -1 while the bar has no tabs, and that counts as the grid tab.
    const int tab = tabset1->currentIndex();
    Grid->setVisible(tab <= 0);
    ShowGraphControls(tab > 0);
    if (tab <= 0)
        FillHitGrid();
    else if (tab == 1)
        ShowHitsGraph();
    else
        ShowSkipGraph();
    // Set for the graph tabs too, so Recalc also works while a graph is showing.
    fGridFilled = true;
}

void THitWith::RefreshView() {
    TChartForm::RefreshView();
    FillGrid();
}

void THitWith::tabset1Changed() {
    FillGrid();
    // The grid is not yet visible when FormCreate adds the first tab, so focus is left alone then.
    if (tabset1->currentIndex() == 0 && Grid->isVisible()) Grid->setFocus();
}

void THitWith::FillHitGrid() {
    const tHvh* h = History();
    if (!h) return;
    QFont headingFont = Grid->FixedFont();
    const int w = QFontMetrics(headingFont).horizontalAdvance(QStringLiteral("DrawingXX"));
    // Columns are measured in bold at the larger of the two font sizes, so they have room for
    // heading and body text alike.
    QFont canvas = Grid->CellFont();
    canvas.setPointSize(std::max(Grid->CellFont().pointSize(), Grid->FixedFont().pointSize()));
    canvas.setBold(true);
    const QFontMetrics fm(canvas);

    Grid->BeginUpdate();
    SetBandsMode(1);
    Grid->SetRowSelect(true);
    // Row height is four thirds of the text height in whole pixels: 15 gives 20, and 16 gives 21.
    Grid->SetDefaultRowHeight(QFontMetrics(Grid->CellFont()).boundingRect(QStringLiteral("Wg")).height() * 4 /
                              3);
    const int cols = tHitWithList::ColumnCount(*h);
    Grid->SetColCount(cols);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(0);
    // An empty list still gets one body row, which displayText leaves blank: 0 drawings make 2
    // rows, 25 make 26.
    Grid->SetRowCount(std::max<int>(1, int(fList.Draws().size())) + 1);
    // Text widths plus the cell's own margins.
    constexpr int pad = 8;
    const char* const samples[4] = {"Draw #", "Skipped", "mm/dd/yyyy", "WWWW"};
    for (int c = 0; c < 4; ++c)
        Grid->SetColWidth(c, fm.horizontalAdvance(QLatin1String(samples[c])) + pad);
    // Wide enough for the heading or for all the numbers of a drawing. With 6 numbers, "99-" at 24
    // pixels, "W" at 12 and a heading of 80, it is max(80, 156) + 8 = 164.
    Grid->SetColWidth(4, std::max(w, fm.horizontalAdvance(QStringLiteral("99-")) * h->NumbersAnalysed() +
                                         QFontMetrics(font()).horizontalAdvance(QLatin1Char('W'))) +
                             pad);
    if (cols > 5) Grid->SetColWidth(5, fm.horizontalAdvance(QStringLiteral("SUM")) + pad);
    for (int c = 6; c < cols; ++c)
        Grid->SetColWidth(c, fm.horizontalAdvance(QStringLiteral("W99")) + pad);
    // The first fill with drawings starts on the latest one; later fills keep the row.
    if (!fAtLatest && !fList.Draws().empty()) {
        SetSavedRow(Grid->RowCount() - 1);
        fAtLatest = true;
    }
    Grid->EndUpdate();
    // The saved row is clamped to the body rows: 0 becomes 1, and 25 becomes 10 when the list now
    // has 10 drawings. Column 1 is the first one that is not fixed.
    Grid->SetCursor(1, std::max(1, std::min(SavedRow(), Grid->RowCount() - 1)));
    fGridFilled = true;
    Grid->Invalidate();
}

// Returns blank until the first fill and on the graph tabs. Body rows go through RowDraw, so they
// follow the current sort.
QString THitWith::displayText(int col, int row) const {
    if (!fGridFilled || tabset1->currentIndex() != 0 || !Grid->IsCell(col, row) || !History()) return {};
    if (row == 0) return tHitWithList::Heading(*History(), col);
    if (fList.Draws().empty()) return {};
    return fList.CellText(*History(), col, RowDraw(row));
}

// Both graphs: red bars with their values written on them, one labelled point per bar.
void THitWith::ShowBarGraph(const QString& valueTitle, const QString& pointTitle, const QString& subtitle,
                            const QList<double>& values, const QStringList& labels) {
    ui::GraphModel& m = peGraph1->Model();
    // Both graphs share one model, so the previous tab's content is cleared first. Values and
    // labels must have the same length, one pair for each bar.
    m.Clear();
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetAxis(0, ui::GraphAxis{valueTitle, false, 0, 0, 1});
    m.SetPointAxisTitle(pointTitle);
    m.SetSubtitles({subtitle});
    ui::GraphSeries bars{QString(), values, ui::ColorFromTColor(0xFF0000), std::nullopt, 0};
    for (int i = 0; i < int(values.size()); ++i)
        m.AddAnnotation(ui::GraphAnnotation{0, double(i), values[i], QString::number(values[i])});
    m.AddSeries(bars);
    m.SetPointLabels(labels);
    peGraph1->Redraw();
}

void THitWith::ShowHitsGraph() {
    const tHvh* h = History();
    if (!h) return;
    QList<double> values;
    QStringList labels;
    // Positions count from 1. The number and its count are read from the same position, so labels
    // stay with their bars after a sort.
    for (int i = 1; i <= fNumberOrder.Count(); ++i) {
        values << fNumberOrder.getdata(i);
        labels << TwoDigitText(fNumberOrder.getitem(i));
    }
    ShowBarGraph(
        QStringLiteral("Number of Times"),
        Fmt(QStringLiteral("Numbers that hit with %s%s in %s"),
            {fList.GraphQualifier(), fList.ChosenText(), h->GameName()}),
        NoticeSubtitle(QStringLiteral(" Click on \"Number of Times\" or \"Lotto Numbers\" to sort/unsort.")),
        values, labels);
}

void THitWith::ShowSkipGraph() {
    const tHvh* h = History();
    if (!h) return;
    QList<double> values;
    QStringList labels;
    const std::vector<int>& draws = fList.Draws();
    for (int i = 0; i < int(draws.size()); ++i) {
        values << fList.Skip(i, h->RangeFirst());
        labels << QString::number(draws[std::size_t(i)]);
    }
    ShowBarGraph(QStringLiteral("Drawings Skipped"),
                 Fmt(QStringLiteral("Skips Between hits with %s%s in %s"),
                     {fList.GraphQualifier(), fList.ChosenText(), h->GameName()}),
                 NoticeSubtitle(QStringLiteral(" ")), values, labels);
    // ShowBarGraph has already drawn the graph, so the zoom setting needs a second redraw.
    peGraph1->Model().SetHorzZoom(true);
    peGraph1->Redraw();
}

void THitWith::GraphYAxisClick() {
    // The skip graph uses the same graph control, so without this test a click on its axis title
    // would replace it with the hits graph.
    if (tabset1->currentIndex() != 1) return;
    fNumberOrder.Sort(0, 0);
    ShowHitsGraph();
}

void THitWith::GraphXAxisClick() {
    if (tabset1->currentIndex() != 1) return;
    // Undoes the sort by loading the counts again from fList, with no new search of the history.
    resetNumberOrder();
    ShowHitsGraph();
}

// ---- Window -----------------------------------------------------------------------------------------------

void THitWith::closeEvent(QCloseEvent* event) {
    TChartForm::closeEvent(event);
    // Closing the embedded form would leave an empty host still open; rejecting the host ends the
    // modal loop, and runModal goes on to Teardown.
    if (auto* host = qobject_cast<QDialog*>(parentWidget())) host->reject();
}

void THitWith::showEvent(QShowEvent* event) {
    TChartForm::showEvent(event);
    // The latest drawings show, once the grid knows how many rows it has room for.
    QTimer::singleShot(0, this, [this] {
        // With 101 rows and 20 visible the top row becomes 80, which brings the end of the list
        // into view. A short list gives a value below 2 and starts at row 1, under the heading.
        const int top = Grid->RowCount() - Grid->VisibleRowCount() - 1;
        Grid->SetTopRow(top >= 2 ? top : 1);
    });
}

// ---- Printing -------------------------------------------------------------------------------------------

void THitWith::PrintChart(std::uint8_t) {
    // The argument is ignored: the grid always goes through the print dialog.
    if (tabset1->currentIndex() <= 0)
        PrintGrid();
    else
        PrintGraph();
}

void THitWith::PrintGrid() {
    tConfigData* cfg = ConfigData();
    thvp job(QStringLiteral("HIT WITH CHART\r\n") + windowTitle(), Grid, rkEntire, QStringLiteral("RPT HW"),
             nullptr);
    job.Options.HorzLines = 1;
    job.Options.Portrait =
        cfg ? cfg->GetBool(QStringLiteral("chart-hw"), QStringLiteral("Portrait"), true) : true;
    // Cancelling ends here, with nothing printed or saved.
    if (!ShowPrintDialog(job, true)) return;
    const bool printed = job.PrintGrid();
    // The printer settings are saved whether or not the job printed, and before the error message
    // appears.
    SavePrinterSettings(job);
    if (!printed) ui::dialogs().error(QStringLiteral("Print"), job.LastError, this);
}

void THitWith::PrintGraph() {
    PrintGraphTab();
}
