// Chart E: its six tabs over tChartEStats, the draws-used and colour menus, window changes and printing.
#include "fmChartE.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "FontRecord.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "DialogService.h"
#include "fmColorPicker.h"
#include "fmHitWith.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"
#include "uTurnedHeadings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace {

// Constructing this object at program start registers chart number 14 together with a lambda that
// builds the form on request. FormCreate passes the same 14 to SetTabsetTag, so the two numbers
// have to change together.
const tChartRegistration registration(14, [] { return new TChartE; });

// Both caption arrays are indexed by tab number, 0 to 5. The open tab shows its kLong caption and
// the others their kShort one. PrintChart also builds its title from kLong and relies on the full
// stop after the code.
const char* const kShort[] = {"E. Group Count", "E1. Group Bias",   "E2. Group Analysis",
                              "E3. Bias History", "E4. Tracker", "E5. Analysis"};
const char* const kLong[] = {"E. Nollaby\u2122",          "E1. Ten Game Group Bias",
                             "E2. Ten Game Group Analysis", "E3. Ten Game Bias History",
                             "E4. Number Group Tracker",    "E5. Number Group Analysis"};
// A TColor keeps blue in its high byte and red in its low byte, so 0x800000 is a dark blue. The
// colour defaults further down follow the same order: 0xFF0000 is blue and 255 is red.
const QColor kNavy = ui::ColorFromTColor(0x800000);

// Tab 0 gives "charte" and tab 3 gives "charte3". These names are settings sections, so changing
// one would cut users off from what they have stored under it.
QString sectionOf(int tab) {
    return tab == 0 ? QStringLiteral("charte") : QStringLiteral("charte%1").arg(tab);
}

// Takes the wider of the two fonts because a column holds both heading and body cells, then adds 4
// pixels of room.
int widthOf(const QFont& a, const QFont& b, const QString& text) {
    return std::max(QFontMetrics(a).horizontalAdvance(text), QFontMetrics(b).horizontalAdvance(text)) + 4;
}

// Pads to two digits with a zero, so 7 becomes "07" and 12 stays "12".
QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Words a count for the hint sentences, so that zero reads as "NO numbers" and not as a digit.
QString kText(int k) {
    return k == 0 ? QStringLiteral("NO") : FormatIntegerEx(k, 0x10000);
}

// Ties a settings key to the member it fills through a pointer to member, so FormCreate and
// FormDestroy can loop over one table and cannot drift apart on keys.
struct tColorKey {
    const char* key;
    std::uint32_t TChartE::*field;
    std::uint32_t def;
};
// The trailing 0 or 4 in a key is the tab the colour belongs to. The defaults are written out
// again in BiasColorClick for its reset item, so a change here must be repeated there.
const tColorKey kColors[] = {{"lowcolor0", &TChartE::LowColor0, 0xFF0000},  {"hicolor0", &TChartE::HiColor0, 255},
                             {"emptycolor0", &TChartE::EmptyColor0, 15128749},
                             {"lowcolor4", &TChartE::LowColor4, 0xFF0000},  {"zerobias4", &TChartE::ZeroBias4, 139},
                             {"hicolor4", &TChartE::HiColor4, 255},         {"emptycolor4", &TChartE::EmptyColor4, 15128749}};

} // namespace

// Builds the widgets, menus and grid callbacks once. No history is read here: FormCreate loads the
// data, and the handlers that need data test Ready(), History() or fFilled first.
TChartE::TChartE() {
    lbStatus = new QLabel(pnMain);
    lbStatus->setObjectName(QStringLiteral("lbStatusE"));
    // The label is already a child of pnMain; adding it to the layout is what positions it. If the
    // panel has some other layout type, the label is simply left out of the layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(pnMain->layout())) layout->addWidget(lbStatus);
    lbStatus->hide();
    popNrsUsed = new QMenu(this);
    for (int i = 1; i <= tChartEStats::kMaxDrawsUsed; ++i) {
        const QString caption = i == 1 ? QStringLiteral("1 Draw")
                                : i == 3 ? QStringLiteral("3 draws")
                                         : QStringLiteral("%1 Draws").arg(i);
        QAction* a = popNrsUsed->addAction(caption);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { PopNrsUsedClick(i); });
    }
    pmGroupSize = new QMenu(this);
    pmPBGroupSize = new QMenu(this);
    // Both group-size menus share one handler. Statistics are rebuilt when pmGroupsizeItemclick
    // returns true; on false, or without a history, the chart stays as it is.
    for (QMenu* m : {pmGroupSize, pmPBGroupSize})
        connect(m, &QMenu::triggered, this, [this](QAction* a) {
            if (History() && fGroups.pmGroupsizeItemclick(*History(), a, this)) Recalc();
        });
    pmBiasColors = PopupMenu1->addMenu(QStringLiteral("Change Bias Colors"));
    // The position in this list is the number BiasColorClick receives and uses as an array index,
    // with 4 meaning the reset. Reordering the captions means reordering the target arrays there
    // too.
    const char* const items[] = {"Empty Cell Color", "Low Bias Color", "Zero Bias Color", "High Bias Color",
                                 "Set to Defaults"};
    for (int i = 0; i < 5; ++i)
        connect(pmBiasColors->addAction(QString::fromLatin1(items[i])), &QAction::triggered, this,
                [this, i] { BiasColorClick(i); });
    connect(BtnAltNum, &QToolButton::clicked, this, [this] { popNrsUsed->popup(QCursor::pos()); });
    // Stepping the spin box runs through udAltNumClick to PopNrsUsedClick, the same path as a menu
    // pick, so button caption, spin box and grid stay in step whichever control was used.
    connect(udAltNum, &QSpinBox::valueChanged, this, [this] { udAltNumClick(); });
    // The button pops up the group sizes; the kit's number-pad action (never enabled here) would keep it
    // disabled and overwrite its caption.
    btnNumber->setDefaultAction(nullptr);
    btnNumber->removeAction(acPickNumber);
    btnNumber->setEnabled(true);
    btnNumber->setToolTip(QStringLiteral(
        "Click to change the number of NUMBERS in each group to the default or an exact-fit size (if any exist) "
        "or USE CUSTOM GROUP to make your own."));
    udNumber->setToolTip(QStringLiteral("Click the up or down arrows to change the number-group size."));
    // The menu is looked up at the moment of the click because the current group set, and with it
    // the menu, can change after construction. A set without a menu makes the click do nothing.
    connect(btnNumber, &QToolButton::clicked, this, [this] {
        if (fGroups.Current().Menu) fGroups.Current().Menu->popup(QCursor::pos());
    });
    connect(udNumber, &QSpinBox::valueChanged, this, [this](int v) {
        // Values arriving before FormCreate has finished are dropped, and so is a value equal to
        // the present group size, which would cost a full recalculation for no change.
        if (!Ready() || v == fGroups.Current().GroupSize) return;
        fGroups.SetGroupSize(v);
        Recalc();
    });

    // The grid stores no cell contents. It asks these callbacks for text, hint, colour, border and
    // alignment as needed, so a change in the statistics or colours shows after a repaint without
    // rewriting cells.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridGetHint(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetCellBorder = [this](int col, int row, ui::CellBorder& b) { GridGetCellBorder(col, row, b); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // Tab E's drawing columns get extra painting here. On screen countText returns an empty
    // heading for them, which leaves the heading cell free for the painter. Column 0 keeps its
    // ordinary text.
    Grid->OnDrawCell = [this](QPainter& p, const QRect& rect, int col, int row) {
        if (!fFilled || tab() != 0 || col < 1) return;
        PaintDrawingColumnCell(p, rect, row, DrawingOfColumn(col), Grid->FixedFont(), Qt::black);
    };
    // Tab E's column widths are never stored.
    Grid->OnColumnSized = [this, sized = Grid->OnColumnSized](int col) {
        if (tab() == 0) return;
        // The handler that was installed before is captured in the lambda's initialiser, before
        // the assignment replaces it, so the other tabs keep their earlier behaviour. It may be
        // empty, hence the test.
        if (sized) sized(col);
    };
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TChartE::FormCreate() {
    setProperty("helpContext", 11401);
    // Adding tabs and selecting the first one would otherwise reach tabset1Changed with nothing
    // loaded. Clearing the ready flag and unhooking the tab signal keeps that handler quiet until
    // the setup below is done.
    fFilled = false;
    SetReady(false);
    HookTabChange(false);
    SetTabsetTag(14);
    TChartForm::FormCreate();
    for (int i = 0; i < 6; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromUtf8(i == 0 ? kLong[i] : kShort[i]));
    }
    // With -1 the first FillGrid finds no previously filled tab, so it does not save view states
    // for a tab that has not been shown yet.
    fFilledTab = -1;
    tabset1->setCurrentIndex(0);
    HookTabChange(true);

    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    const QString section = HistoryBaseName();
    if (h && cfg) fGroups.Load(*h, *cfg, section, pmGroupSize, pmPBGroupSize);
    // Window lengths are kept per history, in the section named after it. The text holds four
    // numbers: the entire range first, then the three lengths the user can change.
    tChartEStats::tWindows windows = tChartEStats::ParseWindows(
        cfg ? cfg->GetString(section, QStringLiteral("e_game_groups"), QStringLiteral("0,50,25,10"))
            : QString());
    // Whatever was stored for window 0 is overwritten: it stands for the whole current range. With
    // a range of 800 drawings, the default text yields windows of 800, 50, 25 and 10.
    windows[0] = h ? h->RangeCount() : 0;
    fStats.SetWindows(windows);
    // Kept apart from the windows in use so that ChangeWindow can quote the default length in its
    // prompt after the user has changed a window.
    fDefaultWindows = tChartEStats::DefaultWindows();
    Grid->show();
    peGraph1->hide();
    if (h) fGroups.ChooseCurrent(*h);
    SetDrawsUsed(cfg ? cfg->GetInteger(QStringLiteral("charte"), QStringLiteral("drawsused"), 1) : 1);
    // Colours live in the "charte" section and so are shared between histories, unlike the windows
    // and groups. Without a configuration the table's defaults are used.
    for (const tColorKey& c : kColors)
        this->*c.field = cfg ? std::uint32_t(cfg->GetInteger(QStringLiteral("charte"), QString::fromLatin1(c.key),
                                                              int(c.def)))
                             : c.def;
    // Tabs E2 and E3 open on the last of the four windows, and tab E5 on the first number group.
    fAnalysisWindow = 3;
    fAnalysisGroup = 0;
    // Recalc returns at once while the form is not ready, so this has to come before the call
    // below or the grid would open empty.
    SetReady(true);
    Grid->setFocus();
    Recalc();
}

