// The parameter dialog on real widgets (offscreen) with a real SQLite database: editing,
// board types and their dependents, adding and deleting children, the alarm page, the
// saves and their order, the local cache, the older-table fill and bad input.

#include "tessaran/data/LocalCache.h"
#include "tests/params/EditorTestBench.h"
#include "tessaran/params/FirstPage.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/params/SecondPage.h"
#include "tessaran/params/ShowParamDialog.h"
#include "tessaran/data/StringFile.h"
#include "tests/support/TestWorkDir.h"
#include "tessaran/params/TreeView.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace tessaran;

namespace {

// Drives the dialog the way a user would and checks each step in up to three places: the parameter
// tree, the table on the first page and the text stored in the database. Before each test init()
// lays out a fresh work directory, configuration and database with one device row; Open() then
// builds a record, usually with a tree of the test's own, and shows the dialog on it. The helpers
// click and type through EditorTestBench and leave an editor open, so that each test picks its own
// way of leaving it. Saves finish later than the click that starts them, so a test waits for them
// before it compares stored text. The dialog works on the test's tree, so it has to go before the
// tree does.
const QString Type = QStringLiteral("device_01_lte");
// Serves as the name of the tree's root and as the top key of the JSON texts below, so the two
// have to stay equal.
const QString Name = QStringLiteral("基站A");
const QString Sn = QStringLiteral("SN-0001");
const QString Hardware = QStringLiteral("硬件配置");
const QString Info = QStringLiteral("设备信息");

// Holds the database's write lock from a connection of its own, as a slow or busy
// database would.
class DatabaseBlocker
{
public:
    // The connection has a name of its own because the default one belongs to the code under test.
    // Adding a second connection under the same name would replace the first, so one blocker may
    // exist at a time. The exclusive transaction keeps the file locked until Release() rolls it
    // back.
    explicit DatabaseBlocker(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("blocker"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // A blocker is local to its test, so a check that fails early still frees the lock before
    // cleanup() waits for the saves.
    ~DatabaseBlocker() { Release(); }
    // May be called more than once: after the first call the connection name is gone and the next
    // call, usually the destructor's, returns at once.
    void Release()
    {
        if (!QSqlDatabase::contains(QStringLiteral("blocker")))
            return;
        {
            // The handle lives in a block of its own because Qt wants no QSqlDatabase object left
            // on a connection when removeDatabase() is called.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("blocker"));
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("blocker"));
    }
};

// Takes the file from the default connection, so a blocker locks the same database that the tests
// read, whatever its path is in this run.
QString DatabaseFile()
{
    return QSqlDatabase::database().databaseName();
}

// Parameter JSON cut off in the middle.
const QString UnreadableJson = QStringLiteral("[{\"基站A\":[{},{\"设备信息\":[{\"SN码\"");

// Writes the text straight into the device's row, past the dialog. True means that the statement
// ran; an unknown serial number also gives true, with no row changed.
bool StoreParamData(const QString &paramData, const QString &sn)
{
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral("UPDATE tb_common_device SET paramdata = ? WHERE device_SNcode = ?"));
    query.addBindValue(paramData);
    query.addBindValue(sn);
    return query.exec();
}

// The status text keeps its earlier messages, so tests count a message before and after a step and
// compare the difference instead of asking whether it is there.
int Count(const QString &text, const QString &part)
{
    return text.count(part);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of the
// data-driven ones, so no tree, dialog or work directory passes from one to the next.
class ParamDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editLandsOnTheNodeOfTheEditor();
    void boardTypeKeepsPortsAndUpdatesDependents();
    void unchangedSelectionKeepsChildren();
    void valueOutsideTheListIsKept();
    void addAndDeleteChildren();
    void refusedChildChangesNothing();
    void contextMenuEntries();
    void slotListFollowsBoardType_data();
    void slotListFollowsBoardType();
    void saveButtonCommitsAndSaves();
    void alarmPageEvaluatesRules();
    void closeSavesAndReopenShowsIt();
    void savesKeepTheirOrderBehindASlowDatabase();
    void closeWritesTheCacheAfterTheSave();
    void failedSaveIsReported();
    void storedJsonThatDoesNotFitIsKept();
    void olderTablesFillADeviceWithoutJson();
    void storedJsonWithoutTreeIsRead();
    void unreadableStoredJsonIsNotOverwritten();
    void closingWithUnreadableJsonStillWritesTheCache();
    void emptyDeviceGetsMenusAndSerialNumber();
    void missingGroupStillOpens();
    void brokenDefinitionStoresNothing();
    void definitionConditionsFillRowsFromTheTop();
    void readOnlyCellsOpenNoEditor();
    void addingDropsAnOpenEditor();
    void leavingTheEditorKeepsTheValue_data();
    void leavingTheEditorKeepsTheValue();
    void losingTheEditorStoresNothing();
    void openingAnotherCellReplacesTheEditor();
    void finishButtonHidesWithoutSaving();
    void hardwareChildrenOfOlderTypes_data();
    void hardwareChildrenOfOlderTypes();
    void themes_data();
    void themes();

private:
    // Leaves three choices to the test: stored JSON or none, a tree supplied by the test or none,
    // and the device type that selects the menus.
    ShowParamDialog *Open(const QString &paramJson = QString(), bool withTree = true,
                          const QString &type = Type);
    FirstPage *Page() const;
    TreeView *Tree() const;
    QTableWidget *Table() const;
    bool AddBoard();
    bool EditLine(const QStringList &item, const QString &param, const QString &value);
    QComboBox *OpenCombo(const QStringList &item, const QString &param);
    QString Json() const;

    // Members are destroyed from the last to the first, so dialog, tree and directory go in the
    // same order that cleanup() uses.
    std::unique_ptr<TestWorkDir> workDir;
    std::unique_ptr<ParamNode> sceneTree;
    std::unique_ptr<ShowParamDialog> dialog;
};

// The configuration has to be on disk before a dialog opens. A failed check here makes Qt Test
// skip the test function, so no test runs on a half-built setup.
void ParamDialogTest::init()
{
    workDir.reset(new TestWorkDir);
    QVERIFY(workDir->isValid());
    QVERIFY(EditorTestBench::InstallSmallConfig(workDir->path()));
    QVERIFY(EditorTestBench::OpenDatabase());
    QVERIFY(EditorTestBench::InsertDevice(Type, Name, Sn));
}

void ParamDialogTest::cleanup()
{
    // Runs after failed tests too, when a dialog may not have been opened or was already reset.
    // The wait comes first because a pending save still needs the page and the database.
    if (dialog && Page())
        EditorTestBench::WaitForSaves(Page());
    // The dialog holds a record that points into sceneTree, so it goes before the tree, and the
    // directory with the files goes last.
    dialog.reset();
    sceneTree.reset();
    workDir.reset();
}

// The JSON travels two ways: as text in the record and, with a tree, already parsed into
// sceneTree. Reset an earlier dialog before a second call, because the old tree is replaced here
// while that dialog would still point to it.
ShowParamDialog *ParamDialogTest::Open(const QString &paramJson, bool withTree, const QString &type)
{
    auto *record = new ZoDeviceRecord;
    record->id = 1;
    record->device_type = type;
    record->device_name = Name;
    record->device_SNCode = Sn;
    record->paramdata = paramJson;
    // Without this branch the record carries the text alone, and the dialog has to build its tree
    // from the JSON, the older tables or the definitions.
    if (withTree) {
        sceneTree.reset(new ParamNode);
        sceneTree->name = Name;
        if (!paramJson.isEmpty())
            ParamJsonTool().LoadParamJson(paramJson, sceneTree.get());
        record->root = sceneTree.get();
    }
    dialog.reset(new ShowParamDialog(record));
    // Qt hides a widget when its window flags change, so this has to come before show().
    dialog->setWindowFlags(Qt::WindowStaysOnTopHint);
    dialog->show();
    // A window that is not exposed in time gives null, so QVERIFY(Open()) stops the test before it
    // clicks on something that is not on screen.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog.get();
}

// Needs an open dialog, since the pointer is used unchecked. It still works after close(), which
// hides the dialog but leaves the object in place.
FirstPage *ParamDialogTest::Page() const
{
    return qobject_cast<FirstPage *>(dialog->page(0));
}

TreeView *ParamDialogTest::Tree() const
{
    return EditorTestBench::Tree(Page());
}

QTableWidget *ParamDialogTest::Table() const
{
    return EditorTestBench::Table(Page());
}

// The text is built from the page's present state, so comparing it with the stored text shows
// whether the last change has reached the database.
QString ParamDialogTest::Json() const
{
    return Page()->ParamJsonText();
}

// True says that the menu entry was found and triggered, not that a board was added:
// refusedChildChangesNothing() gets true for an addition that the tree refuses.
bool ParamDialogTest::AddBoard()
{
    return EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {Hardware}),
                                                 QStringLiteral("添加"));
}

