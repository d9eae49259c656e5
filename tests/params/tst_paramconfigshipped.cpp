// The shipped "Dunmere/Oxbel/Varto/Spec/ParamConfig.ini": every device type has menus that
// parse, well-formed definitions, the nodes and parameters the checks read, a tree that the
// parameter page builds and that survives a JSON round trip, and alarm rules that parse.

#include "tessaran/model/AlarmResult.h"
#include "tessaran/model/AlarmRule.h"
#include "tessaran/model/AlarmRuleSet.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tests/params/EditorTestBench.h"
#include "tessaran/params/FirstPage.h"
#include "tessaran/model/ParamCondition.h"
#include "tessaran/model/ParamDefinition.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamMenuNode.h"
#include "tessaran/model/ParamNode.h"
#include "tests/support/TestWorkDir.h"
#include "tessaran/params/TreeView.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QSet>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

using namespace tessaran;

namespace {

// Runs data-driven checks of the parameter configuration at three depths. The raw keys are read
// with QSettings and compared with what ParamMenuModel and AlarmRuleSet make of them; a FirstPage
// is then driven through its tree and table until the ParamNode tree behind it is full, saved and
// reloaded; finally alarm rules are evaluated on small hand-built trees. RequiredNodes feeds both
// the menu lookup test and the built-tree test, with ConcretePath turning its patterns into real
// paths. The database has to be open before the page tests insert devices or save, and
// initTestCase sees to that.
const QString ConfigFile = QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini");

// One node that the self-check, the connectivity tests or the board check read. "*" marks a
// level of entries that users add (named "板卡N" under 硬件配置, "N" elsewhere).
struct RequiredNode
{
    // A path holds dot-separated names below the device, without the device itself; ConcretePath
    // puts that first segment in front. An empty params list asks for the node alone.
    QString type;
    QString path;
    QStringList params;
};

// Names separated by "|" (names may hold blanks).
QStringList Split(const char *text)
{
    // Skipping empty parts makes "" an empty list rather than a list with one empty name, so
    // entries such as Uu0 can be required without naming a parameter.
    return QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Builds the list anew on each call. A new entry here is checked twice: requiredNodesExist looks
// it up in the menus, and treeBuildsAndRoundTrips looks for the node in the data tree of a fully
// built page.
QList<RequiredNode> RequiredNodes()
{
    QList<RequiredNode> nodes;
    // The literals hold Chinese names, so they are decoded as UTF-8 explicitly. The params
    // argument is one string in the form that Split takes apart.
    auto add = [&nodes](const char *type, const char *path, const char *params) {
        nodes.append({QString::fromUtf8(type), QString::fromUtf8(path), Split(params)});
    };
    // Taken from DeviceTypeTable instead of a written list, so a newly added device type must also
    // have its serial number entry.
    for (const DeviceTypeEntry &entry : DeviceTypeTable)
        nodes.append({entry.typeKey, QStringLiteral("设备信息"), {QStringLiteral("SN码")}});

    // sctp serves the LTE directions and the EPC BSC links. mobile serves the EPC and MDS mobile
    // directions and asks for one name more, 偶联的应用属性. The order of names does not matter, since
    // each is looked up separately.
    const char *sctp = "对端SN码|本端IP地址|本端SCTP端口号|对端IP地址|对端SCTP端口号|SCTP承载协议类型|本端信令点|对端信令点";
    const char *mobile = "对端SN码|SCTP承载协议类型|偶联的应用属性|本端IP地址|本端SCTP端口号|对端IP地址|对端SCTP端口号|本端信令点|对端信令点";
    const char *address = "IP地址|子网掩码|网关";

    // These types let the user add boards, so their hardware level is "*". The hub and router
    // types are absent because their hardware entries below have fixed names, HUB0 and 路由器端口.
    for (const char *type : {"device_01_lte", "device_02_epc", "device_05_mds", "device_06_mdssub",
                             "device_04_osn", "device_07_epon", "device_09_gsm"})
        add(type, "硬件配置.*", "板卡类型|物理槽位号");

    add("device_01_lte", "硬件配置.*.FE0", address);
    add("device_01_lte", "硬件配置.*.FE1", address);
    add("device_01_lte", "硬件配置.*.Uu0", "");
    add("device_01_lte", "局向配置.*", sctp);
    add("device_01_lte", "本局信息", "移动国家码|移动网络码");
    add("device_01_lte", "基站集.*", "基站SN码");

    add("device_02_epc", "硬件配置.*.FE0", address);
    add("device_02_epc", "用户配置.GSM用户开户配置.*", "用户IMSI|用户ISDN");
    add("device_02_epc", "局向配置.*", mobile);
    add("device_02_epc", "本局信息.PLMN信息", "移动国家码|移动网络码");
    add("device_02_epc", "BSC链路.*", sctp);

    add("device_05_mds", "硬件配置.*.FE0", address);
    add("device_05_mds", "硬件配置.*.TEL0", "用户号码");
    add("device_05_mds", "调度台配置.*", "调度台号码");
    add("device_05_mds", "分调度集.*", "对端SN码");
    add("device_05_mds", "局向配置.移动局向.*", mobile);
    add("device_05_mds", "局向配置.NO7局向.*", "对端SN码|源信令点编码OPC|目的信令点编码DPC|本局主控选路方式|对局主控选路方式");
    // The signalling link is required twice: as a fixed entry with its own parameter, and on the
    // next line as the parent of entries that users add. The deeper path becomes
    // DEVICE.局向配置.NO7局向.0.信令链路.0.
    add("device_05_mds", "局向配置.NO7局向.*.信令链路", "信令类型");
    add("device_05_mds", "局向配置.NO7局向.*.信令链路.*", "信令链路编码接收SLC|信令链路编码发送SLC");
    add("device_05_mds", "局向配置.NO7局向.*.用户话路.*", "CIC值");
    add("device_05_mds", "局向配置.NO1局向.*", "对端SN码|本端信令点|对端信令点|收主叫号码标志|汇接方式|业务类型|出入方式");
    add("device_05_mds", "局向配置.NO1局向.*.MFC话路.*", "信令序号");

    add("device_06_mdssub", "硬件配置.*.TEL0", "用户号码");
    add("device_06_mdssub", "调度台配置.*", "调度台号码");

    add("device_04_osn", "硬件配置.*.FE1", "接口允许通过VLAN");
    add("device_04_osn", "硬件配置.*.PORT1", "");
    add("device_04_osn", "硬件配置.*.E1 port1", "");
    add("device_04_osn", "SDH业务.*",
        "SDH源支(线)路板类型|SDH源支(线)路板槽号|SDH源支(线)路板端口号|SDH宿线路板类型|SDH宿线路板槽号|"
        "SDH宿线路板端口号|SDH保护线路板类型|SDH保护线路板槽号|SDH保护线路板端口号|SDH ID|保护环 ID|"
        "时隙号(VC12)|设备作用功能");
    add("device_04_osn", "保护环.*", "保护环ID|保护环类型");
    add("device_04_osn", "VLAN配置.*", "VLAN ID");

    add("device_03_hub", "硬件配置.HUB0.FE0", "接口允许通过VLAN");
    add("device_03_hub", "VLAN配置.*", "VLAN ID");

    add("device_07_epon", "硬件配置.*.PON0", "PON口类型");
    add("device_07_epon", "硬件配置.*.FE0", "接口允许通过VLAN");
    add("device_07_epon", "ONU管理.*", "macauth");
    add("device_07_epon", "VLAN配置.*", "VLAN ID");

    add("device_08_route", "硬件配置.路由器端口.FE0", "IP地址|子网掩码");
    add("device_08_route", "路由协议.静态路由.*", "目的网段|网络掩码|下一跳地址");

    add("device_09_gsm", "硬件配置.*.FE0", address);

    add("terminal_01_cir", "号码设置.CIR号码", "用户IMSI号|用户ISDN号");
    // The "0" here is a literal name, not a wildcard. requiredNodesExist therefore expects a
    // regular entry with the text "0" and makes no demand on its ADD or DELETE actions.
    add("terminal_02_dd", "硬件配置.0.TEL0", "电话号码|信号类型");
    add("terminal_04_onu", "设备信息", "PON口类型|MAC号");
    add("terminal_04_onu", "硬件配置.0.FE0", "接口允许通过VLAN");
    add("terminal_04_onu", "VLAN配置.*", "VLAN ID");
    add("terminal_05_pad", "GK参数设置", "认证用户名|认证密码|GK地址");
    add("server_02_net", "添加监控.*", "监控SN码|IP地址|子网掩码");
    add("server_03_video", "添加会场.*", "会场SN码|呼叫地址|注册密码");

    for (const char *type : {"terminal_03_pc", "terminal_05_pad", "server_02_net", "server_03_video"}) {
        add(type, "硬件配置.网卡0.FE0", address);
        add(type, "硬件配置.网卡0.FE1", address);
    }
    for (const char *type : {"terminal_06_camwatch", "terminal_07_camweb", "device_10_monitor"})
        add(type, "硬件配置.网卡0.FE0", address);
    return nodes;
}

// The concrete path of a required node: "*" becomes the first child a user adds there.
QString ConcretePath(const QString &path)
{
    // Example: 硬件配置.*.FE0 becomes DEVICE.硬件配置.板卡0.FE0, while 局向配置.* becomes DEVICE.局向配置.0.
    QStringList parts = path.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("*"))
            parts[i] = (i > 0 && parts.at(i - 1) == QStringLiteral("硬件配置")) ? QStringLiteral("板卡0")
                                                                              : QStringLiteral("0");
    }
    // The first segment stands for the device whatever its name is. The tests look up paths
    // starting with DEVICE or x in trees whose root is named differently, so they depend on
    // lookups not matching that segment against the root's name.
    return QStringLiteral("DEVICE.") + parts.join(QLatin1Char('.'));
}

