// Chart B: creation, captions and the two dialogs, the five grids with their texts, colours, sorting and
// hints, the cumulative graph, and printing.
#include "fmChartB.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uHitStats.h"
#include "fmPrintReady.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

// This object's constructor runs during static initialization and hands over a factory under chart
// number 11, the same number FormCreate passes to SetTabsetTag. Each call of the lambda makes a
// new form, so nothing of the chart exists until it is asked for.
const tChartRegistration registration(11, [] { return new TChartB; });

// The open chart B, owner of its dialogs.
TChartB* ChartBForm = nullptr;

// The rows clicked last on tabs B2 and B4.
int RowClickedB2 = 0;
// Both variables start at 0, the heading row, which is not a highlightable row, so the first click
// on a body row switches its highlight on. They live outside the form and keep their value when a
// chart is closed.
int RowClickedB4 = 0;

// Indexed by tab number: each tab reads and stores its settings under its own section. The order
// must stay that of the caption tables below and of the switch in FillGrid.
const char* const kSections[6] = {"chartb", "chartb1", "chartb2", "chartb3", "chartb4", "chartb5"};
// Short captions stand on the tabs in the background, long ones on the tab in front. The entry for
// tab 1 is a starting text that UpdateInLastCaptions replaces once the In-Last value is known.
const char* const kShortCaptions[6] = {"B. Parvance", "B1. Ombrine", "B2. Harrowel",
                                       "B3. Analysis", "B4. Games Out", "B5. Graph"};
const char* const kLongCaptions[6] = {"B. Parvance of History\u00ae", "B1. Ombrine\u2122", "B2. Harrowel\u2122",
                                      "B3. L5 Analysis/Projection", "B4. Games Out Report",
                                      "B5. Games Out Cumulative Graph"};
// The number of games-out rows applies to both B1 and B2 but is stored once, under the section of
// B2.
const QString kHistorySection = QStringLiteral("chartb2");
constexpr int kDefaultRows = 5;
// Upper bound for a row count typed into the dialog of acGameBackExecute. A count read from the
// settings goes through tChartBStats::ClampRows instead.
constexpr int kMaxRowsDialog = 1995;

QString sectionOf(int tab) {
    // The clamp keeps the table access in bounds: a tab of -1, which QTabBar reports when nothing
    // is selected, gives the section of tab 0, and 7 would give that of tab 5.
    return QString::fromLatin1(kSections[std::clamp(tab, 0, 5)]);
}

QString nl2() {
    return QStringLiteral("\n\n");
}

// Changes the two background colours and leaves font, text colour and selection as they were. The
// values have blue in the high byte, so 0xFFFF is yellow and 0xFF0000 blue.
void gradient(ui::CellLook& look, std::uint32_t from, std::uint32_t to) {
    look.background = ui::ColorFromTColor(from);
    look.gradientTo = ui::ColorFromTColor(to);
}

// The height of a line of text in the font.
int lineHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

// Width in pixels of the text as plain characters. The fill functions pass it sample texts padded
// with wide letters or # to reserve room; markup must not be passed, because its tags would be
// measured too.
int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

