// The tree view of the parameter page: free child names from the tree, automatic numbers
// for new entries and for shown defaults, the entries of its context menu and the switched
// off item drag.

#include "tests/params/EditorTestBench.h"
#include "tessaran/params/FirstPage.h"
#include "tessaran/model/ParamNode.h"
#include "tests/support/TestWorkDir.h"
#include "tessaran/params/TreeView.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace tessaran;

namespace {

// Names both the section of Config below and the type of the device record, so the two must be
// changed together.
const QString Type = QStringLiteral("server_02_net");

// Holds the entries every page test works on. The spelling of the actions matters: menu[2] has a
// blank before ADD and menu[3] writes add in lower case, and contextMenuActions depends on both. A
// child of 用户组 carries the condition 状态=启用, while the children of 硬件配置 have none.
const QByteArray Config = QByteArrayLiteral(
    "[server_02_net]\n"
    "menu[0]=监控服务器\n"
    "sub_menu_number[0]=3\n"
    "menu[1]=硬件配置$$ADD\n"
    "sub_menu_number[1]=1\n"
    "menu[1][0]=*$$DELETE\n"
    "Parameter_Number[1][0]=1\n"
    "Parameter[1][0][0]=物理槽位号$edit$$1AUTO_INCREASE$show\n"
    "menu[2]=用户组$$ ADD\n"
    "sub_menu_number[2]=1\n"
    "menu[2][0]=*$this:状态=启用$DELETE\n"
    "Parameter_Number[2][0]=2\n"
    "Parameter[2][0][0]=状态$select$启用|停用$启用$show\n"
    "Parameter[2][0][1]=编号$edit$$10AUTO_INCREASE$show\n"
    "menu[3]=备用组$$add\n"
    "sub_menu_number[3]=1\n"
    "menu[3][0]=*$$DELETE\n");

// The first path segment stands for the root itself and is not compared with its name, which is
// why "x" works although the root is called 服务器.
QStringList Children(const ParamNode &root, const QString &entry)
{
    QStringList names;
    root.GetChildNames(QStringLiteral("x.") + entry, names);
    return names;
}

} // namespace

// Qt Test runs initTestCase once, but init and cleanup around each test function and each of its
// data rows, so every row starts with a fresh tree and record. A function ending in _data feeds
// the test of the same name.
class TreeViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextFreeValue_data();
    void nextFreeValue();
    void freeChildName_data();
    void freeChildName();
    void allNamesTaken();
    void shownDefaultGetsTheNextNumber();
    void contextMenuActions_data();
    void contextMenuActions();
    void removalMessageAndSignalOrder();
    void mouseMoveDoesNothingWithoutDrag();

private:
    void OpenPage();

    TestWorkDir workDir;
    // Declared before record and page because members are destroyed in reverse order: the page
    // goes first, then the record with its plain pointer to this tree, then the tree.
    std::unique_ptr<ParamNode> root;
    std::unique_ptr<ZoDeviceRecord> record;
    std::unique_ptr<FirstPage> page;
};

