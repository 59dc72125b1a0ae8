// Chart N: the numbers-by-signs grid with its sorting, footer, hints and clicks, the two scrolling graphs
// and printing.
#include "fmChartN.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <numeric>

namespace {

// Built during static initialisation, it hands over a factory that makes a fresh form on each
// call. FormCreate passes the same 23 to SetTabsetTag, so the two numbers belong together.
const tChartRegistration registration(23, [] { return new TChartN; });

// Indexed by tab, like kCaptions below: FillGrid selects kSections[t] for the tab being filled, so
// both arrays must keep the order in which FormCreate adds the tabs.
const QString kSections[3] = {QStringLiteral("chart_n"), QStringLiteral("chart_n1"), QStringLiteral("Chart_n2")};
const QString kCaptions[3] = {QStringLiteral("N. Starvane\u2122"), QStringLiteral("N1. Best Numbers in Zodiac Sign"),
                              QStringLiteral("N2. Best Zodiac Sign for Each Number")};

// The grid row clicked last, shared by every chart N form of the run.
int gLastClickedRow = 0;

QString centred(const QString& s) {
    return QStringLiteral("<p align=\"center\">") + s + QStringLiteral("</p>");
}

// Fills in the first and last day of sign s through the references. The end is the day before the
// next sign starts, so a next start on day 21 gives day 20 in that month. This works as long as no
// sign starts on the 1st, and for s = 12 it asks tChartNStats about sign 13.
QString periodArgs(int s, QString& m1, int& d1, QString& m2, int& d2) {
    m1 = tChartNStats::SignMonthName(s);
    d1 = tChartNStats::SignStartDay(s);
    m2 = tChartNStats::SignMonthName(s + 1);
    d2 = tChartNStats::SignStartDay(s + 1) - 1;
    return {};
}

} // namespace

// The two graph titles share one handler: the value axis title sorts by hits, the point axis title
// goes back to the natural order.
TChartN::TChartN() {
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TChartN::peGraph1VertScroll);
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int) { AxisTitleClick(false); });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, [this] { AxisTitleClick(true); });
    Grid->OnGetAlignment = [](int, int) -> Qt::Alignment { return Qt::AlignCenter; };
    // Shades every other number row of the sorted column, beginning with row 1. The header and the
    // footer at H0() + 1 stay plain, and so does column 0, since sorting by number is the normal
    // order.
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (fSortColumn > 0 && col == fSortColumn && row >= 1 && row % 2 == 1 && row <= H0())
            look.background = ui::ColorFromTColor(59626);
    };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // A double click runs the same handler as a single one, so the second press of a quick pair
    // can still toggle or reverse.
    Grid->OnDblClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

TChartN::~TChartN() = default;

// While the tabs are being added, fReady is false and the tab hook is off, because adding the
// first tab already changes the current index. The closing Recalc does nothing unless fReady has
// been set before it.
void TChartN::FormCreate() {
    setProperty("helpContext", 12301);
    fReady = false;
    HookTabChange(false);
    SetSection(kSections[0]);
    SetTabsetTag(23);
    TChartForm::FormCreate();
    SetNumberCaption(QStringLiteral("# %.2d"));
    for (const QString& c : kCaptions) tabset1->addTab(c);
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    fSortColumn = 0;
    fSortDirection = 1;
    if (cbAstroSign) {
        const QSignalBlocker block(cbAstroSign);
        cbAstroSign->clear();
        for (int s = 1; s <= 12; ++s) cbAstroSign->addItem(tChartNStats::SignName(s));
        cbAstroSign->setCurrentIndex(0);
        cbAstroSign->setMaxVisibleItems(12);
        // QComboBox emits activated only for a choice by the user, so the index that showSign sets
        // from code does not come back here.
        connect(cbAstroSign, &QComboBox::activated, this, &TChartN::cbAstroSignSelect);
    }
    fReady = true;
    Recalc();
}

// Highest lotto number of the range, limited to what the statistics can hold, or 0 without a
// history. The grid layout rests on it: numbers fill rows 1 to H0() and the footer is row H0() +
// 1.
int TChartN::H0() const {
    return History() ? std::clamp(History()->HighestNumberAt(0), 0, tChartNStats::kMaxNumber) : 0;
}

