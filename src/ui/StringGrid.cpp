// The string grid: its model, its headers (which paint the fixed rows and columns), the cell painter,
// sorting, selection, keys and hints.
#include "StringGrid.h"

#include "CellMarkup.h"
#include "HintWindow.h"
#include "TarqUtils.h"
#include "uQsort.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

namespace ui {

// Answers the views from the grid: the model's cells are the grid's cells below the fixed rows and right of
// the fixed columns (the footer rows included); nothing is stored per cell.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(StringGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // Model row 0 is grid row FixedRows(): 10 rows with 2 fixed give 8. The maximum covers more
    // fixed rows than rows, and a valid parent has no children because this is a table.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, m_grid->RowCount() - m_grid->FixedRows());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, m_grid->ColCount() - m_grid->FixedCols());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles stay empty, because fonts, colours and alignment are settled in
        // StringGrid::PaintCell and not through the model.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return m_grid->DisplayText(index.column() + m_grid->FixedCols(), index.row() + m_grid->FixedRows());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const int col = index.column() + m_grid->FixedCols(), row = index.row() + m_grid->FixedRows();
        // Footer rows belong to the model so that they scroll with the data, but they cannot be
        // selected or edited.
        if (row > m_grid->LastDataRow()) return Qt::ItemIsEnabled;
        // The view opens an editor just for cells with the editable flag, so the grid's editing
        // switch and the cell's editor kind take effect here.
        if (m_grid->Editing() && m_grid->CanEditCell(col, row))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // The fixed rows change without a reset, so the views keep their cursor and editor.
    void beginRows(bool insert, int count) {
        // The border between fixed and data rows lies at the top of the model, so the rows come
        // and go at row 0: going from 3 fixed rows to 1 inserts model rows 0 and 1. The grid must
        // change its fixed row count between beginRows and endRows, since rowCount reads it.
        if (insert)
            beginInsertRows({}, 0, count - 1);
        else
            beginRemoveRows({}, 0, count - 1);
    }
    void endRows(bool insert) {
        if (insert)
            endInsertRows();
        else
            endRemoveRows();
    }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    StringGrid* m_grid;
};

// The horizontal header paints the fixed rows, one stripe each; the vertical header paints the fixed columns
// of each row side by side. Clicks, right clicks and hovering report grid cells.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, StringGrid* grid) : QHeaderView(orientation, grid), m_grid(grid) {
        setSectionsClickable(false); // no selection of whole columns or rows by the view
        setHighlightSections(false);
        setMinimumSectionSize(1);
        setMouseTracking(true);
        // The request for a context menu passes to the grid, whose contextMenuEvent shows the
        // popup for headers and cells alike.
        setContextMenuPolicy(Qt::NoContextMenu);
        // A section that changes size while the button is down means a border is being dragged;
        // the release then does not count as a click, which would sort the column.
        connect(this, &QHeaderView::sectionResized, this, [this] {
            if (m_pressed) m_sized = true;
        });
    }

    QSize sizeHint() const override {
        // The view takes the room for the headers from here: the horizontal one is as high as all
        // fixed rows together and the vertical one as wide as all fixed columns. With no fixed
        // rows RowsHeight(0, -1) gives 0.
        if (orientation() == Qt::Horizontal)
            return {QHeaderView::sizeHint().width(), m_grid->RowsHeight(0, m_grid->FixedRows() - 1)};
        int w = 0;
        for (int c = 0; c < m_grid->FixedCols(); ++c)
            w += m_grid->ColWidth(c);
        return {w, m_grid->DefaultRowHeight()};
    }

    // Finds the section along the header and then the stripe across it. With fixed columns 40 and
    // 60 wide, x = 50 lies in column 1. A merged cell answers with its base cell. On false, col
    // and row may already have been changed and must not be used.
    bool cellAt(const QPoint& pos, int& col, int& row) const {
        if (orientation() == Qt::Horizontal) {
            const int logical = logicalIndexAt(pos.x());
            if (logical < 0) return false;
            col = logical + m_grid->FixedCols();
            row = m_grid->fixedRowAt(pos.y());
            if (row < 0) return false;
            m_grid->toBaseCell(col, row);
            return true;
        }
        const int logical = logicalIndexAt(pos.y());
        if (logical < 0) return false;
        row = logical + m_grid->FixedRows();
        int x = 0;
        for (col = 0; col < m_grid->FixedCols(); ++col) {
            x += m_grid->ColWidth(col);
            if (pos.x() < x) {
                m_grid->toBaseCell(col, row);
                return true;
            }
        }
        return false;
    }

protected:
    // One section of the header holds several grid cells, which are painted one after another: the
    // fixed rows below each other, or the fixed columns side by side.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        if (orientation() == Qt::Horizontal) {
            int y = rect.y();
            for (int r = 0; r < m_grid->FixedRows(); ++r) {
                const int h = m_grid->RowHeight(r);
                m_grid->paintPiece(*painter, QRect(rect.x(), y, rect.width(), h),
                                   logical + m_grid->FixedCols(), r, false);
                y += h;
            }
            return;
        }
        int x = rect.x();
        for (int c = 0; c < m_grid->FixedCols(); ++c) {
            const int w = m_grid->ColWidth(c);
            m_grid->paintPiece(*painter, QRect(x, rect.y(), w, rect.height()), c,
                               logical + m_grid->FixedRows(), false);
            x += w;
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Set before the base class sees the press, so a resize that starts with it is noticed.
        m_pressed = true;
        m_sized = false;
        m_pressPos = event->position().toPoint();
        int col = 0, row = 0;
        if (cellAt(m_pressPos, col, row))
            m_grid->headerPressed(col, row, event->button(), event->globalPosition().toPoint());
        QHeaderView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QHeaderView::mouseReleaseEvent(event);
        // m_sized is read after the base class has handled the release, and m_pressed before it is
        // cleared.
        const bool click = m_pressed && !m_sized && event->button() == Qt::LeftButton;
        m_pressed = false;
        int col = 0, row = 0, col2 = 0, row2 = 0;
        // A click needs press and release over the same cell; both are compared as base cells, so
        // moving within a merged cell still counts.
        if (click && cellAt(m_pressPos, col, row) && cellAt(event->position().toPoint(), col2, row2) &&
            col == col2 && row == row2)
            m_grid->headerClicked(col, row);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QHeaderView::mouseMoveEvent(event);
        // Works without a button held down, because mouse tracking is on.
        int col = 0, row = 0;
        if (cellAt(event->position().toPoint(), col, row))
            m_grid->hoverCell(col, row, event->globalPosition().toPoint());
    }

    void leaveEvent(QEvent* event) override {
        QHeaderView::leaveEvent(event);
        m_grid->hoverLeft();
    }

private:
    StringGrid* m_grid;
    bool m_pressed = false;
    bool m_sized = false;
    QPoint m_pressPos;
};

// Paints the data cells and makes their in-place editors.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Model positions become grid positions in col() and row(), so the grid's methods see one
        // numbering everywhere.
        m_grid->paintPiece(*painter, option.rect, col(index), row(index),
                           option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {m_grid->ColWidth(col(index)), m_grid->RowHeight(row(index))};
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        return m_grid->createEditor(parent, col(index), row(index));
    }
    // The view calls this after createEditor, and setModelData when the editor's data is
    // committed; the three steps share nothing but the widget and the index.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        m_grid->setEditorText(editor, col(index), row(index));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        m_grid->commitEditor(editor, col(index), row(index));
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

