// Chart V's grid: headings, weights row, number rows with YES/NO boxes and YOUR PICKS, footer; its edits,
// sorting, hints, weights storage and printing.
#include "fmChartV.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uBaseData.h"
#include "uChartSet.h"
#include "uData.h"
#include "uHvcommon.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>

// Points to the open form: FormCreate sets it, FormDestroy clears it, and it is null while no such
// form is open.
TChartV* ChartVForm = nullptr;

namespace {

// Static construction registers the chart before main runs; 31 is also the tag FormCreate gives
// the tab set.
const tChartRegistration registration(31, [] { return new TChartV; });

const QString kSection = QStringLiteral("chartv");
const QString kTitle = QStringLiteral("V. Lottery Evenor\u00AE Scoreboard");
// Row 0 holds the headings, row 1 the weights, and the numbers start at row 2. With 49 numbers
// they fill rows 2 to 50 and the footer is row 51.
constexpr int kWeightRow = 1;
constexpr int kFirstNumberRow = 2;

// The position in this list is the grid column: the row label, the seven charts, then YOUR PICKS
// to Last 10. It must keep step with kWidthSamples, kColumns and the column constants of
// tChartVStats.
const char* const kHeadings[] = {
    "Chart#->", "#3", "#4", "#5", "#6", "#7", "#C", "#D",
    "<p align=\"center\">Your<br>Picks</p>",
    "<p align=\"center\"><br>NO</p>",
    "<p align=\"center\"><br>YES</p>",
    "<p align=\"center\">Total<br>Score</p>",
    "<p align=\"center\"><BR>OUT</p>",
    "<p align=\"center\"><BR>Rank</p>",
    "<p align=\"center\"><br>Last 10</p>",
};
// These texts are measured for the column widths and not shown. There must be one for each of the
// kColumns columns, as FillGrid indexes the list without a check.
const char* const kWidthSamples[] = {"CHART#-", "##o", "##o", "##o",  "##o",   "##o",  "##o",          "##o",
                                     "YOUR",    "NOX", "YESx", "SCORE", "OUT#", "RANK##%", "x############"};
constexpr int kColumns = 15;

const QString kSortHint = QStringLiteral("\n\nClick here to sort or reverse sort by this column.");

QString plain(const QString& text) {
    // Without markup and outer blanks, a cell's text can be compared with "-" or "x" and put into
    // a sentence, which is what the hints do.
    return ui::MarkupToPlain(text).trimmed();
}

bool isWeightCell(int col, int row) {
    // Leaves out the "Weight->" label in column 0 and the columns from YOUR PICKS on, whose
    // headings are merged over this row.
    return row == kWeightRow && col >= 1 && col <= tChartVStats::kCharts;
}

} // namespace

