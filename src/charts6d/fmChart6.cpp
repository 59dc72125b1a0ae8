// Chart 6: the skip grid with its Avg row, sorting, row highlight and hints, the one-number skip graph,
// the picks and printing.
#include "fmChart6.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// This object is built during static initialisation and hands over the chart number 6 with a
// factory. Each call of the lambda returns a new form by raw pointer, so the caller takes it over
// from there.
const tChartRegistration registration(6, [] { return new TChart6; });

// Saving in FormDestroy and RefreshView and loading in fillSkipGrid must use the same key, or the
// view state saved by one is not found by the other.
const QString kSection = QStringLiteral("chart6");

// Column 0 holds the number, column 1 the games out, column 2 + s the hits after skip s, and this
// last column the list of longer skips. Skip 5 therefore stands in column 7, which is why the
// hints work with col - 2.
constexpr int kBeyondCol = tChart6Stats::kGridColumns - 1;
// Skips 0..60 on the graph.
constexpr int kGraphPoints = 61;

// What a skip column's heading and hints say about skip s.
QString afterSkipping(int s) {
    // Zero and one have wordings of their own, so the counted form starts at 2 and can use the
    // plural as it stands. The full stop is part of the phrase; headingHint appends its tip
    // straight after it.
    return s == 0   ? QStringLiteral("hitting in the previous drawing.")
           : s == 1 ? QStringLiteral("skipping the previous drawing.")
                    : Fmt(QStringLiteral("skipping %d drawings."), {s});
}

} // namespace

// The base constructor has to provide PopupMenu1, Grid, peGraph1 and acPickNumber before this body
// runs. The grid callbacks installed here capture the form and read fStats at the time of the
// call, so they stay valid across recomputations.
TChart6::TChart6() {
    acOpenSkips = new QAction(QStringLiteral("Include Open Skips"), this);
    acOpenSkips->setObjectName(QStringLiteral("acOpenSkips"));
    acOpenSkips->setCheckable(true);
    acOpenSkips->setProperty("category", QStringLiteral("Layout"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acOpenSkips);
    // The signal is triggered and not toggled: setChecked emits only toggled, so FormCreate and
    // acOpenSkipsExecute can set the mark without starting another recomputation.
    connect(acOpenSkips, &QAction::triggered, this, [this] { acOpenSkipsExecute(); });
    connect(peGraph1, &ui::Graph::vertScrolled, this, &TChart6::peGraph1VertScroll);
    // The number pad opens from btnNumber only.
    acPickNumber->setShortcut(QKeySequence());

    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        (void)row;
        if (col == 0) return Qt::AlignCenter;
        return col == kBeyondCol ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        // Only data rows are tinted: the heading and the Avg row stay as they are, and so does the
        // number column even when the grid is sorted by it. The TColor carries red in its low
        // byte, so 0x80FFFF is red 255, green 255, blue 128, a light yellow.
        if (col > 0 && col == Grid->SortColumn() && row >= Grid->FirstDataRow() && row <= Grid->LastDataRow())
            look.background = ui::ColorFromTColor(0x80FFFF);
    };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnDblClickCell = [this](int col, int row) { GridDblClickCell(col, row); };
    // Every column but the list sorts by its integer values, the higher first on the first click.
    Grid->OnCanSort = [](int col, int& direction) {
        direction = -1;
        return col >= 0 && col < kBeyondCol;
    };
    // Rows here are in number order: row n holds number n.
    Grid->OnRawCompare = [this](int col, int rowA, int rowB) {
        // The comparison uses the figures behind the cells and not their texts, because a cell may
        // hold markup, or a dash for zero. In column 0 the row index is itself the number, so it
        // needs no lookup.
        const int a = col == 0 ? rowA : fStats.ColumnValue(col, rowA);
        const int b = col == 0 ? rowB : fStats.ColumnValue(col, rowB);
        return a < b ? -1 : a > b ? 1 : 0;
    };
}

TChart6::~TChart6() = default;

// ---- Creation and teardown ----------------------------------------------------------------------------

