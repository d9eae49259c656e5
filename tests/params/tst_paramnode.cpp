/*
 * Checks how a ParamNode tree is addressed, changed and read, and that new Zo records start out
 * empty. The tree cases build a small tree on the stack, fill it through AddChild, SetParam or
 * SetParamByPath and read it back by path, so no state passes from one case to the next. A path is
 * dotted text whose element 0 stands for the node the call is made on, and the later elements are
 * child names. Parents have to be added before their children, because a call on a missing path
 * changes nothing.
 */
#include "tessaran/model/ParamNode.h"
#include "tessaran/model/ZoConnectionRecord.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QtTest>

using namespace tessaran;

class TestParamNode : public QObject
{
    Q_OBJECT

private slots:
    void newNodeIsEmpty();
    void nodeNameReadsOwnName_data();
    void nodeNameReadsOwnName();
    void paramNamesAreTrimmed();
    void pathElementsMatchExactly_data();
    void pathElementsMatchExactly();
    void addChildRefusesDuplicateAndMissingParent();
    void childNamesAppendInKeyOrder();
    void removeChildDeletesSubtree();
    void setParamByPathMissingNodeDoesNothing();
    void setParamKeepsNameAsGiven();
    void doubleDotAddressesEmptyName();
    void findNodeBeyondPathIsNull();
    void zoRecordsStartEmpty();
};

void TestParamNode::newNodeIsEmpty()
{
    ParamNode node;
    QVERIFY(node.name.isEmpty());
    QVERIFY(node.children.isEmpty());
    QVERIFY(node.params.isEmpty());
    QVERIFY(node.fullPath.isEmpty());
    // The scores are plain floats, so they are zero here only if the node initialises them;
    // QCOMPARE needs both sides of one type, hence 0.0f.
    QCOMPARE(node.matchedScore, 0.0f);
    QCOMPARE(node.totalWeight, 0.0f);
}

void TestParamNode::nodeNameReadsOwnName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("expected");
    QTest::newRow("device name as element 0") << QStringLiteral("设备1") << QStringLiteral("NODE_NAME") << QStringLiteral("设备1");
    // Element 0 is not compared with the root's name, so a type key, "this" or an empty path
    // reaches the same root as the device name does.
    QTest::newRow("type key as element 0") << QStringLiteral("device_01_lte") << QStringLiteral("NODE_NAME") << QStringLiteral("设备1");
    QTest::newRow("this") << QStringLiteral("this") << QStringLiteral("NODE_NAME") << QStringLiteral("设备1");
    QTest::newRow("empty path") << QStringLiteral("") << QStringLiteral("NODE_NAME") << QStringLiteral("设备1");
    QTest::newRow("child") << QStringLiteral("X.设备信息") << QStringLiteral("NODE_NAME") << QStringLiteral("设备信息");
    QTest::newRow("lower case is ordinary") << QStringLiteral("X") << QStringLiteral("node_name") << QStringLiteral("小写");
    // The reserved name has to match exactly as passed. With the leading space it counts as an
    // ordinary parameter, and since none is stored under that name the answer is empty, not the
    // node's name.
    QTest::newRow("padded NODE_NAME is ordinary") << QStringLiteral("X") << QStringLiteral(" NODE_NAME") << QStringLiteral("");
    QTest::newRow("empty path reads root parameter") << QStringLiteral("") << QStringLiteral("SN码") << QStringLiteral("SN-1");
    QTest::newRow("missing node") << QStringLiteral("X.无") << QStringLiteral("NODE_NAME") << QStringLiteral("");
}

void TestParamNode::nodeNameReadsOwnName()
{
    QFETCH(QString, path);
    QFETCH(QString, param);
    QFETCH(QString, expected);
    ParamNode root;
    root.name = QStringLiteral("设备1");
    // Stored so that the lower-case row has something to find: it must return this value and not
    // the node's name.
    root.SetParam(QStringLiteral("node_name"), QStringLiteral("小写"));
    root.SetParam(QStringLiteral("SN码"), QStringLiteral("SN-1"));
    root.AddChild(QStringLiteral("设备1"), QStringLiteral("设备信息"));
    QCOMPARE(root.GetParam(path, param), expected);
}