private:
    int col(const QModelIndex& index) const { return index.column() + m_grid->FixedCols(); }
    int row(const QModelIndex& index) const { return index.row() + m_grid->FixedRows(); }
    StringGrid* m_grid;
};

namespace {

// A spin editor that reports each step (arrows, Up and Down keys, wheel) as it happens.
class GridSpinBox : public QSpinBox {
public:
    GridSpinBox(QWidget* parent, std::function<void(int)> stepped)
        : QSpinBox(parent), m_stepped(std::move(stepped)) {}
    // The value is compared before and after, so a step against the end of the range is not
    // reported. Typed digits do not come through here and reach the cell at the commit.
    void stepBy(int steps) override {
        const int before = value();
        QSpinBox::stepBy(steps);
        if (value() != before && m_stepped) m_stepped(value());
    }

private:
    std::function<void(int)> m_stepped;
};

constexpr int kDefaultColWidth = 64;

// Sizes one header section without the header's own repaint. With updates on, every resize looks up where
// the section lies, and that walks the whole header again after each change: sizing every column of a grid
// with a column per drawing one by one grew with the square of the columns. The grid repaints itself after.
void resizeSectionQuietly(QHeaderView* header, int logical, int size) {
    if (header->sectionSize(logical) == size) return;
    // The former setting is put back, so a caller that has already switched updates off keeps them
    // off.
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    header->resizeSection(logical, size);
    header->setUpdatesEnabled(updates);
}

// Beyond this many data rows, auto-sizing measures the visible rows only.
constexpr int kAutoSizeAllRows = 10000;

} // namespace

// Builds the model and the headers, hands them to the view, wires the signals and ends with
// relayout, the first full layout. The hint window has no parent widget, so the grid owns it
// through a unique_ptr.
StringGrid::StringGrid(QWidget* parent) : QTableView(parent), m_hint(std::make_unique<HintWindow>()) {
    m_widths.assign(m_colCount, kDefaultColWidth);
    m_cellFont = font();
    m_fixedFont = font();
    // A third more than the font's height plus 2 pixels: a font 15 high gives 15 * 4 / 3 + 2 = 22.
    m_rowHeight = QFontMetrics(m_cellFont).height() * 4 / 3 + 2;
    m_model = new GridModel(this);
    m_hHeader = new GridHeader(Qt::Horizontal, this);
    m_vHeader = new GridHeader(Qt::Vertical, this);
    setHorizontalHeader(m_hHeader);
    setVerticalHeader(m_vHeader);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    m_vHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_hHeader->setSectionResizeMode(QHeaderView::Interactive);
    m_hHeader->setStretchLastSection(false);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCornerButtonEnabled(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // eventFilter waits for the pointer leaving the viewport, to take the hint away.
    viewport()->installEventFilter(this);
    // The corner over the fixed columns of the fixed rows is the view's corner button: we paint it.
    m_corner = findChild<QAbstractButton*>();
    // The button is found by its type among the view's children, so the other uses of m_corner
    // test it for null as well.
    if (m_corner) m_corner->installEventFilter(this);
    m_hintTimer.setSingleShot(true);
    connect(&m_hintTimer, &QTimer::timeout, this, &StringGrid::showHintNow);
    // Takes over a width dragged by the user. While the grid itself sets widths, m_applyingWidths
    // is on and nothing is reported back.
    connect(m_hHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        const int col = logical + m_fixedCols;
        if (m_applyingWidths || col >= m_colCount) return;
        m_widths[col] = size;
        if (OnColumnSized) OnColumnSized(col);
    });
    applySelectionMode();
    relayout();
}

StringGrid::~StringGrid() = default;

// --- Size and layout ---

void StringGrid::SetColCount(int count) {
    // Columns beyond the new count lose their texts, check boxes and merges, while new ones get
    // the default width. The text store is only cut here; it grows when SetCell writes to a new
    // column.
    count = std::max(0, count);
    if (count == m_colCount) return;
    m_colCount = count;
    m_widths.resize(count, kDefaultColWidth);
    if (static_cast<int>(m_cells.size()) > count) m_cells.resize(count);
    std::erase_if(m_checkBoxes, [count](const auto& box) { return box.first.first >= count; });
    std::erase_if(m_merges, [count](const QRect& m) { return m.left() >= count; });
    // A merge that reaches over the new edge is shortened: columns 2 to 5 become 2 to 3 when 4
    // columns remain.
    for (QRect& m : m_merges)
        m.setRight(std::min(m.right(), count - 1));
    relayout();
}

void StringGrid::SetRowCount(int count) {
    count = std::max(0, count);
    if (count == m_rowCount) return;
    m_rowCount = count;
    for (auto& column : m_cells)
        if (static_cast<int>(column.size()) > count) column.resize(count);
    std::erase_if(m_checkBoxes, [count](const auto& box) { return box.first.second >= count; });
    // The heights are ordered by row, so all from the first removed row to the end go at once.
    m_rowHeights.erase(m_rowHeights.lower_bound(count), m_rowHeights.end());
    std::erase_if(m_merges, [count](const QRect& m) { return m.top() >= count; });
    for (QRect& m : m_merges)
        m.setBottom(std::min(m.bottom(), count - 1));
    // The order lists exactly the former data rows, so with another count it no longer fits and
    // the rows go back to stored order.
    m_order.clear();
    m_sortColumn = -1;
    relayout();
}

void StringGrid::SetFixedRows(int count) {
    count = std::max(0, count);
    // The entries of m_order count from the first data row, which is about to move, so the sort
    // order cannot be kept.
    m_order.clear();
    // Rows that turn from fixed to editable and back (a row of settings above the data) move between the
    // headers and the model without a reset, so the cursor and the open editor's row stay where they are.
    const int moved = std::min(std::max(count, m_fixedRows), m_rowCount) - std::min(count, m_fixedRows);
    // With 10 rows, going from 3 fixed rows to 1 moves 3 - 1 = 2 rows. If no row changes sides, or
    // a full layout is due anyway, the plain way through relayout is taken.
    if (m_updating > 0 || m_dirty || count == m_fixedRows || moved <= 0) {
        m_fixedRows = count;
        relayout();
        return;
    }
    const bool insert = count < m_fixedRows;
    // The edited row is about to leave the model, so its text is committed while its index still
    // exists.
    if (m_editor && !insert && Row() < count) EndEdit(true);
    // The count changes between the two calls because the model computes its row count from it;
    // changing it earlier or later would tell the view a wrong number.
    m_model->beginRows(insert, moved);
    m_fixedRows = count;
    m_model->endRows(insert);
    m_hHeader->setVisible(m_fixedRows > 0);
    // Spans and section heights are given in model rows, and those have shifted against the grid
    // rows.
    applySpans();
    applyRowHeights();
    updateGeometries();
    Invalidate();
}

void StringGrid::SetFixedCols(int count) {
    m_fixedCols = std::max(0, count);
    relayout();
}

void StringGrid::SetFooterRows(int count) {
    // Footer rows are not sorted, so another number of them changes which rows the order covers.
    m_footerRows = std::max(0, count);
    m_order.clear();
    relayout();
}

bool StringGrid::IsFixedCell(int col, int row) const {
    // Footer rows count as fixed too: they get the fixed look and refuse cursor and editor.
    return row < m_fixedRows || col < m_fixedCols || row > LastDataRow();
}

void StringGrid::BeginUpdate() {
    // Calls may be nested; the layout waits for the EndUpdate that matches the first BeginUpdate.
    ++m_updating;
}

