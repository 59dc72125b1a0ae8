// Chart D: the follower grid with its options panel, the bonus grids, their orders, colours, hints,
// picks and printing.
#include "fmChartD.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <numeric>

// Holds the open form: set by FormCreate, not by the constructor, and null again after FormDestroy
// unless another form has taken it over.
TChartD* ChartDForm = nullptr;

namespace {

// The object is built during program start-up, but the lambda makes a form only when it is called.
// The 13 is the same number that FormCreate passes to SetTabsetTag, so the two must change
// together.
const tChartRegistration registration(13, [] { return new TChartD; });

const QString kPrintSection = QStringLiteral("chartd");

// Heading colours: a gradient from blue to navy under white text.
const QColor kBlue = ui::ColorFromTColor(0xFF0000);
// A TColor keeps blue in its high byte, so 0x800000 is a half-bright blue; read as RGB it would be
// a dark red.
const QColor kNavy = ui::ColorFromTColor(0x800000);

// Turns displayed cell text into words for a hint, so "<p align="right"><b>#07</b>  </p>" becomes
// "#07". The trimming matters as well: bonusHint compares the result with a bare "-".
QString plain(const QString& text) {
    return ui::MarkupToPlain(text).trimmed();
}

} // namespace

// Builds the options panel and connects the grid's callbacks. Nothing here depends on the history;
// limits and values that do are set in FormCreate.
TChartD::TChartD() {
    pnBot = new QFrame(pnMain);
    pnBot->setObjectName(QStringLiteral("pnBot"));
    pnBot->setAutoFillBackground(true);
    QPalette pal = pnBot->palette();
    QLinearGradient gradient(0, 0, 0, 1);
    // In object mode the coordinates are fractions of the painted area, so 0 to 1 spans the
    // panel's whole height. In the default mode the gradient would be one pixel tall.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, kNavy);
    gradient.setColorAt(1, kBlue);
    pal.setBrush(QPalette::Window, QBrush(gradient));
    pal.setColor(QPalette::WindowText, Qt::white);
    pnBot->setPalette(pal);
    pnBot->setFixedHeight(34);
    lbSensi = new QLabel(QStringLiteral("Sensitivity"), pnBot);
    lbSkips = new QLabel(QStringLiteral("Skip Draws"), pnBot);
    edSensi = new QSpinBox(pnBot);
    edSensi->setObjectName(QStringLiteral("edSensi"));
    edSkips = new QSpinBox(pnBot);
    edSkips->setObjectName(QStringLiteral("edSkips"));
    // Sensitivity changes by its arrows only.
    edSensi->findChild<QLineEdit*>()->setReadOnly(true);
    // Only the lower limit is known here. The upper one depends on how many numbers the game
    // analyses and is set in FormCreate.
    edSensi->setMinimum(1);
    edSkips->setRange(0, tChartDStats::kMaxSkips);
    for (QSpinBox* e : {edSensi, edSkips})
        e->setFixedWidth(e->sizeHint().width() + 8);
    edSensi->setToolTip(QStringLiteral(
        "This is the number of test numbers that must be in a drawing before the drawing's numbers are "
        "counted as followers. The default is 1 and it can be as high as one less than all the numbers in a "
        "drawing."));
    edSkips->setToolTip(QStringLiteral(
        "This is the number of drawings to skip after a drawing is found containing test drawing numbers. "
        "The default is none which means it counts the number in the drawing right after the found drawing "
        "-- i.e. it doesn't skip any."));
    // Below the grid, above the status panel.
    if (auto* layout = qobject_cast<QVBoxLayout*>(pnMain->layout())) layout->addWidget(pnBot);
    // Stays hidden until a fill decides: FillFollowerGrid shows the panel and FillBonusGrid hides
    // it.
    pnBot->hide();
    pnBot->installEventFilter(this);

    // valueChanged is also emitted when code calls setValue, not just on user input, which is why
    // FormCreate and the two handlers block signals around their own calls.
    connect(edSensi, &QSpinBox::valueChanged, this, &TChartD::edSensiChange);
    connect(edSkips, &QSpinBox::valueChanged, this, &TChartD::edSkipsChange);

    // OnGetDisplText is left out here because the two kinds of tab use different text functions;
    // each fill method installs its own.
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // Tab D's grid keeps to its columns' width, also after the user resized them.
    Grid->OnColumnSized = [this, sized = Grid->OnColumnSized](int col) {
        // The handler that was installed before is captured ahead of the assignment and runs
        // first, so the grid is fitted after that handler has done its work.
        if (sized) sized(col);
        fitGridToColumns();
    };
    Grid->OnKeyDown = [this](QKeyEvent* e) {
        // The refit follows only the keys that GridKeyDown reports as used, and that result is
        // passed on so that other keys keep their normal handling.
        const bool used = GridKeyDown(e);
        if (used) fitGridToColumns();
        return used;
    };
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TChartD::FormCreate() {
    setProperty("helpContext", 11301);
    fFilled = false;
    // While not ready, Recalc returns at once. Tab changes are unhooked too, because QTabBar
    // reports a new current tab as soon as the first one is added, before the settings below are
    // loaded.
    SetReady(false);
    HookTabChange(false);
    SetTabsetTag(13);
    TChartForm::FormCreate();
    ChartDForm = this;
    const tHvh* h = History();
    QStringList captions{QStringLiteral("D. Wendrake Chart\u2122")};
    // The bonus tabs exist only for games with exactly one bonus number per drawing; otherwise tab
    // D stands alone. The order of the captions must match the indexes in currentTab and
    // PrintChart.
    if (h && h->BonusPerDrawing() == 1)
        captions << QStringLiteral("D1. Hits After %1").arg(h->BonusCaption())
                 << QStringLiteral("D2. Hits With %1").arg(h->BonusCaption());
    for (int i = 0; i < captions.size(); ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, captions[i]);
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);

    const int N = h ? h->NumbersAnalysed() : 1;
    // The settings are stored under the history's base name, so each history keeps its own
    // sensitivity and skips. FormDestroy writes them back under the same keys.
    const QString section = HistoryBaseName();
    const int maxSensitivity = tChartDStats::MaxSensitivity(N);
    tConfigData* cfg = ConfigData();
    const int sensitivity =
        cfg ? cfg->GetIntegerIn(section, QStringLiteral("sensitivity"), 1, 1, maxSensitivity) : 1;
    const int skips =
        cfg ? cfg->GetIntegerIn(section, QStringLiteral("skips"), 0, 0, tChartDStats::kMaxSkips) : 0;
    fStats.SetSensitivity(sensitivity);
    fStats.SetSkips(skips);
    // Signals are blocked so that loading the values does not run the change handlers. The range
    // is set before the value because a spin box clips setValue to its current range.
    for (QSpinBox* e : {edSensi, edSkips})
        e->blockSignals(true);
    edSensi->setRange(1, maxSensitivity);
    edSensi->setValue(sensitivity);
    edSkips->setValue(skips);
    for (QSpinBox* e : {edSensi, edSkips})
        e->blockSignals(false);
    fRowSortColumn = 0;
    fRowSortDirection = 1;
    SortFollowerRows();
    Grid->show();
    peGraph1->hide();
    // Must come before the Recalc at the end, which would otherwise do nothing and leave the grid
    // empty.
    SetReady(true);
    Grid->setFocus();
    Recalc();
}

