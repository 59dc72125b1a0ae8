// Chart 3: the statistics grid, its sorting, hints and footer, graphs 3a and 3b, picks and printing.
#include "fmChart3.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqFiles.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

namespace {

// The constructor runs during static initialisation, before any QApplication exists, so it is
// given a function that makes the chart rather than a chart: a QWidget cannot be built that early.
// The number 3 is the same one FormCreate passes to SetTabsetTag.
const tChartRegistration registration(3, [] { return new TChart3; });

const QString kSection = QStringLiteral("chart3");

// The two ends of the gradient behind the sorted column's heading. Direction 1 runs from kSortFrom
// to kSortTo, direction -1 the other way round, so the heading shows the direction as well as the
// column.
constexpr std::uint32_t kSortFrom = 0xFF9191;
constexpr std::uint32_t kSortTo = 0x00FFFF;

// The grid column each axis of graph 3b sorts by: Total Hits, Games Out, Average, Median, Longest Skip.
constexpr int kAxisColumns[5] = {11, 1, 7, 8, 3};

// These texts are only measured, never drawn: FillGrid takes their width in the heading font as
// the least width of each column, and the trailing # signs leave some air. The caller must keep
// col within 0..kColumns-1, as the index is not checked.
QString headingTemplate(int col) {
    static const char* const t[tChart3Stats::kColumns] = {
        "#####", "Out#", "Out/Med#", "Longest#",   "L10##", "L5##",      "Last#",
        "Avg#",  "Med#", "Std Dev#", "Exp Hits##", "Hits#", "Hit Ratio#"};
    return QString::fromLatin1(t[col]);
}

// Widest text expected in a data cell, again only for measuring. The count columns grow with the
// history: 1250 drawings have four digits, so count becomes six # signs, and columns 10 and 11 get
// seven. A negative count is taken as 0, which keeps a minus sign from being counted as a digit.
QString dataTemplate(int col, int drawingCount) {
    const QString count =
        QString(QString::number(std::max(drawingCount, 0)).size(), QLatin1Char('#')) + QStringLiteral("##");
    switch (col) {
    case 0:
        // Leaves room for the peek-ahead plus, two digits and the pick mark, with one character to
        // spare.
        return QStringLiteral("+##*#");
    case 1:
    case 3:
    case 6:
        return count;
    case 2:
        return QStringLiteral("###.#");
    case 4:
    case 5:
        return QStringLiteral("#####");
    case 7:
        return QStringLiteral("####.#");
    case 8:
    case 9:
        return QStringLiteral("###.##");
    case 10:
    case 11:
        return count + QLatin1Char('#');
    default:
        return QStringLiteral("999.9%");
    }
}

// Cell texts may carry markup and padding blanks; graph labels and hints need the bare text, so
// the markup goes first and the blanks around what remains go after it.
QString trimmed(const QString& text) {
    return ui::MarkupToPlain(text).trimmed();
}

} // namespace

