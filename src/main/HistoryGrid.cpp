// The main window's history grid.
#include "HistoryGrid.h"

#include "Clock.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "fmInput.h"
#include "TarqUtils.h"
#include "uData.h"
#include "uGridLook.h"
#include "uLogging.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

namespace {

// The largest In-Last count the user may enter; the check and its warning use the same bound.
constexpr int kMaxInLast = 25;

} // namespace

// Wires the grid's callbacks to the history, the sort and the hints. SetHistory(nullptr) runs
// before the callbacks are set, because they use m_h, m_cells and m_hints without a null check;
// from then on m_h points to a real history, if need be the empty one made here.
HistoryGrid::HistoryGrid(QWidget* parent) : ui::StringGrid(parent), m_empty(std::make_unique<tHvh>()) {
    setObjectName(QStringLiteral("HistGrid"));
    SetFixedRows(1);
    SetFixedCols(1);
    SetRowSelect(true);
    SetHistory(nullptr);

    OnGetDisplText = [this](int col, int row, QString& text) { text = cellText(col, row); };
    OnGetAlignment = [this](int col, int row) { return tHistoryCells::Alignment(KindOf(col), row == 0); };
    OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (row == 0) {
            // The sorted column's heading runs from yellow to blue when ascending and from blue to
            // yellow when descending. Column 0 gets no such mark.
            if (col > 0 && col == m_sort.SortColumn()) {
                const QColor yellow(0xFF, 0xFF, 0x00), blue = ui::ColorFromTColor(0xFF9191);
                const bool up = m_sort.Direction() >= 0;
                look.background = up ? yellow : blue;
                look.gradientTo = up ? blue : yellow;
            }
            return;
        }
        const int d = RowToDrawing(row);
        // Drawings outside the active range lose the selection colour too, so they look inactive
        // even in the selected row.
        if (d < m_h->RangeFirst() || d > m_h->RangeLast()) {
            look.background = m_inactive;
            look.gradientTo = QColor();
            look.selected = false;
        }
    };
    OnGetHint = [this](int col, int row) -> QString {
        if (!m_ready || !m_h->IsLoaded() || m_batchMode || m_h->DrawingCount() == 0) return {};
        // Called for its effect: it brings m_stats up to date before the hints read it.
        Stats();
        if (row == 0) {
            // The sum heading's hint is written in the grid's own cell size.
            m_hints->SetCellFontSize(CellFont().pointSize());
            return m_hints->HeaderHint(KindOf(col));
        }
        return m_hints->DataHint(KindOf(col), RowToDrawing(row), m_editMode);
    };
    OnSelectCell = [this](int col, int) { return col > 0 && IsDrawingColumn(KindOf(col)); };
    OnClickCell = [this](int col, int row) {
        const tColType kind = KindOf(col);
        if (row == 0) {
            // While editing, a click on a heading must not reorder the rows under the cursor.
            if (!m_editMode) SortByColumn(col);
            return;
        }
        GoToCell(col, row);
        // Decided anew at each click on a data row: a ball set cell turns editing on, a cell of
        // another kind turns it off.
        m_editMode = kind == ctBallSet;
        m_bonusClicked = IsBonusColumn(kind);
        m_ballsetClicked = kind == ctBallSet;
    };
    OnRightClickCell = [this](int col, int row) {
        // Remembered for ChangeFontSize, which changes the heading font or the cell font
        // accordingly.
        m_headingClicked = row == 0;
        m_bonusClicked = IsBonusColumn(KindOf(col));
        // The row follows the click, but the column stays where it was.
        if (row > 0) GoToCell(Col(), row);
    };
    OnKeyDown = [this](QKeyEvent* event) { return handleKey(event); };
    // Scrolling up out of the active range stops once with the range's first row at the top.
    OnTopLeftChanged = [this] {
        const int top = TopRow(), first = m_h->RangeFirst();
        // With a range from 100, a jump of the top row from 105 to 97 is pulled back to 100. The
        // next step up passes, as m_scrollStopped is set, and the stop is armed again once the top
        // row is below 100.
        if (m_ready && m_prevTop >= first && top < first && !m_scrollStopped && first > 1) {
            // Flag and previous top are set before SetTopRow, so a nested call of this handler
            // finds the stop already made.
            m_scrollStopped = true;
            m_prevTop = first;
            SetTopRow(first);
            GoToCell(Col(), first);
            return;
        }
        if (top > first) m_scrollStopped = false;
        m_prevTop = TopRow();
    };
}