// Sets up the menu actions and grid callbacks but computes nothing. The callbacks may be called as
// soon as the grid paints, so the functions behind them test fFilled or read state that is valid
// on an unfilled chart; data arrives with FormCreate.
TChartB::TChartB() {
    // The three actions are children of the form and go with it. The texts of the two In-Last
    // actions are replaced on each FillGrid, so code that looks an action up should use the object
    // name, which stays the same.
    acChangeL50 = new QAction(QStringLiteral("Change IN-L5"), this);
    acChangeL50->setObjectName(QStringLiteral("ChangeINL51"));
    acChangeL75 = new QAction(QStringLiteral("Change IN-L10"), this);
    acChangeL75->setObjectName(QStringLiteral("ChangeINL101"));
    acGameBack = new QAction(QStringLiteral("Change Games-Out Rows"), this);
    acGameBack->setObjectName(QStringLiteral("ChangeGamesOutRows1"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acChangeL50);
    PopupMenu1->addAction(acChangeL75);
    PopupMenu1->addAction(acGameBack);
    connect(acChangeL50, &QAction::triggered, this, [this] { acChangeL50Execute(); });
    connect(acChangeL75, &QAction::triggered, this, [this] { acChangeL75Execute(); });
    connect(acGameBack, &QAction::triggered, this, [this] { acGameBackExecute(); });

    // Tab B3 is left out because fillTabB3 stores its texts in the cells. Asking displayText there
    // would return an empty string and wipe the stored text from the display.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) {
        if (tabset1->currentIndex() != 3) text = displayText(col, row);
    };
    Grid->OnGetAlignment = [this](int col, int row) { return alignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { cellLook(col, row, look); };
    Grid->OnGetCellBorder = [this](int col, int row, ui::CellBorder& border) { cellBorder(col, row, border); };
    Grid->OnGetHint = [this](int col, int row) { return GridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // The double click is wired for the whole grid, but the handler returns at once on tabs other
    // than B2, so elsewhere it has no effect.
    Grid->OnDblClickCell = [this](int col, int row) { GridClickCellB2(col, row); };
}

// ---- Creation and teardown ------------------------------------------------------------------------------

void TChartB::FormCreate() {
    setProperty("helpContext", 11101);
    fFilled = false;
    tConfigData* cfg = ConfigData();
    // The hit statistics belong to the configuration and are borrowed here. They may be null or
    // belong to another history, so Recalc and skipsAt compare fHits->History() with the current
    // history before using them.
    fHits = cfg ? cfg->HitStats() : nullptr;
    // Adding the first tab to a QTabBar already changes its current index. The hook stays off
    // until the tabs stand and tab 0 is selected, so that tabset1Changed does not fill the grid
    // before there are statistics.
    HookTabChange(false);
    SetTabsetTag(11);
    TChartForm::FormCreate();
    ChartBForm = this;
    for (int i = 0; i < 6; ++i) {
        fShortCaptions[std::size_t(i)] = QString::fromUtf8(kShortCaptions[i]);
        fLongCaptions[std::size_t(i)] = QString::fromUtf8(kLongCaptions[i]);
        tabset1->addTab(QString());
        // Tab 0 gets its long caption at once because it will be the tab in front; the other five
        // start with the short one.
        SetTabCaption(i, i == 0 ? fLongCaptions[0] : fShortCaptions[std::size_t(i)]);
    }
    // -1 means that no tab has been shown yet. With it tabset1Changed has no old caption to put
    // back, and the first FillGrid does not save a grid look that belongs to no tab.
    fShown = -1;
    tabset1->setCurrentIndex(0);
    HookTabChange(true);

    fStats.GamesOutRows = tChartBStats::ClampRows(
        cfg ? cfg->GetInteger(kHistorySection, QStringLiteral("showouts"), kDefaultRows) : kDefaultRows);
    // One sort column and one direction for each of the tabs B, B1 and B2, indexed by tab number.
    // Column 0 ascending is the natural order; 1 stands for ascending and -1 for descending.
    fSortCol = {0, 0, 0};
    fSortDir = {1, 1, 1};
    // Recalc fills the grid only when Ready() is true, so this has to come before the Recalc at
    // the end of the function.
    SetReady(true);
    // The window lengths are kept per lottery, under the base name of the history. A missing entry
    // reads as 0, which stands for the default of that window. They must be set before Recalc,
    // which computes with them.
    if (cfg) {
        fStats.ShortInLast = tChartBStats::ClampInLast(cfg->GetInteger(HistoryBaseName(), QStringLiteral("inl50"), 0));
        fStats.LongInLast = tChartBStats::ClampInLast(cfg->GetInteger(HistoryBaseName(), QStringLiteral("inl75"), 0));
    }
    Recalc();
}

// The row count is saved here and not when it is changed. The base class is torn down last, after
// the chart has dropped its sort orders.
void TChartB::FormDestroy() {
    if (tConfigData* cfg = ConfigData())
        cfg->SetInteger(kHistorySection, QStringLiteral("showouts"), fStats.GamesOutRows, kDefaultRows);
    fDrawOrder.clear();
    fDrawInRangeOrder = false;
    fStatsOrder.clear();
    fDueOrder.clear();
    // Another chart B may have been opened since, and then the pointer belongs to that one; it is
    // cleared only when it still points to this form.
    if (ChartBForm == this) ChartBForm = nullptr;
    TChartForm::FormDestroy();
}

// ---- Captions and dialogs -------------------------------------------------------------------------------

void TChartB::UpdateInLastCaptions() {
    // With an In-Last value of 5, tab 1 becomes "B1. L5 Stats" in both forms and the long caption
    // of tab 3 "B3. L5 Analysis/Projection". The short caption of tab 3 carries no number and
    // stays. Whichever form is due is then put on the two tabs again, depending on which tab is in
    // front.
    const int N = fStats.ShortInLast;
    fShortCaptions[1] = fLongCaptions[1] = Fmt(QStringLiteral("B1. L%d Stats"), {N});
    fLongCaptions[3] = Fmt(QStringLiteral("B3. L%d Analysis/Projection"), {N});
    const int current = tabset1->currentIndex();
    for (int i : {1, 3})
        SetTabCaption(i, i == current ? fLongCaptions[std::size_t(i)] : fShortCaptions[std::size_t(i)]);
}

// One dialog serves both windows: true edits the long one, stored as "inl75", false the short one,
// stored as "inl50". Despite these key names the lengths are free values between 0 and kMaxInLast.
void TChartB::ChangeInLast(bool longWindow) {
    // This is a reference into fStats, so the assignment after the dialog changes the statistics'
    // own setting. Until then the value stays untouched, and a cancelled dialog leaves nothing to
    // undo.
    std::int32_t& value = longWindow ? fStats.LongInLast : fStats.ShortInLast;
    const int kept = longWindow ? fStats.DefaultLongInLast : fStats.DefaultShortInLast;
    QString text = FormatInteger(value);
    // Refused with the reason, the dialog staying open: no number, one out of bounds, or a short window
    // longer than the long one (0 stands for the window's default).
    const tInputCheck check = [this, longWindow](const QString& entered) -> tInputRefusal {
        const QString caption = QStringLiteral("Invalid In-Last Value");
        const int v = ParseLooseInteger(entered);
        // Whether there is a number at all is tested separately, because 0 is a valid entry and
        // the parsed value alone need not tell it from text without digits.
        if (!InputHasNumber(entered) || v < 0 || v > tChartBStats::kMaxInLast)
            return {caption, Fmt(QStringLiteral("The In-Last value must be between 0 and %d."),
                                 {tChartBStats::kMaxInLast})};
        const tChartBStats& s = fStats;
        // Works out both window lengths as they would be after the change, putting the default in
        // place of an entered 0. With a long window of 10, a short entry of 12 gives 12 and 10 and
        // is refused, while 10 passes because equal lengths are allowed.
        const int shortN = longWindow ? s.ShortInLast : (v != 0 ? v : s.DefaultShortInLast);
        const int longN = longWindow ? (v != 0 ? v : s.DefaultLongInLast) : s.LongInLast;
        // A length of 0 at this point is an unset window, so there is nothing to compare and the
        // entry is accepted.
        if (shortN > 0 && longN > 0 && shortN > longN)
            return {caption, Fmt(longWindow ? QStringLiteral("The long In-Last window (L-%d) cannot be shorter "
                                                             "than the short one (L-%d).")
                                            : QStringLiteral("The short In-Last window (L-%d) cannot be longer "
                                                             "than the long one (L-%d)."),
                                 {longWindow ? longN : shortN, longWindow ? shortN : longN})};
        return {};
    };
    const int answer = ExecuteInputForm(ChartBForm ? ChartBForm : this, QStringLiteral("Change How Many Games Back"),
                                        Fmt(QStringLiteral("New In-Last value (Default = %d)"), {kept}), text,
                                        QStringLiteral("Always use for this lottery."), check);
    // The answer 0 leaves everything as it was. With -1 the value is also written to the settings
    // of this lottery; with other answers it holds only for the chart that is open.
    if (answer == 0) return;
    const int v = ParseLooseInteger(text);
    value = v;
    if (answer == -1)
        if (tConfigData* cfg = ConfigData())
            cfg->SetInteger(HistoryBaseName(), longWindow ? QStringLiteral("inl75") : QStringLiteral("inl50"), v, 0);
    // Recalc sets the captions again after computing, but it returns early when there is no
    // history; this call covers that case.
    UpdateInLastCaptions();
    Recalc();
}

// No check is passed to the dialog, so a number out of bounds closes it and is dropped without a
// message: 4 and 1996 change nothing, 5 and 1995 are taken. The accepted value reaches the
// settings in FormDestroy.
void TChartB::acGameBackExecute() {
    QString text = QString::number(fStats.GamesOutRows);
    if (ExecuteInputForm(ChartBForm ? ChartBForm : this, QStringLiteral("Games-Out Rows to Show"),
                         Fmt(QStringLiteral("Enter New Rows to show ( 5 to %d)"), {kMaxRowsDialog}), text,
                         QString()) == 0)
        return;
    const int v = ParseLooseInteger(text);
    if (v < 5 || v > kMaxRowsDialog) return;
    fStats.GamesOutRows = v;
    Recalc();
}

// ---- Recomputation and filling --------------------------------------------------------------------------

void TChartB::Recalc() {
    // Without a history the old statistics and the grid stay as they are. Otherwise the order is
    // statistics, captions, grid, since the captions and the grid both read what the statistics
    // have just computed.
    tHvh* h = History();
    if (!h) return;
    // The shared hit statistics are used only if they were made for this very history. Otherwise a
    // temporary THitStats is built; it lives until the call returns, so fStats must not keep a
    // reference to it.
    if (fHits && fHits->History() == h)
        fStats.Recalc(*h, *fHits);
    else
        fStats.Recalc(*h, THitStats(h));
    UpdateInLastCaptions();
    // Ready() holds back the filling until FormCreate has built the tabs and loaded the settings.
    if (Ready()) FillGrid();
}

void TChartB::RefreshView() {
    TChartForm::RefreshView();
    // A chart that has not been filled, or is just being filled, is left alone; refilling it from
    // here would start a second pass over the same grid.
    if (fFilled) FillGrid();
}

void TChartB::tabset1Changed() {
    // fShown still names the tab being left, because FillGrid updates it later. Its caption
    // therefore has to be shortened before FillGrid is called.
    if (fShown >= 0) SetTabCaption(fShown, fShortCaptions[std::size_t(fShown)]);
    const int tab = tabset1->currentIndex();
    SetTabCaption(tab, fLongCaptions[std::size_t(tab)]);
    FillGrid();
}

void TChartB::saveGridLook(int tab) {
    tConfigData* cfg = ConfigData();
    // Only tabs B and B4 keep their grid look here; -1, the value before the first fill, fails the
    // same test. The function reads the switches as they stand now, so it must run while they
    // still belong to the given tab.
    if (!cfg || (tab != 0 && tab != 4)) return;
    const QString section = sectionOf(tab);
    cfg->SetBool(section, QStringLiteral("horzlines"), HorzLinesOn(), false);
    cfg->SetBool(section, QStringLiteral("vertlines"), VertLinesOn(), true);
    cfg->SetBool(section, QStringLiteral("gridbands"), BandsOn(), true);
}

// Saves the look of the old tab, switches to the section of the new one, sets the controls and
// menu, and then calls the fill function of the tab. fFilled is false meanwhile, which makes
// displayText and GridHint return empty texts and the click handlers do nothing.
void TChartB::FillGrid() {
    fFilled = false;
    // With no tab selected QTabBar reports -1, which is treated as tab 0.
    const int tab = std::max(0, tabset1->currentIndex());
    // Must come before SetSection and the base class fill, which move on to the new tab; after
    // them the switches might no longer describe the tab that is being left. On a refill of the
    // same tab it saves that tab's own look.
    saveGridLook(fShown);
    SetSection(sectionOf(tab));
    TChartForm::FillGrid();
    fShown = tab;
    // Grid and graph take turns: tabs 0 to 4 use the grid, tab 5 the graph.
    Grid->setVisible(tab <= 4);
    ShowGraphControls(false);
    peGraph1->setVisible(tab == 5);
    acChangeL50->setText(QStringLiteral("Change IN-L") + FormatInteger(fStats.ShortInLast));
    acChangeL75->setText(QStringLiteral("Change IN L") + FormatInteger(fStats.LongInLast));
    // The row count limits only B1 and B2, so the action to change it appears only there. B4 lists
    // every games-out value and B3 has a row per hit count.
    acGameBack->setVisible(tab == 1 || tab == 2);
    acChangeL50->setVisible(tab <= 3);
    acChangeL75->setVisible(tab <= 3);
    if (!fStats.Ready()) {
        // Nothing computed (a history without drawings): an empty grid, an empty graph.
        beginGrid(Grid->ColCount(), 1, 0, 0, 0);
        // beginGrid leaves the grid in update mode, so this early exit has to end it itself, as
        // each of the fill functions does.
        Grid->EndUpdate();
        peGraph1->Model().Clear();
        peGraph1->Redraw();
        // An empty chart also counts as filled, so that RefreshView will fill it again later.
        // displayText and GridHint test fStats.Ready() as well and stay silent until then.
        fFilled = true;
        return;
    }
    switch (tab) {
    case 0: fillTabB(); break;
    case 1: fillTabB1(); break;
    case 2: fillTabB2(); break;
    case 3: fillTabB3(); break;
    case 4: fillTabB4(); break;
    default: buildGraphB5(); break;
    }
    // Needed for the graph tab, whose function does not set the flag. The grid tabs have set it
    // already: those whose texts come from displayText do so before EndUpdate, so that the repaint
    // finds their texts.
    fFilled = true;
}

// Takes the larger size of the cell and heading fonts and makes it bold if either is bold, so that
// one measurement fits both. Cells in 9 points and headings in bold 10 points are measured in bold
// 10.
QFont TChartB::measureFont() const {
    QFont f = Grid->CellFont();
    f.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    f.setBold(Grid->CellFont().bold() || Grid->FixedFont().bold());
    return f;
}

// The tabs share one grid, so merged cells and texts left by B3 are removed before the new size is
// set. The row count includes headings and footers. The grid stays in update mode, and the caller
// must end it with EndUpdate.
void TChartB::beginGrid(int cols, int rows, int fixedCols, int fixedRows, int footers) {
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->ClearCells();
    Grid->SetFooterRows(footers);
    Grid->SetFixedCols(fixedCols);
    Grid->SetFixedRows(fixedRows);
    Grid->SetColCount(cols);
    Grid->SetRowCount(rows);
}

// Rows become 6/5 of the line height, so a line of 15 pixels gives rows of 18. This changes the
// default row height, so callers set their taller heading rows after this call.
void TChartB::useLargerCellFont(double size) {
    QFont cell = Grid->CellFont();
    cell.setPointSizeF(size);
    Grid->SetCellFont(cell);
    Grid->SetDefaultRowHeight(lineHeight(cell) * 6 / 5);
}

// Rebuilds the row order for tabs 0 to 2, the only ones with sort state. It neither repaints nor
// refills; texts follow the new order when the grid next asks for them, so a click handler has to
// invalidate the grid afterwards.
void TChartB::sortTab(int tab) {
    const tHvh* h = History();
    if (!h) return;
    const int col = fSortCol[std::size_t(tab)], dir = fSortDir[std::size_t(tab)];
    if (tab == 0) {
        // Draw #, DATE and DAY keep the range's order (or its reverse): rows map to drawings directly,
        // without an order of a million entries.
        fDrawInRangeOrder = col <= 2 || col > 8;
        fDrawReversed = dir < 0;
        // DrawingOutSums has one entry per drawing of the range, so its size is the number of rows
        // to map. DrawingRow uses it for the bounds and for counting backwards.
        fDrawCount = int(fStats.DrawingOutSums.size());
        if (fDrawInRangeOrder)
            fDrawOrder.clear();
        else
            fDrawOrder = fStats.SortDrawings(*h, col, dir);
    }
    else if (tab == 1)
        fStatsOrder = fStats.SortInLastStats(col, dir);
    else
        fDueOrder = fStats.SortSkipsDue(col, dir);
}

void TChartB::fillTabB() {
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    // One heading row, a row per drawing and two footers for average and median. A range of 100
    // drawings gives 103 rows: drawings on rows 1 to 100, the footers on 101 and 102.
    beginGrid(9, h->RangeCount() + 3, 1, 1, 2);
    if (!cfg || cfg->GetBool(sectionOf(0), QStringLiteral("gridbands"), true)) SetBandsMode(1);
    const QFont m = measureFont();
    QFont bold = m;
    bold.setBold(true);
    QFont small = m;
    small.setPointSizeF(std::max(1.0, m.pointSizeF() - 2));
    // Rows are 1.4 lines high to leave room for the raised games-out figures in the DRAWING
    // column; the heading has none and keeps a single line.
    Grid->SetDefaultRowHeight(lineHeight(m) * 14 / 10);
    Grid->SetRowHeight(0, lineHeight(Grid->FixedFont()));
    // Sample texts stand for the widest content expected in each column. The entry for column 3 is
    // empty because its width depends on how many numbers a drawing has and is set below.
    const char* const widths[9] = {"Draw #", "99/99/999999", "WWW", "", "L-1#", "L99# ", "L99# ", "TOT ", "AVG#"};
    for (int c = 0; c < 9; ++c)
        Grid->SetColWidth(c, textWidth(m, QString::fromLatin1(widths[c])));
    // Each number needs a bold two-digit part with its gap and a smaller raised part. With 6
    // numbers, 30 and 15 pixels make 270 pixels, but the column is at least as wide as its
    // heading.
    Grid->SetColWidth(3, std::max(textWidth(bold, QStringLiteral("DRAWING ")),
                                  h->NumbersAnalysed() * (textWidth(bold, QStringLiteral("##   ")) +
                                                          textWidth(small, QStringLiteral("--x")))));
    // DrawingRow reads the order set here, so it must be ready before EndUpdate lets the grid ask
    // for texts.
    sortTab(0);
    LoadColWidths();
    // Set before EndUpdate, since displayText returns empty strings as long as the flag is false.
    fFilled = true;
    Grid->EndUpdate();
    // Opens the list at its end, where in range order the latest drawings stand next to the
    // footers.
    Grid->ShowRowAtBottom(Grid->RowCount() - 1);
    FitGridWidth();
}

void TChartB::fillTabB1() {
    const tHvh* h = History();
    // One heading row and a row for each games-out from 0 up to and including GamesOutRows: a
    // setting of 5 gives 7 rows, for 0 to 5.
    beginGrid(8, fStats.GamesOutRows + 2, 1, 1, 0);
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    const QFont m = measureFont();
    const char* const widths[8] = {"GamesW ", "IN-L10W ", "TimesW", "Low = W", "AverageW", "In-L10W ", "Times W",
                                   "Lotto Numbers at each Games Out "};
    for (int c = 0; c < 8; ++c)
        Grid->SetColWidth(c, textWidth(m, QString::fromLatin1(widths[c])));
    // Joins the positions in use as two-digit texts, such as 01-02-03, to estimate the room for a
    // list of that many numbers. The heading's width is the lower limit.
    QStringList positions;
    for (int p = h->FirstPositionInUse(); p <= h->LastPositionInUse(); ++p)
        positions << TwoDigitText(p);
    Grid->SetColWidth(7, std::max(Grid->ColWidth(7), textWidth(m, positions.join(QLatin1Char('-')))));
    useLargerCellFont(m.pointSizeF());
    // The headings of this tab run over two lines, so the row gets a little more than two and a
    // half line heights.
    Grid->SetRowHeight(0, lineHeight(boldFixed) * 8 / 3);
    sortTab(1);
    LoadColWidths();
    fFilled = true;
    Grid->EndUpdate();
    Grid->Invalidate();
}

void TChartB::fillTabB2() {
    const tHvh* h = History();
    sortTab(2);
    beginGrid(8, fStats.GamesOutRows + 2, 1, 1, 0);
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    const QFont m = measureFont();
    Grid->SetColWidth(0, textWidth(m, QStringLiteral("NRS WITH ")));
    // These six columns hold six windows of growing length, from the In-Last value N to N + 5.
    // Each must fit both the word in its heading and a percentage in brackets.
    for (int c = 1; c <= 6; ++c)
        Grid->SetColWidth(c, std::max(textWidth(m, QStringLiteral("(999.9%)")), textWidth(m, QStringLiteral("Numbers#"))));
    Grid->SetColWidth(7, std::max(textWidth(m, QStringLiteral("Lotto Numbers at Each Games Out ")),
                                  h->NumbersAnalysed() * textWidth(m, QStringLiteral("+99, "))));
    useLargerCellFont(m.pointSizeF());
    // Three-line headings, with the words, the window and its percentage, need more height than
    // those of B1.
    Grid->SetRowHeight(0, lineHeight(boldFixed) * 10 / 3);
    // After a refill a row number may stand for another games-out value, so an old highlight is
    // not carried over.
    fHighlightOn = false;
    LoadColWidths();
    FitGridWidth();
    fFilled = true;
    Grid->EndUpdate();
}

// The only tab that writes its texts into the cells, because it needs merged cells and two heading
// rows. Its texts are therefore those of the moment of filling, and a change in the statistics
// shows only after a new fill.
void TChartB::fillTabB3() {
    const tHvh* h = History();
    const int N = fStats.ShortInLast, count = h->NumbersAnalysed();
    // Two heading rows and a row for each hit count from 0 to all the numbers of a drawing. With 6
    // numbers that makes 9 rows, and hit count p stands on row p + 2.
    beginGrid(14, count + 3, 1, 2, 0);
    QFont m = Grid->FixedFont();
    m.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    m.setBold(true);
    Grid->SetRowHeight(0, lineHeight(m));
    Grid->SetRowHeight(1, lineHeight(m));
    const char* const widths[14] = {"xIn L10", "99999", "9999", "999",   "999",   "999", "999",
                                    "999",     "TOTAL", "###.#%", "Game 9999 has 25 numbers which",
                                    "",        "TIMES", "###.#%"};
    for (int c = 0; c < 14; ++c)
        Grid->SetColWidth(c, textWidth(m, QString::fromLatin1(widths[c])));
    Grid->SetColWidth(11, Grid->ColWidth(0));
    // Groups of columns share a heading in row 0: 1 to 7 for the runs, 8 and 9 without a text, 10
    // to 13 for the projection. The text of a merged block goes into its top left cell.
    Grid->MergeCells(1, 0, 7, 1);
    Grid->SetCell(1, 0, QStringLiteral("<P align=\"center\">DRAWINGS IN A ROW</p>"));
    Grid->MergeCells(8, 0, 2, 1);
    Grid->MergeCells(10, 0, 4, 1);
    Grid->SetCell(10, 0, QStringLiteral("<p align=\"center\">PROJECTION</p>"));
    Grid->SetCell(0, 1, Fmt(QStringLiteral("IN L%d"), {N}));
    for (int c = 1; c <= 7; ++c)
        Grid->SetCell(c, 1, Fmt(QStringLiteral("%dd "), {c}));
    Grid->SetCell(8, 1, QStringLiteral("Total "));
    Grid->SetCell(9, 1, QStringLiteral("- % - "));
    const int range = h->RangeCount();
    // How many drawings had the same hit count as the latest one, read from the total in slot 0 of
    // InLastRuns. It is the base for the percentages in the projection's last column.
    const int current = fStats.InLastRuns(fStats.CurrentInLast, 0);
    for (int p = 0; p <= count; ++p) {
        const int row = p + 2;
        // The marker needs hit statistics; without them the row is headed by the plain count.
        // Column 11 repeats the same head, so that the projection can be read by itself.
        const QString head = (fHits ? fStats.NextDrawingMarker(*h, *fHits, p) : QString()) +
                             (p == 0 ? QStringLiteral("None") : FormatInteger(p));
        Grid->SetCell(0, row, head);
        for (int c = 1; c <= 7; ++c)
            Grid->SetCell(c, row, IntOrDash(fStats.InLastRuns(p, c)) + QLatin1Char(' '));
        Grid->SetCell(8, row, FormatInteger(fStats.InLastRuns(p, 0)) + QLatin1Char(' '));
        // Share of all drawings in the range: 25 of 200 gives 12.5%. The lower limit of 1 prevents
        // a division by zero.
        Grid->SetCell(9, row, Fmt(QStringLiteral("%.1f%% "), {fStats.InLastRuns(p, 0) * 100.0 / std::max(1, range)}));
        Grid->SetCell(11, row, head);
        Grid->SetCell(12, row, FormatInteger(fStats.FollowCounts(p)) + QLatin1Char(' '));
        Grid->SetCell(13, row, PercentText(current, ftPercentSign, 1, fStats.FollowCounts(p)) + QLatin1Char(' '));
    }
    // One tall cell beside the projection figures, from row 1 to the last row. With 6 numbers it
    // covers the 8 rows from 1 to 8.
    Grid->MergeCells(10, 1, 1, count + 2);
    Grid->SetCell(10, 1, ProjectionText());
    Grid->SetCell(11, 1, Fmt(QStringLiteral("IN L%d"), {N}));
    Grid->SetCell(12, 1, QStringLiteral("TIMES "));
    Grid->SetCell(13, 1, QStringLiteral("- % - "));
    useLargerCellFont(m.pointSizeF());
    // The heading heights are set a second time because useLargerCellFont has just changed the
    // default row height.
    Grid->SetRowHeight(0, lineHeight(m));
    Grid->SetRowHeight(1, lineHeight(m));
    fHighlightOn = false;
    Grid->EndUpdate();
    // Here the flag may follow EndUpdate, since the texts are stored in the cells and do not come
    // from displayText.
    fFilled = true;
    LoadColWidths();
}

void TChartB::fillTabB4() {
    const tHvh* h = History();
    // A row for each entry of OutHits, so games-out g stands on row g + 1. This tab is not sorted,
    // and textB4 and hintB4 rely on that fixed relation.
    beginGrid(5, int(fStats.OutHits.size()) + 1, 1, 1, 0);
    const int rowHeight = lineHeight(Grid->FixedFont()) * 7 / 6;
    Grid->SetDefaultRowHeight(rowHeight);
    Grid->SetRowHeight(0, rowHeight);
    const QFont m = measureFont();
    Grid->SetColWidth(0, textWidth(Grid->FixedFont(), QStringLiteral("GAMES OUT#")));
    Grid->SetColWidth(1, std::max(textWidth(m, QStringLiteral("TIMES#")), textWidth(m, QStringLiteral("#99999"))));
    Grid->SetColWidth(2, textWidth(m, QStringLiteral("100.0%%")));
    Grid->SetColWidth(3, textWidth(m, QStringLiteral("Cumulative#")));
    Grid->SetColWidth(4, std::max(textWidth(m, QStringLiteral("Lotto Numbers at each games out##")),
                                  h->NumbersAnalysed() * textWidth(m, QStringLiteral("##-"))));
    fHighlightOn = false;
    LoadColWidths();
    FitGridWidth();
    fFilled = true;
    Grid->EndUpdate();
    Grid->Invalidate();
}

// Draws one bar per games-out value, as high as the number of hits it had, and labels it with the
// value and the percentage accumulated up to it. The bars are coloured by how far that percentage
// has come.
void TChartB::buildGraphB5() {
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    ui::GraphModel& g = peGraph1->Model();
    g.Clear();
    g.SetTitle(QString());
    g.SetSubtitles({QStringLiteral("||") + (cfg ? cfg->NoticeText : QString())});
    g.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Times"), false, 0, 0, 1});
    g.SetPointAxisTitle(Fmt(QStringLiteral("%s GAMES OUT (Accumulated Percentage)"), {h->GameName()}));
    g.SetPlotMethod(ui::PlotMethod::Bar);
    g.SetQuickStyle(2);
    g.SetGridLines(ui::GridValueOnly);
    g.SetUprightPointLabels(true);

    const std::vector<std::int32_t>& hits = fStats.OutHits;
    // Summed in 64 bits, so that the multiplication by 3 below cannot overflow as a 32-bit product
    // might.
    std::int64_t total = 0;
    for (std::int32_t v : hits)
        total += v;
    // The games-out values where the cumulative count crosses half and three quarters of all hits, each
    // the nearer of the two values around the crossing.
    auto crossing = [&](std::int64_t mark) {
        std::int64_t below = 0;
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const std::int64_t above = below + hits[k];
            // Compares the cumulative count before and after this value with the mark and takes
            // the nearer one, on a tie the lower value. For hits of 10, 6, 4 and 2 the half mark
            // is 11: the counts 10 and 16 enclose it, 10 is nearer, and the result is 0.
            if (k > 0 && below <= mark && mark < above) return above - mark < mark - below ? int(k) : int(k) - 1;
            // The first value alone already exceeds the mark, and there is no earlier one to
            // compare with.
            if (k == 0 && mark < above) return 0;
            below = above;
        }
        // Reached when no count exceeds the mark, for instance when all hits are zero; then the
        // last value is taken. An empty list gives -1, which does no harm because there are no
        // bars to colour.
        return int(hits.size()) - 1;
    };
    // The marks are whole numbers, rounded down. For hits of 10, 6, 4 and 2 they are 11 and 16,
    // which give the values 0 and 1: bar 0 turns green, bar 1 yellow, and the other two blue.
    const int half = crossing(total / 2), quarter3 = crossing(total * 3 / 4);

    const QColor blue = ui::ColorFromTColor(0xFF0000), green = ui::ColorFromTColor(0x008000),
                 yellow = ui::ColorFromTColor(0x00FFFF);
    ui::GraphSeries s{QString(), {}, blue, std::nullopt, 0};
    QStringList labels;
    std::int64_t running = 0;
    for (int k = 0; k < int(hits.size()); ++k) {
        const std::int32_t v = hits[std::size_t(k)];
        running += v;
        s.values << v;
        s.pointColors << (k <= half ? green : k <= quarter3 ? yellow : blue);
        // The count is written at the bar's height; a value without hits gets an empty text
        // instead of a 0.
        g.AddAnnotation(ui::GraphAnnotation{0, double(k), double(v), v ? Fmt(QStringLiteral("%d"), {v}) : QString()});
        const double c = total > 0 ? running * 100.0 / double(total) : 0;
        // One decimal normally, none from 99.9 on, where the label reads 100. Value 3 at 72.73
        // percent gives "03  72.7", and value 12 at 99.95 gives "12   100".
        labels << Fmt(c >= 99.9 ? QStringLiteral("%.2d %5.0f") : QStringLiteral("%.2d %5.1f"), {k, c});
    }
    g.AddSeries(s);
    g.SetPointLabels(labels);
    peGraph1->Redraw();
    peGraph1->setVisible(true);
}

// ---- Cell texts -----------------------------------------------------------------------------------------

int TChartB::DrawingRow(int row) const {
    // Turns a grid row into a drawing's index within the range, counted from 0, or -1 for the
    // heading and the footers. Callers add RangeFirst() to get the drawing number and must test
    // for -1 first.
    const int i = row - 1;
    // In range order the index is calculated. With 100 drawings in reverse, row 1 gives 99 and row
    // 100 gives 0; row 101, the average footer, is out of bounds and gives -1.
    if (fDrawInRangeOrder) return i >= 0 && i < fDrawCount ? (fDrawReversed ? fDrawCount - 1 - i : i) : -1;
    return i >= 0 && i < int(fDrawOrder.size()) ? fDrawOrder[std::size_t(i)] : -1;
}

// Returns the games-out value shown on a row of B1 or B2, or -1 for the heading and rows past the
// order's end. B2 has its own order, so sorting one tab does not disturb the other.
int TChartB::GamesOutRow(int row) const {
    const std::vector<int>& order = tabset1->currentIndex() == 2 ? fDueOrder : fStatsOrder;
    return row >= 1 && row - 1 < int(order.size()) ? order[std::size_t(row - 1)] : -1;
}

// Counts the games a number has been out as of drawing a. Callers pass the drawing before the one
// they describe, because counting the drawing itself would find the hit that is being explained.
int TChartB::skipsAt(int number, int position, int a) const {
    const tHvh* h = History();
    // If the shared statistics do not belong to the current history, a THitStats is built anew for
    // this one question, the same rule that Recalc follows.
    if (!fHits || fHits->History() != h) return THitStats(h).SkipsSinceHit(tChartBStats::PoolNumber(*h, number, position), a);
    return tChartBStats::SkipsOf(*h, *fHits, tChartBStats::PoolNumber(*h, number, position), a);
}

// Builds the markup for one drawing: each number followed by its games-out as a superscript.
// Colour tells three cases apart: red for a first hit, navy for a number that was out, black for
// one that also hit in the drawing before.
QString TChartB::drawingCell(int d) const {
    const tHvh* h = History();
    const std::uint8_t* numbers = h->DrawingRecord(d) + hvhrec::Numbers;
    QString text;
    for (int p = h->FirstPositionInUse(); p <= h->LastPositionInUse(); ++p) {
        const int n = numbers[p - 1];
        // A zero marks a position without a number and is skipped.
        if (n == 0) continue;
        const int g = skipsAt(n, p, d - 1);
        // A hit count of 1 is taken as the number's first hit, so there is no earlier one to count
        // from. The figure then shows the drawings since the start of the range: with a range from
        // 101, drawing 108 gives -7.
        if (fHits && fHits->HitCount(n, d) == 1)
            text += Fmt(QStringLiteral("<b>%.2d</b><sup><font color=\"clred\">-%s</font></sup>  "),
                        {n, FormatInteger(d - h->RangeFirst())});
        else if (g != 0)
            text += Fmt(QStringLiteral("%.2d<sup><font color=\"clNavy\">-%s</font></sup>  "), {n, FormatInteger(g)});
        else
            text += Fmt(QStringLiteral("<font color=\"clBlack\"><b>%.2d</b><sup>-%s</sup></font>  "),
                        {n, QStringLiteral("0")});
    }
    return text;
}

QString TChartB::displayText(int col, int row) const {
    // During a refill the sort orders may still be those of the previous contents, so no text is
    // given until the fill is complete and there are statistics.
    if (!fFilled || !fStats.Ready()) return {};
    switch (tabset1->currentIndex()) {
    case 0: return GridGetDisplTextB(col, row);
    case 1: return textB1(col, row);
    case 2: return textB2(col, row);
    case 4: return textB4(col, row);
    default: return {};
    }
}

QString TChartB::GridGetDisplTextB(int col, int row) const {
    const tHvh* h = History();
    // At least 1, so that the averages in the footer can be divided by it even for an empty range.
    const int N = fStats.ShortInLast, N75 = fStats.LongInLast, range = std::max(1, h->RangeCount());
    if (row == 0) {
        static const char* const heads[9] = {"Draw #", "DATE", "DAY", "DRAWING", "L-1 ", "", "", "Tot  ", "Avg  "};
        QString text = QString::fromLatin1(heads[std::clamp(col, 0, 8)]);
        if (col == 5) text = Fmt(QStringLiteral("L-%d "), {N});
        if (col == 6) text = Fmt(QStringLiteral("L-%d "), {N75});
        // The heading of the sorted column is set in bold. The tag for centring is left out for
        // column 3, whose contents are aligned to the left.
        if (col != fSortCol[0]) return text;
        return col == 3 ? QStringLiteral("<b> ") + text + QStringLiteral("</b>")
                        : QStringLiteral("<p align=\"center\"><b>") + text + QStringLiteral("</b></p>");
    }
    const QString nbsp = QString(QChar(0xA0));
    // The second row from the end holds averages, each a total over the range divided by its
    // number of drawings. Columns without a total stay empty.
    if (row == Grid->RowCount() - 2) {
        switch (col) {
        case 3: return QStringLiteral("<p align=\"Right\">Average") + nbsp + QStringLiteral("</p>");
        case 5: return Fmt(QStringLiteral("%.1n "), {double(fStats.ShortTotal) / range});
        case 6: return Fmt(QStringLiteral("%.1n "), {double(fStats.LongTotal) / range});
        case 7: return Fmt(QStringLiteral("%.1n "), {double(fStats.SumTotal) / range});
        // This total is kept in tenths, hence the further division by 10: a total of 1234 over 10
        // drawings gives 123.4 and then 12.3.
        case 8: return Fmt(QStringLiteral("%.1n "), {double(fStats.SumAverage10) / range / 10});
        default: return {};
        }
    }
    // Medians are stored as whole numbers, scaled by 10, or by 100 for the per-number value in
    // column 8. A stored 35 shows as 3.5, and 680 in column 8 as 6.8.
    if (row == Grid->RowCount() - 1) {
        switch (col) {
        case 3: return QStringLiteral("<p align=\"right\">Median") + nbsp + QStringLiteral("</p>");
        case 5: return Fmt(QStringLiteral("%.1n "), {fStats.ShortMedian10 / 10.0});
        case 6: return Fmt(QStringLiteral("%.1n "), {fStats.LongMedian10 / 10.0});
        case 7: return Fmt(QStringLiteral("%.1n "), {fStats.SumMedian10 / 10.0});
        case 8: return Fmt(QStringLiteral("%.1n "), {fStats.SumMedianPerNumber100 / 100.0});
        default: return {};
        }
    }
    const int r = DrawingRow(row);
    if (r < 0) return {};
    // Two indexes are in use: d is the drawing's number in the history file, i its place in the
    // arrays kept for the range. With a range from 101, r = 4 means drawing 105 and array entry 4.
    const int d = h->RangeFirst() + r;
    const std::size_t i = std::size_t(r);
    switch (col) {
    case 0: return Fmt(QStringLiteral("%d  "), {d});
    case 1: return h->DrawingDateText(d);
    case 2: return QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::ShortFormat);
    case 3: return drawingCell(d);
    case 4: return FormatInteger(tChartBStats::RepeatCount(*h, d)) + QLatin1Char(' ');
    case 5: return FormatInteger(fStats.ShortCounts[i]) + QLatin1Char(' ');
    case 6: return FormatInteger(fStats.LongCounts[i]) + QLatin1Char(' ');
    case 7: return FormatInteger(fStats.DrawingOutSums[i]) + QLatin1Char(' ');
    case 8:
        return Fmt(QStringLiteral("%.1n "), {double(fStats.DrawingOutSums[i]) / std::max(1, h->NumbersAnalysed())});
    default: return {};
    }
}