// Adds the two ratio actions to the shared popup menu and hangs this chart's behaviour on the
// base's grid and graph. Nothing is computed here: tabs, settings and figures wait for FormCreate,
// and displayText returns blanks until Recalc has run.
TChart3::TChart3() {
    acSPOrig = new QAction(QStringLiteral("Use Out/Avg (original)"), this);
    acSPOrig->setObjectName(QStringLiteral("acSPOrig"));
    acSPOutMed = new QAction(QStringLiteral("Use Out/Med"), this);
    acSPOutMed->setObjectName(QStringLiteral("acSPOutMed"));
    // The two actions form no QActionGroup; SetUseOutMedian keeps exactly one of them checked.
    // Clicking the one already checked makes Qt uncheck it first, and the handler then checks it
    // again. setChecked does not emit triggered, so the handlers cannot call each other.
    for (QAction* a : {acSPOrig, acSPOutMed})
        a->setCheckable(true);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acSPOutMed);
    PopupMenu1->addAction(acSPOrig);

    connect(acSPOrig, &QAction::triggered, this, [this] {
        SetUseOutMedian(false);
        Recalc();
    });
    connect(acSPOutMed, &QAction::triggered, this, [this] {
        SetUseOutMedian(true);
        Recalc();
    });
    // The grid asks for each text when it needs it, so a new sort order or new figures need only
    // an Invalidate, with no copying of cells.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = displayText(col, row); };
    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        return row == 0 || col == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (row != 0 || col != fSortColumn) return;
        look.background = ui::ColorFromTColor(fSortDirection > 0 ? kSortFrom : kSortTo);
        look.gradientTo = ui::ColorFromTColor(fSortDirection > 0 ? kSortTo : kSortFrom);
    };
    Grid->OnGetHint = [this](int col, int row) { return GridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) {
        GridClickCell(col, row, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    };
    // Opens for number rows only: the number column, the heading and rows past the row map are
    // ignored. The row has to go through RowNumber, since after sorting row 5 seldom holds number
    // 5.
    Grid->OnDblClickCell = [this](int col, int row) {
        if (col < 1 || row < 1 || row > int(fRowMap.size())) return;
        ShowHitWithCell(TwoDigitText(RowNumber(row)), 1, false);
    };
    // Plain Left and Right move the sort to the neighbouring column and wrap at the ends. Adding
    // kColumns before the remainder keeps it from going negative: with 13 columns, Left from
    // column 0 gives (0 - 1 + 13) % 13 = 12. With Ctrl held the arrows fall through to
    // GridKeyDown, which uses them for column widths.
    Grid->OnKeyDown = [this](QKeyEvent* e) {
        const bool arrow = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
        if (Grid->isVisible() && arrow && !(e->modifiers() & Qt::ControlModifier)) {
            const int step = e->key() == Qt::Key_Left ? -1 : 1;
            GridClickCell((fSortColumn + step + tChart3Stats::kColumns) % tChart3Stats::kColumns, 0, false);
            return true;
        }
        return GridKeyDown(e);
    };
    connect(peGraph1, &ui::Graph::axisTitleClicked, this, [this](int axis) { GraphYAxisClick(axis); });
    connect(peGraph1, &ui::Graph::pointTitleClicked, this, [this] { GraphXAxisClick(); });
}

// ---- Creation -----------------------------------------------------------------------------------------

void TChart3::FormCreate() {
    setProperty("helpContext", 10301);
    // Adding the first tab to an empty QTabBar makes it current and signals a change. Without
    // unhooking, tabset1Changed would run before there are figures to show, so the hook stays off
    // until everything below is in place.
    HookTabChange(false);
    SetTabsetTag(3);
    TChartForm::FormCreate();
    // Set after the base creation, because that step chooses a section of its own.
    SetSection(kSection);
    tabset1->addTab(QStringLiteral("3. Tallisk\u2122"));
    tabset1->addTab(QStringLiteral("3a. - Total Hits Graph"));
    // In a tab caption a single & marks a shortcut letter, so it is doubled to show one ampersand.
    tabset1->addTab(QStringLiteral("3b. - Hits, Games Out && Skips Graph"));
    tabset1->setFocusPolicy(Qt::TabFocus);
    // Sort column and direction must be set before Recalc below, which sorts the rows by them.
    fSortColumn = 0;
    fSortDirection = 1;
    tConfigData* cfg = ConfigData();
    // The mode must be known before the first Recalc. Going through the setter also checks the
    // right menu action; without a settings object the median is used.
    SetUseOutMedian(cfg ? cfg->GetBool(kSection, QStringLiteral("UseOutMedian"), true) : true);
    fDataReady = false;
    Recalc();
    tabset1->setCurrentIndex(0);
    // Setting the index does not lead to showTab while the hook is off, so the first tab is shown
    // by an explicit call.
    showTab(0);
    HookTabChange(true);
    // Until this is set SaveViewSettings does nothing, so a chart that is still being built cannot
    // overwrite the stored choices.
    fCreated = true;
    // The widths set while building are the chart's own, not the user's, so they must not count as
    // changed.
    SetColWidthsChanged(false);
}

// A tab change saves the tab being left; the tab still shown at closing is saved here. It has to
// come first, as it reads the grid and graph and the base teardown must run last.
void TChart3::FormDestroy() {
    SaveViewSettings();
    TChartForm::FormDestroy();
}

