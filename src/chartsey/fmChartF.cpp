// Chart F: creation with the forced bonus mode, the sum graph and its scrolling, the range bias grid, the
// frequency graph, the listing with its sort, hints and clicks, and printing.
#include "fmChartF.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTabBar>
#include <cmath>

TChartF* ChartFForm = nullptr;

namespace {

// The registration object is built during static initialisation and passes on a factory under the
// number 15. FormCreate gives the same 15 to SetTabsetTag.
const tChartRegistration registration(15, [] { return new TChartF; });

// Indexed by tab number: FillGrid and PrintChart both pick the section through currentTab, so the
// order must stay that of the four captions added in FormCreate.
const char* const kSections[] = {"chartf", "chartf1", "chartf2", "chartf3"};
const QString kGroupsSection = QStringLiteral("chartf1");
// The draw groups share section chartf1 with tab F1's own settings. Load and save both pass the
// same default text, so a missing key reads back as windows of 50, 25 and 10 drawings.
const QString kGroupsKey = QStringLiteral("drawgroups");
const QString kGroupsDefault = QStringLiteral("50,25,10");
const QString kShadowsSection = QStringLiteral("chartf2");
const QString kShadowsKey = QStringLiteral("chartf2-shadows");

// TColor values hold the bytes as blue, green, red, the reverse of the usual web order: 0xFF0000
// is blue, 0x0000FF is red and 0x800000 is navy.
const QColor kBlue = ui::ColorFromTColor(0xFF0000);
const QColor kRed = ui::ColorFromTColor(0x0000FF);
const QColor kYellow = ui::ColorFromTColor(0x00FFFF);
const QColor kNavy = ui::ColorFromTColor(0x800000);

// In column order, which is also the numbering that fSortColumn uses. The trailing spaces keep the
// right-aligned headings off the cell edge.
const char* const kListingHeadings[] = {"SUM  ", "TIMES  ", "- % -   ", "OUT  ", "AVERAGE  "};

const QString kSortTip = QStringLiteral("Click the column heading to sort by this column (or reverse the sort).");
const QString kScrollTip = QStringLiteral("Use scrollbar, left/right keys or scrollwheel up to scroll back.");

QString centred(const QString& text) {
    return QStringLiteral("<p align=\"center\">%1</p>").arg(text);
}

} // namespace

