#pragma once

#include <QString>
#include <QVector>

#include <vector>

// The cell texts of one worksheet as read from a file. Rows and columns are the sheet's,
// counted from 1 at A1; the used range is the smallest rectangle holding every cell that
// has a value (an empty sheet has no used range: counts 0, first row and column 1).
// A reader stores the cells with SetCell and then lays them out with Finish; from then on
// every cell of the used range is one array element away.
class WorkbookSheet
{
public:
    // Stores the text of a cell (a later text for the same cell replaces it); false when the
    // sheet would hold more than WorkbookLimits::MaxCells cells or the position lies outside
    // the sheet's limits.
    bool SetCell(int row, int column, const QString &text);
    // Lays the stored cells out by row and column; false when the used range holds more than
    // WorkbookLimits::MaxCells cells (the sheet is then empty).
    bool Finish();

    // Text of a cell; empty for an empty cell or one outside the used range.
    const QString &CellText(int row, int column) const;

    int FirstRow() const;
    int FirstColumn() const;
    int RowCount() const;
    int ColumnCount() const;

    static bool IsValidPosition(int row, int column);

private:
    struct StoredCell
    {
        int row;
        int column;
        QString text;
    };

    qint64 UsedCellCount() const;

    std::vector<StoredCell> m_stored;
    QVector<QString> m_cells;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    bool m_used = false;
};
