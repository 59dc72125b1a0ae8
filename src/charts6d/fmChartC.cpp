// Chart C: creation and the window lengths, the number grid, the tracker and the analysis grid with their
// texts, colours, hints, sorting and clicks, the stacked-bar graph, picks and printing.
#include "fmChartC.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "cnfigini.h"
#include "fmHitWith.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

// The object is built during static initialisation, before main, and hands over a factory for
// TChartC under the number 12. FormCreate passes the same 12 to SetTabsetTag, so a change to one
// needs the same change to the other.
const tChartRegistration registration(12, [] { return new TChartC; });

// The open chart C, owner of its dialogs.
TChartC* ChartCForm = nullptr;

// Both tables are indexed by tab number, 0 to 3, so a new tab needs an entry in each and a wider
// clamp in sectionOf. The sections name where the view of a tab is kept; the captions also serve
// PrintChart as titles.
const char* const kTabSections[4] = {"chartc", "chartc1", "chartc2", "chartc3"};
const char* const kTabCaptions[4] = {"C. Sellidor Chart\u2122", "C1. Sellidor Tracker", "C2. Analysis/Projection",
                                     "C3. Sellidor Graph"};

// These colours are in TColor order, with blue in the high byte and red in the low one: 0xE0FFFF
// is red FF, green FF, blue E0, a pale yellow. They go through ui::ColorFromTColor before use;
// passed to QColor as plain RGB, red and blue would change places.
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::uint32_t kLightYellow = 0xE0FFFF;
constexpr std::uint32_t kBelowColor = 0xFF0000; // blue
constexpr std::uint32_t kAboveColor = 0x00FFFF; // yellow

// The clamp keeps the index inside the table: a tab number of -1, which QTabBar gives when no tab
// is current, reads the first section.
QString sectionOf(int tab) {
    return QString::fromLatin1(kTabSections[std::clamp(tab, 0, 3)]);
}

QString two(int n) {
    return TwoDigitText(n);
}

// The blank at the end keeps a right-aligned figure off the edge of its cell.
QString blank(int n) {
    return QString::number(n) + QLatin1Char(' ');
}

// "%.1n%% " of part x 100 / whole; "0.0% " without a whole.
QString percentCell(int part, int whole) {
    // The test comes before the division, so a number without hits does not divide by zero. With 3
    // of 12 the result is 25.0.
    return whole < 1 ? QStringLiteral("0.0% ") : Fmt(QStringLiteral("%.1n%% "), {part * 100.0 / whole});
}

// Zero reads as NO, so that a hint says "have had NO Adjacent numbers" in place of a zero.
QString upperWord(int n) {
    return n == 0 ? QStringLiteral("NO") : NumberWord(n).toUpper();
}

// A font for measuring column samples: bold, at the larger of the cell and the fixed font's sizes.
QFont sampleFont(const ui::StringGrid& grid, bool fromFixed) {
    // The larger of the two sizes together with bold gives the widest text a column may have to
    // hold, whichever of the two fonts the sample starts from.
    QFont f = fromFixed ? grid.FixedFont() : grid.CellFont();
    f.setBold(true);
    f.setPointSizeF(std::max(grid.CellFont().pointSizeF(), grid.FixedFont().pointSizeF()));
    return f;
}

} // namespace

// The two actions are children of the form, so Qt deletes them with it. They start hidden because
// the window lengths matter to the tracker tab; tabset1Changed shows them there and puts the
// current lengths in their texts, so the texts given here are not the ones the user reads.
TChartC::TChartC() {
    acLastShort = new QAction(QStringLiteral("Change L-5"), this);
    acLastShort->setObjectName(QStringLiteral("acLastShort"));
    acLastLong = new QAction(QStringLiteral("Change L10"), this);
    acLastLong->setObjectName(QStringLiteral("acLastLong"));
    acLastShort->setVisible(false);
    acLastLong->setVisible(false);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acLastShort);
    PopupMenu1->addAction(acLastLong);
    connect(acLastShort, &QAction::triggered, this, [this] { acLastShortExecute(); });
    connect(acLastLong, &QAction::triggered, this, [this] { acLastLongExecute(); });

    // The grid holds no cell contents of its own here: it asks these callbacks for text,
    // alignment, colour and hint as it needs them. That is why a sort only has to reorder the row
    // index and invalidate the grid. They capture this, so the form must outlive their use by the
    // grid.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

// ---- Creation and teardown ------------------------------------------------------------------------------