void TChartD::FormDestroy() {
    SaveViewStates(Section());
    if (tConfigData* cfg = ConfigData()) {
        cfg->SetInteger(HistoryBaseName(), QStringLiteral("sensitivity"), Sensitivity(), 1);
        cfg->SetInteger(HistoryBaseName(), QStringLiteral("skips"), Skips(), 0);
    }
    // From here on the colour, hint and click handlers, and the refresh and resize paths, skip
    // their work on the grid while the form is torn down.
    fFilled = false;
    // Cleared only if it still points here, so closing an older form does not lose the pointer to
    // a newer one.
    if (ChartDForm == this) ChartDForm = nullptr;
    TChartForm::FormDestroy();
}

// ---- Recomputation ----------------------------------------------------------------------------------------

bool TChartD::onFollowerTab() const {
    // QTabBar gives -1 when it has no current tab, and that counts as tab D, in line with the
    // default case of currentTab.
    return tabset1->currentIndex() <= 0;
}

tChartDStats::tTab TChartD::currentTab() const {
    switch (tabset1->currentIndex()) {
    case 1:
        return tChartDStats::tabAfterBonus;
    case 2:
        return tChartDStats::tabWithBonus;
    default:
        return tChartDStats::tabFollowers;
    }
}

void TChartD::Recalc() {
    tHvh* h = History();
    // Returns without touching the grid until FormCreate has finished, or when there is no
    // history.
    if (!Ready() || !h) return;
    // Only the current tab's table is counted. Picks are found on tab D alone, so the stars on the
    // bonus tabs come from the last count made there. Counting comes first, since picks and row
    // order both read its results, and the grid is filled last.
    fStats.Recalc(*h, currentTab());
    if (onFollowerTab()) {
        MarkQindlePicks();
        SortFollowerRows();
    }
    FillGrid();
}