// Returns the size of the subtree with the node itself included, so a lone root counts as 1.
// Definitions are added to the caller's total, not assigned, so the caller must start it at 0.
int CountNodes(const ParamMenuNode *node, int *definitions)
{
    // Starts at 1 for this node, which means the root needs a menu key of its own for the totals
    // in everyGroupIsComplete to agree.
    int count = 1;
    *definitions += node->definitions.size();
    for (const ParamMenuNode *child : node->children)
        count += CountNodes(child, definitions);
    return count;
}

// Walks both trees in step; path serves just to name the node in a failure message. A failed check
// returns from the current level alone, so the callers above go on with the siblings and may
// report further differences.
void CompareTrees(const ParamNode *a, const ParamNode *b, const QString &path)
{
    QCOMPARE(b->name, a->name);
    QVERIFY2(a->params == b->params, qPrintable(path));
    // Must come before the loop: value() gives a null pointer for a key that b lacks, and the
    // recursion would dereference it. With equal key lists that cannot happen.
    QCOMPARE(b->children.keys(), a->children.keys());
    for (auto it = a->children.cbegin(); it != a->children.cend(); ++it)
        CompareTrees(it.value(), b->children.value(it.key()), path + QLatin1Char('.') + it.key());
}

} // namespace

class ParamConfigShippedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs the slot with the suffix _data first and then calls the test once per row it
    // added. The suffix must match the test's name exactly, or the rows are not found.
    void everyGroupIsComplete_data();
    void everyGroupIsComplete();
    void definitionsAreWellFormed_data();
    void definitionsAreWellFormed();
    void requiredNodesExist_data();
    void requiredNodesExist();
    void treeBuildsAndRoundTrips_data();
    void treeBuildsAndRoundTrips();
    void alarmRulesParse_data();
    void alarmRulesParse();
    void alarmRulesOnConfiguredTrees_data();
    void alarmRulesOnConfiguredTrees();
    void osnServiceFollowsItsBoards();
    void lteMainBoardSlotFollowsTheBoards();