TChartV::TChartV() {
    // The form is the parent of each action, so Qt deletes the actions with it.
    auto action = [this](const char* name, const char* caption, void (TChartV::*slot)()) {
        auto* a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    acClearScoreboard = action("acClearScoreboard", "Clear SCOREBOARD", &TChartV::acClearScoreboardExecute);
    acClearNOs = action("acClearNOs", "Clear NO column (excludes)", &TChartV::acClearNOsExecute);
    acClearYESs = action("acClearYESs", "Clear YES column (Forced)", &TChartV::acClearYESsExecute);
    acClearPicks = action("acClearPicks", "Clear YOUR PICKS column", &TChartV::acClearPicksExecute);
    acSetAllNo = action("acSetAllNo", "Check NO to ALL", &TChartV::acSetAllNoExecute);
    acSetYESs = action("acSetYESs", "Check ALL YES's", &TChartV::acSetYESsExecute);
    // Qt menus have no column break: a separator stands for the new column.
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acClearScoreboard, acClearNOs, acClearYESs, acClearPicks});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acSetAllNo, acSetYESs});

    // Texts are asked for when a cell is drawn. After a change in the model, Invalidate is enough
    // to show new values and a new row order, without writing the cells again.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnCheckBoxClick = [this](int col, int row, bool checked) { GridCheckBoxClick(col, row, checked); };
    // The cursor may stand on the weights and on YOUR PICKS, NO and YES in number rows. RowNumber
    // is 0 for headings and footer, which keeps the cursor out of them.
    Grid->OnSelectCell = [this](int col, int row) {
        if (isWeightCell(col, row)) return true;
        return RowNumber(row) > 0 && col >= tChartVStats::colYourPicks && col <= tChartVStats::colYes;
    };
    Grid->OnCursorMoved = [this](int col, int row) { GridCursorMoved(col, row); };
    Grid->OnGetEditorType = [this](int col, int row, ui::CellEditor& editor) {
        if (isWeightCell(col, row)) {
            editor.kind = ui::CellEditorKind::Spin;
            editor.min = 0;
            editor.max = 255;
        } else if (col == tChartVStats::colYourPicks && RowNumber(row) > 0) {
            editor.kind = ui::CellEditorKind::Numeric;
            editor.min = 0;
            editor.max = 255;
        } else {
            editor.kind = ui::CellEditorKind::None;
        }
    };
    // The editor starts from the model's value, not from the text on show: a pick of 0 is drawn as
    // "-" but must be edited as 0.
    Grid->OnGetEditText = [this](int col, int row, QString& text) {
        if (col == tChartVStats::colYourPicks && RowNumber(row) > 0)
            text = QString::number(fStats.YourPick(RowNumber(row)));
        else if (isWeightCell(col, row))
            text = QString::number(fWeights[std::size_t(col - 1)]);
    };
    // YOUR PICKS takes an integer 0..255 only; anything else leaves the cell as it was.
    Grid->OnCellValidate = [this](int col, int row, QString& text) {
        // Other cells pass unchecked, since a weight is read by ParseLooseInteger later. In YOUR
        // PICKS "abc", "-1" and "300" are refused.
        if (col != tChartVStats::colYourPicks || RowNumber(row) == 0) return true;
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok && v >= 0 && v <= 255;
    };
    Grid->OnSetEditText = [this](int col, int row, const QString& text) { GridSetEditText(col, row, text); };
    // Each step of the spin button takes effect at once, so the scores change while the weight is
    // still being edited.
    Grid->OnSpinClick = [this](int col, int row, int value) {
        if (isWeightCell(col, row)) SetWeight(col, value);
    };
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TChartV::FormCreate() {
    setProperty("helpContext", 13101);
    // Recalc and FillGrid return at once until the form is ready. Nothing can fill the grid before
    // the weights are loaded, even if the base's FormCreate or the new tab asks for it.
    SetReady(false);
    fGridBuilt = false;
    HookTabChange(false);
    LockRange();
    SetTabsetTag(31);
    TChartForm::FormCreate();
    ChartVForm = this;
    tabset1->addTab(QString());
    SetTabCaption(0, kTitle);
    tabset1->setCurrentIndex(0);
    Grid->show();
    peGraph1->hide();
    // 0x1C is 4 + 8 + 16, so bits 2, 3 and 4 are cleared and the other buttons stay as the base
    // set them.
    SetToolbarButtons(ToolbarMask() & ~0x1Cu);
    // Must come before Recalc, which multiplies these weights into the first scores.
    LoadWeights();
    HookTabChange(true);
    SetReady(true);
    Recalc();
}

void TChartV::FormDestroy() {
    // From the model, before the base teardown empties the grid.
    if (tConfigData* cfg = ConfigData()) cfg->SavePicks();
    SaveWeights();
    fGridBuilt = false;
    // Another form may have taken the pointer over since; clearing it then would lose that form.
    if (ChartVForm == this) ChartVForm = nullptr;
    TChartForm::FormDestroy();
}

void TChartV::LoadWeights() {
    tConfigData* cfg = ConfigData();
    // Without a configuration or a shared ini the weights keep the values they have. They are
    // stored under the history's base name, so each lotto file has its own.
    if (!cfg || !cfg->SharedIni) return;
    fWeights = tChartVStats::ParseWeights(cfg->SharedIni->ReadWeights(HistoryBaseName()));
}

