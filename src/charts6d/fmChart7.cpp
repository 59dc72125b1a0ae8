// Chart 7: creation and options, the three grids with their sorting, colours and hints, graphs 7c and 7d,
// picks and printing.
#include "fmChart7.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmEditGroups.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"
#include "FontRecord.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

// As the object is constructed before main starts, the lambda captures nothing and touches no
// other state; it just makes a form when called.
const tChartRegistration registration(7, [] { return new TChart7; });

// The open chart 7, owner of its dialogs.
TChart7* Chart7Form = nullptr;

// The options of the whole chart are stored under this key, whichever tab is open. View states use
// the per-tab names below, the first of which is the same text.
const QString kSection = QStringLiteral("chart7");
// Both tables are indexed by tab, so a tab added or moved needs the same change in each, and in
// the tab tests throughout the form, where 0 to 2 are grids and 3 and 4 graphs.
const char* const kTabSections[5] = {"chart7", "chart7a", "chart7b", "graph7c", "graph7d"};
const char* const kTabCaptions[5] = {"7. Tormaly\u00ae", "7a. Grallow\u2122", "7b. Fennock\u2122",
                                     "7c. Graph - Side-By-Side", "7d. Graph - Comparison"};

// These are TColor values with blue in the high byte and red in the low one, which is why 0xFF0000
// is blue and 0x00FFFF yellow. They must go through ui::ColorFromTColor before use as a screen
// colour.
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kSubsetColors[4] = {0x00FFFF, 0xFF0000, 0xFFFFFF, 0x008000};

// Tab 2's columns by group: 0 number, 1 games out, group 0 (2, 3), 1 (4..6), 2 (7..9), 3 (10..12), 13 net.
constexpr int kTab2Group[14] = {-1, -1, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, -1};

// The clamp keeps an index of -1, which QTabBar gives when it has no tabs, from reading outside
// the table; it falls back to the first section.
QString sectionOf(int tab) {
    return QString::fromLatin1(kTabSections[std::clamp(tab, 0, 4)]);
}

QString plural(int n) {
    return n == 1 ? QString() : QStringLiteral("s");
}

// Only a rise needs its sign added, as a negative number prints its own. 35 gives "+3.5", -12
// gives "-1.2" and 0 gives "0.0" without a sign.
QString signedTenths(int tenths) {
    return (tenths > 0 ? QStringLiteral("+") : QString()) + Fmt(QStringLiteral("%.1f"), {tenths / 10.0});
}

QString tenths(int value) {
    return Fmt(QStringLiteral("%.1f"), {value / 10.0});
}

// "gone UP by", "gone down by" or "stayed the SAME" for a change in tenths.
QString changeWords(int change) {
    // The direction is in the words, so a fall is negated before printing: 45 reads "gone UP by
    // 4.5%" and -45 "gone down by 4.5%".
    if (change > 0) return Fmt(QStringLiteral("gone UP by %.1f%%"), {change / 10.0});
    if (change < 0) return Fmt(QStringLiteral("gone down by %.1f%%"), {-change / 10.0});
    return QStringLiteral("stayed the SAME");
}

QString centred(const QString& body) {
    return QStringLiteral("<p align=\"center\"><b>") + body + QStringLiteral("</b></p>");
}

QString bigHeading(int size, const QString& body) {
    return Fmt(QStringLiteral("<p align=\"center\"><font size=\"%d\"><b>"), {size}) + body +
           QStringLiteral("</b></font></p>");
}

// A TColor with each of its red and green bytes raised, kept within a byte.
std::uint32_t raised(std::uint32_t color, int by) {
    // Blue is left as it was. Red 0xE0 raised by 0x40 would be 288 and is held at 255; without the
    // limit the excess would spill into the green byte.
    const int r = std::min(255, int(color & 0xFF) + by), g = std::min(255, int((color >> 8) & 0xFF) + by);
    return (color & 0xFF0000) | std::uint32_t(g << 8) | std::uint32_t(r);
}

std::uint32_t toTColor(const QColor& c) {
    // Packs red into the low byte and blue into the high one: red 1, green 2, blue 3 become
    // 0x030201. Any alpha of the colour is lost.
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

void gradient(ui::CellLook& look, std::uint32_t from, std::uint32_t to) {
    look.background = ui::ColorFromTColor(from);
    look.gradientTo = ui::ColorFromTColor(to);
}

} // namespace

TChart7::TChart7() {
    UseOriginalQindlePicks1 = new QAction(QStringLiteral("Use Original Qindle Picks"), this);
    UseOriginalQindlePicks1->setObjectName(QStringLiteral("UseOriginalQindlePicks1"));
    acqplt3inl5 = new QAction(QStringLiteral("Qindlepicks < 3 in L5"), this);
    acqplt3inl5->setObjectName(QStringLiteral("acqplt3inl5"));
    ChangeGroupSizes1 = new QAction(QStringLiteral("Change Group Sizes"), this);
    ChangeGroupSizes1->setObjectName(QStringLiteral("ChangeGroupSizes1"));
    UseOriginalQindlePicks1->setCheckable(true);
    acqplt3inl5->setCheckable(true);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ChangeGroupSizes1);
    PopupMenu1->addAction(UseOriginalQindlePicks1);
    PopupMenu1->addAction(acqplt3inl5);
    // The actions are connected through triggered, which setChecked does not emit, so the handlers
    // can set the marks themselves without being called again.
    connect(UseOriginalQindlePicks1, &QAction::triggered, this, [this] { UseOriginalQindlePicks1Click(); });
    connect(acqplt3inl5, &QAction::triggered, this, [this] { acqplt3inl5Execute(); });
    connect(ChangeGroupSizes1, &QAction::triggered, this, [this] { ChangeGroupSizes1Click(); });

    // The three grids hold no texts of their own. Each cell is worked out on demand from fStats
    // and the order lists, so a new sort needs only a new order list and a repaint.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = displayText(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) -> Qt::Alignment {
        const int tab = tabset1->currentIndex();
        // On the first tab both heading rows and the number column of each group of four are
        // centred; on the others the top row and column 0 are.
        const bool centre = tab == 0 ? row < 2 || col % 4 == 0 : row == 0 || col == 0;
        if (tab == 1 && row == 0) return Qt::AlignHCenter | Qt::AlignBottom;
        return centre ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { cellLook(col, row, look); };
    Grid->OnGetCellBorder = [this](int col, int row, ui::CellBorder& border) {
        const int tab = tabset1->currentIndex();
        const int lineWidth = 1;
        bool thick = false;
        // The thick line stands at the right edge of the last column of a group. The column
        // numbers repeat the layouts of fillTab1 and fillTab2 and have to change with them.
        if (tab == 0)
            thick = row == 0 || col % 4 == 3;
        else if (tab == 1)
            thick = col == 3 || col == 5 || col == 7 || col == 9;
        else if (tab == 2)
            thick = col == 3 || col == 6 || col == 9 || col == 12;
        if (thick) border.right = 3 * lineWidth;
    };
    Grid->OnGetHint = [this](int col, int row) { return GridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // GridKeyDown7 returns false on each of its paths, so the general handler runs after it for
    // every key; the first only moves the highlight.
    Grid->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown7(e) || GridKeyDown(e); };
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int axis) { GraphYAxisClick(axis); });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, [this] { GraphXAxisClick(); });
}