// The order matters: the number order is derived from the new statistics, and the fill reads both.
void TChartN::Recalc() {
    if (!fReady || !History()) return;
    fStats.Recalc(*History());
    rebuildOrder();
    FillGrid();
}

void TChartN::rebuildOrder() {
    fNumberOrder = fStats.Order(fSortColumn, fSortDirection, H0());
}

// Choosing the current column again flips the direction; a new one starts at -1 for a sign and 1
// for the numbers. From the initial state, column 3 gives -1, column 3 again gives 1, and column 0
// then gives 1. Only fNumberOrder changes here, so the caller has to refill what is on screen.
void TChartN::SortByColumn(int c) {
    if (!fReady) {
        fSortColumn = c;
        return;
    }
    if (c == fSortColumn)
        fSortDirection = -fSortDirection;
    else
        fSortDirection = c == 0 ? 1 : -1;
    fSortColumn = c;
    fNumberOrder = fStats.Order(c, fSortDirection, H0());
}

void TChartN::tabset1Changed() {
    if (!fReady) return;
    const int t = tabset1->currentIndex();
    // Tabs 0 and 1 both list numbers in fNumberOrder; tab 2 shows signs and keeps an order of its
    // own in fSignOrder.
    if (t == 0 || t == 1) rebuildOrder();
    FillGrid();
}

void TChartN::RefreshView() {
    TChartForm::RefreshView();
    // fGridReady becomes true only at the end of FillSignGrid and every FillGrid clears it first,
    // so this refill happens just when the sign grid was the last thing laid out.
    if (fGridReady) FillGrid();
}

void TChartN::FillGrid() {
    // Cleared until the grid is complete, so that hints and clicks arriving meanwhile, or after
    // the early return below, do not read half-filled cells.
    fGridReady = false;
    // QTabBar reports -1 when it has no tab, which would index kSections out of bounds.
    const int t = std::max(0, tabset1->currentIndex());
    SetSection(kSections[t]);
    TChartForm::FillGrid();
    if (!History() || !fStats.Computed()) return;
    Grid->setVisible(t == 0);
    ShowGraphControls(false); // hides the graph too: show it after
    peGraph1->setVisible(t > 0);
    // The sign selector on tab 1 (bit 16); the number controls on tab 2.
    SetToolbarButtons(t == 1 ? 127u | 0x10000u : 127u);
    ShowNumberControls(t == 2);
    if (t == 0)
        FillSignGrid();
    else if (t == 1)
        FillSignGraph();
    else
        FillNumberGraph();
}

// ---- Tab 0 ----------------------------------------------------------------------------------------------