// Wires the grid and graph once for all four tabs; the handlers ask currentTab which tab they
// serve. The display text callback is left out because it differs by tab: FillRangeBias clears it
// and FillListing sets it.
TChartF::TChartF() {
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetCellBorder = [this](int col, int row, ui::CellBorder& b) { GridGetCellBorder(col, row, b); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    peGraph1->OnKeyDown = [this](QKeyEvent* e) { return peGraph1KeyDown(e); };
    connect(peGraph1, &ui::Graph::horzScrolled, this, &TChartF::peGraph1HorzScroll);
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TChartF::FormCreate() {
    setProperty("helpContext", 11501);
    fListingReady = false;
    SetReady(false);
    // QTabBar reports a current tab change when its first tab is added. With the hook off, that
    // cannot run tabset1Changed and fill a chart that has no statistics yet.
    HookTabChange(false);
    SetTabsetTag(15);
    TChartForm::FormCreate();
    ChartFForm = this;
    tHvh* h = History();
    // Kept so that FormDestroy can put the mode back when the chart set does not hold a forced
    // mode for this form.
    fSavedBonusMode = h ? int(h->BonusMode()) : 0;
    const QString captions[] = {QStringLiteral("F. Ossmere\u2122"), QStringLiteral("F1. Range Bias"),
                                QStringLiteral("F2. Tobrune\u2122"), QStringLiteral("F3. Quorrel\u2122")};
    for (int i = 0; i < 4; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, captions[i]);
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    if (!h) return;

    // Sums are of the main numbers only: every game with bonus numbers shows them left out while open.
    if (h->BonusPerDrawing() > 0) {
        // 28 is 4 + 8 + 16, so this clears bits 2, 3 and 4 of the toolbar mask and leaves the
        // other buttons as they were.
        SetToolbarButtons(ToolbarMask() & ~28u);
        // With a chart set the mode is forced in this form's name, which FormDestroy later uses to
        // release it. Without one the history is switched directly.
        if (tChartSet* set = ChartSet())
            set->ForceBonusMode(this, bmLeftOut);
        else
            h->SetBonusMode(bmLeftOut);
        SetBonusMode(bmLeftOut);
    }
    fStats.Setup(h->NumbersPerDrawing(), h->CurrentHighestNumber());
    LoadDrawGroups();
    // Recalc returns at once while the form is not ready, so this has to come before the call
    // below. The sort column and direction are also set first, because Recalc sorts the listing.
    SetReady(true);
    fSortColumn = 0;
    fSortDirection = 1;
    Recalc();
}

// Undoes the bonus mode the way FormCreate set it: a forced mode is released through the chart
// set, otherwise the saved mode returns, and only for a game with bonus numbers. The draw groups
// are saved before the base class tears the form down.
void TChartF::FormDestroy() {
    if (tChartSet* set = ChartSet(); set && set->ForcesBonusMode(this))
        set->ReleaseBonusMode(this);
    else if (History() && History()->BonusPerDrawing() > 0)
        SetBonusMode(fSavedBonusMode);
    SaveDrawGroups();
    fListingReady = false;
    // Another instance may have taken over the global pointer since this one was created, so it is
    // cleared only if it still points here.
    if (ChartFForm == this) ChartFForm = nullptr;
    TChartForm::FormDestroy();
}

// Gives the statistics their four windows: the length of the current range, plus three sizes
// parsed from the stored text. Without a configuration the default text is parsed, and without a
// history the range counts as 1.
void TChartF::LoadDrawGroups() {
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    const QString text = cfg ? cfg->GetString(kGroupsSection, kGroupsKey, kGroupsDefault) : kGroupsDefault;
    fStats.SetWindows(h ? h->RangeCount() : 1, tChartFStats::ParseDrawGroups(text));
}

void TChartF::SaveDrawGroups() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // Only windows 1 to 3 are stored. The range length is not a setting; LoadDrawGroups takes it
    // from the history each time.
    const std::array<int, 3> sizes{fStats.Window(1), fStats.Window(2), fStats.Window(3)};
    cfg->SetString(kGroupsSection, kGroupsKey, tChartFStats::DrawGroupsText(sizes), kGroupsDefault);
}

void TChartF::SetShadows(bool on) {
    fShadowsOn = on;
    // Written against the other value as default, so the key stays in the file.
    if (tConfigData* cfg = ConfigData()) cfg->SetBool(kShadowsSection, kShadowsKey, on, !on);
}

// ---- Recomputation and filling ----------------------------------------------------------------------------

int TChartF::currentTab() const {
    // QTabBar gives -1 when it has no current tab. Clamping turns that into tab 0, so the result
    // is always a valid index into kSections.
    return std::clamp(tabset1->currentIndex(), 0, 3);
}

// Three steps that depend on each other: the counts are renewed, the listing is sorted by them,
// then the current tab is drawn from both. Filling before sorting would open the listing at a row
// from the old order.
void TChartF::Recalc() {
    fListingReady = false;
    tHvh* h = History();
    if (!Ready() || !h) return;
    fStats.Recalc(*h);
    SortListing();
    FillGrid();
}

void TChartF::tabset1Changed() {
    // fLastTab still holds the tab being left. Leaving the frequency graph writes its shadow
    // setting out before the new tab is filled.
    if (fLastTab == 2) SetShadows(fShadowsOn);
    fLastTab = currentTab();
    fListingReady = false;
    FillGrid();
}

void TChartF::RefreshView() {
    // FillGrid clears this flag and only FillListing sets it again, so a refresh goes past this
    // point only while tab F3 is showing.
    if (!fListingReady) return;
    TChartForm::RefreshView();
    FillGrid();
}

// Shared entry for all four tabs. The graph is hidden first and shown again only by the two graph
// tabs, while the grid is visible only on F1 and F3. If the statistics are not ready, the grid is
// left with no rows.
void TChartF::FillGrid() {
    const int tab = currentTab();
    SetSection(QLatin1String(kSections[tab]));
    TChartForm::FillGrid();
    fListingReady = false;
    peGraph1->hide();
    Grid->setVisible(tab == 1 || tab == 3);
    if (!fStats.Ready()) {
        Grid->SetRowCount(0);
        return;
    }
    switch (tab) {
    case 0:
        FillSumGraph();
        break;
    case 1:
        FillRangeBias();
        break;
    case 2:
        FillFrequencyGraph();
        break;
    default:
        FillListing();
        break;
    }
}

// ---- Tab F: the sum graph ---------------------------------------------------------------------------------

QString TChartF::modeText() const {
    // One most probable sum is shown alone, two different ends as a span: 100 and 100 give "100",
    // while 92 and 93 give "92-93". Both graph tabs use this text for their center row.
    const tPellaryRange& r = fStats.Range();
    if (!fStats.HasBand()) return QStringLiteral("-");
    return r.ModeLow == r.ModeHigh ? QString::number(r.ModeLow)
                                   : QStringLiteral("%1-%2").arg(r.ModeLow).arg(r.ModeHigh);
}

// Turns a zero-based scroll position into drawing numbers. With a range starting at drawing 1001,
// position 20 and 50 points in view, the caption reads "Draw Numbers (1021 - 1070)".
QString TChartF::drawCaption(int pos) const {
    const int first = fStats.RangeFirst() + pos;
    return Fmt(QStringLiteral("Draw Numbers (%d - %d)"), {first, first + peGraph1->Model().PointsInView() - 1});
}

void TChartF::FillSumGraph() {
    const tHvh* h = History();
    const tPellaryRange& r = fStats.Range();
    const bool band = fStats.HasBand();
    const int count = fStats.RangeCount();
    // Allows ten points for each whole inch of window width: 1000 pixels at 96 dpi is 10 inches,
    // so 100 points. The two guards prevent a division by zero and give a narrow window at least
    // 10 points.
    fGraphCap = std::max(1, width() / std::max(1, logicalDpiX())) * 10;
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QStringLiteral("Chart F - Sums for ") + h->GameName());
    m.SetPlotMethod(ui::PlotMethod::Line);
    m.SetPointsInView(std::min(count, fGraphCap));
    // The real sums are plotted, so the value axis reads as sums; the band's edges run level across. Labels
    // and the sums over the points are made when shown: the graph keeps no text per drawing.
    ui::GraphSeries sums{QStringLiteral("Sums"), {}, kBlue, ui::PlotMethod::Line, 0};
    // Point i stands for drawing RangeFirst + i. The label source and drawCaption rely on the same
    // offset, so all three must change together.
    sums.values.resize(count);
    for (int i = 0; i < count; ++i)
        sums.values[i] = fStats.DrawingSum(*h, fStats.RangeFirst() + i);
    sums.notes = [](int, double s) { return FormatInteger(std::int32_t(s)); };
    int lo = fStats.LowestSeen(), hi = fStats.HighestSeen();
    m.AddSeries(sums);
    if (band) {
        // Each band edge is a series holding one constant value, as long as the sums series so
        // that it spans the whole graph.
        m.AddSeries({QStringLiteral("Most Probable Low"), QVector<double>(count, r.RangeLow), kRed,
                     ui::PlotMethod::Line, 0});
        m.AddSeries({QStringLiteral("Most Probable High"), QVector<double>(count, r.RangeHigh), kRed,
                     ui::PlotMethod::Line, 0});
        // The band may reach past the sums really drawn, so the axis limits are widened to keep
        // both red lines inside the plot.
        lo = std::min(lo, r.RangeLow);
        hi = std::max(hi, r.RangeHigh);
    }
    // A tenth of the spread, but at least 5, is added at both ends, then the limits are rounded
    // outwards to tens. For sums from 60 to 240 the margin is 18: 42 goes down to 40 and 258 goes
    // up to 260. The lower limit stops at zero.
    const int margin = std::max(5, (hi - lo) / 10);
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Sum of Numbers in Each Drawing"), true,
                               double(std::max(0, (lo - margin) / 10 * 10)), double((hi + margin + 9) / 10 * 10), 1});
    // The first drawing number is captured by value because the graph asks for labels later, when
    // this function has long returned.
    m.SetPointLabelSource([first = fStats.RangeFirst()](int p) { return QString::number(first + p); });
    m.SetGridLines(ui::GridValueOnly);

    // Games of up to 10 numbers show the most probable sum or span here; larger ones show the
    // midpoint sum with one decimal.
    const QString centre =
        fStats.NumbersPerDrawing() <= 10 ? modeText() : Fmt(QStringLiteral("%.1f"), {fStats.MidpointSum()});
    const QString rows[5][2] = {
        {QStringLiteral("Lowest:"), QString::number(fStats.LowestSeen())},
        {QStringLiteral("Average:"), Fmt(QStringLiteral("%.1f"), {fStats.Average()})},
        {QStringLiteral("Center:"), centre},
        {QStringLiteral("Highest:"), QString::number(fStats.HighestSeen())},
        {QStringLiteral("Most Probable (red):"),
         band ? Fmt(QStringLiteral("%d-%d"), {r.RangeLow, r.RangeHigh}) : QStringLiteral("-")},
    };
    m.SetTableRows(5);
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 2; ++c)
            m.SetTableText(i, c, rows[i][c]);

    // The newest drawings in view; the graph keeps the position within its points.
    m.SetScrollPosition(std::max(0, count - fGraphCap + 1));
    // The title is built from the position read back from the model, not from the one asked for,
    // so it names the drawings really in view.
    m.SetPointAxisTitle(drawCaption(m.ScrollPosition()));
    peGraph1->setToolTip(kScrollTip);
    peGraph1->show();
    peGraph1->Redraw();
    peGraph1->setFocus();
}

