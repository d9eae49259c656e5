#pragma once

#include <QHash>
#include <QString>

// The cell texts of one worksheet as read from a file. Rows and columns are the sheet's,
// counted from 1 at A1; the used range is the smallest rectangle holding every cell that
// has a value (an empty sheet has no used range: counts 0, first row and column 1).
class WorkbookSheet
{
public:
    // Stores the text of a cell; false when the sheet would hold more cells than
    // WorkbookLimits::MaxCells or the position lies outside the sheet's limits.
    bool SetCell(int row, int column, const QString &text);
    QString CellText(int row, int column) const;
    bool HasCell(int row, int column) const;

    int FirstRow() const;
    int FirstColumn() const;
    int RowCount() const;
    int ColumnCount() const;
    // Number of cells of the used range (rows x columns).
    qint64 UsedCellCount() const;

    static bool IsValidPosition(int row, int column);

private:
    static quint64 Key(int row, int column);

    QHash<quint64, QString> m_cells;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};