private:
    // The helpers from here on are ordinary private functions, not slots; as slots without
    // arguments they could be run as tests.
    void AddTypeRows();
    FirstPage *OpenPage(const QString &type, ParamNode *root, ZoDeviceRecord *record);
    QComboBox *OpenCombo(FirstPage *page, const QStringList &item, const QString &param);
    FirstPage *OpenWithTwoBoards(const QString &type, const QString &boardType, ParamNode *root,
                                 ZoDeviceRecord *record);
    bool Commit(FirstPage *page, const QString &rowName);
    void BuildFullTree(FirstPage *page, ParamMenuModel *menus, ParamNode *root);

    // Constructed with the test object, so it exists before initTestCase checks it, and it stays
    // until the object is destroyed after the last test.
    TestWorkDir workDir;
};

// Qt Test calls this before the other slots, and a failure here skips them. The configuration path
// is relative, so the existence check also catches a run from the wrong working directory.
void ParamConfigShippedTest::initTestCase()
{
    QVERIFY(workDir.isValid());
    QVERIFY(QFile::exists(ConfigFile));
    QVERIFY(EditorTestBench::OpenDatabase());
}

// Adds one row per device type, so a failure names the type concerned and the remaining types
// still run.
void ParamConfigShippedTest::AddTypeRows()
{
    QTest::addColumn<QString>("type");
    for (const DeviceTypeEntry &entry : DeviceTypeTable)
        QTest::newRow(qPrintable(entry.typeKey)) << entry.typeKey;
}

void ParamConfigShippedTest::everyGroupIsComplete_data()
{
    AddTypeRows();
}

// Every key of the group is reached by the reader: the counts match the keys present.
void ParamConfigShippedTest::everyGroupIsComplete()
{
    QFETCH(QString, type);
    QSettings settings(ConfigFile, QSettings::IniFormat);
    // In Qt 5 an INI file is read as Latin-1 unless a codec is set, which would garble the Chinese
    // names. The codec has to be set before the first access to the settings.
    settings.setIniCodec("UTF-8");
    QVERIFY(settings.childGroups().contains(type));
    settings.beginGroup(type);
    int menuKeys = 0;
    int parameterKeys = 0;
    int ruleKeys = 0;
    for (const QString &key : settings.childKeys()) {
        // QSettings turns an INI value with an unquoted comma into a string list. Such a value,
        // for example a,b instead of "a,b", would come back as a QStringList and lose its text
        // form, so a plain string is demanded.
        QVERIFY2(settings.value(key).type() == QVariant::String, qPrintable(key));
        if (key.startsWith(QLatin1String("menu[")))
            ++menuKeys;
        else if (key.startsWith(QLatin1String("Parameter[")))
            ++parameterKeys;
        else if (key.startsWith(QLatin1String("alarm_rule[")))
            ++ruleKeys;
    }
    // The group states its own rule count. Adding or removing an alarm_rule key without adjusting
    // that total fails here; a missing total reads as 0.
    QCOMPARE(settings.value(QStringLiteral("total_alarm_rule_number")).toInt(), ruleKeys);
    settings.endGroup();

    ParamMenuModel menus(type);
    QVERIFY(!menus.root.text.isEmpty());
    QVERIFY(menus.root.children.size() >= 2);
    QCOMPARE(menus.root.children.first()->text, QStringLiteral("设备信息"));
    int definitions = 0;
    // CountNodes fills definitions as a side effect, so this line has to precede the comparison of
    // the parameters. A menu key that was not attached to the tree makes the count smaller than
    // menuKeys.
    QCOMPARE(CountNodes(&menus.root, &definitions), menuKeys);
    QCOMPARE(definitions, parameterKeys);
}

