// A table of unsigned counters that a chart fills, shown in the order of one of its columns.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

class EVar2DimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class tVar2Dim {
public:
    tVar2Dim(int columns, int rows);

    // All cells and row marks 0, rows in their own order, sorted by column 0 ascending.
    void Clear();

    // Every access checks its column and row and throws EVar2DimError when either is outside the table.
    uint32_t Cell(int column, int row) const;
    void SetCell(int column, int row, uint32_t value);
    uint32_t Increment(int column, int row);
    uint32_t RowMark(int row) const;

    // The cell of the row shown at that position (from 0) in the current order and direction.
    uint32_t SortedCell(int column, int position) const;
    // The row shown at that position.
    int SortedRow(int position) const;

    // The same column again reverses the direction; another column sorts descending, except column 0,
    // which sorts ascending.
    void SortByColumn(int column);
    void SetSortDirection(int direction) { m_direction = direction < 0 ? -1 : 1; }
    // Orders the rows by the sort column ascending, equal values in row order; the direction only
    // applies when reading.
    void Sort();

    int ColCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_direction; }

private:
    int cellIndex(int column, int row) const;
    void checkRow(int row) const;
    void markRow(int row, int index);

    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint32_t> m_cells;
    std::vector<uint32_t> m_rowMarks;
    std::vector<int> m_rowOrder;
    int m_sortColumn = 0;
    int m_direction = 1;
};
