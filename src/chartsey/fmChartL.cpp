// Chart L's window: the drawings tab with its sort, the gap and gap-total summaries, their bar graphs, the
// hints, and printing.
#include "fmChartL.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTabBar>

#include <numeric>

namespace {

const tChartRegistration registration(21, [] { return new TChartL; });

// The caption, section and help arrays here are indexed by tab and must keep the same order. The
// open tab carries its long caption from kSelected and the others the short one from kShort.
const char* const kSelected[] = {"L. Gaps Distribution", "L1. Gaps Summary", "L2. Gaps Graph", "L3. Gap Totals",
                                 "L4. Gaps Totals Graph"};
const char* const kShort[] = {"L. Gaps Chart", "L1. Summary", "L2. Gaps Graph", "L3. Totals", "L4. Totals Graph"};
const char* const kSections[] = {"chartL", "chartL1", "chartL2", "chartL3", "chartL4"};
const int kHelp[] = {12101, 12102, 12103, 12104, 12105};

// Tabs 0, 1 and 3 are drawn in the grid; 2 and 4 are the bar graphs of the data in 1 and 3.
bool isGridTab(int tab) { return tab == 0 || tab == 1 || tab == 3; }

tChartSet* chartSet() {
    tConfigData* cfg = ConfigData();
    return cfg ? static_cast<tChartSet*>(cfg->Charts.get()) : nullptr;
}

// The widest of the texts in any of the fonts.
int widest(std::initializer_list<QString> texts, std::initializer_list<QFont> fonts) {
    int w = 0;
    for (const QFont& f : fonts) {
        const QFontMetrics fm(f);
        for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(t));
    }
    return w;
}

// Two-digit values joined by "," with the last one joined by " and ".
QString andList(const std::vector<int>& values) {
    // 5, 12 and 33 become "05,12 and 33", two values get the " and " alone, one value stands by
    // itself and an empty list gives an empty text.
    QString text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += i + 1 == values.size() ? QStringLiteral(" and ") : QStringLiteral(",");
        text += TwoDigitText(values[i]);
    }
    return text;
}

const char* const kHeadingHints[] = {
    "This column shows the Drawing Number.",
    "This column shows the date of each drawing.",
    "This column shows the day of the week of each drawing.",
    "This column shows the numbers in each drawing with the gaps between the numbers showing as smaller "
    "numbers. \n\nA GAP is the number of missing lotto numbers between the two lotto numbers sorted into low "
    "to high order. The gap between two consequitive numbers is zero, shown \"-00-\"",
    "This column shows the AVERAGE of the gaps between the numbers in each drawing",
    "This column shows the MAXimum gap between any of the numbers in the drawing shown.",
    "This column shows the TOTal of the gaps in the drawing."};
const char* const kColumnNames[] = {"Drawing Number", "Drawing Date",  "Drawing Day of the Week", "Numbers Drawn",
                                    "Average Gap",    "Maximum Gap",   "Gap Totals"};

} // namespace

TChartL::TChartL() {
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int axis) {
        if (axis == 0) peGraph1YAxisLabel();
    });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, &TChartL::peGraph1XAxisLabel);
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellGradient(col, row, look); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) -> Qt::Alignment {
        const int tab = tabset1->currentIndex();
        // Headings and the day column are centred, except the heading over the drawn numbers.
        // Those numbers are left-aligned in data rows, so they start at the same place whatever
        // width the gap marks take; the footer row lies past RowOrder and falls through to the
        // right-aligned case.
        if ((row == 0 && !(tab == 0 && col == 3)) || (tab == 0 && col == 2)) return Qt::AlignHCenter | Qt::AlignBottom;
        if (tab == 0 && col == 3 && row > 0 && row <= int(fStats.RowOrder().size()))
            return Qt::AlignLeft | Qt::AlignBottom;
        return Qt::AlignRight | Qt::AlignBottom;
    };
}