void StringGrid::EndUpdate() {
    // An EndUpdate too many is ignored. A full layout sets the widths as well, so the widths on
    // their own are done just when nothing else changed; the repaint at the end stands in for
    // those SetCell left out.
    if (m_updating > 0 && --m_updating == 0) {
        if (m_dirty) {
            relayout();
            return;
        }
        if (m_widthsDirty) {
            applyWidths();
            updateGeometries();
        }
        Invalidate();
    }
}

// The reset comes first, since the sections, spans and sizes that follow apply to the model's new
// rows and columns. It also drops the cursor, the selection and an open editor, which is why
// SetFixedRows avoids it where it can.
void StringGrid::relayout() {
    if (m_updating > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    m_model->reset();
    m_vHeader->setDefaultSectionSize(m_rowHeight);
    m_hHeader->setVisible(m_fixedRows > 0);
    m_vHeader->setVisible(m_fixedCols > 0);
    applySpans();
    applyRowHeights();
    applyWidths();
    updateGeometries();
    Invalidate();
}

void StringGrid::applyWidths() {
    m_widthsDirty = false;
    const int first = m_fixedCols;
    if (first >= m_colCount) return;
    // The width most columns share (a majority vote) becomes the header's default size, so a grid with a
    // column per drawing lays out in one pass; only the columns of another width get a size of their own.
    int common = m_widths[first], votes = 0;
    // Each equal width adds a vote and each other one takes a vote away: 64, 64, 20, 64 ends with
    // 64. Without a real majority some width still comes out, and the result stays right because
    // the columns that differ are sized afterwards.
    for (int c = first; c < m_colCount; ++c) {
        if (votes == 0) common = m_widths[c];
        votes += m_widths[c] == common ? 1 : -1;
    }
    // A common width of 0 becomes the header's minimum; the columns of width 0 then differ from it
    // and are sized one by one.
    common = std::max(common, m_hHeader->minimumSectionSize());
    m_applyingWidths = true;
    {
        // The view learns the new sizes from the geometry update that follows, not column by column.
        const QSignalBlocker block(m_hHeader);
        const bool updates = m_hHeader->updatesEnabled();
        m_hHeader->setUpdatesEnabled(false);
        // The default goes first because it resizes the sections that already exist and would wipe
        // out widths set before it.
        m_hHeader->setDefaultSectionSize(common);
        for (int c = first; c < m_colCount; ++c)
            if (m_widths[c] != common) m_hHeader->resizeSection(c - first, m_widths[c]);
        m_hHeader->setUpdatesEnabled(updates);
    }
    m_applyingWidths = false;
}

// The headers hold their scroll offset in pixels, and the cells are placed by them: when sizes change under
// a scroll bar that stays where it is (the newest columns of a time line shown, then the widths set), the
// offset would point past the columns the bar stands on. They go back to the bars' position, as a scroll puts
// them.
void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    // Per item, the bar counts sections, so its value is turned into that section's position. At
    // its maximum the header is lined up with the last section, so that the end shows fully. The
    // result tells whether the offset changed.
    const auto sync = [](QHeaderView* header, const QScrollBar* bar, ScrollMode mode) {
        const int before = header->offset();
        if (mode != ScrollPerItem)
            header->setOffset(bar->value());
        else if (bar->maximum() > 0 && bar->value() == bar->maximum())
            header->setOffsetToLastSection();
        else
            header->setOffsetToSectionPosition(bar->value());
        return header->offset() != before;
    };
    const bool moved = sync(m_hHeader, horizontalScrollBar(), horizontalScrollMode());
    // The vertical sync stands before "|| moved", so it runs even when the horizontal header has
    // already moved.
    if (sync(m_vHeader, verticalScrollBar(), verticalScrollMode()) || moved) viewport()->update();
}

void StringGrid::Invalidate() {
    viewport()->update();
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
    if (m_corner) m_corner->update();
}

QModelIndex StringGrid::modelIndex(int col, int row) const {
    // A fixed cell gives a negative model position and so an invalid index; callers test the cell
    // first.
    return m_model->index(row - m_fixedRows, col - m_fixedCols);
}

// --- Texts ---

QString StringGrid::Cell(int col, int row) const {
    // The store is sparse: a column never written to is missing or shorter than the grid, and its
    // cells read as empty.
    if (!IsCell(col, row) || col >= static_cast<int>(m_cells.size())) return {};
    const auto& column = m_cells[col];
    const int r = DataRow(row);
    return r < static_cast<int>(column.size()) ? column[r] : QString();
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (!IsCell(col, row)) return;
    if (col >= static_cast<int>(m_cells.size())) {
        // An empty text for a cell without storage changes nothing, so no memory is taken for it.
        if (text.isEmpty()) return;
        m_cells.resize(col + 1);
    }
    auto& column = m_cells[col];
    const int r = DataRow(row);
    if (r >= static_cast<int>(column.size())) {
        if (text.isEmpty()) return;
        // The column grows to the full row count at once, not cell by cell.
        column.resize(m_rowCount);
    }
    // In a sorted grid the text goes to the stored row that is shown at this place. The order is
    // not worked out again, so the row stays where it is.
    column[r] = text;
    if (m_updating == 0) Invalidate();
}

void StringGrid::ClearCells() {
    m_cells.clear();
    // clear() alone would keep the memory of the outer list. Widths, check boxes, merges and the
    // sort order are left as they are.
    m_cells.shrink_to_fit();
    Invalidate();
}

QString StringGrid::DisplayText(int col, int row) const {
    if (!IsCell(col, row)) return {};
    QString text = Cell(col, row);
    // The stored text is offered first and the callback may replace it; it gets the row as shown,
    // not the stored one.
    if (OnGetDisplText) OnGetDisplText(col, row, text);
    return text;
}

QString StringGrid::PlainText(int col, int row) const {
    // Goes through DisplayText, so it too holds what the callback supplied, with the markup taken
    // out.
    return MarkupToPlain(DisplayText(col, row));
}

// Covers the whole grid with fixed and footer rows, in the order shown, so a sorted grid is
// exported sorted.
QList<QStringList> StringGrid::ExportTexts(bool plain) const {
    QList<QStringList> rows;
    rows.reserve(m_rowCount);
    for (int r = 0; r < m_rowCount; ++r) {
        QStringList cells;
        cells.reserve(m_colCount);
        for (int c = 0; c < m_colCount; ++c)
            cells << (plain ? PlainText(c, r) : DisplayText(c, r));
        rows << cells;
    }
    return rows;
}

// --- Sorting ---

int StringGrid::DataRow(int row) const {
    // Fixed and footer rows keep their place. With 1 fixed row and m_order = {2, 0, 1}, grid row 1
    // shows stored row 2 + 1 = 3.
    if (m_order.empty() || row < m_fixedRows || row > LastDataRow()) return row;
    const size_t i = static_cast<size_t>(row - m_fixedRows);
    return i < m_order.size() ? m_order[i] + m_fixedRows : row;
}

void StringGrid::ClearSort() {
    m_order.clear();
    m_sortColumn = -1;
    Invalidate();
}