void TChartE::FormDestroy() {
    // Settings are written while fStats and fGroups still hold their data. fGroups.Save has to run
    // before the Clear below, and the base class teardown comes last.
    if (tConfigData* cfg = ConfigData()) {
        const QString section = HistoryBaseName();
        cfg->SetString(section, QStringLiteral("e_game_groups"), tChartEStats::WindowsText(fStats.Windows()),
                       QStringLiteral("0,50,25,10"));
        if (History()) fGroups.Save(*History(), *cfg, section);
        cfg->SetInteger(QStringLiteral("charte"), QStringLiteral("drawsused"), fDrawsUsed, 0);
        for (const tColorKey& c : kColors)
            cfg->SetInteger(QStringLiteral("charte"), QString::fromLatin1(c.key), int(this->*c.field), 0);
    }
    fGroups.Clear();
    // From here on a late paint or hint request gets an empty answer and does not reach into the
    // cleared groups.
    fFilled = false;
    TChartForm::FormDestroy();
}

int TChartE::tab() const {
    return tabset1->currentIndex();
}

int TChartE::groupCount() const {
    return fStats.Groups();
}

// The number of hits group g would get on average over window w. It is 0 without a history, which
// is why callers that form a percentage go through SafeDivide.
double TChartE::expected(int w, int g) const {
    return History() ? fGroups.ExpectedInWindow(*History(), fStats.Window(w), g) : 0;
}

// Column 1 is the oldest drawing of the range. If the range starts at drawing 101, column 3 is
// drawing 103. Column 0 holds labels, and its result, First() - 1, must not be used as a drawing.
int TChartE::DrawingOfColumn(int c) const {
    return fStats.First() + c - 1;
}

// Rebuilds everything that depends on the range, the groups or the windows: it settles the group
// set, computes the statistics from it, then lays out the open tab. Nothing happens before the
// form is ready or without a history.
void TChartE::Recalc() {
    tHvh* h = History();
    if (!Ready() || !h) return;
    // While this is false the grid callbacks return blanks, so a repaint in the middle of the work
    // cannot combine new statistics with the old row and column counts.
    fFilled = false;
    fGroups.ChooseCurrent(*h);
    {
        // Lowering the maximum can make the spin box clamp its value and emit valueChanged.
        // Unblocked, that would set a new group size and enter Recalc again from inside itself.
        QSignalBlocker block(udNumber);
        udNumber->setMaximum(fGroups.Current().HighestNumber);
    }
    fStats.Recalc(*h, fGroups);
    FillGrid();
}

// Switching tabs needs no new statistics, because fStats serves all six tabs. Captions are swapped
// between long and short form and the grid is laid out again.
void TChartE::tabset1Changed() {
    if (!Ready()) return;
    fFilled = false;
    for (int i = 0; i < tabset1->count(); ++i)
        SetTabCaption(i, QString::fromUtf8(i == tab() ? kLong[i] : kShort[i]));
    FillGrid();
}

// Brings the stored value, the spin box and the button caption into line without recalculating;
// PopNrsUsedClick adds the recalculation.
void TChartE::SetDrawsUsed(int value) {
    fDrawsUsed = tChartEStats::ClampDrawsUsed(value);
    const tHvh* h = History();
    // setRange and setValue would emit valueChanged and come back here through udAltNumClick.
    QSignalBlocker block(udAltNum);
    // The upper end is the smaller of the history's length and kMaxDrawsUsed, but at least 1, so
    // the range stays valid for an empty or absent history. A history of 3 drawings allows 1 to 3
    // if the constant is no lower.
    udAltNum->setRange(1, std::max(1, std::min(h ? h->DrawingCount() : 1, tChartEStats::kMaxDrawsUsed)));
    udAltNum->setValue(fDrawsUsed);
    BtnAltNum->setText(Fmt(QStringLiteral("Draws: %d"), {fDrawsUsed}));
}

void TChartE::udAltNumClick() {
    PopNrsUsedClick(udAltNum->value());
}

void TChartE::PopNrsUsedClick(int drawsUsed) {
    SetDrawsUsed(drawsUsed);
    // Set here as well as in the fill methods, because Recalc can return early and would then
    // leave the old number of draws in the label.
    lbStatus->setText(StatusText());
    Recalc();
}

QString TChartE::StatusText() const {
    const tHvh* h = History();
    if (!h) return {};
    // Expected hits per group in one drawing. At 2.5 per drawing and 3 draws used, tab E reports
    // 7.50. Tab E4 lists single drawings, so its text leaves the figure at 2.50.
    const double per = fGroups.ExpectedPerGroup(*h);
    if (tab() == 4)
        return Fmt(QStringLiteral(" %d Groups expecting: %.2n numbers per group"), {groupCount(), per});
    return Fmt(QStringLiteral(" %d Groups expecting: %.2n numbers per group in %d draw%s"),
               {groupCount(), per * fDrawsUsed, fDrawsUsed, PluralS(fDrawsUsed)});
}