void TChartC::FormCreate() {
    setProperty("helpContext", 11201);
    // Until SetReady(true) below, a Recalc may compute but does not fill the grid, and the
    // callbacks return nothing while fFilled is false.
    fFilled = false;
    SetReady(false);
    // The tab hook is off while tabs are added, because QTabBar changes its current index as soon
    // as the first tab goes in, and tabset1Changed would then run on a half-built form.
    HookTabChange(false);
    SetTabsetTag(12);
    TChartForm::FormCreate();
    ChartCForm = this;
    for (int i = 0; i < 4; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    // The number grid starts sorted by column 1, Games Out, and the tracker by column 0, the
    // drawing number. A direction is 1 or -1, so that a click can reverse it by changing the sign.
    fNumberSortColumn = 1;
    fNumberSortDirection = 1;
    fDrawSortColumn = 0;
    fDrawSortDirection = 1;
    SetReady(true);
    // The window lengths must be read before Recalc, since the short and long sums depend on them.
    // They are kept per history, under its base name.
    if (const tConfigData* cfg = ConfigData()) fStats.ReadWindows(*cfg, HistoryBaseName());
    Recalc();
    // This is set last on purpose: during the first fill, inside Recalc above, FillGrid sees it
    // false and does not save the view of a tab that the user has not yet seen.
    fCreated = true;
}

void TChartC::FormDestroy() {
    // The pointer is cleared only when it still refers to this form; a chart C created later may
    // have taken it over.
    if (ChartCForm == this) ChartCForm = nullptr;
    TChartForm::FormDestroy();
    fNumberOrder.clear();
    fDrawOrder.clear();
    fStats.fPerdraw.clear();
}

// ---- Window lengths -------------------------------------------------------------------------------------

void TChartC::acLastShortExecute() {
    changeWindow(true);
}

void TChartC::acLastLongExecute() {
    changeWindow(false);
}

// Both window commands end here. The flow is: ask for a length, refuse what does not fit the
// range, store the value in the statistics and in the configuration, then recompute. A cancelled
// dialog or an unchanged length leaves everything as it was.
void TChartC::changeWindow(bool isShort) {
    const tHvh* h = History();
    if (!h) return;
    // This is a reference into fStats, so the assignment further down changes the statistics
    // directly. Nothing may write to it before the dialog has been accepted.
    int& length = isShort ? fStats.InLastShort : fStats.InLastLong;
    const int def = isShort ? tChartCStats::kDefaultShort : tChartCStats::kDefaultLong;
    QString text = QString::number(length);
    // A window must be shorter than the range: anything else is refused with the reason while the dialog
    // stays open.
    const int longest = h->RangeCount() - 1;
    // An empty refusal means the value is accepted. With 100 drawings in the range the longest
    // window is 99, so 100 is refused. With one drawing the longest is 0, no entry can pass, and
    // the message then speaks of the range instead of naming limits "from 1 to 0".
    const tInputCheck lengthCheck = [this, longest, isShort](const QString& value) -> tInputRefusal {
        const int v = ParseLooseInteger(value);
        if (InputHasNumber(value) && v >= 1 && v <= longest) return {};
        return {windowTitle(),
                longest < 1 ? QStringLiteral("The range holds too few drawings for a group: it needs at least 2.")
                            : Fmt(QStringLiteral("The %s group is a number of drawings, from 1 to %d."),
                                  {isShort ? QStringLiteral("Short") : QStringLiteral("Long"), longest}),
                ui::Icon::Information};
    };
    // The dialog takes its start value from text and leaves the accepted entry there; a result of
    // 0 leaves the method without a change.
    if (ExecuteInputForm(ChartCForm ? ChartCForm : this,
                         Fmt(QStringLiteral("%s: Change L-%d"), {QStringLiteral("chartc"), length}),
                         Fmt(QStringLiteral("Enter number of drawings in %s-group (default is %d)"),
                             {isShort ? QStringLiteral("Short") : QStringLiteral("Long"), def}),
                         text, QString(), lengthCheck) == 0)
        return;
    // The check let through only lengths shorter than the range.
    const int v = ParseLooseInteger(text);
    // The same length again needs neither a configuration change nor a new computation.
    if (v == length) return;
    length = v;
    // The length is filed under the history's base name together with the default, so each history
    // keeps its own windows. FormCreate reads them back through ReadWindows.
    if (tConfigData* cfg = ConfigData()) {
        cfg->SetInteger(HistoryBaseName(), isShort ? QStringLiteral("InLastShort") : QStringLiteral("InLastLong"), v,
                        def);
        cfg->SetModified(true);
    }
    // The menu names the new length.
    if (tabset1->currentIndex() == 1) tabset1Changed();
    // The refill inside tabset1Changed came before the statistics were recomputed. This call
    // brings averages, sums, sort orders and picks to the new length and fills the grid once more.
    Recalc();
}

// ---- Recomputation and filling --------------------------------------------------------------------------

void TChartC::Recalc() {
    tHvh* h = History();
    if (!h) return;
    // The order of these steps matters: the statistics come first, because both sort orders and
    // the picks are derived from them, and the grid is filled last, because its callbacks read all
    // of these. Without a history the method returns early and the former results stay.
    fStats.Recalc(*h);
    SortNumberRows();
    SortDrawingRows();
    MarkQindlePicks();
    if (Ready()) FillGrid();
}

// The picks computed here feed the marks in NumberCellText, the count shown on the form and the
// store kept under the letter C. The history is used without a test, so a caller must have checked
// that there is one, as Recalc does.
void TChartC::MarkQindlePicks() {
    const tHvh* h = History();
    fStats.ComputePicks(*h, fPicks);
    ShowPicksCount(fPicks);
    StoreQindlePicks('C', fPicks);
}

// fNumberOrder maps rows to numbers: its element 0 is the number in grid row 2, below the two
// heading rows. The statistics themselves stay in number order.
void TChartC::SortNumberRows() {
    fNumberOrder = fStats.NumberOrder(fNumberSortColumn, fNumberSortDirection);
}

// fDrawOrder maps rows to drawings, with element 0 in grid row 1. Without a history it is emptied,
// so DrawingAt answers 0 and the rows stay blank.
void TChartC::SortDrawingRows() {
    const tHvh* h = History();
    fDrawOrder = h ? fStats.DrawOrder(*h, fDrawSortColumn, fDrawSortDirection) : std::vector<int>{};
}

// Besides a change of tab, changeWindow calls this to refresh the menu texts after a new length,
// so it must give the right result when the tab has not changed too.
void TChartC::tabset1Changed() {
    const bool tracker = tabset1->currentIndex() == 1;
    acLastShort->setText(Fmt(QStringLiteral("Change Short Group, L-%d"), {fStats.InLastShort}));
    acLastLong->setText(Fmt(QStringLiteral("Change Long Group, L-%d"), {fStats.InLastLong}));
    acLastShort->setVisible(tracker);
    acLastLong->setVisible(tracker);
    FillGrid();
}

void TChartC::FillGrid() {
    // While the grid takes its new shape, this flag makes the text, colour, hint and click
    // handlers do nothing. Otherwise they could read cells of the new tab with the column meanings
    // of the old one.
    fFilled = false;
    // A current index of -1, when no tab is selected, is treated as the first tab.
    const int tab = std::max(0, tabset1->currentIndex());
    // The lines and bands of the grid tab left behind.
    if (fCreated && ShownTab() != tab && (ShownTab() == 0 || ShownTab() == 1)) SaveViewStates(sectionOf(ShownTab()));
    // The shown tab and the section change only after the save above, which still needs the number
    // of the tab being left. Moved up, the old tab's view would be stored under the new tab's
    // section.
    SetShownTab(tab);
    SetSection(sectionOf(tab));
    TChartForm::FillGrid();
    // Tabs 0 to 2 share one grid, while tab 3 replaces it with the graph.
    Grid->setVisible(tab <= 2);
    ShowGraphControls(tab == 3);
    switch (tab) {
    case 0:
        FillNumberGrid();
        break;
    case 1:
        FillTracker();
        break;
    case 2:
        FillAnalysis();
        break;
    default:
        FillGraph();
        break;
    }
    // From here on the callbacks may answer, as the shape of the grid and the current tab agree
    // again.
    fFilled = true;
}

// This is the common end of the three grid fills. It runs after EndUpdate, so that loading the
// column widths and restoring the row work on the final shape; the widths measured by the fills
// are in place before the saved ones are loaded.
void TChartC::showGrid() {
    LoadColWidths();
    FitGridWidth();
    // The saved row may come from a longer range, so it is limited to the data rows. The inner max
    // keeps the upper limit from falling below the lower one when there are no data rows, which
    // std::clamp does not allow.
    Grid->SetCursor(Grid->FixedCols(), std::clamp(SavedRow(), Grid->FirstDataRow(), std::max(Grid->FirstDataRow(),
                                                                                             Grid->LastDataRow())));
    Grid->show();
    Grid->Invalidate();
}

// This sets only the shape, merges and sizes; the texts come from numberGridText. Both must agree
// on the layout of 14 columns, two heading rows and one row of averages.
void TChartC::FillNumberGrid() {
    const int H = fStats.Highest();
    const QFont cell = Grid->CellFont();
    QFont fixed = Grid->FixedFont();
    fixed.setBold(true);
    const QFontMetrics cm(cell), fm(fixed), plain(Grid->FixedFont());
    // One sample per column, as wide as its longest expected heading or value; only the measured
    // width is used and the text itself is not shown.
    static const char* const samples[14] = {"#####", "GAMES", "ADJ999", "HITS#", "PCT###x", "Draws9", "#####",
                                            "TIMES", "PCT###x", "SINCE", "#####", "TIMES", "PCT###x", "SINCE"};
    Grid->BeginUpdate();
    // Merges left by the tab shown before are removed first, since they would cover the wrong
    // cells in the new layout.
    Grid->SplitAllCells();
    Grid->SetColCount(14);
    // Two headings, one row per number and the averages: with a highest number of 49 there are 52
    // rows, the numbers in rows 2 to 50 and the averages in row 51, which is the H + 2 tested in
    // the text and hint methods.
    Grid->SetRowCount(H + 3);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    // The multiplication must come before the division: a text height of 18 gives 18 * 7 / 6 = 21,
    // whereas 7 / 6 on its own would be 1 in whole numbers and add no margin.
    Grid->SetDefaultRowHeight(std::max(cm.height(), fm.height()) * 7 / 6);
    Grid->SetRowHeight(H + 2, plain.boundingRect(QStringLiteral("()")).height() * 9 / 6);
    for (int c = 0; c <= 5; ++c)
        Grid->MergeCells(c, 0, 1, 2);
    // The titles LOWER Sellidor and UPPER Sellidor each span four columns, 6 to 9 and 10 to 13.
    // Columns 0 to 5 have no group title and span both heading rows instead.
    Grid->MergeCells(6, 0, 4, 1);
    Grid->MergeCells(10, 0, 4, 1);
    for (int c = 0; c < 14; ++c) {
        const QString s = QString::fromLatin1(samples[c]);
        Grid->SetColWidth(c, std::max(cm.horizontalAdvance(s), fm.horizontalAdvance(s)));
    }
    Grid->EndUpdate();
    showGrid();
}

void TChartC::FillTracker() {
    // At least one number is assumed, so that the column of drawn numbers keeps a width even
    // before there are statistics.
    const int N = std::max(1, fStats.Analysed());
    const QFont f = sampleFont(*Grid, true);
    const QFontMetrics fm(f);
    static const char* const samples[7] = {"Draw #", "99/99/99999", "DAY9", "01-02-03-04-05", "ADJ9", "L-59", "L-109"};
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->SetColCount(7);
    // One heading and one footer are added to the drawings of the range. Before the statistics are
    // ready only these two rows remain.
    Grid->SetRowCount(std::max(0, fStats.Ready() ? fStats.RangeCount() : 0) + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    Grid->SetDefaultRowHeight(fm.boundingRect(QStringLiteral("()")).height() * 7 / 6);
    for (int c = 0; c < 7; ++c) {
        // The width of the drawn numbers follows the game: with six analysed numbers the sample is
        // "##-" six times, room for six pairs of digits and their dashes.
        const QString s = c == 3 ? QStringLiteral("##-").repeated(N) : QString::fromLatin1(samples[c]);
        Grid->SetColWidth(c, fm.horizontalAdvance(s));
    }
    Grid->EndUpdate();
    showGrid();
    // The tracker opens on the newest drawing of the range, wherever the sort put its row.
    const tHvh* h = History();
    // The search goes through the sorted order, because the newest drawing is in the first or last
    // row only when the tracker is sorted by drawing number. Its cursor position replaces the
    // saved row that showGrid has just set; if the drawing is not found, the saved row stands.
    const auto newest = h ? std::find(fDrawOrder.begin(), fDrawOrder.end(), h->RangeLast()) : fDrawOrder.end();
    if (newest != fDrawOrder.end()) {
        const int row = Grid->FirstDataRow() + int(newest - fDrawOrder.begin());
        Grid->SetCursor(Grid->FixedCols(), row);
    }
}

void TChartC::FillAnalysis() {
    const int N = fStats.Analysed();
    // The grid font grows to the fixed font's size.
    if (Grid->FixedFont().pointSizeF() > Grid->CellFont().pointSizeF()) {
        QFont f = Grid->CellFont();
        f.setPointSizeF(Grid->FixedFont().pointSizeF());
        Grid->SetCellFont(f);
    }
    QFont bold = Grid->FixedFont();
    bold.setBold(true);
    bold.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    const QFontMetrics bm(bold), cm(Grid->CellFont());
    static const char* const samples[14] = {"xIn L10", "99999", "9999",  "9999",  "9999",
                                            "9999",    "9999",  "9999",  "TOTAL", "###.#%",
                                            "Game 9999 has 25 numbers which", "xIn L10", "xTIMES", "###.#%"};
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->SetColCount(14);
    // Two heading rows are followed by one row for each count from none to N. With N = 6 that
    // makes 9 rows, and row 2 stands for no adjacent numbers, row 8 for six.
    Grid->SetRowCount(N + 3);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(0);
    Grid->SetDefaultRowHeight(cm.boundingRect(QStringLiteral("(")).height() * 6 / 5);
    const int headHeight = bm.boundingRect(QStringLiteral("()")).height();
    Grid->SetRowHeight(0, headHeight);
    Grid->SetRowHeight(1, headHeight);
    // The run columns 1 to 7, the totals 8 and 9 and the projection 10 to 13 each get one title
    // cell. Below its title, column 10 is a single cell over the N + 2 remaining rows, so
    // analysisText puts the whole projection text in row 1 and leaves the rows below it empty.
    Grid->MergeCells(1, 0, 7, 1);
    Grid->MergeCells(8, 0, 2, 1);
    Grid->MergeCells(10, 0, 4, 1);
    Grid->MergeCells(10, 1, 1, N + 2);
    for (int c = 0; c < 14; ++c)
        Grid->SetColWidth(c, bm.horizontalAdvance(QString::fromLatin1(samples[c])));
    Grid->EndUpdate();
    showGrid();
}

void TChartC::FillGraph() {
    ui::GraphModel& m = peGraph1->Model();
    // The model is emptied first because each visit to the tab builds the series and labels anew;
    // otherwise they would pile up.
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({});
    m.SetPlotMethod(ui::PlotMethod::StackedBar);
    m.SetGridLines(ui::GridValueOnly);
    m.SetUprightPointLabels(true);
    const int H = fStats.Highest();
    ui::GraphSeries below{QStringLiteral("Hit as Adjacent Below"), {}, ui::ColorFromTColor(kBelowColor), std::nullopt, 0};
    ui::GraphSeries above{QStringLiteral("Hit as Adjacent Above"), {}, ui::ColorFromTColor(kAboveColor), std::nullopt, 0};
    QStringList labels;
    for (int n = 1; n <= H; ++n) {
        // Both vectors are indexed by the lotto number itself, so they need at least H + 1
        // entries; entry 0 is not drawn.
        const int lower = fStats.LowerTimes[std::size_t(n)], upper = fStats.UpperTimes[std::size_t(n)];
        below.values << lower;
        above.values << upper;
        labels << two(n);
        // The label sits on top of the stacked bar. Points count from 0 and numbers from 1, so
        // number 12 with 5 hits as lower and 7 as upper neighbour gets "7:5" at point 11, height
        // 12. The upper count comes first in the text.
        m.AddAnnotation(ui::GraphAnnotation{0, double(n - 1), double(lower + upper),
                                            Fmt(QStringLiteral("%d:%d"), {upper, lower})});
    }
    m.AddSeries(below);
    m.AddSeries(above);
    m.SetPointLabels(labels);
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Sellidor (times)"), false, 0, 0, 1});
    m.SetPointAxisTitle(QStringLiteral("Lotto Number"));
    peGraph1->Redraw();
    peGraph1->show();
    peGraph1->setFocus();
}

// The answer 0 means there is no number here: another tab, a heading, or a row past the order,
// such as the averages. Callers use it to end early, so 0 must not become a valid number.
int TChartC::NumberAt(int row) const {
    if (tabset1->currentIndex() != 0) return 0;
    return row >= 2 && row - 2 < int(fNumberOrder.size()) ? fNumberOrder[std::size_t(row - 2)] : 0;
}

// This works like NumberAt for the tracker, with one heading row instead of two; 0 again means
// that the row holds no drawing.
int TChartC::DrawingAt(int row) const {
    if (tabset1->currentIndex() != 1) return 0;
    return row >= 1 && row - 1 < int(fDrawOrder.size()) ? fDrawOrder[std::size_t(row - 1)] : 0;
}

bool TChartC::lastDrawingHolds(int n) const {
    const tHvh* h = History();
    return h && fStats.Ready() && h->DrawingHasNumber(n, fStats.RangeLast());
}

// ---- Cell texts -----------------------------------------------------------------------------------------

QString TChartC::NumberCellText(int n) const {
    // The base class supplies the digits with their marks for the picks. The x for the range's
    // last drawing is added here, before the test below, so that a number with either an asterisk
    // or an x ends up bold.
    QString text = TChartForm::NumberCellText(n, fPicks);
    if (lastDrawingHolds(n))
        text = Fmt(QStringLiteral("<p align=\"center\"><font color=\"clBlue\">%s<sup>x</sup></font></p>"),
                   {text.trimmed()});
    if (text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('x')))
        text = Fmt(QStringLiteral("<p align=\"center\"><b>%s</b></p>"), {text.trimmed()});
    return text;
}

QString TChartC::GridGetDisplText(int col, int row) const {
    if (!fFilled || !fStats.Ready() || col < 0 || row < 0) return {};
    switch (tabset1->currentIndex()) {
    case 0:
        return numberGridText(col, row);
    case 1:
        return trackerText(col, row);
    case 2:
        return analysisText(col, row);
    default:
        return {};
    }
}

QString TChartC::numberGridText(int col, int row) const {
    const int H = fStats.Highest();
    if (row == 0) {
        static const char* const heads[14] = {
            "<p align=\"center\"><BR>##</p>", "<p align=\"center\">Games<br>Out</p>",
            "<p align=\"center\">Adj<br>Hits</p>", "<p align=\"center\">All<br>Hits</p>",
            "<p align=\"center\"><BR>- % -</p>", "<p align=\"center\">Draws<br>Since</p>",
            "<p align=\"center\">LOWER Sellidor</p>", "", "", "",
            "<p align=\"center\">UPPER Sellidor</p>", "", "", ""};
        return col < 14 ? QString::fromLatin1(heads[col]) : QString();
    }
    if (row == 1) {
        static const char* const heads[4] = {"##", "Times", "- % -", "Since "};
        // The four sub-headings repeat for the lower and the upper group: column 11 gives (11 - 6)
        // % 4 = 1, "Times", just as column 7 does.
        return col >= 6 && col < 14 ? QString::fromLatin1(heads[(col - 6) % 4]) : QString();
    }
    if (row == H + 2) {
        // Columns 0, 6 and 10 hold lotto numbers, whose average would say nothing, so they show a
        // caption. The others read ColumnAverages at their own grid column, which ties the order
        // of that table to the columns of this grid.
        if (col == 0) return QStringLiteral("Avg");
        if (col == 6 || col == 10) return QStringLiteral("##");
        if (col >= 14) return {};
        const bool pct = col == 4 || col == 8 || col == 12;
        return Fmt(pct ? QStringLiteral("%.1n%% ") : QStringLiteral("%.1n "), {fStats.ColumnAverages[std::size_t(col)]});
    }
    const int n = NumberAt(row);
    if (n == 0) return {};
    // The row belongs to n, but columns 6 to 13 look up their figures under the neighbours l and
    // u. A number is the lower neighbour of just one other, so LowerTimes at l already means "l
    // hit after n" and needs no second index.
    const int l = fStats.LowerAdjacent(n), u = fStats.UpperAdjacent(n);
    const int last = fStats.RangeLast(), first = fStats.RangeFirst();
    const auto& s = fStats;
    switch (col) {
    case 0: return NumberCellText(n);
    case 1: return blank(s.Value(s.GamesOut, n));
    case 2: return blank(s.Value(s.AdjHits, n));
    case 3: return blank(s.Value(s.AllHits, n));
    case 4: return percentCell(s.Value(s.AdjHits, n), s.Value(s.AllHits, n));
    // A number that was not followed by a neighbour within the range counts from the first
    // drawing. In a range from 101 to 200, a last time at 180 gives 20 and no such time gives 99.
    case 5: return blank(last - std::max(s.Value(s.AdjLast, n), first));
    case 6: return NumberCellText(l);
    case 7: return QString::number(s.Value(s.LowerTimes, l));
    // The whole is the hits of the neighbour l, not those of n: with 4 hits after n out of 40 hits
    // of l the cell shows 10.0%. Column 12 does the same for u.
    case 8: return percentCell(s.Value(s.LowerTimes, l), s.Value(s.AllHits, l));
    case 9: return blank(last - s.Value(s.LowerLast, l));
    case 10: return NumberCellText(u);
    case 11: return QString::number(s.Value(s.UpperTimes, u));
    case 12: return percentCell(s.Value(s.UpperTimes, u), s.Value(s.AllHits, u));
    case 13: return blank(last - s.Value(s.UpperLast, u));
    default: return {};
    }
}

QString TChartC::trackerText(int col, int row) const {
    const tHvh* h = History();
    if (row == 0) {
        switch (col) {
        case 0: return QStringLiteral("Draw #");
        case 1: return QStringLiteral("Date");
        case 2: return QStringLiteral("Day");
        case 3: return QStringLiteral("Numbers Drawn");
        case 4: return QStringLiteral("Adj");
        case 5: return Fmt(QStringLiteral("L-%d"), {fStats.InLastShort});
        case 6: return Fmt(QStringLiteral("L-%d"), {fStats.InLastLong});
        default: return {};
        }
    }
    // The footer is found through the row count and not through the number of drawings, so it
    // stays right when the range holds none.
    if (row == Grid->RowCount() - 1) {
        switch (col) {
        case 0: return QStringLiteral("Avg");
        case 1: return QStringLiteral("Date");
        case 2: return QStringLiteral("Day");
        case 3: return QStringLiteral("Numbers Drawn");
        case 4: return Fmt(QStringLiteral("%.1n"), {fStats.DrawAverage});
        case 5: return Fmt(QStringLiteral("%.1n"), {fStats.ShortAverage});
        case 6: return Fmt(QStringLiteral("%.1n"), {fStats.LongAverage});
        default: return {};
        }
    }
    const int d = DrawingAt(row);
    if (d == 0) return {};
    switch (col) {
    case 0: return blank(d);
    case 1: return QLocale().toString(h->DrawingDate(d), QLocale::ShortFormat);
    case 2: return QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::ShortFormat);
    case 3: {
        // These are the drawn numbers to set in bold. The loop below compares each number with the
        // list, so the order of the drawing is kept.
        const std::vector<int> bold = fStats.AdjacentNumbers(*h, d);
        // Positions count from 1. The limits in use are narrowed to the numbers and bonus numbers
        // of the game, which keeps the reads of the record below within its number fields.
        const auto [p1, p2] = std::pair(std::max(h->FirstPositionInUse(), 1),
                                        std::min(h->LastPositionInUse(), h->NumbersPlusBonus()));
        const std::uint8_t* rec = h->DrawingRecord(d);
        QString text;
        for (int p = p1; p <= p2; ++p) {
            const int n = rec[hvhrec::Numbers + p - 1];
            if (std::find(bold.begin(), bold.end(), n) != bold.end())
                text += Fmt(QStringLiteral("<b>%s</b>-"), {two(n)});
            else
                text += two(n) + QLatin1Char('-');
        }
        // The dash is added outside the bold tags, so the text ends in a plain dash whether or not
        // the last number is bold, and one chop is enough: "05-<b>12</b>-" becomes "05-<b>12</b>".
        if (text.endsWith(QLatin1Char('-'))) text.chop(1);
        return text;
    }
    // The three count columns use one method with different window lengths: the drawing alone,
    // then the short and the long group ending in it.
    case 4: return blank(fStats.AdjacentCount(d, 1));
    case 5: return blank(fStats.AdjacentCount(d, fStats.InLastShort));
    case 6: return blank(fStats.AdjacentCount(d, fStats.InLastLong));
    default: return {};
    }
}