void StringGrid::SortByColumn(int col, int direction) {
    if (col < 0 || col >= m_colCount) return;
    // Direction 0 means a click on the header: the same column again turns the order round, and
    // another column starts ascending unless OnCanSort changes the direction.
    if (direction == 0) {
        if (col == m_sortColumn && m_sortDirection != 0) {
            direction = -m_sortDirection;
        } else {
            direction = 1;
            if (OnCanSort) OnCanSort(col, direction);
        }
    }
    direction = direction < 0 ? -1 : 1;
    m_sortColumn = col;
    m_sortDirection = direction;
    const int n = LastDataRow() - m_fixedRows + 1;
    // Keys and texts are read in file order.
    m_order.clear();
    // With fewer than two data rows the order stays empty, which DataRow reads as unsorted; column
    // and direction are remembered all the same.
    if (n >= 2) {
        std::vector<int> order(static_cast<size_t>(n));
        if (OnSortKey) {
            // tQSort is used with positions 1 to n and m_order counts from 0, so 1 is taken off:
            // if getitem(1) is 3, the third data row is shown first.
            tQSort index(col, 1, n);
            for (int i = 1; i <= n; ++i)
                index.setdata(i, OnSortKey(col, m_fixedRows + i - 1));
            index.Sort(col, direction);
            for (int i = 1; i <= n; ++i)
                order[i - 1] = index.getitem(i) - 1;
        } else {
            std::iota(order.begin(), order.end(), 0);
            std::function<int(int, int)> compare;
            std::vector<QString> texts;
            if (OnRawCompare) {
                compare = [&](int a, int b) { return OnRawCompare(col, a + m_fixedRows, b + m_fixedRows); };
            } else {
                // The texts are fetched once up front, since the sort compares each of them many
                // times and DisplayText may run a callback.
                texts.reserve(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    texts.push_back(DisplayText(col, i + m_fixedRows));
                compare = [&](int a, int b) { return CompareCellTexts(texts[a], texts[b]); };
            }
            // Row order breaks ties, so the order is total and equal texts reverse with the direction.
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                // For equal rows 0 and 1, c becomes -1: ascending puts 0 first, and descending
                // turns the sign so that 1 comes first.
                int c = compare(a, b);
                if (c == 0) c = a - b;
                return c * direction < 0;
            });
        }
        // Put in place only when complete, because the callbacks above still rely on DataRow
        // leaving the rows unchanged.
        m_order = std::move(order);
    }
    Invalidate();
}

// --- Look ---

void StringGrid::SetCellFont(const QFont& font) {
    m_cellFont = font;
    Invalidate();
}

void StringGrid::SetFixedFont(const QFont& font) {
    m_fixedFont = font;
    Invalidate();
}

void StringGrid::SetDefaultRowHeight(int height) {
    m_rowHeight = std::max(1, height);
    // Heights set for single rows are given up, so all rows have the new height.
    m_rowHeights.clear();
    m_vHeader->setDefaultSectionSize(m_rowHeight);
    updateGeometries();
    Invalidate();
}

void StringGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= m_rowCount) return;
    height = std::max(1, height);
    // The height belongs to the row's place in the grid and not to its data, so sorting does not
    // move it. Fixed rows are stored here too, though the vertical header has no section for them.
    m_rowHeights[row] = height;
    // A layout still to come sets the height again.
    if (row >= m_fixedRows && row - m_fixedRows < m_vHeader->count())
        resizeSectionQuietly(m_vHeader, row - m_fixedRows, height);
    updateGeometries();
    Invalidate();
}

int StringGrid::RowHeight(int row) const {
    if (m_rowHeights.empty()) return m_rowHeight;
    const auto own = m_rowHeights.find(row);
    return own == m_rowHeights.end() ? m_rowHeight : own->second;
}

int StringGrid::RowsHeight(int first, int last) const {
    if (last < first) return 0;
    // Starts as if all rows had the default height, then adds the differences. With default 20,
    // rows 2 to 5 and row 3 at 35: 4 * 20 + 15 = 95. The cost depends on the rows with a height of
    // their own, not on the range.
    int h = (last - first + 1) * m_rowHeight;
    for (auto it = m_rowHeights.lower_bound(first); it != m_rowHeights.end() && it->first <= last; ++it)
        h += it->second - m_rowHeight;
    return h;
}

int StringGrid::fixedRowTop(int row) const {
    return RowsHeight(0, row - 1);
}

int StringGrid::fixedRowAt(int y) const {
    int top = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        top += RowHeight(r);
        // A y above the first row would also pass the test for row 0, so it is sorted out here; -1
        // means no fixed row.
        if (y < top) return y < 0 ? -1 : r;
    }
    return -1;
}

void StringGrid::applyRowHeights() {
    for (auto it = m_rowHeights.lower_bound(m_fixedRows); it != m_rowHeights.end(); ++it)
        resizeSectionQuietly(m_vHeader, it->first - m_fixedRows, it->second);
}

// --- Merged cells ---

void StringGrid::MergeCells(int col, int row, int colSpan, int rowSpan) {
    // Parts outside the grid are cut off before anything is stored.
    const QRect merge = QRect(col, row, colSpan, rowSpan).intersected(QRect(0, 0, m_colCount, m_rowCount));
    if (merge.isEmpty()) return;
    // Merges that touch the new one are removed whole, so merges never overlap and the first hit
    // in MergedRect is the only one.
    std::erase_if(m_merges, [&](const QRect& m) { return m.intersects(merge); });
    // A merge of a single cell is not stored, so merging 1 by 1 just undoes the merges it touches.
    if (merge.width() > 1 || merge.height() > 1) m_merges.push_back(merge);
    applySpans();
    Invalidate();
}

void StringGrid::SplitCells(int col, int row) {
    const auto n = std::erase_if(m_merges, [&](const QRect& m) { return m.contains(col, row); });
    if (n == 0) return;
    applySpans();
    Invalidate();
}

void StringGrid::SplitAllCells() {
    if (m_merges.empty()) return;
    m_merges.clear();
    applySpans();
    Invalidate();
}

QRect StringGrid::MergedRect(int col, int row) const {
    for (const QRect& m : m_merges)
        if (m.contains(col, row)) return m;
    // An unmerged cell answers with itself as 1 by 1, so callers can treat both cases alike.
    return {col, row, 1, 1};
}

bool StringGrid::IsMergedCell(int col, int row) const {
    const QRect m = MergedRect(col, row);
    return m.width() > 1 || m.height() > 1;
}

void StringGrid::toBaseCell(int& col, int& row) const {
    // This runs on each pointer move, so a grid without merges is let off first.
    if (m_merges.empty()) return;
    const QRect m = MergedRect(col, row);
    col = m.left();
    row = m.top();
}

// The view lays out and selects the part of each merge that lies among the data cells as one cell.
void StringGrid::applySpans() {
    // Inside an update the model may not match the counts yet; the layout at its end sets the
    // spans.
    if (m_updating > 0) {
        m_dirty = true;
        return;
    }
    clearSpans();
    const QRect data(m_fixedCols, m_fixedRows, m_colCount - m_fixedCols, m_rowCount - m_fixedRows);
    for (const QRect& m : m_merges) {
        // A merge over columns 0 to 3 with one fixed column gives the view a span of 3 from model
        // column 0; the fixed part is painted by the header.
        const QRect part = m.intersected(data);
        if (part.width() > 1 || part.height() > 1)
            setSpan(part.top() - m_fixedRows, part.left() - m_fixedCols, part.height(), part.width());
    }
}