void TChartV::SaveWeights() {
    tConfigData* cfg = ConfigData();
    if (cfg && cfg->SharedIni)
        cfg->SharedIni->WriteWeights(HistoryBaseName(), tChartVStats::WeightsText(fWeights));
    tHvh* h = History();
    if (!h) return;
    // The history's weights are written only if one of them differs. A weight outside 0 to 255 is
    // clamped on the way: 300 is stored there as 255, and a negative one as 0.
    bool differs = false;
    for (int j = 1; j <= tChartVStats::kCharts; ++j)
        differs = differs || h->PickWeight(j) != fWeights[std::size_t(j - 1)];
    // The history keeps a byte per chart; larger weights stand whole in the ini file only.
    if (differs)
        for (int j = 1; j <= tChartVStats::kCharts; ++j)
            h->SetPickWeight(j, std::clamp(fWeights[std::size_t(j - 1)], 0, 255));
}

// ---- Recomputation ----------------------------------------------------------------------------------------

void TChartV::Recalc() {
    tHvh* h = History();
    if (!Ready() || !h) return;
    // The scores build on the statistics and on the picks, so they come second. A negative sort
    // column means that no ranking was made yet; FillGrid then makes the first.
    fStats.Recalc(*h);
    fStats.ComputeScores(h->Picks(), fWeights);
    // The rows keep their order, unless the range's highest number changed under them.
    if (fStats.SortColumn() >= 0 && int(fStats.Order().size()) != fStats.Highest())
        fStats.RankNumbers(fStats.SortColumn(), fStats.SortDirection());
    FillGrid();
}

void TChartV::FillGrid() {
    if (!Ready()) return;
    SetSection(kSection);
    TChartForm::FillGrid();
    // Until this is true again, display texts and hints come back empty and clicks do nothing, so
    // the grid can be rebuilt without drawing from half-set state.
    fGridBuilt = false;
    const int H = fStats.Highest();
    ui::StringGrid& g = *Grid;
    g.BeginUpdate();
    // Boxes and merged cells of an earlier fill are removed before the size changes; otherwise
    // they would stay at rows that may now hold something else, with the new ones on top.
    g.RemoveCheckBoxes();
    g.SplitAllCells();
    g.SetColCount(kColumns);
    // Two heading rows, one row per number and the footer: 49 numbers make 52 rows.
    g.SetRowCount(H + 3);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetFooterRows(1);
    // These columns have no weight, so their heading takes the weights row as well.
    for (int c = tChartVStats::colYourPicks; c < kColumns; ++c)
        g.MergeCells(c, 0, 1, 2);
    const QFontMetrics cellFm(g.CellFont());
    const QFontMetrics headFm(g.FixedFont());
    // Each column fits its sample in both the cell font and the heading font, with 8 pixels to
    // spare.
    for (int c = 0; c < kColumns; ++c) {
        const QString sample = QString::fromLatin1(kWidthSamples[c]);
        g.SetColWidth(c, std::max(cellFm.horizontalAdvance(sample), headFm.horizontalAdvance(sample)) + 8);
    }
    g.SetDefaultRowHeight(std::max(cellFm.height(), headFm.height()) * 7 / 6);
    for (int j = 1; j <= tChartVStats::kCharts; ++j)
        g.SetCell(j, kWeightRow, QString::number(fWeights[std::size_t(j - 1)]));
    // The boxes are added unchecked. Their real state depends on which number stands in which row,
    // so SyncCheckBoxes sets it after the ranking.
    for (int row = kFirstNumberRow; row <= H + 1; ++row) {
        g.AddCheckBox(tChartVStats::colNo, row, false);
        g.AddCheckBox(tChartVStats::colYes, row, false);
    }
    g.SetEditing(true);
    g.SetRowSelect(false);
    g.SetRangeSelect(false);
    g.EndUpdate();
    // Comes after the default widths, so stored widths can replace them, and before FitGridWidth,
    // which needs the final ones.
    LoadColWidths();
    FitGridWidth();
    fGridBuilt = true;
    // The first fill ranks by total score, highest first. Later fills keep the user's sort. The
    // ranking must exist before SyncCheckBoxes, which asks it for the number in each row.
    if (fStats.SortColumn() < 0) fStats.RankNumbers(tChartVStats::colScore, -1);
    SyncCheckBoxes();
    // With no numbers there is no row to put the cursor on, since row 2 is then the footer.
    if (H > 0) g.SetCursor(tChartVStats::colYourPicks, kFirstNumberRow);
    g.Invalidate();
    g.setFocus();
}