// Selects the entry, opens the editor in the value column and types over its text. The value is
// still uncommitted on return; the caller's next action decides what becomes of it. A missing row,
// or an editor that is not a line edit, gives false.
bool ParamDialogTest::EditLine(const QStringList &item, const QString &param, const QString &value)
{
    if (!EditorTestBench::ClickItem(Tree(), item))
        return false;
    const int row = EditorTestBench::RowOf(Table(), param);
    // Column 0 shows the parameter's name and column 1 its value; the editor appears as the cell
    // widget of column 1.
    if (row < 0 || !EditorTestBench::ClickCell(Table(), row, 1))
        return false;
    auto *line = qobject_cast<QLineEdit *>(Table()->cellWidget(row, 1));
    if (!line)
        return false;
    // Without the selection the typed text would be added to the old value instead of replacing
    // it.
    line->selectAll();
    // Typed text, also where QTest's key table has no key for a character.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, value);
    // The event goes straight to the editor and is handled before the call returns, so neither
    // keyboard focus nor the event loop matters. Comparing the text afterwards catches an editor
    // that took just part of it.
    QApplication::sendEvent(line, &typed);
    return line->text() == value;
}

// Works like EditLine() for parameters chosen from a list, and also leaves the editor open. A null
// result means that the entry, the row or a combo box in that cell was missing.
QComboBox *ParamDialogTest::OpenCombo(const QStringList &item, const QString &param)
{
    if (!EditorTestBench::ClickItem(Tree(), item))
        return nullptr;
    const int row = EditorTestBench::RowOf(Table(), param);
    if (row < 0 || !EditorTestBench::ClickCell(Table(), row, 1))
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(Table()->cellWidget(row, 1));
    // An open popup grabs the mouse, so the next simulated click would go to the popup instead of
    // the table or the tree.
    if (combo)
        combo->hidePopup();
    return combo;
}

// The user types a value and then clicks another entry: the value goes to the entry whose
// editor was open, not to the entry clicked.
void ParamDialogTest::editLandsOnTheNodeOfTheEditor()
{
    QVERIFY(Open());
    // The first part of a path stands for the root whatever it is called: "x" works here although
    // the root's name is 基站A. The serial number is in the tree without any stored JSON, so it was
    // filled in on opening.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("SN码")), Sn);
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("新名称")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware}));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("名称")), QStringLiteral("新名称"));
    // Guards against a commit that uses the entry selected now instead of the one the editor was
    // opened for, which would put 名称 among the hardware parameters.
    QVERIFY(!sceneTree->FindNodeByPath(QStringLiteral("x.硬件配置"))->params.contains(QStringLiteral("名称")));
    QVERIFY(!Table()->cellWidget(0, 1));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QCOMPARE(EditorTestBench::StoredParamData(Sn), Json());

    // Leaving the row commits as well.
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("第二名称")));
    // A click on column 0 moves to another row without opening an editor there, so the commit can
    // come only from leaving the row.
    QVERIFY(EditorTestBench::ClickCell(Table(), EditorTestBench::RowOf(Table(), QStringLiteral("SN码")), 0));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("名称")), QStringLiteral("第二名称"));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("名称")), QStringLiteral("第二名称"));
}