void TChartN::FillSignGrid() {
    const int h0 = H0();
    QFont heading = Grid->FixedFont();
    heading.setBold(true);
    QFont cell = Grid->CellFont();
    cell.setPointSizeF(std::max(cell.pointSizeF(), Grid->FixedFont().pointSizeF()));
    const QFontMetrics hm(heading), cm(cell);
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->ClearCells();
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    Grid->SetColCount(13);
    // One header row, h0 number rows and one footer: with 49 numbers that is 51 rows, the footer
    // being row 50.
    Grid->SetRowCount(h0 + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    // Multiplying before dividing keeps the fraction in integer arithmetic: a text height of 12
    // gives 14 here and 31 for the header and footer, which hold two lines each.
    Grid->SetDefaultRowHeight(cm.boundingRect(QStringLiteral("()")).height() * 7 / 6);
    Grid->SetRowHeight(0, hm.boundingRect(QStringLiteral("()")).height() * 26 / 10);
    Grid->SetRowHeight(h0 + 1, hm.boundingRect(QStringLiteral("()")).height() * 26 / 10);
    Grid->SetColWidth(0, hm.horizontalAdvance(QStringLiteral("+###")));
    for (int s = 1; s <= 12; ++s)
        Grid->SetColWidth(s, std::max(cm.horizontalAdvance(QStringLiteral("##/##")),
                                      cm.horizontalAdvance(tChartNStats::SignName(s))) + 6);
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    // Marking the next drawing's numbers needs a drawing after the end of the range; when the
    // range ends at the last one, peek stays false and NextDrawingHasNumber is not called.
    const bool peek = cfg && cfg->ShowPeekAhead() && h->RangeLast() < h->DrawingCount();
    const auto sorted = [](const QString& s) {
        return QStringLiteral("<font color=\"clNavy\"><b>") + s + QStringLiteral("</b></font>");
    };
    Grid->SetCell(0, 0, centred(fSortColumn == 0 ? sorted(QStringLiteral("<BR>##")) : QStringLiteral("<BR>##")));
    for (int s = 1; s <= 12; ++s) {
        const QString t = Fmt(QStringLiteral("%s<br>%.2d/%.2d"),
                              {tChartNStats::SignName(s), tChartNStats::SignStartMonth(s), tChartNStats::SignStartDay(s)});
        Grid->SetCell(s, 0, centred(s == fSortColumn ? sorted(t) : t));
    }
    int r = 1;
    for (int n : fNumberOrder) {
        // A missing row has no number to show.
        if (n <= 0) continue;
        // GridGridHint looks for this plus sign and parses the number back out of the cell, and
        // GridClickCell parses it too, so a change of format here must suit them both.
        Grid->SetCell(0, r, peek && h->NextDrawingHasNumber(n) ? Fmt(QStringLiteral("<b>+%.2d  </b>"), {n})
                                                               : TwoDigitText(n));
        for (int s = 1; s <= 12; ++s) {
            const int v = fStats.Hits(n, s);
            Grid->SetCell(s, r, v == 0 ? QStringLiteral("-") : QString::number(v));
        }
        // Advances only for rows really written, so skipped entries leave no blank line between
        // the numbers.
        ++r;
    }
    const int footer = h0 + 1;
    Grid->SetCell(0, footer, QStringLiteral("<p align=\"center\">Avg<br>Total</p>"));
    // The average is taken over all h0 numbers, including those that never hit under the sign: a
    // total of 147 over 50 numbers shows as 2.9. An empty range shows 0.0 instead of dividing by
    // zero.
    for (int s = 1; s <= 12; ++s)
        Grid->SetCell(s, footer, Fmt(QStringLiteral("<p align=\"center\">%.1f<br>%d</p>"),
                                     {h0 > 0 ? double(fStats.SignTotal(s)) / h0 : 0.0, fStats.SignTotal(s)}));
    Grid->EndUpdate();
    // Comes after the default widths set above, which would otherwise overwrite the loaded ones.
    LoadColWidths();
    // The inner max keeps the upper bound at 1 or more when h0 is 0; std::clamp is undefined if
    // its bounds are reversed.
    Grid->SetCursor(1, std::clamp(SavedRow(), 1, std::max(1, h0)));
    fGridReady = true;
    Grid->Invalidate();
    if (Grid->isVisible()) Grid->setFocus();
}

// Works from the text in the cells, not from fNumberOrder, so the hint matches the row as
// currently sorted. Header, footer, number column and hit cells each get their own wording, tested
// in that order.
QString TChartN::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    if (!fGridReady || !h || col < 0 || col > 12 || row < 0) return {};
    const int h0 = H0();
    if (row == 0) {
        if (col == 0)
            return Fmt(QStringLiteral("This column shows each of the %d numbers in %s. The rows tell how many times the "
                                      "number hit under each of the 12 zodiac signs.\n\nClick here to undo a column "
                                      "sort or reverse the sort on this column."),
                       {h0, h->GameName()});
        QString m1, m2;
        int d1, d2;
        periodArgs(col, m1, d1, m2, d2);
        return Fmt(QStringLiteral("This column show the hits for each lotto number under the %s zodiac sign from %s %d "
                                  "to %s %d.\n\nClick here to sort or reverse the sort for this column. Click the ## "
                                  "column to sort back into Lotto Number order."),
                   {tChartNStats::SignName(col), m1, d1, m2, d2});
    }
    if (row == h0 + 1)
        return col == 0 ? QString()
                        : Fmt(QStringLiteral("This shows the average and total hits for all numbers in the %s zodiac sign."),
                              {tChartNStats::SignName(col)});
    const QString first = Grid->Cell(0, row);
    const int n = ParseLooseInteger(first);
    if (col == 0) {
        QString s = Fmt(QStringLiteral("This row shows how many times #%.2d hit under each of the 12 zodiac signs.\n\n"
                                       "Click here to see the graph for number %.2d."),
                        {n, n});
        if (first.contains(QLatin1Char('+')))
            s += Fmt(QStringLiteral("\n\nThe + sign preceeding the number indicates that #%.2d hit in the next drawing "
                                    "after the ending range, Draw number %d on %s."),
                     {n, h->RangeLast() + 1, h->DrawingDateText(h->RangeLast() + 1)});
        return s;
    }
    const int v = ParseLooseInteger(Grid->Cell(col, row));
    const double a = h0 > 0 ? double(fStats.SignTotal(col)) / h0 : 0.0;
    // Compares with a whole-number average. The 0.05 lifts averages that print as the next whole
    // number: 2.96 counts as 3, while 2.94 counts as 2, so 5 hits against 2.94 is 3 ABOVE.
    const int d = v - int(std::trunc(a + 0.05));
    const QString x = d == 0 ? QStringLiteral("approximately ")
                             : FormatInteger(std::abs(d)) + (d > 0 ? QStringLiteral(" ABOVE") : QStringLiteral(" BELOW"));
    // The percentage uses the exact average, not the whole number above: 5 hits against 2.94 gives
    // 70.1%, and a value below average comes out negative. A zero average yields 0.0 to avoid the
    // division.
    const QString y = d == 0 ? QString()
                             : QStringLiteral(" (") +
                                   QString::number(a == 0 ? 0.0 : (v - std::abs(a)) * 100 / std::abs(a), 'f', 1) +
                                   QStringLiteral("%)");
    QString m1, m2;
    int d1, d2;
    periodArgs(col, m1, d1, m2, d2);
    return Fmt(QStringLiteral("Lotto Number %.2d has hit %d times under the %s zodiac sign between %s %d and %s %d.\n"
                              "This is %s average%s.\n\nClick this row to turn %s the row selection highlighting."),
               {n, v, tChartNStats::SignName(col), m1, d1, m2, d2, x, y,
                Grid->RowSelect() ? QStringLiteral("OFF") : QStringLiteral("ON")});
}