// Returns true when the key was used for scrolling and false otherwise. Plain left and right are
// not taken here; with Ctrl they act as Page Up and Page Down.
bool TChartF::peGraph1KeyDown(QKeyEvent* event) {
    // Only the sum graph scrolls by these keys.
    if (currentTab() != 0 || peGraph1->isHidden()) return false;
    const int pos = peGraph1->ScrollPosition();
    const int V = peGraph1->Model().PointsInView();
    const int count = fStats.RangeCount();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // -1 means that no scroll key was recognised. Paging back moves one point less than a full
    // view, so one drawing stays visible: from 200 with 100 in view it goes to 101. Paging forward
    // moves a full view but stops at count - V, which is not negative because the view was set to
    // at most count points.
    int to = -1;
    if (event->key() == Qt::Key_PageUp || (ctrl && event->key() == Qt::Key_Left))
        to = std::max(0, pos - V + 1);
    else if (event->key() == Qt::Key_PageDown || (ctrl && event->key() == Qt::Key_Right))
        to = std::min(count - V, pos + V);
    else if (event->key() == Qt::Key_End)
        to = std::max(0, count - fGraphCap + 1);
    else if (event->key() == Qt::Key_Home)
        to = 0;
    if (to < 0) return false;
    peGraph1HorzScroll(to);
    return true;
}