void StringGrid::paintPiece(QPainter& painter, const QRect& rect, int col, int row, bool selected) const {
    if (m_merges.empty()) {
        PaintCell(painter, rect, col, row, selected);
        return;
    }
    const QRect m = MergedRect(col, row);
    if (m.width() == 1 && m.height() == 1) {
        PaintCell(painter, rect, col, row, selected);
        return;
    }
    // The whole merge is painted where it lies relative to this cell, clipped to the cell: the pieces that
    // the headers, the corner and the view paint meet as one cell.
    int left = rect.left(), width = 0;
    // Works back from this piece to the merge's left edge. For columns 2 to 4, each 50 wide, and
    // the piece of column 3 at 200, left becomes 150 and width 150.
    for (int c = m.left(); c <= m.right(); ++c) {
        if (c < col) left -= ColWidth(c);
        width += ColWidth(c);
    }
    const QRect whole(left, rect.top() - RowsHeight(m.top(), row - 1), width,
                      RowsHeight(m.top(), m.bottom()));
    painter.save();
    // Intersecting keeps the clip the view or header has already set; replacing it could paint
    // outside the area being refreshed.
    painter.setClipRect(rect, Qt::IntersectClip);
    PaintCell(painter, whole, m.left(), m.top(), selected);
    painter.restore();
}

// --- In-place editing ---

void StringGrid::SetEditing(bool on) {
    // An open editor is committed and closed before editing goes off, so typed text is not lost.
    if (!on) EndEdit(true);
    m_editing = on;
    if (!on) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    EditTriggers triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    // This trigger makes the view open an editor whenever the cursor moves to an editable cell.
    if (m_alwaysEdit) triggers |= QAbstractItemView::CurrentChanged;
    setEditTriggers(triggers);
}

void StringGrid::SetAlwaysEdit(bool on) {
    m_alwaysEdit = on;
    // Calling SetEditing again rebuilds the triggers with the new setting.
    if (m_editing) SetEditing(true);
    // The cell already under the cursor gets no cursor change that would open its editor, so it is
    // opened here.
    if (on && m_editing && currentIndex().isValid() && CanEditCell(Col(), Row())) edit(currentIndex());
}

CellEditor StringGrid::EditorOf(int col, int row) const {
    // The default is handed to the callback, which changes just what differs for the cell.
    CellEditor editor = m_defaultEditor;
    if (OnGetEditorType) OnGetEditorType(col, row, editor);
    return editor;
}

bool StringGrid::CanEditCell(int col, int row) const {
    return m_editing && IsCell(col, row) && !IsFixedCell(col, row) &&
           EditorOf(col, row).kind != CellEditorKind::None;
}

bool StringGrid::EditCell(int col, int row) {
    if (!CanEditCell(col, row)) return false;
    // Row() and Col() answer the first data cell when there is no cursor, so the index is tested
    // as well.
    if (Col() != col || Row() != row || !currentIndex().isValid()) {
        if (!SetCursor(col, row)) return false;
    }
    if (m_editor) return true; // always-edit opened it with the cursor
    edit(modelIndex(col, row));
    // createEditor sets m_editor when the view asks for the widget, so this tells whether an
    // editor really opened.
    return m_editor != nullptr;
}

void StringGrid::EndEdit(bool accept) {
    // A copy is kept because closeEditor clears m_editor.
    QWidget* editor = m_editor;
    if (!editor) return;
    // The text must be taken before closing, as the view gives up the editor widget then.
    if (accept) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget* StringGrid::createEditor(QWidget* parent, int col, int row) {
    const CellEditor e = EditorOf(col, row);
    QWidget* editor = nullptr;
    switch (e.kind) {
    case CellEditorKind::Spin: {
        // Each step is written to the cell at once through spinStepped, without waiting for the
        // editor to close.
        auto* spin = new GridSpinBox(parent, [this, col, row](int value) { spinStepped(col, row, value); });
        // A minimum above the maximum is pulled down to it: 10 and 5 give the range 5 to 5.
        spin->setRange(std::min(e.min, e.max), e.max);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With typing off, the value can still be changed with the arrows, the keys and the wheel.
        spin->findChild<QLineEdit*>()->setReadOnly(!e.typing);
        editor = spin;
        break;
    }
    case CellEditorKind::Numeric: {
        auto* line = new QLineEdit(parent);
        line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?\\d*")), line));
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor = line;
        break;
    }
    case CellEditorKind::Text:
        editor = new QLineEdit(parent);
        break;
    case CellEditorKind::None:
        // Without a widget the view opens nothing, and m_editor stays as it was.
        return nullptr;
    }
    editor->setFont(m_cellFont);
    // setEditorText gets nothing but the widget, so the setting travels with it as a property.
    editor->setProperty("autoSelect", e.autoSelect);
    m_hint->HideHint();
    m_editor = editor;
    // Lets closeEditor tell whether the cursor is still on the edited cell.
    m_editIndex = modelIndex(col, row);
    return editor;
}

void StringGrid::setEditorText(QWidget* editor, int col, int row) {
    // The editor starts from the text without markup, as shown; OnGetEditText can supply another
    // one.
    QString text = PlainText(col, row);
    if (OnGetEditText) OnGetEditText(col, row, text);
    const bool select = editor->property("autoSelect").toBool();
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // A text that is not a whole number, an empty one included, starts the spin editor at its
        // minimum.
        spin->setValue(ok ? value : spin->minimum());
        if (!select) spin->findChild<QLineEdit*>()->deselect();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        if (!select) line->deselect();
    }
}

void StringGrid::commitEditor(QWidget* editor, int col, int row) {
    QString text;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Digits typed but not yet taken over by the spin box are read now, or the old value would
        // be stored.
        spin->interpretText();
        text = QString::number(spin->value());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    } else {
        return;
    }
    // A refusal leaves the cell's former text, and OnSetEditText is not called.
    if (OnCellValidate && !OnCellValidate(col, row, text)) return;
    // Stored before the callback, so OnSetEditText finds the new text in the cell.
    SetCell(col, row, text);
    if (OnSetEditText) OnSetEditText(col, row, text);
}

void StringGrid::spinStepped(int col, int row, int value) {
    SetCell(col, row, QString::number(value));
    if (OnSpinClick) OnSpinClick(col, row, value);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter submits with the cursor still on the edited cell; a cursor move submits after it moved.
    const bool enter = editor == m_editor && m_editIndex == currentIndex();
    if (editor == m_editor) m_editor = nullptr;
    // Everything but Enter in an always-open editor closes as the view would do it, with its own
    // hint.
    if (!m_alwaysEdit || hint != QAbstractItemDelegate::SubmitModelCache || !enter) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Enter in an always-open editor goes on to the next editable cell below.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Looks down the column for the next cell that accepts cursor and editor. Moving the cursor
    // there opens its editor through the CurrentChanged trigger; when none is left, the cursor
    // stays and no editor opens.
    for (int r = Row() + 1; r <= LastDataRow(); ++r)
        if (canSelect(Col(), r) && CanEditCell(Col(), r)) {
            SetCursor(Col(), r);
            return;
        }
}

void StringGrid::SetColors(const GridColors& colors) {
    m_colors = colors;
    Invalidate();
}

void StringGrid::SetBands(bool on) {
    m_bands = on;
    Invalidate();
}

void StringGrid::SetGridLines(bool horizontal, bool vertical) {
    m_horzLines = horizontal;
    m_vertLines = vertical;
    Invalidate();
}