// ---- Creation and teardown ------------------------------------------------------------------------------

void TChart7::FormCreate() {
    setProperty("helpContext", 10701);
    fFilled = false;
    // While the hook is off, adding the first tab cannot lead into tabset1Changed, which would
    // fill a grid before the group sizes and sort settings below are read.
    HookTabChange(false);
    SetTabsetTag(7);
    TChartForm::FormCreate();
    Chart7Form = this;
    for (int i = 0; i < 5; ++i) {
        // The tab is added empty and named through SetTabCaption, the counterpart of the
        // TabCaption that the graph title and the print title read. The captions hold marks
        // outside ASCII, so they are decoded as UTF-8.
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);

    tConfigData* cfg = ConfigData();
    // Sizes are read by history name, so different histories can keep different groups. This must
    // come before Recalc, which counts by these sizes.
    if (cfg) fStats.ReadGroupSizes(*cfg, HistoryBaseName());
    fCompareToAll = cfg && cfg->GetBool(kSection, QStringLiteral("cmp2all"), false);
    // Each of the four groups on the first tab has its own sort: by hits or by number, and a
    // direction of 1 or -1. They start by hits with the higher first.
    fByHits.fill(true);
    fGroupDir.fill(-1);
    fTab1Col = fTab2Col = 0;
    fTab1Dir = fTab2Dir = -1;
    // -1 stands for sorting by lotto number; 0 to 3 name the group whose ratios decide the order
    // of graph 7d.
    fGraphGroup = -1;
    fGraphDir = -1;
    fStats.FerrowPicks = cfg && cfg->GetBool(kSection, QStringLiteral("FerrowPicks"), false);
    // Without a configuration this option is on, while FerrowPicks above is off. The two
    // expressions look alike but have opposite defaults.
    fStats.FewerThan3In5 = !cfg || cfg->GetBool(kSection, QStringLiteral("qp_lt3inl5"), true);
    UseOriginalQindlePicks1->setChecked(fStats.FerrowPicks);
    acqplt3inl5->setChecked(fStats.FewerThan3In5);
    Recalc();
    // Set only after the first Recalc, because storeViewStates does nothing until then; the
    // filling at creation therefore cannot overwrite stored states with those of an empty grid.
    fCreated = true;
    fFilled = true;
}

void TChart7::FormDestroy() {
    fTab1Order.clear();
    if (tConfigData* cfg = ConfigData()) {
        // The group sizes and the FerrowPicks option are written at closing, not when they change.
        // The other option is written at the click, in acqplt3inl5Execute.
        fStats.WriteGroupSizes(*cfg, HistoryBaseName());
        cfg->SetBool(kSection, QStringLiteral("FerrowPicks"), fStats.FerrowPicks, false);
    }
    // Saved before the base class tears the form down. On a graph tab this does nothing, as the
    // grid tab's state was already saved when it was left.
    storeViewStates(tabset1->currentIndex());
    // The pointer is cleared only if it still names this form; had another chart 7 been created
    // since, its pointer would stay.
    if (Chart7Form == this) Chart7Form = nullptr;
    TChartForm::FormDestroy();
}

void TChart7::storeViewStates(int tab) {
    // Tabs 3 and 4 show graphs, for which there is no grid state to keep.
    if (!fCreated || tab < 0 || tab > 2) return;
    SaveViewStates(sectionOf(tab));
}

// ---- Options --------------------------------------------------------------------------------------------

void TChart7::UseOriginalQindlePicks1Click() {
    // The option is flipped in fStats and the mark follows it, so the two agree even if the
    // handler is called without a menu click. The picks depend on the option, hence the full
    // Recalc.
    fStats.FerrowPicks = !fStats.FerrowPicks;
    UseOriginalQindlePicks1->setChecked(fStats.FerrowPicks);
    Recalc();
}

void TChart7::acqplt3inl5Execute() {
    // The mark follows the option, whether the menu has already toggled it or not.
    fStats.FewerThan3In5 = !fStats.FewerThan3In5;
    acqplt3inl5->setChecked(fStats.FewerThan3In5);
    // Always written: the default given is the opposite of the value.
    if (tConfigData* cfg = ConfigData())
        cfg->SetBool(kSection, QStringLiteral("qp_lt3inl5"), fStats.FewerThan3In5, !fStats.FewerThan3In5);
    Recalc();
}

void TChart7::ChangeGroupSizes1Click() {
    // The dialog gets six values: the three current sizes followed by the three defaults. Only the
    // first three are read back, and none if the dialog is cancelled.
    std::array<std::int32_t, 6> groups{fStats.Size(1), fStats.Size(2), fStats.Size(3),
                                       tChart7Stats::kDefaultSizes[0], tChart7Stats::kDefaultSizes[1],
                                       tChart7Stats::kDefaultSizes[2]};
    if (ExecuteEditGroups(groups))
        for (int g = 1; g <= 3; ++g)
            fStats.SetSize(g, groups[std::size_t(g - 1)]);
    Recalc();
}

bool TChart7::SetGroupSize(int g) {
    tHvh* h = History();
    // Group 0 is refused because its extent is the current range and not a size of its own. The
    // result is true only when a size really changed, and that is what decides whether the caller
    // recomputes.
    if (g < 1 || g > 3 || !h) return false;
    const int current = fStats.Size(g);
    QString text = QString::number(current);
    // A size the range cannot hold, or none at all, is refused with its reason while the dialog stays open.
    const tInputCheck check = DrawingCountCheck(windowTitle(), QStringLiteral("group size"),
                                                QStringLiteral("Group value is larger than the current range setting."),
                                                h->RangeCount());
    // A result of 0 means the dialog was left without accepting, and the size stays as it is.
    if (ExecuteInputForm(Chart7Form ? Chart7Form : this, Fmt(QStringLiteral("Change %d Game Group Size"), {current}),
                         Fmt(QStringLiteral("Enter new Group size (default is %d)\n(This applies to all chart 7 "
                                            "charts)."),
                             {tChart7Stats::kDefaultSizes[std::size_t(g - 1)]}),
                         text, QString(), check) == 0)
        return false;
    // Entering the size already in force counts as no change, which spares a recomputation.
    const int v = ParseLooseInteger(text);
    if (v == current) return false;
    fStats.SetSize(g, v);
    return true;
}

void TChart7::groupSizeFromHeading(int g) {
    // The headings of all four groups lead here, and a click on group 0 ends without effect
    // because SetGroupSize refuses it.
    if (SetGroupSize(g)) Recalc();
}

// ---- Recomputation and filling --------------------------------------------------------------------------