void TChartD::MarkQindlePicks() {
    // The history is used without a check, so callers must make sure there is one, as Recalc does.
    tHvh* h = History();
    fStats.ComputePicks(*h, fPicks);
    StoreQindlePicks('D', fPicks);
    ShowPicksCount(fPicks);
}

void TChartD::tabset1Changed() {
    // The tabs share one HitTable with a different meaning on each, so switching needs a new count
    // and not just a refill.
    Recalc();
}

void TChartD::RefreshView() {
    TChartForm::RefreshView();
    // Redraws from the existing counts without recounting, and only once a first fill has
    // succeeded.
    if (fFilled) FillGrid();
}

void TChartD::FillGrid() {
    // While the grid changes size, the colour, hint and click handlers see this flag and return,
    // so they do not work with rows and orders that do not match yet.
    fFilled = false;
    TChartForm::FillGrid();
    if (onFollowerTab())
        FillFollowerGrid();
    else
        FillBonusGrid();
    fFilled = true;
}

// ---- Options ----------------------------------------------------------------------------------------------

void TChartD::edSensiChange(int value) {
    const tHvh* h = History();
    const int clamped = tChartDStats::ClampSensitivity(value, h ? h->NumbersAnalysed() : 1);
    // A value out of range is written back to the box with signals blocked; otherwise setValue
    // would call this handler again and count twice.
    if (clamped != edSensi->value()) {
        QSignalBlocker block(edSensi);
        edSensi->setValue(clamped);
    }
    fStats.SetSensitivity(clamped);
    Recalc();
}

void TChartD::edSkipsChange(int value) {
    const int clamped = tChartDStats::ClampSkips(value);
    if (clamped != edSkips->value()) {
        QSignalBlocker block(edSkips);
        edSkips->setValue(clamped);
    }
    fStats.SetSkips(clamped);
    Recalc();
}

// ---- Orders -----------------------------------------------------------------------------------------------

void TChartD::SortFollowerRows() {
    // The second argument is the grid index of the Total column. With 6 test numbers the grid has
    // 9 columns, 0 to 8: number, OUT, six test numbers, and Total at 8.
    fRowOrder = fStats.FollowerRowOrder(fRowSortColumn, fStats.TestColumns() + 2, fRowSortDirection);
}

void TChartD::SortRowsByColumn(int col) {
    // Used on the bonus tabs. Choosing the same column again reverses the order; a new column
    // starts at -1, except the number column, which starts at 1. Here col is the column's place in
    // the natural order: 1 for OUT and b + 1 for bonus number b.
    if (col == fRowSortColumn) {
        fRowSortDirection = -fRowSortDirection;
    } else {
        fRowSortColumn = col;
        fRowSortDirection = col == 0 ? 1 : -1;
    }
    fRowOrder = fStats.BonusRowOrder(fRowSortColumn, fRowSortDirection);
    // Only one axis is sorted at a time, so sorting the rows puts the columns back to 1, 2, 3 and
    // so on.
    fColumnOrder.resize(std::size_t(bonusColumnCount()));
    std::iota(fColumnOrder.begin(), fColumnOrder.end(), 1);
}

void TChartD::SortColumnsByRow(int row) {
    // The counterpart of SortRowsByColumn: row is a lotto number, or Highest() + 1 for the
    // averages row. As ResetBonusOrder sets the remembered row to 0, the first click on a row
    // after it starts at -1.
    if (row == fColumnSortRow) {
        fColumnSortDirection = -fColumnSortDirection;
    } else {
        fColumnSortRow = row;
        fColumnSortDirection = -1;
    }
    fColumnOrder = fStats.BonusColumnOrder(fColumnSortRow, bonusColumnCount(), fColumnSortDirection);
    // The rows return to number order, for the same reason as the columns in SortRowsByColumn.
    fRowOrder.resize(std::size_t(fStats.Highest()));
    std::iota(fRowOrder.begin(), fRowOrder.end(), 1);
}

void TChartD::ResetBonusOrder() {
    // The sizes come from the current statistics, so a count must have been made first. The column
    // direction needs no reset, because the next new row sets it.
    fRowSortColumn = 0;
    fRowSortDirection = 1;
    fColumnSortRow = 0;
    fRowOrder.resize(std::size_t(fStats.Highest()));
    std::iota(fRowOrder.begin(), fRowOrder.end(), 1);
    fColumnOrder.resize(std::size_t(bonusColumnCount()));
    std::iota(fColumnOrder.begin(), fColumnOrder.end(), 1);
}