// SetParamByPath trims the name when it stores and GetParam trims it when it looks up, so
// differently padded spellings meet at one key. The last check looks into params directly to prove
// that the stored key itself is trimmed.
void TestParamNode::paramNamesAreTrimmed()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("设备信息"));
    root.SetParamByPath(QStringLiteral("D.设备信息"), QStringLiteral("  SN码 "), QStringLiteral("v1"));
    QCOMPARE(root.GetParam(QStringLiteral("D.设备信息"), QStringLiteral("SN码")), QStringLiteral("v1"));
    QCOMPARE(root.GetParam(QStringLiteral("D.设备信息"), QStringLiteral(" SN码\t")), QStringLiteral("v1"));
    QVERIFY(root.children.value(QStringLiteral("设备信息"))->params.contains(QStringLiteral("SN码")));
}

void TestParamNode::pathElementsMatchExactly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << QStringLiteral("D.硬件配置.板卡1") << true;
    QTest::newRow("trailing space") << QStringLiteral("D.硬件配置.板卡1 ") << false;
    QTest::newRow("leading zero") << QStringLiteral("D.硬件配置.板卡01") << false;
    QTest::newRow("other case") << QStringLiteral("D.HARD") << false;
    // Only the elements after the first are matched, which is why any word may stand for the root
    // here, while one extra space or zero further along breaks the lookup.
    QTest::newRow("element 0 not compared") << QStringLiteral("anything.硬件配置.板卡1") << true;
}

void TestParamNode::pathElementsMatchExactly()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("硬件配置"));
    root.AddChild(QStringLiteral("D"), QStringLiteral("hard"));
    root.AddChild(QStringLiteral("D.硬件配置"), QStringLiteral("板卡1"));
    QCOMPARE(root.FindNodeByPath(path) != nullptr, found);
}

void TestParamNode::addChildRefusesDuplicateAndMissingParent()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    // Child names, unlike parameter names in SetParamByPath, keep their padding: the spaces become
    // part of the key.
    ParamNode *first = root.AddChild(QStringLiteral("D"), QStringLiteral(" 板卡 "));
    QVERIFY(first);
    QCOMPARE(first->name, QStringLiteral(" 板卡 "));
    QCOMPARE(root.AddChild(QStringLiteral("D"), QStringLiteral(" 板卡 ")), nullptr);
    QCOMPARE(root.children.size(), 1);
    // A refused duplicate must leave the first child in place; replacing it would leave callers
    // with a dangling pointer.
    QCOMPARE(root.children.value(QStringLiteral(" 板卡 ")), first);
    // With a missing parent nothing may be attached to the nearest existing node, so both the root
    // and the first child are checked for strays.
    QCOMPARE(root.AddChild(QStringLiteral("D.无此节点"), QStringLiteral("x")), nullptr);
    QCOMPARE(root.children.size(), 1);
    QVERIFY(first->children.isEmpty());
}

void TestParamNode::childNamesAppendInKeyOrder()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    // Added in an order that differs from the sorted one. Keys compare character by character, so
    // 端口10 comes before 端口9, and 端口1, being a prefix of 端口10, comes first.
    for (const char *name : {"端口9", "端口10", "端口1"})
        root.AddChild(QStringLiteral("D"), QString::fromUtf8(name));
    // The entry already in the list shows that GetChildNames appends: a missing node leaves the
    // list as it was, and an existing one adds behind it.
    QStringList names{QStringLiteral("已有")};
    root.GetChildNames(QStringLiteral("D.无"), names);
    QCOMPARE(names, QStringList{QStringLiteral("已有")});
    root.GetChildNames(QStringLiteral("D"), names);
    QCOMPARE(names, (QStringList{QStringLiteral("已有"), QStringLiteral("端口1"), QStringLiteral("端口10"),
                                 QStringLiteral("端口9")}));
}