// Follows one board from LUU to SCU and back. Both types have FE0, so its address survives; Uu0
// belongs to LUU and goes, and values elsewhere that depend on the type are worked out again.
void ParamDialogTest::boardTypeKeepsPortsAndUpdatesDependents()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    const QString board = QStringLiteral("x.硬件配置.板卡0");
    QCOMPARE(sceneTree->GetParam(board, QStringLiteral("物理槽位号")), QStringLiteral("1"));
    QVERIFY(EditLine({Hardware, QStringLiteral("板卡0"), QStringLiteral("FE0")}, QStringLiteral("IP地址"),
                     QStringLiteral("10.0.0.1")));
    // Gives the port that is about to disappear a value, so that the way back can show whether a
    // new port or the old one returns.
    QVERIFY(EditLine({Hardware, QStringLiteral("板卡0"), QStringLiteral("Uu0")}, QStringLiteral("频点"),
                     QStringLiteral("200")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware, QStringLiteral("板卡0")}));
    // The board is still an LUU, so there is no main control slot to report yet.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.汇总"), QStringLiteral("主控槽位")), QStringLiteral("无"));

    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("LUU"));
    QCOMPARE(combo->count(), 3);
    // Changing the index alters just the editor; the tree follows with the click on another row
    // below.
    combo->setCurrentIndex(combo->findText(QStringLiteral("SCU")));
    QVERIFY(EditorTestBench::ClickCell(Table(), EditorTestBench::RowOf(Table(), QStringLiteral("物理槽位号")), 0));

    QCOMPARE(sceneTree->GetParam(board, QStringLiteral("板卡类型")), QStringLiteral("SCU"));
    QCOMPARE(sceneTree->GetParam(board + QStringLiteral(".FE0"), QStringLiteral("IP地址")), QStringLiteral("10.0.0.1"));
    QVERIFY(!sceneTree->FindNodeByPath(board + QStringLiteral(".Uu0")));
    QCOMPARE(sceneTree->GetParam(board, QStringLiteral("板卡说明")), QStringLiteral("SCU"));
    // The board has slot 1 and is now an SCU, so the summary turns from 无 to 1, although the
    // summary entry itself was not touched.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.汇总"), QStringLiteral("主控槽位")), QStringLiteral("1"));
    QVERIFY(EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0"), QStringLiteral("FE0")}).isValid());
    QVERIFY(!EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0"), QStringLiteral("Uu0")}).isValid());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QCOMPARE(EditorTestBench::StoredParamData(Sn), Json());

    // Back to LUU: the port of LUU boards comes back, without the old value.
    combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("LUU")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    // The node is checked first, so that the empty value on the next line means a new port without
    // 频点 and cannot come from a missing node. The earlier 200 went with the old port.
    QVERIFY(sceneTree->FindNodeByPath(board + QStringLiteral(".Uu0")));
    QCOMPARE(sceneTree->GetParam(board + QStringLiteral(".Uu0"), QStringLiteral("频点")), QString());
    // The summary was opened by the very click that committed the type, so its table has to be
    // filled after the dependents were updated.
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("主控槽位")), QStringLiteral("无"));
}

// Opening the type list and leaving it with the same choice must not count as a change, or the
// ports would be rebuilt and their values lost.
void ParamDialogTest::unchangedSelectionKeepsChildren()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    const QString board = QStringLiteral("x.硬件配置.板卡0");
    // Added straight to the tree under a name that no board type brings along, to tell the ports
    // of a type from children that merely sit beside them.
    QVERIFY(sceneTree->AddChild(board, QStringLiteral("自定义")));
    QVERIFY(EditLine({Hardware, QStringLiteral("板卡0"), QStringLiteral("Uu0")}, QStringLiteral("频点"),
                     QStringLiteral("300")));
    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    QVERIFY(combo);
    QVERIFY(EditorTestBench::ClickCell(Table(), EditorTestBench::RowOf(Table(), QStringLiteral("物理槽位号")), 0));
    // Uu0 keeps its 300: a rebuild would have produced a fresh port with an empty value, as in the
    // test before.
    QCOMPARE(sceneTree->GetParam(board + QStringLiteral(".Uu0"), QStringLiteral("频点")), QStringLiteral("300"));
    QVERIFY(sceneTree->FindNodeByPath(board + QStringLiteral(".自定义")));

    // A real change removes only the ports of the old type; unknown children stay.
    combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("PCU")));
    QVERIFY(EditorTestBench::ClickCell(Table(), EditorTestBench::RowOf(Table(), QStringLiteral("物理槽位号")), 0));
    QVERIFY(!sceneTree->FindNodeByPath(board + QStringLiteral(".Uu0")));
    QVERIFY(sceneTree->FindNodeByPath(board + QStringLiteral(".自定义")));
}

// The stored type XYZ is not among the offered ones. The combo box has to show it all the same;
// falling back to the first entry would turn a mere look at the cell into a change of type.
void ParamDialogTest::valueOutsideTheListIsKept()
{
    const QString json = QStringLiteral(
        "[{\"基站A\":[{},{\"硬件配置\":[{},{\"板卡0\":[{\"板卡类型\":\"XYZ\",\"物理槽位号\":\"1\"},"
        "{\"FE0\":[{\"IP地址\":\"1.2.3.4\"}]}]}]}]}]");
    QVERIFY(Open(json));
    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("XYZ"));
    QVERIFY(EditorTestBench::ClickCell(Table(), EditorTestBench::RowOf(Table(), QStringLiteral("物理槽位号")), 0));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡0"), QStringLiteral("板卡类型")), QStringLiteral("XYZ"));
    // FE0 and its address are still there, so committing XYZ over XYZ did not rebuild the children
    // either.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡0.FE0"), QStringLiteral("IP地址")), QStringLiteral("1.2.3.4"));
}

// Two boards get the names 板卡0 and 板卡1 and the slots 1 and 2. After the first is deleted, 板卡1
// still holds slot 2, so the next board finds both the number 0 and slot 1 free.
void ParamDialogTest::addAndDeleteChildren()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    QVERIFY(AddBoard());
    QStringList boards;
    sceneTree->GetChildNames(QStringLiteral("x.硬件配置"), boards);
    QCOMPARE(boards, (QStringList{QStringLiteral("板卡0"), QStringLiteral("板卡1")}));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡1"), QStringLiteral("物理槽位号")), QStringLiteral("2"));
    QVERIFY(EditorTestBench::StatusText(Page()).contains(QStringLiteral("添加了硬件配置.板卡1")));
    // Adding a child empties the table, so no row is left that refers to an entry from before the
    // change.
    QCOMPARE(Table()->rowCount(), 0);

    const QModelIndex first = EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0")});
    QVERIFY(EditorTestBench::TriggerContextAction(Tree(), first, QStringLiteral("删除")));
    QVERIFY(EditorTestBench::StatusText(Page()).contains(QStringLiteral("正在尝试删除硬件配置板卡0")));
    // The list is reused and therefore emptied first, so that names from the earlier call cannot
    // mix with the new ones.
    boards.clear();
    sceneTree->GetChildNames(QStringLiteral("x.硬件配置"), boards);
    QCOMPARE(boards, QStringList{QStringLiteral("板卡1")});
    QVERIFY(!EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0")}).isValid());

    // The free name comes from the tree: 板卡0 again, with the lowest free slot.
    QVERIFY(AddBoard());
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡0"), QStringLiteral("物理槽位号")), QStringLiteral("1"));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QCOMPARE(EditorTestBench::StoredParamData(Sn), Json());
}