QString TChartC::ProjectionText() const {
    const int size = int(std::lround(Grid->CellFont().pointSizeF()));
    // The second argument 8 asks for the total number of drawings with that count, the same figure
    // that column 8 of the grid shows. The arrow at the end of the text points at columns 11 to
    // 13, which tell what came next.
    const int k = fStats.LastDrawCount, times = fStats.Run(k, 8);
    return Fmt(QStringLiteral("<p width=\"1.5\"><font size=%d><BR><BR>Game %d had <font color=\"clblue\"><b>%d</b></font>"
                              "<font size=%d> Adjacent number%s.<BR>That happened %d time%s in the<BR>past and was "
                              "followed by <b>==></b></font></p>"),
               {size, fStats.RangeLast(), k, size, PluralS(k), times, PluralS(times)});
}

QString TChartC::analysisText(int col, int row) const {
    const int N = fStats.Analysed();
    if (row == 0) {
        if (col == 1) return QStringLiteral("<P align=\"center\">DRAWINGS IN A ROW</p>");
        if (col == 10) return QStringLiteral("<p align=\"center\">PROJECTION</p>");
        return {};
    }
    if (col == 10) return row == 1 ? ProjectionText() : QString();
    if (row == 1) {
        if (col == 0 || col == 11) return QStringLiteral("ADJ");
        if (col >= 1 && col <= 7) return Fmt(QStringLiteral("%dd "), {col});
        if (col == 8) return QStringLiteral("Total ");
        if (col == 9 || col == 13) return QStringLiteral("- % - ");
        if (col == 12) return QStringLiteral("TIMES ");
        return {};
    }
    // The two heading rows are taken off, so k is the count of adjacent numbers that the row
    // describes, from 0 to N.
    const int k = row - 2;
    if (k < 0 || k > N) return {};
    if (col == 0 || col == 11) {
        const QString text = k == 0 ? QStringLiteral("None") : QString::number(k);
        // The count that occurred in the range's last drawing is set in blue and bold in both ADJ
        // columns, so that its row can be matched with the projection text.
        if (k != fStats.LastDrawCount) return text;
        return QStringLiteral("<p align=\"center\"><font color=\"clblue\"><b>") + text +
               QStringLiteral("</b></font></p>");
    }
    // The grid column goes straight in as the second argument: 1 to 7 are the lengths of the runs
    // and 8 is the total. Moving a column here would change which figure is fetched.
    if (col >= 1 && col <= 8) return IntOrDash(fStats.Run(k, col)) + QLatin1Char(' ');
    // The share is taken of all drawings in the range, so 30 drawings out of 120 show 25.0%.
    if (col == 9) return Fmt(QStringLiteral("%.1f%% "), {SafeDivide(fStats.Run(k, 8) * 100.0, fStats.RangeCount())});
    if (col == 12) return blank(fStats.FollowersOf(k));
    if (col == 13)
        return PercentText(fStats.FollowersOf(N + 1), ftPercentSign, 1, fStats.FollowersOf(k)) + QLatin1Char(' ');
    return {};
}

