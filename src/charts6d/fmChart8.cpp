// Chart 8's form: the pair matrix with its row and column sorts, colours and hints; the partner graph of
// one number with its subset scrolling, number controls and axis-title sorts; the best and least partners;
// the bonus guard for one-bonus games and printing.
#include "fmChart8.h"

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
#include <QTabBar>
#include <QTimer>

#include <algorithm>

// Keeps the pair counts in fStats and shows them through a grid shared by tabs 8 and 8b and a
// graph for tab 8a. Recalc counts the active range, then FillGrid shows whichever tab is in front.
// Tab 8 stores no cell texts: the grid asks for them, and fRowMap and fColMap turn positions into
// numbers, so a sort only rearranges a map and repaints. Tab 8b writes its texts into the cells,
// and tab 8a plots one number's partners in the order held by fGraphOrder. FormCreate has to set
// fFilled before the matrix shows any text.
TChart8* Chart8Form = nullptr;

namespace {

// The constructor of this static object runs at program start and registers chart 8 with a
// function that makes a new form at each call.
const tChartRegistration registration(8, [] { return new TChart8; });

const char* const kTabCaptions[3] = {"8. QUESSARYS\u00ae", "8a. QUARNEL\u00ae", "8b. BEST PAIRS"};
const char* const kTabSections[3] = {"chart8", "graph8a", "chart8b"};

// TColor values hold blue in the high byte and red in the low one, so 0x00FFFF is yellow and
// 0xFF0000 is blue. They have to pass through ColorFromTColor; read as RGB, the bars would come
// out red.
constexpr std::uint32_t kSilver = 0xC0C0C0;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kBlue = 0xFF0000;

QString sectionOf(int tab) {
    // The clamp keeps the index inside the table for the -1 that a tab bar without tabs reports.
    return QString::fromLatin1(kTabSections[std::clamp(tab, 0, 2)]);
}

QFont boldOf(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

TChart8::TChart8() {
    // The callbacks hold a plain this, so they are usable only while the form lives. The graph
    // connections below name this as their context, and Qt drops them when the form is destroyed.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { GridGetDisplText(col, row, text); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridDblClickCell(col, row); };
    connect(peGraph1, &ui::Graph::vertScrolled, this, [this](int subset) { GraphVertScrolled(subset); });
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int) { GraphYAxisClick(); });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, [this] { GraphXAxisClick(); });
}

TChart8::~TChart8() {
    // Runs here and not in the base destructor because the object is still a TChart8: a virtual
    // function called from Teardown reaches this class's override.
    Teardown();
    // The check leaves the pointer alone when it already names another instance.
    if (Chart8Form == this) Chart8Form = nullptr;
}

// ---- Creation and teardown -----------------------------------------------------------------------------

