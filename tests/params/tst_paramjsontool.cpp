/*
 * Checks how ParamJsonTool turns a ParamNode tree into JSON text and back, and how it reads a port
 * record from JSON. A written tree is an array holding one object, which maps the root's name to a
 * second array: parameters at index 0, then one object of the same shape per child. The write
 * tests pin that text exactly, and the read tests feed in whole, odd and broken versions of it.
 * The port tests fill a PortMeta from text, and the last lookups use its slot number to find a
 * board node in a device's tree.
 */
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"
#include "tests/params/ParamTestTrees.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScopedPointer>
#include <QtTest>

using namespace tessaran;

class TestParamJsonTool : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds tests through the private slots, so a function moved out of this section still
    // compiles but no longer runs. A slot ending in _data runs first and its rows feed the slot of
    // the same name, so the two names must change together.
    void initTestCase();
    void writesCompactText_data();
    void writesCompactText();
    void roundTripKeepsNamesParamsAndOrder();
    void readSetsFullPath();
    void readsBadText_data();
    void readsBadText();
    void nonStringValuesReadEmpty();
    void laterChildReplacesSameKey();
    void portMeta_data();
    void portMeta();
    void portMetaNormalisesNames_data();
    void portMetaNormalisesNames();
    void portMetaBadTextKeepsRecord_data();
    void portMetaBadTextKeepsRecord();
    void endPointTextKeyOrder();
    void boardNodeName_data();
    void boardNodeName();
    void singleInstance();
};

// The reader's diagnostic is a debug line of its library, off unless asked for.
void TestParamJsonTool::initTestCase()
{
    // readsBadText expects this debug message through ignoreMessage, which fails a test when the
    // message never arrives. Without the rule, the rows that expect a diagnostic would fail.
    QLoggingCategory::setFilterRules(QStringLiteral("brevik.model.debug=true"));
}

// toJson returns UTF-8 bytes, so fromUtf8 is needed to keep the Chinese names intact for the
// comparisons.
static QString Compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void TestParamJsonTool::writesCompactText_data()
{
    QTest::addColumn<int>("tree");
    QTest::addColumn<QString>("expected");
    // Tree 0 has a name but neither parameters nor children, and such a root writes an empty
    // array; its name is lost.
    QTest::newRow("empty root") << 0 << QStringLiteral("[]");
    // Unlike an empty root, an empty child is still written, as its name with [{}].
    QTest::newRow("root with one parameter and an empty child")
        << 1 << QStringLiteral(R"([{"D":[{"SN码":"x1"},{"设备信息":[{}]}]}])");
    // A node without parameters still writes {} at index 0, because the reader takes that position
    // as the parameters and starts the children at index 1.
    QTest::newRow("root with children only")
        << 2 << QStringLiteral(R"([{"设备1":[{},{"硬件配置":[{},{"B1":[{"板卡类型":"LUU","物理槽位号":"3"}]},{"B2":[{}]}]}]}])");
}

// The caller owns the returned root. The numbers match the "tree" column above, and any value
// other than 0 and 1 builds the third tree.
static ParamNode *MakeTree(int which)
{
    auto *root = new ParamNode;
    if (which == 0) {
        root->name = QStringLiteral("空");
    } else if (which == 1) {
        root->name = QStringLiteral("D");
        root->SetParam(QStringLiteral("SN码"), QStringLiteral("x1"));
        root->AddChild(QString(), QStringLiteral("设备信息"));
    } else {
        root->name = QStringLiteral("设备1");
        root->AddChild(QString(), QStringLiteral("硬件配置"));
        // The first segment of a path stands for the device and is not matched against the root's
        // name: here it is empty although the root is called 设备1, and other tests pass "x". A
        // wholly empty path, as in the line above, adds to the root itself.
        ParamNode *b1 = root->AddChild(QStringLiteral(".硬件配置"), QStringLiteral("B1"));
        // Set in the reverse of the expected output order, so the row also shows that the order of
        // the SetParam calls does not reach the text.
        b1->SetParam(QStringLiteral("物理槽位号"), QStringLiteral("3"));
        b1->SetParam(QStringLiteral("板卡类型"), QStringLiteral("LUU"));
        root->AddChild(QStringLiteral(".硬件配置"), QStringLiteral("B2"));
    }
    return root;
}