// Serves both the scrollbar signal and the keys. The first scroll removes the scrolling tip, and
// the axis title is made again from the position the graph accepted.
void TChartF::peGraph1HorzScroll(int pos) {
    peGraph1->setToolTip(QString());
    peGraph1->SetScrollPosition(pos);
    peGraph1->Model().SetPointAxisTitle(drawCaption(peGraph1->ScrollPosition()));
    peGraph1->Redraw();
}

// ---- Tab F1: range bias -----------------------------------------------------------------------------------

QString TChartF::classLabel(int c) const {
    if (!fStats.HasBand()) return QStringLiteral("-");
    QString text = Fmt(QStringLiteral("%s (%.2n%%)"), {fStats.ClassRangeText(c), fStats.ClassShare(c)});
    const int lo = fStats.ClassLow(c), hi = fStats.ClassHigh(c);
    // The plus sign tells where the drawing after the range fell, peek-ahead setting or not.
    if (fStats.NextSum() >= lo && fStats.NextSum() <= hi) text = QLatin1Char('+') + text;
    if (fStats.LastSum() >= lo && fStats.LastSum() <= hi) text = QStringLiteral("<b>%1</b>").arg(text);
    return centred(text);
}

void TChartF::FillRangeBias() {
    ui::StringGrid& g = *Grid;
    const bool band = fStats.HasBand();
    // This tab stores its texts in the cells. The listing's callback, if left from tab F3, would
    // set each text to empty, since it answers only on that tab.
    g.OnGetDisplText = nullptr;
    g.BeginUpdate();
    // The grid is refilled on every recalculation, so old merges are split before the headings are
    // merged afresh.
    g.SplitAllCells();
    g.ClearCells();
    g.SetColCount(15);
    g.SetRowCount(6);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetFooterRows(0);
    g.SetRowSelect(false);
    g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString headings[] = {QStringLiteral("<p align=\"center\">Sum<br>Range</p>"),
                                QStringLiteral("<p align=\"center\"><br>OUT</p>"),
                                QStringLiteral("<p align=\"center\">Avg<br>Out</p>")};
    for (int c = 0; c < 3; ++c) {
        g.MergeCells(c, 0, 1, 2);
        g.SetCell(c, 0, headings[c]);
    }
    for (int j = 0; j < 4; ++j) {
        // Three columns for each window after the first three: the groups start at columns 3, 6, 9
        // and 12, which gives the 15 columns set above.
        const int c0 = 3 + 3 * j;
        g.MergeCells(c0, 0, 3, 1);
        g.SetCell(c0, 0, Fmt(QStringLiteral("<p align=\"center\">%d Drawings</p>"), {fStats.Window(j)}));
        g.SetCell(c0, 1, QStringLiteral("Hits "));
        g.SetCell(c0 + 1, 1, QStringLiteral("- % - "));
        g.SetCell(c0 + 2, 1, QStringLiteral("Bias "));
    }
    const int count = fStats.RangeCount();
    for (int c = 0; c < 4; ++c) {
        // Classes 0 to 3 sit below the two heading rows, in rows 2 to 5. rangeBiasHint subtracts
        // the same 2 to get the class back.
        const int row = c + 2;
        if (!band) {
            // A game without a band has no classes to show.
            for (int col = 0; col < 15; ++col)
                g.SetCell(col, row, QStringLiteral("-"));
            continue;
        }
        g.SetCell(0, row, classLabel(c));
        // Zero when the last drawing of the range fell in this class. With a range ending at 1200
        // and a last hit at 1195 it shows 5.
        g.SetCell(1, row, FormatInteger(fStats.RangeLast() - fStats.ClassLastDrawing(c)));
        g.SetCell(2, row, Fmt(QStringLiteral("%.1n"), {double(fStats.ClassOutTotal(c)) / count}));
        for (int j = 0; j < 4; ++j) {
            // The share is taken of the window, not the range: 8 hits in 25 drawings give 32.0%. A
            // positive bias gets an explicit plus sign, while a negative one already brings its
            // minus.
            const int c0 = 3 + 3 * j, h = fStats.ClassHits(c, j), W = fStats.Window(j), b = fStats.Bias(c, j);
            g.SetCell(c0, row, FormatInteger(h) + QLatin1Char(' '));
            g.SetCell(c0 + 1, row, Fmt(QStringLiteral("%.1n%% "), {h * 100.0 / W}));
            g.SetCell(c0 + 2, row, Fmt(QStringLiteral("%s%d "), {TextIf(b > 0, QStringLiteral("+")), b}));
        }
    }
    QFont bold = g.FixedFont();
    bold.setBold(true);
    QFont larger = g.FixedFont();
    larger.setPointSize(larger.pointSize() + 1);
    const QFontMetrics fixed(g.FixedFont()), cell(g.CellFont());
    g.SetDefaultRowHeight(std::max(fixed.height(), cell.height()) * 7 / 6);
    g.SetRowHeight(0, QFontMetrics(larger).boundingRect(QStringLiteral("()")).height() * 8 / 6);
    // Measured widths come first, since the minimums below are compared with them. LoadColWidths
    // runs after both, so any widths it brings replace these.
    g.AutoSizeCols();
    // The two-line headings of columns 1 and 2 are measured by their longer line.
    for (int c : {1, 2})
        g.SetColWidth(c, std::max(g.ColWidth(c), QFontMetrics(bold).horizontalAdvance(QStringLiteral("#OUT#"))));
    // Measured in bold because classLabel puts the class of the last drawing in bold, which is
    // wider than the fixed font's normal weight.
    g.SetColWidth(0, std::max(g.ColWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("999-999 (99.00%)##"))));
    g.EndUpdate();
    LoadColWidths();
    FitGridWidth();
    g.show();
    g.Invalidate();
}

