// Chart J: the hit chart as it stood after every drawing, the rank tracker, the rank graph of one number,
// the number selection shared by the three tabs, and printing.
#include "fmChartJ.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uChartSet.h"

#include <QKeyEvent>
#include <QTabBar>

namespace {

const tChartRegistration registration(19, [] { return new TChartJ; });

// Both lists are indexed by the tab number, in the order FillGrid tests it: 0 rank, 1 tracker, 2
// graph.
const QStringList kSections = {QStringLiteral("chart_j"), QStringLiteral("chart_j1"), QStringLiteral("chart_j2")};
const QStringList kCaptions = {QStringLiteral("J. Kettiwar Chart\u2122"), QStringLiteral("J1. Hit Rank Tracker"),
                               QStringLiteral("J2. Individual Rank Graph")};

QString centred(const QString& text) {
    return QStringLiteral("<p align=\"center\">") + text + QStringLiteral("</p>");
}

QString blueBold(const QString& text) {
    return QStringLiteral("<font color=\"clBlue\"><b>") + text + QStringLiteral("</b></font>");
}

} // namespace

// ---- Creation -----------------------------------------------------------------------------------------

TChartJ::TChartJ() : TRankChartForm(2) {
    Grid->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown(e); };
}

TChartJ::~TChartJ() = default;

void TChartJ::FormCreate() {
    setProperty("helpContext", 11901);
    CreateTabs(19, kCaptions);
}

// ---- Data ---------------------------------------------------------------------------------------------

void TChartJ::Recalc() {
    // The flag goes down before the statistics change, so NumberAtRank and RankOfNumber answer 0
    // instead of reading half-built data. The fill routines raise it again; if FillGrid returns
    // early because the form is not ready, it stays down.
    fDataReady = false;
    if (History())
        fStats.RecalcHits(*History());
    else
        fStats.Clear();
    FillGrid();
}

int TChartJ::NumberAtRank(int drawing, int p) const {
    return fDataReady ? fStats.NumberAtRank(drawing, p) : 0;
}

int TChartJ::RankOfNumber(int drawing, int n) const {
    return fDataReady ? fStats.RankOfNumber(drawing, n) : 0;
}

// Columns run backwards in time. With a last drawing of 500, column 1 gives 500 and column 3 gives
// 498; column 0 would give 501, which std::min brings back to 500. There is no lower bound here,
// so the column count must stay within the range.
int TChartJ::ColumnDrawing(int column) const {
    const int last = fStats.Last();
    return std::min(last, last - column + 1);
}

// The tracker's cells hold ranks, not lottery numbers, so only tab 0 answers with a number; 0
// means there is none.
int TChartJ::CellNumber(int col, int row) const {
    return tabset1->currentIndex() == 0 ? NumberAtRank(ColumnDrawing(col), row) : 0;
}

// ---- Filling ------------------------------------------------------------------------------------------

void TChartJ::FillGrid() {
    if (!fFormReady) return;
    const int tab = BeginFill(kSections);
    // The tracker shows the whole set of numbers at once, so the controls for choosing one number
    // are hidden there.
    ShowNumberControls(tab != 1);
    if (tab == 0)
        FillRankTab();
    else if (tab == 1)
        FillTrackerTab();
    else
        FillRankGraph();
}

void TChartJ::FillRankTab() {
    LayoutDrawingGrid(QStringLiteral("|W||"), QStringLiteral("RANK#"), false);
    // Raised after the layout, so that after a Recalc a cell asked for during the layout comes out
    // blank; the later steps then see real numbers.
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    // std::clamp needs its upper bound to be at least its lower one, hence the test for a data row
    // first. A saved row of 60 in a grid of 50 rows becomes 49.
    if (Grid->ColCount() > 1 && Grid->RowCount() > 1)
        Grid->SetCursor(1, std::clamp(SavedRow(), 1, Grid->RowCount() - 1));
    Grid->Invalidate();
}

void TChartJ::FillTrackerTab() {
    LayoutDrawingGrid(QStringLiteral("|W|"), QStringLiteral("####"), false);
    fDataReady = true;
    SelectNumber(1);
    Grid->show();
    if (Grid->ColCount() > 1 && Grid->RowCount() > 1) Grid->SetCursor(1, 1);
    Grid->Invalidate();
}