void TChart6::FormCreate() {
    setProperty("helpContext", 10601);
    fFilled = false;
    // The tabs are added and selected between the two HookTabChange calls. QTabBar emits
    // currentChanged when its first tab arrives, and a handler running then would try to fill the
    // form before the first Recalc.
    HookTabChange(false);
    SetSection(kSection);
    SetTabsetTag(6);
    TChartForm::FormCreate();
    tabset1->addTab(QStringLiteral("6. Belzane Chart\u00AE"));
    tabset1->addTab(QStringLiteral("6a. - Individual Number Graph"));
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    // The open skips start off at every opening.
    fStats.SetOpenSkips(false);
    acOpenSkips->setChecked(false);
    // Recalc also fills the grid, so the tab index and the open skips option have to be settled
    // before it.
    Recalc();
    fLastShown = 1;
    btnNumber->setToolTip(QStringLiteral("Click to pick from number pad."));
    udNumber->setToolTip(QStringLiteral("Click up or down to change Lotto number."));
}

void TChart6::FormDestroy() {
    // The view state is saved ahead of the base class's teardown, while the grid it is read from
    // is still in use.
    SaveViewStates(kSection);
    TChartForm::FormDestroy();
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored; the form is not refitted then, so a size chosen by the user survives. The timer is
// bound to this form, so the pending call is dropped if the form is destroyed first.
void TChart6::showEvent(QShowEvent* event) {
    TChartForm::showEvent(event);
    // Once the window is laid out, so that what lies around the grid is known.
    if (!event->spontaneous()) QTimer::singleShot(0, this, &TChart6::FitFormToGrid);
}

void TChart6::FitFormToGrid() {
    // The grid is hidden on the graph tab and when the range gave no figures; there is no column
    // width worth fitting to then.
    if (Grid->isHidden()) return;
    int w = 0;
    for (int c = 0; c < Grid->ColCount(); ++c)
        w += Grid->ColWidth(c) + 1;
    w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = s ? s->availableGeometry().width() : 1280;
    // Columns that need the whole screen or more leave the form at its present size and place; the
    // grid has to scroll in that case.
    if (w >= screenWidth) return;
    // The grid's client area becomes w wide: the form grows by what lies outside it.
    // The fixed columns stand in the row header beside the viewport and are counted in w already.
    const QHeaderView* rowHeader = Grid->verticalHeader();
    // The row header is taken out of the surroundings because its columns are already in w. With a
    // form 900 wide, a viewport of 700 and a header of 80, 120 pixels lie outside, and a w of 1000
    // asks for a form 1120 wide.
    const int outside = width() - Grid->viewport()->width() - (rowHeader->isVisible() ? rowHeader->width() : 0);
    // The form only grows here: a window already wider than the columns need keeps its width, and
    // the upper limit is the screen's available width.
    resize(std::max(width(), std::min(w + outside, screenWidth)), height());
    move((screenWidth - frameGeometry().width()) / 2, y());
}

void TChart6::resizeEvent(QResizeEvent* event) {
    // The label is placed from the button's position, so it must follow the base class's handling
    // of the resize. With the button at x = 400 and a label 60 wide, the label goes to 338 and
    // ends 2 pixels short of the button.
    TChartForm::resizeEvent(event);
    // This chart keeps its picks count 2 pixels left of the range buttons.
    lbPicks->move(btnRangeDown->x() - lbPicks->width() - 2, lbPicks->y());
}

// ---- Recomputation ----------------------------------------------------------------------------------

void TChart6::Recalc() {
    // The steps depend on each other: the figures come first, the picks are computed from them,
    // and FillGrid comes last because the number cells and hints read both. Without a history
    // nothing changes and the earlier figures stay.
    tHvh* h = History();
    if (!h) return;
    fStats.Recalc(*h);
    if (!fStats.Computed()) {
        // Nothing to show without drawings.
        Grid->hide();
        return;
    }
    fStats.ComputePicks(*h, fPicks);
    StoreQindlePicks('6', fPicks);
    ShowPicksCount(fPicks);
    FillGrid();
}

void TChart6::acOpenSkipsExecute() {
    // The option in fStats leads and the mark is then set from it. A menu click has already
    // toggled the mark by this point, while a direct call has not; both end with the mark and the
    // option equal.
    fStats.SetOpenSkips(!fStats.OpenSkips());
    acOpenSkips->setChecked(fStats.OpenSkips());
    Recalc();
}

// ---- Tabs -----------------------------------------------------------------------------------------------

void TChart6::tabset1Changed() {
    // The visibility is switched here first, and FillGrid then chooses between grid and graph by
    // the same tab index. The two must agree on which index means the graph.
    const int t = tabset1->currentIndex();
    Grid->setVisible(t == 0);
    ShowGraphControls(false);
    peGraph1->setVisible(t > 0);
    ShowNumberControls(t == 1);
    if (t == 1) {
        btnNumber->setEnabled(true);
        btnNumber->setToolTip(QStringLiteral("Click to pick from number pad."));
        udNumber->setToolTip(QStringLiteral("Click up or down to change Lotto number."));
    }
    FillGrid();
}

void TChart6::FillGrid() {
    // fFilled stays false while the view is rebuilt, so GridGridHint answers with nothing rather
    // than reading half-filled rows. It also stays false when there are no computed figures, as
    // the early return skips the last line.
    fFilled = false;
    TChartForm::FillGrid();
    if (!fStats.Computed()) return;
    if (tabset1->currentIndex() == 1)
        setUpGraph();
    else
        fillSkipGrid();
    fFilled = true;
}

void TChart6::RefreshView() {
    // The graph has no stored view state and is left alone; only the grid is refilled here.
    if (tabset1->currentIndex() != 0) return;
    // Kept before the refill, which reads them back.
    if (Ready()) SaveViewStates(kSection);
    fillSkipGrid();
    update();
}

// ---- The skip grid --------------------------------------------------------------------------------------

int TChart6::RowNumber(int row) const {
    // DataRow turns a shown row into the row it was filled as, and that row index is the number.
    // If number 17 is sorted to the top, shown row 1 gives 17. The 0 for heading and footer is
    // what callers test before asking fStats for a record.
    if (row < Grid->FirstDataRow() || row > Grid->LastDataRow()) return 0;
    return Grid->DataRow(row);
}

// The grid is rebuilt from nothing: shape first, then texts, then widths measured from those
// texts, and only then the stored view state and column widths. Moving the loading earlier would
// let the measured widths overwrite the stored ones.
void TChart6::fillSkipGrid() {
    const int H = fStats.Highest();
    btnNumber->hide();
    ShowNumberControls(false);
    peGraph1->hide();

    QFont boldHeading = Grid->FixedFont();
    boldHeading.setBold(true);
    QFont boldCell = Grid->CellFont();
    boldCell.setBold(true);
    const QFontMetrics heading(boldHeading), cell(Grid->CellFont()), bold(boldCell);
    const int headingHeight = heading.boundingRect(QStringLiteral("()")).height();
    const int cellHeight = cell.boundingRect(QStringLiteral("()")).height();

    Grid->BeginUpdate();
    // Sorting is dropped before filling, because the loop below writes number n to row n and
    // OnRawCompare relies on that order.
    Grid->ClearSort();
    Grid->SetRangeSelect(false);
    Grid->SetRowSelect(false);
    fHighlight = false;
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(2);
    Grid->SetColCount(tChart6Stats::kGridColumns);
    // The two extra rows are the heading and the Avg row. With a highest number of 49 there are 51
    // rows, the numbers in 1 to 49 and the footer in row 50.
    Grid->SetRowCount(H + 2);
    Grid->SetFooterRows(1);
    Grid->ClearCells();
    // The integer arithmetic runs from left to right. Heading height 12 and cell height 15 give
    // max(14, 15) = 15, and 15 * 4 / 3 = 20 pixels a row.
    Grid->SetDefaultRowHeight(std::max(headingHeight * 7 / 6, cellHeight) * 4 / 3);
    Grid->SetRowHeight(0, headingHeight * 8 / 6);

    Grid->SetCell(0, 0, QStringLiteral("##"));
    Grid->SetCell(1, 0, QStringLiteral("OUT"));
    for (int s = 0; s < tChart6Stats::kSkipColumns; ++s)
        Grid->SetCell(2 + s, 0, QString::number(s) + QLatin1Char(' '));
    Grid->SetCell(kBeyondCol, 0, QStringLiteral("Beyond 35"));

    for (int n = 1; n <= H; ++n) {
        const tSkipRecord& r = fStats.Record(n);
        QString number = NumberCellText(n, fPicks);
        if (number.contains(u'*'))
            number = QStringLiteral("<p align=\"center\"><b>") + number + QStringLiteral("</b></p>");
        Grid->SetCell(0, n, number);
        Grid->SetCell(1, n, QString::number(r.GamesOut));
        for (int s = 0; s < tChart6Stats::kSkipColumns; ++s) {
            const int c = fStats.Counter(n, s);
            QString text = c == 0 ? QStringLiteral("-") : QString::number(c);
            // This cell marks where the number stands now: at 3 games out it is skip column 3,
            // grid column 5. A number out longer than the last skip column gets no blue cell.
            if (s == r.GamesOut)
                text = QStringLiteral("<p align=\"right\"><font color=\"clBlue\"><b>") + text +
                       QStringLiteral("</b></font></p>");
            Grid->SetCell(2 + s, n, text);
        }
        Grid->SetCell(kBeyondCol, n, fStats.BeyondText(n));
    }
    const int footer = H + 1;
    Grid->SetCell(0, footer, QStringLiteral("Avg"));
    for (int col = 1; col < kBeyondCol; ++col)
        Grid->SetCell(col, footer, QString::number(fStats.ColumnAverage(col)));

    // Widths from the texts in bold; the number and games-out columns from fixed patterns.
    constexpr int kPad = 6;
    Grid->SetColWidth(0, heading.horizontalAdvance(QStringLiteral("####x")));
    Grid->SetColWidth(1, heading.horizontalAdvance(QStringLiteral("9OUT")));
    // Markup is stripped before measuring, or the tags would count as text. The bold font is used
    // for all cells, since it is the wider case and the blue cells use it.
    for (int col = 2; col < tChart6Stats::kGridColumns; ++col) {
        int w = heading.horizontalAdvance(Grid->Cell(col, 0));
        for (int row = 1; row <= footer; ++row)
            w = std::max(w, bold.horizontalAdvance(ui::MarkupToPlain(Grid->Cell(col, row))));
        Grid->SetColWidth(col, w + kPad);
    }
    Grid->EndUpdate();

    LoadViewStates(kSection);
    LoadColWidths();
    FitGridWidth();
    Grid->show();
    // The inner max keeps the upper limit from dropping below 1, which std::clamp requires. A
    // saved row of 60 with 49 numbers lands on row 49.
    Grid->SetCursor(2, std::clamp(SavedRow(), 1, std::max(1, H)));
    Grid->Invalidate();
}

void TChart6::GridClickCell(int col, int row) {
    (void)col;
    if (row == 0) {
        fHighlight = false;
        Grid->SetRowSelect(false);
        return;
    }
    if (row < Grid->FirstDataRow() || row > Grid->LastDataRow()) return;
    // A second click on the highlighted row removes the highlight. fHighlightRow is a row as
    // shown, not a number.
    if (fHighlight && row == fHighlightRow) {
        fHighlight = false;
        Grid->SetRowSelect(false);
        return;
    }
    fHighlight = true;
    fHighlightRow = row;
    Grid->SetRowSelect(true);
    Grid->SelectRows(row, row);
}

void TChart6::GridDblClickCell(int col, int row) {
    (void)col;
    // The number is noted before the tab changes, because changing the tab leads through
    // tabset1Changed and FillGrid to setUpGraph, which uses it up. A double click on the heading
    // or Avg row still opens the graph, at the number shown last.
    const int n = RowNumber(row);
    if (n > 0) fDblClicked = n;
    tabset1->setCurrentIndex(1);
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChart6::GridGridHint(int col, int row) const {
    if (!fFilled || !fStats.Computed() || col < 0 || col >= tChart6Stats::kGridColumns) return {};
    if (row == 0) return headingHint(col);
    if (row == Grid->RowCount() - 1) return footerHint(col);
    const int n = RowNumber(row);
    return n > 0 ? rowHint(col, n) : QString();
}

QString TChart6::headingHint(int col) const {
    const bool sorted = Grid->SortColumn() == col;
    if (col == 0)
        return QStringLiteral("Lottery Number") +
               (sorted ? QString()
                       : QStringLiteral("\r\rClick ## to sort the ") +
                             QStringLiteral("information back in Lotto Number order."));
    if (col == 1)
        return QStringLiteral("GAMES OUT: The number of drawings skipped (missed) since the last hit.") +
               (sorted ? QString()
                       : QStringLiteral("\r\rTIP: Click OUT to see which numbers ") +
                             QStringLiteral("are currently out the longest."));
    if (col == kBeyondCol)
        return QStringLiteral(
            "This column shows a list of games skipped greater than 35. If a number has hit more than once "
            "in this range, it will show with an x followed by the number of times.\n\nEx: 38x2 indicates "
            "that the number for the row hit twice when it was 38 games out.");
    return QStringLiteral("This column shows how many times each lotto number hit after ") +
           afterSkipping(col - 2) +
           (sorted ? QString()
                   : QStringLiteral("\r\rTIP: Click on this heading to see which ") +
                         QStringLiteral(
                             "numbers have done this the most. (Click again to reverse the sort to ") +
                         QStringLiteral("show low to high. Click ## to resort by lotto Numbers.)"));
}

QString TChart6::footerHint(int col) const {
    if (col == 0)
        return QStringLiteral("This row shows the average value of each column. Hold the mouse over a figure "
                              "to see more detailed column statistics.");
    if (col == kBeyondCol)
        return QStringLiteral("This column shows the \"over-35\" values for each lotto number.");
    const tChart6Stats::tColumnSpread spread = fStats.ColumnSpread(col);
    const QString what = col == 1 ? QStringLiteral("current Games Out")
                                  : Fmt(QStringLiteral("hits after skipping %d Games"), {col - 2});
    // The cast keeps the fraction that integer division would lose: a sum of 120 over 49 numbers
    // gives 2.4 and not 2. With no numbers the average is 0 and no division takes place.
    const double average = fStats.Highest() > 0 ? double(fStats.ColumnSum(col)) / fStats.Highest() : 0.0;
    return Fmt(QStringLiteral("Statistics for %s"), {what}) + QStringLiteral("\r") +
           Fmt(QStringLiteral("    Low  = %d"), {spread.low}) + QStringLiteral("\r") +
           Fmt(QStringLiteral("    Med  = %.1f"), {spread.median}) + QStringLiteral("\r") +
           Fmt(QStringLiteral("    Avg  = %.1f"), {average}) + QStringLiteral("\r") +
           Fmt(QStringLiteral("    High = %d"), {spread.high});
}

QString TChart6::rowHint(int col, int n) const {
    const tHvh* h = History();
    const tSkipRecord& r = fStats.Record(n);
    if (col == 0) {
        QString hint =
            Fmt(QStringLiteral("This row shows the number of times lotto number %.2d hit each time it "
                               "had skipped the number of drawings indicated by the column heading."),
                {n});
        // The marks are looked up in the same text the cell shows, so the hint explains a star or
        // a plus exactly when the cell carries one.
        const QString cell = ui::MarkupToPlain(NumberCellText(n, fPicks));
        if (cell.contains(u'*'))
            hint +=
                Fmt(QStringLiteral("\r\rThe asterick, \"*\", after the number identifies #%.2d as a Qindle "
                                   "Pick for chart 6."),
                    {n});
        if (cell.contains(u'+') && h)
            hint += Fmt(
                QStringLiteral("\r\rThe plus sign, \"+\", to the left of #%.2d indicates #%.2d hit in the "
                               "drawing after the end of the current range, drawing %d on %s"),
                {n, n, h->RangeLast() + 1, h->DrawingDateText(h->RangeLast() + 1)});
        return hint;
    }
    if (col == 1) {
        const int g = r.GamesOut;
        QString hint =
            Fmt(QStringLiteral("Lotto Number %.2d is currently \"OUT\" %d drawing%s, "), {n, g, PluralS(g)});
        if (g == 0) return hint + QStringLiteral("i.e. it was drawn in the last drawing.");
        // For one game out the count is left out, giving "the last drawing."; for three it reads
        // "the last 3 drawings."
        return hint + Fmt(QStringLiteral("i.e. it skipped (was not drawn in) the last%s drawing%s."),
                          {g == 1 ? QString() : QStringLiteral(" ") + QString::number(g), PluralS(g)});
    }
    if (col == kBeyondCol) {
        const QString items = fStats.BeyondText(n);
        if (items.isEmpty())
            return Fmt(QStringLiteral("#%.2d has not hit when out more than 35 games."), {n});
        const int hits = fStats.BeyondHits(n);
        return Fmt(QStringLiteral("#%.2d hit %d time%s when out more than 35 games%s."),
                   {n, hits, PluralS(hits), fStats.BeyondRepeats(n)}) +
               QStringLiteral("\n\n") + items;
    }
    const int s = col - 2;
    const int c = fStats.Counter(n, s);
    QString hint =
        Fmt(QStringLiteral("#%.2d "), {n}) +
        (c == 0 ? QStringLiteral("has never hit") : Fmt(QStringLiteral("hit %d time%s "), {c, PluralS(c)})) +
        Fmt(QStringLiteral(" after %s"),
            {s == 0 ? QStringLiteral("hitting in the previous drawing.")
                    : Fmt(QStringLiteral("skipping %d drawing%s."), {s, PluralS(s)})});
    // ExpectedHits and AverageSkip are kept in hundredths. An ExpectedHits of 1000 means 10.0, so
    // 12 hits make a ratio of 120.0%; with nothing expected the ratio is shown as 0.
    const double expected = r.ExpectedHits / 100.0;
    hint +=
        QStringLiteral("\r\r") +
        Fmt(QStringLiteral("Currently Out:  %d;  Hits:  %d;  Hit ratio:  %5.1f%%\rPrevious Skip: %d;  Avg: "
                           "%5.1f%%;  Median: %d"),
            {r.GamesOut, r.Hits, expected > 0 ? 100.0 * r.Hits / expected : 0.0, r.LastSkip,
             r.AverageSkip / 100.0, r.Median});
    if (s == r.GamesOut)
        hint += QStringLiteral("\r\r") + QStringLiteral("This cell is bold and blue to show that ") +
                Fmt(QStringLiteral("#%.2d is currently out %d game%s and "), {n, s, PluralS(s)}) +
                (c == 0 ? QStringLiteral("never hit at this point in the past.")
                        : Fmt(QStringLiteral("hit %d time%s at this point in the past."), {c, PluralS(c)}));
    return hint + QStringLiteral("\r\r") + QStringLiteral("Double-Click to see the graph for #") +
           TwoDigitText(n) + QStringLiteral(".");
}

// ---- The one-number graph ---------------------------------------------------------------------------------

void TChart6::setUpGraph() {
    Grid->hide();
    ShowGraphControls(false);
    peGraph1->show();
    ShowNumberControls(true);
    const tHvh* h = History();
    const QString game = h ? h->GameName() : QString();
    ui::GraphModel& m = peGraph1->Model();
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles(
        {NoticeSubtitle(QStringLiteral(" Use Up/Down keys or vertical scrollbar to see other numbers"))});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Hits"), false, 0, 0, 1});
    m.SetPointAxisTitle(QStringLiteral("Drawings Skipped"));
    m.SetPlotMethod(ui::PlotMethod::Bar);
    m.SetQuickStyle(4);
    m.SetScrollingSubsets(true);
    m.SetUprightPointLabels(true);
    // One subset is added per number in rising order, so subset index n - 1 belongs to number n.
    // showNumber and peGraph1VertScroll both convert by that rule.
    for (int n = 1; n <= fStats.Highest(); ++n) {
        ui::GraphSeries subset{Fmt(QStringLiteral("Skips for #%.2d in %s."), {n, game}),
                               {},
                               ui::ColorFromTColor(0xFF0000),
                               std::nullopt,
                               0};
        // The graph asks for skips up to 60 while the grid's columns stop at 35, so Counter has to
        // answer for the longer skips too.
        for (int j = 0; j < kGraphPoints; ++j)
            subset.values << fStats.Counter(n, j);
        m.AddSeries(subset);
    }
    static const char* const captions[9] = {
        "Lotto Number:", "Games Out:", "Average Skips:", "Median Skips:", "Out/Avg Skips:",
        "Longest Skip:", "Last Skip:", "Hits:",          "Expected Hits:"};
    m.SetTableRows(9);
    for (int i = 0; i < 9; ++i)
        m.SetTableText(i, 0, QString::fromLatin1(captions[i]));
    // A number double-clicked in the grid wins once and is then cleared; later visits to the tab
    // return to the number shown last.
    const int n = fDblClicked > 0 ? fDblClicked : fLastShown;
    fDblClicked = 0;
    showNumber(std::clamp(n, 1, std::max(1, fStats.Highest())));
}

void TChart6::showNumber(int n) {
    // fLastShown is set before the graph is touched, because peGraph1VertScroll compares against
    // it: a scroll report for this same number then ends there and does not draw again.
    fLastShown = n;
    SetShownNumber(n);
    const tSkipRecord& r = fStats.Record(n);
    const tHvh* h = History();
    ui::GraphModel& m = peGraph1->Model();
    m.ClearAnnotations();
    QStringList labels;
    for (int j = 0; j < kGraphPoints; ++j) {
        const int c = fStats.Counter(n, j);
        if (c > 0) m.AddAnnotation(ui::GraphAnnotation{0, double(j), double(c), QString::number(c)});
        // The point at which the number stands now gets a trailing #, so 7 games out is labelled
        // "07#".
        labels << Fmt(j == r.GamesOut ? QStringLiteral("%.2d#") : QStringLiteral("%.2d"), {j});
    }
    m.SetPointLabels(labels);
    // The values follow the order of the captions in setUpGraph, row by row. The scales differ:
    // AverageSkip and ExpectedHits are in hundredths, OutAverage in tenths, so an AverageSkip of
    // 740 prints as 7.4 and an OutAverage of 15 as 1.5.
    const QString values[9] = {TwoDigitText(n),
                               QString::number(r.GamesOut),
                               Fmt(QStringLiteral("%.1f"), {r.AverageSkip / 100.0}),
                               QString::number(r.Median),
                               Fmt(QStringLiteral("%.1f"), {r.OutAverage / 10.0}),
                               QString::number(r.Longest),
                               QString::number(r.LastSkip),
                               QString::number(r.Hits),
                               Fmt(QStringLiteral("%.0f"), {r.ExpectedHits / 100.0})};
    for (int i = 0; i < 9; ++i)
        m.SetTableText(i, 1, values[i]);
    m.SetPointAxisTitle(Fmt(QStringLiteral("Skips for #%.2d in %s."), {n, h ? h->GameName() : QString()}));
    peGraph1->SetShownSubset(n - 1);
    peGraph1->Redraw();
}

void TChart6::NumberChosen(int n) {
    // The graph has no subset for 0 (a game numbered from 0): it stays on its number.
    if (n < 1 || n > fStats.Highest()) {
        // The number control may already show the refused value, so it is set back to the number
        // on the graph.
        SetShownNumber(fLastShown);
        return;
    }
    if (tabset1->currentIndex() == 1) showNumber(n);
}

void TChart6::peGraph1VertScroll(int subset) {
    if (subset + 1 != fLastShown) showNumber(subset + 1);
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChart6::PrintChart(std::uint8_t showDialog) {
    // showDialog matters for the grid only; the graph's print call takes no such choice.
    if (tabset1->currentIndex() == 0)
        PrintGridTab(ReportTitle(QStringLiteral("6. %s Belzane Chart\u00AE")), QStringLiteral("6"), false,
                     showDialog != 0);
    else
        PrintGraphTab();
}