// Works back from the cell position to its meaning: rows 0 and 1 are headings, each later row is a
// class, and the columns from 3 on repeat in threes per window. Headings from column 3 on have no
// hint.
QString TChartF::rangeBiasHint(int col, int row) const {
    const tHvh* h = History();
    if (row < 2) {
        if (col == 0)
            return QStringLiteral(
                "The middle two ranges comprise the most probable sum range shown in blue in graph F2 "
                "(approximately 70% of drawings but only 30% of the possible sums). The first and last row "
                "comprise the 30% of drawings (shown red in graph F1) and represent approximately 70% of the "
                "possible sums.");
        if (col == 1)
            return QStringLiteral(
                "The number of consequitive drawings with a sum NOT in the range -- the number of drawings "
                "since a drawing had a sum in the range.");
        if (col == 2)
            return QStringLiteral("The average number of drawings between times that a sum is in the range.");
        return {};
    }
    if (!fStats.HasBand()) return {};
    const int c = row - 2;
    const QString cls = fStats.ClassRangeText(c);
    const int end = fStats.RangeLast();
    if (col == 0) {
        // In class order 0 to 3: below the band, its lower half, its upper half, above it. Each
        // text takes the class share as its only value.
        static const char* const texts[] = {
            "Details of sums BELOW the PELLARY (%.2n%% of drawings).",
            "Details sums in the LOWER HALF of the PELLARY (%.2n%% of drawings).",
            "Details sums in the UPPER HALF of the PELLARY (%.2n%% of drawings).",
            "Details of sums ABOVE the PELLARY (%.2n%% of drawings).",
        };
        QString hint = Fmt(QLatin1String(texts[c]), {fStats.ClassShare(c)});
        // The marks are read from the cell itself, so the explanation appears exactly when the
        // mark is on screen.
        const QString text = Grid->Cell(0, row);
        if (text.toLower().contains(QStringLiteral("<b>")))
            hint += Fmt(QStringLiteral("\n\nThis is bold because the last drawing, %d, had a sum (%d) in this range."),
                        {end, fStats.LastSum()});
        if (text.contains(QLatin1Char('+')))
            hint += Fmt(QStringLiteral("\n\nThe plus sign, +, is shown because drawing %d, the next drawing in the "
                                       "file (not included), had a sum of %d which is in this range."),
                        {end + 1, fStats.NextSum()});
        return hint;
    }
    if (col == 1) {
        // A drawing number below 1 has no record to read, so the date is then left empty and the
        // sum given as 0. A hit in the last drawing has its own sentence instead of "0 drawings".
        const int d = fStats.ClassLastDrawing(c);
        if (d == end)
            return Fmt(QStringLiteral("The last drawing had a sum of %d which was in the range of %s."),
                       {fStats.LastSum(), cls});
        return Fmt(QStringLiteral("It has been %d drawings since a drawing had a sum in the range of %s. Draw %d "
                                  "on %s had a sum of %d."),
                   {end - d, cls, d, d >= 1 ? h->DrawingDateText(d) : QString(), d >= 1 ? fStats.DrawingSum(*h, d) : 0});
    }
    if (col == 2)
        return Fmt(QStringLiteral("A sum in the range of %s happens about every %.1n drawings."),
                   {cls, double(fStats.ClassOutTotal(c)) / fStats.RangeCount()});
    // Column 10, for example, gives (10 - 3) / 3 = 2 for the window and a remainder of 1, which is
    // the percentage column.
    const int j = (col - 3) / 3, W = fStats.Window(j), hits = fStats.ClassHits(c, j);
    switch ((col - 3) % 3) {
    case 0:
        return Fmt(QStringLiteral("%d drawing%s had sums in the range of %s in the most recent %d drawings."),
                   {hits, PluralS(hits), cls, W});
    case 1:
        return Fmt(QStringLiteral("%.1n%% of the most recent %d drawings had sums in the %s range."),
                   {hits * 100.0 / W, W, cls});
    default: {
        // Parsed back from the cell, where "+3 " gives 3, so the hint states the same number as
        // the grid. The sign then picks the wording and is dropped from the count.
        const int b = ParseLooseInteger(ui::MarkupToPlain(Grid->Cell(col, row)));
        QString hint = Fmt(QStringLiteral("In the most recent %d drawings, sums in %s "), {W, cls});
        if (b < 0)
            hint += Fmt(QStringLiteral("are %d drawing%s LESS than expected."), {-b, PluralS(-b)});
        else if (b > 0)
            hint += Fmt(QStringLiteral("are %d drawing%s MORE than expected."), {b, PluralS(b)});
        else
            hint += QStringLiteral("are NOT SHOWING a bias.");
        return hint;
    }
    }
}