QString TChartJ::CellText(int col, int row) const {
    return tabset1->currentIndex() == 1 ? trackerCellText(col, row) : rankCellText(col, row);
}

QString TChartJ::CellHint(int col, int row) const {
    return tabset1->currentIndex() == 1 ? trackerCellHint(col, row) : rankCellHint(col, row);
}

QString TChartJ::rankCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>Rank</p>") : DrawingHeading(ColumnDrawing(col));
    if (col == 0) return Fmt(QStringLiteral("<p align=\"center\">%d</p>"), {row});
    const int d = ColumnDrawing(col);
    const int n = NumberAtRank(d, row);
    if (n == 0) return {};
    const QString two = TwoDigitText(n);
    // Blue marks numbers drawn in this column's own drawing, so the reader sees which ranks the
    // draw hit; chart K looks at the drawing after it instead.
    if (History() && History()->DrawingHasNumber(n, d)) return centred(blueBold(two));
    return two;
}

QString TChartJ::trackerCellText(int col, int row) const {
    if (row == 0) return col == 0 ? QStringLiteral("<p><br>##</p>") : DrawingHeading(ColumnDrawing(col));
    const tHvh* h = History();
    if (col == 0) {
        QString text = Fmt(QStringLiteral(" %.2d"), {row});
        const int last = fStats.Last();
        // A plus marks a number drawn in the drawing right after the range, which exists when the
        // range ends before the history does. It overwrites the leading space, so " 07" becomes
        // "+07"; this must happen before the font tags are wrapped round the text, as index 0
        // would then be the tag's bracket.
        if (h && fStats.Count() > 0 && last < h->DrawingCount() && h->DrawingHasNumber(row, last + 1))
            text[0] = u'+';
        if (h && fStats.Count() > 0 && h->DrawingHasNumber(row, last))
            text = QStringLiteral("<font color=\"clblue\"><b>") + text + QStringLiteral("</b></font>");
        return centred(text);
    }
    if (!fDataReady) return {};
    return Fmt(QStringLiteral("<p align=\"rightjustify\">%d</p>"), {RankOfNumber(ColumnDrawing(col), row)});
}

QString TChartJ::rankCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    // The corner has to be answered first, because ColumnDrawing(0) counts as the last drawing and
    // would give it a drawing's hint.
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows the rank (i.e. hit chart line number). The rows for each rank "
                              "show the lottery numbers in that rank.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the hit chart as of Draw %d on %s %s. The numbers in this "
                                  "drawing are shown blue.\n\nClick any number to highlight it's position in "
                                  "the columns. Mouse over any number to see how many times it was in that "
                                  "rank."),
                   {d, h->DrawingDateText(d), h->DrawingNumbersText(d)});
    if (col == 0)
        return Fmt(QStringLiteral("This row shows the numbers that are in position %d of the hit chart (sorted "
                                  "high to low) for each drawing."),
                   {row});
    const int n = NumberAtRank(d, row);
    if (n == 0) return {};
    int before = 0, after = 0;
    fStats.PositionRun(d, row, n, before, after);
    QString hint = Fmt(QStringLiteral("#%.2d was in rank %d of the hit chart for draw %d of %s and was in this "
                                      "same position a total of %d drawings in a row, (%d before this drawing "
                                      "and %d after."),
                       {n, row, d, h->DrawingDateText(d), before + after, before, after});
    if (n != fSelected)
        hint += Fmt(QStringLiteral("\n\nClick on this number to highlight #%.2d's rank in the hit charts for "
                                   "other drawings."),
                    {n});
    return hint + Fmt(QStringLiteral("\n\nDouble click here to see the graph for #%.2d."), {n});
}