void TestParamJsonTool::writesCompactText()
{
    QFETCH(int, tree);
    QFETCH(QString, expected);
    QScopedPointer<ParamNode> root(MakeTree(tree));
    QCOMPARE(Compact(ParamJsonTool().NodeToJson(root.data())), expected);
}

// QCOMPARE leaves only the function it stands in, so a mismatch deep in the tree is recorded while
// the outer levels go on comparing.
static void CompareTrees(const ParamNode *a, const ParamNode *b)
{
    QCOMPARE(a->name, b->name);
    QCOMPARE(a->params, b->params);
    // Must come before the loop: with equal key lists, every key looked up in b exists, so the
    // recursion never gets a null node for a missing child.
    QCOMPARE(a->children.keys(), b->children.keys());
    for (auto it = a->children.constBegin(); it != a->children.constEnd(); ++it)
        CompareTrees(it.value(), b->children.value(it.key()));
}

void TestParamJsonTool::roundTripKeepsNamesParamsAndOrder()
{
    QScopedPointer<ParamNode> original(MakeRichTree());
    original->name = QStringLiteral("调度台一");
    // The quote and the backslash both need escaping in JSON, so this value fails to come back if
    // either direction mishandles them.
    original->SetParam(QStringLiteral("SN码"), QStringLiteral("序列\"号\\"));
    // As text 端口10 sorts before 端口9, since '1' is less than '9'. The pair would expose a reader or
    // writer that orders names by number.
    original->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("端口10"));
    original->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("端口9"));
    const QString text = Compact(ParamJsonTool().NodeToJson(original.data()));
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(!text.contains(QLatin1String(": ")));

    ParamNode copy;
    // A root that already has a name keeps it on load, so the copy gets the right one beforehand.
    copy.name = original->name;
    ParamJsonTool::GetInstance()->LoadParamJson(text, &copy);
    CompareTrees(original.data(), &copy);
    QCOMPARE(Compact(ParamJsonTool().NodeToJson(&copy)), text);
}

void TestParamJsonTool::readSetsFullPath()
{
    ParamNode root;
    // This root starts unnamed, and in that case the load takes the name from the JSON.
    ParamJsonTool().LoadParamJson(
        QStringLiteral(R"([{"设备":[{"a":"1"},{"硬件配置":[{},{"B1":[{"x":"y"}]}]}]}])"), &root);
    QCOMPARE(root.name, QStringLiteral("设备"));
    QVERIFY(root.fullPath.isEmpty());
    const ParamNode *group = root.children.value(QStringLiteral("硬件配置"));
    QVERIFY(group);
    // fullPath holds the path of the parent, without the node's own name. It is empty for the
    // root, 设备 for the group and 设备.硬件配置 for B1.
    QCOMPARE(group->fullPath, QStringLiteral("设备"));
    const ParamNode *board = group->children.value(QStringLiteral("B1"));
    QVERIFY(board);
    QCOMPARE(board->fullPath, QStringLiteral("设备.硬件配置"));
    QCOMPARE(board->name, QStringLiteral("B1"));
    QCOMPARE(root.GetParam(QStringLiteral("设备.硬件配置.B1"), QStringLiteral("x")), QStringLiteral("y"));
}