// Layers go from back to front: background, grid lines, extra borders, check box, text and last
// OnDrawCell. For a merged cell, rect is the whole merge and col and row are its base cell, as
// paintPiece passes them.
void StringGrid::PaintCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const {
    const bool fixed = IsFixedCell(col, row);
    CellLook look;
    if (fixed) {
        look.background = m_colors.fixed;
        if (m_colors.fixedTo != m_colors.fixed) look.gradientTo = m_colors.fixedTo;
        look.font = m_fixedFont;
        look.textColor = m_colors.fixedText;
    } else {
        // Bands count from the first data row, so it has band1 however many fixed rows stand above
        // it. They follow the place in the grid, so they stay regular after a sort.
        look.background =
            m_bands ? ((row - m_fixedRows) % 2 ? m_colors.band2 : m_colors.band1) : m_colors.background;
        look.font = m_cellFont;
        look.textColor = m_colors.cellText;
        look.selected = selected;
    }
    // Comes before the selection colours: the callback's colours hold for cells not selected, and
    // by changing look.selected it decides whether the selection is painted over them.
    if (OnGetCellColor) OnGetCellColor(col, row, look);
    if (look.selected) {
        look.background = m_colors.selection;
        look.gradientTo = m_colors.selectionTo != m_colors.selection ? m_colors.selectionTo : QColor();
        look.textColor = m_colors.selectionText;
    }
    if (look.gradientTo.isValid()) {
        QLinearGradient g(rect.topLeft(), look.gradientVertical ? rect.bottomLeft() : rect.topRight());
        g.setColorAt(0, look.background);
        g.setColorAt(1, look.gradientTo);
        painter.fillRect(rect, g);
    } else {
        painter.fillRect(rect, look.background);
    }
    painter.save();
    painter.setPen(fixed ? m_colors.line.darker(130) : m_colors.line);
    // A cell draws just its right and bottom lines; the left and top ones come from its
    // neighbours. Fixed cells have both even when the grid lines are off.
    if (fixed || m_vertLines) painter.drawLine(rect.topRight(), rect.bottomRight());
    if (fixed || m_horzLines) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (OnGetCellBorder) {
        CellBorder b;
        OnGetCellBorder(col, row, b);
        // A side with width 0 or less is not drawn, so a border the callback leaves alone shows
        // just the grid lines.
        auto side = [&](int width, QPoint from, QPoint to) {
            if (width <= 0) return;
            painter.setPen(QPen(b.color, width));
            painter.drawLine(from, to);
        };
        side(b.left, rect.topLeft(), rect.bottomLeft());
        side(b.top, rect.topLeft(), rect.topRight());
        side(b.right, rect.topRight(), rect.bottomRight());
        side(b.bottom, rect.bottomLeft(), rect.bottomRight());
    }
    painter.restore();
    const Qt::Alignment align = OnGetAlignment ? OnGetAlignment(col, row) : Qt::AlignLeft;
    // One pixel less on the right and at the bottom keeps the text off the grid lines.
    QRect textRect = rect.adjusted(0, 0, -1, -1);
    const auto box = m_checkBoxes.find({col, row});
    if (box != m_checkBoxes.end()) {
        // In a row 22 high the box is min(13, 18) = 13 pixels and starts (22 - 13) / 2 = 4 below
        // the top; lower rows shrink it.
        const int side = std::min(13, rect.height() - 4);
        const QRect frame(rect.x() + 3, rect.y() + (rect.height() - side) / 2, side, side);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(frame, Qt::white);
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        // A one-pixel outline reaches one pixel beyond the rectangle it is given, hence the
        // smaller one.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (box->second) {
            painter.setPen(QPen(Qt::black, 2));
            const QRectF r = QRectF(frame).adjusted(3, 3, -3, -3);
            painter.drawPolyline(QList<QPointF>{
                {r.left(), r.center().y()}, {r.left() + r.width() * 0.4, r.bottom()}, {r.right(), r.top()}});
        }
        painter.restore();
        // The text starts to the right of the box, so the two do not overlap.
        textRect.setLeft(frame.right() + 3);
    }
    DrawMarkup(painter, DisplayText(col, row), textRect, align, look.font, look.textColor);
    if (OnDrawCell) {
        // Saving the painter keeps pens and clips set by the callback from reaching the next cell.
        painter.save();
        OnDrawCell(painter, rect, col, row);
        painter.restore();
    }
}

// --- Check boxes ---

void StringGrid::AddCheckBox(int col, int row, bool checked) {
    if (!IsCell(col, row)) return;
    // Adding a box where there is one sets its state anew. The key is the cell's place in the
    // grid.
    m_checkBoxes[{col, row}] = checked;
    if (m_updating == 0) Invalidate();
}

void StringGrid::RemoveCheckBox(int col, int row) {
    if (m_checkBoxes.erase({col, row}) && m_updating == 0) Invalidate();
}

void StringGrid::RemoveCheckBoxes() {
    m_checkBoxes.clear();
    Invalidate();
}

bool StringGrid::HasCheckBox(int col, int row) const {
    return m_checkBoxes.count({col, row}) != 0;
}

bool StringGrid::IsChecked(int col, int row) const {
    const auto box = m_checkBoxes.find({col, row});
    return box != m_checkBoxes.end() && box->second;
}

void StringGrid::SetChecked(int col, int row, bool checked) {
    const auto box = m_checkBoxes.find({col, row});
    // A cell without a box is left without one. Unlike ToggleCheckBox, this does not call
    // OnCheckBoxClick, so setting boxes from code raises no click.
    if (box == m_checkBoxes.end()) return;
    box->second = checked;
    if (m_updating == 0) Invalidate();
}

void StringGrid::ToggleCheckBox(int col, int row) {
    const auto box = m_checkBoxes.find({col, row});
    if (box == m_checkBoxes.end()) return;
    box->second = !box->second;
    Invalidate();
    // Called after the change, so the callback finds the new state in IsChecked as well.
    if (OnCheckBoxClick) OnCheckBoxClick(col, row, box->second);
}

// --- Column widths ---

int StringGrid::ColWidth(int col) const {
    // A column outside the grid has width 0, so sums over columns need no test of their own.
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : 0;
}

void StringGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= m_colCount) return;
    width = std::max(0, width);
    if (m_widths[col] == width) return;
    m_widths[col] = width;
    // Inside an update the header takes every width at once at its end.
    if (m_updating > 0) {
        m_widthsDirty = true;
        return;
    }
    // The fixed columns have no section in the horizontal header; the vertical header and the
    // corner read their widths from m_widths.
    if (col >= m_fixedCols) {
        // Keeps the sectionResized handler quiet, so OnColumnSized reports the user's dragging and
        // not this call.
        m_applyingWidths = true;
        resizeSectionQuietly(m_hHeader, col - m_fixedCols, width);
        m_applyingWidths = false;
    }
    // Needed for a fixed column too: the room for the vertical header is the sum of those widths.
    updateGeometries();
    Invalidate();
}

void StringGrid::SetColWidths(int first, int last, int width) {
    first = std::max(first, 0);
    last = std::min(last, m_colCount - 1);
    if (first > last) return;
    std::fill(m_widths.begin() + first, m_widths.begin() + last + 1, std::max(0, width));
    // Set even outside an update; applyWidths clears it again.
    m_widthsDirty = true;
    if (m_updating > 0) return;
    applyWidths();
    updateGeometries();
    Invalidate();
}