// ---- Tab F2: the frequency graph --------------------------------------------------------------------------

void TChartF::FillFrequencyGraph() {
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    // The setting is read with true as its default and goes straight through SetShadows, which
    // also writes it back. Opening this tab is therefore enough to put the key in the file.
    SetShadows(cfg ? cfg->GetBool(kShadowsSection, kShadowsKey, true) : true);
    const tPellaryRange& r = fStats.Range();
    const bool band = fStats.HasBand();
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QStringLiteral("F2: Tobrune Graph\u2122"));
    m.SetPointAxisTitle(QStringLiteral("Sums of the Numbers in Drawings of ") + h->GameName());
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(4);
    ui::GraphSeries counts{QStringLiteral("Frequency"), {}, kRed, ui::PlotMethod::Bar, 0};
    QStringList labels;
    // Runs over every sum between the lowest and the highest seen, with a zero bar for those not
    // drawn, so the bars stay evenly spaced. Values, labels and colors each gain one entry per
    // pass and must keep the same length.
    for (int s = fStats.LowestSeen(); s <= fStats.HighestSeen(); ++s) {
        counts.values << fStats.SumFrequency(s);
        labels << QString::number(s);
        QColor color = kRed;
        // The center is tested before the band, so a sum that belongs to both turns yellow. With
        // the tests swapped, blue would win.
        if (band && s >= r.ModeLow && s <= r.ModeHigh)
            color = kYellow;
        else if (band && s >= r.RangeLow && s <= r.RangeHigh)
            color = kBlue;
        counts.pointColors << color;
    }
    // Each drawn sum's count over its bar; hidden until the user switches them on.
    counts.notes = [](int, double n) { return n > 0 ? QString::number(n) : QString(); };
    m.AddSeries(counts);
    m.SetAnnotationsShown(false);
    m.SetPointLabels(labels);
    m.SetUprightPointLabels(true);
    m.SetGridLines(ui::GridValueOnly);
    ui::GraphAxis axis{QStringLiteral("Frequency (Number of times each sum occurred)"), false, 0, 0, 1};
    axis.step = tChartFStats::FrequencyGridStep(fStats.MidpointSum());
    m.SetAxis(0, axis);

    const int count = fStats.RangeCount();
    // Shares are of the whole range: 37 drawings out of 200 give 18.5%, which the next helper
    // joins to the count as "37   18.5%".
    auto share = [&](int n) { return Fmt(QStringLiteral("%.1f%%"), {n * 100.0 / count}); };
    auto both = [](int n, const QString& value) { return QString::number(n) + QStringLiteral("   ") + value; };
    const QString centre = modeText();
    const QString dash = QStringLiteral("-");
    const QString rows[7][2] = {
        {QStringLiteral("Lowest:"), QString::number(fStats.LowestSeen())},
        {QStringLiteral("Average:"), Fmt(QStringLiteral("%.1f"), {fStats.Average()})},
        {QStringLiteral("Center (yellow):"), centre},
        {QStringLiteral("Highest:"), QString::number(fStats.HighestSeen())},
        {QStringLiteral("Low 15% (red):"), band ? both(fStats.BelowCount(), share(fStats.BelowCount())) : dash},
        {band ? Fmt(QStringLiteral("%d-%d (blue):"), {r.RangeLow, r.RangeHigh}) : QStringLiteral("- (blue):"),
         band ? both(fStats.InsideCount(), share(fStats.InsideCount())) : dash},
        {QStringLiteral("High 15% (red):"), band ? both(fStats.AboveCount(), share(fStats.AboveCount())) : dash},
    };
    m.SetTableRows(7);
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 2; ++c)
            m.SetTableText(i, c, rows[i][c]);
    peGraph1->setToolTip(QString());
    peGraph1->show();
    peGraph1->Redraw();
    peGraph1->setFocus();
}

// ---- Tab F3: the listing ----------------------------------------------------------------------------------

void TChartF::SortListing() {
    // Only reorders the rows held by the statistics and draws nothing. The caller has to fill or
    // invalidate the grid afterwards.
    fStats.SortListing(fSortColumn, fSortDirection);
}

