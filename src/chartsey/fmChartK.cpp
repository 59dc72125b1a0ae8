// Chart K: the skip chart as it stood after every drawing, with the next drawing's numbers in blue, the
// games-out graph of one number, the number selection and printing.
#include "fmChartK.h"

#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"

#include <QKeyEvent>
#include <QTabBar>

namespace {

const tChartRegistration registration(20, [] { return new TChartK; });

const QStringList kSections = {QStringLiteral("chart_k"), QStringLiteral("chart_k1")};
const QStringList kCaptions = {QStringLiteral("K. Lorrindel Chart\u2122"), QStringLiteral("K1. Individual Skip Graph")};

} // namespace

TChartK::TChartK() : TRankChartForm(1) {
    Grid->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown(e); };
}

TChartK::~TChartK() = default;

void TChartK::FormCreate() {
    setProperty("helpContext", 12001);
    CreateTabs(20, kCaptions);
}

void TChartK::Recalc() {
    // Until a fill routine raises the flag again, NumberAtSkipRank answers 0 and the hints stay
    // empty, so nothing is read from statistics in the middle of a change.
    fDataReady = false;
    if (History())
        fStats.RecalcSkips(*History());
    else
        fStats.Clear();
    FillGrid();
}

int TChartK::NumberAtSkipRank(int drawing, int m) const {
    return fDataReady ? fStats.NumberAtSkipRank(drawing, m) : 0;
}

int TChartK::ColumnDrawing(int column) const {
    // With a range of 401 to 500, column 1 gives 500; column 0 gives 501 and is held at 500,
    // column 200 gives 301 and is held at 401. The max keeps the bounds in order when the range is
    // empty and the last drawing lies below the first.
    return std::clamp(fStats.Last() + 1 - column, fStats.First(), std::max(fStats.First(), fStats.Last()));
}

int TChartK::CellNumber(int col, int row) const {
    return NumberAtSkipRank(ColumnDrawing(col), row);
}

void TChartK::FillGrid() {
    if (!fFormReady) return;
    const int tab = BeginFill(kSections);
    ShowNumberControls(true);
    if (tab == 0)
        FillSkipTab();
    else
        FillSkipGraph();
}

void TChartK::FillSkipTab() {
    LayoutDrawingGrid(QStringLiteral("|W||"), QStringLiteral("RANK#"), true);
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    const int count = fStats.Count(), H = fStats.Highest();
    // The cursor is set when there is a drawing column and a rank row to hold it; H of at least 1
    // also keeps the clamp's bounds in order.
    if (count > 0 && H > 0) Grid->SetCursor(1, std::clamp(SavedRow(), 1, H));
    Grid->setFocus();
    Grid->Invalidate();
}

QString TChartK::SkipCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>Rank</p>") : DrawingHeading(ColumnDrawing(col));
    if (col == 0) return Fmt(QStringLiteral("<p align=\"center\">%d</p>"), {row});
    const int d = ColumnDrawing(col);
    const int n = NumberAtSkipRank(d, row);
    if (n == 0) return {};
    const QString two = TwoDigitText(n);
    const tHvh* h = History();
    // The column ranks the numbers as of drawing d, so marking the numbers of drawing d + 1 shows
    // how that ranking met the next draw. The last drawing of the history has no successor, and
    // its column shows no blue.
    if (h && d < h->DrawingCount() && h->DrawingHasNumber(n, d + 1))
        return Fmt(QStringLiteral("<p align=\"center\"><font color=\"clBlue\"><b>%s</b></font></p>"), {two});
    return two;
}