void ParamConfigShippedTest::definitionsAreWellFormed_data()
{
    AddTypeRows();
}

void ParamConfigShippedTest::definitionsAreWellFormed()
{
    QFETCH(QString, type);
    QSettings settings(ConfigFile, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(type);
    static const QSet<QString> kinds = {QStringLiteral("select"), QStringLiteral("edit"),
                                        QStringLiteral("text")};
    for (const QString &key : settings.childKeys()) {
        const QString value = settings.value(key).toString();
        const QStringList fields = value.split(QLatin1Char('$'));
        if (key.startsWith(QLatin1String("Parameter["))) {
            // Splitting at "$" keeps empty fields, so the number of fields is the number of "$"
            // signs plus one: four or five signs are accepted.
            QVERIFY2(fields.size() == 5 || fields.size() == 6, qPrintable(key));
            // A parameter name is used inside addresses of the form path:name, where "." separates
            // levels and ":" separates the name. A name holding either one could not be split back
            // correctly.
            QVERIFY2(!fields.at(0).isEmpty() && !fields.at(0).contains(QLatin1Char('-'))
                         && !fields.at(0).contains(QLatin1Char('.')) && !fields.at(0).contains(QLatin1Char(':')),
                     qPrintable(key));
            QVERIFY2(kinds.contains(fields.at(1)), qPrintable(key));
            // The options are separated by "|". Since the split keeps empty parts, "A||B" gives A,
            // an empty string and B and is refused, as is a leading or trailing "|".
            if (fields.at(1) == QLatin1String("select"))
                QVERIFY2(!fields.at(2).isEmpty() && !fields.at(2).split(QLatin1Char('|')).contains(QString()),
                         qPrintable(key));
            // The fifth field is either the word show or a condition. A condition must name a
            // parameter and hold exactly one value, so a list of alternatives is not accepted.
            if (fields.at(4) != QLatin1String("show")) {
                ParamCondition condition;
                condition.Parse(fields.at(4));
                QVERIFY2(!condition.parameter.isEmpty() && condition.values.size() == 1, qPrintable(key));
            }
        } else if (key.startsWith(QLatin1String("menu["))) {
            // A menu value has one to three fields. The first, its text, is required; the third,
            // if there, is the action, and an entry with neither action simply leaves it out.
            QVERIFY2(fields.size() <= 3 && !fields.at(0).isEmpty(), qPrintable(key));
            if (fields.size() == 3)
                QVERIFY2(fields.at(2) == QLatin1String("ADD") || fields.at(2) == QLatin1String("DELETE"),
                         qPrintable(key));
        }
    }
}

void ParamConfigShippedTest::requiredNodesExist_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("params");
    for (const RequiredNode &node : RequiredNodes())
        QTest::newRow(qPrintable(node.type + QLatin1Char(':') + node.path)) << node.type << node.path
                                                                           << node.params;
}

// Each level is a regular entry of exactly that name, or a template "*" with DELETE under
// an entry with ADD; the entry defines every parameter that is read there.
void ParamConfigShippedTest::requiredNodesExist()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    QFETCH(QStringList, params);
    ParamMenuModel menus(type);
    const QStringList parts = path.split(QLatin1Char('.'));
    const QStringList concrete = ConcretePath(path).split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        // concrete has DEVICE in front and is one longer than parts, so i + 2 segments end at
        // parts[i]. For 硬件配置.*.FE0 and i = 1 this is DEVICE.硬件配置.板卡0.
        const QString prefix = QStringList(concrete.mid(0, i + 2)).join(QLatin1Char('.'));
        ParamMenuNode *entry = menus.FindNode(prefix);
        QVERIFY2(entry, qPrintable(prefix));
        // The lookup goes by the concrete name, but the entry found must carry the pattern's text:
        // 板卡0 has to resolve to the template "*", not to an entry really called 板卡0.
        QCOMPARE(entry->text, parts.at(i));
        if (parts.at(i) == QLatin1String("*")) {
            QCOMPARE(entry->actions, QStringList{QStringLiteral("DELETE")});
            // One segment fewer than prefix gives the parent. The previous round, or the device
            // root when i is 0, stands for the same path.
            ParamMenuNode *parent = menus.FindNode(QStringList(concrete.mid(0, i + 1)).join(QLatin1Char('.')));
            QCOMPARE(parent->actions, QStringList{QStringLiteral("ADD")});
        }
    }
    for (const QString &param : params)
        QVERIFY2(menus.FindDefinition(ConcretePath(path), param), qPrintable(param));
    if (params.contains(QStringLiteral("信号类型"))) {
        // The pointer needs no check of its own: the loop above has already required this
        // definition to exist.
        const ParamDefinition *signal = menus.FindDefinition(ConcretePath(path), QStringLiteral("信号类型"));
        QVERIFY(signal->values.contains(QStringLiteral("2B+D")));
    }
}