// Changes the colours of the open tab alone, and has an effect just on tabs E and E4. The values
// stay in memory until FormDestroy writes them out.
void TChartE::BiasColorClick(int item) {
    const int t = tab();
    if (item == 4) {
        if (t == 0) {
            EmptyColor0 = 15128749, LowColor0 = 0xFF0000, HiColor0 = 255;
        } else if (t == 4) {
            EmptyColor4 = 15128749, LowColor4 = 0xFF0000, HiColor4 = 255, ZeroBias4 = 139;
        }
    } else if (t == 0 || t == 4) {
        // The arrays follow the menu order. Tab E has no zero-bias colour, so its slot is null and
        // choosing that item leaves everything unchanged.
        std::uint32_t* targets0[] = {&EmptyColor0, &LowColor0, nullptr, &HiColor0};
        std::uint32_t* targets4[] = {&EmptyColor4, &LowColor4, &ZeroBias4, &HiColor4};
        std::uint32_t* target = item >= 0 && item < 4 ? (t == 0 ? targets0 : targets4)[item] : nullptr;
        if (target) {
            // The picker works on a copy, so a declined dialog leaves the stored colour untouched.
            std::uint32_t color = *target;
            if (PickChartColor(this, MainForm(), color)) *target = color;
        }
    }
    // A repaint is enough, since GridGetCellColor reads the colours afresh for the cells it is
    // asked about.
    Grid->Invalidate();
}

// ---- Filling ----------------------------------------------------------------------------------------------

void TChartE::FillGrid() {
    // Names the settings section for the open tab first, so that the steps that follow work on
    // this tab's section and not on that of the tab just left.
    SetSection(sectionOf(tab()));
    TChartForm::FillGrid();
    // fFilledTab still names the tab laid out last time. If that was E1, its view state is saved
    // now, before the layout changes; FillBiasGrid loads it back under the same name. This also
    // covers refilling E1 itself.
    if (fFilledTab == 1) SaveViewStates(QStringLiteral("charte1"));
    fFilledTab = tab();
    fFilled = false;
    const tNumberGroups& set = fGroups.Current();
    {
        // Changing the range or value would emit valueChanged and start a recalculation from
        // within the fill. The maximum is kept at 1 or more, so a set with no numbers still gives
        // a valid range.
        QSignalBlocker block(udNumber);
        udNumber->setRange(1, std::max(1, set.HighestNumber));
        udNumber->setValue(set.GroupSize);
    }
    btnNumber->setText(Fmt(QStringLiteral("Group Size: %d"), {set.GroupSize}));
    btnNumber->adjustSize();
    btnNumber->show();
    udNumber->show();
    // The draws-used controls and the status label start hidden, and the tabs that use them show
    // them again. A new tab method therefore does not have to undo what another tab displayed.
    BtnAltNum->hide();
    udAltNum->hide();
    Grid->SetShowHints(true);
    lbStatus->hide();
    Grid->BeginUpdate();
    // Merged cells from the previous tab would otherwise survive into the new layout. The footer
    // is cleared below for the same reason, as tab E1 is the one that sets it.
    Grid->SplitAllCells();
    Grid->SetFooterRows(0);
    switch (tab()) {
    case 0:
        FillCountGrid();
        break;
    case 1:
        FillBiasGrid();
        break;
    case 2:
        FillAnalysisGrid();
        break;
    case 3:
        FillHistoryGrid();
        break;
    case 4:
        FillTrackerGrid();
        break;
    default:
        FillGroupGrid();
        break;
    }
    Grid->EndUpdate();
    // The newest drawings in view: tab E's last column, tab E4's last row.
    if (tab() == 0) Grid->SetCursor(Grid->ColCount() - 1, std::min(1, Grid->RowCount() - 1));
    if (tab() == 4) Grid->ShowRowAtBottom(Grid->RowCount() - 1);
    // Comes after the fill methods have measured default widths, so that stored widths take
    // precedence. Tab E is left out because its widths depend on the data and are not kept.
    if (tab() != 0) LoadColWidths();
    // Has to follow the line above: fitting the grid earlier would use widths that are about to be
    // replaced.
    if (tab() == 1 || tab() == 4) FitGridWidth();
    LayoutToolbar();
    Grid->Invalidate();
}

void TChartE::FillCountGrid() {
    const tHvh* h = History();
    BtnAltNum->show();
    udAltNum->show();
    BtnAltNum->setToolTip(QStringLiteral("Use Up/Down control to change the number of drawings counted in each cell."));
    // One column per drawing in the range plus the label column, and below it one row per group
    // plus the heading.
    Grid->SetColCount(fStats.RangeCount() + 1);
    Grid->SetRowCount(groupCount() + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const QFont& cell = Grid->CellFont();
    const QFont& fixed = Grid->FixedFont();
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(cell).height() * 7 / 5, QFontMetrics(fixed).height()));
    // The heading height is measured from the highest drawing number in the history and not just
    // in the range, so it stays the same as the range moves.
    Grid->SetRowHeight(0, TurnedHeadingHeight(fixed, h ? h->DrawingCount() : 0));
    // Sizes the columns for the largest count possible, when every number drawn falls in one
    // group. With 7 draws of 6 numbers that is 42, two digits, so the width is measured on three
    // "#" characters.
    const int digits = int(QString::number(fDrawsUsed * (h ? h->NumbersAnalysed() : 1)).size());
    const int w = std::max(widthOf(cell, fixed, QString(digits + 1, QLatin1Char('#'))),
                           widthOf(cell, fixed, QStringLiteral("##")));
    Grid->SetColWidths(1, Grid->ColCount() - 1, w);
    Grid->SetColWidth(0, widthOf(cell, fixed, QStringLiteral("NUMBER#")));
    Grid->SetGridLines(Grid->HorzLines(), false);
    Grid->SetRangeSelect(false);
    lbStatus->setText(StatusText());
    lbStatus->show();
    // Set as the last step in each fill method: from here the callbacks may trust that rows and
    // columns match the open tab.
    fFilled = true;
}

void TChartE::FillBiasGrid() {
    // One label column plus three columns, hits, bias and percent, for each of four windows. The
    // rows are two headings, one per group, and an average row at the bottom that is set as a
    // footer.
    Grid->SetColCount(13);
    Grid->SetRowCount(groupCount() + 3);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    // The label heading spans both heading rows, and each window's title spans its three columns.
    // Titles therefore sit in columns 1, 4, 7 and 10, which the colour and click code count on.
    Grid->MergeCells(0, 0, 1, 2);
    for (int w = 0; w < 4; ++w)
        Grid->MergeCells(1 + 3 * w, 0, 3, 1);
    QFont cell = Grid->CellFont(), fixed = Grid->FixedFont();
    cell.setBold(true);
    fixed.setBold(true);
    // Parentheses reach above and below ordinary digits, so their box gives a suitable height.
    // Integer division applies afterwards: 12 pixels give body rows of at least 16, a title row of
    // 18 and a second heading row of 19.
    const int th = std::max(QFontMetrics(cell).boundingRect(QStringLiteral("()")).height(),
                            QFontMetrics(fixed).boundingRect(QStringLiteral("()")).height());
    Grid->SetDefaultRowHeight(std::max(th * 8 / 6, QFontMetrics(fixed).height()));
    Grid->SetRowHeight(0, th * 9 / 6);
    Grid->SetRowHeight(1, th * 9 / 6 * 11 / 10);
    Grid->SetColWidth(0, widthOf(cell, fixed, QStringLiteral("NUMBER#")));
    for (int w = 0; w < 4; ++w) {
        // Measured from the window's own length, because the hits column also carries the average
        // with one decimal, and both grow with the number of drawings.
        Grid->SetColWidth(1 + 3 * w, widthOf(cell, fixed, QString::number(fStats.Window(w)) + QStringLiteral("X.9")));
        Grid->SetColWidth(2 + 3 * w, widthOf(cell, fixed, QStringLiteral("w##0")));
        Grid->SetColWidth(3 + 3 * w, widthOf(cell, fixed, QStringLiteral("x999.9%")));
    }
    Grid->SetRangeSelect(false);
    LoadViewStates(QStringLiteral("charte1"));
    fFilled = true;
}