QString TChartJ::trackerCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row == 0 && col == 0)
        return QStringLiteral("This column shows each lotto number. The rows for each number show the rank of "
                              "that number in each drawing.");
    const int d = ColumnDrawing(col);
    if (row == 0)
        return Fmt(QStringLiteral("This column shows the hit ranks of each of the %d numbers in %s in draw %d %s "
                                  "%s.\n\nClick to see these numbers as a graph."),
                   {fStats.Highest(), h->GameName(), d, h->DrawingDateText(d), h->DrawingNumbersText(d)});
    if (col == 0) {
        // Estimates how many drawing columns fit the window: 1000 pixels with columns of 60 give
        // 16. The inner max avoids dividing by a zero width, and the later min keeps the hint from
        // naming more drawings than the range holds.
        const int visible = std::max(0, Grid->viewport()->width() / std::max(1, Grid->ColWidth(1)));
        return Fmt(QStringLiteral("This row shows the rank changes for number %.2d in the most recent %d "
                                  "drawings. Use the horizontal scrollbar at the bottom or left/right arrow "
                                  "keys to scroll back in history.\n\nDouble click the row to see the graph "
                                  "for #%.2d."),
                   {row, std::min(visible, fStats.Count()), row});
    }
    int before = 0, after = 0;
    fStats.RankRun(d, row, before, after);
    return Fmt(QStringLiteral("#%.2d was rank %d for %d drawings (%d before and %d after draw %d).\n\n"
                              "Double-click on this row to see the graph for number %.2d."),
               {row, RankOfNumber(d, row), before + after, before, after, d, row});
}

// ---- Selection and keys -------------------------------------------------------------------------------

void TChartJ::GridDblClickCell(int col, int row) {
    (void)col;
    const int tab = tabset1->currentIndex();
    // On the rank tab the number comes from the current selection, on the tracker from the row,
    // since row 7 is number 7. The heading row of the tracker and the graph tab give 0, which ends
    // the call. Selecting has to come before the tab change, because FillRankGraph reads
    // fSelected.
    const int n = tab == 0 ? fSelected : tab == 1 && row >= 1 ? row : 0;
    if (n == 0) return;
    SelectNumber(n);
    tabset1->setCurrentIndex(2);
}

bool TChartJ::GridKeyDown(QKeyEvent* e) {
    const int tab = tabset1->currentIndex();
    if (tab == 0 && e->text() == QLatin1String("'")) return true;
    // Arrow keys from the numeric pad carry KeypadModifier; without masking it they would fail the
    // comparison with NoModifier and not page.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool arrow = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
    if (tab <= 1 && arrow && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        const bool right = e->key() == Qt::Key_Right;
        // Right is used even at the last column; Left that cannot move narrows the columns (Ctrl) or moves
        // the cursor.
        if (StepColumns(right, mods == Qt::ControlModifier) || right) return true;
    }
    return TChartForm::GridKeyDown(e);
}

// ---- The rank graph -----------------------------------------------------------------------------------

void TChartJ::FillRankGraph() {
    fDataReady = true;
    const int H = fStats.Highest();
    // Rank 1 plots highest; the value lines are numbered with the ranks they stand for.
    ui::GraphAxis axis{QStringLiteral("Rank"), true, 1.0, double(H + 2), 1, 2, 1};
    // Undoes the flip made in the value callback. With H at 49, y 49 is labelled 1 and y 1 is
    // labelled 49; y 50 and 51 would be ranks 0 and -1 and get a blank label. H is captured by
    // value because labels can be asked for after this function has returned.
    axis.labelText = [H](double y) {
        const double rank = H - y + 1;
        return rank > 0 ? QString::asprintf("%.0f", rank) : QStringLiteral(" ");
    };
    FillNumberGraph(axis, QStringLiteral("Rank History for Lotto Number %.2d"), [this, H](int n) {
        const std::vector<std::uint8_t> ranks = fStats.RanksOf(n);
        QVector<double> values(qsizetype(ranks.size()));
        // Height is H - rank + 1, so with 49 numbers rank 1 lands at 49 and rank 49 at 1, and a
        // number that climbs the hit chart also rises in the graph.
        for (std::size_t k = 0; k < ranks.size(); ++k)
            values[qsizetype(k)] = double(H - ranks[k] + 1);
        return values;
    });
    peGraph1->Model().SetSeriesHotSpots(true);
    // With nothing selected (0) the graph starts at number 1; the inner max keeps the upper bound
    // at 1 when the statistics are empty, as std::clamp requires.
    ShowGraphNumber(std::clamp(fSelected, 1, std::max(1, H)));
    peGraph1->setFocus();
}

// ---- Printing -----------------------------------------------------------------------------------------

void TChartJ::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    if (tab == 2) {
        PrintGraphTab();
        return;
    }
    PrintDrawingGrid(kCaptions[tab], tab == 0 ? 2 : 3, tab == 0 ? QStringLiteral("J") : QStringLiteral("J1"),
                     showDialog);
}