HistoryGrid::~HistoryGrid() = default;

// The history is not owned and must stay alive until another one is set. The grid shows blank
// cells until InitGrid has run, since m_ready is cleared here. In-Last counts, found numbers and
// hit statistics carry over to the new helper objects.
void HistoryGrid::SetHistory(tHvh* h) {
    m_h = h ? h : m_empty.get();
    m_ready = false;
    m_statsStale = true;
    m_sort.ClearSortIndex();
    const int inL5 = m_stats.ShortWindow, inL10 = m_stats.LongWindow;
    // The old hints were built on the old cells, so they go before the cells are replaced.
    m_hints.reset();
    m_cells = std::make_unique<tHistoryCells>(*m_h);
    m_cells->SetInLast(inL5, inL10);
    m_cells->SetFound(m_found);
    m_hints = std::make_unique<tHistoryHints>(*m_h, *m_cells, m_stats);
    m_hints->SetHitStats(m_hitStats);
}

void HistoryGrid::SetHitStats(const tHitStatsQueries* hits) {
    m_hitStats = hits;
    m_hints->SetHitStats(hits);
}

void HistoryGrid::SetHitStats(const THitStats* stats) {
    // The hints get a bare pointer, so the wrapper is kept in a member to outlive this call; null
    // statistics are passed on as null.
    m_hitStatsOf = stats ? std::make_unique<tHitStatsOf>(*stats) : nullptr;
    SetHitStats(static_cast<const tHitStatsQueries*>(m_hitStatsOf.get()));
}

void HistoryGrid::SetFound(const tFoundNumbers& found) {
    m_found = found;
    m_cells->SetFound(found);
    Invalidate();
}

tColType HistoryGrid::KindOf(int col) const {
    // An index outside the columns gives ctDraw, which lets callers ask about the neighbour of the
    // last column.
    return col >= 0 && col < int(m_kinds.size()) ? m_kinds[std::size_t(col)] : ctDraw;
}

// Gives -1 when the column is not shown; callers wrap it in std::max(1, ...) to land on the first
// column after the fixed one.
int HistoryGrid::ColumnOf(tColType kind) const {
    const auto it = std::find(m_kinds.begin(), m_kinds.end(), kind);
    return it == m_kinds.end() ? -1 : int(it - m_kinds.begin());
}

QString HistoryGrid::cellText(int col, int row) const {
    if (!m_ready || col < 0 || col >= int(m_kinds.size())) return {};
    if (row == 0) return HistoryColumnHeader(KindOf(col), m_stats.ShortWindow, m_stats.LongWindow);
    // An empty history still has one data row, and there is no drawing to read for it.
    if (m_h->DrawingCount() == 0) return {};
    return m_cells->Text(KindOf(col), RowToDrawing(row));
}

void HistoryGrid::ApplyGridSettings(const tGridSettings& look) {
    ApplyGridLook(*this, look);
}

tGridSettings HistoryGrid::GridSettings() const {
    return GridLookOf(*this);
}