// Sets up an empty grid whose texts are made on demand by GridGetDisplTextF3. The ready flag stays
// off until the layout is done, so requests during the build get an empty text.
void TChartF::FillListing() {
    fListingReady = false;
    ui::StringGrid& g = *Grid;
    g.OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplTextF3(col, row); };
    g.BeginUpdate();
    g.SplitAllCells();
    g.ClearCells();
    g.SetColCount(5);
    // One row for each possible sum, both ends included, plus the heading: sums from 15 to 185
    // need 170 + 2 = 172 rows.
    g.SetRowCount(fStats.HighestSum() - fStats.LowestSum() + 2);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetFooterRows(0);
    g.SetRowSelect(true);
    g.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics fixed(g.FixedFont()), cell(g.CellFont());
    g.SetDefaultRowHeight(cell.height() * 7 / 6);
    g.SetRowHeight(0, fixed.height() * 9 / 6);
    const QString samples[] = {QStringLiteral("#SUM#"), QStringLiteral("_COUNT_"), QStringLiteral("99.99%_"),
                               QStringLiteral("#OUT#"), QStringLiteral("AVERAGE")};
    // The cell's own margins on top of the sample.
    const int pad = fixed.horizontalAdvance(QStringLiteral("  "));
    for (int c = 0; c < 5; ++c)
        g.SetColWidth(c, std::max(fixed.horizontalAdvance(samples[c]), cell.horizontalAdvance(samples[c])) + pad);
    g.EndUpdate();
    LoadColWidths();
    // Must be set before the grid is shown, since the display, hint and click handlers all give up
    // while it is false.
    fListingReady = true;
    g.show();
    // Most possible sums never come: the listing opens on the most frequent sum, amid the drawn ones.
    if (const int r = listingRowOf(fStats.MostFrequentSum()); r > 0) {
        g.SetCursor(0, r);
        // Puts the row near the middle of the view: row 86 with 21 rows visible makes row 76 the
        // top one. The minimum of 1 keeps the heading row out of the scrolled part.
        if (const int visible = g.VisibleRowCount(); visible > 2) g.SetTopRow(std::max(1, r - visible / 2));
    }
    g.setFocus();
    g.Invalidate();
}

// Searches row by row because the place of a sum depends on the current sort. Row 0 is the
// heading, so 0 can stand for "not found".
int TChartF::listingRowOf(int sum) const {
    for (int r = 1; r <= fStats.ListingRows(); ++r)
        if (ListingSum(r) == sum) return r;
    return 0;
}

QString TChartF::GridGetDisplTextF3(int col, int row) const {
    if (!fListingReady || currentTab() != 3 || col < 0 || col > 4) return {};
    if (row == 0) return QLatin1String(kListingHeadings[col]);
    const int s = ListingSum(row);
    const int f = fStats.SumFrequency(s);
    // A sum that did not come in the range shows dashes in all five columns, its own value
    // included; the hint still names it. This also keeps the division by f below from meeting a
    // zero.
    if (f <= 0) return QStringLiteral("--- ");
    const int count = fStats.RangeCount();
    switch (col) {
    case 0:
        return FormatInteger(s) + QStringLiteral("  ");
    case 1:
        return FormatInteger(f) + QStringLiteral("  ");
    case 2:
        return Fmt(QStringLiteral("%.2n"), {f * 100.0 / count});
    case 3:
        // Counts the drawing of the hit itself, unlike the OUT column of tab F1: a sum drawn in
        // the last drawing shows 1, and one last drawn at 1195 in a range ending at 1200 shows 6.
        return Fmt(QStringLiteral("%d "), {fStats.RangeLast() - fStats.SumLastDrawing(s) + 1});
    default:
        return Fmt(QStringLiteral("%.0n "), {double(count) / f});
    }
}

QString TChartF::ListingHint(int col, int row) const {
    if (!fListingReady || currentTab() != 3) return {};
    const tHvh* h = History();
    if (row == 0) {
        QString hint;
        switch (col) {
        case 0:
            hint = Fmt(QStringLiteral("This column shows all the possible sums for a pick %d of %d lottery."),
                       {fStats.NumbersPerDrawing(), h->HighestNumberAt(0)});
            break;
        case 1:
            hint = QStringLiteral("This column shows how many drawings with the sum from the first column are in "
                                  "the current range of history ");
            break;
        case 2:
            hint = QStringLiteral("This column shows the precentage of draws in the current range that had this sum.");
            break;
        case 3:
            hint = QStringLiteral("This column shows how many drawings have happened since the last time the sum hit.");
            break;
        default:
            hint = QStringLiteral("This column shows the average drawings missed between hits for this sum.");
            break;
        }
        return hint + QStringLiteral("\n\n") + kSortTip;
    }
    const int s = ListingSum(row);
    const int f = fStats.SumFrequency(s);
    switch (col) {
    case 0:
        return Fmt(QStringLiteral("This row shows how many timea and the percentage of times the sum of %d hit in "
                                  "the current range of history."),
                   {s});
    case 1: {
        QString hint = Fmt(QStringLiteral("The sum of %d "), {s});
        if (f > 0)
            hint += Fmt(QStringLiteral("has hit %d time%s "), {f, PluralS(f)}) +
                    QStringLiteral("in the current range of drawings.\n\n") +
                    Fmt(QStringLiteral("Click here to see the %d drawing%s with the sum of %d."), {f, PluralS(f), s});
        else
            hint += QStringLiteral("has never hit in the current range of drawings.");
        return hint;
    }
    case 2:
        return Fmt(QStringLiteral("The sum of %d happened %.2n%% of the drawings in the current range."),
                   {s, f * 100.0 / fStats.RangeCount()});
    case 3:
        if (f == 0) return Fmt(QStringLiteral("The sum of %d has not happened."), {s});
        return Fmt(QStringLiteral("The sum of %d last happened %d drawings ago in draw number %d."),
                   {s, fStats.RangeLast() - fStats.SumLastDrawing(s) + 1, fStats.SumLastDrawing(s)});
    default:
        // The average divides by f, so a sum without hits has to leave here first.
        if (f == 0) return Fmt(QStringLiteral("The sum of %d has not happened."), {s});
        return Fmt(QStringLiteral("The sum of %d happens on average every %d drawings."), {s, fStats.RangeCount() / f});
    }
}