int TChartD::bonusColumnCount() const {
    const tHvh* h = History();
    if (!h) return 0;
    // A separate bonus pool has its own range; otherwise the bonus is drawn from the main numbers,
    // and there is a column for each of those. The result is held to kMaxNumber.
    const int count = h->HasSeparateBonusPool() ? h->RangeBonusMax() : fStats.Highest();
    return std::clamp(count, 0, tChartDStats::kMaxNumber);
}

int TChartD::lastBonus() const {
    const tHvh* h = History();
    // Drawings count from 1, so a range end outside 1 to DrawingCount() has no record to read. The
    // 0 returned then means that there is no bonus to highlight.
    if (!h || h->BonusPerDrawing() < 1 || h->RangeLast() < 1 || h->RangeLast() > h->DrawingCount()) return 0;
    // The bonus follows the main numbers in the record: with 5 of them at offsets 0 to 4 from
    // Numbers, it sits at offset 5.
    return h->DrawingRecord(h->RangeLast())[hvhrec::Numbers + h->NumbersPerDrawing()];
}

int TChartD::RowNumber(int row) const {
    // Two heading rows on tab D and one on the bonus tabs are taken off before the lookup. On tab
    // D, row 2 therefore gives the first entry of fRowOrder. Heading rows and rows past the order
    // give 0, which callers treat as no number.
    const int r = row - Grid->FixedRows();
    return r >= 0 && r < int(fRowOrder.size()) ? fRowOrder[std::size_t(r)] : 0;
}

int TChartD::ColumnBonus(int col) const {
    // Columns 0 and 1 hold the number and OUT. They and columns past the order give 0, which is
    // not a bonus number.
    const int c = col - 2;
    return c >= 0 && c < int(fColumnOrder.size()) ? fColumnOrder[std::size_t(c)] : 0;
}

// The grid of tab D is as wide as its columns and the options panel as wide as the grid, both at the
// left; the bonus tabs' grids take the whole width.
void TChartD::fitGridToColumns() {
    auto* layout = qobject_cast<QVBoxLayout*>(pnMain->layout());
    const bool fit = onFollowerTab();
    // Room for the frame on both sides and for a vertical scroll bar is added, or the bar would
    // take its space from the columns. On the bonus tabs the Qt maximum lifts the limit again.
    const int width =
        fit ? Grid->TotalWidth() + 2 * Grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
            : QWIDGETSIZE_MAX;
    // Without an alignment the layout gives each the whole width up to that maximum, at the left; with no
    // minimum, in a window narrower than the columns (a wide game, a small screen) the grid scrolls.
    for (QWidget* w : {static_cast<QWidget*>(Grid), static_cast<QWidget*>(pnBot)}) {
        w->setMinimumWidth(0);
        w->setMaximumWidth(width);
        if (layout) layout->setAlignment(w, Qt::Alignment());
    }
}

// ---- Tab D ------------------------------------------------------------------------------------------------

void TChartD::FillFollowerGrid() {
    // The rows are a title, the headings, one per number and the averages; the columns are number,
    // OUT, one per test number and Total. With 49 numbers and 6 test numbers that gives 52 rows by
    // 9 columns.
    const int H = fStats.Highest();
    const int cols = fStats.TestColumns() + 3;
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    pnBot->show();
    Grid->BeginUpdate();
    Grid->SetColCount(cols);
    Grid->SetRowCount(H + 3);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(2);
    Grid->SetFooterRows(1);
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    const QFontMetrics bold(boldFixed), cell(Grid->CellFont());
    // Parentheses reach above and below most characters, so their height sets the row heights. In
    // whole pixels a height of 15 gives 17 for normal rows and 22 for the title.
    const int parens = bold.boundingRect(QStringLiteral("()")).height();
    // Drops the merge made by an earlier fill before the title row is merged at its new width.
    Grid->SplitAllCells();
    Grid->SetDefaultRowHeight(std::max(parens * 7 / 6, cell.height()));
    Grid->SetRowHeight(0, parens * 9 / 6);
    Grid->MergeCells(0, 0, cols, 1);
    // Each column's share of the title's width, so that the merged title fits: 270 pixels over 9
    // columns asks for at least 30 each.
    const int w = bold.horizontalAdvance(QStringLiteral("TEST DRAW 99999 MON 99/99/9999 ")) / cols;
    auto fit = [&](const QString& sample, int atLeast) {
        return std::max({bold.horizontalAdvance(sample), atLeast, cell.horizontalAdvance(sample)});
    };
    Grid->SetColWidth(0, fit(QStringLiteral("+####"), w));
    Grid->SetColWidth(1, fit(QStringLiteral("+####"), 0));
    for (int c = 2; c < cols; ++c)
        Grid->SetColWidth(c, fit(QStringLiteral("9999.9 "), w));
    Grid->EndUpdate();
    // Loading comes after the computed widths, which would otherwise overwrite what it restores.
    // The fit to the columns comes last because it reads the resulting total width.
    LoadColWidths();
    FitGridWidth();
    fitGridToColumns();
    // The saved row is held between the first data row, 2, and the last one. Taking the maximum
    // last means that 2 wins even if there are no data rows.
    Grid->SetCursor(2, std::max(2, std::min(SavedRow(), Grid->LastDataRow())));
    Grid->show();
    placeOptions();
    Grid->Invalidate();
}