void TestParamJsonTool::readsBadText_data()
{
    QTest::addColumn<QString>("text");
    // True for the texts that do not parse as JSON at all. Text that parses but has the wrong
    // shape is dropped without a message.
    QTest::addColumn<bool>("diagnostic");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty array") << QStringLiteral("[]") << false << QStringLiteral("[]");
    QTest::newRow("not JSON") << QStringLiteral("参数") << true << QStringLiteral("[]");
    QTest::newRow("empty text") << QString() << true << QStringLiteral("[]");
    // Parameter "a" is complete before the cut, yet nothing is loaded: a parse error rejects the
    // whole text.
    QTest::newRow("cut off") << QStringLiteral(R"([{"D":[{"a":"1"},{"c":[{})") << true << QStringLiteral("[]");
    QTest::newRow("object instead of array") << QStringLiteral(R"({"D":[{"a":"1"}]})") << false
                                             << QStringLiteral("[]");
    QTest::newRow("elements that are not objects are skipped")
        << QStringLiteral(R"([1,"x",null,{"R":[{"a":"1"}]}])") << false << QStringLiteral(R"([{"R":[{"a":"1"}]}])");
    QTest::newRow("node value not an array") << QStringLiteral(R"([{"R":5}])") << false << QStringLiteral("[]");
    // Position decides what an element means, not its type. [1] sits at index 0, so it counts as
    // unusable parameters, and the child after it is still read.
    QTest::newRow("parameter object not an object")
        << QStringLiteral(R"([{"R":[[1],{"c":[{}]}]}])") << false << QStringLiteral(R"([{"R":[{},{"c":[{}]}]}])");
    QTest::newRow("child that is not an object gets the empty key")
        << QStringLiteral(R"([{"R":[{},7]}])") << false << QStringLiteral(R"([{"R":[{},{"":[{}]}]}])");
}

void TestParamJsonTool::readsBadText()
{
    QFETCH(QString, text);
    QFETCH(bool, diagnostic);
    QFETCH(QString, expected);
    ParamNode root;
    root.name = QStringLiteral("R");
    // Has to be registered before the load. The message ends with the name of the root being
    // filled, here R.
    if (diagnostic)
        QTest::ignoreMessage(QtDebugMsg, "error-------------R");
    ParamJsonTool().LoadParamJson(text, &root);
    QCOMPARE(root.name, QStringLiteral("R"));
    QCOMPARE(Compact(ParamJsonTool().NodeToJson(&root)), expected);
}

void TestParamJsonTool::nonStringValuesReadEmpty()
{
    ParamNode root;
    ParamJsonTool().LoadParamJson(QStringLiteral(R"([{"R":[{"n":5,"b":true,"s":"v","o":{}}]}])"), &root);
    // The "missing" fallback tells a key stored with empty text from a key that was not stored. A
    // number, a boolean and an object all keep their key and lose their value.
    QCOMPARE(root.params.value(QStringLiteral("n"), QStringLiteral("missing")), QString());
    QCOMPARE(root.params.value(QStringLiteral("b"), QStringLiteral("missing")), QString());
    QCOMPARE(root.params.value(QStringLiteral("o"), QStringLiteral("missing")), QString());
    QCOMPARE(root.params.value(QStringLiteral("s")), QStringLiteral("v"));
}

void TestParamJsonTool::laterChildReplacesSameKey()
{
    ParamNode root;
    root.name = QStringLiteral("R");
    root.SetParam(QStringLiteral("a"), QStringLiteral("old"));
    // Gives the tree a child "c" before the load, to show that loading replaces a child of the
    // same key and does not merge into it.
    root.AddChild(QString(), QStringLiteral("c"))->SetParam(QStringLiteral("old"), QStringLiteral("1"));
    ParamJsonTool().LoadParamJson(
        QStringLiteral(R"([{"other":[{"a":"new"},{"c":[{"x":"1"}]},{"c":[{"y":"2"}]}]}])"), &root);
    QCOMPARE(root.name, QStringLiteral("R"));
    QCOMPARE(root.params.value(QStringLiteral("a")), QStringLiteral("new"));
    QCOMPARE(root.children.size(), 1);
    const ParamNode *child = root.children.value(QStringLiteral("c"));
    // Of the three versions of "c" (the old one, then x, then y) only the last survives, with none
    // of the earlier parameters.
    QCOMPARE(child->params.keys(), QStringList{QStringLiteral("y")});
}