void TestParamNode::removeChildDeletesSubtree()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("硬件配置"));
    root.AddChild(QStringLiteral("D.硬件配置"), QStringLiteral("B1"));
    root.AddChild(QStringLiteral("D.硬件配置.B1"), QStringLiteral("端口"));
    // Removing an unknown child, or a child of an unknown parent, must do nothing; B1 has to
    // survive both calls.
    root.RemoveChild(QStringLiteral("D.硬件配置"), QStringLiteral("B2"));
    root.RemoveChild(QStringLiteral("D.无"), QStringLiteral("B1"));
    QStringList names;
    root.GetChildNames(QStringLiteral("D.硬件配置"), names);
    QCOMPARE(names, QStringList{QStringLiteral("B1")});
    root.RemoveChild(QStringLiteral("D.硬件配置"), QStringLiteral("B1"));
    names.clear();
    root.GetChildNames(QStringLiteral("D.硬件配置"), names);
    QVERIFY(names.isEmpty());
    // The grandchild goes with its parent, so pointers into a removed branch must not be used
    // afterwards.
    QCOMPARE(root.FindNodeByPath(QStringLiteral("D.硬件配置.B1.端口")), nullptr);
}

void TestParamNode::setParamByPathMissingNodeDoesNothing()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.SetParamByPath(QStringLiteral("D.无"), QStringLiteral("a"), QStringLiteral("1"));
    QVERIFY(root.params.isEmpty());
    root.SetParamByPath(QStringLiteral("D"), QStringLiteral("a"), QStringLiteral("1"));
    // A second write to the same name replaces the value, so the size stays 1.
    root.SetParamByPath(QStringLiteral("D"), QStringLiteral("a"), QStringLiteral("2"));
    QCOMPARE(root.params.size(), 1);
    QCOMPARE(root.GetParam(QString(), QStringLiteral("a")), QStringLiteral("2"));
}

// SetParam stores the name untrimmed while GetParam trims the one it is asked for. A value stored
// under " a " is therefore out of GetParam's reach, and callers of SetParam must pass a trimmed
// name.
void TestParamNode::setParamKeepsNameAsGiven()
{
    ParamNode root;
    root.SetParam(QStringLiteral(" a "), QStringLiteral("1"));
    QVERIFY(root.params.contains(QStringLiteral(" a ")));
    QCOMPARE(root.GetParam(QString(), QStringLiteral("a")), QString());
}

void TestParamNode::doubleDotAddressesEmptyName()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("A"));
    ParamNode *unnamed = root.AddChild(QStringLiteral("D.A"), QString());
    QVERIFY(unnamed);
    // The call is made on the unnamed node itself, so "x" is only the ignored element 0 and B
    // lands directly below it.
    unnamed->AddChild(QStringLiteral("x"), QStringLiteral("B"));
    // "D.A..B" splits into D, A, an empty element and B. Dropping empty parts in the split would
    // look for B directly under A and find nothing.
    QCOMPARE(root.FindNodeByPath(QStringLiteral("D.A..B")), unnamed->children.value(QStringLiteral("B")));
}

// The index says which path element the called node stands for. With two elements, index 1 is the
// last, so the node returns itself without comparing its name; 2 and -1 lie outside the path and
// give null, as does an empty path.
void TestParamNode::findNodeBeyondPathIsNull()
{
    ParamNode root;
    const QStringList path{QStringLiteral("D"), QStringLiteral("A")};
    QCOMPARE(root.FindNode(path, 2), nullptr);
    QCOMPARE(root.FindNode(path, -1), nullptr);
    QCOMPARE(root.FindNode(path, 1), &root);
    QCOMPARE(root.FindNode(QStringList(), 0), nullptr);
}

void TestParamNode::zoRecordsStartEmpty()
{
    ZoDeviceRecord device;
    QCOMPARE(device.id, 0);
    QCOMPARE(device.device_lay, 0);
    QCOMPARE(device.pos_x, 0.0);
    QVERIFY(device.device_SNCode.isEmpty());
    QCOMPARE(device.root, nullptr);
    {
        ParamNode tree;
        tree.AddChild(QString(), QStringLiteral("x"));
        auto *record = new ZoDeviceRecord;
        // The record only points to the tree. If its destructor deleted root, it would free an
        // object on the stack, and the check after the delete would read a destroyed tree.
        record->root = &tree;
        delete record;
        QVERIFY(tree.children.contains(QStringLiteral("x")));
    }
    // The four positive values add up to 26, so a field that Clear left untouched would keep the
    // sum above zero.
    ZoConnectionRecord connection{5, 6, 7, 8};
    connection.Clear();
    QCOMPARE(connection.id + connection.start_device_id + connection.end_device_id + connection.line_type, 0);
}

QTEST_APPLESS_MAIN(TestParamNode)
#include "tst_paramnode.moc"