void TChartE::FillAnalysisGrid() {
    const tHvh* h = History();
    // The most hits one group can have in a single drawing: no more than the numbers analysed and
    // no more than the group holds. With 5 numbers analysed and groups of 10 it is 5.
    const int n = std::min(h ? h->NumbersAnalysed() : 0, fGroups.Current().GroupSize);
    // Six columns of facts, then one for each possible following count from 0 to n. For n = 5 that
    // makes 12 columns, the last headed "5".
    Grid->SetColCount(n + 7);
    Grid->SetRowCount(groupCount() + 3);
    Grid->SetFixedRows(3);
    Grid->SetFixedCols(1);
    Grid->MergeCells(0, 0, n + 7, 1);
    for (int c = 0; c < 6; ++c)
        Grid->MergeCells(c, 1, 1, 2);
    // The follow-up section has its title in row 1 across n + 1 columns and leaves row 2 for the
    // individual counts, whereas the first six headings span both rows.
    Grid->MergeCells(6, 1, n + 1, 1);
    QFont fixed = Grid->FixedFont();
    fixed.setBold(true);
    const QFont& cell = Grid->CellFont();
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()) * 7 / 6);
    // The captions in this row break into two lines.
    Grid->SetRowHeight(1, Grid->DefaultRowHeight() * 2);
    const char* const words[] = {"NUMBER", "BIAS-", "BIAS-", "BIAS-", "TIMESx", "AFTER"};
    for (int c = 0; c < 6; ++c)
        Grid->SetColWidth(c, widthOf(cell, fixed, QString::fromLatin1(words[c])));
    for (int c = 6; c < n + 7; ++c)
        Grid->SetColWidth(c, widthOf(cell, fixed, QStringLiteral("9999")));
    Grid->SetRangeSelect(false);
    fFilled = true;
}

void TChartE::FillHistoryGrid() {
    const auto [low, high] = fStats.TotalRange(fAnalysisWindow);
    // Remembers which total the first body row stands for. historyText adds the row offset to it,
    // so the two must be changed together.
    fLow3 = low;
    const bool any = fStats.FullWindows(fAnalysisWindow) > 0;
    // One row per total from lowest to highest, plus two headings: totals 8 to 12 give 12 - 8 + 3
    // = 7 rows. If the window was never full there is no total to list, and the headings stand
    // alone.
    Grid->SetRowCount(any ? high - low + 3 : 2);
    Grid->SetColCount(groupCount() + 1);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->MergeCells(0, 0, groupCount() + 1, 1);
    QFont fixed = Grid->FixedFont(), cell = Grid->CellFont();
    fixed.setBold(true);
    cell.setBold(true);
    const int w = widthOf(cell, fixed, QStringLiteral("#01-99"));
    for (int c = 1; c < Grid->ColCount(); ++c)
        Grid->SetColWidth(c, w);
    Grid->SetColWidth(0, widthOf(cell, fixed, QStringLiteral("# BIAS")));
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()) * 7 / 6);
    Grid->SetRangeSelect(false);
    fFilled = true;
}

void TChartE::FillTrackerGrid() {
    const tNumberGroups& set = fGroups.Current();
    Grid->SetRowCount(fStats.RangeCount() + 1);
    Grid->SetColCount(groupCount() + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(2);
    const QFont& fixed = Grid->FixedFont();
    const QFont& cell = Grid->CellFont();
    QStringList sample;
    // Builds a specimen such as "01-02-03-04-05" for groups of 10, so the column fits about half a
    // group hitting in one drawing, with two numbers as the minimum. Longer cells can still be
    // read in the hint, which repeats the cell text.
    for (int k = 1; k <= std::max(2, set.GroupSize / 2); ++k)
        sample << two(k);
    const int w = widthOf(cell, fixed, QStringLiteral("#") + sample.join(QLatin1Char('-')));
    Grid->SetColWidths(2, Grid->ColCount() - 1, w);
    Grid->SetColWidth(0, widthOf(cell, fixed, QStringLiteral("######")));
    Grid->SetColWidth(1, widthOf(cell, fixed, QStringLiteral("##/##/#####")));
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()) * 8 / 6);
    Grid->SetGridLines(Grid->HorzLines(), true);
    Grid->SetBands(false);
    Grid->SetRangeSelect(false);
    lbStatus->setText(StatusText());
    lbStatus->show();
    fFilled = true;
}

void TChartE::FillGroupGrid() {
    const tHvh* h = History();
    const int G = std::max(1, groupCount());
    // A new group size can leave the remembered group beyond the end. Wrapping brings it back:
    // group 9 of 7 becomes 2. G is at least 1, so the remainder is defined even without groups.
    fAnalysisGroup = ((fAnalysisGroup % G) + G) % G;
    const int n = std::min(h ? h->NumbersAnalysed() : 0, fGroups.Current().GroupSize);
    Grid->SetColCount(n + 2);
    // Two headings, one row per run length, and four summary rows. With a longest run of 3 there
    // are 9 rows: lengths in rows 2 to 4, then Total in 5, Last in 6, Avg Skip in 7 and MAX Skip
    // in 8.
    Grid->SetRowCount(fStats.LongestRun(fAnalysisGroup) + 6);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->MergeCells(0, 0, n + 2, 1);
    const QFont& fixed = Grid->FixedFont();
    const QFont& cell = Grid->CellFont();
    Grid->SetColWidth(0, widthOf(cell, fixed, QStringLiteral("MAX SKIPS")));
    const int w = std::max(widthOf(cell, fixed, QStringLiteral("999###")), widthOf(cell, fixed, QStringLiteral("##")));
    for (int c = 1; c < n + 2; ++c)
        Grid->SetColWidth(c, w);
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(fixed).height(), QFontMetrics(cell).height()));
    Grid->SetRangeSelect(false);
    fFilled = true;
}

// ---- Texts ------------------------------------------------------------------------------------------------

QString TChartE::GridGetDisplText(int col, int row) const {
    // Row and column numbers have a meaning just for the layout they were made for, so nothing is
    // looked up until a fill has finished.
    if (!fFilled || !History()) return {};
    switch (tab()) {
    case 0:
        return countText(col, row);
    case 1:
        return biasText(col, row);
    case 2:
        return analysisText(col, row);
    case 3:
        return historyText(col, row);
    case 4:
        return trackerText(col, row);
    default:
        return groupText(col, row);
    }
}

QString TChartE::countText(int col, int row) const {
    const tHvh& h = *History();
    if (row == 0) {
        if (col == 0) return QStringLiteral("<p align=\"center\">Number<br>Groups</p>");
        // Printing needs the heading as text. On screen it stays empty and the OnDrawCell callback
        // paints the column.
        return fPrintMode ? DrawingHeadingText(DrawingOfColumn(col)) : QString();
    }
    const int g = row - 1;
    if (col == 0) {
        // With the peek-ahead setting on, a plus sign marks groups with hits in the fDrawsUsed
        // drawings ending just after the range. At the end of the history there is no such drawing
        // and the sign is left out. A space takes its place to keep labels aligned.
        const int after = fStats.Last() + 1;
        const bool plus = ConfigData() && ConfigData()->ShowPeekAhead() && after <= h.DrawingCount() &&
                          GroupCountInWindow(h, fGroups.Current(), after, g, fDrawsUsed) > 0;
        return (plus ? QStringLiteral("+") : QStringLiteral(" ")) + fGroups.GroupLabel(g);
    }
    // The count covers fDrawsUsed drawings ending with the column's own, so neighbouring columns
    // overlap. With 5 draws used, the column for drawing 120 counts drawings 116 to 120.
    return FormatIntegerEx(GroupCountInWindow(h, fGroups.Current(), DrawingOfColumn(col), g, fDrawsUsed), 0x20000);
}