// The serial number SN-9 has to equal the one init gives the record, since
// shownDefaultGetsTheNextNumber reads the saved data back by it.
void TreeViewTest::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(workDir.writeFile(QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"), Config));
    QVERIFY(EditorTestBench::OpenDatabase());
    QVERIFY(EditorTestBench::InsertDevice(Type, QStringLiteral("服务器"), QStringLiteral("SN-9")));
}

// Replacing the tree and the record is possible here because cleanup has already destroyed the
// page that was given the old ones.
void TreeViewTest::init()
{
    root.reset(new ParamNode);
    root->name = QStringLiteral("服务器");
    record.reset(new ZoDeviceRecord);
    record->device_type = Type;
    record->device_name = root->name;
    record->device_SNCode = QStringLiteral("SN-9");
    // A plain pointer without ownership; the tree stays with the fixture.
    record->root = root.get();
}

void TreeViewTest::cleanup()
{
    // Tests such as nextFreeValue open no page, hence the check. Saving may still be running on
    // its own thread, so it is awaited before the page is destroyed.
    if (page)
        EditorTestBench::WaitForSaves(page.get());
    page.reset();
}

// Tests fill the tree first and call this afterwards, so the view is built from the finished tree.
// The window must really be exposed, because clicks, menus and visualRect need a laid out view.
void TreeViewTest::OpenPage()
{
    page.reset(new FirstPage);
    page->SetDevice(record.get());
    page->InitUi();
    page->resize(800, 900);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
}

void TreeViewTest::nextFreeValue_data()
{
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");
    // Counting starts at 1; 1 and 2 are taken and 3 is the first gap, so the 4 does not matter.
    QTest::newRow("gap") << QStringList{"1", "2", "4"} << "1AUTO_INCREASE" << "3";
    // Values are compared as text: "01" is not "1", so 1 is still free.
    QTest::newRow("leading zeros occupy nothing") << QStringList{"01", "02"} << "1AUTO_INCREASE" << "1";
    // Without a start in front of the keyword the default comes back unchanged.
    QTest::newRow("bare keyword") << QStringList{"1"} << "AUTO_INCREASE" << "AUTO_INCREASE";
    // A negative start is returned as it is, even though a sibling already has -5.
    QTest::newRow("negative start") << QStringList{"-5"} << "-5AUTO_INCREASE" << "-5";
    // A start that cannot be read as a number counts as 0; 0 and 1 are taken, which leaves 2.
    QTest::newRow("start not a number") << QStringList{"0", "1"} << "x7AUTO_INCREASE" << "2";
    // What follows the keyword is dropped: from 3, with 3 and 4 taken, the result is 5 and not
    // 5abc.
    QTest::newRow("text after keyword") << QStringList{"3", "4"} << "3AUTO_INCREASEabc" << "5";
    QTest::newRow("from ten") << QStringList{"10", "11"} << "10AUTO_INCREASE" << "12";
    // Empty values of siblings do not occupy 0.
    QTest::newRow("empty values") << QStringList{"", ""} << "0AUTO_INCREASE" << "0";
    QTest::newRow("plain default") << QStringList{"7"} << "7" << "7";
    QTest::newRow("empty default") << QStringList{} << "" << "";
}

void TreeViewTest::nextFreeValue()
{
    QFETCH(QStringList, siblings);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    ParamNode tree;
    tree.name = QStringLiteral("D");
    tree.AddChild(QStringLiteral("D"), QStringLiteral("组"));
    for (int i = 0; i < siblings.size(); ++i) {
        ParamNode *child = tree.AddChild(QStringLiteral("D.组"), QString::number(i));
        child->SetParam(QStringLiteral("编号"), siblings.at(i));
    }
    // ResolveDefault is called on a bare tree without any page. The leading "any" again shows that
    // the first segment is not matched against the root's name D.
    QCOMPARE(TreeView::ResolveDefault(&tree, QStringLiteral("any.组"), QStringLiteral("编号"), defaultValue),
             expected);
}

void TreeViewTest::freeChildName_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("added");
    // The lowest free number wins, so the gap at 1 is filled before 3 is used. Children of 硬件配置
    // get the prefix 板卡, those of 用户组 a bare number.
    QTest::newRow("board gap") << "硬件配置" << QStringList{"板卡0", "板卡2"} << "板卡1";
    QTest::newRow("numbered") << "用户组" << QStringList{"0", "1"} << "2";
    QTest::newRow("board names do not count elsewhere") << "用户组" << QStringList{"板卡0"} << "0";
    // A child the view does not show (its condition fails) still holds its name.
    QTest::newRow("hidden child") << "用户组" << QStringList{"0"} << "1";
}