// The list of numbers currently g games out, shared by B1, B2 and B4. Peeking at the next drawing
// needs both a configuration and its setting switched on.
QString TChartB::numbersCell(int g) const {
    tConfigData* cfg = ConfigData();
    return fStats.NumbersAtGamesOut(*History(), g, cfg && cfg->ShowPeekAhead());
}

// Gives the opening and closing tags for the heading of the sorted column, or two empty strings
// for the others, so the heading templates can insert them in either case.
std::pair<QString, QString> TChartB::sortedBold(int tab, int col) const {
    if (col != fSortCol[std::size_t(tab)]) return {};
    return {QStringLiteral("<b>"), QStringLiteral("</b>")};
}

QString TChartB::textB1(int col, int row) const {
    const int N = fStats.ShortInLast;
    if (row == 0) {
        const auto [b, eb] = sortedBold(1, col);
        switch (col) {
        case 0: return Fmt(QStringLiteral("<p align=\"center\">%sGames<BR>OUT%s</p>"), {b, eb});
        case 1: return Fmt(QStringLiteral("<p align=\"center\"><br>%sIn L%d%s</p>"), {b, N, eb});
        case 2: return Fmt(QStringLiteral("<p align=\"center\">%sIn L%d<br>Times%s</p>"), {b, N, eb});
        case 3: return Fmt(QStringLiteral("<p align=\"center\">%sTimes<br>Low%s (0)</p>"), {b, eb});
        case 4: return Fmt(QStringLiteral("<p align=\"center\">%sIn L%d<br>Average%s</p>"), {b, N, eb});
        case 5: return Fmt(QStringLiteral("<p align=\"center\">%sIn L%d<br>High</p>%s"), {b, N, eb});
        case 6: return Fmt(QStringLiteral("<p align=\"center\">%sTimes<br>High%s</p>"), {b, eb});
        default: return QStringLiteral("<p><br> Lotto Numbers at each Games Out</p>");
        }
    }
    const int g = GamesOutRow(row);
    if (g < 0) return {};
    const std::size_t i = std::size_t(g);
    switch (col) {
    case 0: return FormatInteger(g);
    case 1: return FormatInteger(fStats.WindowCount[i]);
    // Looks up how often the count of the current window, shown in column 1, has occurred for this
    // games-out value.
    case 2: return FormatInteger(fStats.WindowCountTimes(g, fStats.WindowCount[i])) + QLatin1Char(' ');
    case 3: return FormatInteger(fStats.LowTimes[i]) + QLatin1Char(' ');
    case 4: return Fmt(QStringLiteral("%.1f "), {fStats.WindowAverage(g)});
    case 5: return FormatInteger(fStats.WindowHigh[i]) + QLatin1Char(' ');
    case 6: return FormatInteger(fStats.HighTimes[i]) + QLatin1Char(' ');
    default: return QLatin1Char(' ') + numbersCell(g);
    }
}