void TChart7::Recalc() {
    tHvh* h = History();
    if (!h) return;
    // The picks are computed from the fresh figures and must be there before FillGrid, which marks
    // them in the number cells. FillGrid also rebuilds the order list of the tab on show, so no
    // row keeps a place earned by old figures.
    fStats.Recalc(*h);
    fStats.ComputePicks(*h, fPicks);
    ShowPicksCount(fPicks);
    StoreQindlePicks('7', fPicks);
    FillGrid();
}

void TChart7::FillGrid() {
    // While this is false the grid gives no hints and ignores clicks, so neither can meet an order
    // list that does not fit the layout yet.
    fFilled = false;
    const int tab = std::max(0, tabset1->currentIndex());
    // The tab being left is saved first, while the grid still has its columns and cursor. After
    // SetShownTab and the new layout, the state read from the grid would belong to the other tab.
    if (ShownTab() != tab) storeViewStates(ShownTab());
    SetShownTab(tab);
    SetSection(sectionOf(tab));
    TChartForm::FillGrid();
    // Grid and graph controls exclude each other: the first three tabs show the one, the last two
    // the other.
    Grid->setVisible(tab <= 2);
    ShowGraphControls(tab >= 3);
    switch (tab) {
    case 0:
        fillTab0();
        break;
    case 1:
        fillTab1();
        break;
    case 2:
        fillTab2();
        break;
    case 3:
        buildGraph7c();
        break;
    default:
        buildGraph7d();
        break;
    }
    fFilled = true;
}

void TChart7::tabset1Changed() {
    // The title is set before filling, and the two graph builders then put their own title in its
    // place.
    SetGraphTitle(TabCaption(tabset1->currentIndex()));
    FillGrid();
}

void TChart7::widenTo(int gridWidth) {
    // The grid's columns, the vertical scroll bar and 4 pixels, within the screen.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // What lies beside the viewport, less the scroll bar, is added to the wanted width. A form 900
    // wide with a viewport of 800 and a bar of 16 has 84 outside, so a grid of 1000 asks for 1000
    // + 16 + 4 + 84 = 1104. The max keeps a negative remainder from narrowing the request.
    const int outside = width() - Grid->viewport()->width() - scrollBar;
    WidenTo(gridWidth + scrollBar + 4 + std::max(0, outside));
}

void TChart7::fillTab0() {
    const int H = fStats.Highest();
    QFont bold = Grid->CellFont();
    bold.setBold(true);
    // One font is used for measuring, so it takes the larger size of cell and heading; a column
    // then holds either text.
    bold.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    const QFontMetrics fm(bold);
    // These patterns stand for the widest expected text of each column. The same four widths serve
    // all four groups, so the groups line up.
    static const char* const templates[4] = {"9####", "HITS9", "RANK9", "RATIO#"};
    int groupWidth = 0;
    std::array<int, 4> widths{};
    for (int c = 0; c < 4; ++c) {
        widths[std::size_t(c)] = fm.horizontalAdvance(QString::fromLatin1(templates[c]));
        groupWidth += widths[std::size_t(c)];
    }
    QFont boldCell = Grid->CellFont();
    boldCell.setBold(true);
    QFont heading = Grid->FixedFont();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() + 2);
    const int dataHeight = QFontMetrics(boldCell).height() * 8 / 6;
    const int headHeight = QFontMetrics(heading).height() * 8 / 6;

    // The ranks are computed here, before any cell is drawn, because the RANK cells read them from
    // the entries. Each group then gets an order list of its own, so one row generally shows
    // different numbers in different groups.
    fStats.ComputeRanks();
    for (int g = 0; g < 4; ++g)
        fGroupOrder[std::size_t(g)] = fStats.GroupOrder(g, fByHits[std::size_t(g)], fGroupDir[std::size_t(g)]);

    Grid->BeginUpdate();
    // Merged cells of the tab shown before are split first; the tabs merge different cells, and
    // leftovers would cover part of the new headings.
    Grid->SplitAllCells();
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(2);
    Grid->SetFooterRows(0);
    Grid->SetColCount(16);
    // Two heading rows come before the numbers, so data row r shows entry r - 2 of its group's
    // order list.
    Grid->SetRowCount(H + 2);
    Grid->SetDefaultRowHeight(dataHeight);
    Grid->SetRowHeight(0, headHeight);
    Grid->SetRowHeight(1, dataHeight * 7 / 6);
    for (int g = 0; g < 4; ++g) {
        // The group title spans its four columns. displayText therefore gives the title in the
        // first of them and nothing in the other three.
        Grid->MergeCells(4 * g, 0, 4, 1);
        for (int c = 0; c < 4; ++c)
            Grid->SetColWidth(4 * g + c, widths[std::size_t(c)]);
    }
    Grid->EndUpdate();
    LoadColWidths();
    tConfigData* cfg = ConfigData();
    if (cfg && cfg->FormFitsGrid()) widenTo(4 * groupWidth);
    // Row 2 is the first data row, so a saved row of 0 or 1 moves down to it. The inner max keeps
    // the limits in order for std::clamp when there are no numbers.
    Grid->SetCursor(Grid->Col(), std::clamp(SavedRow(), 2, std::max(2, Grid->LastDataRow())));
    Grid->Invalidate();
}

void TChart7::sortTab1() {
    // The list is the whole sort: RowNumber reads it by row, and nothing in the grid is moved. It
    // has to be rebuilt whenever the figures, the column or the direction change.
    fTab1Order = fStats.Tab1Order(fTab1Col, fTab1Dir < 0);
}

void TChart7::sortTab2() {
    // Unlike tab 1, this order also depends on fCompareToAll, which is read once in FormCreate.
    fTab2Order = fStats.Tab2Order(fTab2Col, fTab2Dir < 0, fCompareToAll);
}

void TChart7::fillTab1() {
    sortTab1();
    // The number of patterns sets the number of columns, 11 here. Each pair gives the first column
    // of a group heading and how many columns it spans.
    layoutNumberGrid({"######", "GAMES9", "HITS####", "RATIO###", "HITS####", "RATIO###", "HITS####", "RATIO###",
                      "HITS####", "RATIO###", "RATIO###"},
                     {{2, 2}, {4, 2}, {6, 2}, {8, 2}});
}

void TChart7::fillTab2() {
    sortTab2();
    // There are 14 columns here: the first group has hits and ratio only, while the other three
    // add a change against the group before. The spans must match kTab2Group.
    layoutNumberGrid({"#####x", "GAMES9x", "HITS###", "RATIO#x", "HITS###", "RATIO#x", "CHANGE#x", "HITS###",
                      "RATIO#x", "CHANGE#x", "HITS###", "RATIO#x", "CHANGE#x", "CHANGE#x"},
                     {{2, 2}, {4, 3}, {7, 3}, {10, 3}});
}