int TChartV::RowNumber(int row) const {
    // NumberAt counts places from 1, so grid row 2 is place 1. Any row that is not a number row
    // gives 0, and the other methods use that 0 to tell headings, weights and footer apart.
    return row >= kFirstNumberRow && row <= fStats.Highest() + 1 ? fStats.NumberAt(row - 1) : 0;
}

void TChartV::SyncCheckBoxes() {
    // A box belongs to a grid row, but its state belongs to a number. After each new ranking the
    // boxes must be set again, or they would show the state of the number that stood there before.
    for (int row = kFirstNumberRow; row <= fStats.Highest() + 1; ++row) {
        const int n = RowNumber(row);
        Grid->SetChecked(tChartVStats::colNo, row, fStats.Excluded(n));
        Grid->SetChecked(tChartVStats::colYes, row, fStats.Forced(n));
    }
}

// ---- Edits ------------------------------------------------------------------------------------------------

void TChartV::AfterEdit(const tPicksRecord& record) {
    tHvh* h = History();
    if (!h) return;
    // The record goes to the history first, because the scores are computed from what Picks() then
    // returns. Ranking needs those scores, and the boxes need the ranking.
    h->RankNumbers(record);
    fStats.ComputeScores(h->Picks(), fWeights);
    // If nothing is sorted yet, the column is -1 and becomes 0, the number column.
    fStats.RankNumbers(std::max(fStats.SortColumn(), 0), fStats.SortDirection());
    SyncCheckBoxes();
    Grid->Invalidate();
}

void TChartV::SetWeight(int j, int weight) {
    if (j < 1 || j > tChartVStats::kCharts) return;
    // Chart j stands at index j - 1. Storage is not touched here; FormDestroy writes the weights
    // through SaveWeights.
    fWeights[std::size_t(j - 1)] = weight;
    Grid->SetCell(j, kWeightRow, QString::number(weight));
    // Without numbers or a history an empty record stands in for the picks. The rows are not
    // ranked again, so they stay in place while the user steps a weight, and just the scores
    // change.
    fStats.ComputeScores(fStats.Highest() > 0 && History() ? History()->Picks() : tPicksRecord{}, fWeights);
    Grid->Invalidate();
}

void TChartV::GridSetEditText(int col, int row, const QString& text) {
    tHvh* h = History();
    if (!h) return;
    if (isWeightCell(col, row)) {
        // The spin editor limits a weight to 0 to 255, but this path passes on whatever the parser
        // returns.
        SetWeight(col, ParseLooseInteger(text));
        return;
    }
    const int n = RowNumber(row);
    if (col != tChartVStats::colYourPicks || n == 0) return;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // An unchanged value stops here, so leaving the cell without an edit does not rank the rows
    // again. The range check repeats that of OnCellValidate for calls that do not come through the
    // editor.
    if (!ok || v < 0 || v > 255 || v == fStats.YourPick(n)) return;
    tPicksRecord record = h->Picks();
    // The change is made on a copy. The history sees it when AfterEdit hands the finished record
    // over.
    tChartVStats::SetYourPick(record, n, v, h->RangeLast());
    AfterEdit(record);
}

void TChartV::GridCheckBoxClick(int col, int row, bool checked) {
    tHvh* h = History();
    const int n = RowNumber(row);
    if (!h || n == 0) return;
    // The number is looked up before the edit, because AfterEdit may move it to another row.
    // AfterEdit then sets the boxes from the model, so the state the click left in the grid does
    // not matter.
    tPicksRecord record = h->Picks();
    if (col == tChartVStats::colNo)
        tChartVStats::SetExcluded(record, n, checked, h->RangeLast());
    else if (col == tChartVStats::colYes)
        tChartVStats::SetForced(record, n, checked, h->RangeLast());
    else
        return;
    AfterEdit(record);
}