QString TChartB::textB2(int col, int row) const {
    const int N = fStats.ShortInLast;
    if (row == 0) {
        const auto [b, eb] = sortedBold(2, col);
        if (col == 0) return Fmt(QStringLiteral("<p align=\"center\">%sNrs with<br>Games<BR>Out%s</p>"), {b, eb});
        if (col == 7) return QStringLiteral("<BR> Lotto Numbers at Each Games Out");
        if (fStats.TotalDrawn <= 0) return {};
        // The largest games-out that lies within the column's window. With N = 5, column 3 covers
        // 7 drawings, games-out 0 to 6, so k is 6 and the heading shows the accumulated share up
        // to 6. When the table does not reach that far, question marks take its place.
        const int k = N + col - 2;
        const QString p = k < int(fStats.OutCumulative.size())
                              ? Fmt(QStringLiteral("(%.1f%%)"),
                                    {fStats.OutCumulative[std::size_t(k)] * 100.0 / fStats.TotalDrawn})
                              : QStringLiteral("(??%)");
        return Fmt(QStringLiteral("<p align=\"center\">%sNumbers<BR>IN-L%d<BR>%s%s</p>"), {b, N + col - 1, p, eb});
    }
    const int g = GamesOutRow(row);
    if (g < 0) return {};
    if (col == 0) return Fmt(QStringLiteral("%d"), {g});
    // Columns 1 to 6 map to slots 0 to 5, one for each window length from N to N + 5.
    if (col <= 6) return Fmt(QStringLiteral("%d"), {fStats.SkipsDue(g, col - 1)});
    return QLatin1Char(' ') + numbersCell(g);
}