// Acts on tab 0 only. The header sorts, a sign column handles row highlighting, and the number
// column opens that number's graph on tab 2.
void TChartN::GridClickCell(int col, int row) {
    if (!fGridReady || tabset1->currentIndex() != 0 || col < 0 || col > 12 || row < 0 || row >= Grid->RowCount())
        return;
    if (row == 0) {
        SortByColumn(col);
        FillSignGrid();
        return;
    }
    if (col > 0) {
        // A second click on the same row toggles highlighting, while another row always turns it
        // on: row 5, row 5, row 6 gives on, off, on. The initial 0 matches no row here, as row 0
        // has already returned.
        if (row == gLastClickedRow) {
            Grid->SetRowSelect(!Grid->RowSelect());
        } else {
            Grid->SetRowSelect(true);
        }
        if (Grid->RowSelect()) Grid->SelectRows(row, row);
        gLastClickedRow = row;
        Grid->Invalidate();
        return;
    }
    if (row <= H0()) {
        // Must be set before the tab changes, because the fill triggered by the change reads it to
        // pick the first number shown.
        fGraphStartNumber = ParseLooseInteger(Grid->Cell(0, row));
        tabset1->setCurrentIndex(2);
    }
}

// ---- Tab 1 ----------------------------------------------------------------------------------------------