void TChart7::layoutNumberGrid(const std::vector<const char*>& widthTexts,
                               const std::vector<std::pair<int, int>>& groups) {
    // Shared by tabs 1 and 2, which differ only in their width patterns and group spans. The order
    // list must be sorted before this runs, since painting reads the numbers through it.
    const int cols = int(widthTexts.size());
    QFont head = Grid->FixedFont();
    head.setBold(true);
    head.setPointSizeF(head.pointSizeF() + 2);
    QFont cell = Grid->CellFont();
    cell.setBold(true);
    const QFontMetrics hm(head), cm(cell);
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(2);
    Grid->SetFooterRows(0);
    Grid->SetColCount(cols);
    Grid->SetRowCount(fStats.Highest() + 2);
    Grid->SetDefaultRowHeight(cm.height() * 8 / 6);
    Grid->SetRowHeight(0, hm.height() * 8 / 6);
    // The number, games out and net change headings stand over both heading rows. That is why
    // displayText leaves their second row empty and the click handler treats their top cell as a
    // sort heading.
    for (int c : {0, 1, cols - 1})
        Grid->MergeCells(c, 0, 1, 2);
    for (const auto& [first, span] : groups)
        Grid->MergeCells(first, 0, span, 1);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        const QString text = QString::fromLatin1(widthTexts[std::size_t(c)]);
        // A pattern is measured in both the heading and the cell font, and the wider result wins,
        // as the column must hold texts in either.
        const int w = std::max(hm.horizontalAdvance(text), cm.horizontalAdvance(text));
        Grid->SetColWidth(c, w);
        total += w;
    }
    Grid->EndUpdate();
    // Stored widths replace the measured ones, so the total has to be taken from the grid again or
    // the form would be fitted to columns that are no longer there.
    if (LoadColWidths()) total = Grid->TotalWidth();
    widenTo(total);
    Grid->SetCursor(2, std::clamp(SavedRow(), 2, std::max(2, Grid->LastDataRow())));
    Grid->Invalidate();
}

int TChart7::EntryAt(int g, int row) const {
    // Returns 0 for headings, rows past the list and groups outside 0 to 3. No number is 0 here,
    // so callers test for it before they ask fStats for an entry. Row 5 reads place 3 of the
    // group's list.
    if (g < 0 || g > 3) return 0;
    const std::vector<int>& order = fGroupOrder[std::size_t(g)];
    return row >= 2 && row - 2 < int(order.size()) ? order[std::size_t(row - 2)] : 0;
}

int TChart7::RowNumber(int row) const {
    // Tabs 1 and 2 keep separate lists, so each holds its own sort when the user moves between
    // them. Row 2 is the first entry; a heading row gives 0.
    const std::vector<int>& order = tabset1->currentIndex() == 2 ? fTab2Order : fTab1Order;
    return row >= 2 && row - 2 < int(order.size()) ? order[std::size_t(row - 2)] : 0;
}

QString TChart7::numberCell(int n) const {
    return NumberCellText(n, fPicks);
}

QString TChart7::centredNumberCell(int n) const {
    const QString text = numberCell(n);
    // The star marks a pick, and only picks are bold; the plain text is searched before any markup
    // is added.
    const QString body = text.contains(QLatin1Char('*')) ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
    return QStringLiteral("<p align=\"center\">") + body + QStringLiteral("</p>");
}

// ---- Cell texts -----------------------------------------------------------------------------------------

QString TChart7::displayText(int col, int row) const {
    if (!fStats.Ready()) return {};
    const int tab = tabset1->currentIndex();
    // A print sets fPrintHeadSize and overrides the screen's size, which is the grid's heading
    // font plus two points.
    const int headSize =
        fPrintHeadSize > 0 ? fPrintHeadSize : int(std::lround(Grid->FixedFont().pointSizeF())) + 2;
    if (tab == 0) {
        // Column 9 is group 2, column 1 within it, so it shows the hits of the third group.
        const int g = col / 4, c = col % 4;
        if (g < 0 || g > 3) return {};
        const bool byHits = fByHits[std::size_t(g)];
        if (row == 0)
            return c == 0 ? bigHeading(headSize, Fmt(QStringLiteral("%d Game Chart"), {fStats.Group(g).used}))
                          : QString();
        if (row == 1) {
            static const char* const heads[4] = {"##", "HITS", "RANK", "RATIO"};
            // The headings of the active sort are bold and centred, matching the coloured cells in
            // cellLook: ## when the group is sorted by number, the other three when it is sorted
            // by hits.
            if (c == 0) return byHits ? QStringLiteral("##") : centred(QStringLiteral("## "));
            return byHits ? centred(QString::fromLatin1(heads[c])) : QString::fromLatin1(heads[c]);
        }
        const int n = EntryAt(g, row);
        if (n == 0) return {};
        const tChart7Entry& e = fStats.Entry(g, n);
        switch (c) {
        case 0: {
            const QString text = numberCell(n);
            return text.contains(QLatin1Char('*')) ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
        }
        case 1:
            return QString::number(e.hits) + QLatin1Char(' ');
        case 2:
            return QString::number(e.rank) + QLatin1Char(' ');
        default:
            return tenths(e.ratio) + QLatin1Char(' ');
        }
    }
    if (tab == 1) {
        if (row == 0 || row == 1) {
            // Columns 0, 1 and 10 span both heading rows: the text is the top cell's alone.
            if ((col <= 1 || col == 10) && row == 1) return {};
            if (col == 0) return QStringLiteral("<p align=\"center\"><B><BR>##</b></p>");
            if (col == 1) return QStringLiteral("<p align=\"center\"><b>GAMES<br>OUT</b></p>");
            if (col == 10) return QStringLiteral("<p align=\"center\"><b>NET<BR>CHANGE</b></p>");
            // The groups take two columns each from column 2 on: the even column holds hits, the
            // odd one the share. Column 7 gives (7 - 2) / 2 = 2, the share in group 2.
            const int g = (col - 2) / 2;
            if (row == 0)
                return col % 2 == 0 ? bigHeading(headSize, Fmt(QStringLiteral("%d Games"), {fStats.Size(g)}))
                                    : QString();
            return col % 2 == 0 ? QStringLiteral("<p width=\"0.5\" align=\"center\"><b>  HITS</b></p>")
                                : QStringLiteral("<p width=\"0.5\" align=\"center\" ><b>  - % -</b></p>");
        }
        const int n = RowNumber(row);
        if (n == 0) return {};
        if (col == 0) return centredNumberCell(n);
        // The trailing spaces keep the right-aligned figure away from the cell's edge.
        if (col == 1) return QString::number(fStats.GamesOut(n)) + QStringLiteral("    ");
        if (col == 10) return signedTenths(fStats.ShareChangeTenths(n)) + QStringLiteral("  ");
        const int g = (col - 2) / 2;
        if (col % 2 == 0) return QString::number(fStats.Entry(g, n).hits) + QLatin1Char(' ');
        return tenths(fStats.ShareTenths(g, n)) + QStringLiteral("%  ");
    }
    if (tab == 2) {
        if (col < 0 || col > 13) return {};
        if (row == 0 || row == 1) {
            if ((col <= 1 || col == 13) && row == 1) return {};
            if (col == 0) return centred(QStringLiteral(" <BR>##"));
            if (col == 1) return centred(QStringLiteral("GAMES<br>OUT"));
            if (col == 13) return centred(QStringLiteral("NET<BR>CHANGE"));
            const int g = kTab2Group[col];
            if (row == 0) {
                const bool first = col == 2 || col == 4 || col == 7 || col == 10;
                return first ? bigHeading(headSize, Fmt(QStringLiteral("%d Games"), {fStats.Group(g).used}))
                             : QString();
            }
            if (col == 2) return QStringLiteral("<p width=\"0.5\" align=\"center\"><b>  HITS</b></p>");
            if (col == 6 || col == 9 || col == 12)
                return QStringLiteral("<p width=\"0.5\"  align=\"center\"><b>  CHANGE</b></p>");
            if (col == 3 || col == 5 || col == 8 || col == 11)
                return QStringLiteral("<p width=\"0.4\"  align=\"center\"><b>  RATIO</b></p>");
            return QStringLiteral("<p width=\"0.4\" align=\"center\"><b>  HITS</b></p>");
        }
        const int n = RowNumber(row);
        if (n == 0) return {};
        if (col == 0) return centredNumberCell(n);
        if (col == 1) return QString::number(fStats.GamesOut(n)) + QStringLiteral("    ");
        // The net change is the ratio of group 3 less that of group 0, both in tenths: 125 against
        // 100 shows as "+2.5".
        if (col == 13) return signedTenths(fStats.Entry(3, n).ratio - fStats.Entry(0, n).ratio) + QLatin1Char(' ');
        const int g = kTab2Group[col];
        // A change column compares its group with the one before it, so column 9 is group 2 less
        // group 1. These columns belong to groups 1 to 3, so g - 1 never falls below 0.
        if (col == 6 || col == 9 || col == 12)
            return signedTenths(fStats.Entry(g, n).ratio - fStats.Entry(g - 1, n).ratio) + QLatin1Char(' ');
        if (col == 3 || col == 5 || col == 8 || col == 11) return tenths(fStats.Entry(g, n).ratio) + QLatin1Char(' ');
        // Columns 2, 4, 7 and 10 are what remains, the hits of the four groups. The columns
        // outside a group have returned above, so g is valid here.
        return QString::number(fStats.Entry(g, n).hits) + QLatin1Char(' ');
    }
    return {};
}