QString TChartB::textB4(int col, int row) const {
    if (row == 0) {
        static const char* const heads[5] = {"Games-Out ", "Times ", "- % -", "Cumulative ",
                                             "Lotto Numbers at Games-Out"};
        return QString::fromLatin1(heads[std::clamp(col, 0, 4)]);
    }
    const int g = row - 1;
    // The row maps straight to the games-out value. The test for a total above zero also guards
    // the percentages below against a division by zero.
    if (fStats.TotalDrawn <= 0 || g < 0 || g >= int(fStats.OutHits.size())) return {};
    const double total = fStats.TotalDrawn;
    switch (col) {
    case 0: return Fmt(QStringLiteral("%d    "), {g});
    case 1: return Fmt(QStringLiteral("%d "), {fStats.OutHits[std::size_t(g)]});
    case 2: return Fmt(QStringLiteral("%.1f%% "), {fStats.OutHits[std::size_t(g)] * 100.0 / total});
    case 3: return Fmt(QStringLiteral("%.1f%% "), {fStats.OutCumulative[std::size_t(g)] * 100.0 / total});
    default: return numbersCell(g);
    }
}

// The sentence beside the projection table, as markup. The font size is written into it in whole
// points, taken from the cell font, and is given again after the coloured count. It names the same
// total that fillTabB3 uses as the base of its percentages.
QString TChartB::ProjectionText() const {
    const tHvh* h = History();
    const int size = int(std::lround(Grid->CellFont().pointSizeF()));
    const int t = fStats.InLastRuns(fStats.CurrentInLast, 0);
    return Fmt(QStringLiteral("<p width=\"1.5\"><font size=%d><BR><BR>Game %d has <font color=\"clblue\"><b>%d</b>"
                              "</font><font size=%d> numbers which<BR>hit within the past %d games. That<BR>happened "
                              "%d time%s in the past<BR>and was followed by <b>==></b></font></p>"),
               {size, h ? h->RangeLast() : 0, fStats.CurrentInLast, size, fStats.ShortInLast, t, PluralS(t)});
}