// Switches the mode, the check marks and the stored setting, and repaints the grid, but recomputes
// nothing. Picks, row order and graph stay as they were until Recalc, so a caller that changes the
// mode has to call that next.
void TChart3::SetUseOutMedian(bool on) {
    fStats.SetUseOutMedian(on);
    acSPOutMed->setChecked(on);
    acSPOrig->setChecked(!on);
    if (tConfigData* cfg = ConfigData()) cfg->SetBool(kSection, QStringLiteral("UseOutMedian"), on, true);
    Grid->Invalidate();
}

// ---- Recomputation --------------------------------------------------------------------------------------

void TChart3::Recalc() {
    // Each step feeds the next: picks are computed from the fresh statistics, the grid takes its
    // row count from them, and the graph plots the numbers in the order SortRows leaves in
    // fRowMap. Without a history nothing is touched and the earlier figures stay.
    tHvh* h = History();
    if (!h) return;
    fStats.Recalc(*h);
    fStats.ComputePicks(*h, fPicks);
    StoreQindlePicks('3', fPicks);
    ShowPicksCount(fPicks);

    fDataReady = true;
    FillGrid();
    SortRows();
    ShowGraph();
}

// Sizes the grid for the current game and figures; it writes no cell text. It needs up-to-date
// statistics, so Recalc calls it after them, and before SortRows.
void TChart3::FillGrid() {
    TChartForm::FillGrid();
    const int H = fStats.Highest();
    Grid->BeginUpdate();
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetColCount(tChart3Stats::kColumns);
    // One heading row, one row for each number and one footer: a highest number of 49 gives 51
    // rows, with the footer at row 50.
    Grid->SetRowCount(H + 2);
    Grid->SetFooterRows(1);
    // Rows are a third taller than the text. Multiplying before dividing keeps the integer result
    // close: a height of 15 gives 15 * 4 / 3 = 20.
    Grid->SetDefaultRowHeight(QFontMetrics(Grid->CellFont()).boundingRect(QStringLiteral("Wg")).height() * 4 /
                              3);
    Grid->EndUpdate();

    // Kept as soon as the user changes them, so a recomputation keeps them too.
    LoadViewStates(kSection);

    const QFontMetrics heading(Grid->FixedFont());
    QFont boldFont = Grid->CellFont();
    boldFont.setBold(true);
    const QFontMetrics cell(Grid->CellFont()), bold(boldFont);
    const int count = History() ? History()->DrawingCount() : 0;
    int total = 0;
    Grid->BeginUpdate();
    for (int c = 0; c < tChart3Stats::kColumns; ++c) {
        const QString data = dataTemplate(c, count);
        // The wider of heading and data sets the column, each measured in its own font. The number
        // column is measured in bold so that bold numbers fit as well.
        int w = std::max(heading.horizontalAdvance(headingTemplate(c)),
                         (c == 0 ? bold : cell).horizontalAdvance(data));
        if (c == tChart3Stats::kColumns - 1) w += cell.horizontalAdvance(QLatin1Char('#'));
        Grid->SetColWidth(c, w);
        // The extra pixel stands for the line between columns: 13 columns of 40 pixels come to 13
        // * 41 = 533.
        total += w + 1;
    }
    Grid->EndUpdate();
    // Stored widths replace the measured ones, so the sum made above no longer holds and is taken
    // again from the grid.
    if (LoadColWidths()) {
        total = 0;
        for (int c = 0; c < tChart3Stats::kColumns; ++c)
            total += Grid->ColWidth(c) + 1;
    }
    // No wider than the screen: a wider grid scrolls.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int wanted = std::min(total + style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2,
                                s ? s->availableGeometry().width() : 1280);
    // The window is only ever widened here, so a recomputation never shrinks one the user has made
    // larger.
    if (width() < wanted) resize(wanted, height());
    // The outer max keeps the cursor off the heading even when there are no data rows. The saved
    // row is a position, not a number: after another sort the same row may hold a different
    // lottery number.
    Grid->SetCursor(1, std::max(1, std::min(SavedRow(), Grid->LastDataRow())));
    Grid->Invalidate();
}

// fRowMap alone carries the sort order; the figures in fStats are not moved. The graph copies the
// order when it is built, so callers follow this with ShowGraph.
void TChart3::SortRows() {
    fRowMap = fStats.SortedNumbers(fSortColumn, fSortDirection);
    Grid->Invalidate();
}