// Rebuilds columns, widths and row height from the history, then puts the cursor on the last row.
// It has to run after a change to the history, the column set or a font, as nothing else here
// measures the columns again. m_ready stays false meanwhile, so no cell is read from a half-built
// grid.
void HistoryGrid::InitGrid() {
    Log(QStringLiteral("InitGrid"));
    m_ready = false;
    BeginUpdate();
    const int count = m_h->DrawingCount();
    SetFixedRows(1);
    SetFixedCols(1);
    // One heading row plus at least one data row: 0 drawings give 2 rows, 500 give 501.
    SetRowCount(std::max(1, count) + 1);
    m_kinds = HistoryColumnKinds(*m_h, m_switches, m_batchMode);
    SetColCount(int(m_kinds.size()));
    SetRowSelect(true);

    // Widths: a pass in the heading font and one in the cell font, both bold; each column takes the wider.
    QFont headFont = FixedFont(), cellFont = CellFont();
    headFont.setBold(true);
    cellFont.setBold(true);
    const QFontMetrics head(headFont), cell(cellFont);
    int extra = 0;
    // With cells at 10 points, a heading of 14 widens the padding by one "#", 10 to 13 leave it
    // alone, and 8 narrows it by one.
    if (FixedFont().pointSize() > CellFont().pointSize() + 3)
        extra = head.horizontalAdvance(u'#');
    else if (FixedFont().pointSize() < CellFont().pointSize())
        extra = -head.horizontalAdvance(u'#');
    int rowHeight = QFontMetrics(CellFont()).boundingRect(QStringLiteral("gh")).height() * 4 / 3;
    const QString today = QLocale().toString(platform::clock().today(), QLocale::ShortFormat);
    std::vector<int> widths(m_kinds.size(), 0);
    int total = m_batchMode ? 29 : 9;
    for (int pass = 1; pass <= 2; ++pass) {
        const QFontMetrics& fm = pass == 1 ? head : cell;
        const auto measure = [&fm](const QString& text) { return fm.horizontalAdvance(text); };
        const int pad = fm.horizontalAdvance(u'#') + extra;
        for (std::size_t c = 0; c < m_kinds.size(); ++c) {
            const int w = HistoryColumnWidth(m_kinds[c], measure, pad, *m_h, m_stats.ShortWindow,
                                             m_stats.LongWindow, today);
            // The first pass only stores widths. Totals are added up in the second, when each
            // column's final width is known.
            if (pass == 1) {
                widths[c] = w;
                if (c == 0) rowHeight = std::max(rowHeight, head.height() * 4 / 3);
                continue;
            }
            widths[c] = std::max(widths[c], w);
            // Taken before this column is added to total: with 51 so far and a width of 90, the
            // edge is 51 + 90 + 22 = 163.
            if (m_kinds[c] == ctNumbers) m_numbersEdge = total + widths[c] + 22;
            // Two pixels go on top of each column: outside batch mode, widths of 40 and 90 make 9
            // + 42 + 92 = 143.
            total += widths[c] + 2;
        }
    }
    m_neededWidth = total;
    SetDefaultRowHeight(rowHeight);
    for (std::size_t c = 0; c < widths.size(); ++c)
        SetColWidth(int(c), widths[c]);
    EndUpdate();

    ComputeStats();
    // Set before the cursor moves, so that the handlers and cell texts work from here on.
    m_ready = true;
    const int last = RowCount() - 1;
    SetRowSelect(true);
    SetCursor(std::max(1, ColumnOf(ctDate)), last);
    ShowRowAtBottom(last);
    if (isVisible()) setFocus();
    Invalidate();
}

void HistoryGrid::ComputeStats() {
    m_statsStale = true;
}

// Only the hints show the statistics: a million drawings are not gone through for every range step or
// edit, but once when a hint wants them after a change.
const tSummaryStats& HistoryGrid::Stats() const {
    if (!m_statsStale) return m_stats;
    // Cleared before the computation, so a failure is reported once per change and not again at
    // every hint.
    m_statsStale = false;
    try {
        ::ComputeStats(m_stats, m_h->IsLoaded() ? m_h : nullptr);
    } catch (const SummaryStatsError& e) {
        ui::dialogs().information(QStringLiteral("Compute Stats"), QStringLiteral("Compute Stats - ") + e.what(),
                                  const_cast<HistoryGrid*>(this));
    }
    return m_stats;
}