void TreeViewTest::freeChildName()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, existing);
    QFETCH(QString, added);
    root->AddChild(QStringLiteral("x"), entry);
    for (const QString &name : existing) {
        ParamNode *child = root->AddChild(QStringLiteral("x.") + entry, name);
        // For 用户组 this value fails the condition 状态=启用, so the existing children are in the tree
        // but not in the view. A name chosen from the visible items alone would collide with them.
        child->SetParam(QStringLiteral("状态"), QStringLiteral("停用"));
    }
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    // Attached after the page is open, so that only signals caused by the menu action are counted.
    QSignalSpy changes(view, &TreeView::updateMenuData);
    QVERIFY(EditorTestBench::TriggerContextAction(view, EditorTestBench::FindItem(view, {entry}),
                                                  QStringLiteral("添加")));
    QCOMPARE(changes.count(), 1);
    QStringList expected = QStringList(existing) << added;
    // Children returns the names in sorted order, while the new name was appended at the end here.
    expected.sort();
    QCOMPARE(Children(*root, entry), expected);
    QVERIFY(EditorTestBench::StatusText(page.get()).contains(QStringLiteral("添加了%1.%2").arg(entry, added)));
    // The new child is stored with its defaults. 状态 becomes 启用, which meets the condition and
    // makes the item visible; 编号 becomes 10 because the hidden siblings have no 编号 that could
    // occupy it.
    if (entry == QStringLiteral("用户组")) {
        QCOMPARE(root->GetParam(QStringLiteral("x.用户组.") + added, QStringLiteral("状态")), QStringLiteral("启用"));
        QCOMPARE(root->GetParam(QStringLiteral("x.用户组.") + added, QStringLiteral("编号")), QStringLiteral("10"));
        QVERIFY(EditorTestBench::FindItem(view, {entry, added}).isValid());
    }
}

void TreeViewTest::allNamesTaken()
{
    root->AddChild(QStringLiteral("x"), QStringLiteral("硬件配置"));
    // Fills 板卡0 to 板卡48, the whole range of names that can be given out.
    for (int i = 0; i < 49; ++i)
        root->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("板卡%1").arg(i));
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    QSignalSpy changes(view, &TreeView::updateMenuData);
    QSignalSpy messages(view, &TreeView::updateShowMsg);
    QVERIFY(EditorTestBench::TriggerContextAction(view, EditorTestBench::FindItem(view, {QStringLiteral("硬件配置")}),
                                                  QStringLiteral("添加")));
    // With no name left the action is still offered, but it adds nothing and emits neither signal.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(Children(*root, QStringLiteral("硬件配置")).size(), 49);

    // Removed directly in the tree, past the view. The next attempt finds the name free again,
    // which shows that 48 is the last usable number and that names are looked up in the tree at
    // the time of the action.
    root->RemoveChild(QStringLiteral("x.硬件配置"), QStringLiteral("板卡48"));
    QVERIFY(EditorTestBench::TriggerContextAction(view, EditorTestBench::FindItem(view, {QStringLiteral("硬件配置")}),
                                                  QStringLiteral("添加")));
    QCOMPARE(changes.count(), 1);
    QVERIFY(Children(*root, QStringLiteral("硬件配置")).contains(QStringLiteral("板卡48")));
}

// A default that asks for the next free number is never shown or stored as it is written.
void TreeViewTest::shownDefaultGetsTheNextNumber()
{
    root->AddChild(QStringLiteral("x"), QStringLiteral("硬件配置"));
    root->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("板卡0"))->SetParam(QStringLiteral("物理槽位号"), QStringLiteral("1"));
    // Has no 物理槽位号 of its own, so the default 1AUTO_INCREASE applies; 板卡0 holds 1, which gives 2.
    root->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("板卡1"));
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    QVERIFY(EditorTestBench::ClickItem(view, {QStringLiteral("硬件配置"), QStringLiteral("板卡1")}));
    QTableWidget *table = EditorTestBench::Table(page.get());
    QCOMPARE(EditorTestBench::ValueOf(table, QStringLiteral("物理槽位号")), QStringLiteral("2"));
    // Showing the default also writes the resolved number into the tree, not just into the table
    // cell.
    QCOMPARE(root->GetParam(QStringLiteral("x.硬件配置.板卡1"), QStringLiteral("物理槽位号")), QStringLiteral("2"));
    page->StartSaveThread();
    // The save runs on another thread; reading the stored data before it ends could miss the
    // result.
    QVERIFY(EditorTestBench::WaitForSaves(page.get()));
    QVERIFY(!EditorTestBench::StoredParamData(QStringLiteral("SN-9")).contains(QStringLiteral("AUTO_INCREASE")));
}