// ---- Grid look, hints and clicks --------------------------------------------------------------------------

void TChartF::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    const int tab = currentTab();
    if (tab == 1 && row == 0 && col >= 3) {
        look.background = kNavy;
        look.gradientTo = QColor();
        look.textColor = Qt::white;
        look.font.setPointSize(look.font.pointSize() + 1);
    }
    // Tab F1 has no use for a selection, so its cells are painted as unselected even where the
    // grid's cursor stands.
    if (tab == 1) look.selected = false;
    // Marks the sorted column. A heading click changes fSortColumn and invalidates the grid, which
    // moves the yellow to the new heading.
    if (tab == 3 && fListingReady && row == 0 && col == fSortColumn) {
        look.background = kYellow;
        look.gradientTo = QColor();
    }
}

void TChartF::GridGetCellBorder(int col, int row, ui::CellBorder& border) const {
    if (currentTab() != 1) return;
    // Thick lines separate the column groups. In row 0 the window headings are merged cells that
    // begin at columns 3, 6 and 9, so the line has to be asked for there as well; the last group,
    // at 12, needs none.
    if (col == 2 || col == 5 || col == 8 || col == 11 || (row == 0 && (col == 3 || col == 6 || col == 9)))
        border.right = 3;
}

Qt::Alignment TChartF::GridGetAlignment(int col, int) const {
    // The listing is right-aligned throughout; the range bias grid centres its first three columns.
    if (currentTab() != 3 && col <= 2) return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

QString TChartF::GridGridHint(int col, int row) const {
    if (!fStats.Ready() || !Grid->IsCell(col, row)) return {};
    if (currentTab() == 1) return rangeBiasHint(col, row);
    if (currentTab() == 3) return ListingHint(col, row);
    return {};
}

// Heading clicks sort the listing, and clicks in the TIMES column list the drawings behind a
// count. Clicks elsewhere, or on a sum without hits, do nothing.
void TChartF::GridClickCell(int col, int row) {
    if (!fListingReady || currentTab() != 3 || col < 0 || col > 4) return;
    if (row == 0) {
        if (col == fSortColumn) {
            // Relies on the direction being 1 or -1. A newly chosen column starts at 1 for the
            // sums and at -1 for the others.
            fSortDirection = -fSortDirection;
        } else {
            fSortColumn = col;
            fSortDirection = col == 0 ? 1 : -1;
        }
        SortListing();
        // Repainting is enough: the number of rows is unchanged and each text is looked up again
        // through ListingSum.
        Grid->Invalidate();
        return;
    }
    const int s = ListingSum(row);
    if (col != 1 || fStats.SumFrequency(s) <= 0) return;
    const tHvh* h = History();
    // The analysed positions decide here, as the hits-with chart lists them.
    const auto [firstPos, lastPos] = h->AnalysedPositions();
    std::vector<int> draws;
    // Goes through the whole range and adds up the analysed positions of each record. Positions
    // count from 1, hence the - 1 in the record offset.
    for (int d = fStats.RangeFirst(); d <= fStats.RangeLast(); ++d) {
        const std::uint8_t* rec = h->DrawingRecord(d);
        int sum = 0;
        for (int p = firstPos; p <= lastPos; ++p)
            sum += rec[hvhrec::Numbers + p - 1];
        if (sum == s) draws.push_back(d);
    }
    // The title counts the drawings really collected, so it agrees with the list even if the
    // statistics counted other positions.
    const int n = int(draws.size());
    ShowHitWithList(draws, Fmt(QStringLiteral("%d Drawing%s with sum %d"), {n, PluralS(n), s}));
    // Brings this chart back to the front and gives it the focus after the hit list has been
    // shown.
    raise();
    activateWindow();
}

// ---- Printing ---------------------------------------------------------------------------------------------

void TChartF::PrintChart(std::uint8_t showDialog) {
    // The two graph tabs print through PrintGraphTab, which is not given showDialog. The grid tabs
    // pass it on and set their own section before printing.
    const int tab = currentTab();
    if (tab == 0 || tab == 2) {
        PrintGraphTab();
        return;
    }
    SetSection(QLatin1String(kSections[tab]));
    if (tab == 1)
        PrintGridTab(QStringLiteral("F1: Range Bias Chart"), QStringLiteral("F1"), true, showDialog != 0);
    else
        PrintGridTab(QStringLiteral("F3: Quorrel"), QStringLiteral("F3"), true, showDialog != 0);
}