void TChartV::SetWeightsRowFixed(bool fixed) {
    // Two fixed rows hold headings and weights; one leaves the weights row free for the cursor and
    // the editor.
    const int wanted = fixed ? 2 : 1;
    if (Grid->FixedRows() != wanted) Grid->SetFixedRows(wanted);
}

void TChartV::GridClickCell(int col, int row) {
    if (!fGridBuilt) return;
    if (isWeightCell(col, row)) {
        // The weights row turns editable for the edit; leaving it makes it fixed again.
        SetWeightsRowFixed(false);
        Grid->SetCursor(col, row);
        return;
    }
    // A click on "Weight->" sorts by number, just like the heading above it.
    if (row == 0 || (row == kWeightRow && col == 0)) {
        // The result tells whether the order changed. If so, the boxes must follow their numbers
        // to the new rows before the repaint.
        if (fStats.SortBy(row == 0 ? col : 0)) {
            SyncCheckBoxes();
            Grid->Invalidate();
        }
    }
}

void TChartV::GridCursorMoved(int col, int row) {
    // Ends what GridClickCell began: once the cursor leaves the weights, their row is fixed again.
    // Moving from one weight to the next keeps it editable, and moves during a fill are ignored.
    if (fGridBuilt && !isWeightCell(col, row)) SetWeightsRowFixed(true);
}

// ---- Actions ----------------------------------------------------------------------------------------------

void TChartV::acClearScoreboardExecute() {
    tHvh* h = History();
    if (!h) return;
    // The braces set the whole record to zero.
    tPicksRecord record{};
    h->RankNumbers(record);
    // Recalc is used here instead of AfterEdit: it works out the statistics anew and fills the
    // grid again, boxes included, and it keeps the rows in their order.
    Recalc();
}

void TChartV::EditRecord(const std::function<void(tPicksRecord&, int rangeLast, int highest)>& edit) {
    tHvh* h = History();
    if (!h) return;
    // The menu commands share this path: copy the record, let the caller change it, then hand it
    // over and refresh once, however many numbers changed.
    tPicksRecord record = h->Picks();
    edit(record, h->RangeLast(), h->CurrentHighestNumber());
    AfterEdit(record);
}

// Clearing a column depends neither on the range nor on the highest number, so both parameters
// stay unnamed.
void TChartV::acClearNOsExecute() {
    EditRecord([](tPicksRecord& r, int, int) { tChartVStats::ClearSlot(r, picks::kExcludedSlot); });
}

void TChartV::acClearYESsExecute() {
    EditRecord([](tPicksRecord& r, int, int) { tChartVStats::ClearSlot(r, picks::kForcedSlot); });
}

void TChartV::acClearPicksExecute() {
    EditRecord([](tPicksRecord& r, int, int) { tChartVStats::ClearYourPicks(r); });
}

void TChartV::acSetAllNoExecute() {
    // The lambda receives the last drawing before the highest number, but the call takes them the
    // other way round. Both are int, so the compiler would not notice a swap.
    EditRecord([](tPicksRecord& r, int last, int highest) { tChartVStats::SetAllExcluded(r, highest, last); });
}

void TChartV::acSetYESsExecute() {
    EditRecord([](tPicksRecord& r, int last, int highest) { tChartVStats::SetAllForced(r, highest, last); });
}

// ---- Cells ------------------------------------------------------------------------------------------------