void TChart7::cellLook(int col, int row, ui::CellLook& look) const {
    const int tab = tabset1->currentIndex();
    const QColor white = Qt::white;
    if (tab == 0) {
        const int g = col / 4, c = col % 4;
        if (g < 0 || g > 3) return;
        if (row == 0) {
            gradient(look, kNavy, kBlack);
            look.textColor = white;
            return;
        }
        if (row == 1) {
            // Hits, rank and ratio count as one sort, so their three headings are coloured
            // together; sorted by number, only ## is.
            const bool sortHeading = fByHits[std::size_t(g)] ? c != 0 : c == 0;
            if (!sortHeading) return;
            // The gradient tells the direction: blue to black while the direction is negative,
            // black to blue otherwise.
            if (fGroupDir[std::size_t(g)] < 0)
                gradient(look, kBlue, kBlack);
            else
                gradient(look, kBlack, kBlue);
            look.textColor = white;
            return;
        }
        // The highlight follows a number and not a row, so it appears once in each group, wherever
        // that group has sorted it. The early return lets the yellow replace the shading of the
        // number column.
        if (fHighlight != 0 && EntryAt(g, row) == fHighlight) {
            look.background = ui::ColorFromTColor(kYellow);
            look.gradientTo = QColor();
            return;
        }
        if (c == 0) {
            // The number column takes its shades from the grid's own colour scheme, lightened, so
            // it follows a change of scheme.
            const std::uint32_t end = toTColor(Grid->Colors().fixedTo);
            gradient(look, raised(end, 0x40), raised(end, 0x30));
        }
        return;
    }
    if (tab == 1 || tab == 2) {
        const int last = tab == 1 ? 10 : 13;
        if (row == 0) {
            if (col == 0 || col == 1 || col == last) {
                look.background = ui::ColorFromTColor(kBlack);
                look.gradientTo = QColor();
            } else {
                gradient(look, kNavy, kBlack);
            }
            look.textColor = white;
            return;
        }
        // The net change column is given the look of the fixed cells although it is a data column
        // at the far right.
        if (tab == 2 && col == 13 && row >= 2) {
            look.background = Grid->Colors().fixed;
            look.gradientTo = Grid->Colors().fixedTo;
        }
    }
}

// ---- Clicks and keys ------------------------------------------------------------------------------------

void TChart7::GridClickCell(int col, int row) {
    const int tab = tabset1->currentIndex();
    // A click during filling is dropped, since the order lists and the layout may not match yet.
    if (!fFilled || col < 0 || row < 0) return;
    if (tab == 0) {
        const int g = col / 4;
        if (g > 3) return;
        if (row == 0) {
            groupSizeFromHeading(g);
            return;
        }
        if (row == 1) {
            bool& byHits = fByHits[std::size_t(g)];
            int& dir = fGroupDir[std::size_t(g)];
            // Coming from a sort by number, a click on hits, rank or ratio sorts by hits with the
            // higher first; a further click on any of the three reverses it. A first click on ##
            // starts with the low numbers.
            if (col % 4 != 0) {
                if (byHits)
                    dir = -dir;
                else
                    byHits = true, dir = -1;
            } else if (byHits) {
                byHits = false;
                dir = 1;
            } else {
                dir = -dir;
            }
            // The whole tab is refilled because the group order lists are built in fillTab0.
            FillGrid();
            return;
        }
        const int n = EntryAt(g, row);
        if (n == 0) return;
        // Clicking the highlighted number again clears it, in whichever group it is clicked. 0
        // means no highlight.
        fHighlight = fHighlight == n ? 0 : n;
        Grid->Invalidate();
        return;
    }
    if (tab == 1) {
        if (col > 10) return;
        // The second heading row sorts, the top row changes group sizes. The exceptions are the
        // headings that span both rows, whose click arrives as row 0 but must sort.
        const bool sortCell = row == 1 || (row == 0 && (col <= 1 || col == 10));
        if (row == 0 && !sortCell) {
            groupSizeFromHeading((col - 2) / 2);
            return;
        }
        if (!sortCell) return;
        if (col == fTab1Col)
            fTab1Dir = -fTab1Dir;
        else
            fTab1Col = col, fTab1Dir = col <= 1 ? -1 : 1;
        // Layout and widths do not depend on the order, so sorting the list and repainting is
        // enough.
        sortTab1();
        Grid->Invalidate();
        return;
    }
    if (tab == 2) {
        if (col > 13) return;
        const bool sortCell = row == 1 || (row == 0 && (col <= 1 || col == 13));
        if (row == 0 && !sortCell) {
            groupSizeFromHeading(kTab2Group[col]);
            return;
        }
        if (!sortCell) return;
        // The sort ids are compared and not the columns, so a click on a column with the id
        // already in use reverses the order. The old fTab2Col is needed for this, so it is
        // replaced only afterwards.
        if (tChart7Stats::Tab2SortId(col) == tChart7Stats::Tab2SortId(fTab2Col))
            fTab2Dir = -fTab2Dir;
        else
            fTab2Dir = col <= 1 ? -1 : 1;
        fTab2Col = col;
        sortTab2();
        Grid->Invalidate();
    }
}