void TChartL::FormCreate() {
    fFilled = false;
    // Adding tabs and choosing the first one would otherwise run tabset1Changed, and with it
    // FillGrid, before captions and statistics exist. The hook goes back on once the tabs are
    // complete.
    HookTabChange(false);
    SetTabsetTag(21);
    TChartForm::FormCreate();
    tHvh* h = History();
    if (h && h->BonusPerDrawing() == 1) {
        // 0x1C covers the bits 0x04, 0x08 and 0x10. With one bonus number the three bits go; with
        // more, the later test takes away 0x10 alone.
        SetToolbarButtons(ToolbarMask() & ~0x1Cu);
        // Main numbers only while the chart is open; the set gives the user's mode back, the history's
        // saved state untouched.
        if (tChartSet* set = chartSet()) {
            // Has to precede the Recalc at the end, so the statistics are built from the main
            // numbers. fForced remembers that the mode must be released in FormDestroy.
            set->ForceBonusMode(this, 0);
            fForced = true;
        }
    }
    for (int i = 0; i < 5; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromLatin1(i == 0 ? kSelected[0] : kShort[i]));
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    // Recalc returns at once while Ready is false, so the flag must be set before that call.
    SetReady(true);
    if (h && h->BonusPerDrawing() > 0) SetToolbarButtons(ToolbarMask() & ~0x10u);
    Recalc();
}

void TChartL::FormDestroy() {
    // Only a form that forced the mode gives it back; the set is looked up again because it may be
    // gone by then.
    if (fForced)
        if (tChartSet* set = chartSet()) set->ReleaseBonusMode(this);
    TChartForm::FormDestroy();
}

void TChartL::tabset1Changed() {
    // fShownTab still names the tab being left, which goes back to its short caption before the
    // index is updated and the new tab gets the long one.
    SetTabCaption(fShownTab, QString::fromLatin1(kShort[fShownTab]));
    fShownTab = tabset1->currentIndex();
    SetTabCaption(fShownTab, QString::fromLatin1(kSelected[fShownTab]));
    FillGrid();
}

void TChartL::Recalc() {
    const tHvh* h = History();
    if (!Ready() || !h) return;
    fStats.Recalc(*h);
    FillGrid();
}

void TChartL::RefreshView() {
    TChartForm::RefreshView();
    FillGrid();
}

// ---- Filling ----------------------------------------------------------------------------------------------

void TChartL::FillGrid() {
    // While this is false the cell text, hint, colour and click callbacks do nothing, so a repaint
    // in the middle of the fill cannot index rows that do not match the statistics. It is raised
    // again at the end, or in fillGraph.
    fFilled = false;
    const int tab = std::clamp(tabset1->currentIndex(), 0, 4);
    // Saves the view of the tab that was filled last, which may differ from the one now wanted. It
    // must come before the section and the grid's layout change, or the old tab's section would
    // receive the new tab's position.
    if (isGridTab(fFilledTab)) SaveViewStates(QString::fromLatin1(kSections[fFilledTab]));
    fFilledTab = tab;
    SetSection(QString::fromLatin1(kSections[tab]));
    TChartForm::FillGrid();
    setProperty("helpContext", kHelp[tab]);
    const bool graph = !isGridTab(tab);
    // Hiding the graph controls hides the graph too: first, then the graph shown where it belongs.
    ShowGraphControls(false);
    peGraph1->setVisible(graph);
    Grid->setVisible(!graph);
    if (!History()) return;
    if (graph) {
        fillGraph(tab);
        return;
    }
    if (tab == 0)
        fillDrawingsTab();
    else
        fillSummaryTab(tab);
    // Follows the fill, which sets its own default cursor and scroll position, so that a stored
    // view is applied to the finished rows.
    LoadViewStates(QString::fromLatin1(kSections[tab]));
    fFilled = true;
    Grid->Invalidate();
}

void TChartL::setRowHeight() {
    // Every row of the grid tabs (a size given to one row before goes): 15/14 of the taller font's text.
    const int textHeight =
        std::max(QFontMetrics(Grid->CellFont()).height(), QFontMetrics(Grid->FixedFont()).height());
    // The product is taken before the division because this is integer arithmetic: a text height
    // of 20 gives 300 / 14 = 21, while 15 / 14 by itself would be 1 and add nothing.
    Grid->SetDefaultRowHeight(textHeight * 15 / 14);
}