// Row 1 is the first entry of the map. The heading and rows past the map give 0, which callers
// take to mean that the row has no number.
int TChart3::RowNumber(int row) const {
    return row >= 1 && row <= int(fRowMap.size()) ? fRowMap[std::size_t(row - 1)] : 0;
}

// Supplies this chart's picks and the peek-ahead state. It hides the base's two-argument function
// of the same name, so unqualified calls in this class come here.
QString TChart3::NumberCellText(int n) const {
    return tChart3Stats::NumberCellText(n, fPicks, PeekAheadHolds(n));
}

QString TChart3::displayText(int col, int row) const {
    if (!fDataReady || col < 0 || col >= tChart3Stats::kColumns) return {};
    if (row == 0) return tChart3Stats::Heading(col, UseOutMedian());
    // The footer is tested before RowNumber, which would find no number for it and leave the row
    // blank.
    if (row == Grid->RowCount() - 1) return fStats.FooterText(col);
    const int n = RowNumber(row);
    if (n == 0) return {};
    return col == 0 ? NumberCellText(n) : fStats.CellText(col, n);
}

// ---- Sorting --------------------------------------------------------------------------------------------

void TChart3::GridClickCell(int col, int row, bool shift) {
    // Only headings sort. A click on the sorted column reverses it, unless Shift is held, which
    // keeps the direction. Another column starts at direction 1 if it is the number column and at
    // -1 otherwise: a first click on Hits gives -1, a second gives 1. Shift makes no difference on
    // a new column.
    if (row != 0 || col < 0 || col >= tChart3Stats::kColumns) return;
    if (col == fSortColumn) {
        if (!shift) fSortDirection = -fSortDirection;
    } else {
        fSortColumn = col;
        fSortDirection = col == 0 ? 1 : -1;
    }
    SortRows();
    ShowGraph();
}

void TChart3::GraphYAxisClick(int axis) {
    // The check protects the lookup in kAxisColumns; axis 4, for example, sorts by column 3.
    // Unlike a heading click, a new column starts at direction 1 here, and a second click on the
    // same axis title reverses it.
    if (axis < 0 || axis > 4) return;
    const int col = kAxisColumns[axis];
    if (col == fSortColumn) {
        fSortDirection = -fSortDirection;
    } else {
        fSortColumn = col;
        fSortDirection = 1;
    }
    SortRows();
    ShowGraph();
}

// The captions below the points are lottery numbers, so this click returns to number order, and
// reverses it when it is already in use.
void TChart3::GraphXAxisClick() {
    if (fSortColumn != 0) {
        fSortColumn = 0;
        fSortDirection = 1;
    } else {
        fSortDirection = -fSortDirection;
    }
    SortRows();
    ShowGraph();
}

// The base runs first so that the label is placed against the buttons' final position and is not
// moved again by the base afterwards.
void TChart3::resizeEvent(QResizeEvent* event) {
    TChartForm::resizeEvent(event);
    // This chart keeps its picks count 2 pixels left of the range buttons.
    lbPicks->move(btnRangeDown->x() - lbPicks->width() - 2, lbPicks->y());
}

// ---- Tabs and view settings -------------------------------------------------------------------------------

void TChart3::showTab(int tab) {
    // SetShownTab records the tab for the next SaveViewSettings, while ShowGraph reads the tab bar
    // itself. The bar must therefore already stand on this tab when the method is called.
    Grid->setVisible(tab == 0);
    ShowGraphControls(tab > 0);
    SetShownTab(tab);
    ShowGraph();
}

// Saving comes first: the bar already stands on the new tab, but ShownTab still names the old one
// and the graph still has its grid lines. After showTab the old tab's choices could no longer be
// read.
void TChart3::tabset1Changed() {
    SaveViewSettings();
    showTab(tabset1->currentIndex());
}