// ---- Colours and alignment ------------------------------------------------------------------------------

void TChartC::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    // The selection is switched off for each cell, so the cursor does not paint over the colours
    // chosen below.
    look.selected = false;
    if (!fFilled || !Ready()) return;
    const int tab = tabset1->currentIndex();
    if (tab == 0) {
        const int n = NumberAt(row);
        if (n == 0 || row > Grid->LastDataRow()) return;
        // The columns with the neighbours look like the fixed column, because they too hold lotto
        // numbers. The early return keeps the row colour below from covering them.
        if (col == 6 || col == 10) {
            look.background = Grid->Colors().fixed;
            look.gradientTo = Grid->Colors().fixedTo;
            look.font = Grid->FixedFont();
            return;
        }
        // The row of a number that was in the range's last drawing takes the row colours from the
        // configuration. Column 0 is left out, as it is the fixed column; without a configuration
        // the cell keeps its usual look.
        if (col >= 1 && lastDrawingHolds(n)) {
            const tConfigData* cfg = ConfigData();
            if (!cfg) return;
            look.background = ui::ColorFromTColor(cfg->PickRowColor);
            look.gradientTo = ui::ColorFromTColor(cfg->PickRowColor2);
        }
        return;
    }
    if (tab == 2) {
        // The whole title row is navy, but white bold text is set only for the columns under the
        // titles, 1 to 7 and from 10 on. The unset second colour stops the gradient that the cell
        // would otherwise bring along.
        if (row == 0) {
            look.background = ui::ColorFromTColor(kNavy);
            look.gradientTo = QColor();
            if ((col >= 1 && col <= 7) || col >= 10) {
                look.textColor = Qt::white;
                look.font.setBold(true);
            }
        } else if (col == 10) {
            look.background = ui::ColorFromTColor(kLightYellow);
            look.gradientTo = QColor();
        }
    }
}