QString TChartE::biasText(int col, int row) const {
    const tHvh& h = *History();
    // Column 5 gives window 1 and part 1, the bias of the second window. For column 0 the
    // remainder is -1, so each row type below must deal with that column before part is used as an
    // index.
    const int w = (col - 1) / 3, part = (col - 1) % 3;
    if (col == 0 && row < 2) return QStringLiteral("<p align=\"center\">Number<BR>Group</p>");
    if (row == 0) return part == 0 ? Fmt(QStringLiteral("%d-Game Bias"), {fStats.Window(w)}) : QString();
    if (row == 1) {
        const char* const heads[] = {"Hits", "Bias", "- % -"};
        return QString::fromLatin1(heads[part]);
    }
    // The average row shows hits per group if all were equal: 6 numbers over 50 drawings and 10
    // groups give 30.0. It is filled in under the hits columns alone.
    if (row == Grid->RowCount() - 1) {
        if (col == 0) return QStringLiteral("Avg");
        if (part != 0) return {};
        return Fmt(QStringLiteral("%.1f "),
                   {SafeDivide(double(h.NumbersAnalysed()) * fStats.Window(w), groupCount())});
    }
    const int g = row - 2;
    const tNumberGroups& set = fGroups.Current();
    if (col == 0) return Fmt(QStringLiteral("%.2d-%.2d"), {GroupStart(set, g), set.Ends[std::size_t(g)]});
    // With 33 hits where 30 are expected, the bias is 3 over and the ratio 110 percent. The hits
    // carry a trailing space to stand clear of the right edge, which biasHint trims off again.
    const int hits = fStats.WindowHits(w, g);
    if (part == 0) return QStringLiteral("%1 ").arg(hits);
    if (part == 1) return BiasText(hits, expected(w, g));
    return Fmt(QStringLiteral("%.1n%% "), {ShownPercent(SafeDivide(hits * 100.0, expected(w, g)))});
}

QString TChartE::analysisText(int col, int row) const {
    const int w = fAnalysisWindow, L = fStats.Window(w);
    if (row == 0)
        return Fmt(QStringLiteral("<p align=\"center\"><font size=\"%d\">Analysis for %d-Draw Groups</font></p>"),
                   {Grid->FixedFont().pointSize(), L});
    if (row == 1) {
        const char* const heads[] = {"Number<BR>Groups", "Low<br>Bias", "High<br>Bias", "Cur<br>Bias",
                                     "Cur<br>Times",     "Used<br>After"};
        const QString caption = col < 6 ? QString::fromLatin1(heads[col]) : QStringLiteral("Cur Bias was Followed by:");
        return Fmt(QStringLiteral("<p align=\"center\">%s</p>"), {caption});
    }
    if (row == 2) return col >= 6 ? QString::number(col - 6) : QString();
    const int g = row - 3;
    if (col == 0) return fGroups.GroupLabel(g);
    // A window never full has no totals to show.
    if (fStats.FullWindows(w) == 0) return QStringLiteral("-");
    const double e = expected(w, g);
    switch (col) {
    case 1:
        return BiasText(fStats.MinSum(w, g), e);
    case 2:
        return BiasText(fStats.MaxSum(w, g), e);
    case 3:
        return BiasText(fStats.WindowHits(w, g), e);
    case 4:
        // Looks up how often a window of this length had the same total as the newest one. The
        // const_cast is there because SumCounter is called on a non-const object while this method
        // is const.
        return QString::number(const_cast<tChartEStats&>(fStats).SumCounter().CountOf(w, g, fStats.WindowHits(w, g)));
    case 5:
        return QString::number(fStats.RepeatNonzero(w, g));
    default:
        // Column 6 stands for no hits in the following drawing, column 7 for one, and so on,
        // matching the numbers in heading row 2.
        return QString::number(fStats.FollowCount(w, g, col - 6));
    }
}

QString TChartE::historyText(int col, int row) const {
    const int w = fAnalysisWindow, L = fStats.Window(w);
    if (row == 0)
        return Fmt(QStringLiteral("<p align=\"center\"><font size=\"%d\">%d-Draw Bias History</font></p>"),
                   {Grid->FixedFont().pointSize(), L});
    if (row == 1) return col == 0 ? QStringLiteral("BIAS") : fGroups.GroupLabel(col - 1);
    if (fStats.FullWindows(w) == 0) return QStringLiteral("-");
    // Row 2 is the lowest total. With fLow3 at 8, row 4 stands for windows with 10 hits.
    const int s = fLow3 + row - 2;
    // One label serves the whole row, so the bias in it is worked out from the expectation of the
    // first group.
    if (col == 0) return BiasText(s, expected(w, 0));
    return QString::number(const_cast<tChartEStats&>(fStats).SumCounter().CountOf(w, col - 1, s));
}

QString TChartE::trackerText(int col, int row) const {
    const tHvh& h = *History();
    if (row == 0) {
        if (col == 0) return QStringLiteral("<p align=\"center\">Draw</p>");
        if (col == 1) return QStringLiteral("<p align=\"center\">Date</p>");
        return Fmt(QStringLiteral("<p align=\"center\">%s</p>"), {fGroups.GroupLabel(col - 2)});
    }
    const int d = fStats.First() + row - 1;
    if (col == 0) return QString::number(d);
    if (col == 1) return h.DrawingDateText(d);
    // The last argument asks for a single drawing, whatever number of draws tab E is set to.
    // Columns 0 and 1 hold draw and date, so group 0 begins at column 2.
    return GroupNumbersText(h, fGroups.Current(), d, col - 2, 1);
}

QString TChartE::groupText(int col, int row) const {
    const int g = fAnalysisGroup, k = col - 1, rows = Grid->RowCount();
    if (row == 0)
        return col == 0 ? Fmt(QStringLiteral("<p align=\"center\"><b>Number Group %s</b></p>"), {fGroups.GroupLabel(g)})
                        : QString();
    if (row == 1) return col == 0 ? QString() : Fmt(QStringLiteral("%d#"), {k});
    const int last = fStats.Last();
    // The number of drawings in the range in which exactly k numbers of the group hit. The rows
    // below treat 0 as a column with no last drawing and no average.
    const int t = fStats.DrawingsWithCount(g, k);
    if (row == rows - 4 || row < rows - 4) {
        if (row < rows - 4) {
            // Rows count from 1 at row 2, so the row number less one is the run length.
            // GridClickCell uses the same offset.
            const int l = row - 1;
            if (col == 0) return Fmt(QStringLiteral("%d Draw%s"), {l, PluralS(l)});
            return FormatIntegerEx(fStats.RunsByLength(g, k, l), 0x20000);
        }
        return col == 0 ? QStringLiteral("Total") : FormatIntegerEx(t, 0x20000);
    }
    if (row == rows - 3) {
        if (col == 0) return QStringLiteral("Last");
        // Drawings passed since k last occurred: with the range ending at 500 and the last
        // occurrence at 493 this is 7. It is 0 if the newest drawing had it.
        return t > 0 ? QString::number(last - fStats.LastDrawing(g, k)) : QStringLiteral("-");
    }
    if (row == rows - 2) {
        if (col == 0) return QStringLiteral("Avg Skip");
        if (t == 0) return QStringLiteral("-");
        // Divides the drawings without k by its occurrences, leaving out the unfinished gap at the
        // end. For 100 drawings, 20 occurrences and 4 drawings since the last one, (100 - 20 - 4)
        // / 20 gives 3.8.
        QString text = Fmt(QStringLiteral("%.1n"),
                           {double(fStats.RangeCount() - t - (last - fStats.LastDrawing(g, k))) / t});
        // Removes the thousands separator, so 1,234.5 is shown as 1234.5.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma >= 0) text.remove(comma, 1);
        return text;
    }
    return col == 0 ? QStringLiteral("MAX Skip") : FormatIntegerEx(fStats.LongestGap(g, k), 0x20000);
}