void StringGrid::AutoSizeCol(int col, int pad) {
    if (col < 0 || col >= m_colCount) return;
    int widest = 0;
    auto measure = [&](int row) {
        // A merged cell's text is its base cell's, and one over several columns sizes none of them.
        if (!m_merges.empty()) {
            const QRect m = MergedRect(col, row);
            if (m.width() > 1 || m.topLeft() != QPoint(col, row)) return;
        }
        const QString text = DisplayText(col, row);
        if (text.isEmpty()) return;
        const QFont& f = IsFixedCell(col, row) ? m_fixedFont : m_cellFont;
        // Measured with the font and markup the cell is painted with, at the screen's resolution.
        widest = std::max(widest, LayoutMarkup(text, f, Qt::black, Qt::AlignLeft, logicalDpiX()).width);
    };
    for (int r = 0; r < m_fixedRows && r < m_rowCount; ++r)
        measure(r);
    // Starts after the data rows but not before the end of the fixed ones, so no row is measured
    // twice when the grid has no data rows.
    for (int r = std::max(LastDataRow() + 1, m_fixedRows); r < m_rowCount; ++r)
        measure(r);
    int first = m_fixedRows, last = LastDataRow();
    // Beyond the limit the width fits the rows in view, so the same column can come out
    // differently after scrolling. Fixed and footer rows are measured in any case.
    if (last - first + 1 > kAutoSizeAllRows) {
        first = TopRow();
        last = std::min(last, first + VisibleRowCount());
    }
    for (int r = first; r <= last; ++r)
        measure(r);
    // A column without texts ends up pad wide.
    SetColWidth(col, widest + pad);
}

void StringGrid::AutoSizeCols(int pad) {
    for (int c = 0; c < m_colCount; ++c)
        AutoSizeCol(c, pad);
}

void StringGrid::ResizeAllCols(int delta) {
    // Within an update the widths are collected and the header is laid out once, not once per
    // column.
    BeginUpdate();
    // No column goes below one pixel, so shrinking never hides one.
    for (int c = 0; c < m_colCount; ++c)
        SetColWidth(c, std::max(1, m_widths[c] + delta));
    EndUpdate();
}

int StringGrid::TotalWidth() const {
    return std::accumulate(m_widths.begin(), m_widths.end(), 0);
}

// --- Cursor and selection ---

void StringGrid::applySelectionMode() {
    setSelectionBehavior(m_rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(m_rangeSelect ? QAbstractItemView::ContiguousSelection
                                   : QAbstractItemView::SingleSelection);
}

void StringGrid::SetRowSelect(bool on) {
    m_rowSelect = on;
    applySelectionMode();
    const QModelIndex current = currentIndex();
    if (current.isValid())
        selectionModel()->setCurrentIndex(
            current, QItemSelectionModel::ClearAndSelect |
                         (on ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    Invalidate();
}

void StringGrid::SetRangeSelect(bool on) {
    m_rangeSelect = on;
    applySelectionMode();
}

int StringGrid::Row() const {
    const QModelIndex i = currentIndex();
    // Without a cursor the first data row is the answer; whoever must tell the two apart tests
    // currentIndex().
    return i.isValid() ? i.row() + m_fixedRows : m_fixedRows;
}

int StringGrid::Col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + m_fixedCols : m_fixedCols;
}

bool StringGrid::canSelect(int col, int row) const {
    // OnSelectCell is asked last, so it sees just data cells. It can be asked more than once for
    // one move and should not count on a single call.
    return IsCell(col, row) && !IsFixedCell(col, row) && (!OnSelectCell || OnSelectCell(col, row));
}

bool StringGrid::SetCursor(int col, int row) {
    if (!canSelect(col, row)) return false;
    const QModelIndex i = modelIndex(col, row);
    // NoUpdate adds no flag of its own, so without row selection ClearAndSelect stands alone.
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect |
               (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    scrollTo(i);
    return true;
}

void StringGrid::SelectRows(int top, int bottom) {
    top = std::max(top, m_fixedRows);
    bottom = std::min(bottom, LastDataRow());
    if (top > bottom || m_colCount <= m_fixedCols) return;
    // The cursor goes to the top row first and leaves the selection alone; the selection is then
    // set in one step. The other way round, the cursor would not be free to move without touching
    // it.
    selectionModel()->setCurrentIndex(modelIndex(Col(), top), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(modelIndex(m_fixedCols, top), modelIndex(m_colCount - 1, bottom)),
                             QItemSelectionModel::ClearAndSelect);
}

QRect StringGrid::Selection() const {
    QRect bounds;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        const QRect r(QPoint(range.left() + m_fixedCols, range.top() + m_fixedRows),
                      QPoint(range.right() + m_fixedCols, range.bottom() + m_fixedRows));
        // Several ranges become the rectangle around them all; without a selection the result is a
        // null rectangle.
        bounds = bounds.isNull() ? r : bounds.united(r);
    }
    return bounds;
}

int StringGrid::TopRow() const {
    const int r = rowAt(0);
    // No row at the viewport's top means no data rows, and the first place for one is answered.
    return r < 0 ? m_fixedRows : r + m_fixedRows;
}

void StringGrid::SetTopRow(int row) {
    if (row < m_fixedRows || row >= m_rowCount) return;
    // The cursor's column is used, so the call needs no column of its own.
    scrollTo(modelIndex(Col(), row), QAbstractItemView::PositionAtTop);
}

int StringGrid::VisibleRowCount() const {
    // Reckoned with the default height, not the heights of single rows: a viewport 300 high with
    // rows of 20 gives 15.
    return viewport()->height() / std::max(1, m_rowHeight);
}

int StringGrid::LeftCol() const {
    // The column at the viewport's left edge, counted in model columns.
    int c = columnAt(0);
    if (c < 0) return m_fixedCols;
    // Scrolled to the end, the view shows the first column in part: the left column is the next one.
    if (columnViewportPosition(c) < 0 && c + 1 + m_fixedCols < ColCount()) ++c;
    return c + m_fixedCols;
}

void StringGrid::SetLeftCol(int col) {
    const int c = std::clamp(col, m_fixedCols, std::max(m_fixedCols, ColCount() - 1)) - m_fixedCols;
    // The bar counts columns or pixels, depending on the scroll mode.
    horizontalScrollBar()->setValue(
        horizontalScrollMode() == ScrollPerItem ? c : horizontalHeader()->sectionPosition(c));
}

int StringGrid::VisibleColCount() const {
    const int room = viewport()->width();
    int n = 0, x = 0;
    for (int c = LeftCol(); c < ColCount(); ++c, ++n) {
        x += ColWidth(c);
        // Counts just the columns that fit whole: with 250 pixels and columns of 100 the third
        // ends at 300, so the answer is 2.
        if (x > room) break;
    }
    return n;
}

void StringGrid::ShowRowAtBottom(int row) {
    if (row < m_fixedRows || row >= m_rowCount) return;
    scrollTo(modelIndex(Col(), row), QAbstractItemView::PositionAtBottom);
}

// pos is in the grid's own coordinates, and each area is tried in its own: first the viewport,
// then the two headers, then the corner. Merged cells answer with their base cell. On false, col
// and row are not to be used.
bool StringGrid::CellAt(const QPoint& pos, int& col, int& row) const {
    const QPoint inView = viewport()->mapFrom(this, pos);
    const QModelIndex i = indexAt(inView);
    if (viewport()->rect().contains(inView) && i.isValid()) {
        col = i.column() + m_fixedCols;
        row = i.row() + m_fixedRows;
        toBaseCell(col, row);
        return true;
    }
    for (GridHeader* header : {m_hHeader, m_vHeader}) {
        const QPoint p = header->viewport()->mapFrom(this, pos);
        // A point inside a visible header is settled there, even when no cell lies under it.
        if (header->isVisible() && header->viewport()->rect().contains(p)) return header->cellAt(p, col, row);
    }
    if (m_corner && m_corner->geometry().contains(pos)) {
        const QPoint p = pos - m_corner->pos();
        row = fixedRowAt(p.y());
        int x = 0;
        for (col = 0; col < m_fixedCols; ++col) {
            x += m_widths[col];
            if (p.x() < x) {
                toBaseCell(col, row);
                // In the corner the column can be found while the point lies below the fixed rows,
                // so the row has the last word.
                return row >= 0;
            }
        }
    }
    return false;
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    // A move to a cell that refuses the cursor is dropped whole: the cursor stays and does not
    // look for a cell further on.
    if (next.isValid() && !canSelect(next.column() + m_fixedCols, next.row() + m_fixedRows))
        return currentIndex();
    return next;
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    m_vHeader->viewport()->update();
    // An invalid index, as after a reset of the model, is not reported.
    if (current.isValid() && OnCursorMoved)
        OnCursorMoved(current.column() + m_fixedCols, current.row() + m_fixedRows);
}

// --- Keys and mouse ---

void StringGrid::keyPressEvent(QKeyEvent* event) {
    m_hint->HideHint();
    // The owner sees the key first; true means it is dealt with, and neither check boxes nor the
    // view get it.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    // Tested before the view sees the key, since with editing on any key could open an editor.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && HasCheckBox(Col(), Row())) {
        ToggleCheckBox(Col(), Row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    m_hint->HideHint();
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    const int col = i.column() + m_fixedCols, row = i.row() + m_fixedRows;
    if (event->button() == Qt::RightButton) {
        int baseCol = col, baseRow = row;
        toBaseCell(baseCol, baseRow);
        // Called before the cursor moves, so the callback still finds the former cursor and
        // selection.
        if (OnRightClickCell) OnRightClickCell(baseCol, baseRow);
        // A right click inside the selection keeps it, so a popup can act on all selected cells;
        // elsewhere the cursor moves to the cell.
        if (canSelect(col, row) && !selectionModel()->isSelected(i)) SetCursor(col, row);
        return;
    }
    // Noting the cell as hovered makes hoverCell see no change, so small movements after the click
    // do not start the hint again.
    m_hoverCol = col;
    m_hoverRow = row;
    // For a refused cell the view never sees the press, so neither cursor nor selection changes.
    if (canSelect(col, row)) QTableView::mousePressEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !i.isValid()) return;
    int col = i.column() + m_fixedCols, row = i.row() + m_fixedRows;
    toBaseCell(col, row);
    // Toggled before OnClickCell, so that callback finds the new state. A click anywhere in the
    // cell counts, not just on the box.
    if (HasCheckBox(col, row)) ToggleCheckBox(col, row);
    if (OnClickCell) OnClickCell(col, row);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The view goes first, so an editor opened by the double click is there before the callback
    // runs.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid() || !OnDblClickCell) return;
    int col = i.column() + m_fixedCols, row = i.row() + m_fixedRows;
    toBaseCell(col, row);
    OnDblClickCell(col, row);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (!i.isValid()) return;
    int col = i.column() + m_fixedCols, row = i.row() + m_fixedRows;
    // All cells of a merge count as its base cell, so moving within it is no new cell and does not
    // restart the hint.
    toBaseCell(col, row);
    hoverCell(col, row, event->globalPosition().toPoint());
}

void StringGrid::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    hoverLeft();
}

void StringGrid::hoverLeft() {
    // A hint describes the cell under the pointer: it goes when the pointer leaves the cells.
    m_hintTimer.stop();
    m_hint->HideHint();
    // With -1 the next cell entered counts as new, even if it is the same one, and a late timer
    // shows nothing.
    m_hoverCol = m_hoverRow = -1;
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (m_popup) {
        m_hint->HideHint();
        // popup() returns at once, without waiting for a choice.
        m_popup->popup(event->globalPos());
        event->accept();
    }
}

void StringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The cells move under a pointer that stands still, so the hint shown would describe the wrong
    // one.
    m_hint->HideHint();
    if (OnTopLeftChanged) OnTopLeftChanged();
}