void TChartL::fillDrawingsTab() {
    ui::StringGrid& g = *Grid;
    const QFont cell = g.CellFont(), head = g.FixedFont();
    const int P = fStats.P();
    g.BeginUpdate();
    g.SplitAllCells();
    g.SetColCount(7);
    // One row for each drawing plus heading and footer: 100 drawings give 102 rows, with the
    // averages in row 101.
    g.SetRowCount(int(fStats.RowOrder().size()) + 2);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetFooterRows(1);
    setRowHeight();
    // The heading and footer heights come after setRowHeight, which resets the rows to the default
    // height.
    g.SetRowHeight(0, QFontMetrics(head).height() * 7 / 6);
    g.SetRowHeight(g.RowCount() - 1, QFontMetrics(cell).height());

    g.SetColWidth(0, widest({QStringLiteral("DRAW#"), QStringLiteral("9999#")}, {head, cell}));
    // Today's date serves as the sample, so the column follows the date format of the user's
    // locale; ## adds some room.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + QStringLiteral("##");
    g.SetColWidth(1, widest({today}, {head, cell}));
    g.SetColWidth(2, widest({QStringLiteral("WWW")}, {head, cell}));
    // The numbers in the cell font and the gaps between them in the smaller font they are shown in.
    QFont small = cell;
    // A font sized in pixels reports a point size of -1, so the max keeps the result positive.
    small.setPointSizeF(std::max(1.0, cell.pointSizeF() - 2));
    // Six numbers need six times "99" in the cell font and five times "-99-" in the small one. The
    // result is compared with the heading, which wins when P is 0.
    const int drawn = QFontMetrics(cell).horizontalAdvance(QStringLiteral("99").repeated(std::max(P, 0))) +
                      QFontMetrics(small).horizontalAdvance(QStringLiteral("-99-").repeated(std::max(P - 1, 0)));
    g.SetColWidth(3, std::max(widest({QStringLiteral("DRAWING  ")}, {head}), drawn));
    g.SetColWidth(4, widest({QStringLiteral("AVG#"), QStringLiteral("99.99%")}, {head, cell}));
    for (int c = 5; c <= 6; ++c) g.SetColWidth(c, widest({QStringLiteral("WWW#"), QStringLiteral("999")}, {head, cell}));
    g.EndUpdate();
    LoadColWidths();
    // The newest drawings in view, the last row current.
    if (g.LastDataRow() >= g.FirstDataRow()) {
        g.SetCursor(1, g.LastDataRow());
        g.ShowRowAtBottom(g.LastDataRow());
    }
}

void TChartL::fillSummaryTab(int tab) {
    ui::StringGrid& g = *Grid;
    const QFont cell = g.CellFont(), head = g.FixedFont();
    const int H = History()->RangeHighestNumber(), P = fStats.P();
    g.BeginUpdate();
    g.SplitAllCells();
    g.SetColCount(tab == 1 ? 4 : 5);
    // Gaps and totals run from 0 to H - P. With H = 49 and P = 6 the widest spread, 1 to 49,
    // leaves 43 numbers undrawn in between, so there are 44 values and, with the heading, 45 rows.
    g.SetRowCount(std::max(H - P, 0) + 2);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetFooterRows(0);
    setRowHeight();
    const QString first = tab == 1 ? QStringLiteral("GAPS##") : QStringLiteral("TOTAL##");
    g.SetColWidth(0, widest({first}, {head, cell}));
    g.SetColWidth(1, widest({QStringLiteral("TIMES##")}, {head, cell}));
    g.SetColWidth(2, widest({QStringLiteral("###.##%  ")}, {head, cell}));
    g.SetColWidth(3, widest({QStringLiteral("CUMULATIVE")}, {head, cell}));
    if (tab == 3) g.SetColWidth(4, widest({QStringLiteral("#REVERSE#")}, {head, cell}));
    g.EndUpdate();
    LoadColWidths();
    g.SetCursor(1, 1);
    g.SetTopRow(1);
}

