#include "EditorTestBench.h"

#include "DataBaseManager.h"
#include "DataBaseOperation.h"
#include "DataOperate.h"
#include "FirstPage.h"
#include "TreeView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

const QString TestUserId = QStringLiteral("a1b2c3d4");
const QString TestProjectId = QStringLiteral("project-1");

} // namespace

bool EditorTestBench::OpenDatabase()
{
    if (!DataBaseManager::Connect())
        return false;
    UserInfo_t user;
    user.user_id = TestUserId;
    user.user_name = QStringLiteral("student");
    user.user_projectid = TestProjectId;
    user.user_type = 2;
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    DataOperate::GetInstance()->SetUser(user);
    return true;
}

QString EditorTestBench::UserId()
{
    return TestUserId;
}

bool EditorTestBench::InsertDevice(const QString &type, const QString &name, const QString &sn,
                                   const QString &paramData)
{
    DeviceRecord device;
    device.device_type = type;
    device.device_name = name;
    device.device_SNcode = sn;
    device.paramdata = paramData;
    return DataBaseOperation::GetInstance()->InsertUserDevice(device, TestUserId, TestProjectId);
}

QString EditorTestBench::StoredParamData(const QString &sn)
{
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral("SELECT paramdata FROM tb_common_device WHERE device_SNcode = ? "
                                 "AND user_id = ? AND project_id = ?"));
    query.addBindValue(sn);
    query.addBindValue(TestUserId);
    query.addBindValue(TestProjectId);
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0).toString();
}

TreeView *EditorTestBench::Tree(QWidget *page)
{
    return page->findChild<TreeView *>(QStringLiteral("treeView"));
}

QTableWidget *EditorTestBench::Table(QWidget *page)
{
    return page->findChild<QTableWidget *>(QStringLiteral("paramTable"));
}

QString EditorTestBench::StatusText(QWidget *page)
{
    auto *status = page->findChild<QTextEdit *>(QStringLiteral("statusText"));
    return status ? status->toPlainText() : QString();
}

QModelIndex EditorTestBench::FindItem(TreeView *view, const QStringList &texts)
{
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    if (!model)
        return QModelIndex();
    QStandardItem *item = model->item(0);
    for (const QString &text : texts) {
        QStandardItem *next = nullptr;
        for (int row = 0; item && row < item->rowCount(); ++row) {
            if (item->child(row)->text() == text) {
                next = item->child(row);
                break;
            }
        }
        item = next;
    }
    return item ? item->index() : QModelIndex();
}

void EditorTestBench::ClickIndex(TreeView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

bool EditorTestBench::ClickItem(TreeView *view, const QStringList &texts)
{
    const QModelIndex index = FindItem(view, texts);
    if (!index.isValid())
        return false;
    ClickIndex(view, index);
    return view->currentIndex() == index;
}

int EditorTestBench::RowOf(QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return row;
    }
    return -1;
}

QString EditorTestBench::ValueOf(QTableWidget *table, const QString &name)
{
    const int row = RowOf(table, name);
    return (row >= 0 && table->item(row, 1)) ? table->item(row, 1)->text() : QStringLiteral("<no row>");
}

bool EditorTestBench::ClickCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return false;
    table->scrollToItem(item);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(item).center());
    return true;
}

bool EditorTestBench::TriggerContextAction(TreeView *view, const QModelIndex &index,
                                           const QString &text, QStringList *offered)
{
    bool triggered = false;
    QTimer::singleShot(0, view, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (offered)
                offered->append(action->text());
            if (!triggered && action->text() == text) {
                triggered = true;
                action->trigger();
            }
        }
        menu->close();
    });
    const QPoint position = index.isValid() ? view->visualRect(index).center()
                                            : QPoint(view->viewport()->width() - 2,
                                                     view->viewport()->height() - 2);
    emit view->customContextMenuRequested(position);
    return triggered;
}

bool EditorTestBench::WaitForSaves(FirstPage *page)
{
    return QTest::qWaitFor([page]() { return !page->SavesPending(); }, 20000);
}