Qt::Alignment TChartC::GridGetAlignment(int col, int row) const {
    const Qt::Alignment centre = Qt::AlignCenter, right = Qt::AlignRight | Qt::AlignVCenter,
                        left = Qt::AlignLeft | Qt::AlignVCenter;
    switch (tabset1->currentIndex()) {
    case 0:
        if (col == 0 || col == 6 || col == 10) return centre;
        if (row == 1 && (col == 7 || col == 8 || col == 11 || col == 12)) return centre;
        return right;
    case 1:
        if (col == 3) return left;
        if (row == 0) return centre;
        return col == 1 || col == 2 || col == 4 ? centre : right;
    case 2:
        if (col == 0 || col == 11 || (row == 1 && (col == 9 || col == 13))) return centre;
        // The projection text fills one tall merged cell, so it starts at the top; its own line
        // breaks set the distance to the title.
        if (col == 10) return left | Qt::AlignTop;
        return right;
    default:
        return right;
    }
}

// ---- Clicks ---------------------------------------------------------------------------------------------

void TChartC::GridClickCell(int col, int row) {
    if (!fFilled || !fStats.Ready() || col < 0 || row < 0) return;
    const int tab = tabset1->currentIndex();
    if (tab == 0) {
        // Columns 0 to 5 span both heading rows, so a click in either row counts. For columns 6 to
        // 13 only row 1 sorts, because row 0 holds the group titles. numberGridHint uses the same
        // condition for its "Click here" lines, so the two must change together.
        const bool heading = (row <= 1 && col <= 5) || (row == 1 && col >= 6 && col <= 13);
        if (heading) {
            // A second click on the sorted column turns the direction round, and another column
            // starts at 1. As the number of rows stays the same, sorting and repainting are enough
            // and the grid is not filled again.
            if (col == fNumberSortColumn)
                fNumberSortDirection = -fNumberSortDirection;
            else
                fNumberSortColumn = col, fNumberSortDirection = 1;
            SortNumberRows();
            Grid->Invalidate();
            return;
        }
        const int n = NumberAt(row);
        if (n == 0 || row > Grid->LastDataRow()) return;
        // Three columns open a list of drawings: column 2 for both neighbours together, 7 for the
        // lower and 11 for the upper one. Clicks on other cells of a number row do nothing.
        const int l = fStats.LowerAdjacent(n), u = fStats.UpperAdjacent(n);
        if (col == 2)
            ShowAdjacentHitList(n, {l, u});
        else if (col == 7)
            ShowAdjacentHitList(n, {l});
        else if (col == 11)
            ShowAdjacentHitList(n, {u});
        return;
    }
    if (tab == 1 && row == 0 && col <= 6) {
        if (col == fDrawSortColumn)
            fDrawSortDirection = -fDrawSortDirection;
        else
            fDrawSortColumn = col, fDrawSortDirection = 1;
        SortDrawingRows();
        Grid->Invalidate();
    }
}