void TChartN::FillSignGraph() {
    // Forgets the number clicked in the grid, so tab 2 opened from here starts with number 1.
    fGraphStartNumber = 0;
    const tHvh* h = History();
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({NoticeSubtitle(
        QStringLiteral(" Use Up/Down keys or vertical scrollbar to see other Zodiac Signs"))});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Hits in this period"), false, 0, 0, 1});
    m.SetPointAxisTitle(QStringLiteral("Lotto Numbers"));
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(4);
    m.SetScrollingSubsets(true);
    m.SetUprightPointLabels(true);
    // One series per sign, with sign s at index s - 1; showSign and the scroll handler rely on
    // that offset.
    for (int s = 1; s <= 12; ++s) {
        QString m1, m2;
        int d1, d2;
        periodArgs(s, m1, d1, m2, d2);
        ui::GraphSeries subset{Fmt(QStringLiteral("Best %s Numbers for %s (%s %d - %s %d)"),
                                   {h->GameName(), tChartNStats::SignName(s), m1, d1, m2, d2}),
                               {}, ui::ColorFromTColor(0xFF0000), std::nullopt, 0};
        for (int n : fNumberOrder) subset.values << fStats.Hits(n, s);
        m.AddSeries(subset);
    }
    // Opens on the sign the numbers are sorted by, so the bars appear in order; without a sign
    // sort it opens on the first.
    showSign(fSortColumn > 0 ? fSortColumn : 1);
    peGraph1->setFocus();
}

// Rewrites the series of one sign in the current number order, along with the labels, annotations
// and axis titles. Those belong to the whole model, so they are replaced at each change of sign.
// The twelve series from FillSignGraph must already exist.
void TChartN::showSign(int s) {
    fShownSign = std::clamp(s, 1, 12);
    ui::GraphModel& m = peGraph1->Model();
    m.ClearAnnotations();
    QStringList labels;
    ui::GraphSeries& series = m.Series(fShownSign - 1);
    series.values.clear();
    for (std::size_t p = 0; p < fNumberOrder.size(); ++p) {
        const int n = fNumberOrder[p];
        const int v = fStats.Hits(n, fShownSign);
        series.values << v;
        // The x position is the bar's place in the order, counted from 0, not the lotto number.
        // Zero hits get an empty label.
        m.AddAnnotation(ui::GraphAnnotation{0, double(p), double(v), v == 0 ? QString() : QString::number(v)});
        labels << TwoDigitText(n);
    }
    m.SetPointLabels(labels);
    const QString name = tChartNStats::SignName(fShownSign);
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Hits in ") + name + QStringLiteral(" (Click here to Sort)"),
                               false, 0, 0, 1});
    m.SetPointAxisTitle(QStringLiteral("Lotto Numbers for ") + name +
                        QStringLiteral(" (Click to unsort or sort by Lotto Numbers)"));
    m.Changed();
    peGraph1->SetShownSubset(fShownSign - 1);
    peGraph1->Redraw();
    if (cbAstroSign) {
        const QSignalBlocker block(cbAstroSign);
        cbAstroSign->setCurrentIndex(fShownSign - 1);
    }
}

void TChartN::cbAstroSignSelect(int index) {
    if (tabset1->currentIndex() != 1) return;
    // A sort by hits belongs to the sign it was made for, so choosing from the list returns to
    // number order first. FillSignGraph then shows sign 1, and the call below moves on to the
    // chosen sign.
    if (fSortColumn > 0) {
        SortByColumn(0);
        FillSignGraph();
    }
    showSign(index + 1);
}

// On tab 1 the wheel steps through the signs: from sign 4, a turn up passes index 2 and shows sign
// 3. At either end the event is left unaccepted and false is returned.
bool TChartN::FormMouseWheel(QWheelEvent* event) {
    if (tabset1->currentIndex() != 1) return TChartForm::FormMouseWheel(event);
    const int delta = event->angleDelta().y();
    const int s = fShownSign - (delta > 0 ? 1 : -1);
    if (!fReady || delta == 0 || s < 1 || s > 12) return false;
    event->accept();
    cbAstroSignSelect(s - 1);
    return true;
}

void TChartN::peGraph1VertScroll(int subset) {
    if (tabset1->currentIndex() == 1)
        showSign(subset + 1);
    else if (tabset1->currentIndex() == 2)
        ShowNumberGraph(subset + 1);
}