void ParamDialogTest::refusedChildChangesNothing()
{
    QVERIFY(Open());
    // Saves started by opening have to be over, otherwise the check for pending saves at the end
    // could not tell them from a save caused by the refused addition.
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // The node behind the entry is gone (the tree changed behind the view's back).
    sceneTree->RemoveChild(QStringLiteral("x"), Hardware);
    const QString before = EditorTestBench::StatusText(Page());
    QSignalSpy changes(Tree(), &TreeView::updateMenuData);
    // The view still shows the entry, so the menu offers the action and the helper reports
    // success. The signal count, the status text and the pending saves show that nothing came of
    // it.
    QVERIFY(AddBoard());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(EditorTestBench::StatusText(Page()), before);
    QVERIFY(!Page()->SavesPending());
}

// The menu depends on the entry: 硬件配置 can take children, a board can be removed, and the
// information page and the device itself offer nothing.
void ParamDialogTest::contextMenuEntries()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    QStringList offered;
    // No action name is given here, so the list of offered entries is what counts and the return
    // value is ignored.
    EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {Hardware}), QString(), &offered);
    QCOMPARE(offered, QStringList{QStringLiteral("添加")});
    offered.clear();
    EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0")}),
                                          QString(), &offered);
    QCOMPARE(offered, QStringList{QStringLiteral("删除")});
    offered.clear();
    EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {Info}), QString(), &offered);
    QCOMPARE(offered, QStringList());
    offered.clear();
    EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {}), QString(), &offered);
    QCOMPARE(offered, QStringList());

    QSignalSpy updates(Tree(), &TreeView::updateTree);
    // The invalid index stands for a place beside the entries; the taller view leaves such a place
    // below them.
    Tree()->resize(300, 900);
    QVERIFY(EditorTestBench::TriggerContextAction(Tree(), QModelIndex(), QStringLiteral("update")));
    QCOMPARE(updates.count(), 1);
    // The board was added during this session, so finding it after the update shows that the
    // entries are built from the current tree and not from the definitions alone.
    QVERIFY(EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("板卡0")}).isValid());
}

// LUU and PCU share one list, SCU has slots 5 and 6 to itself. An unknown type gets an empty list,
// and so does "scu", because the comparison respects case.
void ParamDialogTest::slotListFollowsBoardType_data()
{
    QTest::addColumn<QString>("boardType");
    QTest::addColumn<QStringList>("expectedSlots");
    QTest::newRow("LUU") << "LUU" << QStringList{"1", "2", "3", "4", "7", "8"};
    QTest::newRow("PCU") << "PCU" << QStringList{"1", "2", "3", "4", "7", "8"};
    QTest::newRow("SCU") << "SCU" << QStringList{"5", "6"};
    QTest::newRow("other type") << "XYZ" << QStringList{};
    QTest::newRow("lower case") << "scu" << QStringList{};
}

void ParamDialogTest::slotListFollowsBoardType()
{
    QFETCH(QString, boardType);
    QFETCH(QStringList, expectedSlots);
    QVERIFY(Open(QStringLiteral("[{\"基站A\":[{},{\"硬件配置\":[{},{\"板卡0\":[{\"板卡类型\":\"%1\"}]}]}]}]")
                     .arg(boardType)));
    // This parameter is 物理槽位, not the 物理槽位号 used in the other tests. The combo box must open even
    // for a type without slots, since an empty list is a result and a missing editor is a failure.
    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("物理槽位"));
    QVERIFY(combo);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    QCOMPARE(listed, expectedSlots);
}

// The button has to commit the open editor before it saves, because the typed name is in neither
// the tree nor the database when it is pressed.
void ParamDialogTest::saveButtonCommitsAndSaves()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // With the database locked the save cannot finish, which leaves time to see the page disabled;
    // without the lock it might be enabled again before the check.
    DatabaseBlocker blocker(DatabaseFile());
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("按钮保存")));
    auto *save = Page()->findChild<QPushButton *>(QStringLiteral("saveButton"));
    QCOMPARE(save->text(), QStringLiteral("保存数据"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!Page()->isEnabled());
    // The tree has the value while the database is still locked, so the commit does not wait for
    // the save.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("名称")), QStringLiteral("按钮保存"));
    blocker.Release();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QVERIFY(Page()->isEnabled());
    QVERIFY(save->isEnabled());
    QVERIFY(EditorTestBench::StoredParamData(Sn).contains(QStringLiteral("按钮保存")));
}

// Each new board breaks one rule of the small configuration, so two boards give two alarms, told
// apart by their slots: 基站A槽位1 and 基站A槽位2.
void ParamDialogTest::alarmPageEvaluatesRules()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    QVERIFY(AddBoard());
    dialog->next();
    QCOMPARE(dialog->currentId(), 1);
    // Leaving the first page clears its table, so coming back starts without a selected entry's
    // rows.
    QCOMPARE(Table()->rowCount(), 0);
    auto *alarms = dialog->page(1)->findChild<QTableWidget *>(QStringLiteral("alarmTable"));
    auto *refresh = dialog->page(1)->findChild<QPushButton *>(QStringLiteral("refreshButton"));
    QVERIFY(alarms && refresh);
    QCOMPARE(refresh->text(), QStringLiteral("更新警告"));
    QCOMPARE(alarms->rowCount(), 0);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(alarms->rowCount(), 2);
    QCOMPARE(alarms->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(alarms->item(0, 1)->text(), QStringLiteral("重要告警"));
    QCOMPARE(alarms->item(0, 3)->text(), Hardware);
    QCOMPARE(alarms->item(0, 4)->text(), Name + QStringLiteral("槽位1"));
    QCOMPARE(alarms->item(1, 4)->text(), Name + QStringLiteral("槽位2"));

    // The list follows the tree only when asked.
    dialog->back();
    // The third board would raise a third alarm, but the list stays at two rows until the button
    // is pressed again.
    QVERIFY(AddBoard());
    dialog->next();
    QCOMPARE(alarms->rowCount(), 2);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(alarms->rowCount(), 3);
}

void ParamDialogTest::closeSavesAndReopenShowsIt()
{
    QVERIFY(Open());
    QVERIFY(AddBoard());
    QVERIFY(EditLine({Hardware, QStringLiteral("板卡0"), QStringLiteral("FE0")}, QStringLiteral("IP地址"),
                     QStringLiteral("192.168.1.7")));
    // The address is still in its editor here, so closing has to commit it first and save
    // afterwards.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    const QString saved = EditorTestBench::StoredParamData(Sn);
    QCOMPARE(saved, Json());
    QVERIFY(saved.contains(QStringLiteral("192.168.1.7")));
    // Has to happen before the next Open(), which replaces the tree that this dialog works on.
    dialog.reset();
    // The scene's tree outlives the dialog.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡0.FE0"), QStringLiteral("IP地址")),
             QStringLiteral("192.168.1.7"));

    QVERIFY(Open(saved));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware, QStringLiteral("板卡0"), QStringLiteral("FE0")}));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("IP地址")), QStringLiteral("192.168.1.7"));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // Reading the text and writing it again gives exactly the same text, so opening a complete
    // device adds no defaults and changes no order.
    QCOMPARE(Json(), saved);
    QCOMPARE(EditorTestBench::StoredParamData(Sn), saved);
}