bool TChart7::GridKeyDown7(QKeyEvent* event) {
    // Only plain Up and Down on the first tab move the highlight; with Ctrl held the key is left
    // to the handler that runs next.
    if (tabset1->currentIndex() != 0 || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) ||
        event->modifiers() & Qt::ControlModifier)
        return false;
    // The grid's cursor has not moved yet when the key arrives, so the row it is about to reach is
    // worked out here. From row 5, Down takes the number in row 6 of the cursor's group; a step
    // into the headings leaves the highlight alone.
    const int row = Grid->Row() + (event->key() == Qt::Key_Up ? -1 : 1);
    if (row >= 2 && row <= Grid->LastDataRow()) {
        fHighlight = EntryAt(Grid->Col() / 4, row);
        Grid->Invalidate();
    }
    // The grid moves its cursor as usual.
    return false;
}

void TChart7::GraphYAxisClick(int axis) {
    // In graph 7d each group has its own axis with the same index, so the clicked axis is the
    // group to sort by. Graph 7c puts all groups on axis 0 and does not sort.
    if (tabset1->currentIndex() != 4 || axis < 0 || axis > 3) return;
    if (fGraphGroup == axis)
        fGraphDir = -fGraphDir;
    else
        fGraphGroup = axis, fGraphDir = 1;
    buildGraph7d();
}

void TChart7::GraphXAxisClick() {
    if (tabset1->currentIndex() != 4) return;
    // A negative group means the order is by number already, and the click reverses it. Otherwise
    // it returns to number order and starts again at direction 1.
    if (fGraphGroup < 0)
        fGraphDir = -fGraphDir;
    else
        fGraphGroup = -1, fGraphDir = 1;
    buildGraph7d();
}

// ---- Graphs ---------------------------------------------------------------------------------------------

void TChart7::buildGraph7c() {
    ui::GraphModel& m = peGraph1->Model();
    const tHvh* h = History();
    m.Clear();
    m.SetTitle(QStringLiteral("Graph 7c - Fennock - Groups Side by side"));
    m.SetSubtitles({NoticeSubtitle(
        QStringLiteral(" Use LEFT/RIGHT keys or horizontal scrollbar to see other numbers"))});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    const int H = fStats.Highest();
    double top = 0;
    QStringList labels;
    for (int g = 0; g < 4; ++g) {
        ui::GraphSeries s{Fmt(QStringLiteral("%d-Game Ratios"), {fStats.Size(g)}), {},
                          ui::ColorFromTColor(kSubsetColors[g]), std::nullopt, 0};
        // Number n is the point n - 1. The labels of its four bars sit 0.3 and 0.1 left of it and
        // 0.1 and 0.3 right of it, so for number 1 they stand at -0.3, -0.1, 0.1 and 0.3.
        for (int n = 1; n <= H; ++n) {
            const double v = fStats.Entry(g, n).ratio / 10.0;
            s.values << v;
            top = std::max(top, v);
            // Over the group's bar: four bars share 0.8 of a point's width.
            m.AddAnnotation(ui::GraphAnnotation{0, n - 1 - 0.3 + 0.2 * g, v, Fmt(QStringLiteral("%.0f"), {v})});
        }
        m.AddSeries(s);
    }
    for (int n = 1; n <= H; ++n)
        labels << ui::MarkupToPlain(numberCell(n)).trimmed();
    m.SetPointLabels(labels);
    // The axis ends a tenth above the highest bar, rounded up, which leaves room for the labels: a
    // top of 3.2 gives 3.52 and so 4. If no ratio is above 0 the end is 1, so the axis keeps a
    // height.
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Hit Ratio"), true, -1, std::max(1.0, std::ceil(top * 1.1)), 1});
    m.SetPointAxisTitle(Fmt(QStringLiteral("%s Lotto Number"), {h ? h->GameName() : QString()}));
    peGraph1->Redraw();
}