// ---- Look -----------------------------------------------------------------------------------------------

Qt::Alignment TChartB::alignment(int col, int row) const {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter,
                        centre = Qt::AlignCenter;
    switch (tabset1->currentIndex()) {
    case 0:
        if (col == 0) return right;
        if (col == 1 || col == 2) return centre;
        return col == 3 ? left : right;
    case 1:
        if (col <= 1) return centre;
        return col == 7 ? left : right;
    case 2:
        return col <= 6 ? centre : left;
    case 3:
        if (col == 0 || col == 11) return centre;
        if ((col == 9 || col == 13) && row == 1) return centre;
        return col == 10 ? left : right;
    // Serves B4; tab 5 also ends up here, but the grid is hidden there.
    default:
        if (col == 2 && row == 0) return centre;
        return col == 4 ? left : right;
    }
}

void TChartB::cellBorder(int col, int row, ui::CellBorder& border) const {
    (void)row;
    const int tab = tabset1->currentIndex();
    // Thick right edges separate groups of columns. The row plays no part, so the line runs
    // through the headings as well.
    const bool thick = (tab == 1 && col >= 2 && col <= 5) || (tab == 2 && col == 6) || (tab == 3 && col == 9) ||
                       (tab == 4 && col == 3);
    if (thick) border.right = 3;
}

void TChartB::cellLook(int col, int row, ui::CellLook& look) const {
    const int tab = tabset1->currentIndex();
    // The test for the tab comes first because the sort arrays have entries for the first three
    // tabs only.
    if (tab <= 2 && row == 0 && col == fSortCol[std::size_t(tab)]) {
        // Ascending runs from the blue tone to yellow and descending the other way round, so the
        // direction can be read from the heading.
        if (fSortDir[std::size_t(tab)] > 0)
            gradient(look, 0xFF9191, 0xFFFF);
        else
            gradient(look, 0xFFFF, 0xFF9191);
    }
    if (tab == 3) {
        if (row == 0) {
            look.background = ui::ColorFromTColor(0x800000);
            look.gradientTo = Qt::white;
            // White bold text is used where the dark top row carries a group heading; columns 0, 8
            // and 9 have no text there.
            if ((col >= 1 && col <= 7) || col >= 10) {
                look.textColor = Qt::white;
                look.font.setBold(true);
            }
        } else if (col == 10) {
            look.background = ui::ColorFromTColor(0xE0FFFF);
            look.gradientTo = Qt::white;
        }
    }
    // Only B2 and B4 have a highlighted row. Excluding row 0 keeps the heading from looking
    // selected.
    if ((tab == 2 || tab == 4) && row >= 1) look.selected = HighlightedRow() == row;
}

// ---- Clicks ---------------------------------------------------------------------------------------------

void TChartB::GridClickCell(int col, int row) {
    // Ignores clicks that arrive during a refill, when rows and orders do not yet belong together.
    if (!fFilled) return;
    const int tab = tabset1->currentIndex();
    if (tab == 2) {
        GridClickCellB2(col, row);
        return;
    }
    if (tab <= 1 && row == 0) {
        // Every column of B can be sorted, but on B1 the list of numbers in column 7 cannot.
        if (col < 0 || col > (tab == 0 ? 8 : 6)) return;
        int& c = fSortCol[std::size_t(tab)];
        int& d = fSortDir[std::size_t(tab)];
        // A click on the sorted column reverses it; another column starts ascending.
        if (c == col)
            d = -d;
        else
            c = col, d = 1;
        sortTab(tab);
        // Sorting needs no refill: the grid asks for its texts again and finds them through the
        // new order, while widths and scroll settings stay untouched.
        Grid->Invalidate();
        return;
    }
    if (tab == 4 && row >= 1) {
        // A second click on the same row switches its highlight off, a click on another row moves
        // it there: row 4, row 4, row 6 gives on, off, on.
        fHighlightOn = row == RowClickedB4 ? !fHighlightOn : true;
        fHighlightRow = row;
        RowClickedB4 = row;
        Grid->Invalidate();
    }
}