void ParamConfigShippedTest::treeBuildsAndRoundTrips_data()
{
    AddTypeRows();
}

// Visits every entry of the page (the table writes the defaults), adds one child under every
// entry that accepts children, and repeats until nothing new appears.
void ParamConfigShippedTest::BuildFullTree(FirstPage *page, ParamMenuModel *menus, ParamNode *root)
{
    TreeView *view = EditorTestBench::Tree(page);
    // visited prevents a second click on an entry, and expanded prevents a second addition under
    // it. Without expanded each pass would add another child and the outer loop would not end.
    QSet<QString> visited;
    QSet<QString> expanded;
    bool changed = true;
    while (changed) {
        changed = false;
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        QList<QStandardItem *> pending = {model->item(0)};
        while (!pending.isEmpty()) {
            QStandardItem *item = pending.takeFirst();
            // Children join the end of the queue, so the walk goes level by level and a parent is
            // visited before its children.
            const QString path = TreeView::ItemPath(item);
            for (int row = 0; row < item->rowCount(); ++row)
                pending.append(item->child(row));
            if (!visited.contains(path)) {
                visited.insert(path);
                EditorTestBench::ClickIndex(view, item->index());
                // Confirms that the click selected the intended entry. Otherwise the table would
                // show another entry and the defaults of this one might never be written.
                QCOMPARE(TreeView::ItemPath(model->itemFromIndex(view->currentIndex())), path);
                ParamMenuNode *entry = menus->FindNode(path);
                // An item without a menu entry is treated as having no definitions, so the loop is
                // skipped rather than reading through a null pointer.
                for (const ParamDefinition *definition : entry ? entry->definitions : QList<ParamDefinition *>()) {
                    for (const QString &dependent : definition->dependents) {
                        QString target = dependent;
                        // A dependent names its target as path:parameter, with THIS standing for
                        // the current entry. For an entry at D.A, THIS.B:C becomes D.A.B:C, which
                        // splits into the path D.A.B and the parameter C; both must exist in the
                        // menus.
                        target.replace(QLatin1String("THIS"), path);
                        const QStringList parts = target.split(QLatin1Char(':'));
                        QVERIFY2(parts.size() == 2 && menus->FindDefinition(parts.at(0), parts.at(1)),
                                 qPrintable(dependent));
                    }
                }
            }
            ParamMenuNode *entry = menus->FindNode(path);
            // value(0) yields an empty string when the entry has no actions, where at(0) would be
            // out of range.
            if (entry && entry->actions.value(0) == QLatin1String("ADD") && !expanded.contains(path)) {
                expanded.insert(path);
                QStringList before;
                root->GetChildNames(path, before);
                QVERIFY(EditorTestBench::TriggerContextAction(view, item->index(), QStringLiteral("添加")));
                QStringList after;
                root->GetChildNames(path, after);
                QCOMPARE(after.size(), before.size() + 1);
                changed = true;
                // The addition changed the model, so the item pointers still queued are dropped
                // and the walk restarts at the top. Entries already visited are passed over
                // quickly, and the new child is found on the next pass.
                break;
            }
        }
    }
}