// --- Sorting and the cursor ---

void HistoryGrid::SortByColumn(int col) {
    m_sort.SortByColumn(col, m_kinds, *m_cells, *m_h);
    Invalidate();
}

void HistoryGrid::BuildSortIndex(int col) {
    m_sort.BuildSortIndex(col, m_kinds, *m_cells, *m_h);
    Invalidate();
}

void HistoryGrid::ClearSortIndex() {
    m_sort.ClearSortIndex();
    Invalidate();
}

// Selects a single cell only for a drawing column inside the active range. Otherwise the whole row
// is selected, and the cursor keeps its column if that is a drawing column or goes to the date.
// Heading rows and rows past the end are ignored.
void HistoryGrid::GoToCell(int col, int row) {
    if (row < FirstDataRow() || row >= RowCount()) return;
    const int d = RowToDrawing(row);
    const bool inRange = d >= m_h->RangeFirst() && d <= m_h->RangeLast();
    if (col > 0 && IsDrawingColumn(KindOf(col)) && inRange) {
        SetRowSelect(false);
        SetCursor(col, row);
        return;
    }
    SetRowSelect(true);
    int c = Col();
    if (!(c > 0 && IsDrawingColumn(KindOf(c)))) c = std::max(1, ColumnOf(ctDate));
    SetCursor(c, row);
}

void HistoryGrid::GoToDrawing(int d) {
    if (d < 1 || d > m_h->DrawingCount()) return;
    const int row = DrawingToRow(d);
    int c = Col();
    if (c < 1) c = std::max(1, ColumnOf(ctDate));
    // If the kept column is refused, the date column is tried on the same row.
    if (!SetCursor(c, row)) SetCursor(std::max(1, ColumnOf(ctDate)), row);
}

// --- In-Last counts ---

void HistoryGrid::SetInLast5(int n) {
    // The old flag is kept in the test, so setting an unchanged count does not hide an earlier
    // change still waiting to be computed.
    m_statsStale = m_statsStale || m_stats.ShortWindow != n;
    m_stats.ShortWindow = n;
    m_cells->SetInLast(m_stats.ShortWindow, m_stats.LongWindow);
    // The settings are written only when the count differs from the stored one.
    if (tConfigData* cfg = ConfigData(); cfg && cfg->L5Draws != n) cfg->SetL5Draws(n);
}

void HistoryGrid::SetInLast10(int n) {
    m_statsStale = m_statsStale || m_stats.LongWindow != n;
    m_stats.LongWindow = n;
    m_cells->SetInLast(m_stats.ShortWindow, m_stats.LongWindow);
    if (tConfigData* cfg = ConfigData(); cfg && cfg->L10Draws != n) cfg->SetL10Draws(n);
}

// Returns 0 when the dialog returns 0 and also when 0 is entered, so a caller cannot tell the two
// apart.
int HistoryGrid::AskInLast(int current, int defaultCount) {
    QString value = QString::number(current);
    // A value out of bounds, or text without a number, is refused with the reason while the dialog stays
    // open; an empty text changes nothing.
    const tInputCheck check = [this](const QString& typed) -> tInputRefusal {
        const int n = ParseLooseInteger(typed);
        // Both bounds are allowed: 0 and 25 pass, 26 and -1 are refused.
        if ((typed.trimmed().isEmpty() || InputHasNumber(typed)) && n >= 0 && n <= kMaxInLast) return {};
        return {QStringLiteral("Invalid In-Last Value"),
                Fmt(QStringLiteral("The In-Last value must be between 0 and %d."), {kMaxInLast})};
    };
    if (ExecuteInputForm(this, QStringLiteral("Change How Many Games Back"),
                         Fmt(QStringLiteral("New In-Last %d (Default = %d)"), {current, defaultCount}), value,
                         QString(), check) == 0)
        return 0;
    return std::clamp(ParseLooseInteger(value), 0, kMaxInLast);
}