void TChartL::fillGraph(int tab) {
    const tHvh* h = History();
    const bool gaps = tab == 2;
    // The gap graph ends at the largest gap found, the totals graph at the largest total.
    const int points = (gaps ? fStats.LargestGap() : fStats.LargestTotal()) + 1;
    std::vector<int> order(static_cast<std::size_t>(points));
    std::iota(order.begin(), order.end(), 0);
    const auto value = [&](int i) { return gaps ? fStats.GapFrequency(i) : fStats.TotalHistogram(i); };
    const tGraphOrder& o = graphOrder();
    // Sorts low to high, then turns the result round for descending order. Counts 5, 9, 5 for gaps
    // 0, 1, 2 give 0, 2, 1 ascending and 1, 2, 0 descending, so equal counts keep or exactly
    // reverse their value order.
    if (o.byTimes) std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return value(a) < value(b); });
    if (!o.ascending) std::reverse(order.begin(), order.end());

    ui::GraphModel& m = peGraph1->Model();
    // The model is rebuilt from nothing, because a click on a title calls fillGraph again and the
    // old series would otherwise remain.
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({NoticeSubtitle(QStringLiteral(" ")),
                    gaps ? QStringLiteral(" Click on \"Number of Times\" or \"Gap frequencies\" to sort.||")
                         : QStringLiteral(" Click on \"Number of Times\" or \"Totals\" to sort.||")});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Times"), false, 0, 0, 1});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(2);
    m.SetUprightPointLabels(true);
    ui::GraphSeries s{gaps ? QStringLiteral("Hits with Lotto Number 01") : QStringLiteral("Draw Totals"),
                      {},
                      ui::ColorFromTColor(0xFF0000),
                      std::nullopt,
                      0};
    QStringList labels;
    for (int i = 0; i < points; ++i) {
        const int v = value(order[std::size_t(i)]);
        s.values.push_back(v);
        labels << TwoDigitText(order[std::size_t(i)]);
        // Bars of height 0 get no number above them. The annotation sits at the bar position i,
        // not at the gap value order[i].
        if (v > 0) m.AddAnnotation(ui::GraphAnnotation{0, double(i), double(v), QString::number(v)});
    }
    m.AddSeries(s);
    m.SetPointLabels(labels);
    m.SetPointAxisTitle(Fmt(gaps ? QStringLiteral("Gap frequescies in %s.") : QStringLiteral("Draw Gap Totals in %s."),
                            {h ? h->GameName() : QString()}));
    m.Changed();
    peGraph1->Redraw();
    fFilled = true;
}

// Tabs 2 and 4 remember their sort separately: slot 0 for gaps, slot 1 for totals.
TChartL::tGraphOrder& TChartL::graphOrder() { return fGraphOrder[tabset1->currentIndex() == 4 ? 1 : 0]; }

void TChartL::peGraph1YAxisLabel() {
    tGraphOrder& o = graphOrder();
    // The first click sorts by count with the highest first; further clicks switch between
    // ascending and descending.
    if (o.byTimes)
        o.ascending = !o.ascending;
    else
        o = {true, false};
    if (!isGridTab(tabset1->currentIndex())) fillGraph(tabset1->currentIndex());
}

void TChartL::peGraph1XAxisLabel() {
    tGraphOrder& o = graphOrder();
    // Coming from the sort by count, this returns to value order from low to high; a further click
    // turns it round.
    if (o.byTimes)
        o = {false, true};
    else
        o.ascending = !o.ascending;
    if (!isGridTab(tabset1->currentIndex())) fillGraph(tabset1->currentIndex());
}

// ---- Cells ---------------------------------------------------------------------------------------------