QString TChartK::SkipCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h || !fDataReady) return {};
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows the rank (i.e. hit chart line number). The rows for each rank "
                              "show the lottery numbers in that rank.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the SKIP chart just BEFORE Draw %d on %s %s. The numbers in "
                                  "this drawing are shown blue but their position shows their skip rank BEFORE "
                                  "the drawing. Note that the top %d numbers are the numbers in this drawing."
                                  "\n\nClick any number to highlight it's position in the columns."),
                   {d, h->DrawingDateText(d), h->DrawingNumbersText(d), h->NumbersAnalysed()});
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the numbers that are in position %d of the SKIP chart (sorted "
                                  "high to low) for each drawing."),
                   {row});
    const int n = NumberAtSkipRank(d, row);
    if (n == 0) return {};
    QString hint = Fmt(QStringLiteral("#%.2d was in rank %d of the hit chart for draw %d of %s."),
                       {n, row, d, h->DrawingDateText(d)});
    if (n != fSelected)
        hint += Fmt(QStringLiteral("\n\nClick on this number to highlight #%.2d's rank in the skip charts for "
                                   "other drawings."),
                    {n});
    return hint + Fmt(QStringLiteral("\n\nDouble click here to see the graph for #%.2d."), {n});
}

void TChartK::GridDblClickCell(int col, int row) {
    (void)col, (void)row;
    // The clicked cell is not used: the number is the one already selected. It is selected before
    // the tab change, since FillSkipGraph reads fSelected.
    if (tabset1->currentIndex() != 0 || fSelected == 0) return;
    SelectNumber(fSelected);
    tabset1->setCurrentIndex(1);
}

bool TChartK::GridKeyDown(QKeyEvent* e) {
    if (tabset1->currentIndex() != 0) return TChartForm::GridKeyDown(e);
    const int key = e->key();
    // Up and Down scroll the rows instead of moving the cursor. Scrolling stops at data row 1 and
    // when the last row is in view: with 50 rows and 20 visible, a top row of 30 stays. The key
    // counts as used even then, so the base handling does not see it.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int top = Grid->TopRow();
        if (key == Qt::Key_Up && top > 1) Grid->SetTopRow(top - 1);
        if (key == Qt::Key_Down && top + Grid->VisibleRowCount() < Grid->RowCount()) Grid->SetTopRow(top + 1);
        return true;
    }
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        const bool page = mods == Qt::ControlModifier;
        // A move to the left, and Ctrl+Right either way, still reach the grid's own handling.
        if (key == Qt::Key_Right) {
            StepColumns(true, page);
            // Plain Right is used whether or not StepColumns could move; its result is dropped.
            return !page;
        }
        if (StepColumns(false, page)) return false;
    }
    return TChartForm::GridKeyDown(e);
}

void TChartK::FillSkipGraph() {
    fDataReady = true;
    const int H = fStats.Highest();
    const int largest = fStats.LargestGamesOutAtHit();
    ui::GraphAxis axis{QStringLiteral("Games Out"), false, 0, 0, 1};
    // One value line every 2 drawings out, a tick between, while the counts stay small.
    if (largest < 100) axis.step = 2, axis.minorStep = 1;
    // The callback gives the raw counts, so a longer wait plots higher; chart J has to turn its
    // ranks over because there the best value is the smallest.
    FillNumberGraph(axis, QStringLiteral("Games-Out History for Lotto Number %.2d"), [this](int n) {
        const std::vector<std::int32_t> out = fStats.GamesOutOf(n);
        return QVector<double>(out.begin(), out.end());
    });
    // An empty selection (0) becomes number 1, and the inner max keeps the clamp valid when H is
    // 0. Unlike chart J, the choice is passed to SelectNumber here before the graph is shown.
    const int n = std::clamp(fSelected, 1, std::max(1, H));
    SelectNumber(n);
    ShowGraphNumber(n);
    // Names the number in the point axis title; since this changes the model after
    // ShowGraphNumber, Redraw has to follow.
    peGraph1->Model().SetPointAxisTitle(QStringLiteral("Drawing Numbers for Lotto Number ") + TwoDigitText(n));
    peGraph1->Redraw();
    peGraph1->setFocus();
}

void TChartK::PrintChart(std::uint8_t showDialog) {
    if (tabset1->currentIndex() == 1) {
        PrintGraphTab();
        return;
    }
    PrintDrawingGrid(kCaptions[0], 2, QStringLiteral("K"), showDialog);
}