// A later save always wins: the saves wait for each other, so the database ends with the
// newest JSON although every save was held up by the lock.
void ParamDialogTest::savesKeepTheirOrderBehindASlowDatabase()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // Opening may already have reported finished saves, so the test counts from here on.
    const int finishedBefore = Count(EditorTestBench::StatusText(Page()), QStringLiteral("数据信息更新完成"));
    DatabaseBlocker blocker(DatabaseFile());
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("第一")));
    // Each move to another entry commits the open editor and so queues one save; with the second
    // edit there are two behind the lock.
    QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("第二")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    const QString newest = Json();
    // Gives a save that wrongly ignores the lock the time to finish and show itself in the next
    // two checks.
    QTest::qWait(300);
    QVERIFY(Page()->SavesPending());
    QCOMPARE(Count(EditorTestBench::StatusText(Page()), QStringLiteral("数据信息更新完成")), finishedBefore);
    blocker.Release();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // Two more messages mean that both saves ran one after the other; the later one did not
    // swallow the first.
    QCOMPARE(Count(EditorTestBench::StatusText(Page()), QStringLiteral("数据信息更新完成")), finishedBefore + 2);
    QCOMPARE(EditorTestBench::StoredParamData(Sn), newest);
    QVERIFY(newest.contains(QStringLiteral("第二")));
}

void ParamDialogTest::closeWritesTheCacheAfterTheSave()
{
    DeviceRecord cached;
    cached.id = 1;
    cached.device_type = Type;
    cached.device_name = Name;
    cached.device_SNcode = Sn;
    // The device gets an entry in the cache first, so that its text can appear in the cache file
    // when the dialog closes.
    LocalCache::GetInstance()->AddOrUpdateLocalDevice(cached);
    const QString cacheFile = LocalCache::GetInstance()->LocalCacheFilePath();
    QVERIFY(!cacheFile.isEmpty());
    QVERIFY(Open());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // With the old file gone, a file that exists later must have been written by the close.
    QFile::remove(cacheFile);

    DatabaseBlocker blocker(DatabaseFile());
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("关闭前")));
    dialog->close();
    QTest::qWait(200);
    // The save is still stuck behind the lock and the file is not there yet, which shows that the
    // cache waits for the database.
    QVERIFY(!QFile::exists(cacheFile));
    blocker.Release();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QVERIFY(ReadStringFile(cacheFile).contains(QStringLiteral("关闭前")));
    QCOMPARE(EditorTestBench::StoredParamData(Sn), Json());
}

// A failed save must not cost the user anything: the value stays in the tree, the page can be used
// again and the status text tells of the failure instead of a finished save.
void ParamDialogTest::failedSaveIsReported()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QSqlQuery drop(QSqlDatabase::database());
    // Without the table the update fails at once, unlike a lock, which would only hold it up.
    QVERIFY2(drop.exec(QStringLiteral("DROP TABLE tb_common_device")), qPrintable(drop.lastError().text()));
    const int finishedBefore = Count(EditorTestBench::StatusText(Page()), QStringLiteral("数据信息更新完成"));
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("未存")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    const QString status = EditorTestBench::StatusText(Page());
    QCOMPARE(Count(status, QStringLiteral("数据信息更新完成")), finishedBefore);
    QVERIFY(status.contains(QStringLiteral("数据信息更新失败")));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("名称")), QStringLiteral("未存"));
    QVERIFY(Page()->isEnabled());
}

// The JSON has a group and a port that the definitions do not know, a board without a slot and a
// serial number unlike the record's. Saving has to carry the unknown parts along, fill in the slot
// and leave the old serial number alone.
void ParamDialogTest::storedJsonThatDoesNotFitIsKept()
{
    const QString json = QStringLiteral(
        "[{\"基站A\":[{},{\"陌生\":[{\"甲\":\"1\"}]},{\"硬件配置\":[{},{\"板卡0\":[{\"板卡类型\":\"PCU\"},"
        "{\"其他口\":[{\"乙\":\"2\"}]}]}]},{\"设备信息\":[{\"SN码\":\"旧SN\"}]}]}]");
    QVERIFY(Open(json));
    QVERIFY(!EditorTestBench::FindItem(Tree(), {QStringLiteral("陌生")}).isValid());
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware, QStringLiteral("板卡0")}));
    // The stored board has no slot, so this 1 was filled in on opening.
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("物理槽位号")), QStringLiteral("1"));
    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    // A change of type is the hardest case for the unknown port, because it replaces the children
    // that belong to the type.
    combo->setCurrentIndex(combo->findText(QStringLiteral("LUU")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    dialog->close();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // The stored text is parsed into a fresh tree, so the checks look at values and do not depend
    // on how the text is laid out.
    ParamNode stored;
    stored.name = Name;
    ParamJsonTool().LoadParamJson(EditorTestBench::StoredParamData(Sn), &stored);
    QCOMPARE(stored.GetParam(QStringLiteral("x.陌生"), QStringLiteral("甲")), QStringLiteral("1"));
    QCOMPARE(stored.GetParam(QStringLiteral("x.硬件配置.板卡0.其他口"), QStringLiteral("乙")), QStringLiteral("2"));
    QCOMPARE(stored.GetParam(QStringLiteral("x.设备信息"), QStringLiteral("SN码")), QStringLiteral("旧SN"));
    QCOMPARE(stored.GetParam(QStringLiteral("x.硬件配置.板卡0"), QStringLiteral("板卡类型")), QStringLiteral("LUU"));
}

void ParamDialogTest::olderTablesFillADeviceWithoutJson()
{
    QSqlQuery query(QSqlDatabase::database());
    // The record handed to the dialog has the id 1 while these rows use 7, so the fill cannot rest
    // on the two ids being equal.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tb_zo_device (device_id, device_type, device_name, "
                                      "device_SNCode, group_id, project_id, user_id) VALUES "
                                      "(7, 'device_01_lte', '基站A', 'SN-0001', 0, 0, '')")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO tb_zo_node (node_name, parent_node_id, device_id, user_id) "
                                      "VALUES ('基站A', -1, 7, '')")));
    // The ids are assigned by the database and link the rows: the top node, which has parent -1,
    // is the parent of 设备信息, and that node owns the parameter.
    const int top = query.lastInsertId().toInt();
    query.prepare(QStringLiteral("INSERT INTO tb_zo_node (node_name, parent_node_id, device_id, user_id) "
                                 "VALUES ('设备信息', ?, 7, '')"));
    query.addBindValue(top);
    QVERIFY(query.exec());
    const int info = query.lastInsertId().toInt();
    query.prepare(QStringLiteral("INSERT INTO tb_zo_parameter (parameter_name, parameter_value, node_id, user_id) "
                                 "VALUES ('名称', '旧表名称', ?, '')"));
    query.addBindValue(info);
    QVERIFY(query.exec());

    // Neither JSON nor a tree is given, which leaves the older tables as the source of the values.
    QVERIFY(Open(QString(), false));
    FirstPage *page = Page();
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("名称")), QStringLiteral("旧表名称"));
    // The older tables hold no serial number for this device, so it comes from the record and
    // stands beside the name read from them.
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("SN码")), Sn);
    dialog->close();
    QVERIFY(EditorTestBench::WaitForSaves(page));
    QVERIFY(EditorTestBench::StoredParamData(Sn).contains(QStringLiteral("旧表名称")));
    QVERIFY(EditorTestBench::StoredParamData(Sn).contains(Sn));
}