void TChart7::buildGraph7d() {
    ui::GraphModel& m = peGraph1->Model();
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    // This list fixes the order of the points for all four series and for the labels. They must
    // walk the same list, or a bar would stand over another number's label.
    fGraphOrder = fStats.RatioOrder(fGraphGroup, fGraphDir < 0);
    m.Clear();
    m.SetTitle(QStringLiteral("Graph 7d - Fennock - Group Comparisons"));
    const QString sorted = fGraphGroup < 0
                               ? QStringLiteral("Sorted by Lottery Number (Click Graph Titles on left to sort)")
                               : QStringLiteral("Sorted by ") +
                                     Fmt(QStringLiteral("%d Game Ratios"), {fStats.Size(fGraphGroup)});
    m.SetSubtitles({sorted + QStringLiteral("||") + (cfg ? cfg->NoticeText : QString())});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetGridLines(ui::GridPointOnly);
    m.SetUprightPointLabels(true);
    QStringList labels;
    for (int g = 0; g < 4; ++g) {
        // The last value and the annotation's first one are the group, so each series and its
        // labels are drawn against that group's own axis.
        ui::GraphSeries s{Fmt(QStringLiteral("%d Game Ratios"), {fStats.Size(g)}), {},
                          ui::ColorFromTColor(kSubsetColors[g]), std::nullopt, g};
        for (std::size_t i = 0; i < fGraphOrder.size(); ++i) {
            const double v = fStats.Entry(g, fGraphOrder[i]).ratio / 10.0;
            s.values << v;
            m.AddAnnotation(ui::GraphAnnotation{g, double(i), v, Fmt(QStringLiteral("%3.0f"), {v})});
        }
        m.AddSeries(s);
        m.SetAxis(g, ui::GraphAxis{Fmt(QStringLiteral("%d Game Ratios"), {fStats.Size(g)}), false, 0, 0, 1});
    }
    for (int n : fGraphOrder)
        labels << ui::MarkupToPlain(numberCell(n)).trimmed();
    m.SetPointLabels(labels);
    m.SetPointAxisTitle(Fmt(QStringLiteral("%s Lotto Number"), {h ? h->GameName() : QString()}));
    peGraph1->setToolTip(QStringLiteral("Click the graph titles on the left to sort by a group's ratios.\n"
                                        "Click the bottom caption to sort by number."));
    peGraph1->Redraw();
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChart7::rangeDate() const {
    const tHvh* h = History();
    return h ? h->DrawingDateText(h->RangeLast()) : QString();
}

QString TChart7::pickParagraphs(int n, bool tab0) const {
    QString text;
    if (numberCell(n).contains(QLatin1Char('*')))
        text += Fmt(tab0 ? QStringLiteral("\n\n* indicates number #%.2d is a Qindle Pick number for Chart 7")
                         : QStringLiteral("\n\n* indicates #%.2d is a Qindle Pick number for Chart 7"),
                    {n});
    // RangeLast is read without testing the history. GridHint makes that test before it calls the
    // hint methods that lead here.
    if (PeekAheadHolds(n))
        text += Fmt(QStringLiteral("\n\n+ indicates #%.2d hit in the drawing immediately after the last draw in "
                                   "the current range (Draw #%d)."),
                    {n, History()->RangeLast() + 1});
    return text;
}

QString TChart7::GridHint(int col, int row) const {
    const tHvh* h = History();
    // These checks serve the three hint methods as well: they use the history and the column
    // without testing for null or for negative values.
    if (!fFilled || !h || !h->IsLoaded() || !fStats.Ready() || col < 0 || row < 0) return {};
    switch (tabset1->currentIndex()) {
    case 0:
        return hintTab0(col, row);
    case 1:
        return hintTab1(col, row);
    case 2:
        return hintTab2(col, row);
    default:
        return {};
    }
}

QString TChart7::hintTab0(int col, int row) const {
    const int g = col / 4, c = col % 4, last = History()->RangeLast();
    if (g > 3) return {};
    if (row == 0) {
        QString text = QStringLiteral("This set of 4 columns shows hits in ");
        if (g == 0)
            return text + QStringLiteral("the currently selected range.");
        return text + Fmt(QStringLiteral("%d drawings ending with draw #%d."), {fStats.Group(g).used, last}) +
               QStringLiteral("\n\nClick to change the group size.");
    }
    if (row == 1) {
        static const char* const words[4] = {"NUMBERS", "HITS", "RANKS", "RATIOS"};
        // The hint names the order a click will bring, so the present direction is negated. For
        // hits sorted high to low, -1 * -1 is positive and the hint offers low to high. Ranks run
        // against hits, so their sign is turned and the hint offers high to low.
        const int s = c == 2 ? 1 : -1;
        return Fmt(QStringLiteral("Show %s %s."),
                   {QString::fromLatin1(words[c]),
                    fGroupDir[std::size_t(g)] * s >= 0 ? QStringLiteral("low to high") : QStringLiteral("high to low")});
    }
    const int n = EntryAt(g, row);
    if (n == 0) return {};
    const tChart7Entry& e = fStats.Entry(g, n);
    const int size = fStats.Size(g);
    switch (c) {
    case 0:
        return Fmt(QStringLiteral("#%2d is out %d game%s out. Click to %s #%.2d in each group."),
                   {n, fStats.GamesOut(n), plural(fStats.GamesOut(n)),
                    n == fHighlight ? QStringLiteral("unhighlight") : QStringLiteral("highlight"), n}) +
               pickParagraphs(n, true);
    case 1:
        return Fmt(QStringLiteral("#%.2d hit %d time%s in the past %d games."), {n, e.hits, plural(e.hits), size});
    case 2:
        return Fmt(QStringLiteral("#%.2d is rank %d in the %d-game group."), {n, int(e.rank), size});
    default:
        return Fmt(QStringLiteral("#%.2d has a hit ratio of %.1n in the %d-game group."), {n, e.ratio / 10.0, size});
    }
}

QString TChart7::hintTab1(int col, int row) const {
    const tHvh* h = History();
    const int last = h->RangeLast();
    const QString date = rangeDate();
    if (col > 10) return {};
    // This is the same test as in GridClickCell, so a heading that promises to sort does sort. The
    // two must be changed together.
    const bool heading = row == 1 || (row == 0 && (col <= 1 || col == 10));
    if (heading) {
        QString text;
        if (col == 0)
            text = QStringLiteral("This column shows the lotto numbers for each row.");
        else if (col == 1)
            text = QStringLiteral("This column shows the current GAMES for each lotto number.");
        else if (col == 2)
            text = QStringLiteral("This column shows the total hits for each number in the ") +
                   Fmt(QStringLiteral("currently selected %d drawings."), {h->RangeCount()});
        else if (col == 3)
            text = QStringLiteral("This column shows the precentage of total hits for each number.");
        else if (col == 10)
            text = QStringLiteral("This column shows for each lotto number, the change in the all-time percentage "
                                  "and the percentage of hits in the ") +
                   Fmt(QStringLiteral("%d drawings ending with drawing %d."), {fStats.Size(3), last});
        else if (col % 2 == 0)
            text = Fmt(QStringLiteral("This column shows the total hits for each lotto number in the %d drawings "
                                      "ending with %d on %s."),
                       {fStats.Size((col - 2) / 2), last, date});
        else
            text = QStringLiteral("This column shows the percentage of each number's hits represented of the total "
                                  "hits within the group.");
        return text + QStringLiteral("\n\nClick here to ") +
               (col == fTab1Col ? QStringLiteral("reverse the sort.") : QStringLiteral("sort by this column."));
    }
    if (row == 0) {
        const int g = (col - 2) / 2;
        if (g == 0)
            return Fmt(QStringLiteral("This set of two columns shows how many times each number hit within the "
                                      "current range of %d drawings and the percentage that represents of all numbers "
                                      "that hit in this range.\n\nChange the Range to show a different all-hits group "
                                      "size."),
                       {h->RangeCount()});
        return Fmt(QStringLiteral("This set of two columns shows how many times each number hit in the %d drawings "
                                  "that ended with Drawing %d on %s, and the percentage that represents of all numbers "
                                  "that hit in the this group of drawings."),
                   {fStats.Size(g), last, date}) +
               QStringLiteral("\n\n") + QStringLiteral("Click to change the Group size for this lottery.");
    }
    const int n = RowNumber(row);
    if (n == 0) return {};
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the information for lotto number %.2d."), {n}) +
               pickParagraphs(n, false);
    if (col == 1) {
        const int out = fStats.GamesOut(n);
        QString text = Fmt(QStringLiteral("As of drawing %d on %s, Lotto Number %.2d is OUT %d drawing%s (i.e. it "
                                          "skipped %d drawing%s)."),
                           {last, date, n, out, plural(out), out, plural(out)});
        // A number out for the whole range has no hit in it and so no drawing to name. Otherwise
        // the last hit lies that many drawings back: with the range ending at 500 and 7 games out,
        // it is drawing 493.
        if (out >= h->RangeCount())
            return text + QStringLiteral("\n\nIt has never hit in this range.");
        return text + Fmt(QStringLiteral("\n\nIt last hit in drawing %d on %s."),
                          {last - out, h->DrawingDateText(last - out)});
    }
    if (col == 10)
        return Fmt(QStringLiteral("The percentage of hits for #%.2d has %s in the %d drawings ending with drawing %d "
                                  "on %s."),
                   {n, changeWords(fStats.ShareChangeTenths(n)), fStats.Size(3), last, date});
    const int g = (col - 2) / 2;
    if (col % 2 == 0)
        return Fmt(QStringLiteral("Lotto number %.2d hit %d times in the %d drawings ending with %d on %s."),
                   {n, fStats.Entry(g, n).hits, fStats.Size(g), last, date});
    return Fmt(QStringLiteral("Lotto number %.2d hits are %.1f%% of the total hits of all numbers in the %d drawings "
                              "ending with %d on %s."),
               {n, fStats.ShareTenths(g, n) / 10.0, fStats.Size(g), last, date});
}

QString TChart7::hintTab2(int col, int row) const {
    const tHvh* h = History();
    const int last = h->RangeLast();
    const QString date = rangeDate();
    if (col > 13) return {};
    // The test above must stay ahead of this line, as the table has entries for columns 0 to 13
    // only. -1 marks the columns that belong to no group.
    const int g = kTab2Group[col];
    const QString drawings =
        g >= 0 ? Fmt(QStringLiteral("in %d drawings ending with draw #%d"), {fStats.Group(g).used, last}) : QString();
    const bool heading = row == 1 || (row == 0 && (col <= 1 || col == 13));
    if (heading) {
        // The wording depends on the same sort id comparison as the click, so it says "reverse"
        // just when the click would reverse.
        const bool reverse = tChart7Stats::Tab2SortId(col) == tChart7Stats::Tab2SortId(fTab2Col);
        const QString click = QStringLiteral("\n\nClick here to ");
        const QString size = g >= 0 ? QString::number(fStats.Size(g)) : QString();
        if (col == 0)
            return QStringLiteral("This column shows the lotto numbers for each row.") + click +
                   (reverse ? QStringLiteral("reverse the LOTTO NUMBER sort.") : QStringLiteral("sort by LOTTO NUMBERS."));
        if (col == 1)
            return QStringLiteral("This column shows the current GAMES for each lotto number.") + click +
                   (reverse ? QStringLiteral("reverse the GAMES-OUT sort.") : QStringLiteral("sort by GAMES-OUT."));
        if (col == 13)
            return QStringLiteral("This column shows the NET CHANGE between the ") +
                   Fmt(QStringLiteral("%d game hit ratios and the %d game hit ratios."), {fStats.Size(0), fStats.Size(3)}) +
                   click + (reverse ? QStringLiteral("reverse the NET CHANGE sort.") : QStringLiteral("sort by NET CHANGES."));
        if (col == 6 || col == 9 || col == 12)
            return QStringLiteral("This column shows the change between the ") +
                   Fmt(QStringLiteral("%d game hit ratios and the %d game hit ratios."), {fStats.Size(g - 1), fStats.Size(g)}) +
                   click +
                   (reverse ? QStringLiteral("reverse the ") + size + QStringLiteral(" game CHANGE sort.")
                            : QStringLiteral("sort by ") + size + QStringLiteral(" game CHANGES."));
        if (col == 3 || col == 5 || col == 8 || col == 11)
            return QStringLiteral("This column shows the hit ratio of each lotto number ") + drawings + click +
                   (reverse ? QStringLiteral("reverse the ") + size + QStringLiteral(" game HIT RATIO sort.")
                            : QStringLiteral("sort by ") + size + QStringLiteral(" game HIT RATIOS."));
        return QStringLiteral("This column shows the total hits for each lotto number ") + drawings + click +
               (reverse ? QStringLiteral("reverse the ") + size + QStringLiteral(" game HITS sort.")
                        : QStringLiteral("sort by ") + size + QStringLiteral(" game HITS."));
    }
    if (row == 0) {
        QString text = QStringLiteral("This set of ") + (g == 0 ? QStringLiteral("2") : QStringLiteral("3")) +
                       QStringLiteral(" columns shows hits") +
                       (g == 0 ? QStringLiteral(" and hit ratios") : QStringLiteral(", hit rations and percent changed")) +
                       QStringLiteral(" for each lotto number ");
        if (g == 0) return text + QStringLiteral("in the currently selected range.");
        return text + drawings + QStringLiteral("\n\nClick to change the group size.");
    }
    const int n = RowNumber(row);
    if (n == 0) return {};
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the changes in Lotto number %.2d's hit ratio across the 4 game "
                                  "groups."),
                   {n}) +
               pickParagraphs(n, false);
    if (col == 1)
        return Fmt(QStringLiteral("Lotto number %.2d was %d games out as of game #%d on %s."),
                   {n, fStats.GamesOut(n), last, date});
    if (col == 13)
        return Fmt(QStringLiteral("Lotto Number %.2d's NET CHANGE has %s between the %d and %d game groups."),
                   {n, changeWords(fStats.Entry(3, n).ratio - fStats.Entry(0, n).ratio), fStats.Size(0),
                    fStats.Size(3)});
    // Columns 0, 1 and 13 have returned by now, so g is a real group and can be used as an index.
    const tChart7Entry& e = fStats.Entry(g, n);
    if (col == 6 || col == 9 || col == 12)
        return Fmt(QStringLiteral("Lotto Number %.2d's hit ratio has %s in this %d game group."),
                   {n, changeWords(e.ratio - fStats.Entry(g - 1, n).ratio), fStats.Size(g)});
    // Ratio and expected hits are both in tenths, so an expected value of 123 is printed as 12.3.
    if (col == 3 || col == 5 || col == 8 || col == 11)
        return Fmt(QStringLiteral("Lotto number %.2d has a hit ratio of %.1f in this %d game group (%d hits vs %.1f "
                                  "expected)."),
                   {n, e.ratio / 10.0, fStats.Size(g), e.hits, e.expected / 10.0});
    return Fmt(QStringLiteral("Lotto number %.2d hit %d time%s in this %d game group (Expected hits = %.1n)."),
               {n, e.hits, plural(e.hits), fStats.Size(g), e.expected / 10.0});
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChart7::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    // The graph tabs leave here, which keeps the index within the three print codes below.
    if (tab >= 3) {
        PrintGraphTab();
        return;
    }
    const tHvh* h = History();
    const QString game = h ? h->GameName() : QString();
    QString title;
    if (tab == 0)
        title = Fmt(QStringLiteral("7. %s Tormaly\u00ae"), {game});
    else
        title = Fmt(tab == 1 ? QStringLiteral("7a. %s %s") : QStringLiteral("7b. %s %s"), {game, TabCaption(tab)});
    static const char* const codes[3] = {"7", "7a", "7b"};
    // The group headings print two points above the printed heading font, as on screen above the grid's:
    // the screen's size would outgrow the printed columns.
    fPrintHeadSize = ui::FontFromRecord(StoredColHdgFont()).pointSize() + 2;
    PrintGridTab(title, QString::fromLatin1(codes[tab]), true, showDialog != 0);
    // Back to 0, so that displayText uses the screen's heading size again. This must come after
    // PrintGridTab, which asks for the heading texts while it prints.
    fPrintHeadSize = 0;
}
