/*
 * Gathers cells in any order, then lays them out as one dense array, row after row. SetCell
 * appends to m_stored and widens the used range; Finish sizes m_cells from that range and moves
 * the texts over. CellText reads only m_cells, so it gives empty text until Finish has run.
 */
#include "common/platform/WorkbookSheet.h"

#include "common/platform/WorkbookLimits.h"

#include <algorithm>

bool WorkbookSheet::SetCell(int row, int column, const QString &text)
{
    // The limit counts stored entries, so repeated texts for one cell each use up a place.
    if (!IsValidPosition(row, column) || m_stored.size() >= std::size_t(WorkbookLimits::MaxCells))
        return false;
    m_stored.push_back({ row, column, text });
    if (!m_used) {
        // The first cell sets all four bounds; taking the minimum with their initial 0 would
        // stretch the range to row 0.
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
        m_used = true;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
    }
    return true;
}

bool WorkbookSheet::Finish()
{
    // Checked before allocating, as two cells suffice to break the limit: A1 and the last cell
    // span 16384 * 1048576, about 17 billion cells.
    if (UsedCellCount() > WorkbookLimits::MaxCells) {
        *this = WorkbookSheet();
        return false;
    }
    const int columns = ColumnCount();
    m_cells.resize(int(UsedCellCount()));
    // Stored order lets the later text for a cell win. With the range starting at row 2, column 3
    // and 4 columns wide, cell (3, 5) lands at 1 * 4 + 2 = 6.
    for (StoredCell &cell : m_stored)
        m_cells[(cell.row - m_firstRow) * columns + cell.column - m_firstColumn] = std::move(cell.text);
    // Assigning a new vector releases the memory, which clear() would keep.
    m_stored = std::vector<StoredCell>();
    return true;
}

const QString &WorkbookSheet::CellText(int row, int column) const
{
    static const QString empty;
    // The isEmpty test covers a sheet without cells, whose bounds of 0 would let position (0, 0)
    // through, and one not yet finished.
    if (row < m_firstRow || row > m_lastRow || column < m_firstColumn || column > m_lastColumn
        || m_cells.isEmpty())
        return empty;
    return m_cells.at((row - m_firstRow) * ColumnCount() + column - m_firstColumn);
}

int WorkbookSheet::FirstRow() const
{
    return m_used ? m_firstRow : 1;
}

int WorkbookSheet::FirstColumn() const
{
    return m_used ? m_firstColumn : 1;
}

int WorkbookSheet::RowCount() const
{
    return m_used ? m_lastRow - m_firstRow + 1 : 0;
}

int WorkbookSheet::ColumnCount() const
{
    return m_used ? m_lastColumn - m_firstColumn + 1 : 0;
}

qint64 WorkbookSheet::UsedCellCount() const
{
    // Widened before multiplying, since the largest range overflows an int.
    return qint64(RowCount()) * ColumnCount();
}

bool WorkbookSheet::IsValidPosition(int row, int column)
{
    return row >= 1 && row <= WorkbookLimits::MaxRows && column >= 1
        && column <= WorkbookLimits::MaxColumns;
}
