// A table of unsigned counters that a chart fills, shown in the order of one of its columns.
#include "u2dimray.h"

#include <QString>

#include <algorithm>
#include <numeric>

// Keeps the counters in one flat array, row after row, and beside it a list of row numbers in
// ascending order of one column. Writing a cell leaves that list alone, so the shown order stays
// as it was until Sort or SortByColumn runs again. Reading by position goes through the list, and
// a descending view reads it from the end instead of sorting anew. Clear sets the starting state
// for the constructor too.
tVar2Dim::tVar2Dim(int columns, int rows)
    : m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)),
      m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows)),
      m_rowMarks(static_cast<size_t>(m_rows)), m_rowOrder(static_cast<size_t>(m_rows)) {
    Clear();
}

void tVar2Dim::Clear() {
    std::fill(m_cells.begin(), m_cells.end(), 0u);
    std::fill(m_rowMarks.begin(), m_rowMarks.end(), 0u);
    // With all counters equal, row order is already the sorted order, so no Sort is needed here.
    std::iota(m_rowOrder.begin(), m_rowOrder.end(), 0);
    m_sortColumn = 0;
    m_direction = 1;
}

void tVar2Dim::checkRow(int row) const {
    if (row < 0 || row >= m_rows)
        throw EVar2DimError(QStringLiteral("u2dimray.tVar2Dim: Row out of bounds (%1) rowcount=%2.")
                                .arg(row)
                                .arg(m_rows)
                                .toStdString());
}

int tVar2Dim::cellIndex(int column, int row) const {
    if (column < 0 || column >= m_columns)
        throw EVar2DimError(QStringLiteral("u2dimray.tVar2Dim: Column out of bounds (%1) colcount=%2.")
                                .arg(column)
                                .arg(m_columns)
                                .toStdString());
    checkRow(row);
    // With 4 columns, column 1 of row 2 is cell 1 + 2 * 4 = 9.
    return column + row * m_columns;
}

void tVar2Dim::markRow(int row, int index) {
    if (static_cast<uint32_t>(index) > m_rowMarks[row]) m_rowMarks[row] = static_cast<uint32_t>(index) + 1;
}

uint32_t tVar2Dim::Cell(int column, int row) const {
    return m_cells[cellIndex(column, row)];
}

void tVar2Dim::SetCell(int column, int row, uint32_t value) {
    const int i = cellIndex(column, row);
    m_cells[i] = value;
    markRow(row, i);
}

uint32_t tVar2Dim::Increment(int column, int row) {
    const int i = cellIndex(column, row);
    markRow(row, i);
    return ++m_cells[i];
}

uint32_t tVar2Dim::RowMark(int row) const {
    checkRow(row);
    return m_rowMarks[row];
}

int tVar2Dim::SortedRow(int position) const {
    checkRow(position);
    // With 5 rows shown descending, position 0 reads entry 4, the row with the largest value;
    // equal values then appear in reverse row order.
    return m_rowOrder[m_direction == 1 ? position : m_rows - 1 - position];
}

uint32_t tVar2Dim::SortedCell(int column, int position) const {
    return Cell(column, SortedRow(position));
}

void tVar2Dim::SortByColumn(int column) {
    if (column == m_sortColumn) {
        m_direction = -m_direction;
    } else {
        m_sortColumn = column;
        m_direction = column == 0 ? 1 : -1;
    }
    // Runs even when only the direction changed, so counters raised since the last sort are taken
    // into account.
    Sort();
}

void tVar2Dim::Sort() {
    // Must come before the column check, which tests row 0 and would throw on a table without
    // rows.
    if (m_rows == 0) return;
    cellIndex(m_sortColumn, 0); // the sort column must exist
    // The row travels in the low half of a 64-bit key: any row count and any 32-bit value sort correctly,
    // and equal values stay in row order.
    std::vector<uint64_t> keys(static_cast<size_t>(m_rows));
    // A value of 7 in row 2 gives 7 * 2^32 + 2, which sorts right after the same value in row 1.
    for (int r = 0; r < m_rows; ++r)
        keys[r] = (uint64_t{m_cells[m_sortColumn + r * m_columns]} << 32) | static_cast<uint32_t>(r);
    std::sort(keys.begin(), keys.end());
    for (int r = 0; r < m_rows; ++r)
        m_rowOrder[r] = static_cast<int>(keys[r] & 0xFFFFFFFFu);
}