void TChartB::GridClickCellB2(int col, int row) {
    // The tab is tested here too, because double clicks arrive from all tabs while sort entry 2
    // and RowClickedB2 belong to B2.
    if (!fFilled || tabset1->currentIndex() != 2) return;
    if (row == 0) {
        if (col < 0 || col > 6) return;
        int& c = fSortCol[2];
        int& d = fSortDir[2];
        if (c == col)
            d = -d;
        else
            c = col, d = 1;
        sortTab(2);
    } else if (row >= 1) {
        fHighlightOn = row == RowClickedB2 ? !fHighlightOn : true;
        fHighlightRow = row;
        RowClickedB2 = row;
    }
    Grid->Invalidate();
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChartB::GridHint(int col, int row) const {
    const tHvh* h = History();
    // Hints read the same orders and statistics as the texts, so they wait for a complete fill
    // too. Negative coordinates, outside the cells, give no hint.
    if (!fFilled || !h || !fStats.Ready() || col < 0 || row < 0) return {};
    switch (tabset1->currentIndex()) {
    case 0: return hintB(col, row);
    case 1: return hintB1(col, row);
    case 2: return hintB2(col, row);
    case 3: return hintB3(col, row);
    case 4: return hintB4(col, row);
    default: return {};
    }
}

QString TChartB::numbersHint(int g, int row, int col) const {
    const tHvh* h = History();
    QString text = Fmt(QStringLiteral("This is a list of the numbers that are currently %d game%s out."), {g, PluralS(g)});
    // The note about the + sign appears only if the history goes on after the range and the cell
    // really shows such a number. With a range ending at 500, it names drawing 501.
    if (h->RangeLast() < h->DrawingCount() && Grid->PlainText(col, row).contains(QLatin1Char('+')))
        text += nl2() + QStringLiteral("Bold Numbers following a + sign are numbers that ") +
                QStringLiteral("hit in the drawing after the last in the current range (drawing #") +
                QString::number(h->RangeLast() + 1) + QStringLiteral(").");
    return text;
}

QString TChartB::hintB(int col, int row) const {
    const tHvh* h = History();
    const int N = fStats.ShortInLast, N75 = fStats.LongInLast, range = std::max(1, h->RangeCount());
    const double total = std::max(1, fStats.TotalDrawn);
    // Percentage of all winning numbers that were fewer than n games out. Entry k of the table
    // includes all values up to k, so n = 5 reads entry 4. A window longer than the table uses its
    // last entry, and n = 0 gives 0.0.
    auto share = [&](int n) {
        const int k = std::min(int(fStats.OutCumulative.size()), n) - 1;
        return k >= 0 ? fStats.OutCumulative[std::size_t(k)] * 100.0 / total : 0.0;
    };
    if (row == 0) {
        QString text;
        switch (col) {
        case 0: text = QStringLiteral("Index of drawing in the history file."); break;
        case 1: text = QStringLiteral("Date of the Drawing"); break;
        case 2: text = QStringLiteral("Abbreviated Day of the Week of the drawing"); break;
        case 3: return QStringLiteral("Lotto Numbers with each number's games-out as a superscript.");
        case 4: text = QStringLiteral("This column shows how many numbers repeated from the previous drawing."); break;
        case 5:
            text = Fmt(QStringLiteral("This column shows how many numbers in the drawing hit within the previous %d "
                                      "games, (Games out 0 to %d = %.1f%% of all winning numbers).\n\nRight-click on "
                                      "in the grid to change L-%d."),
                       {N, N - 1, share(N), N});
            break;
        case 6:
            text = Fmt(QStringLiteral("This column shows how many numbers in the drawing hit within the previous %d "
                                      "games (games-out 0 to %d =  %.1f%% of all winning numbers).\n\nRight-click in "
                                      "the grid to change L-%d."),
                       {N75, N75 - 1, share(N75), N75});
            break;
        case 7: text = QStringLiteral("The sum of the games-out values of each number in the drawing."); break;
        case 8: text = QStringLiteral("The average games-out of the numbers in the drawing."); break;
        default: return {};
        }
        return text + QStringLiteral("\n\nClick to sort or reverse the sort. Click Draw# to undo sorting.");
    }
    // The average and median rows share one hint, which gives both figures whichever of the two is
    // pointed at.
    if (row >= Grid->RowCount() - 2) {
        const double analysed = std::max(1, h->NumbersAnalysed());
        switch (col) {
        case 5:
        case 6:
            return Fmt(QStringLiteral("For number of hits within %d drawings:\n    AVERAGE is %.1f,\n    MEDIAN is %.1f."),
                       {col == 5 ? N : N75, double(col == 5 ? fStats.ShortTotal : fStats.LongTotal) / range,
                        (col == 5 ? fStats.ShortMedian10 : fStats.LongMedian10) / 10.0});
        case 7:
            return Fmt(QStringLiteral("For Total of Drawing Games out:\n    AVERAGE is %.1f,\n    MEDIAN is %.1f,\n    "
                                      "LOWEST was %s,\n    HIGHEST was %d."),
                       {double(fStats.SumTotal) / range, fStats.SumMedian10 / 10.0,
                        fStats.LowestSum < 0 ? QStringLiteral("-") : QString::number(fStats.LowestSum),
                        fStats.HighestSum});
        case 8:
            return Fmt(QStringLiteral("For Total Drawing Games Out Averages:\n   AVERAGE is %.1f,\n   MEDIAN is %.1f"),
                       {double(fStats.SumTotal) / range / analysed, fStats.SumMedian10 / 10.0 / analysed});
        default: return {};
        }
    }
    const int r = DrawingRow(row);
    if (r < 0) return {};
    const int d = h->RangeFirst() + r;
    // The hint quotes the cell as it is displayed, without markup and padding, so the two cannot
    // disagree. The parsed value serves to choose between singular and plural.
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int value = ParseLooseInteger(cell);
    switch (col) {
    case 0: return QStringLiteral("Draw Number.");
    case 1: return Fmt(QStringLiteral("Drawing Date was %s."), {cell});
    case 2:
        return Fmt(QStringLiteral("This drawing happened on %s."),
                   {QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::LongFormat)});
    case 3: {
        QString text = QStringLiteral("Lotto Numbers with each number's games-out as a superscript.\n\n");
        const std::uint8_t* numbers = h->DrawingRecord(d) + hvhrec::Numbers;
        const int p1 = h->FirstPositionInUse();
        // Follows the same rule as drawingCell, with the distance from the range's start for a
        // first hit, so that the example in the hint matches the superscript in the cell.
        auto out = [&](int p) {
            const int n = numbers[p - 1];
            const int g = fHits && fHits->HitCount(n, d) == 1 ? d - h->RangeFirst() : skipsAt(n, p, d - 1);
            return std::pair<int, int>(n, g);
        };
        const auto [n1, g1] = out(p1);
        text += Fmt(QStringLiteral("For example: in this drawing, #%.2d was out %d game%s."), {n1, g1, PluralS(g1)});
        if (h->NumbersAnalysed() >= 2 && p1 + 1 <= h->LastPositionInUse()) {
            const auto [n2, g2] = out(p1 + 1);
            // Removes the full stop so that the sentence can go on: "was out 3 games." becomes
            // "was out 3 games, and #12 was out 4 games, etc."
            text.chop(1);
            text += QLatin1Char(',') +
                    Fmt(QStringLiteral(" and #%.2d was out %d game%s, etc."), {n2, g2, PluralS(g2)});
        }
        return text;
    }
    case 4: return Fmt(QStringLiteral("%s number%s in this drawing hit in the LAST game."), {cell, PluralS(value)});
    case 5:
    case 6:
        return Fmt(QStringLiteral("%s numbers in this drawing hit within the last %d games (0 to %d Games Out)."),
                   {cell, col == 5 ? N : N75, (col == 5 ? N : N75) - 1});
    case 7: return Fmt(QStringLiteral("The numbers in this drawing had a combined total of %s games out."), {cell});
    case 8: return Fmt(QStringLiteral("The numbers in this drawing averaged %s games-out."), {cell});
    default: return {};
    }
}

QString TChartB::hintB1(int col, int row) const {
    const tHvh* h = History();
    const int N = fStats.ShortInLast;
    if (row == 0) {
        switch (col) {
        case 0:
            return Fmt(QStringLiteral("Games-Out = Drawings Skipped since last hit. Shows %d-drawing details for each "
                                      "games-out from 0 to %d.\n\nClick GAMES OUT to change SORT. Right-Click for "
                                      "options tochange the Games-Out rows shown."),
                       {N, fStats.GamesOutRows});
        case 1:
            return Fmt(QStringLiteral("Number of times each games-out (0 to %d) appeared in the last %d drawings.\n\n"
                                      "Right-click to change L%d to something else. Click the heading to sort the "
                                      "column."),
                       {N, N, N});
        case 2: return Fmt(QStringLiteral("Number of times this happened in previous groups of %d-draws."), {N});
        case 3:
            return Fmt(QStringLiteral("Shows how many times the Lowest TIMES-IN-%d-GAMES = 0, happened for each "
                                      "games-out."),
                       {N});
        case 4: return Fmt(QStringLiteral("Shows the average of all TIMES-IN-%d-GAMES for each games-out."), {N});
        case 5: return Fmt(QStringLiteral("Shows the highest TIMES-IN-%d-GAMES for each games-out."), {N});
        case 6: return QStringLiteral("Shows how many times the highest happened.");
        case 7:
            return QStringLiteral("Shows which lotto numbers are currently each games-out. This has nothing directly "
                                  "to do with the rest of the chart.");
        default: return {};
        }
    }
    const int g = GamesOutRow(row);
    if (g < 0) return {};
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int value = ParseLooseInteger(cell);
    switch (col) {
    case 0:
        return Fmt(QStringLiteral("This row shows how many times numbers were %d game%s-out in the last %d drawings, "
                                  "and the LOWEST, AVERAGE and HIGHEST times %d games-out happened in all past groups "
                                  "of %d-drawings."),
                   {g, PluralS(g), N, g, N});
    case 1:
        return Fmt(QStringLiteral("%s time%s in the past %d drawings, Numbers were %d game%s-out"),
                   {cell, PluralS(value), N, g, PluralS(g)});
    case 2: {
        // Read from the statistics and not from the cell, because this column shows how often the
        // count occurred and not the count itself.
        const int u = fStats.WindowCount[std::size_t(g)];
        const int t = fStats.WindowCountTimes(g, u);
        // A range of 100 drawings holds 96 groups of 5 consecutive drawings, as 100 - 5 + 1. If
        // the count occurred in 24 of them, the hint says 25.0%.
        return Fmt(QStringLiteral("Numbers with %d game%s-out, in past %d-draw groups had %d hits, %d time%s ( %.1f%% "
                                  "of the time)."),
                   {g, PluralS(g), N, u, t, PluralS(t), t * 100.0 / std::max(1, h->RangeCount() - N + 1)});
    }
    case 3:
        return Fmt(QStringLiteral("The %d-drawing LOW of 0 for %d game%s-out happened %s time%s in the past."),
                   {N, g, PluralS(g), cell, PluralS(value)});
    case 4: return Fmt(QStringLiteral("The %d-drawing AVERAGE for %d game%s-out is %s."), {N, g, PluralS(g), cell});
    case 5: return Fmt(QStringLiteral("The %d-drawing HIGH for %d game%s-out is %s."), {N, g, PluralS(g), cell});
    case 6:
        // The high itself stands in column 5 of the same row and is taken from there.
        return Fmt(QStringLiteral("The %d-drawing HIGH of %s for %d game%s-out happened %s time%s in the past."),
                   {N, Grid->PlainText(5, row).trimmed(), g, PluralS(g), cell, PluralS(value)});
    case 7: return numbersHint(g, row, col);
    default: return {};
    }
}