void TChart8::FormCreate() {
    setProperty("helpContext", 10801);
    fFilled = false;
    // A tab bar makes its first tab current as soon as it is added. With the hook off until all
    // three tabs stand, that change does not start a fill before the counts exist.
    HookTabChange(false);
    SetTabsetTag(8);
    TChartForm::FormCreate();
    tHvh* h = History();
    // Without a history the form stays unfilled: fFilled is still false, so the text, colour,
    // click and hint handlers return at once.
    if (!h) return;
    // One bonus number per drawing: pairs of main numbers only while the chart is open, whatever the mode.
    GuardOneBonusGame(true);
    Chart8Form = this;
    for (int i = 0; i < 3; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    // Has to come before Recalc, whose fill ends in painting: the text callback gives nothing
    // while this is false.
    fFilled = true;
    fGraphSortedBy = 0;
    fGraphDescending = false;
    fSortState = 0;
    SetSavedRow(1);
    Recalc();
    // Only sets the number with which tab 8a will open; nothing is plotted here.
    SetGraphNumber(1);
}

void TChart8::FormDestroy() {
    // Comes first, while fViewTab and the grid still describe the tab being left.
    SaveViewStates();
    fFilled = false;
    if (Chart8Form == this) Chart8Form = nullptr;
    TChartForm::FormDestroy();
    // Gives back the bonus mode that GuardOneBonusGame took in FormCreate, named by this form as
    // its holder.
    if (tChartSet* set = ChartSet()) set->ReleaseBonusMode(this);
}

void TChart8::SaveViewStates() {
    // Only the grid tabs keep lines and bands; the graph keeps nothing.
    if (fViewTab == 0 || fViewTab == 2) TChartForm::SaveViewStates(sectionOf(fViewTab));
}

// ---- Recomputation and filling -------------------------------------------------------------------------

void TChart8::Recalc() {
    tHvh* h = History();
    if (!h) return;
    // The counts have to be new before anything below, as both the graph order and the fill read
    // them.
    fStats.Recalc(*h, HighestNumber());
    // The graph's bars and the selected number follow a range whose highest number changed.
    if (int(fGraphOrder.size()) != highest()) {
        // An order of another length would lack numbers or name ones that no longer exist, so the
        // graph goes back to ascending number order. This branch also makes the first order, when
        // fGraphOrder is still empty.
        fGraphSortedBy = 0;
        fGraphDescending = false;
        fGraphOrder = fStats.GraphOrder(0, false);
    } else if (fGraphSortedBy > 0) {
        // Only a sort by hits depends on the counts. A number order, ascending or reversed, stays
        // as it is when the highest number is unchanged.
        fGraphOrder = fStats.GraphOrder(fGraphSortedBy, fGraphDescending);
    }
    // The inner max keeps the upper bound at 1 or more when the highest number is 0, because
    // std::clamp needs its bounds in order.
    fSelected = std::clamp(fSelected, 1, std::max(1, highest()));
    FillGrid();
}

void TChart8::FillGrid() {
    const int tab = std::max(0, tabset1->currentIndex());
    // The old tab's view is saved before fViewTab changes, since SaveViewStates picks the section
    // by fViewTab. Swapping the two lines would store the old tab's lines and widths under the new
    // tab's section.
    if (fViewTab != tab) SaveViewStates();
    fViewTab = tab;
    SetShownTab(tab);
    SetSection(sectionOf(tab));
    TChartForm::FillGrid();
    // Tabs 8 and 8b share one grid, so only tab 8a hides it, and the number controls appear just
    // there.
    Grid->setVisible(tab != 1);
    peGraph1->setVisible(tab == 1);
    ShowGraphControls(tab == 1);
    ShowNumberControls(tab == 1);
    switch (tab) {
    case 0:
        FillPairGrid();
        break;
    case 1:
        FillGraph();
        break;
    default:
        FillBestLeast();
        break;
    }
}

void TChart8::tabset1Changed() {
    SetGraphTitle(TabCaption(tabset1->currentIndex()));
    FillGrid();
}

QString TChart8::NumberLabel(int n) const {
    // Gives "+07 " for a number that PeekAheadHolds accepts and "  07 " for others. The column
    // headings trim this, the row headings keep the blanks.
    return (PeekAheadHolds(n) ? QStringLiteral("+") : QStringLiteral("  ")) + TwoDigitText(n) + QLatin1Char(' ');
}

// ---- Tab 8: the pair matrix ------------------------------------------------------------------------------

int TChart8::RowNumber(int r) const {
    // Returns 0 for the heading position and for positions outside the map, so 0 means no lotto
    // number. Position H+1 gives H+1, which stands for the average row.
    return r >= 0 && r < int(fRowMap.size()) ? fRowMap[std::size_t(r)] : 0;
}

int TChart8::ColNumber(int c) const {
    return c >= 0 && c < int(fColMap.size()) ? fColMap[std::size_t(c)] : 0;
}

void TChart8::ResetSort() {
    const int H = highest();
    // fSortState holds the last sort: 0 for number order, a positive v for rows sorted by column
    // v, a negative one for columns sorted by row -v, with -(H+1) for the average row.
    fSortState = 0;
    // H+2 entries cover the heading at 0, the numbers at 1 to H and the average row at H+1. With H
    // = 49 that makes 51 entries.
    fRowMap.assign(std::size_t(H + 2), 0);
    fColMap.assign(std::size_t(H + 2), 0);
    for (int i = 1; i <= H + 1; ++i)
        fRowMap[std::size_t(i)] = fColMap[std::size_t(i)] = i;
}

void TChart8::SortRowsByColumn(int v) {
    // Rewrites the row map only, from position 1 on, so the heading stays in place and a column
    // order set earlier remains visible. The second loop condition stops an order longer than the
    // map from writing past its end.
    const std::vector<int> order = fStats.ByCountWith(v);
    fSortState = v;
    for (std::size_t i = 0; i < order.size() && i + 1 < fRowMap.size(); ++i)
        fRowMap[i + 1] = order[i];
}

void TChart8::SortColumnsByRow(int v) {
    const std::vector<int> order = fStats.ByCountWith(v);
    // The minus sign marks a sort of the columns. For v = H+1 the state is -(H+1), which the
    // highlight, the hint and the next click recognise as the average row.
    fSortState = -v;
    for (std::size_t i = 0; i < order.size() && i + 1 < fColMap.size(); ++i)
        fColMap[i + 1] = order[i];
}

void TChart8::ApplySort() {
    const int H = highest();
    const int state = fSortState;
    // Has to be worked out before ResetSort resizes the maps. If the highest number goes from 49
    // to 53, the old map has 51 entries, so state -50 is known as the average row and becomes -54;
    // tested against the new H it would mean row 50.
    const bool byAverage = state < 0 && -state == int(fRowMap.size()) - 1;
    ResetSort();
    // A state for a number above the new H matches no branch, which leaves number order. Reversals
    // are not part of fSortState, so a refill returns to the order that ByCountWith gives.
    if (byAverage)
        SortColumnsByRow(H + 1);
    else if (state < 0 && -state <= H)
        SortColumnsByRow(-state);
    else if (state > 0 && state <= H)
        SortRowsByColumn(state);
}

void TChart8::FillPairGrid() {
    const int H = highest();
    // The average row's sort is kept across a change of the highest number: the maps still hold the old.
    if (fRowMap.empty()) ResetSort();
    // Each fill sorts again, because the counts behind the order may have changed since the last
    // one. Only the last sort is repeated, on maps that ResetSort has put back into number order.
    ApplySort();
    const QFont head = boldOf(Grid->FixedFont());
    QFont cell = boldOf(Grid->CellFont());
    // The cell font takes the larger of the two point sizes, and the widths and row heights below
    // are measured with that bold font.
    cell.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    const QFontMetrics hm(head), cm(cell);
    const tHvh* h = History();
    const QString least = h && h->RangeLast() < h->DrawingCount() ? QStringLiteral("9999") : QStringLiteral("999");

    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->ClearCells();
    Grid->SetRowSelect(false);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    Grid->SetColCount(H + 1);
    Grid->SetRowCount(H + 2);
    Grid->SetDefaultRowHeight(cm.height() * 7 / 6);
    Grid->SetRowHeight(0, hm.height() * 7 / 6);
    Grid->SetColWidth(0, std::max(hm.horizontalAdvance(QStringLiteral("+99 ")), cm.horizontalAdvance(QStringLiteral("AVG#"))));
    // Each column takes the widest of three texts: its widest count with a leading blank, the
    // minimum of nines and its heading.
    for (int c = 1; c <= H; ++c)
        Grid->SetColWidth(c, std::max({cm.horizontalAdvance(QLatin1Char(' ') + FormatInteger(fStats.Widest(c))),
                                       cm.horizontalAdvance(least), hm.horizontalAdvance(NumberLabel(c))}));
    Grid->EndUpdate();
    if (tConfigData* cfg = ConfigData()) Grid->SetShowHints(cfg->ShowHints());
    LoadColWidths();
    // Keeps the cursor off the fixed row and column and off the average row. SavedRow may come
    // from a range with a higher highest number.
    Grid->SetCursor(std::clamp(Grid->Col(), 1, std::max(1, H)), std::clamp(SavedRow(), 1, std::max(1, H)));
    Grid->show();
    Grid->Invalidate();
}

void TChart8::GridGetDisplText(int col, int row, QString& text) const {
    // On tab 8b the grid has its own stored cell texts, so this leaves them untouched.
    if (!fFilled || tabset1->currentIndex() != 0) return;
    const int H = highest();
    if (col < 0 || col > H || row < 0 || row > H + 1) return;
    const int rn = RowNumber(row), cn = ColNumber(col);
    if (row == 0) {
        text = col == 0 ? QStringLiteral("##") : NumberLabel(cn).trimmed();
    } else if (col == 0) {
        // The average label is set two points below the heading font: a 10-point heading gives
        // size 8.
        text = row == H + 1 ? Fmt(QStringLiteral("<font size=\"%d\">AVG</font>"),
                                  {int(Grid->FixedFont().pointSizeF()) - 2})
                            : NumberLabel(rn);
    } else if (row == H + 1) {
        text = FormatInteger(fStats.Average(cn));
    } else {
        // The diagonal gets a blank, while a pair that never hit together gets a dash, so the two
        // can be told apart.
        text = rn == cn ? QStringLiteral(" ") : FormatIntegerEx(fStats.Count(rn, cn), fiThousands | fiZeroAsDash);
    }
}

void TChart8::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    if (!fFilled || tabset1->currentIndex() != 0) return;
    const int H = highest();
    const int rn = RowNumber(row), cn = ColNumber(col);
    // The diagonal is found by number, not by position: once rows or columns are sorted, the
    // silver cells no longer lie on a straight line. Silver is tested first.
    if (row >= 1 && row <= H && col >= 1 && rn == cn)
        look.background = ui::ColorFromTColor(kSilver);
    else if ((row == 0 && col >= 1 && fSortState > 0 && cn == fSortState) ||
             (col == 0 && row >= 1 && fSortState < 0 && rn == -fSortState) ||
             (row == 0 && col == 0 && fSortState == 0))
        look.background = ui::ColorFromTColor(kYellow);
}