// --- Font and band commands ---

void HistoryGrid::ChangeFontSize(int delta) {
    QFont font = m_headingClicked ? FixedFont() : CellFont();
    const int size = font.pointSize() + delta;
    // A step that would leave 4 to 25 points is dropped whole, with no callback and no new layout.
    if (size < 4 || size > 25) return;
    font.setPointSize(size);
    if (m_headingClicked)
        SetFixedFont(font);
    else
        SetCellFont(font);
    if (OnLookChanged) OnLookChanged();
    // Widths and row height depend on the font, so the grid is laid out again, which also moves
    // the cursor to the last row.
    InitGrid();
}

void HistoryGrid::ToggleBands() {
    SetBands(!Bands());
    if (OnLookChanged) OnLookChanged();
    // Bands do not affect any width, so a repaint is enough.
    Invalidate();
}

// --- Keys ---

bool HistoryGrid::handleKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int lastRow = RowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        if (!ctrl) return false;
        {
            const int first = m_h->RangeFirst();
            // Goes up in two stages: with a range from 100, the first press in row 300 leads to
            // row 100 and the next one to row 1.
            const int row = Row() > first ? first : 1;
            m_scrollStopped = row < first; // a key that goes there passes the range's start
            GoToCell(Col(), row);
            SetTopRow(row);
        }
        return true;
    case Qt::Key_End:
        if (!ctrl) return false;
        GoToCell(Col(), lastRow);
        ShowRowAtBottom(lastRow);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Adding ColCount() before the remainder below makes the sort wrap: column 0 with step -1
        // and 12 columns gives 11.
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl) {
            ResizeAllCols(step);
            return true;
        }
        // The column count is tested because the remainder below divides by it.
        if (m_editMode || ColCount() == 0) return false;
        // Besides moving the cell, the sort moves to the neighbouring column.
        SortByColumn((m_sort.SortColumn() + step + ColCount()) % ColCount());
        // False on purpose, since the grid must still move the cell.
        return false;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Done before the row is read, because the sort decides which drawing a row stands for.
        if (m_sort.SortColumn() > 2) ClearSortIndex();
        SetRowSelect(false);
        const int row = Row();
        // Enter on the last drawing asks for a new one, unless one is already being added.
        if (!m_adding && m_h->DrawingCount() > 0 && RowToDrawing(row) == m_h->DrawingCount()) {
            if (OnAddDrawing) OnAddDrawing();
            return true;
        }
        const int col = Col();
        const tColType next = KindOf(col + 1);
        // KindOf answers even past the last column, so the index is checked as well.
        const bool nextEditable = col + 1 < ColCount() && (next == ctDate || next == ctNumbers ||
                                                           IsBonusColumn(next) || next == ctBallSet);
        // Steps right through the editable columns, then to column 1 of the next row; on the last
        // row it stays in that row.
        if (nextEditable && IsDrawingColumn(KindOf(col)))
            SetCursor(col + 1, row);
        else
            SetCursor(1, std::min(row + 1, lastRow));
        return true;
    }
    default:
        break;
    }
    const QString text = event->text();
    if (m_editMode && KindOf(Col()) == ctDate && !text.isEmpty()) {
        int days = 0;
        // On a US keyboard "+" shares its key with "=" and "-" with "_", so the date moves with or
        // without Shift.
        if (text == u"+" || text == u"*" || text == u"=")
            days = 1;
        else if (text == u"-" || text == u"_")
            days = -1;
        if (days != 0) {
            const int d = RowToDrawing(Row());
            // Asked before the date is touched; a refusal still uses up the key. Without a
            // callback the edit goes ahead.
            if (OnCanEdit && !OnCanEdit()) return true;
            m_h->SetDrawingDate(d, m_h->DrawingDate(d).addDays(days));
            Invalidate();
            if (OnDrawingChanged) OnDrawingChanged();
            return true;
        }
    }
    return false;
}