QString TChartV::GridGetDisplText(int col, int row) const {
    if (!fGridBuilt || col < 0 || col >= kColumns) return {};
    const int H = fStats.Highest();
    const int footer = H + 2;
    if (row == 0) return QString::fromLatin1(kHeadings[col]);
    if (row == kWeightRow) {
        if (col == 0) return QStringLiteral("Weight->");
        return col <= tChartVStats::kCharts ? QString::number(fWeights[std::size_t(col - 1)]) : QString();
    }
    // Charts and YOUR PICKS have a total; the footer stays empty under the columns after them.
    if (row == footer) {
        if (col == 0) return QStringLiteral("Total");
        if (col <= tChartVStats::colYourPicks) return QString::number(fStats.Total(col));
        return {};
    }
    const int n = RowNumber(row);
    if (n == 0) return {};
    switch (col) {
    case 0: {
        // The leading blank is there to be replaced: number 7 reads " 07 " or, when the peek-ahead
        // holds it, "+07 ", with the same count of characters.
        QString text = Fmt(QStringLiteral(" %.2d "), {n});
        if (PeekAheadHolds(n)) text[0] = QLatin1Char('+');
        return text;
    }
    case tChartVStats::colYourPicks:
        return fStats.YourPick(n) == 0 ? QStringLiteral("-") : QString::number(fStats.YourPick(n));
    case tChartVStats::colNo:
        // On the screen the check box shows the state and the text stays empty. On paper a letter
        // takes its place: "n" here, "y" under YES, "-" for an unchecked box.
        return fPrinting ? QString::fromLatin1(fStats.Excluded(n) ? "n" : "-") : QString();
    case tChartVStats::colYes:
        return fPrinting ? QString::fromLatin1(fStats.Forced(n) ? "y" : "-") : QString();
    case tChartVStats::colScore:
        // Excluded is tested before forced, so a number marked as both would show X. These marks
        // hide the score, which the model still has.
        if (fStats.Excluded(n)) return QStringLiteral("<p align=\"right\"><b>X</b></p>");
        if (fStats.Forced(n)) return QStringLiteral("<p align=\"right\"><b>F</b></p>");
        return QStringLiteral("<p align=\"right\">%1</p>")
            .arg(fStats.Score(n) == 0 ? QStringLiteral("-") : QString::number(fStats.Score(n)));
    case tChartVStats::colOut:
        return QString::number(fStats.GamesOut(n));
    case tChartVStats::colRank:
        // The ratio is a fraction, so 1.25 reads "125.0%".
        return Fmt(QStringLiteral("%3.1f%% "), {fStats.HitRatio(n) * 100});
    case tChartVStats::colLast10:
        return fStats.Last10(n);
    default: {
        // This branch serves the chart columns. A weight of 0 turns a pick into a dash, 1 gives
        // "x", and a higher weight such as 3 shows as "3". GridGridHint reads these texts back, so
        // a change here must be made there too.
        const int w = fStats.Weight(col);
        if (!fStats.Picked(col, n) || w == 0) return QStringLiteral("-");
        return w == 1 ? QStringLiteral("x") : QString::number(w);
    }
    }
}

Qt::Alignment TChartV::GridGetAlignment(int col, int row) const {
    return (row == 0 || col == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
}

void TChartV::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    if (!fGridBuilt) return;
    // An invalid QColor as the second colour turns the gradient off, so the sorted heading is
    // plain yellow.
    if (row == 0 && col == fStats.SortColumn()) {
        look.background = Qt::yellow;
        look.gradientTo = QColor();
        return;
    }
    if (isWeightCell(col, row)) {
        look.background = Qt::white;
        look.gradientTo = ui::ColorFromTColor(0x808000);
        return;
    }
    if (RowNumber(row) == 0) return;
    // A chart that adds nothing to the scores, for lack of picks or through a weight of 0, has a
    // total of 0 and its column is greyed.
    if (col >= 1 && col <= tChartVStats::kCharts && fStats.Total(col) == 0) {
        look.background = ui::ColorFromTColor(0xC0C0C0);
        look.gradientTo = QColor();
        look.textColor = Qt::black;
    } else if (col == tChartVStats::colLast10) {
        // A fixed-width font lines up the marks of the last 10 drawings from row to row. The style
        // hint lets Qt choose another such font where this one is missing, and the size follows
        // the grid's own font.
        QFont font(QStringLiteral("Lucida Console"));
        font.setStyleHint(QFont::Monospace);
        font.setPointSizeF(Grid->CellFont().pointSizeF());
        look.font = font;
        look.textColor = Qt::black;
    }
}