void StringGrid::headerPressed(int col, int row, Qt::MouseButton button, const QPoint&) {
    m_hint->HideHint();
    // A left press waits for headerClicked, since it may turn into dragging a border.
    if (button == Qt::RightButton && OnRightClickCell) OnRightClickCell(col, row);
}

void StringGrid::headerClicked(int col, int row) {
    if (HasCheckBox(col, row)) ToggleCheckBox(col, row);
    if (OnClickCell) OnClickCell(col, row);
    // Fixed columns beside the data do not sort: the click ends here with the cursor in that row,
    // in the column it had.
    if (row >= m_fixedRows) {
        // A fixed column of a data row: the row becomes the cursor's.
        SetCursor(Col(), row);
        return;
    }
    int direction = 1;
    // The direction OnCanSort leaves here is not used; SortByColumn(col, 0) works out its own, and
    // turns it round for a column already sorted.
    if (m_sortable || (OnCanSort && OnCanSort(col, direction))) SortByColumn(col, 0);
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_corner) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(m_corner);
            int x = 0;
            for (int c = 0; c < m_fixedCols; ++c) {
                // y grows by the height of row r before r is advanced, so each piece starts where
                // the one above it ends.
                for (int r = 0, y = 0; r < m_fixedRows; y += RowHeight(r), ++r)
                    paintPiece(p, QRect(x, y, m_widths[c], RowHeight(r)), c, r, false);
                x += m_widths[c];
            }
            // True keeps the button from painting itself over the cells.
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            int col = 0, row = 0;
            // The event's position is the button's own, while CellAt expects the grid's.
            if (CellAt(m_corner->mapTo(this, me->position().toPoint()), col, row)) {
                if (event->type() == QEvent::MouseButtonPress)
                    headerPressed(col, row, me->button(), me->globalPosition().toPoint());
                else if (me->button() == Qt::LeftButton)
                    headerClicked(col, row);
            }
            // Press and release stop here, so the button does not react to them in its own way.
            return true;
        }
        default:
            break;
        }
    } else if (watched == viewport() && event->type() == QEvent::Leave) {
        hoverLeft();
    }
    return QTableView::eventFilter(watched, event);
}

// --- Hints ---

void StringGrid::SetShowHints(bool on) {
    m_showHints = on;
    if (!on) {
        m_hintTimer.stop();
        m_hint->HideHint();
    }
}

QString StringGrid::HintText(int col, int row) const {
    // An empty answer makes ShowHint hide the window, so a cell without a hint also clears the
    // last one.
    if (!m_showHints || !OnGetHint || !IsCell(col, row)) return {};
    return OnGetHint(col, row);
}

void StringGrid::hoverCell(int col, int row, const QPoint& globalPos) {
    // Kept up to date even within one cell, so the hint appears where the pointer is when the
    // pause ends.
    m_hoverPos = globalPos;
    // Within one cell the timer is not started again: the pause counts from entering the cell, not
    // from the last movement.
    if (col == m_hoverCol && row == m_hoverRow) return;
    m_hoverCol = col;
    m_hoverRow = row;
    m_hint->HideHint();
    if (m_showHints && OnGetHint) m_hintTimer.start(m_hint->Settings().pauseMs);
}

void StringGrid::showHintNow() {
    // The pointer left the cells before the pause was over.
    if (m_hoverCol < 0) return;
    m_hint->ShowHint(HintText(m_hoverCol, m_hoverRow), m_hoverPos);
}

} // namespace ui