QString TChartD::NumberCell(int n) const {
    // The star in the common text marks a pick, and only picks are wrapped in bold. followerHint
    // looks for the same star, so dropping it would also drop that hint's explanation.
    const QString text = NumberCellText(n, fPicks);
    if (!text.contains(QLatin1Char('*'))) return text;
    return QStringLiteral("<p align=\"center\"><b>%1</b></p>").arg(text);
}

QString TChartD::GridGetDisplText(int col, int row) const {
    const tHvh* h = History();
    if (!h || !fStats.Ready()) return {};
    const int last = Grid->ColCount() - 1;
    if (row == 0) {
        // The title row is merged into one cell, so only its first column has text.
        if (col != 0) return {};
        const int t = fStats.TestDraw();
        const QDate date = t >= 1 ? h->DrawingDate(t) : QDate();
        const QString day =
            date.isValid() ? QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString();
        return Fmt(QStringLiteral("<p align=\"center\"><b>Test Draw %d, %s %s</b><sub> </sub></p>"),
                   {t, day, t >= 1 ? h->DrawingDateText(t) : QString()});
    }
    if (row == 1) {
        if (col == 0) return QStringLiteral("##");
        if (col == 1) return QStringLiteral("OUT");
        if (col == last) return QStringLiteral("Total");
        // Test numbers count from 1 and start at grid column 2, so column 2 is test number 1. A
        // number of 0 leaves the heading blank.
        const int t = fStats.TestNumber(col - 1);
        return t == 0 ? QString() : Fmt(QStringLiteral("<p align=\"right\"><b>#%.2d</b>  </p>"), {t});
    }
    if (row == Grid->RowCount() - 1) {
        if (col == 0) return QStringLiteral("AVG ");
        if (col == 1) return FloatText(0, 1, fStats.GamesOutAverage());
        const int V = h->HighestNumberAt(h->RangeLast());
        const int c = col == last ? tChartDStats::kTotalColumn : col - 1;
        // On this tab row 0 of the table supplies the sum to be averaged: 98 hits over 49 numbers
        // show as 2.0.
        return Fmt(QStringLiteral("%.1n "), {SafeDivide(fStats.HitTable(0, c), V)});
    }
    const int n = RowNumber(row);
    if (n == 0) return {};
    if (col == 0) return NumberCell(n);
    if (col == 1) return QString::number(fStats.GamesOut(n));
    const int c = col == last ? tChartDStats::kTotalColumn : col - 1;
    // The trailing space keeps the right-aligned count off the cell's edge; hints trim it away
    // through plain().
    return Fmt(QStringLiteral("%d "), {qint64(fStats.HitTable(n, c))});
}

// ---- Tabs D1 and D2 ---------------------------------------------------------------------------------------