// ---- Hints ------------------------------------------------------------------------------------------------

QString TChartV::headingHint(int col, int row) const {
    const tHvh* h = History();
    const QString heading = plain(QString::fromLatin1(kHeadings[col]));
    // Returns without the sentence on sorting, because a click on a weight starts an edit and does
    // not sort.
    if (row == kWeightRow && col >= 1 && col <= tChartVStats::kCharts)
        return QStringLiteral(
                   "This shows the weight for chart %1. The normal weight is one. Click here twice to change the "
                   "weight to 0 to ignore the Qindlepicks from chart %1 or to 2 or higher to give all the picks "
                   "for this chart more weight.")
                   .arg(heading) +
               QStringLiteral(" Any changes you make ") +
               QStringLiteral("will be saved for this lotto file but only on this computer.");
    QString hint;
    if (col == 0 && row == 0)
        hint = QStringLiteral(
                   "The seven columns to the right, identified by #3, #4, #5, #6, #7, #C and #D are the charts "
                   "that produce Qindlepicks and the X's in each column show which numbers are picked by that "
                   "chart. The numbers below are the Lotto numbers used in %1.")
                   .arg(h ? h->GameName() : QString());
    else if (col == 0)
        hint = QStringLiteral(
            "The columns to the right under each chart are thw weights for that chart. Normal is 1. Put a zero "
            "to ignore any Qindlepicks for that chart and a number higher than 1 to give them extra weight.");
    else if (col <= tChartVStats::kCharts)
        hint = QStringLiteral("The x's in this column shows the Qindlepicks for chart %1.")
                   .arg(tChartVStats::ChartTitle(col));
    else
        switch (col) {
        case tChartVStats::colYourPicks:
            hint = QStringLiteral(
                "This column shows your personal picks. If you really want a number to be used in your picks, "
                "click the box in the YES column instead of here. This just weights the picks for this number "
                "by whatever number you put in this column.");
            break;
        case tChartVStats::colNo:
            hint = QStringLiteral("This column shows the numbers you do NOT want to be used. Check the box to "
                                  "force the system to eXclude a number from consideration.");
            break;
        case tChartVStats::colYes:
            hint = QStringLiteral("This shows the numbers you DO want to be used. They will sort to the top of "
                                  "the sorted totals and will be used BEFORE any other Qindlepick numbers.");
            break;
        case tChartVStats::colScore:
            hint = QStringLiteral(
                "This shows the total number of charts that picked each number. a bold F indicates that the "
                "number was FORCED to be used by you and a bold X indicates that the number is EXCLUDED from "
                "use.");
            break;
        case tChartVStats::colOut:
            hint = QStringLiteral("This shows how many drawings each number has currently missed.");
            break;
        case tChartVStats::colRank:
            hint = QStringLiteral(
                "This shows the hit ratio from Chart 3 for each number. 100% is exactly normal. Lower than 100% "
                "are numbers that have not hit as often and numbers above 100% are the most hitting numbers.");
            break;
        // The Last 10 column also returns early, so its hint does not offer a sort.
        default:
            return QStringLiteral(
                "This shows dashes and x's for each number in the past 10 drawings. The x's are the hits and the "
                "dashes are misses just like chart 4a. This shows at a glance the most recent activity by each "
                "number.");
        }
    return hint + kSortHint;
}

