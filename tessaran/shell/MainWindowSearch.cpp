#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "ui_UsersPage.h"

#include <QColor>
#include <QTableWidget>

namespace tessaran {

// The users page's keyword search and class selector ------------------------------------

namespace {

const int ClassColumn = 3;

} // namespace

void MainWindow::on_btnSearch_clicked()
{
    SearchTable(UsersUi()->userTableWidget);
}

// Marks the cells holding the keyword and shows only the rows of the chosen class that hold it.
void MainWindow::SearchTable(QTableWidget *table)
{
    Ui::UsersPage *page = UsersUi();
    const QString keyword = page->keywordLineEdit->text();
    const bool allClasses = page->classCombox->currentIndex() <= 0;
    const QString chosenClass = page->classCombox->currentText();
    for (int row = 0; row < table->rowCount(); ++row) {
        bool found = keyword.isEmpty();
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem *item = table->item(row, column);
            if (item == nullptr)
                continue;
            item->setBackground(QColor(0, 0, 0, 0));
            if (!keyword.isEmpty() && item->text().contains(keyword)) {
                item->setBackground(QColor(0, 255, 0, 255));
                found = true;
            }
        }
        const QTableWidgetItem *classItem = table->item(row, ClassColumn);
        const bool inClass = allClasses || (classItem != nullptr && classItem->text() == chosenClass);
        table->setRowHidden(row, !(found && inClass));
    }
}

} // namespace tessaran