void TChartD::FillBonusGrid() {
    const tHvh* h = History();
    const int H = fStats.Highest();
    const int bonusCols = bonusColumnCount();
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText1(col, row); };
    pnBot->hide();
    // fRowOrder is shared with tab D, so it must be rebuilt before the bonus grid reads it. As a
    // result, every refill also drops a sort the user had chosen here.
    ResetBonusOrder();
    Grid->BeginUpdate();
    Grid->SetColCount(bonusCols + 2);
    Grid->SetRowCount(H + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(2);
    Grid->SetFooterRows(1);
    // Removes tab D's merged title, which would otherwise cover this grid's headings.
    Grid->SplitAllCells();
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    const QFontMetrics bold(boldFixed), cell(Grid->CellFont());
    Grid->SetDefaultRowHeight(std::max(bold.height() * 8 / 7, cell.height()));
    // Room for as many digits as the number of drawings has, plus one character: 1234 drawings are
    // measured as "1234#".
    const int atLeast = cell.horizontalAdvance(QString::number(h ? h->DrawingCount() : 0) + QLatin1Char('#'));
    const int numberWidth = std::max(bold.horizontalAdvance(QStringLiteral("+###")), atLeast);
    Grid->SetColWidth(0, numberWidth);
    Grid->SetColWidth(1, numberWidth);
    // The largest count is measured in bold because the last drawing's bonus column is drawn in
    // bold.
    const int countWidth =
        std::max(bold.horizontalAdvance(QString::number(fStats.MaxCellCount()) + QLatin1Char('-')), atLeast);
    for (int c = 2; c < bonusCols + 2; ++c)
        Grid->SetColWidth(c, countWidth);
    Grid->EndUpdate();
    LoadColWidths();
    fitGridToColumns();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitGridWidth();
    // A form reaching past the screen's right edge is centred on it, or made as wide as the screen.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        QRect g = frameGeometry();
        if (g.right() > area.right()) {
            if (g.width() >= area.width()) {
                // frameGeometry includes the window frame but resize does not, so only the excess
                // is taken off: a 2000 pixel frame on a 1920 pixel screen makes the inner width 80
                // smaller.
                resize(width() - (g.width() - area.width()), height());
                move(area.left(), y());
            } else {
                // A 1500 pixel form on a 1920 pixel screen starts 210 pixels from the left edge of
                // the usable area.
                move(area.left() + (area.width() - g.width()) / 2, y());
            }
        }
    }
    Grid->SetCursor(2, std::max(1, std::min(SavedRow(), Grid->LastDataRow())));
    Grid->show();
    Grid->Invalidate();
}

QString TChartD::GridGetDisplText1(int col, int row) const {
    if (!fStats.Ready()) return {};
    const int H = fStats.Highest();
    if (row == 0) {
        if (col == 0) return QStringLiteral("##");
        if (col == 1) return QStringLiteral("OUT");
        return TwoDigitText(ColumnBonus(col));
    }
    if (row == Grid->RowCount() - 1) {
        if (col == 0) return QStringLiteral("AVG");
        if (col == 1) return FloatText(0, 1, fStats.GamesOutAverage());
        // Here the column sums are in row Highest() + 1 of the table, unlike tab D, which uses row
        // 0.
        return FloatText(0, 1, SafeDivide(fStats.HitTable(H + 1, ColumnBonus(col)), H));
    }
    const int m = RowNumber(row);
    if (m == 0) return {};
    if (col == 0) return NumberCell(m);
    if (col == 1) return QString::number(fStats.GamesOut(m));
    // A zero is shown as a dash, and bonusHint relies on that dash to say "never hit".
    return FormatIntegerEx(std::int32_t(fStats.HitTable(m, ColumnBonus(col))), fiZeroAsDash);
}

// ---- Look and clicks --------------------------------------------------------------------------------------

void TChartD::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    if (!fFilled) return;
    if (row == 0) {
        look.background = kBlue;
        look.gradientTo = kNavy;
        look.textColor = Qt::white;
    }
    if (onFollowerTab()) {
        // The sorted column's heading turns yellow. The invalid colour removes any gradient,
        // leaving a flat background.
        if (row == 1 && col == fRowSortColumn) {
            look.background = Qt::yellow;
            look.gradientTo = QColor();
        }
        return;
    }
    const int b = lastBonus();
    // The test for 0 is needed because ColumnBonus also gives 0 for columns outside the order,
    // which would then match a missing bonus. The averages row stays in normal type.
    if (col < 2 || b == 0 || ColumnBonus(col) != b || row == Grid->RowCount() - 1) return;
    look.font.setBold(true);
    if (row == 0) look.textColor = Qt::yellow;
}