void TestParamJsonTool::portMeta_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<QString>("boardType");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("portType");
    QTest::newRow("all keys")
        << QStringLiteral(R"({"BoardSlotNumber":3,"BoradType":"LUU","DeviceName":"基站1","DeviceType":"device_01_lte","PortName":"GE1","PortType":"光口"})")
        << QStringLiteral("基站1") << QStringLiteral("device_01_lte") << QStringLiteral("LUU") << 3 << QStringLiteral("光口");
    // -1 means no slot is known. A missing number, a number given as text and a fraction such as
    // 2.5 all end there, with no rounding.
    QTest::newRow("no slot") << QStringLiteral(R"({"BoradType":"PCU"})") << QString() << QString()
                             << QStringLiteral("PCU") << -1 << QString();
    QTest::newRow("slot as text") << QStringLiteral(R"({"BoardSlotNumber":"3"})") << QString() << QString()
                                  << QString() << -1 << QString();
    QTest::newRow("slot not whole") << QStringLiteral(R"({"BoardSlotNumber":2.5})") << QString() << QString()
                                    << QString() << -1 << QString();
    // The key that fills BoardType is spelled BoradType in the text. Correcting the spelling on
    // one side only would leave the field empty.
    QTest::newRow("metadata key BoardType is not read") << QStringLiteral(R"({"BoardType":"LUU"})") << QString()
                                                          << QString() << QString() << -1 << QString();
    QTest::newRow("wrong types ignored field by field")
        << QStringLiteral(R"({"DeviceName":7,"DeviceType":["x"],"PortType":null,"BoradType":"SCU"})")
        << QString() << QString() << QStringLiteral("SCU") << -1 << QString();
}

void TestParamJsonTool::portMeta()
{
    QFETCH(QString, text);
    PortMeta meta;
    ParamJsonTool().ParsePortMeta(text, &meta);
    QTEST(meta.DeviceName, "deviceName");
    QTEST(meta.DeviceType, "deviceType");
    QTEST(meta.BoardType, "boardType");
    QTEST(meta.BoardSlotNumber, "slot");
    QTEST(meta.PortType, "portType");
}

void TestParamJsonTool::portMetaNormalisesNames_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("expected");
    // In these rows a '0' is dropped unless it is the last character: GE101 loses its inner zero,
    // FE10 keeps its final one. Different names can therefore become equal, as GE101 and GE11 do.
    QTest::newRow("GE101") << QStringLiteral("GE101") << QStringLiteral("GE11");
    QTest::newRow("GE11") << QStringLiteral("GE11") << QStringLiteral("GE11");
    QTest::newRow("FE10") << QStringLiteral("FE10") << QStringLiteral("FE10");
    QTest::newRow("TEL0") << QStringLiteral("TEL0") << QStringLiteral("TEL0");
    QTest::newRow("zeros inside") << QStringLiteral("Uu0/0/1") << QStringLiteral("Uu//1");
    QTest::newRow("only zero") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("empty") << QString() << QString();
}

void TestParamJsonTool::portMetaNormalisesNames()
{
    QFETCH(QString, portName);
    QFETCH(QString, expected);
    QJsonObject object;
    object.insert(QStringLiteral("PortName"), portName);
    PortMeta meta;
    ParamJsonTool().ParsePortMeta(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)), &meta);
    QCOMPARE(meta.PortName, expected);
    QCOMPARE(ParamJsonTool::NormalisePortName(portName), expected);
}

void TestParamJsonTool::portMetaBadTextKeepsRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << QStringLiteral("GE1");
    QTest::newRow("empty") << QString();
    QTest::newRow("array") << QStringLiteral(R"([{"PortName":"GE1"}])");
    QTest::newRow("cut off") << QStringLiteral(R"({"PortName":"GE1")");
}

