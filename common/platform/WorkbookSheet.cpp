#include "common/platform/WorkbookSheet.h"

#include "common/platform/WorkbookLimits.h"

#include <algorithm>

bool WorkbookSheet::SetCell(int row, int column, const QString &text)
{
    if (!IsValidPosition(row, column))
        return false;
    const quint64 key = Key(row, column);
    if (!m_cells.contains(key) && m_cells.size() >= WorkbookLimits::MaxCells)
        return false;
    m_cells.insert(key, text);
    if (m_cells.size() == 1) {
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstColumn = std::min(m_firstColumn, column);
        m_lastColumn = std::max(m_lastColumn, column);
    }
    return true;
}

QString WorkbookSheet::CellText(int row, int column) const
{
    if (!IsValidPosition(row, column))
        return QString();
    return m_cells.value(Key(row, column));
}

bool WorkbookSheet::HasCell(int row, int column) const
{
    return IsValidPosition(row, column) && m_cells.contains(Key(row, column));
}

int WorkbookSheet::FirstRow() const
{
    return m_cells.isEmpty() ? 1 : m_firstRow;
}

int WorkbookSheet::FirstColumn() const
{
    return m_cells.isEmpty() ? 1 : m_firstColumn;
}

int WorkbookSheet::RowCount() const
{
    return m_cells.isEmpty() ? 0 : m_lastRow - m_firstRow + 1;
}

int WorkbookSheet::ColumnCount() const
{
    return m_cells.isEmpty() ? 0 : m_lastColumn - m_firstColumn + 1;
}

qint64 WorkbookSheet::UsedCellCount() const
{
    return qint64(RowCount()) * ColumnCount();
}

bool WorkbookSheet::IsValidPosition(int row, int column)
{
    return row >= 1 && row <= WorkbookLimits::MaxRows && column >= 1
        && column <= WorkbookLimits::MaxColumns;
}

quint64 WorkbookSheet::Key(int row, int column)
{
    return (quint64(row) << 20) | quint64(column);
}