// A record with stored JSON but without a tree: the dialog reads the JSON into a tree of
// its own and saves that.
void ParamDialogTest::storedJsonWithoutTreeIsRead()
{
    const QString json = QStringLiteral(
        "[{\"基站A\":[{},{\"设备信息\":[{\"SN码\":\"旧SN\",\"名称\":\"存储名\"}]}]}]");
    // The stored values win over the record and the defaults: the table shows 旧SN although the
    // record says SN-0001.
    QVERIFY(Open(json, false));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("名称")), QStringLiteral("存储名"));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("SN码")), QStringLiteral("旧SN"));
    dialog->close();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QVERIFY(EditorTestBench::StoredParamData(Sn).contains(QStringLiteral("存储名")));
}

// Stored JSON that cannot be read shows an empty tree; opening and closing the dialog
// leaves the stored text alone, and only a change of the user's replaces it.
void ParamDialogTest::unreadableStoredJsonIsNotOverwritten()
{
    // The text goes into the database as well as into the record, because the check after closing
    // reads the database.
    QVERIFY(StoreParamData(UnreadableJson, Sn));

    QVERIFY(Open(UnreadableJson));
    QVERIFY(EditorTestBench::StatusText(Page()).contains(QStringLiteral("已保存的参数数据无法读取")));
    dialog->close();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QCOMPARE(EditorTestBench::StoredParamData(Sn), UnreadableJson);

    // The same dialog is shown again, so the edit meets a page that still remembers that its
    // stored text could not be read.
    dialog->show();
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("新名称")));
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware}));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QVERIFY(EditorTestBench::StoredParamData(Sn).contains(QStringLiteral("新名称")));
}

// While the stored JSON cannot be read, closing skips the device's save but still writes
// the local cache file, with the device's cached text as it was.
void ParamDialogTest::closingWithUnreadableJsonStillWritesTheCache()
{
    QVERIFY(StoreParamData(UnreadableJson, Sn));
    DeviceRecord cached;
    cached.id = 1;
    cached.device_type = Type;
    cached.device_name = Name;
    cached.device_SNcode = Sn;
    LocalCache *cache = LocalCache::GetInstance();
    cache->AddOrUpdateLocalDevice(cached);
    // The cache holds the same unreadable text as the database, so a close that wrote the empty
    // tree into it would be noticed.
    cache->SaveLocalDeviceParam(UnreadableJson, Sn);
    const QString cacheFile = cache->LocalCacheFilePath();
    QVERIFY(!cacheFile.isEmpty());
    QFile::remove(cacheFile);

    QVERIFY(Open(UnreadableJson));
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // Opening alone writes no cache file, so the one found after the close comes from closing.
    QVERIFY(!QFile::exists(cacheFile));
    dialog->close();
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QVERIFY(QFile::exists(cacheFile));
    QVERIFY(ReadStringFile(cacheFile).contains(Sn));
    // Stays empty if the device has vanished from the cache, and the comparison below fails in
    // that case too.
    QString cachedText;
    for (const DeviceRecord &device : cache->LocalDevices()) {
        if (device.device_SNcode == Sn)
            cachedText = device.paramdata;
    }
    QCOMPARE(cachedText, UnreadableJson);
    QCOMPARE(EditorTestBench::StoredParamData(Sn), UnreadableJson);
}

// With nothing stored at all, the definitions supply the three menus and the default name, and the
// record supplies the serial number.
void ParamDialogTest::emptyDeviceGetsMenusAndSerialNumber()
{
    QVERIFY(Open(QString(), false));
    auto *model = qobject_cast<QStandardItemModel *>(Tree()->model());
    QCOMPARE(model->item(0)->text(), Name);
    QCOMPARE(model->item(0)->rowCount(), 3);
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("SN码")), Sn);
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("名称")), QStringLiteral("默认名"));
}

// A device type without menus still opens: the tree has just the device's row, which shows no
// parameters, offers no menu and raises no alarms.
void ParamDialogTest::missingGroupStillOpens()
{
    QVERIFY(Open(QString(), true, QStringLiteral("device_08_route")));
    auto *model = qobject_cast<QStandardItemModel *>(Tree()->model());
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->item(0)->rowCount(), 0);
    // An empty path means the device's own row at the top.
    QVERIFY(EditorTestBench::ClickItem(Tree(), {}));
    QCOMPARE(Table()->rowCount(), 0);
    QStringList offered;
    EditorTestBench::TriggerContextAction(Tree(), EditorTestBench::FindItem(Tree(), {}), QString(), &offered);
    QVERIFY(offered.isEmpty());
    dialog->next();
    auto *refresh = dialog->page(1)->findChild<QPushButton *>(QStringLiteral("refreshButton"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(dialog->page(1)->findChild<QTableWidget *>(QStringLiteral("alarmTable"))->rowCount(), 0);
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    // A tree without children or parameters is written as an empty array, without the device's
    // name.
    QCOMPARE(EditorTestBench::StoredParamData(Sn), QStringLiteral("[]"));
}

// The table has three rows but the last one holds no items: a definition that cannot be used still
// takes up a row and stores no value.
void ParamDialogTest::brokenDefinitionStoresNothing()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    QCOMPARE(Table()->rowCount(), 3);
    QCOMPARE(Table()->item(2, 0), nullptr);
    const ParamNode *info = sceneTree->FindNodeByPath(QStringLiteral("x.设备信息"));
    // The whole key list is compared, so an entry with an empty or odd name would also be caught.
    QCOMPARE(info->params.keys(), (QStringList{QStringLiteral("SN码"), QStringLiteral("名称")}));
}