// ---- Hints ------------------------------------------------------------------------------------------------

QString TChartE::GridGetHint(int col, int row) const {
    if (!fFilled || !History()) return {};
    switch (tab()) {
    case 0:
        return countHint(col, row);
    case 1:
        return biasHint(col, row);
    case 2:
        return analysisHint(col, row);
    case 3:
        return historyHint(col, row);
    case 4:
        // The tracker's hint is the cell's own text without markup, which lets a list too long for
        // its column be read in full.
        return ui::MarkupToPlain(Grid->DisplayText(col, row));
    default:
        return groupHint(col, row);
    }
}

QString TChartE::countHint(int col, int row) const {
    const tHvh& h = *History();
    // Not a valid drawing for column 0, so both row branches return for that column before d is
    // used.
    const int d = DrawingOfColumn(col);
    if (row == 0) {
        if (col == 0) return QStringLiteral("This column show your selected number groups.");
        const QDate date = h.DrawingDate(d);
        return Fmt(QStringLiteral("Draw %s %s %s %s"),
                   {d, h.DrawingDateText(d), QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat),
                    h.DrawingNumbersText(d)});
    }
    const int g = row - 1;
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the numbers in number group %s back in time to the right."),
                   {fGroups.GroupLabel(g)});
    // Taken from the label cell, so a peek-ahead plus sign carries over into the hint, while the
    // leading space is trimmed away.
    const QString label = countText(0, row).trimmed();
    const int n = GroupCountInWindow(h, fGroups.Current(), d, g, fDrawsUsed);
    const int du = fDrawsUsed;
    if (n > 0) {
        // A span of draws runs backwards from the column's drawing: at drawing 120 with 5 draws it
        // reads from 116 to 120.
        const QString where = du == 1 ? Fmt(QStringLiteral("draw #%d"), {d})
                                      : Fmt(QStringLiteral("last %d drawing%s from %d to %d."),
                                            {du, PluralS(du), d - du + 1, d});
        return Fmt(QStringLiteral("%d number%s (%s) from %s group hit in the %s"),
                   {n, PluralS(n), GroupNumbersText(h, fGroups.Current(), d, g, du), label, where});
    }
    if (du == 1) return Fmt(QStringLiteral("No numbers in %s group were in draw #%d"), {label, d});
    return Fmt(QStringLiteral("No numbers in %s group were in drawngs %d to %d"), {label, d - du + 1, d});
}

QString TChartE::biasHint(int col, int row) const {
    const tHvh& h = *History();
    const int w = (col - 1) / 3, part = (col - 1) % 3;
    if (col == 0 && row < 2) return QStringLiteral("This column shows the number group ranges.");
    if (row == 0) {
        // Window 0 is the entire range and cannot be changed by a click, so its hint lacks the
        // invitation the others have.
        if (w == 0)
            return QStringLiteral("This shows the individual group biases in each number-group within the entire "
                                  "current range of history.");
        return Fmt(QStringLiteral("This shows the individual group biases in each number-group within the most "
                                  "recent %d drawings ending with the selected last drawing on %s.\n\nClick to "
                                  "change the drawings in this group."),
                   {fStats.Window(w), h.DrawingDateText(fStats.Last())});
    }
    if (row == 1) {
        if (part == 0)
            return Fmt(QStringLiteral("This column shows how many numbers in each number group were in %s."),
                       {w == 0 ? QStringLiteral("all drawings in the current range of history")
                               : Fmt(QStringLiteral("the most recent %d drawings"), {fStats.Window(w)})});
        if (part == 1)
            return QStringLiteral("This column shows the bias (number of hits above or below the expected value "
                                  "for each number group).");
        return QStringLiteral("This column shows the ratio of actual hits to expected hits for each number "
                              "group. 100.0% is exactly normal.");
    }
    const QString text = biasText(col, row);
    if (row == Grid->RowCount() - 1)
        return col > 0 && part == 0 ? Fmt(QStringLiteral("Hits in this column averaged %s."), {text}) : QString();
    const int g = row - 2;
    const int lo = GroupStart(fGroups.Current(), g), hi = fGroups.Current().Ends[std::size_t(g)];
    if (col == 0) return Fmt(QStringLiteral("This rows shows hits and bias for numbers between %.2d and %.2d."), {lo, hi});
    const QString scope = w == 0 ? QStringLiteral("in the current range of drawings")
                                 : Fmt(QStringLiteral("in the most recent %d drawings."), {fStats.Window(w)});
    if (part == 0)
        return Fmt(QStringLiteral("%s numbers between %.2d and %.2d hit %s."), {text.trimmed(), lo, hi, scope});
    if (part == 1) {
        // The bias is read back from the displayed text so that hint and cell agree after
        // rounding. toInt returns 0 for text it cannot parse, which would be worded as an exact
        // match, so BiasText has to stay a plain number.
        const int b = text.toInt();
        const QString what = b != 0 ? Fmt(QStringLiteral("had %d hit%s %s than expected"),
                                          {std::abs(b), PluralS(std::abs(b)), QString::fromLatin1(b < 0 ? "FEWER" : "MORE")})
                                    : QStringLiteral("had EXACTLY the expected hits");
        return Fmt(QStringLiteral("Numbers between %.2d and %.2d %s %s"), {lo, hi, what, scope});
    }
    const double percent = SafeDivide(fStats.WindowHits(w, g) * 100.0, expected(w, g));
    return Fmt(QStringLiteral("Numbers between %.2d and %.2d were %s %s."), {lo, hi, PercentWording(percent), scope});
}

QString TChartE::analysisHint(int col, int row) const {
    const int w = fAnalysisWindow, L = fStats.Window(w), G = groupCount();
    if (row == 0) {
        // The next two windows in the cycle a title click steps through, so the hint can say what
        // one and two clicks lead to.
        const int n1 = nextWindow(w), n2 = nextWindow(n1);
        return Fmt(QStringLiteral("This shows an analysis of past %d-draw groups for each of the %d number groups.\n\n"
                                  "Click once here to see the %d-draw group results, click twice to see the %d-draw "
                                  "group results."),
                   {L, G, fStats.Window(n1), fStats.Window(n2)});
    }
    if (row <= 2) {
        switch (col) {
        case 0:
            return Fmt(QStringLiteral("This column shows the %d number groups."), {G});
        case 1:
            return Fmt(QStringLiteral("This column shows the lowest bias for each number group in %d-draw groups."), {L});
        case 2:
            return Fmt(QStringLiteral("This column shows the highest bias for each number group in %d-draw groups."), {L});
        case 3:
            return Fmt(QStringLiteral("This column shows the current bias for the most recent %d drawings."), {L});
        case 4:
            return Fmt(QStringLiteral("This column shows how many times the current bias occurred within %d-draw groups."), {L});
        case 5:
            return Fmt(QStringLiteral("This column shows how many times the bias in the current bias column, repeated in "
                                      "the next drawing in %d-draw groups."), {L});
        default:
            if (row == 1)
                return Fmt(QStringLiteral("This section shows how many numbers in each number-group, followed the now "
                                          "current bias in past %d-draw groups."), {L});
            return Fmt(QStringLiteral("This column shows how many times %s number%s in each group followed the now "
                                      "current bias in %d-draw groups."), {kText(col - 6), PluralS(col - 6), L});
        }
    }
    const int g = row - 3;
    const QString labelAnd = fGroups.GroupLabel(g, QStringLiteral(" and "));
    const QString text = analysisText(col, row), cur = analysisText(3, row);
    switch (col) {
    case 0:
        return Fmt(QStringLiteral("This row shows %d-game bias information for numbers between %s."), {L, labelAnd});
    case 1:
        return Fmt(QStringLiteral("The LOWEST bias for numbers between %s in past %d-draw groups is %s."), {labelAnd, L, text});
    case 2:
        return Fmt(QStringLiteral("The HIGHEST bias for numbers between %s in past %d-draw groups is %s."), {labelAnd, L, text});
    case 3: {
        // Rounded to whole hits before wording: 28 hits against 30.2 expected is -2.2, reported as
        // 2 BELOW. Anything that rounds to zero counts as no bias.
        const int hits = fStats.WindowHits(w, g), b = RoundHalfEven(hits - expected(w, g));
        const QString what = b != 0 ? Fmt(QStringLiteral("a bias of %d %s normal"), {std::abs(b), QString::fromLatin1(b < 0 ? "BELOW" : "ABOVE")})
                                    : QStringLiteral("NO BIAS");
        return Fmt(QStringLiteral("In the most recent %d drawings, numbers between %s hit %d time%s and have %s."),
                   {L, fGroups.GroupLabel(g), hits, PluralS(hits), what});
    }
    case 4:
        return Fmt(QStringLiteral("%s times in past %d-draw groups, numbers between %s had a bias of %s."),
                   {text, L, labelAnd, cur});
    case 5:
        // Repeats as a share of the times the current bias occurred: 4 out of 16 gives 25.00%. A
        // "-" in either cell converts to 0, and SafeDivide handles the zero divisor.
        return Fmt(QStringLiteral("%s times (%.2n%%) in past %d-draw groups, numbers between %s repeated the bias of %s."),
                   {text, SafeDivide(text.toDouble() * 100, analysisText(4, row).toDouble()), L, labelAnd, cur});
    default:
        return Fmt(QStringLiteral("%s number%s between %s followed a bias of %s in past %d-draw groups, %s times."),
                   {kText(col - 6), PluralS(col - 6), labelAnd, cur, L, text});
    }
}