void TChart3::SaveViewSettings() {
    // Saves the choices of the shown tab only, as the two graphs share one graph control. Nothing
    // is saved during creation or before a tab has been shown.
    tConfigData* cfg = ConfigData();
    if (!fCreated || ShownTab() < 0 || !cfg) return;
    switch (ShownTab()) {
    case 0:
        SaveViewStates(kSection);
        break;
    case 1:
        // Key and default must match those BuildGraph3a reads with, and likewise for graph 3b
        // below, whose default is 2 rather than 0.
        cfg->SetInteger(QStringLiteral("graph3a"), QStringLiteral("graphlines3a"), GraphGridLines(), 0);
        break;
    case 2:
        cfg->SetInteger(QStringLiteral("graph3b"), QStringLiteral("graphlines3b"), GraphGridLines(), 2);
        break;
    default:
        break;
    }
}

// ---- Graphs ---------------------------------------------------------------------------------------------

QString TChart3::BonusModeSuffix() const {
    // Each suffix begins with a blank because it is joined straight onto "Lotto Number" in the
    // axis title. Other modes, or no history, add nothing.
    const tHvh* h = History();
    if (!h) return {};
    switch (h->BonusMode()) {
    case bmIncluded:
        return QStringLiteral(" (including %1)").arg(h->BonusCaption());
    case bmLeftOut:
        return QStringLiteral(" (without %1)").arg(h->BonusCaption());
    case bmBonusOnly:
        return QStringLiteral(" (%1 ONLY)").arg(h->BonusCaption());
    default:
        return {};
    }
}

QString TChart3::SortCaption() const {
    if (fSortColumn == 0) return QStringLiteral("Sorted by Lottery Number");
    return QStringLiteral("Sorted by ") + tChart3Stats::Heading(fSortColumn, UseOutMedian());
}

void TChart3::ShowGraph() {
    // On the grid tab this returns at once, so the sorting methods and Recalc can call it without
    // checking the tab. On a graph tab the model is emptied and rebuilt in full, and the graph
    // takes the keyboard focus.
    const int tab = tabset1->currentIndex();
    if (tab != 1 && tab != 2) return;
    peGraph1->Model().Clear();
    if (tab == 1)
        BuildGraph3a();
    else
        BuildGraph3b();
    peGraph1->Redraw();
    peGraph1->setFocus();
}

void TChart3::BuildGraph3a() {
    ui::GraphModel& m = peGraph1->Model();
    const tHvh* h = History();
    tConfigData* cfg = ConfigData();
    SetGraphTitle(QStringLiteral("Chart 3A - Total Hits Graph"));
    m.SetTitle(GraphTitle());
    const QString notice = cfg ? cfg->NoticeText : QString();
    m.SetSubtitles({Fmt(QStringLiteral("%s||%s (V* %s)"), {SortCaption(), notice, ExeVersionText()})});
    ui::GraphSeries hits{QStringLiteral("Hits"), {}, ui::ColorFromTColor(0x00FFFF), ui::PlotMethod::Bar, 0};
    ui::GraphSeries expected{
        QStringLiteral("Expected Hits"), {}, ui::ColorFromTColor(0xFF0000), ui::PlotMethod::Line, 0};
    hits.method.reset(); // the plot buttons change the hits series
    // Each rebuild starts again with bars for the hits; the expected hits keep their own line
    // method.
    m.SetPlotMethod(ui::PlotMethod::Bar);
    QStringList labels;
    // Point i is the i-th number in sort order, not number i: with a map starting 17, 4 the first
    // point is number 17. Values, labels and annotations are added in the same pass so that they
    // stay in step.
    for (std::size_t i = 0; i < fRowMap.size(); ++i) {
        const int n = fRowMap[i];
        hits.values << fStats.Hits(n);
        expected.values << fStats.ExpectedHits(n);
        labels << trimmed(NumberCellText(n));
        m.AddAnnotation(
            ui::GraphAnnotation{0, double(i), double(fStats.Hits(n)), QString::number(fStats.Hits(n))});
    }
    m.AddSeries(hits);
    m.AddSeries(expected);
    m.SetPointLabels(labels);
    m.SetAxis(0, ui::GraphAxis{Fmt(QStringLiteral("Number of Hits in drawings %d to %d"),
                                   {h ? h->RangeFirst() : 0, h ? h->RangeLast() : 0}),
                               false, 0, 0, 1});
    m.SetPointAxisTitle(
        Fmt(QStringLiteral("%s Lotto Number%s"), {h ? h->GameName() : QString(), BonusModeSuffix()}));
    m.SetGridLines(cfg ? cfg->GetInteger(QStringLiteral("graph3a"), QStringLiteral("graphlines3a"), 0) : 0);
}