void TChartC::ShowAdjacentHitList(int n, const std::vector<int>& set) {
    const tHvh* h = History();
    // A hit here means that one drawing follows another, so at least two drawings are needed.
    if (!h || h->DrawingCount() <= 1) return;
    int hits = 0;
    const std::vector<int> list = fStats.AdjacentHitList(*h, n, set, hits);
    // Sorting and removing repeats gives the neighbours in rising order and names each once. For
    // number 1 of 49 the set 49 and 2 becomes "02-49"; in a game so small that both neighbours are
    // the same number, it would appear a single time.
    std::vector<int> sorted = set;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList parts;
    for (int s : sorted)
        parts << two(s);
    const QString setText = parts.join(QLatin1Char('-'));
    QString named = QStringLiteral("#") + setText;
    // Only the first dash is replaced, which is enough because GridClickCell passes at most two
    // neighbours. Number 1 of 49 with 5 hits gets the caption "5 Hits with #02 or #49 after #01",
    // while the group passed on is "02-49-01".
    if (const int dash = int(named.indexOf(QLatin1Char('-'))); dash >= 0) named.replace(dash, 1, QStringLiteral(" or #"));
    const QString caption = Fmt(QStringLiteral("%d Hits with %s after #%.2d"), {hits, named, n});
    ShowHitWithGroup(list, setText + QLatin1Char('-') + two(n), caption);
    // Showing the hit list may put its window in front; these two calls bring the chart back on
    // top.
    raise();
    activateWindow();
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChartC::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    if (!fFilled || !h || !h->IsLoaded() || !fStats.Ready() || col < 0 || row < 0) return {};
    switch (tabset1->currentIndex()) {
    case 0:
        return numberGridHint(col, row);
    case 1:
        return trackerHint(col, row);
    case 2:
        return analysisHint(col, row);
    default:
        return {};
    }
}

// The "Since" hints: the drawings back to the last time, or that it never happened in the range.
QString TChartC::sinceText(int n, int lastHit, const QString& format, int other) const {
    // The format must fit the call: with other above 0 it takes five values, beginning with the
    // neighbour, and otherwise four, beginning with n. A last hit in drawing 180 of a range ending
    // at 200 reads as 20 drawings ago. A last hit of 0 means none, so there is no date to look up.
    const tHvh* h = History();
    const int last = fStats.RangeLast();
    if (lastHit == 0) return {};
    return other > 0 ? Fmt(format, {other, n, last - lastHit, lastHit, h->DrawingDateText(lastHit)})
                     : Fmt(format, {n, last - lastHit, lastHit, h->DrawingDateText(lastHit)});
}