QString TChartE::historyHint(int col, int row) const {
    const int w = fAnalysisWindow, L = fStats.Window(w), G = groupCount();
    if (row == 0) {
        const int n1 = nextWindow(w), n2 = nextWindow(n1);
        return Fmt(QStringLiteral("This shows how many times each %d-draw bias happened in each of the %d number groups.\n\n"
                                  "Click once here to see the %d-draw group results, click twice to see the %d-draw "
                                  "group results."),
                   {L, G, fStats.Window(n1), fStats.Window(n2)});
    }
    if (row == 1) {
        if (col == 0)
            return Fmt(QStringLiteral("This shows the bias values for past %d-draw groups. Each row shows the number of "
                                      "times that bias hit."), {L});
        return Fmt(QStringLiteral("This column shows how many times numbers between %s had the bias shown in the first "
                                  "column in past %d-draw groups."), {fGroups.GroupLabel(col - 1), L});
    }
    // The wording reuses the row's own label, so the bias in the hint is the one shown in the
    // first column.
    const QString bias = historyText(0, row);
    if (col == 0)
        return Fmt(QStringLiteral("This row shows how many times each number group had a bias of %s in past %d-drawing groups."),
                   {bias, L});
    return Fmt(QStringLiteral("Numbers between %s had a bias of %s in past %d-draw groups %s times."),
               {fGroups.GroupLabel(col - 1, QStringLiteral(" and ")), bias, L, historyText(col, row)});
}

QString TChartE::groupHint(int col, int row) const {
    const tHvh& h = *History();
    const int g = fAnalysisGroup, k = col - 1, rows = Grid->RowCount();
    const QString labelAnd = fGroups.GroupLabel(g, QStringLiteral(" and "));
    const QString K = kText(k);
    const QString text = groupText(col, row);
    // A "-", a decimal or an empty cell converts to 0, so the v > 0 tests below also serve to tell
    // real counts from placeholders.
    const int v = text.toInt();
    if (row == 0)
        return Fmt(QStringLiteral("This shows how many numbers between %s hit in single and sequential multiple drawings, "
                                  "the totals, average and curent and longest span of drawings that did NOT include that "
                                  "many numbers.\n\nClick here to step through the other number groups."), {labelAnd});
    if (row == 1) {
        if (col == 1)
            return Fmt(QStringLiteral("This column shows details of how many times number between %s were LEFT OUT of "
                                      "drawings, one or more sequential times."), {labelAnd});
        if (col > 1)
            return Fmt(QStringLiteral("This column shows details of how many times exactly %d numbers between %s were in "
                                      "one or more sequential drawings."), {k, labelAnd});
        return {};
    }
    if (row < rows - 4) {
        const int l = row - 1;
        if (col == 0)
            return Fmt(QStringLiteral("This row shows how many times group numbers hit the number of times indicated by the "
                                      "column heading exactly %s time%s followed by a different number of group numbers."),
                       {FormatIntegerEx(l, 0x10000), PluralS(l)});
        const QString when = l == 1 ? QStringLiteral("in a single drawing") : Fmt(QStringLiteral("in %d drawings in-a-row"), {l});
        if (v > 0)
            return Fmt(QStringLiteral("%s time%s, exactly %s group numbers hit %s followed by a different number of group "
                                      "numbers."), {FormatIntegerEx(v, 0x10000), PluralS(v), K, when}) +
                   QStringLiteral("\n\nClick here to see the drawings that produce this number.");
        return Fmt(QStringLiteral("%s group number%s have never hit %s."), {K, PluralS(k), when});
    }
    const int kind = row - (rows - 4); // 0 Total, 1 Last, 2 Avg Skip, 3 MAX Skip
    if (kind == 0) {
        if (col == 0)
            return QStringLiteral("This row shows the total number of drawings that contained the number of numbers showwn "
                                  "in the column heading.");
        // The percentage is a share of the drawings in the range: 12 of 80 is 15.0%.
        return Fmt(QStringLiteral("%s number%s between %s were in drawings %s time%s (%.1n%%)."),
                   {K, PluralS(k), labelAnd, v, PluralS(v), SafeDivide(v * 100.0, fStats.RangeCount())});
    }
    if (kind == 1) {
        if (col == 0)
            return QStringLiteral("This row shows how many drawings have passed since the number of numbers shown in the "
                                  "column headings last happened. 0 = Last drawing.");
        // The dash is what groupText returns for a count that did not occur. Changing that mark
        // there would send such cells into the sentence below.
        if (text == QStringLiteral("-"))
            return Fmt(QStringLiteral("%s number%s between %s has never happened."), {k, PluralS(k), labelAnd});
        return Fmt(QStringLiteral("It has been %s drawing%s since %s number%s between %s were in a drawing."),
                   {text, PluralS(v), K, PluralS(k), labelAnd});
    }
    if (kind == 2) {
        if (col == 0) return QStringLiteral("This row shows the average number of drawings between hits in each column.");
        if (col == 1)
            return Fmt(QStringLiteral("Numbers between %s were completely missing from drawings an average of every %s drawings."),
                       {labelAnd, text});
        return Fmt(QStringLiteral("Numbers between %s had something other than %d number%s in drawings an average of every "
                                  "%s drawings."), {labelAnd, k, PluralS(k), text});
    }
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the maximum number of times in a row in which numbers between %s were NOT "
                                  "in the drawings (i.e. skips)."), {labelAnd});
    if (v > 0) {
        const int start = fStats.LongestGapStart(g, k);
        return Fmt(QStringLiteral("The maximum number of drawings in-a-row in which %s number%s between %s were missing from "
                                  "drawings was %s. The last sequence started with draw number %d on %s."),
                   {K.toUpper(), PluralS(k), labelAnd, text, start, h.DrawingDateText(start)});
    }
    return Fmt(QStringLiteral("%s number%s between %s has never happened."), {k, PluralS(k), labelAnd});
}

// ---- Look -------------------------------------------------------------------------------------------------