void TChart3::BuildGraph3b() {
    // Five series, each on its own axis. The axis index picks the title, values, range and factor
    // here and the column in kAxisColumns, so all of these lists must keep the same order or a
    // click on an axis title sorts by the wrong column.
    ui::GraphModel& m = peGraph1->Model();
    tConfigData* cfg = ConfigData();
    SetGraphTitle(QStringLiteral("Chart 3B - Hits, Out, Skips Graph"));
    m.SetTitle(QStringLiteral("Chart 3B - Hits, Games Out & Skips Graphs"));
    m.SetSubtitles({Fmt(QStringLiteral("%s|%s|%s"), {SortCaption(), cfg ? cfg->RangeCaption() : QString(),
                                                     cfg ? cfg->NoticeText : QString()})});
    m.SetPlotMethod(ui::PlotMethod::Bar);
    static const char* const titles[5] = {"Total Hits", "Games Out", "Average Skips", "Median Skips",
                                          "Longest Skip"};
    QVector<double> values[5];
    QStringList labels;
    for (int n : fRowMap) {
        values[0] << fStats.Hits(n);
        values[1] << fStats.GamesOut(n);
        values[2] << fStats.AverageSkip(n);
        values[3] << fStats.MedianSkip(n);
        values[4] << fStats.LongestSkip(n);
        labels << trimmed(NumberCellText(n));
    }
    // Lowest and highest value over all the given axes. The first flag keeps the starting zeros
    // out of the result: values 5 and 8 give 5 to 8, not 0 to 8. With no values it returns 0 and
    // 0.
    auto lowHigh = [&](std::initializer_list<int> axes) {
        double lo = 0, hi = 0;
        bool first = true;
        for (int a : axes)
            for (double v : values[a]) {
                lo = first ? v : std::min(lo, v);
                hi = first ? v : std::max(hi, v);
                first = false;
            }
        return std::pair<double, double>(lo, hi);
    };
    // Games out and longest skip share one range, as do average and median skip, so bars of equal
    // height in a pair mean about the same value. Total hits has a range of its own.
    const std::pair<double, double> ranges[5] = {lowHigh({0}), lowHigh({1, 4}), lowHigh({2, 3}),
                                                 lowHigh({2, 3}), lowHigh({1, 4})};
    const double factors[5] = {1.1, 1.1, 1.3, 1.3, 1.1};
    for (int a = 0; a < 5; ++a) {
        ui::GraphSeries s{QString::fromLatin1(titles[a]), values[a], QColor(), std::nullopt, a};
        if (a == 0) s.color = ui::ColorFromTColor(0x00FFFF);
        if (a == 1) s.color = ui::ColorFromTColor(0xFF0000);
        m.AddSeries(s);
        // Leaves room below and above the values: 12 to 42 with factor 1.1 becomes floor(10.8) =
        // 10 to floor(46.2) = 46.
        const double lo = std::floor(0.9 * ranges[a].first);
        double hi = std::floor(factors[a] * ranges[a].second);
        // When all values are 0 both ends come out as 0; this gives the axis a height of 1 instead
        // of none.
        if (hi <= lo) hi = lo + 1;
        m.SetAxis(a, ui::GraphAxis{QString::fromLatin1(titles[a]), true, lo, hi, 1});
        for (int i = 0; i < values[a].size(); ++i)
            m.AddAnnotation(ui::GraphAnnotation{a, double(i), values[a][i],
                                                Fmt(QStringLiteral("%3.0f"), {values[a][i]})});
    }
    m.SetPointLabels(labels);
    m.SetGridLines(cfg ? cfg->GetInteger(QStringLiteral("graph3b"), QStringLiteral("graphlines3b"), 2) : 2);
    peGraph1->setToolTip(
        QStringLiteral("Right click to change visual options.\nClick left graph titles to sort "
                       "low graphs.\nClick bottom center caption to sort by number."));
}

// ---- Hints ----------------------------------------------------------------------------------------------