// Rows follow the definitions whose conditions hold, from the top; a name with one "-" is
// shown by its first part and stored whole.
void ParamDialogTest::definitionConditionsFillRowsFromTheTop()
{
    QVERIFY(Open());
    const QString summary = QStringLiteral("汇总");
    QVERIFY(EditorTestBench::ClickItem(Tree(), {summary}));
    // The row count stays at three in both halves of the test while the number of filled rows
    // changes, so unused rows are left blank at the bottom.
    QCOMPARE(Table()->rowCount(), 3);
    QCOMPARE(Table()->item(0, 0)->text(), QStringLiteral("主控槽位"));
    QCOMPARE(Table()->item(1, 0)->text(), QStringLiteral("备注"));
    QCOMPARE(Table()->item(1, 1)->text(), QStringLiteral("备注"));
    QCOMPARE(Table()->item(2, 0), nullptr);
    const ParamNode *node = sceneTree->FindNodeByPath(QStringLiteral("x.汇总"));
    QCOMPARE(node->params.value(QStringLiteral("备注-说明")), QStringLiteral("备注"));
    // 主控槽位 is 无 at this point, so the condition of 主控说明 fails: it gets no row and no stored
    // default either.
    QVERIFY(!node->params.contains(QStringLiteral("主控说明")));

    // An SCU board puts its slot into 主控槽位, and the hidden definition shows.
    QVERIFY(AddBoard());
    QComboBox *combo = OpenCombo({Hardware, QStringLiteral("板卡0")}, QStringLiteral("板卡类型"));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("SCU")));
    // This click first commits the type and then fills the table, so the rows already follow the
    // new slot: 主控说明 moves in at row 1 and pushes 备注 down to row 2.
    QVERIFY(EditorTestBench::ClickItem(Tree(), {summary}));
    QCOMPARE(Table()->rowCount(), 3);
    QCOMPARE(Table()->item(0, 1)->text(), QStringLiteral("1"));
    QCOMPARE(Table()->item(1, 0)->text(), QStringLiteral("主控说明"));
    QCOMPARE(Table()->item(1, 1)->text(), QStringLiteral("有主控"));
    QCOMPARE(Table()->item(2, 0)->text(), QStringLiteral("备注"));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.汇总"), QStringLiteral("主控说明")), QStringLiteral("有主控"));
}

// The name column and the serial number must stay without an editor. The last click opens one on
// the same row as the first, which shows that the clicks do arrive.
void ParamDialogTest::readOnlyCellsOpenNoEditor()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    const int nameRow = EditorTestBench::RowOf(Table(), QStringLiteral("名称"));
    const int snRow = EditorTestBench::RowOf(Table(), QStringLiteral("SN码"));
    QVERIFY(EditorTestBench::ClickCell(Table(), nameRow, 0));
    QVERIFY(!Table()->cellWidget(nameRow, 0) && !Table()->cellWidget(nameRow, 1));
    // "SN码" is of a kind that is shown but not edited.
    QVERIFY(EditorTestBench::ClickCell(Table(), snRow, 1));
    QVERIFY(!Table()->cellWidget(snRow, 1));
    QVERIFY(EditorTestBench::ClickCell(Table(), nameRow, 1));
    QVERIFY(qobject_cast<QLineEdit *>(Table()->cellWidget(nameRow, 1)));
}

// A structural change through the tree view drops a value still in its editor.
void ParamDialogTest::addingDropsAnOpenEditor()
{
    QVERIFY(Open());
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("未提交")));
    QVERIFY(AddBoard());
    // The add empties the table and the editor goes with it, so 未提交 is lost and the default name
    // is still in the tree.
    QCOMPARE(Table()->rowCount(), 0);
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.设备信息"), QStringLiteral("名称")), QStringLiteral("默认名"));
    QCOMPARE(EditorTestBench::ValueOf(Table(), QStringLiteral("名称")), QStringLiteral("默认名"));
}

// Going on to the alarm page closes an open editor without storing it; an editor that the
// table destroyed is never read.
// A typed value is kept however the user leaves its editor: Enter (the wizard's default
// button), the next button, closing the dialog or clicking another entry of the tree.
void ParamDialogTest::leavingTheEditorKeepsTheValue_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("next button") << "next";
    QTest::newRow("close") << "close";
    QTest::newRow("another tree entry") << "tree";
}

// All four ways end in the same check on the tree, so it does not matter here whether the save
// itself has finished.
void ParamDialogTest::leavingTheEditorKeepsTheValue()
{
    QFETCH(QString, how);
    QVERIFY(Open());
    const QString info = QStringLiteral("x.设备信息");
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("保留")));
    const int row = EditorTestBench::RowOf(Table(), QStringLiteral("名称"));
    auto *line = qobject_cast<QLineEdit *>(Table()->cellWidget(row, 1));
    QVERIFY(line);
    if (how == QLatin1String("enter")) {
        // The key goes to the line edit and still turns the wizard's page, so the value has to be
        // stored on the way.
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(dialog->currentId(), 1);
    } else if (how == QLatin1String("next")) {
        QTest::mouseClick(dialog->button(QWizard::NextButton), Qt::LeftButton);
        QCOMPARE(dialog->currentId(), 1);
    } else if (how == QLatin1String("close")) {
        dialog->close();
    } else {
        QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    }
    QCOMPARE(sceneTree->GetParam(info, QStringLiteral("名称")), QStringLiteral("保留"));
}

// An editor that has left its cell (the table dropped it) holds nothing to keep.
void ParamDialogTest::losingTheEditorStoresNothing()
{
    QVERIFY(Open());
    const QString info = QStringLiteral("x.设备信息");
    QVERIFY(EditLine({Info}, QStringLiteral("名称"), QStringLiteral("丢失")));
    const int row = EditorTestBench::RowOf(Table(), QStringLiteral("名称"));
    Table()->removeCellWidget(row, 1);
    // Qt deletes a removed cell widget later, through the event loop. Sending these events now
    // makes sure the editor is really gone before the click that would read it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(EditorTestBench::ClickItem(Tree(), {QStringLiteral("汇总")}));
    QCOMPARE(sceneTree->GetParam(info, QStringLiteral("名称")), QStringLiteral("默认名"));
}