QString TChartC::numberGridHint(int col, int row) const {
    const tHvh* h = History();
    const int H = fStats.Highest();
    const bool heading = (row <= 1 && col <= 5) || (row == 1 && col >= 6 && col <= 13);
    if (heading) {
        QString text;
        switch (col) {
        case 0: text = QStringLiteral("Lotto numbers for each row."); break;
        case 1: text = QStringLiteral("How many drawings each number has currently missed."); break;
        case 2:
            text = Fmt(QStringLiteral("How many times the lotto number was followed by a number adjacent to it (1 above "
                                      "or 1 below).(i.e. The highest number and the lowest are considered adjacent to "
                                      "each other so in %s, #01 is above #%.2d  and #%.2d is below #01.)"),
                       {h->GameName(), H, H});
            break;
        case 3: text = QStringLiteral("The total hits of each number."); break;
        case 4: text = QStringLiteral("The percentage of Adjacent to Total hits for each lotto number."); break;
        case 5:
            text = QStringLiteral("How many drawings have happened since the most recent time the number was followed "
                                  "by one of it's sellidor.");
            break;
        case 6: text = QStringLiteral("Lotto numbers of the Sellidor one BELOW the number on the row."); break;
        case 7: text = QStringLiteral("The number of times the Low Adjacent number followed the number on the row."); break;
        case 8:
            text = QStringLiteral("The percentage of times the Low Adjacent number followed the number on that line.");
            break;
        case 9:
            text = QStringLiteral("The number of drawings that happened since the last time the number was followed by "
                                  "it's LOWER adjacent number.");
            break;
        case 10: text = QStringLiteral("Lotto numbers of the Adjacent number one ABOVE the number on the row."); break;
        case 11: text = QStringLiteral("The number of times the high adjacent number followed the number on the row."); break;
        case 12:
            text = QStringLiteral("The percentage of times the upper Adjacent number followed the number on the row.");
            break;
        default:
            text = QStringLiteral("The number of drawings that happened since the last time the number was followed by "
                                  "it's UPPER Adjacent number.");
            break;
        }
        // The closing line follows the current sort, as a click does: the sorted column would be
        // reversed and the others would be sorted by.
        return text + (col == fNumberSortColumn ? QStringLiteral("\n\nClick here to reverse the sort of this column.")
                                                : QStringLiteral("\n\nClick here to sort by this column."));
    }
    if (row == H + 2) {
        static const char* const footer[14] = {
            "This row shows the averages of each column.", "Average Games Out.", "Average hits as an adjacent number.",
            "Average total hits of each number.", "Average percentage of ADJ hits to total hits.",
            "Average drawings missed between hits as an adjacent number.", "", "Average hits as lower adjacent number.",
            "Average percentage of lower ADJ hits to total hits.",
            "Average drawings missed between hits as a low adjacent number.", "",
            "Average hits as upper adjacent number.", "Average percentage of Upper AJD hits to total hits.",
            "Average drawings missed between hits as an Upper adjacent number."};
        return col < 14 ? QString::fromLatin1(footer[col]) : QString();
    }
    const int n = NumberAt(row);
    if (n == 0) return {};
    const auto& s = fStats;
    const int l = s.LowerAdjacent(n), u = s.UpperAdjacent(n), last = s.RangeLast();
    switch (col) {
    case 0: {
        QString text = Fmt(QStringLiteral("This shows the adjacent information for lotto number %.2d."), {n});
        // The marks are looked for in the plain text, because letters and signs inside the markup
        // tags must not count as marks.
        const QString cell = ui::MarkupToPlain(NumberCellText(n));
        if (cell.contains(QLatin1Char('*')))
            text += Fmt(QStringLiteral("\n\nThe asterisk indicates #%.2d is a Qindle Pick number for this chart."), {n});
        if (cell.contains(QLatin1Char('+')))
            text += Fmt(QStringLiteral("\n\nThe + sign indicates #%.2d came in in drawing %d which follows the last "
                                       "drawing in the current range."),
                        {n, last + 1});
        if (cell.contains(QLatin1Char('x')))
            text += Fmt(QStringLiteral("\n\nThe x indicates #%.2d was in drawing %d, last drawing in the current range."),
                        {n, last});
        return text;
    }
    case 1: return Fmt(QStringLiteral("#%.2d is currently out %d drawings."), {n, s.Value(s.GamesOut, n)});
    case 2:
        return Fmt(QStringLiteral("#%.2d was followed %d times by one of it's upper or lower SELLIDOR.\n\nClick to see "
                                  "the %d drawings with #%.2d follow by it's sellidor #%.2d or #%.2d."),
                   {n, s.Value(s.AdjHits, n), s.Value(s.AdjHits, n), n, u, l});
    case 3: return Fmt(QStringLiteral("#%.2d hit a total of %d times."), {n, s.Value(s.AllHits, n)});
    case 4:
        return Fmt(QStringLiteral("#%.2d was followed by an adjacent number %.1n%% of the time."),
                   {n, SafeDivide(s.Value(s.AdjHits, n) * 100.0, s.Value(s.AllHits, n))});
    case 5: {
        // Zero means that it has not happened in the range. It is caught here to give a sentence
        // of its own, since sinceText would return an empty hint.
        const int at = s.Value(s.AdjLast, n);
        if (at == 0)
            return Fmt(QStringLiteral("#%.2d was not followed by an adjacent number in the current range."), {n});
        return sinceText(n, at,
                         QStringLiteral("#%.2d was last followed by an adjacent number %d drawings ago in drawing %d "
                                        "on %s."),
                         0);
    }
    case 6:
    case 10:
        return Fmt(col == 6 ? QStringLiteral("The next three columns show how often Lower Adjacent Number #%.2d hit "
                                             "after number #%.2d")
                            : QStringLiteral("The next three columns show how often Upper Adjacent Number #%.2d hit "
                                             "after number #%.2d"),
                   {col == 6 ? l : u, n});
    case 7:
        return Fmt(QStringLiteral("Lower Adjacent Number #%.2d hit %d times after #%.2d.\n\nClick to see the drawings "
                                  "with #%.2d followed by #%.2d."),
                   {l, s.Value(s.LowerTimes, l), n, n, l});
    case 11:
        return Fmt(QStringLiteral("Upper Adjacent Number #%.2d hit %d times after #%.2d.\n\nClick to see the drawings "
                                  "with #%.2d followed by #%.2d."),
                   {u, s.Value(s.UpperTimes, u), n, n, u});
    case 8:
        // As in the grid, the percentage is a share of the neighbour's own hits, which is why the
        // hits of l and not those of n close the sentence.
        return Fmt(QStringLiteral("Lower adjacent number #%.2d followed #%.2d in %.1n%% of it's %d hits."),
                   {l, n, SafeDivide(s.Value(s.LowerTimes, l) * 100.0, s.Value(s.AllHits, l)), s.Value(s.AllHits, l)});
    case 12:
        return Fmt(QStringLiteral("Upper adjacent number #%.2d followed #%.2d in %.1n%% of it's %d hits."),
                   {u, n, SafeDivide(s.Value(s.UpperTimes, u) * 100.0, s.Value(s.AllHits, u)), s.Value(s.AllHits, u)});
    case 9:
    case 13: {
        const bool lower = col == 9;
        // The two Since columns differ only in the neighbour and in the table with its last hit,
        // so both are picked once here and the rest is shared.
        const int a = lower ? l : u, at = s.Value(lower ? s.LowerLast : s.UpperLast, a);
        if (at == 0)
            return Fmt(lower ? QStringLiteral("Lower adjacent number #%.2d has not hit after #%.2d in the current range.")
                             : QStringLiteral("Upper adjacent number #%.2d has not hit after #%.2d in the current range."),
                       {a, n});
        return sinceText(n, at,
                         lower ? QStringLiteral("Lower adjacent number #%.2d last hit after #%.2d, %d drawings back in "
                                                "drawing %d on %s.")
                               : QStringLiteral("Upper adjacent number #%.2d last hit after #%.2d, %d drawings back in "
                                                "drawing %d on %s."),
                         a);
    }
    default:
        return {};
    }
}

// Heading hint of a window column: one line per sum from the lowest to the highest that occurred.
QString TChartC::windowHeadingHint(int len, const std::vector<std::int32_t>& hist, bool fromBottom) const {
    const int N = fStats.Analysed();
    const int count = fStats.RangeCount();
    // The list runs at least up to N. The search comes down from the largest possible sum, len *
    // N, or from the end of the table if that is shorter. With 5 drawings of 6 numbers it starts
    // at 30; if 11 is the highest sum that occurred, the list ends at 11.
    int top = N;
    for (int k = std::min(len * N, int(hist.size()) - 1); k > N; --k)
        if (tChartCStats::At(hist, k) != 0) {
            top = k;
            break;
        }
    int bottom = 0;
    // For the long window the list also skips the sums below the first one that occurred: with
    // sums from 7 to 19 it begins at 7 instead of 0. If nothing occurred below the top, the list
    // has that one line.
    if (fromBottom) {
        bottom = top;
        for (int k = 0; k < top; ++k)
            if (tChartCStats::At(hist, k) != 0) {
                bottom = k;
                break;
            }
    }
    QString text = Fmt(QStringLiteral("Sellidor in %d drawings.\n"), {len});
    for (int k = bottom; k <= top; ++k)
        text += Fmt(QStringLiteral("\n%d Sellidor - %d times (%.1n%%)."),
                    {k, tChartCStats::At(hist, k), SafeDivide(tChartCStats::At(hist, k) * 100.0, count)});
    return text;
}