QString TChartV::GridGridHint(int col, int row) const {
    if (!fGridBuilt || col < 0 || col >= kColumns) return {};
    // The merged headings of columns 8 to 14 give their hint on both rows.
    if (row <= kWeightRow) return headingHint(col, col >= tChartVStats::colYourPicks ? 0 : row);
    const int footer = fStats.Highest() + 2;
    if (row > footer) return {};
    const QString number = plain(Grid->DisplayText(0, row));
    // The hints below compare the text on show, not the model, so they describe exactly what the
    // user sees, including a pick hidden by a weight of 0.
    const QString cell = plain(Grid->DisplayText(col, row));
    const int n = RowNumber(row);
    if (col == 0) return QStringLiteral("This row shows which charts picked #%1.").arg(number);
    if (col <= tChartVStats::kCharts) {
        const QString title = tChartVStats::ChartTitle(col);
        if (cell == QLatin1String("-"))
            return QStringLiteral("The dash here indicates that #%1 was not picked by\r%2.").arg(number, title);
        if (cell == QLatin1String("x"))
            return QStringLiteral("The x here indicates that #%1 was picked by\r%2.").arg(number, title);
        // What is neither a dash nor an x is a weight above 1, so the same text serves both as the
        // mark and as the number of times.
        return QStringLiteral("The %1 here indicates that #%2 was picked by\r%3 and is weighted as if it had hit "
                              "%4 times.")
            .arg(cell, number, title, cell);
    }
    // The footer has no number, so its hints end with the chart columns.
    if (n == 0) return {};
    switch (col) {
    case tChartVStats::colYourPicks:
        return fStats.YourPick(n) != 0
                   ? QStringLiteral("#%1 is marked as a \"YOUR PICK\" and has a wdight of %2.").arg(number, cell)
                   : QStringLiteral("#%1 is NOT specified as a \"YOUR PICK\".").arg(number);
    case tChartVStats::colNo:
        return fStats.Excluded(n) ? QStringLiteral("Uncheck the box to remove the Exclude for #") + number +
                                        QLatin1Char('.')
                                  : QStringLiteral("Check the box to EXCLUDE #%1.").arg(number);
    case tChartVStats::colYes:
        return fStats.Forced(n) ? QStringLiteral("Uncheck the box to UN-FORCE #%1.").arg(number)
                                : QStringLiteral("Check the box to FORCE #%1 to be among your Qindlepicks.")
                                      .arg(number);
    case tChartVStats::colScore:
        return QStringLiteral("The total score for #%1 is %2").arg(number, cell);
    case tChartVStats::colOut: {
        const int games = fStats.GamesOut(n);
        return QStringLiteral("#%1 is out %2 drawing%3 (i.e. it has skipped the last %2 game%3")
            .arg(number, QString::number(games), PluralS(games));
    }
    case tChartVStats::colRank: {
        // Turned into a distance from 100: a ratio of 0.875 gives 87.5 and reads "12.5% below
        // normal".
        const double x = fStats.HitRatio(n) * 100;
        QString text;
        if (x == 100)
            text = QStringLiteral("exactly normal");
        else if (x > 100)
            text = Fmt(QStringLiteral("%.1n%% above normal"), {x - 100});
        else
            text = Fmt(QStringLiteral("%.1n%% below normal"), {100 - x});
        return QStringLiteral("The rank of #%1 is %2.").arg(number, text);
    }
    default: {
        // The letters x, a and d count as hits; other characters in the text do not.
        const int hits = int(fStats.Last10(n).count(QLatin1Char('x')) + fStats.Last10(n).count(QLatin1Char('a')) +
                             fStats.Last10(n).count(QLatin1Char('d')));
        const QString text = hits == 0   ? QStringLiteral("NO hits")
                             : hits == 1 ? QStringLiteral("ONE hit")
                                         : QStringLiteral("%1 hits").arg(hits);
        return QStringLiteral("This shows #%1 has had %2 in the most recent 10 games.").arg(number, text);
    }
    }
}

// ---- Printing ---------------------------------------------------------------------------------------------

void TChartV::PrintChart(std::uint8_t showDialog) {
    // The weights row prints with the headings, also while it is being edited.
    Grid->EndEdit(true);
    // Done after the edit is closed, so a weight still in the editor is taken over before its row
    // becomes a heading again.
    SetWeightsRowFixed(true);
    // While this is set, the NO and YES columns return letters instead of empty texts. It must be
    // cleared after printing, or the letters would appear beside the boxes on the screen.
    fPrinting = true;
    // Printing works under the chart's own section name, and whatever section was set before is
    // put back afterwards.
    const QString section = Section();
    SetSection(kSection);
    PrintGridTab(kTitle, QStringLiteral("V"), true, showDialog != 0);
    SetSection(section);
    fPrinting = false;
    Grid->Invalidate();
}