void TestParamJsonTool::portMetaBadTextKeepsRecord()
{
    QFETCH(QString, text);
    PortMeta meta;
    // Values that differ from a new record's, so a reader that reset the record before failing
    // would be noticed.
    meta.PortName = QStringLiteral("keep");
    meta.BoardSlotNumber = 9;
    ParamJsonTool().ParsePortMeta(text, &meta);
    QCOMPARE(meta.PortName, QStringLiteral("keep"));
    QCOMPARE(meta.BoardSlotNumber, 9);
    // With unusable text, a null record must be tolerated too.
    ParamJsonTool().ParsePortMeta(text, nullptr);
}

void TestParamJsonTool::endPointTextKeyOrder()
{
    QJsonObject object;
    // Inserted out of order on purpose: QJsonObject keeps its keys sorted, so the text starts with
    // BoardSlotNumber whatever the insertion order.
    object.insert(QStringLiteral("PortType"), QStringLiteral("电口"));
    object.insert(QStringLiteral("PortName"), QStringLiteral("GE101"));
    object.insert(QStringLiteral("DeviceType"), QStringLiteral("device_04_osn"));
    object.insert(QStringLiteral("DeviceName"), QStringLiteral("传输1"));
    object.insert(QStringLiteral("BoradType"), QStringLiteral("SL1"));
    object.insert(QStringLiteral("BoardSlotNumber"), 7);
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QCOMPARE(text, QStringLiteral(R"({"BoardSlotNumber":7,"BoradType":"SL1","DeviceName":"传输1","DeviceType":"device_04_osn","PortName":"GE101","PortType":"电口"})"));
    PortMeta meta;
    ParamJsonTool().ParsePortMeta(text, &meta);
    QCOMPARE(meta.BoardSlotNumber, 7);
    QCOMPARE(meta.BoardType, QStringLiteral("SL1"));
    // The text still carries GE101; the name is shortened only when it is read.
    QCOMPARE(meta.PortName, QStringLiteral("GE11"));
}

void TestParamJsonTool::boardNodeName_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slot 3") << 3 << QStringLiteral("B1");
    QTest::newRow("slot 1, first of two in map order") << 1 << QStringLiteral("B2");
    QTest::newRow("no such slot") << 8 << QString();
    QTest::newRow("non-number reads as 0") << 0 << QStringLiteral("B3");
    QTest::newRow("new record slot -1") << -1 << QString();
}

void TestParamJsonTool::boardNodeName()
{
    QFETCH(int, slot);
    QFETCH(QString, expected);
    QScopedPointer<ParamNode> root(MakeBoardTree());
    // B3 gets a slot that is not a number. It converts to 0, so a search for slot 0 finds B3.
    root->SetParamByPath(QStringLiteral("x.硬件配置.B3"), QStringLiteral("物理槽位号"), QStringLiteral("abc"));
    // B4 now shares slot 1 with B2. The search returns the first match in key order, which is B2.
    root->AddChild(QStringLiteral("x.硬件配置"), QStringLiteral("B4"))->SetParam(QStringLiteral("物理槽位号"),
                                                                              QStringLiteral("1"));
    DeviceRecord device;
    device.device_type = QStringLiteral("device_04_osn");
    device.paramRoot = root.data();
    PortMeta meta;
    meta.BoardSlotNumber = slot;
    QCOMPARE(ParamJsonTool().GetBoardNodeName(&meta, &device), expected);
    // A device without a parameter tree gives an empty name, and so does a null record below.
    device.paramRoot = nullptr;
    QCOMPARE(ParamJsonTool().GetBoardNodeName(&meta, &device), QString());
    QCOMPARE(ParamJsonTool().GetBoardNodeName(nullptr, &device), QString());
}

void TestParamJsonTool::singleInstance()
{
    QVERIFY(ParamJsonTool::GetInstance());
    QCOMPARE(ParamJsonTool::GetInstance(), ParamJsonTool::GetInstance());
}

// Runs without an application object, as these tests need no event loop. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestParamJsonTool)
#include "tst_paramjsontool.moc"