QString TChartL::GridGetDisplText(int col, int row) const {
    const tHvh* h = History();
    const int tab = tabset1->currentIndex();
    // The grid asks for texts whenever it needs them, so an unfinished fill, an absent history or
    // a graph tab must give an empty text before RowOrder is indexed.
    if (!fFilled || !h || !isGridTab(tab)) return {};
    const int rangeCount = int(fStats.RowOrder().size());
    if (tab == 0) {
        static const char* const heads[] = {"DRAW", "DATE", "DAY", " DRAWING", "AVG", "MAX", "TOT"};
        if (col < 0 || col > 6) return {};
        if (row == 0) return QString::fromLatin1(heads[col]);
        if (row == rangeCount + 1) {
            // The footer divides by the number of drawings, so an empty range leaves it blank.
            if (rangeCount == 0) return {};
            switch (col) {
            case 3: return QStringLiteral("COLUMN AVERAGES  ");
            case 4: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfAverages() / rangeCount});
            case 5: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfLargest() / rangeCount});
            case 6: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfTotals() / rangeCount});
            default: return {};
            }
        }
        if (row < 1 || row > rangeCount) return {};
        // RowOrder holds offsets from the range's first drawing, in sorted order. With a range
        // starting at 401, offset 0 is drawing 401 and offset 12 is 413, wherever sorting has put
        // its row. The max makes a range start of 0 count as drawing 1.
        const int d = std::max(1, h->RangeFirst()) + fStats.RowOrder()[std::size_t(row - 1)];
        switch (col) {
        case 0: return QString::number(d) + QStringLiteral("  ");
        case 1: return h->DrawingDateText(d) + QStringLiteral("  ");
        case 2: return QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::ShortFormat);
        default: break;
        }
        // The gaps are worked out anew for the cell; the first three columns have returned by now
        // and do not pay for it.
        const auto gaps = tChartLStats::GapsOf(*h, d, fStats.P());
        switch (col) {
        case 3: {
            const int size = Grid->CellFont().pointSize() * 4 / 5;
            // An empty position (0) stands where it is, as "00", and each number carries the gap to its
            // own next number, so the small numbers shown add up to TOT even when a 0 is among them.
            QString text;
            const auto& nrs = gaps.numbers;
            for (std::size_t i = 0; i < nrs.size(); ++i) {
                text += QString::asprintf("%.2d", nrs[i]);
                // The gap is the count of numbers skipped: 5 and 9 give 3, neighbours 5 and 6 give
                // 0, shown as "-00-". -1 stands for no gap, after the last number or before an
                // empty position, and prints nothing.
                const int gap = i + 1 < nrs.size() && nrs[i + 1] != 0 ? nrs[i + 1] - nrs[i] - 1 : -1;
                if (gap >= 0)
                    text += QStringLiteral("<font color=\"clnavy\" size=\"%1\"><sup>-%2-</sup></font>")
                                .arg(size)
                                .arg(QString::asprintf("%.2d", gap));
            }
            return text;
        }
        case 4:
            // A drawing without gaps shows 0.0 instead of dividing by zero; otherwise 3, 7, 8 has
            // gaps 3 and 0 and the average 1.5.
            return Fmt(QStringLiteral("%.1n  "),
                       {gaps.gaps.empty() ? 0.0 : double(gaps.total) / double(gaps.gaps.size())});
        case 5: return QString::number(gaps.largest) + QStringLiteral("  ");
        default: return QString::number(gaps.total) + QStringLiteral("  ");
        }
    }
    if (tab == 1) {
        static const char* const heads[] = {"GAPS", "TIMES", "- % -", "Cumulative"};
        if (col < 0 || col > 3) return {};
        if (row == 0) return QString::fromLatin1(heads[col]);
        const int g = row - 1;
        // Gaps beyond the largest one found still have a row, with dashes in the other columns.
        if (g > fStats.LargestGap()) return col == 0 ? QStringLiteral("%1  ").arg(g) : QStringLiteral("--  ");
        switch (col) {
        case 0: return QString::asprintf("%.2d  ", g);
        case 1: return QStringLiteral("%1  ").arg(fStats.GapFrequency(g));
        default:
            // Percentages are of the number of gaps, not drawings, as one drawing can have
            // several; 30 of 120 gaps give 25.00%. The factor 100.0 makes the division a
            // floating-point one.
            if (fStats.GapCount() == 0) return {};
            return Fmt(QStringLiteral("%.2n%%  "),
                       {(col == 2 ? fStats.GapFrequency(g) : fStats.GapCumulative(g)) * 100.0 / fStats.GapCount()});
        }
    }
    static const char* const heads[] = {"TOTAL", "TIMES", "- % -", "Cumulative", "Reverse"};
    if (col < 0 || col > 4) return {};
    if (row == 0) return QString::fromLatin1(heads[col]);
    const int t = row - 1;
    // Totals outside the range found get dashes, while a total inside it that did not occur shows
    // 0.
    if (t < fStats.SmallestTotal() || t > fStats.LargestTotal())
        return col == 0 ? QStringLiteral("%1  ").arg(t) : QStringLiteral("--  ");
    switch (col) {
    case 0: return QStringLiteral("%1  ").arg(t);
    case 1: return QStringLiteral("%1  ").arg(fStats.TotalHistogram(t));
    default: {
        // Here the base is the number of drawings, because a drawing has exactly one total.
        if (rangeCount == 0) return {};
        const int v = col == 2 ? fStats.TotalHistogram(t) : col == 3 ? fStats.TotalCumulative(t) : fStats.TotalReverse(t);
        return Fmt(QStringLiteral("%.2n%%  "), {v * 100.0 / rangeCount});
    }
    }
}