void TChartN::AxisTitleClick(bool pointAxis) {
    const int t = tabset1->currentIndex();
    if (t == 1) {
        SortByColumn(pointAxis ? 0 : fShownSign);
        // FillSignGraph changes fShownSign to the sorted sign, or to 1 when unsorted, so the sign
        // on screen is remembered and shown again.
        const int s = fShownSign;
        FillSignGraph();
        showSign(s);
    } else if (t == 2) {
        if (pointAxis) {
            fSignsSortedFor = 0;
        } else {
            // The first click for a number sorts with direction -1 and further clicks reverse it.
            // A value of 0 in fSignsSortedFor means natural sign order.
            fSignsDirection = fSignsSortedFor == fCurrentNumber ? -fSignsDirection : -1;
            fSignsSortedFor = fCurrentNumber;
        }
        ShowNumberGraph(fCurrentNumber);
    }
}

// ---- Tab 2 ----------------------------------------------------------------------------------------------

void TChartN::FillNumberGraph() {
    const tHvh* h = History();
    fSignsSortedFor = 0;
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({NoticeSubtitle(
        QStringLiteral(" Use Up/Down keys or vertical scrollbar to see other Lotto Numbers"))});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Hits in each Zodiac Sign"), false, 0, 0, 1});
    m.SetPointAxisTitle(QStringLiteral("Zodiac Month Hits for Lotto Number 01"));
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(4);
    m.SetScrollingSubsets(true);
    // Number n sits at series index n - 1, which ShowNumberGraph uses to find it.
    for (int n = 1; n <= H0(); ++n) {
        ui::GraphSeries subset{Fmt(QStringLiteral("Best %s Zodiac Signs for Number %.2d"), {h->GameName(), n}),
                               {}, ui::ColorFromTColor(0xFF0000), std::nullopt, 0};
        for (int s = 1; s <= 12; ++s) subset.values << fStats.Hits(n, s);
        m.AddSeries(subset);
    }
    ShowNumberGraph(fGraphStartNumber < 2 ? 1 : fGraphStartNumber);
    peGraph1->setFocus();
}

void TChartN::NumberChosen(int n) {
    ShowNumberGraph(n);
}

// Shows one number's hits per sign, rewriting its series in the chosen sign order. The sort holds
// for a single number, so moving to a different one drops it.
void TChartN::ShowNumberGraph(int n) {
    n = std::clamp(n, 1, std::max(1, H0()));
    if (fSignsSortedFor != 0 && fSignsSortedFor != n) fSignsSortedFor = 0;
    fCurrentNumber = n;
    SetShownNumber(n);
    fSignOrder = std::vector<int>(12);
    std::iota(fSignOrder.begin(), fSignOrder.end(), 1);
    if (fSignsSortedFor == n) fSignOrder = fStats.SignOrder(n, fSignsDirection);
    ui::GraphModel& m = peGraph1->Model();
    // With no numbers in the range n is still clamped to 1 but no series exists, so this stops
    // before m.Series is given a bad index.
    if (n - 1 >= m.SeriesCount()) return;
    m.ClearAnnotations();
    QStringList labels;
    ui::GraphSeries& series = m.Series(n - 1);
    series.values.clear();
    for (int i = 0; i < 12; ++i) {
        // Position i is the bar and t the sign drawn there, so value, annotation and label stay
        // matched after a sort.
        const int t = fSignOrder[std::size_t(i)];
        const int v = fStats.Hits(n, t);
        series.values << v;
        m.AddAnnotation(ui::GraphAnnotation{0, double(i), double(v), v == 0 ? QString() : QString::number(v)});
        labels << tChartNStats::SignName(t);
    }
    m.SetPointLabels(labels);
    m.SetAxis(0, ui::GraphAxis{Fmt(QStringLiteral("Hits for Number %.2d (Click to Sort)"), {n}), false, 0, 0, 1});
    m.SetPointAxisTitle(Fmt(QStringLiteral("Zodiac Month Hits for Lotto Number %.2d"), {n}) +
                        QStringLiteral(" (Click to unsort)"));
    m.Changed();
    peGraph1->SetShownSubset(n - 1);
    peGraph1->Redraw();
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartN::PrintChart(std::uint8_t showDialog) {
    if (tabset1->currentIndex() == 0) {
        SetSection(kSections[0]);
        PrintGridTab(kCaptions[0], QStringLiteral("N"), true, showDialog != 0);
    } else {
        PrintGraphTab();
    }
}