void TChartE::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    if (!fFilled || !History()) return;
    const tHvh& h = *History();
    // Only the tracker shows where the cursor is.
    if (tab() != 4) look.selected = false;
    // Shared look for the chart titles. In tab E1 it applies to the first column of each merged
    // window heading, which is why the test there checks for columns 1, 4, 7 and 10.
    auto title = [&] {
        look.background = kNavy;
        look.gradientTo = Qt::black;
        look.textColor = Qt::white;
    };
    switch (tab()) {
    case 0:
        if (row > 0 && col > 0) {
            // Works from the displayed text; an empty cell converts to 0 and gets the empty-cell
            // background.
            const int v = countText(col, row).toInt();
            look.background = v != 0 ? QColor(Qt::white) : ui::ColorFromTColor(EmptyColor0);
            // A count must beat the expectation by at least half a hit to look high. At 0.6 per
            // drawing and 5 draws, 3.0 are expected and the limit is 3.5: 4 takes the high colour
            // and 3 the low one.
            look.textColor = ui::ColorFromTColor(
                v >= fGroups.ExpectedPerDrawing(h, row - 1) * fDrawsUsed + 0.5 ? HiColor0 : LowColor0);
        }
        break;
    case 1:
        if (row == 0 && col >= 1 && (col - 1) % 3 == 0) title();
        break;
    case 2:
    case 3:
    case 5:
        if (row == 0) title();
        break;
    case 4:
        if (row > 0 && col >= 2) {
            // Derives the number of hits from the text length, assuming two digits per number and
            // one separator between them: "07-12-31" has 8 characters, and 9 / 3 is 3. Empty text
            // gives 0. Another number format would break this count.
            const int k = int((trackerText(col, row).size() + 1) / 3);
            look.background = k > 0 ? QColor(Qt::white) : ui::ColorFromTColor(EmptyColor4);
            // Unlike tab E there is no half-hit margin: a group that exactly meets its expectation
            // already gets the high colour.
            look.textColor =
                ui::ColorFromTColor(fGroups.ExpectedPerDrawing(h, col - 2) <= k ? HiColor4 : LowColor4);
        }
        break;
    default:
        break;
    }
}

void TChartE::GridGetCellBorder(int col, int row, ui::CellBorder& border) const {
    if (!fFilled || row == 0) return;
    // Thick lines set off blocks that belong together: the three columns of each window in E1, and
    // in E2 the six columns of facts from the follow-up counts.
    if ((tab() == 1 && col > 0 && col % 3 == 0) || (tab() == 2 && col == 5)) {
        border.color = Qt::black;
        border.right = 3;
    }
}

Qt::Alignment TChartE::GridGetAlignment(int col, int row) const {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter, centre = Qt::AlignCenter;
    switch (tab()) {
    case 1:
        return row >= 2 && col > 0 ? right : centre;
    case 2:
        return row <= 2 || col == 0 ? centre : right;
    case 3:
        // This covers the title and headings of tab E3 as well; its title is centred by the markup
        // in historyText.
        return right;
    case 4:
        return row > 0 && col >= 2 ? Qt::AlignLeft | Qt::AlignVCenter : centre;
    case 5:
        return col == 0 ? centre : right;
    default:
        return centre;
    }
}

// ---- Clicks -----------------------------------------------------------------------------------------------

void TChartE::GridClickCell(int col, int row) {
    if (!fFilled) return;
    switch (tab()) {
    case 1:
        // Titles from column 4 on belong to windows 1 to 3. Window 0 follows the range and has no
        // length of its own to edit. Statistics are rebuilt just when ChangeWindow reports a new
        // length.
        if (row == 0 && col >= 4) {
            if (ChangeWindow((col - 1) / 3)) Recalc();
        }
        break;
    case 2:
    case 3:
        if (row == 0) {
            fAnalysisWindow = nextWindow(fAnalysisWindow);
            // Laying out again is enough, because the fill methods take their figures for any of
            // the windows from fStats, which has not changed.
            FillGrid();
        }
        break;
    case 5: {
        if (row == 0) {
            fAnalysisGroup = (fAnalysisGroup + 1) % std::max(1, groupCount());
            FillGrid();
            break;
        }
        const int rows = Grid->RowCount();
        // Run-length rows and the Total row open the list of drawings; Last, Avg Skip and MAX Skip
        // do not. Total passes 0 in place of a run length.
        if (col >= 1 && row >= 2 && row <= rows - 4)
            ShowOccurrences(fAnalysisGroup, col - 1, row == rows - 4 ? 0 : row - 1);
        break;
    }
    default:
        break;
    }
}

bool TChartE::ChangeWindow(int w) {
    // Rejects window 0, the whole range, as well as indexes past the last window.
    if (w < 1 || w > 3) return false;
    QString value = QString::number(fStats.Window(w));
    const int answer = ExecuteInputForm(
        this, Fmt(QStringLiteral("Change %d Game Group Size"), {fStats.Window(w)}),
        Fmt(QStringLiteral("Enter new Game Group size (default is %d)\n(This applies to all chart E charts)."),
            {fDefaultWindows[std::size_t(w)]}),
        value, QString(),
        DrawingCountCheck(QStringLiteral("Chart E"), QStringLiteral("group size"),
                          QStringLiteral("Group value is larger than the current range setting."), fStats.RangeCount()));
    if (answer == 0) return false;
    // The check let through only lengths from 1 to the range's drawings.
    const int v = ParseLooseInteger(value);
    // An unchanged value is reported like a cancelled dialog, which spares the caller a
    // recalculation.
    if (v == fStats.Window(w)) return false;
    // Sets the length only; the totals are out of date until the caller runs Recalc. The new
    // length applies to tabs E1 to E3 and is stored when the form closes.
    fStats.SetWindow(w, v);
    return true;
}

void TChartE::ShowOccurrences(int g, int k, int runLength) {
    const std::vector<int> list = fStats.Occurrences(g, k, runLength);
    const tNumberGroups& set = fGroups.Current();
    // Guards the lookup in set.Ends below, which has no bounds check of its own.
    if (g < 0 || g >= GroupCount(set)) return;
    ShowHitWithList(list, OccurrencesCaption(int(list.size()), runLength, k, GroupStart(set, g),
                                             set.Ends[std::size_t(g)]));
    Grid->setFocus();
}

// ---- Printing ---------------------------------------------------------------------------------------------

void TChartE::PrintChart(std::uint8_t showDialog) {
    tHvh* h = History();
    const int t = tab();
    const QString caption = QString::fromUtf8(kLong[t]);
    // Points just behind the full stop so the game name can be inserted there: "E1. Ten Game Group
    // Bias" becomes "E1.", a space, the game name and " Ten Game Group Bias". The text after the
    // stop brings its own space.
    const qsizetype dot = caption.indexOf(QLatin1Char('.')) + 1;
    const QString title = caption.left(dot) + QLatin1Char(' ') + (h ? h->GameName() : QString()) + caption.mid(dot);
    const QString code = t == 0 ? QStringLiteral("E") : QStringLiteral("E%1").arg(t);
    const int kind = t == 0 ? 6 : t == 4 ? 2 : 3;
    SetSection(sectionOf(t));
    // Tabs E and E4 print landscape whatever the section held: the dialog lays the pages out that way.
    const bool landscape = t == 0 || t == 4;
    if (landscape && ConfigData()) ConfigData()->SetBool(sectionOf(t), QStringLiteral("Portrait"), false, false);
    // Makes countText supply the drawing headings as text for the printed page.
    fPrintMode = true;
    // The destructor clears the flag on every way out, including an exception from printing. Left
    // set, the flag would make the screen grid show heading text as well.
    struct tReset {
        bool& flag;
        ~tReset() { flag = false; }
    } reset{fPrintMode};
    PrintGridTab(
        title, code, !landscape, showDialog != 0,
        [t](thvp& job) {
            // Turned headings apply to tab E alone, whose many narrow columns have a drawing each.
            if (t != 0) return;
            job.SetVerticalHeadings(true);
            job.Options.HorzLines = 2;
        },
        kind, landscape ? h : nullptr, t == 0); // tab E's columns run from the oldest drawing
    Grid->Invalidate();
}