void TChartL::GridGetCellGradient(int col, int row, ui::CellLook& look) const {
    // Marks the heading of the sort column on the drawings tab; swapping the two ends of the
    // gradient shows the direction.
    if (!fFilled || tabset1->currentIndex() != 0 || row != 0 || col != fStats.SortColumn()) return;
    const QColor a = ui::ColorFromTColor(0xFF9191), b = ui::ColorFromTColor(0x00FFFF);
    const bool ascending = fStats.SortDirection() > 0;
    look.background = ascending ? a : b;
    look.gradientTo = ascending ? b : a;
}

QString TChartL::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    // IsCell also keeps col inside kHeadingHints and kColumnNames below, which are indexed without
    // a further test.
    if (!fFilled || !h || !h->IsLoaded() || !isVisible() || !Grid->IsCell(col, row)) return {};
    const int tab = tabset1->currentIndex();
    const int rangeCount = int(fStats.RowOrder().size());
    const QString cell = GridGetDisplText(col, row).trimmed();
    if (tab == 0) {
        if (row == 0)
            return QString::fromLatin1(kHeadingHints[col]) + QStringLiteral("\r\n\r\n") +
                   Fmt(QStringLiteral("Click to sort (or reverse sort) the drawings by %s."),
                       {QString::fromLatin1(kColumnNames[col])});
        if (row == rangeCount + 1) {
            if (rangeCount == 0) return {};
            switch (col) {
            case 4: return Fmt(QStringLiteral("The average of the averages is %.1n   "), {fStats.SumOfAverages() / rangeCount});
            case 5: return Fmt(QStringLiteral("Average Maximum gap is %.1n   "), {fStats.SumOfLargest() / rangeCount});
            case 6: return Fmt(QStringLiteral("Average of gap totals is %.1n   "), {fStats.SumOfTotals() / rangeCount});
            default: return {};
            }
        }
        const int d = std::max(1, h->RangeFirst()) + fStats.RowOrder()[std::size_t(row - 1)];
        const auto gaps = tChartLStats::GapsOf(*h, d, fStats.P());
        std::vector<int> numbers;
        for (int n : gaps.numbers)
            if (n != 0) numbers.push_back(n);
        const int k = int(numbers.size());
        switch (col) {
        case 3:
            return Fmt(QStringLiteral("This shows the %d numbers drawn in draw %d: %s and the %d gaps (the %d small "
                                      "numbers): %s. "),
                       {k, d, andList(numbers), k - 1, k - 1, andList(gaps.gaps)});
        case 4: return Fmt(QStringLiteral("The average of the %d gaps for draw %d is %s"), {k - 1, d, cell});
        case 5: return Fmt(QStringLiteral("The largest gap in draw %d is %s"), {d, cell});
        case 6: return Fmt(QStringLiteral("The total of the %d gaps in draw %d is %s"), {k - 1, d, cell});
        default:
            return Fmt(QStringLiteral("This row shows information for drawing %d on %s, %s."),
                       {d, QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::ShortFormat),
                        h->DrawingDateText(d)});
        }
    }
    if (tab == 1) {
        if (row == 0) {
            switch (col) {
            case 0:
                return Fmt(QStringLiteral("This column shows each of the GAPS found in the %d drawings of %s. Each row "
                                          "shows the total times found, the percentage and the cumulative percentage "
                                          "up to that point."),
                           {rangeCount, h->GameName()});
            case 1:
                return QStringLiteral("This column shows how many times the gap was found. Note gaps can happen more "
                                      "than once in a drawing.");
            case 2: return QStringLiteral("This column shows the percentage of times this gap was found.");
            default:
                return QStringLiteral(
                    "This column show the accumulated percentage up to the gap in the first column of the row.");
            }
        }
        const QString g = GridGetDisplText(0, row).trimmed();
        switch (col) {
        case 0: return Fmt(QStringLiteral("This row shows the times and percentages for a gap of %s."), {g});
        case 1: return Fmt(QStringLiteral("A gap of %s was found %s times in the %d drawings."), {g, cell, rangeCount});
        case 2: return Fmt(QStringLiteral("A gap of %s makes up %s percent of all gaps."), {g, cell});
        default: return Fmt(QStringLiteral("Gaps up to and including %s are %s percent of all gaps."), {g, cell});
        }
    }
    if (row == 0) {
        switch (col) {
        case 0: return QStringLiteral("This column lists all of the possible Gap totals.");
        case 1:
            return Fmt(QStringLiteral("This column shows how many times each possible total happened in the %d "
                                      "drawings of %s.\n\nClick on the numbers to see the actual drawings that had "
                                      "those totals."),
                       {rangeCount, h->GameName()});
        case 2: return QStringLiteral("This column shows the precentage of drawings that had the total on that row.");
        case 3:
            return QStringLiteral("This column shows the accumulated percentage of drawings that had the sum on that row.");
        default:
            return QStringLiteral("This columns shows the percentages accumulated from the highest down to the lowest "
                                  "so you can see the percentages of the highest gaps.");
        }
    }
    const QString t = GridGetDisplText(0, row).trimmed();
    const QString n = GridGetDisplText(1, row).trimmed();
    // The count is read back from the cell's text. "--" is no number and parses as 0, so totals
    // outside the range found and totals that did not occur both end in the next branch.
    const int times = n.toInt();
    if (times == 0)
        return Fmt(QStringLiteral("No drawings in the %d drawings have had a gap total of %s."), {rangeCount, t});
    switch (col) {
    case 0: return Fmt(QStringLiteral("This row shows results for drawings with a gap total of %s."), {t});
    case 1:
        return Fmt(QStringLiteral("%s drawing%s had a gap total of %s.\n\nClick on the \"%s\", to see the drawings "
                                  "with gap totals of %s."),
                   {n, PluralS(times), t, n, t});
    case 2: return Fmt(QStringLiteral("%s percentage of the %d drawings had a gap total of %s."), {cell, rangeCount, t});
    case 3:
        return Fmt(QStringLiteral("%s percentage of the %d drawings had a gap total between 0 and %s."),
                   {cell, rangeCount, t});
    default:
        return Fmt(QStringLiteral("%s percentage of the %d drawings had a gap total between %s and %d."),
                   {cell, rangeCount, t, fStats.LargestTotal()});
    }
}

