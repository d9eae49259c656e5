// ExcelEngine's one member that reads a widget. It is built into the widgets library, so that
// the workbook core links no Widgets.
#include "common/platform/ExcelEngine.h"

#include <QTableWidget>

bool ExcelEngine::WriteTable(const QTableWidget *table)
{
    if (!table || !m_open)
        return false;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(column))
            SetCell(1, column + 1, header->text());
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const QTableWidgetItem *item = table->item(row, column))
                SetCell(row + 2, column + 1, item->text());
        }
    }
    return Save();
}
