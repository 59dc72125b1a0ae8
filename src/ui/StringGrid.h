// The string grid of every window: a QTableView over the grid's own model, with fixed and footer rows, fixed
// columns, bands, cell looks, texts and hints from the form's callbacks, markup in cells, sorting, selection,
// keys, a popup menu and the program's hint window.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;

namespace ui {

class HintWindow;
class GridModel;
class GridHeader;
class GridDelegate;

// How one cell is painted. The colour callback gets the grid's defaults and may change any of them; a cell
// that stays `selected` is painted with the selection colours.
struct CellLook {
    QColor background;
    QColor gradientTo; // valid: a gradient from background to it
    bool gradientVertical = true;
    QColor textColor;
    QFont font;
    bool selected = false;
};

// Lines drawn inside a cell's edges; a width of 0 draws nothing on that side.
struct CellBorder {
    QColor color = Qt::black;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The in-place editor of a cell. Spin: an integer between min and max, stepped by the arrows, the Up and Down
// keys and the wheel; without typing only the steps change it. Numeric: a line that takes digits and a sign.
enum class CellEditorKind { None, Text, Spin, Numeric };
struct CellEditor {
    CellEditorKind kind = CellEditorKind::None;
    int min = INT_MIN, max = INT_MAX;
    bool typing = true;
    bool autoSelect = true; // the editor's text starts selected
};

// The grid's colours (the look the settings store per grid).
struct GridColors {
    QColor background = Qt::white;
    QColor fixed = Qt::white;
    QColor fixedTo = QColor(0x80, 0xB0, 0xFF);
    QColor line = QColor(0xC0, 0xC0, 0xC0);
    QColor band1 = QColor(0xFF, 0xFB, 0xF0);
    QColor band2 = QColor(0xE3, 0xE3, 0xE3);
    QColor selection = Qt::white;
    QColor selectionTo = QColor(0x91, 0x91, 0xFF);
    QColor selectionText = Qt::black;
    QColor cellText = Qt::black;
    QColor fixedText = Qt::black;
};

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // --- Size: rows and columns count from 0 and include the fixed and footer rows ---
    void SetColCount(int count);
    int ColCount() const { return m_colCount; }
    void SetRowCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetFixedRows(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedCols(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFooterRows(int count);
    int FooterRows() const { return m_footerRows; }
    // The rows between the fixed rows and the footer rows (last < first when there are none).
    int FirstDataRow() const { return m_fixedRows; }
    int LastDataRow() const { return m_rowCount - m_footerRows - 1; }
    bool IsCell(int col, int row) const {
        return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
    }
    bool IsFixedCell(int col, int row) const;

    // Between these the view is laid out once, at the end.
    void BeginUpdate();
    void EndUpdate();

    // --- Texts ---
    // Stored texts; memory is taken only for columns that get one.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    void ClearCells();
    // What a cell shows: its stored text, passed through the display-text callback.
    QString DisplayText(int col, int row) const;
    // The shown text without markup.
    QString PlainText(int col, int row) const;
    // Every row's shown texts, top to bottom as shown, with or without markup.
    QList<QStringList> ExportTexts(bool plain) const;

    // --- Callbacks the form installs; rows are the grid's rows as shown (see DataRow) ---
    std::function<void(int col, int row, QString& text)> OnGetDisplText;
    std::function<Qt::Alignment(int col, int row)> OnGetAlignment;
    std::function<void(int col, int row, CellLook& look)> OnGetCellColor;
    std::function<void(int col, int row, CellBorder& border)> OnGetCellBorder;
    std::function<QString(int col, int row)> OnGetHint;
    // Paints over a cell after the grid painted it (turned headings, marks); rect is the whole cell, all of a
    // merged one. Screen only: the print engine prints texts.
    std::function<void(QPainter& painter, const QRect& rect, int col, int row)> OnDrawCell;
    // Runs before the grid's own key handling; true consumes the key.
    std::function<bool(QKeyEvent* event)> OnKeyDown;
    std::function<void(int col, int row)> OnClickCell;
    std::function<void(int col, int row)> OnDblClickCell;
    std::function<void(int col, int row)> OnRightClickCell;
    // false refuses the cell as the cursor's.
    std::function<bool(int col, int row)> OnSelectCell;
    // Runs after the cursor moved to another cell.
    std::function<void(int col, int row)> OnCursorMoved;
    // A column was sized by the user.
    std::function<void(int col)> OnColumnSized;
    std::function<void()> OnTopLeftChanged;

    // --- Sorting by a header click ---
    // Header clicks sort when sorting is on, or when OnCanSort allows the column; OnCanSort may set the
    // direction a newly sorted column starts with (1 unless set).
    void SetSortable(bool on) { m_sortable = on; }
    bool Sortable() const { return m_sortable; }
    std::function<bool(int col, int& direction)> OnCanSort;
    // Keys of the data rows in file order (the rows before any sort): the grid sorts by them through the
    // packed sort index. Without it, OnRawCompare, or else the natural order of the shown texts, decides.
    std::function<int(int col, int row)> OnSortKey;
    std::function<int(int col, int rowA, int rowB)> OnRawCompare;
    // Direction 1 ascending, -1 descending, 0: the same column reverses, a new one takes its start direction.
    // Only the data rows move; equal keys keep row order, reversed when descending.
    void SortByColumn(int col, int direction = 0);
    void ClearSort();
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }
    // The row in file order (before sorting) that a row shows.
    int DataRow(int row) const;

    // --- Look ---
    void SetCellFont(const QFont& font);
    const QFont& CellFont() const { return m_cellFont; }
    void SetFixedFont(const QFont& font);
    const QFont& FixedFont() const { return m_fixedFont; }
    // Every row takes this height; rows given their own height before take it again.
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const { return m_rowHeight; }
    // One row apart from the default (a heading row for stacked or turned texts, a footer); the fixed rows
    // are as tall as their heights together.
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const;
    // The rows first..last together.
    int RowsHeight(int first, int last) const;
    void SetColors(const GridColors& colors);
    const GridColors& Colors() const { return m_colors; }
    void SetBands(bool on);
    bool Bands() const { return m_bands; }
    void SetGridLines(bool horizontal, bool vertical);
    bool HorzLines() const { return m_horzLines; }
    bool VertLines() const { return m_vertLines; }

    // --- Column widths ---
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    // Columns first..last all this wide: a grid with a column per drawing sizes them in one pass.
    void SetColWidths(int first, int last, int width);
    // The widest shown text of the column (fixed, footer and, in a long grid, the visible rows) plus pad.
    void AutoSizeCol(int col, int pad = 6);
    void AutoSizeCols(int pad = 6);
    // Every column wider or narrower by delta pixels (at least 1 pixel wide).
    void ResizeAllCols(int delta);
    int TotalWidth() const;

    // --- Cursor and selection ---
    void SetRowSelect(bool on);
    bool RowSelect() const { return m_rowSelect; }
    void SetRangeSelect(bool on);
    int Row() const;
    int Col() const;
    // Moves the cursor there (unless OnSelectCell refuses) and selects the cell or row.
    bool SetCursor(int col, int row);
    // Selects the data rows top..bottom, the cursor on top.
    void SelectRows(int top, int bottom);
    // The selected rectangle in grid rows and columns; null when nothing is selected.
    QRect Selection() const;
    int TopRow() const;
    void SetTopRow(int row);
    int VisibleRowCount() const;
    // The leftmost scrolling column wholly in view, and how many columns are wholly in view from it.
    int LeftCol() const;
    void SetLeftCol(int col);
    int VisibleColCount() const;
    // Scrolls so the row is the last one visible.
    void ShowRowAtBottom(int row);
    // The cell under a point of the grid widget; false outside every cell.
    bool CellAt(const QPoint& pos, int& col, int& row) const;

    // --- Hints and popup menu ---
    void SetShowHints(bool on);
    bool ShowHints() const { return m_showHints; }
    HintWindow* Hints() const { return m_hint.get(); }
    // The hint text of a cell as the callback gives it (empty while hints are off).
    QString HintText(int col, int row) const;
    void SetPopupMenu(QMenu* menu) { m_popup = menu; }
    QMenu* PopupMenu() const { return m_popup; }

    // --- Check boxes in cells: a box is drawn left of the cell's text; a click on the cell or the space
    // key on the cursor's cell toggles it and calls OnCheckBoxClick ---
    void AddCheckBox(int col, int row, bool checked);
    void RemoveCheckBox(int col, int row);
    void RemoveCheckBoxes();
    bool HasCheckBox(int col, int row) const;
    bool IsChecked(int col, int row) const;
    // Sets the box without calling OnCheckBoxClick; nothing for a cell without a box.
    void SetChecked(int col, int row, bool checked);
    // Toggles the box as a user's click does.
    void ToggleCheckBox(int col, int row);
    std::function<void(int col, int row, bool checked)> OnCheckBoxClick;

    // --- Merged cells: a rectangle of cells shows as one, with the text, look and hint of its top-left
    // (base) cell; clicks on any of its cells report the base cell. Merges may span fixed and data rows. ---
    // Replaces the merges the rectangle overlaps; a single cell is no merge. Merges stay through new texts
    // and ClearCells until split; fewer rows or columns cut them.
    void MergeCells(int col, int row, int colSpan, int rowSpan);
    // Undoes the merge that holds the cell.
    void SplitCells(int col, int row);
    void SplitAllCells();
    // The merge that holds the cell, in columns and rows; the cell alone when it is not merged.
    QRect MergedRect(int col, int row) const;
    bool IsMergedCell(int col, int row) const;
    bool IsBaseCell(int col, int row) const { return MergedRect(col, row).topLeft() == QPoint(col, row); }

    // --- In-place editing of data cells ---
    void SetEditing(bool on);
    bool Editing() const { return m_editing; }
    // The editor a cell gets unless OnGetEditorType changes it.
    void SetDefaultEditor(const CellEditor& editor) { m_defaultEditor = editor; }
    // The editor stays open on the cursor's cell, and Enter moves it down a row.
    void SetAlwaysEdit(bool on);
    std::function<void(int col, int row, CellEditor& editor)> OnGetEditorType;
    // The editor's starting text: the cell's shown text without markup unless changed.
    std::function<void(int col, int row, QString& text)> OnGetEditText;
    // A finished edit: the text may be changed; false keeps the cell as it was.
    std::function<bool(int col, int row, QString& text)> OnCellValidate;
    // The accepted text, after it was stored in the cell.
    std::function<void(int col, int row, const QString& text)> OnSetEditText;
    // A spin step, after the cell took the new value.
    std::function<void(int col, int row, int value)> OnSpinClick;
    CellEditor EditorOf(int col, int row) const;
    bool CanEditCell(int col, int row) const;
    // Moves the cursor to the cell and opens its editor; false when the cell cannot be edited.
    bool EditCell(int col, int row);
    // Closes the open editor, taking its text when accept.
    void EndEdit(bool accept = true);
    bool IsEditing() const { return m_editor != nullptr; }
    QWidget* Editor() const { return m_editor; }

    // Paints one cell; the views and the print engine call it.
    void PaintCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const;
    // Every cell painted again.
    void Invalidate();

    // Internal hooks of the grid's headers.
    void headerPressed(int col, int row, Qt::MouseButton button, const QPoint& globalPos);
    void headerClicked(int col, int row);
    void hoverCell(int col, int row, const QPoint& globalPos);
    // The pointer left the cells: the hint goes.
    void hoverLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    friend class GridDelegate;
    friend class GridHeader;
    QModelIndex modelIndex(int col, int row) const;
    bool canSelect(int col, int row) const;
    // Paints the part of a cell's merge that falls on rect, the cell's own rectangle.
    void paintPiece(QPainter& painter, const QRect& rect, int col, int row, bool selected) const;
    void toBaseCell(int& col, int& row) const;
    // The fixed rows' stripe: where row r begins and which row holds y.
    int fixedRowTop(int row) const;
    int fixedRowAt(int y) const;
    void applySpans();
    void applyRowHeights();
    QWidget* createEditor(QWidget* parent, int col, int row);
    void setEditorText(QWidget* editor, int col, int row);
    void commitEditor(QWidget* editor, int col, int row);
    void spinStepped(int col, int row, int value);
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void relayout();
    void applyWidths();
    void applySelectionMode();
    void showHintNow();

    GridModel* m_model = nullptr;
    GridHeader* m_hHeader = nullptr;
    GridHeader* m_vHeader = nullptr;
    int m_colCount = 5, m_rowCount = 5, m_fixedRows = 1, m_fixedCols = 1, m_footerRows = 0;
    int m_updating = 0;
    bool m_dirty = false;
    // Per column, up to the last column that got a text; a column holds nothing until it gets one.
    std::vector<std::vector<QString>> m_cells;
    std::vector<int> m_widths;
    bool m_applyingWidths = false;
    bool m_widthsDirty = false; // widths set inside an update, for the header at its end

    bool m_sortable = false;
    int m_sortColumn = -1;
    int m_sortDirection = 0;
    std::vector<int> m_order; // data row positions to file-order positions; empty: unsorted

    QFont m_cellFont, m_fixedFont;
    int m_rowHeight = 21;
    std::map<int, int> m_rowHeights; // rows with a height of their own
    std::vector<QRect> m_merges;     // in columns and rows
    bool m_editing = false, m_alwaysEdit = false;
    CellEditor m_defaultEditor;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    GridColors m_colors;
    bool m_bands = false;
    bool m_horzLines = true, m_vertLines = true;
    bool m_rowSelect = false, m_rangeSelect = false;

    bool m_showHints = true;
    std::unique_ptr<HintWindow> m_hint;
    QTimer m_hintTimer;
    int m_hoverCol = -1, m_hoverRow = -1;
    QPoint m_hoverPos;
    QMenu* m_popup = nullptr;
    QWidget* m_corner = nullptr;
    std::map<std::pair<int, int>, bool> m_checkBoxes; // (col, row) -> checked
};

} // namespace ui