void TChartL::GridClickCell(int col, int row) {
    const tHvh* h = History();
    if (!fFilled || !h) return;
    const int tab = tabset1->currentIndex();
    if (tab == 0 && row == 0) {
        // A second click on the sorted column turns the direction round; a new column starts with
        // 1, the ascending order. A repaint is enough afterwards, because cell texts are fetched
        // through RowOrder.
        const int direction = col == fStats.SortColumn() ? -fStats.SortDirection() : 1;
        fStats.SortRows(*h, col, direction);
        Grid->Invalidate();
        return;
    }
    if (tab == 3 && col == 1 && row >= 1) {
        // Row 1 is total 0. Rows with dashes or a count of 0 have no drawings and open no list.
        const int t = row - 1;
        const std::vector<int> draws = fStats.DrawingsWithTotal(*h, t);
        if (draws.empty()) return;
        ShowHitWithList(draws, QStringLiteral("%1 Drawings with Gap Total of %2").arg(draws.size()).arg(t));
        // Brings this window back in front of the list that was just opened.
        raise();
        activateWindow();
    }
}

// ---- Printing ----------------------------------------------------------------------------------------------

void TChartL::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    if (!isGridTab(tab)) {
        PrintGraphTab();
        return;
    }
    // Gives L, L1 or L3, since the graph tabs have returned above. The history goes along for the
    // drawings tab only.
    const QString code = tab == 0 ? QStringLiteral("L") : QStringLiteral("L%1").arg(tab);
    PrintGridTab(TabCaption(tab), code, true, showDialog != 0, {}, tab == 0 ? 2 : 3,
                 tab == 0 ? History() : nullptr);
}