void TreeViewTest::contextMenuActions_data()
{
    QTest::addColumn<QStringList>("item");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("ADD") << QStringList{"硬件配置"} << QStringList{"添加"};
    // Blanks around the action word are ignored, its case is not: the lower case add of the next
    // row offers nothing.
    QTest::newRow("ADD with blanks") << QStringList{"用户组"} << QStringList{"添加"};
    QTest::newRow("lower case") << QStringList{"备用组"} << QStringList{};
    QTest::newRow("DELETE") << QStringList{"用户组", "0"} << QStringList{"删除"};
    QTest::newRow("device") << QStringList{} << QStringList{};
}

void TreeViewTest::contextMenuActions()
{
    QFETCH(QStringList, item);
    QFETCH(QStringList, offered);
    root->AddChild(QStringLiteral("x"), QStringLiteral("用户组"));
    // The child needs 启用 to meet its condition; otherwise the view would not show it and the
    // lookup below would find no item.
    root->AddChild(QStringLiteral("x.用户组"), QStringLiteral("0"))->SetParam(QStringLiteral("状态"), QStringLiteral("启用"));
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    const QModelIndex index = EditorTestBench::FindItem(view, item);
    QVERIFY(index.isValid());
    QStringList shown;
    // No action is named, so the return value is of no interest; only the collected texts are
    // compared.
    EditorTestBench::TriggerContextAction(view, index, QString(), &shown);
    QCOMPARE(shown, offered);
}

void TreeViewTest::removalMessageAndSignalOrder()
{
    root->AddChild(QStringLiteral("x"), QStringLiteral("硬件配置"));
    // Gives the board a child of its own, so a node with a subtree is removed.
    root->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("板卡0"))->AddChild(QStringLiteral("y"), QStringLiteral("口"));
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    QStringList order;
    // The slot runs directly during the emission, so the appended 1 or 0 tells whether the node
    // still existed at that moment.
    connect(view, &TreeView::updateShowMsg, this, [&order, this](const QString &text) {
        order << text + QStringLiteral(":") + QString::number(root->FindNodeByPath(QStringLiteral("x.硬件配置.板卡0")) != nullptr);
    });
    connect(view, &TreeView::updateMenuData, this, [&order](int change) { order << QString::number(change); });
    QVERIFY(EditorTestBench::TriggerContextAction(
        view, EditorTestBench::FindItem(view, {QStringLiteral("硬件配置"), QStringLiteral("板卡0")}), QStringLiteral("删除")));
    // The message comes first, with the node still present (":1"), and updateMenuData(0) follows.
    // Entry and child name are joined without a separator.
    QCOMPARE(order, (QStringList{QStringLiteral("正在尝试删除硬件配置板卡0:1"), QStringLiteral("0")}));
    QVERIFY(Children(*root, QStringLiteral("硬件配置")).isEmpty());
}

void TreeViewTest::mouseMoveDoesNothingWithoutDrag()
{
    root->AddChild(QStringLiteral("x"), QStringLiteral("用户组"));
    OpenPage();
    TreeView *view = EditorTestBench::Tree(page.get());
    const QModelIndex first = EditorTestBench::FindItem(view, {QStringLiteral("硬件配置")});
    const QModelIndex second = EditorTestBench::FindItem(view, {QStringLiteral("用户组")});
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(first).center());
    QCOMPARE(view->currentIndex(), first);
    // Built by hand so that the event reports the left button as held, as in a real drag from the
    // first entry onto the second.
    QMouseEvent move(QEvent::MouseMove, view->visualRect(second).center(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QCOMPARE(view->currentIndex(), first);
    QVERIFY(!view->selectionModel()->isSelected(second));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(first).center());
}

// Creates the QApplication the widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TreeViewTest)
#include "tst_treeview.moc"