QString TChartB::hintB2(int col, int row) const {
    const tHvh* h = History();
    const int N = fStats.ShortInLast;
    if (row == 0) {
        QString text;
        if (col == 0) {
            text = Fmt(QStringLiteral("Games-Out = drawings skipped since last hit. This column shows information for "
                                      "each games-out from 0 to %d."),
                       {fStats.GamesOutRows});
        } else if (col <= 6) {
            // Same reckoning as in the heading text of textB2: the window has N + col - 1 drawings
            // and reaches up to games-out k. If the table ends before k, the hint explains that
            // the range is too short.
            const int k = N + col - 2;
            if (k < int(fStats.OutCumulative.size()) && fStats.TotalDrawn > 0)
                text = Fmt(QStringLiteral("This column shows how many numbers in the last %d drawings were out by each "
                                          "of the games-outs shown.\n\n(Games-Outs between 0 and %d include %.1f%% of "
                                          "all winning numbers.)"),
                           {N + col - 1, k, fStats.OutCumulative[std::size_t(k)] * 100.0 / fStats.TotalDrawn});
            else
                text = Fmt(QStringLiteral("The current range is set to %d but this column needs the range to be at "
                                          "least %d drawings."),
                           {h->RangeCount(), N + col - 1});
        } else if (col == 7) {
            return QStringLiteral("Shows the numbers currently at each games out.");
        } else {
            return {};
        }
        return text + Fmt(QStringLiteral("\n\nClick here to sort/reverse-sort this column. Right Click to Change L%d."),
                          {N});
    }
    const int g = GamesOutRow(row);
    if (g < 0) return {};
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int value = ParseLooseInteger(cell);
    if (col == 0)
        return Fmt(QStringLiteral("This rows shows how many numbers were %d game%s out in each of the last %d, %d, %d, "
                                  "%d, %d and %d games."),
                   {g, PluralS(g), N, N + 1, N + 2, N + 3, N + 4, N + 5});
    if (col <= 6)
        return Fmt(QStringLiteral("%s %s %d game%s out in the last %d games."),
                   {cell, IifString(value == 1, QStringLiteral("number was"), QStringLiteral("numbers were")), g,
                    PluralS(g), std::min(h->RangeCount(), N + col - 1)});
    return col == 7 ? numbersHint(g, row, col) : QString();
}

QString TChartB::hintB3(int col, int row) const {
    const int N = fStats.ShortInLast;
    const QString n = FormatInteger(N);
    if (row == 0) {
        if (col >= 1 && col <= 7)
            return QStringLiteral("These 7 columns show how many times (d=drawings), none to all of the numbers in a "
                                  "drawing repeated from the previous ") +
                   n + QStringLiteral(" games.\n\n") +
                   QStringLiteral("The 1d column shows drawings which had that row's count followed by a drawing ") +
                   QStringLiteral("with a different count. The other columns show drawings in sequence with the ") +
                   QStringLiteral("same count.");
        if (col >= 10)
            return Fmt(QStringLiteral("This shows how many numbers in the last drawing were from the previous %d games "
                                      "and a summary of how many L-%d numbers followed that in past drawings."),
                       {N, N});
        return {};
    }
    // Start of a sentence that the hints for the run columns in heading row 1 finish, each with
    // its own ending.
    const QString prefix =
        QStringLiteral("This shows how many times none to all of the numbers in a drawing were in the previous ");
    if (row == 1) {
        switch (col) {
        case 0:
            return QStringLiteral("This shows a row for each number of numbers in a drawing from none to all of them "
                                  "that hit in the previous ") +
                   n + QStringLiteral(" games.");
        case 1:
            return prefix + n + QStringLiteral(" games followed by a different ") +
                   QStringLiteral("number of hits in the next.");
        case 8: return QStringLiteral("This column shows the total drawings indicated by the 1d to 7d columns.");
        case 9: return QStringLiteral("This shows the percentage of all drawings represented by the row.");
        case 11:
            return Fmt(QStringLiteral("Numbers drawn which hit within the past %d games immediately following a drawing "
                                      "which had %d hits from the previous %d games."),
                       {N, fStats.CurrentInLast, N});
        default:
            if (col >= 2 && col <= 7) return prefix + Fmt(QStringLiteral("%d games, %d times in a row."), {N, col});
            return {};
        }
    }
    // Below the two heading rows, row 2 stands for no hits, row 3 for one, and so on, as laid out
    // in fillTabB3.
    const int p = row - 2;
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int value = ParseLooseInteger(cell);
    const QString q = p == 0 ? QStringLiteral("NO") : QStringLiteral("exactly ") + FormatInteger(p);
    if (col == 0)
        return Fmt(QStringLiteral("This row shows how many times EXACTLY %s number%s from the previous %d games were in "
                                  "a drawing and how often that was repeated."),
                   {FormatIntegerEx(p, fiZeroAsNo).trimmed(), PluralS(p), N});
    if (col >= 1 && col <= 7) {
        // A count of zero is worded as "Never"; otherwise the sentence begins with the figure from
        // the cell.
        const QString s = value == 0 ? QStringLiteral("Never") : Fmt(QStringLiteral("%s time%s"), {cell, PluralS(value)});
        return Fmt(QStringLiteral("%s in the past, drawings with %s number%s from the prior %d games hit %s and was "
                                  "followed by a drawing with a different number of %d-Game hits."),
                   {s, IifString(p == 0, QStringLiteral("NO"), FormatInteger(p)), PluralS(p), N,
                    IifString(col == 1, QStringLiteral("ONCE"), FormatInteger(col) + QStringLiteral(" times")), N});
    }
    if (col == 8)
        return Fmt(QStringLiteral("%s drawing%s had %s number%s from the prior %d games."),
                   {cell, PluralS(value), q, PluralS(p), N});
    if (col == 9)
        return Fmt(QStringLiteral("%s of all drawings had %s number%s from the prior %d games."), {cell, q, PluralS(p), N});
    return {};
}

QString TChartB::hintB4(int col, int row) const {
    if (row == 0) {
        switch (col) {
        case 0:
            return QStringLiteral("This column show each games-out (drawings skipped). The individual rows show how "
                                  "many numbers were that many games-out when they hit, the total times that "
                                  "represented, the percentage of all numbers that represents and the accumulated "
                                  "percentage up to that point followed by a list of numbers that are that many games "
                                  "out.");
        case 1: return QStringLiteral("This column shows how many number hit with that games out.");
        case 2: return QStringLiteral("This column shows the percentage of all hits represented by these hits.");
        case 3: return QStringLiteral("This column shows the accumulated percentage of all games out up to that row.");
        case 4: return QStringLiteral("This column shows which lotter numbers are currently out each row's games out.");
        default: return {};
        }
    }
    // Works without an order because B4 is not sorted: row 1 is games-out 0.
    const int g = row - 1;
    const QString cell = Grid->PlainText(col, row).trimmed();
    const int value = ParseLooseInteger(cell);
    switch (col) {
    case 0: return Fmt(QStringLiteral("This row shows how many numbers hit when they were %d game%s out."), {g, PluralS(g)});
    case 1:
        return Fmt(QStringLiteral("%d number%s hit after being out for %d game%s."), {value, PluralS(value), g, PluralS(g)});
    case 2: return Fmt(QStringLiteral("%s of all numbers hit after being out for %d game%s."), {cell, g, PluralS(g)});
    case 3:
        // The percentage is accumulated, so the wording is "zero" for the first row and, for
        // example, "3 or fewer" for games-out 3.
        return Fmt(QStringLiteral("%s of all numbers hit after being out %s drawing%s."),
                   {cell, g == 0 ? QStringLiteral("zero") : FormatInteger(g) + QStringLiteral(" or fewer"), PluralS(g)});
    case 4: return numbersHint(g, row, col);
    default: return {};
    }
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartB::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    // The graph has no grid to print and takes its own path. It also has to leave before the table
    // of codes is used, which has entries for tabs 0 to 4.
    if (tab == 5) {
        PrintGraphTab();
        return;
    }
    static const char* const codes[5] = {"B", "B1", "B2", "B3", "B4"};
    const QString title = QString::fromUtf8(kLongCaptions[tab]);
    if (tab == 0) {
        // Tab B's rows are drawings of the file: the last full page, upright for a short drawing whatever
        // was chosen last time.
        tHvh* h = History();
        tConfigData* cfg = ConfigData();
        thvp job(title, Grid, rkLastPage, QStringLiteral("RPT #B"), h);
        // Upright when a drawing has fewer than 13 numbers, so 12 prints upright and 13 does not.
        // It is set before the dialog opens, where it serves as the proposal.
        job.Options.Portrait = h && h->NumbersPerDrawing() < 13;
        if (!ShowPrintDialog(job, showDialog != 0)) return;
        // Settings are stored only after the dialog was shown and confirmed. Printing without it
        // uses the proposal and must not overwrite what the user chose earlier.
        if (showDialog) {
            if (cfg) cfg->SetBool(Section(), QStringLiteral("Portrait"), job.Options.Portrait, false);
            SavePrinterSettings(job);
        }
        // The job reports failure through its result and keeps the reason in LastError, which is
        // shown to the user with this form as the owner.
        if (!job.PrintGrid()) ui::dialogs().error(QStringLiteral("Print"), job.LastError, this);
        return;
    }
    PrintGridTab(title, QString::fromLatin1(codes[tab]), true, showDialog != 0);
}