Qt::Alignment TChart8::GridGetAlignment(int col, int row) const {
    if (tabset1->currentIndex() == 2)
        return (row == 0 || col == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    return (col == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
}

void TChart8::GridClickCell(int col, int row) {
    if (!fFilled) return;
    const int tab = tabset1->currentIndex();
    if (tab == 2) {
        // Rows on tab 8b are never sorted, so the row is the number itself.
        if (row >= 1 && row <= highest()) openGraph(row);
        return;
    }
    if (tab != 0) return;
    const int H = highest();
    const int rn = RowNumber(row), cn = ColNumber(col);
    auto reverse = [H](std::vector<int>& map) {
        // Reverses positions 1 to H and leaves the heading and the average entry in place. With H
        // = 5, {0,3,1,5,2,4,6} becomes {0,4,2,5,1,3,6}.
        if (int(map.size()) >= H + 1) std::reverse(map.begin() + 1, map.begin() + H + 1);
    };
    if (row >= 1 && row <= H && col >= 1 && col <= H) {
        if (rn == cn) return;
        // Passes the pair as text, such as "07-23", in row and column order. The two calls after
        // it bring this chart back in front.
        ShowHitWithCell(TwoDigitText(rn) + QLatin1Char('-') + TwoDigitText(cn), 2, false);
        raise();
        activateWindow();
        return;
    }
    if (row == 0 && col == 0) {
        // Besides the heading cell, the average row sorts from column 1 too; its other cells do
        // nothing.
        ResetSort();
    } else if (row == H + 1 && col <= 1) {
        if (fSortState == -(H + 1))
            reverse(fColMap);
        else
            SortColumnsByRow(H + 1);
    } else if (col == 0 && row >= 1 && row <= H) {
        if (fSortState == -rn)
            reverse(fColMap);
        else
            SortColumnsByRow(rn);
    } else if (row == 0 && col >= 1 && col <= H) {
        // A first click on a heading sorts by it; further clicks on the same heading turn the map
        // around without changing fSortState. A click on another heading starts again with a fresh
        // sort.
        if (fSortState == cn)
            reverse(fRowMap);
        else
            SortRowsByColumn(cn);
    } else {
        return;
    }
    // Repainting is enough, since texts and colours are read through the maps at paint time.
    Grid->Invalidate();
}

void TChart8::GridDblClickCell(int col, int row) {
    if (!fFilled) return;
    const int H = highest();
    const int tab = tabset1->currentIndex();
    if (tab == 0) {
        // The heading's position has to go through the map, as after a sort row 3 may show number
        // 27. Tab 8b below passes the row directly.
        if (col == 0 && row >= 1 && row <= H)
            openGraph(RowNumber(row));
        else if (row == 0 && col >= 1 && col <= H)
            openGraph(ColNumber(col));
    } else if (tab == 2 && col == 0 && row >= 1 && row <= H) {
        openGraph(row);
    }
}

void TChart8::openGraph(int v) {
    // Has to come before the tab switch: the switch fills the graph, and FillGraph shows the
    // number in fSelected.
    SetGraphNumber(v);
    tabset1->setCurrentIndex(1);
}

QString TChart8::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    if (!fFilled || !h || col < 0 || row < 0) return {};
    const int tab = tabset1->currentIndex();
    if (tab == 0) return hintPairs(col, row);
    if (tab == 2) return hintBestLeast(col, row);
    return {};
}

QString TChart8::hintPairs(int col, int row) const {
    const tHvh* h = History();
    const int H = highest();
    // Also keeps a highest number of 0 away from the divisions by H below.
    if (col > H || row > H + 1 || H == 0) return {};
    const int rn = RowNumber(row), cn = ColNumber(col);
    const QString graph = QStringLiteral("\n\nDouble-Click to see the graph of hits with #%.2d.");
    if (row == 0 && col == 0) {
        QString hint = QStringLiteral("The left column and the top row show lotto numbers.");
        if (fSortState != 0) hint += QStringLiteral("\n\n") + QStringLiteral("Click here to reset sorting.");
        return hint;
    }
    if (row == 0)
        return Fmt(QStringLiteral("This column shows how many times each number hit in the drawings with #%.2d. The "
                                  "Average for this column is %.1n."),
                   {cn, double(fStats.RowTotal(cn)) / H}) +
               QStringLiteral("\n\n") +
               (fSortState == cn ? QStringLiteral("Click here to reverse the column sort. Click ## to undo sorting.")
                                 : QStringLiteral("Click here to sort high to low by this column.")) +
               Fmt(graph, {cn});
    // Works for the average row as well, because rn is H+1 there and the state of its sort is
    // -(H+1).
    const QString rowSort = QStringLiteral("\n\n") +
                            (fSortState == -rn ? QStringLiteral("Click here to reverse the row sort. Click ## to undo "
                                                                "sorting.")
                                               : QStringLiteral("Click here to sort high to low by this row."));
    if (col == 0) {
        if (row == H + 1) return QStringLiteral("This row shows the average of each pair count in the column.") + rowSort;
        return QStringLiteral("This row shows how many times each number hit in the drawings with #") +
               TwoDigitText(rn) + QStringLiteral(".") + rowSort + Fmt(graph, {rn});
    }
    // Shows one decimal of what the cell gives as a whole number: a total of 500 over 49 numbers
    // reads 10.2.
    if (row == H + 1)
        return Fmt(QStringLiteral("The average times numbers hit with %.2d = %.1n."), {cn, double(fStats.RowTotal(cn)) / H});
    if (rn == cn)
        return QStringLiteral("This is always blank because numbers cannot hit with themselves in the same drawing.");
    const int count = fStats.Count(rn, cn);
    const QString click = QStringLiteral("\n\nClick here to see the drawings.");
    // Returns before LastTogether is asked, as a pair without hits has no last drawing.
    if (count == 0) return Fmt(QStringLiteral("The numbers %.2d and %.2d have never hit together."), {rn, cn}) + click;
    const int last = fStats.LastTogether(rn, cn);
    // The last drawing of the range counts as one drawing ago: with RangeLast 1000 and a last hit
    // in 998 the hint says 3.
    return Fmt(QStringLiteral("The numbers %.2d and %.2d hit together %.0n time%s. Last was %d drawings ago on %s."),
               {rn, cn, double(count), PluralS(count), h->RangeLast() - last + 1, h->DrawingDateText(last)}) +
           click;
}

// ---- Tab 8a: one number's partners ----------------------------------------------------------------------

void TChart8::FillGraph() {
    const int H = highest();
    const tHvh* h = History();
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles(
        {NoticeSubtitle(QStringLiteral(" Use Up/Down keys, vertical scrollbar or mouse scroll wheel to "
                                       "see other numbers.")),
         QStringLiteral(" Click on ") + QLatin1Char('"') + QStringLiteral("Number of Times") +
             QLatin1Char('"') + QStringLiteral(" or ") + QLatin1Char('"') +
             QStringLiteral("Numbers that Hit With ...") + QLatin1Char('"') + QStringLiteral(" to sort.||")});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Times"), false, 0, 0, 1});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetGridLines(ui::GridValueOnly);
    m.SetUprightPointLabels(true);
    m.SetScrollingSubsets(true);
    // Guards the loops below against an order made for another highest number.
    if (int(fGraphOrder.size()) != H) fGraphOrder = fStats.GraphOrder(0, false);
    // One series per number gives the scrollbar its H positions; series s belongs to number s + 1.
    // Each one is filled in the order of the moment, and PlotNumber fills it anew when it is
    // shown.
    for (int s = 0; s < H; ++s) {
        ui::GraphSeries series{QStringLiteral("Hits with Lotto Number ") + TwoDigitText(s + 1), {},
                               ui::ColorFromTColor(kBlue), std::nullopt, 0};
        for (int x : fGraphOrder)
            series.values << fStats.Count(s + 1, x);
        m.AddSeries(series);
    }
    (void)h;
    peGraph1->setToolTip(QStringLiteral("Click \"Number of Times\" to sort by hits, the bottom caption to sort by "
                                        "number."));
    // Needs the series added above, because PlotNumber returns when v is beyond the series count.
    ShowNumber(std::clamp(fSelected, 1, std::max(1, H)));
    peGraph1->show();
    // The focus lets the Up and Down keys named in the subtitle reach the graph.
    peGraph1->setFocus();
}

void TChart8::PlotNumber(int v) {
    const int H = highest();
    const tHvh* h = History();
    ui::GraphModel& m = peGraph1->Model();
    // The series count is checked as well as H, because the model has no series until FillGraph
    // has run.
    if (v < 1 || v > H || v > m.SeriesCount()) return;
    QStringList labels;
    ui::GraphSeries& series = m.Series(v - 1);
    // Only the shown series is rewritten, so a new sort order reaches the other numbers when their
    // turn comes. The annotations are cleared with it, as they carry the counts of the number
    // shown before.
    series.values.clear();
    m.ClearAnnotations();
    for (int p = 0; p < H && p < int(fGraphOrder.size()); ++p) {
        const int x = fGraphOrder[std::size_t(p)];
        const int c = fStats.Count(v, x);
        // Value, label and annotation share position p, so all three have to follow fGraphOrder.
        // Position 0 is the first bar, whatever number stands there; a count of 0 gets a label but
        // no annotation.
        series.values << c;
        labels << NumberLabel(x);
        if (c != 0) m.AddAnnotation(ui::GraphAnnotation{0, double(p), double(c), QString::number(c)});
    }
    m.SetPointLabels(labels);
    m.SetPointAxisTitle(Fmt(QStringLiteral("Numbers that Hit with #%.2d in %s."), {v, h ? h->GameName() : QString()}));
    m.Changed();
    peGraph1->Redraw();
}

void TChart8::ShowNumber(int v) {
    if (v < 1 || v > highest()) return;
    // fShown is the number now plotted, on which clicks on the axis titles act. fSelected is not
    // touched: it is the number with which the next fill of the tab starts.
    fShown = v;
    SetShownNumber(v);
    peGraph1->SetShownSubset(v - 1);
    PlotNumber(v);
}

void TChart8::SetGraphNumber(int v) {
    // Number 1 is accepted even when the highest number is 0, so the initial call from FormCreate
    // sets it in that case too.
    if (v < 1 || v > std::max(1, highest())) return;
    fSelected = v;
    SetShownNumber(v);
}

void TChart8::NumberChosen(int n) {
    // Keeps the current bar order, even one sorted by another number's hits; scrolling instead
    // returns to number order.
    ShowNumber(n);
}

void TChart8::GraphVertScrolled(int subset) {
    // A sort by hits belongs to one number, so scrolling to another drops it. A reversed number
    // order has fGraphSortedBy 0 too and therefore survives the scroll.
    if (fGraphSortedBy != 0) {
        fGraphSortedBy = 0;
        fGraphDescending = false;
        fGraphOrder = fStats.GraphOrder(0, false);
    }
    // Subsets count from 0: subset 6 is number 7.
    ShowNumber(subset + 1);
}

void TChart8::GraphYAxisClick() {
    const int v = fShown;
    // With number 7 shown, the first click sorts high to low, the second low to high. After a
    // change to number 12, fGraphSortedBy is still 7 or already 0, so the next click starts high
    // to low again.
    if (fGraphSortedBy == v) {
        fGraphDescending = !fGraphDescending;
    } else {
        fGraphSortedBy = v;
        fGraphDescending = true;
    }
    fGraphOrder = fStats.GraphOrder(v, fGraphDescending);
    PlotNumber(v);
}

void TChart8::GraphXAxisClick() {
    if (fGraphSortedBy != 0) {
        // Coming from a sort by hits, the first click always gives ascending numbers, whatever
        // direction that sort had.
        fGraphDescending = false;
    } else {
        // In number order: ascending and descending in turn.
        fGraphDescending = !fGraphDescending;
    }
    fGraphSortedBy = 0;
    // GraphOrder is asked for the ascending order and the list is then turned around when needed,
    // so the direction never builds on an earlier reversal.
    fGraphOrder = fStats.GraphOrder(0, false);
    if (fGraphDescending) std::reverse(fGraphOrder.begin(), fGraphOrder.end());
    PlotNumber(fShown);
}

// ---- Tab 8b: best and least partners -------------------------------------------------------------------

void TChart8::FillBestLeast() {
    const int H = highest();
    Grid->BeginUpdate();
    // The grid may still carry the matrix layout of tab 8, so the merged cells, texts, footer and
    // fixed parts are all set anew.
    Grid->SplitAllCells();
    Grid->ClearCells();
    Grid->SetFooterRows(0);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetColCount(3);
    Grid->SetRowCount(H + 1);
    Grid->SetRowSelect(false);
    Grid->SetCell(0, 0, QStringLiteral("<b>##</b>"));
    Grid->SetCell(1, 0, QStringLiteral("<b>HIT MOST WITH</b>"));
    Grid->SetCell(2, 0, QStringLiteral("<b>HIT LEAST WITH</b>"));
    for (int r = 1; r <= H; ++r) {
        // Row r holds number r, and the click and hint code relies on this. These texts are
        // stored, because the text callback serves tab 8 only.
        Grid->SetCell(0, r, NumberLabel(r));
        Grid->SetCell(1, r, fStats.GroupsText(r, fStats.MostPartners(r), true));
        Grid->SetCell(2, r, fStats.GroupsText(r, fStats.LeastPartners(r), false));
    }
    QFont cell = boldOf(Grid->CellFont());
    cell.setPointSizeF(std::max(Grid->CellFont().pointSizeF(), Grid->FixedFont().pointSizeF()));
    Grid->SetDefaultRowHeight(QFontMetrics(cell).height() * 3 / 2);
    Grid->SetRowHeight(0, QFontMetrics(cell).height() * 3 / 2);
    Grid->EndUpdate();
    if (tConfigData* cfg = ConfigData()) Grid->SetShowHints(cfg->ShowHints());
    // Sized once shown, and again once laid out: a grid hidden by the graph tab does not know its width
    // yet. Stored widths win.
    Grid->show();
    sizeBestLeastColumns();
    // The delayed call runs once control is back in the event loop. It checks the tab again, as
    // another may be in front by then, and having this as context cancels it if the form is gone.
    if (!LoadColWidths())
        QTimer::singleShot(0, this, [this] {
            if (fFilled && tabset1->currentIndex() == 2) sizeBestLeastColumns();
        });
    Grid->Invalidate();
}

void TChart8::sizeBestLeastColumns() {
    const int first = QFontMetrics(boldOf(Grid->FixedFont())).horizontalAdvance(QStringLiteral("######"));
    // The fixed first column stands left of the viewport: the two others share the viewport.
    const int shared = Grid->viewport()->width();
    Grid->SetColWidth(0, first);
    // The second column takes the odd pixel: 401 splits into 200 and 201. Neither gets narrower
    // than the first column, so in a very narrow window the two together exceed the viewport.
    Grid->SetColWidth(1, std::max(first, shared / 2));
    Grid->SetColWidth(2, std::max(first, shared - shared / 2));
}

void TChart8::resizeEvent(QResizeEvent* event) {
    TChartForm::resizeEvent(event);
    // A resize can arrive before the form is filled or while another tab is in front; the matrix
    // columns of tab 8 must not take these widths.
    if (fFilled && tabset1->currentIndex() == 2 && Grid->isVisible()) sizeBestLeastColumns();
}

QString TChart8::hintBestLeast(int col, int row) const {
    // A highest number of H gives rows 0 to H, so anything beyond has no number to describe.
    if (row > highest()) return {};
    if (row == 0) {
        if (col == 0) return QStringLiteral("This column shows Lotto Numbers.");
        if (col == 1)
            return QStringLiteral("This column shows the top two groups that hit with the number on the row.  Numbers "
                                  "in parenthes all hit the same number of times. The sub-scripts show how many times "
                                  "that group hit. If too many numbers are in a group is shows them in parentheses "
                                  "with for example, ") +
                   QLatin1Char('"') + QStringLiteral("(23 nrs)") + QLatin1Char('"') +
                   QStringLiteral(" with the subscript after them.");
        if (col == 2)
            return QStringLiteral("This column shows the two groups that hit the LEAST. It does not show numbers that "
                                  "never hit with the number on the row.");
        return {};
    }
    if (col == 0)
        return QStringLiteral("This row shows the two groups that hit the MOST and the two that hit the LEAST with #") +
               TwoDigitText(row) + QStringLiteral(".");
    if (col == 1)
        return Fmt(QStringLiteral("This shows the numbers that hit MOST with #%.2d. Click the row to see the graph."), {row});
    if (col == 2)
        return Fmt(QStringLiteral("This shows the numbers that hit LEAST with #%.2d. Click the row to see the graph."),
                   {row});
    return {};
}

// ---- Printing --------------------------------------------------------------------------------------------

void TChart8::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    if (!h) return;
    const int tab = tabset1->currentIndex();
    if (tab == 1) {
        // The graph tab prints by its own path, which takes no account of showDialog. What follows
        // serves the two grid tabs.
        PrintGraphTab();
        return;
    }
    const QString title = Fmt(tab == 0 ? QStringLiteral("8. Quessarys Chart\u00ae\r%s (%s)")
                                       : QStringLiteral("8b. Best Quessarys Chart\u2122\r%s (%s)"),
                              {h->GameName(), h->BareFileName()});
    PrintGridTab(title, tab == 0 ? QStringLiteral("8") : QStringLiteral("8b"), true, showDialog != 0);
}