Qt::Alignment TChartD::GridGetAlignment(int col, int) const {
    if (!onFollowerTab() || col < 2) return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

void TChartD::GridClickCell(int col, int row) {
    if (!fFilled || col < 0 || col >= Grid->ColCount()) return;
    if (onFollowerTab()) {
        // Only the heading row sorts. The counts are unchanged, so a new order and a repaint are
        // enough, with no recount or refill.
        if (row != 1) return;
        if (col == fRowSortColumn) {
            fRowSortDirection = -fRowSortDirection;
        } else {
            fRowSortColumn = col;
            fRowSortDirection = col == 0 ? 1 : -1;
        }
        SortFollowerRows();
        Grid->Invalidate();
        return;
    }
    // The corner restores number order, other headings sort the rows, and the first column sorts
    // the bonus columns. With bonus 7's heading clicked, the key is 8, the grid column that 7 has
    // in the natural order, so a second click reverses the same column even if it has moved.
    const int footer = Grid->RowCount() - 1;
    if (row == 0 && col == 0) {
        ResetBonusOrder();
    } else if (row == 0) {
        // The column's bonus number decides, wherever the column order has put it.
        SortRowsByColumn(col == 1 ? 1 : ColumnBonus(col) + 1);
    } else if (col == 0 && row == footer) {
        // The averages row sorts by the column sums, which are kept in the row after the highest
        // number.
        SortColumnsByRow(fStats.Highest() + 1);
    } else if (col == 0) {
        SortColumnsByRow(RowNumber(row));
    } else {
        return;
    }
    Grid->Invalidate();
}

// ---- Hints ------------------------------------------------------------------------------------------------

QString TChartD::GridGridHint(int col, int row) const {
    // Both hint functions use the history and the cell without checking them, so this test must
    // stay ahead of them.
    if (!fFilled || !History() || !Grid->IsCell(col, row)) return {};
    return onFollowerTab() ? followerHint(col, row) : bonusHint(col, row);
}

QString TChartD::followerHint(int col, int row) const {
    const int last = Grid->ColCount() - 1;
    // Read through the grid, so the hint quotes the heading as it is displayed, such as "#07".
    const QString heading = plain(Grid->DisplayText(col, 1));
    if (row == 0)
        return Fmt(
            QStringLiteral("This chart shows how many times each lotto number (the numbers in the first "
                           "column) hit in the %s drawing after each previous hit of the numbers in the "
                           "test drawing (shown in the 2nd row)."),
            {OrdinalText(Skips() + 1)});
    if (row == 1) {
        QString hint;
        if (col == 0)
            hint = QStringLiteral("This column shows each of the lottery numbers.");
        else if (col == 1)
            hint =
                QStringLiteral("This column shows how many games each number has skipped since it hit last.");
        else if (col == last)
            hint = QStringLiteral(
                "This columns shows the total times each number followed any of the test drawing numbers.");
        else
            hint =
                QStringLiteral("This column shows the total number of times each lotto number followed the "
                               "number ") +
                heading + QStringLiteral(" in past drawings.");
        return hint + QStringLiteral("\n\n") +
               QStringLiteral(
                   "Click the column heading to sort or reverse the sort of this column. Click the ## ") +
               QStringLiteral("column to sort back into lotto number order.");
    }
    if (row == Grid->RowCount() - 1) {
        if (col == 0) return QStringLiteral("This row shows the averages of each column.");
        if (col == 1) return QStringLiteral("This is the average of the current GAMES OUT.");
        if (col == last) return QStringLiteral("This is the average of the totals.");
        return QStringLiteral("This is the average number of times each lotto number followed the number ") +
               heading;
    }
    const int n = RowNumber(row);
    if (n == 0) return {};
    const QString text = plain(Grid->DisplayText(col, row));
    if (col == 0) {
        QString hint = QStringLiteral("This row shows the how many times #") + TwoDigitText(n) +
                       QStringLiteral(" followed each number in the test drawing.");
        if (text.contains(QLatin1Char('*')))
            hint += QStringLiteral("\n\n") + QStringLiteral("The * after the number indicates that #") +
                    TwoDigitText(n) + QStringLiteral(" is a Qindlepick for this chart.");
        return hint;
    }
    if (col == 1) return Fmt(QStringLiteral("#%.2d is currently out %s games."), {n, text});
    if (col == last)
        return Fmt(
            QStringLiteral("%.2d followed one or more of the numbers in this drawing a total of %d times."),
            {n, qint64(fStats.HitTable(n, tChartDStats::kTotalColumn))});
    return Fmt(QStringLiteral("#%.2d followed %s, %s times."), {n, heading, text});
}

QString TChartD::bonusHint(int col, int row) const {
    const tHvh* h = History();
    // This is called only off tab D, so any index other than 1 means the tab for hits in the same
    // drawing.
    const bool after = tabset1->currentIndex() == 1;
    const QString B = h->BonusCaption();
    const QString X = after ? QStringLiteral("AFTER") : QStringLiteral("WITH");
    const QString heading = plain(Grid->DisplayText(col, 0));
    const QString text = plain(Grid->DisplayText(col, row));
    if (row == 0) {
        if (col == 0)
            return Fmt(
                QStringLiteral("This column shows the lotto numbers in your selected %s file, The top row "
                               "shows each of the possible %s numbers and the columns show how many times "
                               "each lotto number hit %s it. Click the number in the column heading to "
                               "sort or reverse sort the column. Click the row to sort the row or reverse "
                               "sort it."),
                {h->GameName(), B,
                 after ? QStringLiteral("IMMEDIATELY AFTER") : QStringLiteral("IN THE SAME DRAWING WITH")});
        if (col == 1)
            return QStringLiteral(
                "This column shows how many games each number has skipped since it hit last.");
        return Fmt(
            QStringLiteral("This column shows how many times each lotto number hit %s %s %s. Click here "
                           "to sort or reverse sort the chart by this column."),
            {X, B, heading});
    }
    if (row == Grid->RowCount() - 1) {
        if (col == 0)
            return QStringLiteral(
                "This row contains the Averages of the hits in each column. Click to sort or "
                "reverse sort the chart by this row.");
        if (col == 1)
            return Fmt(QStringLiteral("OUT values for all numbers totaled %d with an average of %s."),
                       {qint64(fStats.GamesOutSum()), FloatText(0, 1, fStats.GamesOutAverage())});
        return Fmt(QStringLiteral("Hits %s %s number %s totaled %d hits with an average of %s."),
                   {X, B, heading, qint64(fStats.HitTable(fStats.Highest() + 1, ColumnBonus(col))), text});
    }
    const int m = RowNumber(row);
    if (m == 0) return {};
    if (col == 0)
        return Fmt(
            QStringLiteral("This row shows the hits for lotto number %s, %s each %s number shown in the "
                           "column heading."),
            {text, X, B});
    if (col == 1) return Fmt(QStringLiteral("#%.2d is currently out %d drawings."), {m, fStats.GamesOut(m)});
    // The wording follows the displayed text, while the plural follows the count itself.
    const QString hits = text == QStringLiteral("-")
                             ? QStringLiteral("never hit")
                             : QStringLiteral("hit ") + text + QStringLiteral(" time") +
                                   PluralS(std::int32_t(fStats.HitTable(m, ColumnBonus(col))));
    return Fmt(QStringLiteral("Lotto number #%s %s %s %s number #%s."),
               {plain(NumberCell(m)), hits, X, B, heading});
}

// ---- Layout and printing ----------------------------------------------------------------------------------

void TChartD::FormResize() {
    if (fFilled) {
        placeOptions();
        Grid->Invalidate();
    }
    TChartForm::FormResize();
}

void TChartD::placeOptions() {
    const int w = pnBot->width();
    const int y = (pnBot->height() - edSensi->height()) / 2;
    // Worked out for a panel 600 wide and boxes 60 wide: the first box goes to 540 / 3 + 10 = 190
    // and the second to 360 + 100 = 460. Each label then ends 6 pixels left of its box.
    edSensi->move((w - edSensi->width()) / 3 + 10, y);
    edSkips->move((w - edSkips->width()) * 2 / 3 + w / 6, y);
    for (auto [label, edit] : {std::pair{lbSensi, edSensi}, std::pair{lbSkips, edSkips}}) {
        label->adjustSize();
        label->move(edit->x() - label->width() - 6, (pnBot->height() - label->height()) / 2);
    }
}

void TChartD::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

bool TChartD::eventFilter(QObject* watched, QEvent* event) {
    // The panel gets its width from the form's layout after the form's own resize.
    if (watched == pnBot && event->type() == QEvent::Resize) placeOptions();
    // The resize is only observed; the base class decides whether an event is consumed.
    return TChartForm::eventFilter(watched, event);
}

void TChartD::PrintChart(std::uint8_t showDialog) {
    static const char* const codes[] = {"D", "D1", "D2"};
    // A missing current tab, -1, prints as tab D, and the limit keeps the index inside the table
    // of codes.
    const int tab = std::clamp(tabset1->currentIndex(), 0, 2);
    // The print orientation lives in its own section for every tab.
    const QString section = Section();
    // The section is swapped only for the duration of printing. It must be put back, since
    // FormDestroy saves the view state under whatever section is current.
    SetSection(kPrintSection);
    PrintGridTab(TabCaption(tab), QString::fromLatin1(codes[tab]), true, showDialog != 0);
    SetSection(section);
}