QString TChart3::GridHint(int col, int row) const {
    // Answers in three parts: heading, footer, then number rows. The footer is handled before
    // RowNumber is asked, because it has no number either.
    const tHvh* h = History();
    if (!h || !h->IsLoaded() || !isVisible() || col < 0 || col >= tChart3Stats::kColumns) return {};
    const bool median = UseOutMedian();
    const QString medianWord = median ? QStringLiteral("MEDIAN") : QStringLiteral("AVERAGE");
    if (row == 0) {
        static const char* const hints[tChart3Stats::kColumns] = {
            "Lottery number for that row of the chart.",
            "the number of drawings were missed or \"skipped\" since the Lottery number was last drawn.",
            "",
            "The longest skip period.",
            "The number of times this number hit in the past 10 drawings.",
            "The number of times this number hit in the past 5 drawings.",
            "The number of games skipped before the previous drawing.",
            "The AVERAGE of all skip periods for the number.",
            "The MEDIAN or middle value of the skip periods. Half of the hits for were less than this value "
            "and "
            "half longer.",
            "The standard deviation of the skips for each number.",
            "Expected hits is the number of hits there would be if each number was drawn exactly the same "
            "number "
            "of times.\r\rThis is the number of drawings in which the number was available divided by the "
            "number of numbers in each drawing.",
            "The total number of hits for a number in the current range.",
            "The Ratio of actual to expected hits. 100% is exactly on the expected value."};
        // Column 2 has an empty entry in the table because its text depends on the mode.
        QString hint = col == 2 ? QStringLiteral("Current games OUT divided by the ") + medianWord +
                                      QStringLiteral(" value.")
                                : QString::fromLatin1(hints[col]);
        if (col == 8 || (col == 2 && median))
            hint += QStringLiteral(
                " If the median values are all zero, check the first column in chart 6. In some games like "
                "All-Or-Nothing games, the numbers repeat more than half their total hits and so the median "
                "ends up zero.");
        return hint;
    }
    // The hint quotes the text shown in the cell, so both have the same rounding.
    const QString value = trimmed(Grid->DisplayText(col, row));
    if (row == Grid->RowCount() - 1) {
        static const char* const footer[tChart3Stats::kColumns] = {
            "",
            "The average OUT is %s",
            "",
            "The average LONGEST SKIP is %s",
            "The average hits in LAST 10 GAMES is %s",
            "The average hits in LAST 5 GAMES is %s",
            "The average LAST HIT is %s",
            "The average AVERAGE is %s",
            "The average MEDIAN is %s",
            "The average STANDAD DEVIATION is %s",
            "The average EXPECTED HITS is %s",
            "The average TOTAl HITS is %s",
            "The average HIT RATIO is always going to be 100%"};
        if (col == 2) return Fmt(QStringLiteral("The average OUT/%s is %s"), {medianWord, value});
        // Returned as it stands, since this text takes no value and ends in a percent sign that
        // Fmt would read as the start of a format.
        if (col == 12) return QString::fromLatin1(footer[col]);
        return col == 0 ? QString() : Fmt(QLatin1String(footer[col]), {value});
    }
    const int n = RowNumber(row);
    if (n == 0) return QStringLiteral("This number is not being used.");
    const bool plus = PeekAheadHolds(n);
    const QString number = (plus ? QStringLiteral("+") : QString()) + TwoDigitText(n);
    const QString s = ParseLooseInteger(value) == 1 ? QString() : QStringLiteral("s");
    switch (col) {
    case 0: {
        QString hint = Fmt(QStringLiteral("This row contains the information for lottery number %.2d."), {n});
        if (plus)
            hint +=
                Fmt(QStringLiteral(" The plus sign indicates #%.2d hit in the drawing immediately after the "
                                   "last draw in the current range (Draw #%d)."),
                    {n, h->RangeLast() + 1});
        // The flags are indexed by lottery number, not by row, and the size is checked first
        // because the list may be shorter than the number.
        if (n < int(fPicks.flags.size()) && fPicks.flags[std::size_t(n)])
            hint += Fmt(
                QStringLiteral("\r\rThe * indicates number #%.2d is a Qindle Pick number for Chart 3"), {n});
        return hint;
    }
    case 1: {
        const int out = fStats.GamesOut(n);
        QString as;
        if (h->BonusMode() == bmBonusOnly) {
            QString caption = h->BonusCaption();
            // Adds the word only when the caption lacks it: "Bonus" becomes "as a Bonus number ".
            // The closing blank is needed because the sentence below continues directly with "in
            // draw".
            if (!caption.contains(QStringLiteral("number"), Qt::CaseInsensitive))
                caption += QStringLiteral(" number");
            as = QStringLiteral("as a ") + caption + QStringLiteral(" ");
        }
        // Games out counts back from the end of the range: with the last drawing 500 and 3 games
        // out, the hit was in drawing 497; 0 means the last drawing itself.
        const int draw = h->RangeLast() - out;
        const QString date =
            QLocale().toString(h->DrawingDate(draw), QStringLiteral("MMMM d, yyyy")) + QStringLiteral(".");
        return Fmt(
            QStringLiteral("Lottery Number %s is currently %s game%s OUT.\nIt last hit %sin draw #%d on %s"),
            {number, value, out == 1 ? QString() : QStringLiteral("s"), as, draw, date});
    }
    case 2:
        return Fmt(QStringLiteral("Lottery Number %s %s ratio is %s."),
                   {number, tChart3Stats::Heading(2, median).toUpper(), value});
    case 3:
        return Fmt(QStringLiteral("The longest skip for %s was %s."), {number, value});
    case 4:
        return Fmt(QStringLiteral("Number %s had %s hit%s in the past 10 drawings."), {number, value, s});
    case 5:
        return Fmt(QStringLiteral("Number %s had %s hit%s in the past 5 drawings."), {number, value, s});
    case 6:
        return Fmt(QStringLiteral("Number %s was out %s drawing%s before its most recent hit."),
                   {number, value, s});
    case 7:
        return Fmt(QStringLiteral("The AVERAGE drawings between hits for Number %s is %s."), {number, value});
    case 8:
        return Fmt(QStringLiteral("The MEDIAN drawings between hits (skips) for number %s is %s."),
                   {number, value});
    case 9:
        return Fmt(QStringLiteral("The STANDARD DEVIATION for number %s is %s."), {number, value});
    case 10:
        return Fmt(QStringLiteral("If all numbers were equally distributed, number %s would have %s hits."),
                   {number, value});
    case 11:
        return Fmt(QStringLiteral("Lottery Number %s has a total of %s hits."), {number, value});
    default:
        return Fmt(QStringLiteral("The ratio of hits to expected hits for number %s is %s."),
                   {number, value});
    }
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChart3::PrintChart(std::uint8_t showDialog) {
    // The choice goes by the tab bar: tab 0 prints the grid, both other tabs print the graph.
    if (tabset1->currentIndex() == 0)
        PrintGrid(showDialog != 0);
    else
        PrintGraph(showDialog != 0);
}

void TChart3::PrintGrid(bool showDialog) {
    // Builds its own print job instead of using the base's PrintGridTab, and keeps the orientation
    // under its own key, "C3Portrait".
    tConfigData* cfg = ConfigData();
    // The grid holds no drawings, so the job gets no history.
    thvp job(ReportTitle(QStringLiteral("3. %s Tallisk\u2122")), Grid, rkEntire, QStringLiteral("RPT #3"),
             nullptr);
    // Set before the dialog, so that it opens with the stored orientation and a print without the
    // dialog uses it too.
    job.Options.Portrait = cfg ? cfg->GetBool(kSection, QStringLiteral("C3Portrait"), true) : true;
    // A false result ends the job here, with nothing stored and nothing printed.
    if (!ShowPrintDialog(job, showDialog)) return;
    // Only a run with the dialog can have changed the choices, so only then are they stored. That
    // happens before printing, so they are kept even if the print fails.
    if (showDialog) {
        if (cfg) cfg->SetBool(kSection, QStringLiteral("C3Portrait"), job.Options.Portrait, true);
        SavePrinterSettings(job);
    }
    if (!job.PrintGrid()) ui::dialogs().error(QStringLiteral("Print"), job.LastError, this);
}

void TChart3::PrintGraph(bool) {
    PrintGraphTab();
}