// An editor opened on another cell while one is open (no row change in between) replaces
// it: the first one leaves its cell, its value is dropped, the table lays out as usual.
void ParamDialogTest::openingAnotherCellReplacesTheEditor()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware}));
    QVERIFY(AddBoard());
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Hardware, QStringLiteral("板卡0")}));
    const int typeRow = EditorTestBench::RowOf(Table(), QStringLiteral("板卡类型"));
    const int slotRow = EditorTestBench::RowOf(Table(), QStringLiteral("物理槽位号"));
    // Called directly instead of clicking, because a mouse click would also change the current
    // row, and leaving a row commits its value.
    Page()->doubleClickItem(Table()->item(typeRow, 1));
    // QPointer turns null when the object is deleted, which lets the test see that the first
    // editor was destroyed and not just hidden.
    QPointer<QComboBox> first = qobject_cast<QComboBox *>(Table()->cellWidget(typeRow, 1));
    QVERIFY(first);
    first->hidePopup();
    first->setCurrentIndex(first->findText(QStringLiteral("SCU")));
    Page()->doubleClickItem(Table()->item(slotRow, 1));
    auto *second = qobject_cast<QComboBox *>(Table()->cellWidget(slotRow, 1));
    QVERIFY(second);
    second->hidePopup();
    QCOMPARE(Table()->cellWidget(typeRow, 1), nullptr);
    // The first editor has already left its cell; its deletion is still queued and is carried out
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // A new size makes the table place its cell widgets again, which would touch the deleted
    // editor if the table still knew it.
    Table()->resize(Table()->width() + 10, Table()->height());
    QTest::qWait(50);
    QVERIFY(EditorTestBench::ClickItem(Tree(), {Info}));
    // The clicks end the second editor, and the type is still LUU, so the SCU chosen in the first
    // one was dropped for good.
    QCOMPARE(sceneTree->GetParam(QStringLiteral("x.硬件配置.板卡0"), QStringLiteral("板卡类型")), QStringLiteral("LUU"));
}

// The wizard's own finish button only hides the window: no save, no commit.
void ParamDialogTest::finishButtonHidesWithoutSaving()
{
    QVERIFY(Open());
    QVERIFY(EditorTestBench::WaitForSaves(Page()));
    QCOMPARE(dialog->button(QWizard::NextButton)->text(), QStringLiteral("下一页>"));
    // Status and stored text are noted before the button is pressed, so that any save or message
    // it causes shows up as a difference.
    const QString status = EditorTestBench::StatusText(Page());
    const QString stored = EditorTestBench::StoredParamData(Sn);
    dialog->next();
    QAbstractButton *finish = dialog->button(QWizard::FinishButton);
    QCOMPARE(finish->text(), QStringLiteral("关 闭"));
    QCOMPARE(dialog->button(QWizard::BackButton)->text(), QStringLiteral("<上一页"));
    QTest::mouseClick(finish, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!Page()->SavesPending());
    QCOMPARE(EditorTestBench::StatusText(Page()), status);
    QCOMPARE(EditorTestBench::StoredParamData(Sn), stored);
}

// The first two keys have to match in full: a longer key that begins with one of them is treated
// like any other type.
void ParamDialogTest::hardwareChildrenOfOlderTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("nodeCreated");
    QTest::newRow("4G base station") << "net_01_4gbasestation" << false;
    QTest::newRow("4G core network") << "net_02_4gcorenet" << false;
    QTest::newRow("longer key") << "net_01_4gbasestation_b" << true;
}

// For the two older type keys the regular entries below "硬件配置" are shown but get no
// tree node; every other entry gets its nodes as usual.
void ParamDialogTest::hardwareChildrenOfOlderTypes()
{
    QFETCH(QString, type);
    QFETCH(bool, nodeCreated);
    // Below 硬件配置 the group defines an entry "0" with FE0 under it. 设备信息 gets a child as well, to
    // show that the exception stops at the hardware entries.
    const QByteArray group = "[" + type.toUtf8() + "]\n"
                             "menu[0]=4G\n"
                             "sub_menu_number[0]=2\n"
                             "menu[1]=硬件配置\n"
                             "sub_menu_number[1]=1\n"
                             "menu[1][0]=0\n"
                             "sub_menu_number[1][0]=1\n"
                             "menu[1][0][0]=FE0\n"
                             "menu[2]=设备信息\n"
                             "sub_menu_number[2]=1\n"
                             "menu[2][0]=基本\n";
    // The file has to be rewritten before Open(), because the dialog takes its menus from it. The
    // small configuration stays in front, so its definitions remain available.
    QVERIFY(workDir->writeFile(QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"),
                               EditorTestBench::SmallConfig() + group));
    QVERIFY(Open(QString(), true, type));
    QVERIFY(EditorTestBench::FindItem(Tree(), {Hardware, QStringLiteral("0"), QStringLiteral("FE0")}).isValid());
    QVERIFY(sceneTree->FindNodeByPath(QStringLiteral("x.硬件配置")));
    // The entry was found in the view just before, so a missing node here means shown without
    // being stored. FE0 shares the fate of its parent.
    QCOMPARE(sceneTree->FindNodeByPath(QStringLiteral("x.硬件配置.0")) != nullptr, nodeCreated);
    QCOMPARE(sceneTree->FindNodeByPath(QStringLiteral("x.硬件配置.0.FE0")) != nullptr, nodeCreated);
    QVERIFY(sceneTree->FindNodeByPath(QStringLiteral("x.设备信息.基本")));
}

// The rows fix the order of the tests on the name: "dark" comes before the light ones, and
// "light_default" before plain "light". A name without any of them, or written in capitals, leaves
// the style as it was.
void ParamDialogTest::themes_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("dark") << "style_dark_blue" << "background-color:transparent;color:white";
    QTest::newRow("dark wins") << "dark_light_default" << "background-color:transparent;color:white";
    QTest::newRow("light_default") << "light_default" << "background-color:rgb(212, 212, 212)";
    QTest::newRow("light") << "light_green" << "background-color:transparent;color:black";
    QTest::newRow("other") << "classic" << "start";
    QTest::newRow("capitals") << "DARK" << "start";
}

void ParamDialogTest::themes()
{
    QFETCH(QString, theme);
    QFETCH(QString, styleSheet);
    QVERIFY(Open());
    // A recognisable style is set first, so that a theme that changes nothing can be told from one
    // that clears the style.
    dialog->setStyleSheet(QStringLiteral("start"));
    dialog->SetTheme(theme);
    QCOMPARE(dialog->styleSheet(), styleSheet);
}

// Creates the application object that widgets need and runs the test class. The class is declared
// in a source file, so the generated moc code is included at the end.
QTEST_MAIN(ParamDialogTest)
#include "tst_paramdialog.moc"
