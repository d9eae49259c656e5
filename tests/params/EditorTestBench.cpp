/*
 * Lets a test prepare a parameter menu file and a database, work the parameter editor with
 * simulated mouse clicks, and read back what was shown and stored. Setup comes first: the menu
 * file goes into the working directory, then the database is opened and one user and project are
 * made current. Widgets are looked up by object name, items and rows by display text, and clicks
 * go to the viewport of the view. Saves can still be pending after an edit, so a test waits for
 * them before it reads a stored row.
 */
#include "tests/params/EditorTestBench.h"

#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/params/FirstPage.h"
#include "tessaran/params/TreeView.h"
#include "tests/support/RecordBuilders.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace tessaran {

namespace {

// Devices are inserted and read back under this one user and project pair; with a different pair
// on either side, StoredParamData would not find the rows.
const QString TestUserId = QStringLiteral("a1b2c3d4");
const QString TestProjectId = QStringLiteral("project-1");

} // namespace

QByteArray EditorTestBench::SmallConfig()
{
    // The bracketed indexes spell a path through the menu tree, and a count key goes with each
    // group: sub_menu_number[2][0]=2 covers menu[2][0][0] and menu[2][0][1]. Change the count
    // together with the entries. Parameter[2][0][0] is the first parameter of menu[2][0], while
    // Parameter[2][0][0][0] belongs to its child menu[2][0][0]. Fields are separated by $; 坏定义 has
    // four of them where the other parameters have at least five.
    return QByteArrayLiteral(
        "[device_01_lte]\n"
        "menu[0]=BSC\n"
        "sub_menu_number[0]=3\n"
        "menu[1]=设备信息\n"
        "Parameter_Number[1]=3\n"
        "Parameter[1][0]=SN码$text$$$show\n"
        "Parameter[1][1]=名称$edit$$默认名$show\n"
        "Parameter[1][2]=坏定义$edit$$\n"
        "menu[2]=硬件配置$$ADD\n"
        "sub_menu_number[2]=1\n"
        "menu[2][0]=*$$DELETE\n"
        "sub_menu_number[2][0]=2\n"
        "menu[2][0][0]=FE0\n"
        "Parameter_Number[2][0][0]=1\n"
        "Parameter[2][0][0][0]=IP地址$edit$$$show\n"
        "menu[2][0][1]=Uu0$parent:板卡类型=LUU\n"
        "Parameter_Number[2][0][1]=1\n"
        "Parameter[2][0][1][0]=频点$edit$$100$show\n"
        "Parameter_Number[2][0]=4\n"
        "Parameter[2][0][0]=板卡类型$select$LUU|PCU|SCU$LUU$show$THIS:板卡说明|DEV.汇总:主控槽位\n"
        "Parameter[2][0][1]=物理槽位号$select$0|1|2|3$1AUTO_INCREASE$show$DEV.汇总:主控槽位\n"
        "Parameter[2][0][2]=板卡说明$text$FROM_VALUE_LIST{THIS:板卡类型}$$show\n"
        "Parameter[2][0][3]=物理槽位$select$1|2|3|4|5|6|7|8$$show\n"
        "menu[3]=汇总\n"
        "Parameter_Number[3]=3\n"
        "Parameter[3][0]=主控槽位$text$FROM_VALUE_LIST{{DEV.硬件配置.* IF{CURRENT:板卡类型=SCU}}:物理槽位号}$无$show\n"
        "Parameter[3][1]=主控说明$edit$$有主控$this:主控槽位=1\n"
        "Parameter[3][2]=备注-说明$edit$$备注$show\n"
        "total_alarm_rule_number=1\n"
        "alarm_rule[0]=EACH{FROM_VALUE_LIST{THIS.硬件配置.*:物理槽位号}}$1$重要告警$硬件配置${DEVICE_NAME}槽位{VALUE}\n");
}

bool EditorTestBench::InstallSmallConfig(const QString &workDirPath)
{
    // Opening for writing creates a missing file but not its folders, so the Spec folder has to
    // exist already.
    QFile file(workDirPath + QStringLiteral("/Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray content = SmallConfig();
    // A partial write and the error result -1 both differ from the content size and so give false.
    return file.write(content) == content.size();
}

bool EditorTestBench::OpenDatabase()
{
    if (!DataBaseManager::Connect())
        return false;
    const UserInfo_t user = RecordBuilders::User(TestUserId, TestProjectId);
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    LocalCache::GetInstance()->SetUser(user);
    return true;
}

QString EditorTestBench::UserId()
{
    return TestUserId;
}

bool EditorTestBench::InsertDevice(const QString &type, const QString &name, const QString &sn,
                                   const QString &paramData)
{
    return DataBaseOperation::GetInstance()->InsertUserDevice(
        RecordBuilders::Device(type, name, sn, 0, 0, paramData), TestUserId, TestProjectId);
}

// Reads the row straight from the default SQL connection, so it shows what was really stored, not
// what the editor or cache holds. A failed query and a missing row both give "<no row>"; a NULL
// column gives an empty string.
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

// Starts at the first top-level item, so the texts name its descendants and leave out the device
// itself; an empty list gives the device. Among siblings with equal texts the first one wins. Once
// a text is not found, the item stays null for the remaining texts and the result is an invalid
// index.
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
    // The click position is in viewport coordinates, so the item has to be scrolled into view
    // before its rectangle is read.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

bool EditorTestBench::ClickItem(TreeView *view, const QStringList &texts)
{
    const QModelIndex index = FindItem(view, texts);
    if (!index.isValid())
        return false;
    // The path is taken before the click, because the index and its item may be gone afterwards.
    // The cast relies on FindItem, which returns a valid index just for a QStandardItemModel.
    const QString path = TreeView::ItemPath(static_cast<QStandardItemModel *>(view->model())->itemFromIndex(index));
    ClickIndex(view, index);
    // A click may commit an edit, which rebuilds the items: compare by path.
    auto *model = static_cast<QStandardItemModel *>(view->model());
    const QModelIndex current = view->currentIndex();
    return current.isValid() && TreeView::ItemPath(model->itemFromIndex(current)) == path;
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
    // "<no row>" covers a missing row and a missing value cell, which keeps both apart from a
    // value that is empty.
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
    // The timer is queued before the signal is emitted, because an open menu blocks the emit in
    // its own event loop and the callback has to run in there. It captures locals by reference, so
    // it must run before this method returns.
    QTimer::singleShot(0, view, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (offered)
                offered->append(action->text());
            // The loop goes on after a match so that "offered" receives the complete menu, while
            // the flag keeps a second entry with the same text from being triggered.
            if (!triggered && action->text() == text) {
                triggered = true;
                action->trigger();
            }
        }
        // Closing is needed even when nothing matched, since the menu's event loop would otherwise
        // keep the emit from returning.
        menu->close();
    });
    // For an invalid index the point is two pixels in from the bottom right corner, which is empty
    // space as long as the items do not reach that far.
    const QPoint position = index.isValid() ? view->visualRect(index).center()
                                            : QPoint(view->viewport()->width() - 2,
                                                     view->viewport()->height() - 2);
    emit view->customContextMenuRequested(position);
    return triggered;
}

bool EditorTestBench::WaitForSaves(FirstPage *page)
{
    // Events are processed while waiting, so queued save results can arrive; after 20 seconds of
    // pending saves the result is false.
    return QTest::qWaitFor([page]() { return !page->SavesPending(); }, 20000);
}

} // namespace tessaran