QString TChartC::trackerHint(int col, int row) const {
    const tHvh* h = History();
    const auto& s = fStats;
    const int count = s.RangeCount();
    if (row == 0) {
        QString text;
        if (col == 4) {
            text = QStringLiteral("Sellidor in the drawing.\n");
            // A single drawing can hold no more adjacent numbers than are analysed, so this list
            // has a fixed end and needs no search like the one in windowHeadingHint.
            for (int k = 0; k <= s.Analysed(); ++k)
                text += Fmt(QStringLiteral("\n%d Sellidor - %d times (%.1n%%)."),
                            {k, s.Hist(k), SafeDivide(s.Hist(k) * 100.0, count)});
        } else if (col == 5) {
            // The short window lists from 0, the long one from its lowest sum that occurred, which
            // keeps the longer list from opening with empty lines.
            text = windowHeadingHint(s.InLastShort, s.ShortSumHist, false);
        } else if (col == 6) {
            text = windowHeadingHint(s.InLastLong, s.LongSumHist, true);
        }
        if (col >= 4 && col <= 6) text += QLatin1Char('\n');
        return text + (col == fDrawSortColumn ? QStringLiteral("Click here to reverse the sort.")
                                              : QStringLiteral("Click here to sort by this column."));
    }
    // The footer row has no drawing, so it ends here without a hint.
    const int d = DrawingAt(row);
    if (d == 0) return {};
    const int A = s.AdjacentCount(d, 1);
    if (col == 3) {
        if (A == 0) return QStringLiteral("This drawing had no Sellidor.");
        QStringList bold;
        for (int n : s.AdjacentNumbers(*h, d))
            bold << two(n);
        QString text = Fmt(QStringLiteral("The bold number%s shown, %s, %s the Adjacent number%s in this drawing."),
                           {PluralS(A), bold.join(QStringLiteral(" and ")),
                            A == 1 ? QStringLiteral("is") : QStringLiteral("are"), PluralS(A)});
        const int H = s.Highest();
        QString notes;
        // The highest number and 01 count as neighbours, which is not plain from the digits. With
        // 49 numbers, 01 in this drawing after 49 in the one before explains why 01 is bold; the
        // second test covers 49 after 01.
        if (h->DrawingHasNumber(1, d) && h->DrawingHasNumber(H, d - 1))
            notes += Fmt(QStringLiteral("01 is Upper adjacent to %.2d here. "), {H});
        if (h->DrawingHasNumber(H, d) && h->DrawingHasNumber(1, d - 1))
            notes += Fmt(QStringLiteral("%.2d is Lower adjacent to 01 here. "), {H});
        if (!notes.isEmpty()) text += QStringLiteral("\n\n") + notes;
        return text;
    }
    if (col == 4) {
        const int times = s.Hist(A);
        return Fmt(QStringLiteral("Drawing %d had %d Adjacent number%s. This happened %d time%s = %.1n%% of the time."),
                   {d, A, PluralS(A), times, PluralS(times), SafeDivide(times * 100.0, count)});
    }
    if (col == 5 || col == 6) {
        const int len = col == 5 ? s.InLastShort : s.InLastLong;
        // The sum covers the window that ends in this drawing, as the cell does, and is then
        // looked up in the histogram of the same window. Length and histogram must both come from
        // the same column.
        const int sum = s.AdjacentCount(d, len);
        const int times = tChartCStats::At(col == 5 ? s.ShortSumHist : s.LongSumHist, sum);
        return Fmt(QStringLiteral("The %d drawings ending in %d had a total of %d Adjacent number%s. This happened %d "
                                  "time%s = %.1n%% of the time."),
                   {len, d, sum, PluralS(sum), times, PluralS(times), SafeDivide(times * 100.0, std::max(0, count - len))});
    }
    return {};
}

QString TChartC::analysisHint(int col, int row) const {
    const auto& s = fStats;
    if (row == 0)
        return col > 9 ? QStringLiteral("This part shows how many sellidor were in the last drawing and the frequencies "
                                        "of what followed in past drawings.")
                       : QStringLiteral("This part of the chart shows how the same number of sellidor have repeated "
                                        "in multiple drawings.");
    // The headings have fixed texts except for columns 2 to 7, which share one sentence with the
    // run length written as a word.
    if (row == 1) {
        switch (col) {
        case 0:
            return QStringLiteral("This column shows how many sellidor, from none up to all the numbers in the drawing "
                                  "are described on that row.");
        case 1:
            return QStringLiteral("This column shows how many drawings had exactly ONE adjacent number followed by a "
                                  "drawing that had a different number.");
        case 8:
            return QStringLiteral("This column shows the total number of DRAWINGS that had the number of Sellidor "
                                  "identified by the row, regardless of whether they were in-a-row or not.");
        case 9:
            return QStringLiteral("This column shows the percentage of DRAWINGS that had the number of Sellidor "
                                  "identified by the row.");
        case 10: return QStringLiteral("This shows how many Sellidor were in the current drawing.");
        case 11:
            return QStringLiteral("This column identifies how many Sellidor were in the drawing after the number in the "
                                  "current drawing.");
        case 12: return QStringLiteral("This column shows how many times each possible result followed the current drawing.");
        case 13: return QStringLiteral("This column shows the percentage of that result compared to all possible results.");
        default:
            if (col >= 2 && col <= 7)
                return Fmt(QStringLiteral("This column shows how many drawings repeated the same number of Sellidor %s "
                                          "times in-a-row followed by a drawing with a different number of Sellidor."),
                           {NumberWord(col).toUpper()});
            return {};
        }
    }
    const int k = row - 2;
    if (k < 0 || k > s.Analysed()) return {};
    // The figures are read back from the text the cell shows, so hint and cell agree. A change to
    // the format in analysisText therefore reaches these sentences too, above all the dash that
    // stands there for zero.
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int E = ParseLooseInteger(cell);
    const int lastCount = s.LastDrawCount;
    const QString kText = FormatIntegerEx(k, fiZeroAsNo).trimmed();
    switch (col) {
    case 0:
        return Fmt(QStringLiteral("The next 9 columns on this row show information about drawings which had %s Adjacent "
                                  "number%s."),
                   {upperWord(k), PluralS(k)});
    case 8:
        return Fmt(QStringLiteral("%s Drawings with %s Adjacent Number%s have happened."),
                   {E == 0 ? QStringLiteral("NO") : QString::number(E), k == 0 ? QStringLiteral("NO") : NumberWord(k),
                    PluralS(k)});
    case 9:
        return Fmt(QStringLiteral("%s of all drawings have had %s Adjacent number%s."),
                   {cell, k == 0 ? QStringLiteral("NO") : QString::number(k), PluralS(k)});
    case 12:
        return Fmt(QStringLiteral("%s Adjacent Number%s followed drawings with %d Adjacent number%s, %d time%s."),
                   {kText, PluralS(k), lastCount, PluralS(lastCount), E, PluralS(E)});
    case 13:
        return Fmt(QStringLiteral("%s Adjacent Number%s followed drawings with %d Adjacent Number%s, in %s of all "
                                  "drawings."),
                   {kText, PluralS(k), lastCount, PluralS(lastCount), cell});
    default:
        // The sentence is put together from the run length and the count in the cell. For k = 2 in
        // column 3 with a count of 4 it says that drawings with TWO adjacent numbers have hit
        // THREE times in a row, ", 4 times". A count of 0 puts in "never" and drops the ending.
        if (col >= 1 && col <= 7)
            return Fmt(QStringLiteral("Drawings with %s Adjacent number%s have%s hit %s followed by a different number of "
                                      "Sellidor%s."),
                       {upperWord(k), PluralS(k), E == 0 ? QStringLiteral(" never") : QString(),
                        col == 1 ? QStringLiteral("in a single drawing") : upperWord(col) + QStringLiteral(" times in-a-row"),
                        E > 0 ? Fmt(QStringLiteral(", %d time%s"), {E, PluralS(E)}) : QString()});
        return {};
    }
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartC::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    // The graph has a print path of its own and does not use the dialog flag; the tabs below it
    // print the grid with their caption as the title.
    if (tab >= 3) {
        PrintGraphTab();
        return;
    }
    switch (tab) {
    case 0:
        PrintGridTab(QString::fromUtf8(kTabCaptions[0]), QStringLiteral("C"), true, showDialog != 0);
        break;
    case 1:
        // The tracker passes a step that widens column 3, the drawn numbers, by one nineteenth on
        // paper: a width of 380 becomes 400. The multiplication comes first, so whole numbers lose
        // as little as possible.
        PrintGridTab(
            QString::fromUtf8(kTabCaptions[1]), QStringLiteral("C1"), true, showDialog != 0,
            [](thvp& job) { job.SetPrintColWidth(3, job.PrintColWidth(3) * 20 / 19); }, 2, History());
        break;
    default:
        PrintGridTab(QString::fromUtf8(kTabCaptions[2]), QStringLiteral("C2"), true, showDialog != 0);
        break;
    }
}