void ParamConfigShippedTest::treeBuildsAndRoundTrips()
{
    QFETCH(QString, type);
    const QString sn = type + QStringLiteral("-SN");
    QVERIFY(EditorTestBench::InsertDevice(type, QStringLiteral("设备.A{1}"), sn));
    ParamNode root;
    // The name contains a dot and braces on purpose of the check: the dot is also the path
    // separator, so building, saving and reloading are exercised with a device name that could
    // upset path handling.
    root.name = QStringLiteral("设备.A{1}");
    ZoDeviceRecord record;
    record.device_type = type;
    record.device_name = root.name;
    record.device_SNCode = sn;
    // The record points to the tree on the stack and the page edits through it, so both are
    // declared outside the block and outlive the page.
    record.root = &root;
    ParamMenuModel menus(type);
    {
        FirstPage page;
        page.SetDevice(&record);
        page.InitUi();
        page.resize(800, 2000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        BuildFullTree(&page, &menus, &root);
        // A failed QVERIFY inside BuildFullTree leaves just that function. Without this test the
        // checks below would run on a half-built tree and add misleading failures.
        if (QTest::currentTestFailed())
            return;

        for (const RequiredNode &node : RequiredNodes()) {
            if (node.type != type)
                continue;
            const QStringList parts = ConcretePath(node.path).split(QLatin1Char('.'));
            QVERIFY2(root.FindNode(parts, 0), qPrintable(node.path));
        }
        // Tests for null and not for empty: the serial number parameter must have been written,
        // but an empty value would pass.
        QVERIFY(!root.GetParam(QStringLiteral("x.设备信息"), QStringLiteral("SN码")).isNull());
        page.StartSaveThread();
        // The stored text is compared further down, so the save has to finish first; otherwise the
        // database might still hold the earlier state.
        QVERIFY(EditorTestBench::WaitForSaves(&page));
        QVERIFY(!EditorTestBench::StatusText(&page).contains(QStringLiteral("失败")));

        const QString json = page.ParamJsonText();
        QCOMPARE(EditorTestBench::StoredParamData(sn), json);
        ParamNode reloaded;
        // The name is set by hand before loading because CompareTrees begins by comparing the
        // names of the two roots.
        reloaded.name = root.name;
        ParamJsonTool().LoadParamJson(json, &reloaded);
        CompareTrees(&root, &reloaded, root.name);
        // Comparing the trees shows that no data was lost; comparing the compact text as well
        // shows that the serialised form is stable, so saving an unchanged reloaded tree gives the
        // same string.
        QCOMPARE(QString::fromUtf8(QJsonDocument(ParamJsonTool().NodeToJson(&reloaded)).toJson(QJsonDocument::Compact)),
                 json);
    }
}

void ParamConfigShippedTest::alarmRulesParse_data()
{
    AddTypeRows();
}

void ParamConfigShippedTest::alarmRulesParse()
{
    QFETCH(QString, type);
    AlarmRuleSet rules(type);
    QVERIFY(!rules.rules.isEmpty());
    QSet<QString> numbers;
    for (const AlarmRule *rule : qAsConst(rules.rules)) {
        QVERIFY(!rule->number.isEmpty() && !rule->level.isEmpty() && !rule->source.isEmpty());
        QVERIFY(!rule->cause.isEmpty());
        QVERIFY(rule->condition.isKeyword && !rule->condition.keyword.isEmpty());
        // Rule numbers must be unique within a device type. alarmRulesOnConfiguredTrees picks
        // results by number and could not tell two rules with the same number apart.
        QVERIFY(!numbers.contains(rule->number));
        numbers.insert(rule->number);
    }
    // On an empty device every rule evaluates; rules about missing entries fire.
    ParamNode root;
    // The tree is a root with no children or parameters, so the rules must cope with paths that
    // lead nowhere.
    root.name = QStringLiteral("D");
    QList<AlarmResult *> results;
    for (const AlarmRule *rule : qAsConst(rules.rules))
        rule->Evaluate(&root, &results);
    QVERIFY(!results.isEmpty());
    // Evaluate appends heap objects to the list, and the caller has to delete them.
    qDeleteAll(results);
}

void ParamConfigShippedTest::alarmRulesOnConfiguredTrees_data()
{
    QTest::addColumn<QString>("type");
    // Each setting has the form path:parameter=value, with the path starting below the device.
    // When raised is false the text column is not compared and stays empty.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<QString>("text");
    // The expected texts keep {DEVICE_NAME} as it stands although the root is named D: at this
    // stage the result still carries the placeholder.
    QTest::newRow("lte without SCU") << "device_01_lte" << QStringList{"硬件配置.板卡0:板卡类型=LUU"} << "101" << true
                                     << "设备{DEVICE_NAME}未配置SCU主控板";
    QTest::newRow("lte with SCU") << "device_01_lte" << QStringList{"硬件配置.板卡0:板卡类型=SCU"} << "101" << false << "";
    QTest::newRow("lte same slot twice")
        << "device_01_lte" << QStringList{"硬件配置.板卡0:物理槽位号=1", "硬件配置.板卡1:物理槽位号=1"} << "102" << true
        << "设备{DEVICE_NAME}有物理槽位号相同的板卡";
    // The first setting ends at "=", giving direction 3 an empty peer, while direction 4 has X.
    // The message must name 3 alone, which shows that the rule judges the directions one by one.
    QTest::newRow("lte direction without peer")
        << "device_01_lte" << QStringList{"局向配置.3:对端SN码=", "局向配置.4:对端SN码=X"} << "104" << true
        << "局向配置3未填写对端SN码";
    QTest::newRow("epc same ISDN twice")
        << "device_02_epc"
        << QStringList{"用户配置.GSM用户开户配置.0:用户ISDN=100", "用户配置.GSM用户开户配置.1:用户ISDN=100"} << "202"
        << true << "设备{DEVICE_NAME}的GSM用户开户配置中有重复的用户ISDN";
    QTest::newRow("epc distinct ISDN")
        << "device_02_epc"
        << QStringList{"用户配置.GSM用户开户配置.0:用户ISDN=100", "用户配置.GSM用户开户配置.1:用户ISDN=101"} << "202"
        << false << "";
    QTest::newRow("router bad mask") << "device_08_route" << QStringList{"路由协议.静态路由.0:网络掩码=255.0.0"} << "802"
                                     << true << "设备{DEVICE_NAME}的静态路由网络掩码格式不正确";
    QTest::newRow("router good mask") << "device_08_route" << QStringList{"路由协议.静态路由.0:网络掩码=255.255.0.0"}
                                      << "802" << false << "";
    // The mask is set so that the FE0 node exists while its address is missing; the rule then has
    // an entry to report.
    QTest::newRow("pc without address") << "terminal_03_pc" << QStringList{"硬件配置.网卡0.FE0:子网掩码=255.255.255.0"}
                                        << "1301" << true << "设备{DEVICE_NAME}的网卡0.FE0未配置IP地址";
    QTest::newRow("pc with address") << "terminal_03_pc" << QStringList{"硬件配置.网卡0.FE0:IP地址=10.1.1.2"} << "1301"
                                     << false << "";
    QTest::newRow("osn without ring") << "device_04_osn" << QStringList{"SDH业务.0:SDH ID=1"} << "401" << true
                                      << "设备{DEVICE_NAME}未配置保护环";
    QTest::newRow("osn with ring") << "device_04_osn" << QStringList{"保护环.0:保护环ID=1"} << "401" << false << "";
}

// The shipped rules find what they are written for, on trees the editor would hold.
void ParamConfigShippedTest::alarmRulesOnConfiguredTrees()
{
    QFETCH(QString, type);
    QFETCH(QStringList, settings);
    QFETCH(QString, number);
    QFETCH(bool, raised);
    QFETCH(QString, text);
    ParamNode root;
    root.name = QStringLiteral("D");
    for (const QString &setting : settings) {
        const QString path = setting.section(QLatin1Char(':'), 0, 0);
        // Everything after the first colon is kept, so a value may itself hold a colon. For
        // 局向配置.3:对端SN码= the path is 局向配置.3 and the assignment is 对端SN码= with an empty value.
        const QString assignment = setting.section(QLatin1Char(':'), 1);
        QString parent = QStringLiteral("D");
        for (const QString &part : path.split(QLatin1Char('.'))) {
            // Creates the path level by level: D.局向配置, then D.局向配置.3. Two settings may share a
            // level, so adding a child that is already there must keep the existing one with its
            // content.
            root.AddChild(parent, part);
            parent += QLatin1Char('.') + part;
        }
        root.SetParamByPath(parent, assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    }
    AlarmRuleSet rules(type);
    QList<AlarmResult *> results;
    for (const AlarmRule *rule : qAsConst(rules.rules))
        rule->Evaluate(&root, &results);
    QStringList texts;
    for (const AlarmResult *result : qAsConst(results)) {
        // The trees are nearly empty, so unrelated rules fire too. Their results are ignored, and
        // the matching texts are copied out before the results are deleted.
        if (result->number == number)
            texts << result->text;
    }
    qDeleteAll(results);
    QCOMPARE(!texts.isEmpty(), raised);
    if (raised)
        QCOMPARE(texts, QStringList{text});
}

// The caller owns the returned page and must keep root and record alive longer than it. The tests
// do so by declaring both before the unique_ptr, since locals are destroyed in reverse order.
FirstPage *ParamConfigShippedTest::OpenPage(const QString &type, ParamNode *root, ZoDeviceRecord *record)
{
    root->name = QStringLiteral("设备");
    record->device_type = type;
    record->device_name = root->name;
    // The suffix differs from the -SN used in treeBuildsAndRoundTrips, so the two tests do not
    // share a serial number.
    record->device_SNCode = type + QStringLiteral("-SN2");
    record->root = root;
    auto *page = new FirstPage;
    page->SetDevice(record);
    page->InitUi();
    page->resize(800, 1000);
    page->show();
    return page;
}

// Selects the tree item, then clicks the value cell in column 1 so that its editor appears.
// Returns null if the item or row is not found, a click fails or the editor is not a combo box.
// The combo belongs to the table and must not be deleted.
QComboBox *ParamConfigShippedTest::OpenCombo(FirstPage *page, const QStringList &item, const QString &param)
{
    QTableWidget *table = EditorTestBench::Table(page);
    if (!EditorTestBench::ClickItem(EditorTestBench::Tree(page), item))
        return nullptr;
    const int row = EditorTestBench::RowOf(table, param);
    if (row < 0 || !EditorTestBench::ClickCell(table, row, 1))
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(table->cellWidget(row, 1));
    // An open drop-down list grabs mouse input, so it is closed before the test clicks elsewhere
    // in the table.
    if (combo)
        combo->hidePopup();
    return combo;
}

// Opens the page of the type, adds the boards 板卡0 and 板卡1 and picks the board type of
// 板卡1 in its drop-down list.
FirstPage *ParamConfigShippedTest::OpenWithTwoBoards(const QString &type, const QString &boardType,
                                                     ParamNode *root, ZoDeviceRecord *record)
{
    FirstPage *page = OpenPage(type, root, record);
    TreeView *view = EditorTestBench::Tree(page);
    const QString hardware = QStringLiteral("硬件配置");
    // The item is looked up again for each addition, because an index obtained before the tree
    // changed may no longer be valid.
    for (int i = 0; i < 2; ++i)
        EditorTestBench::TriggerContextAction(view, EditorTestBench::FindItem(view, {hardware}), QStringLiteral("添加"));
    if (QComboBox *combo = OpenCombo(page, {hardware, QStringLiteral("板卡1")}, QStringLiteral("板卡类型"))) {
        // findText gives -1 for an unknown board type, which clears the selection. Nothing is
        // reported here, so the tests check the stored board type right after this helper returns.
        combo->setCurrentIndex(combo->findText(boardType));
        Commit(page, QStringLiteral("物理槽位号"));
    }
    return page;
}

// Ends an edit by clicking the name cell of another row, which makes the table take over the
// value. rowName should therefore not be the row being edited.
bool ParamConfigShippedTest::Commit(FirstPage *page, const QString &rowName)
{
    QTableWidget *table = EditorTestBench::Table(page);
    return EditorTestBench::ClickCell(table, EditorTestBench::RowOf(table, rowName), 0);
}

// An SDH service lists the slots of the configured boards, and its board type follows
// the slot chosen.
void ParamConfigShippedTest::osnServiceFollowsItsBoards()
{
    ParamNode root;
    ZoDeviceRecord record;
    std::unique_ptr<FirstPage> page(OpenWithTwoBoards(QStringLiteral("device_04_osn"), QStringLiteral("EFS"), &root, &record));
    QCOMPARE(root.GetParam(QStringLiteral("x.硬件配置.板卡1"), QStringLiteral("板卡类型")), QStringLiteral("EFS"));
    TreeView *view = EditorTestBench::Tree(page.get());
    const QString hardware = QStringLiteral("硬件配置");
    // The ports follow the board type: 板卡1, now EFS, has FE1 but no PORT1, while 板卡0 keeps its
    // default type and still has PORT1. This shows that the change affected one board alone.
    QVERIFY(EditorTestBench::FindItem(view, {hardware, QStringLiteral("板卡1"), QStringLiteral("FE1")}).isValid());
    QVERIFY(!EditorTestBench::FindItem(view, {hardware, QStringLiteral("板卡1"), QStringLiteral("PORT1")}).isValid());
    QVERIFY(EditorTestBench::FindItem(view, {hardware, QStringLiteral("板卡0"), QStringLiteral("PORT1")}).isValid());

    const QString service = QStringLiteral("SDH业务");
    QVERIFY(EditorTestBench::TriggerContextAction(view, EditorTestBench::FindItem(view, {service}), QStringLiteral("添加")));
    QComboBox *combo = OpenCombo(page.get(), {service, QStringLiteral("0")}, QStringLiteral("SDH源支(线)路板槽号"));
    QVERIFY(combo);
    // Two boards were added, so exactly their two slots, 1 and 2, are offered. Index 1 below is
    // slot 2, the slot of the EFS board.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("1"));
    QCOMPARE(combo->itemText(1), QStringLiteral("2"));
    combo->setCurrentIndex(1);
    QVERIFY(Commit(page.get(), QStringLiteral("业务名称")));
    QCOMPARE(root.GetParam(QStringLiteral("x.SDH业务.0"), QStringLiteral("SDH源支(线)路板槽号")), QStringLiteral("2"));
    // The test sets the slot alone, so the type must have been derived from it. The tree is
    // checked first and then the visible table, since one could be updated without the other.
    QCOMPARE(root.GetParam(QStringLiteral("x.SDH业务.0"), QStringLiteral("SDH源支(线)路板类型")), QStringLiteral("EFS"));
    QCOMPARE(EditorTestBench::ValueOf(EditorTestBench::Table(page.get()), QStringLiteral("SDH源支(线)路板类型")),
             QStringLiteral("EFS"));
    // Waits for saves still running before the unique_ptr destroys the page.
    QVERIFY(EditorTestBench::WaitForSaves(page.get()));
}

void ParamConfigShippedTest::lteMainBoardSlotFollowsTheBoards()
{
    ParamNode root;
    ZoDeviceRecord record;
    std::unique_ptr<FirstPage> page(OpenWithTwoBoards(QStringLiteral("device_01_lte"), QStringLiteral("SCU"), &root, &record));
    QCOMPARE(root.GetParam(QStringLiteral("x.硬件配置.板卡1"), QStringLiteral("板卡类型")), QStringLiteral("SCU"));
    // The test never opens 本局信息, so this value must have been written as a consequence of choosing
    // SCU for a board.
    QCOMPARE(root.GetParam(QStringLiteral("x.本局信息"), QStringLiteral("主控板槽位")), QStringLiteral("1"));
    // The SCU board has no Uu0 port but does have FE0, so the data tree must have dropped or never
    // gained the one and must hold the other.
    QVERIFY(!root.FindNodeByPath(QStringLiteral("x.硬件配置.板卡1.Uu0")));
    QVERIFY(root.FindNodeByPath(QStringLiteral("x.硬件配置.板卡1.FE0")));
    QVERIFY(EditorTestBench::WaitForSaves(page.get()));
}

// Supplies main() with the application object that the widgets need. The class has Q_OBJECT inside
// a source file, so the generated moc file is included after it.
QTEST_MAIN(ParamConfigShippedTest)
#include "tst_paramconfigshipped.moc"
