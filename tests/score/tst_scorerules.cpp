// Rule files of the score engine: the rule lookup, the shares of ScoreRule.json, the
// connectivity-test templates, parameter evaluation and the shipped rule files.

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/ParamDefinition.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamMenuNode.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/score/ScoreEngine.h"
#include "tessaran/score/ScoreEntry.h"
#include "tessaran/score/ScoreShares.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegExp>
#include <QtTest>

using namespace tessaran;

namespace {

// The broken key "VLAN配置/(" sorts before "VLAN配置/.*" and has the highest weight, so using it by
// mistake would show at once. "VLAN配置/.*" in turn sorts before "VLAN配置/[0-9]+/VLAN ID", and both
// fit an entry such as 11. The group "device_0[0-9]_.*" also fits device_07_epon, which has an
// exact group of its own.
const QByteArray LookupRules = R"({
  "device_03_hub": {
    "VLAN配置/10/VLAN ID": {"type": 0, "weight": 3, "menu": "exact", "regular": "", "isShow": 1},
    "VLAN配置/[0-9]+/VLAN ID": {"type": 3, "weight": 2, "menu": "digits"},
    "VLAN配置/.*": {"type": 1, "weight": 1, "menu": "any"},
    "VLAN配置/(": {"type": 2, "weight": 9, "menu": "broken"}
  },
  "device_0[0-9]_.*": {
    "硬件配置/FE0/IP地址": {"type": 0, "weight": 2, "menu": "grouped"}
  },
  "device_07_epon": {
    "硬件配置/VLAN": {"type": 0, "weight": 2, "menu": "epon"}
  }
})";

// A concrete menu path per menu entry of a device type: "*" levels get a sample name.
void CollectKeys(const ParamMenuNode *node, const QString &path, QStringList &keys)
{
    // A key is the menu path and the parameter name joined by a slash, the form in which all.json
    // names its rules.
    for (const ParamDefinition *definition : node->definitions)
        keys << path + QLatin1Char('/') + definition->name;
    for (const ParamMenuNode *child : node->children) {
        // "*" stands for entries the user names freely. The sample is no number, so a shipped rule
        // that accepts only digits at this level does not cover it.
        const QString level = child->text == QLatin1String("*") ? QStringLiteral("条目1") : child->text;
        CollectKeys(child, path.isEmpty() ? level : path + QLatin1Char('/') + level, keys);
    }
}

QStringList ShippedMenuKeys(const QString &type)
{
    ParamMenuModel model(type);
    QStringList keys;
    // Parameters directly at the root have no menu path; the device type takes its place, as in
    // the key of the device weight. Deeper keys do not contain the type.
    for (const ParamDefinition *definition : model.root.definitions)
        keys << type + QLatin1Char('/') + definition->name;
    for (const ParamMenuNode *child : model.root.children)
        CollectKeys(child, child->text == QLatin1String("*") ? QStringLiteral("条目1") : child->text, keys);
    return keys;
}

QJsonObject ShippedAllJson()
{
    QFile file(ScoreEngine::RuleDirectory + QStringLiteral("all.json"));
    // A file that cannot be opened gives an empty object, and so does broken JSON. Callers have to
    // check for content, as a loop over the groups would pass without doing anything.
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Tests with their own rules write them into a TestWorkDir and create the engine afterwards; no
// Init or database is needed to look up rules. The tests named "shipped" skip WriteRules and so
// check the rule files delivered with the program, in both directions: menus without a rule and
// rules without a menu. The shares are static members of ScoreShares, so each new engine sets them
// for the whole process.
class ScoreRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void ruleLookup_data();
    void ruleLookup();
    void emptyTableGivesDefaultRule();
    void ruleFields_data();
    void ruleFields();
    void shares_data();
    void shares();
    void missingScoreRuleIsCreated();
    void workItems();
    void evaluate_data();
    void evaluate();
    void locationKey();
    void shippedRulesCoverTheMenus_data();
    void shippedRulesCoverTheMenus();
    void shippedListRuleReadsTheInstalledTree();
    void shippedWorkItemsCoverEveryTest();
    void shippedRuleGroupsAreKnownTypes();
    void fixedRatiosOfSomeKinds_data();
    void fixedRatiosOfSomeKinds();
};

void ScoreRulesTest::ruleLookup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("menuPath");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<float>("weight");

    // The exact key fits, and so do two patterns; the exact one wins whatever its place in the
    // order.
    QTest::newRow("exact key over patterns") << "device_03_hub" << "VLAN配置/10" << "VLAN ID" << "exact" << 3.0f;
    QTest::newRow("first valid pattern in key order")
        << "device_03_hub" << "VLAN配置/11" << "VLAN ID" << "any" << 1.0f;
    // No group has this name, so the group names are tried as patterns and "device_0[0-9]_.*"
    // fits.
    QTest::newRow("group found by pattern") << "device_08_route" << "硬件配置/FE0" << "IP地址" << "grouped" << 2.0f;
    // The group is found but holds nothing for FE1, so the default rule is returned, recognisable
    // by the menu "NULL" and weight 1.
    QTest::newRow("pattern group without the key") << "device_08_route" << "硬件配置/FE1" << "IP地址" << "NULL"
                                                   << 1.0f;
    // The pattern group has a rule for this very key, but the exact group ends the search even
    // though it lacks the key.
    QTest::newRow("exact group wins over pattern group")
        << "device_07_epon" << "硬件配置/FE0" << "IP地址" << "NULL" << 1.0f;
    QTest::newRow("no group") << "terminal_03_pc" << "硬件配置/FE0" << "IP地址" << "NULL" << 1.0f;
}

void ScoreRulesTest::ruleLookup()
{
    QFETCH(QString, group);
    QFETCH(QString, menuPath);
    QFETCH(QString, param);
    QFETCH(QString, menu);
    QFETCH(float, weight);
    TestWorkDir dir;
    QVERIFY(ScoreFixture::WriteRules(dir, LookupRules, "{}", "[]"));
    // No Init is called: an engine created after the files are written can answer from them.
    const ScoreEngine engine;
    const ScoreRuleItem rule = engine.GetRule(group, menuPath, param);
    QCOMPARE(rule.menu, menu);
    QCOMPARE(rule.weight, weight);
}

void ScoreRulesTest::emptyTableGivesDefaultRule()
{
    TestWorkDir dir;
    QVERIFY(ScoreFixture::WriteRules(dir, "{}", "{}", "[]"));
    const ScoreEngine engine;
    const ScoreRuleItem rule = engine.GetRule(QStringLiteral("device_01_lte"), QStringLiteral("本局信息"),
                                              QStringLiteral("移动国家码"));
    // The default rule compares for equality with weight 1, so a parameter without a rule still
    // counts.
    QCOMPARE(rule.type, 0);
    QCOMPARE(rule.weight, 1.0f);
    QCOMPARE(rule.menu, QStringLiteral("NULL"));
    QCOMPARE(rule.regular, QStringLiteral("NULL"));
    QCOMPARE(rule.isShow, -1);
    // An object without groups is a valid rule file; only a missing, empty or broken one is
    // reported.
    QVERIFY(engine.RuleFileProblem().isEmpty());
}

void ScoreRulesTest::ruleFields_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("weight");
    QTest::addColumn<int>("isShow");

    // Empty text, null and a missing isShow all mean "not given" and yield -1. A number is taken
    // as it is, and a value of another type yields 0.
    QTest::newRow("isShow empty text") << QByteArray(R"({"type": 2, "weight": 1.5, "isShow": ""})") << 2 << 1.5f << -1;
    // A rule that exists but has no weight gets 0 and does not count, unlike the default rule with
    // its weight of 1.
    QTest::newRow("isShow number") << QByteArray(R"({"isShow": 2})") << 0 << 0.0f << 2;
    QTest::newRow("isShow text") << QByteArray(R"({"isShow": "2"})") << 0 << 0.0f << 0;
    QTest::newRow("isShow missing") << QByteArray(R"({"type": 1})") << 1 << 0.0f << -1;
    QTest::newRow("isShow null") << QByteArray(R"({"isShow": null})") << 0 << 0.0f << -1;
    QTest::newRow("isShow true") << QByteArray(R"({"isShow": true})") << 0 << 0.0f << 0;
    QTest::newRow("isShow array") << QByteArray(R"({"isShow": [1]})") << 0 << 0.0f << 0;
    // Numbers written as text are not converted; "3" and "5" both end up as 0.
    QTest::newRow("mistyped type and weight") << QByteArray(R"({"type": "3", "weight": "5", "isShow": 1})") << 0
                                              << 0.0f << 1;
}

void ScoreRulesTest::ruleFields()
{
    QFETCH(QByteArray, object);
    QFETCH(int, type);
    QFETCH(float, weight);
    QFETCH(int, isShow);
    const ScoreRuleItem rule = ScoreRuleItem::FromJson(QJsonDocument::fromJson(object).object());
    QCOMPARE(rule.type, type);
    QCOMPARE(rule.weight, weight);
    QCOMPARE(rule.isShow, isShow);
}

void ScoreRulesTest::shares_data()
{
    QTest::addColumn<QByteArray>("allJson");
    QTest::addColumn<QByteArray>("weights");
    QTest::addColumn<QList<float>>("expected"); // param, device, link, work part, device part
    QTest::addColumn<bool>("problem");

    const QByteArray example = R"({"参数": 2, "设备": 1, "连线": 1, "业务": 1})";
    // The first three shares divide by 2 + 1 + 1 = 4. The tests are weighed against the sum of all
    // four: 1 / 5 = 0.2 for them and 4 / 5 = 0.8 for the devices.
    QTest::newRow("example") << QByteArray("{}") << example << QList<float>{0.5f, 0.25f, 0.25f, 0.2f, 0.8f}
                             << false;
    QTest::newRow("no tests") << QByteArray("{}") << QByteArray(R"({"参数": 1, "设备": 1, "连线": 2})")
                              << QList<float>{0.25f, 0.25f, 0.5f, 0.0f, 1.0f} << false;
    // The first three weights add up to 0, so their shares are 0 without a division, and the tests
    // take the whole total.
    QTest::newRow("only tests") << QByteArray("{}") << QByteArray(R"({"参数": 0, "设备": 0, "连线": 0, "业务": 5})")
                                << QList<float>{0.0f, 0.0f, 0.0f, 1.0f, 0.0f} << false;
    // Text and booleans count as 0. With no weight at all the device part is 1 and the tests part
    // 0.
    QTest::newRow("weights not numbers") << QByteArray("{}") << QByteArray(R"({"参数": "2", "业务": true})")
                                         << QList<float>{0.0f, 0.0f, 0.0f, 0.0f, 1.0f} << false;
    // A problem with all.json is reported but does not touch the shares, which come from
    // ScoreRule.json.
    QTest::newRow("all.json missing") << QByteArray() << example << QList<float>{0.5f, 0.25f, 0.25f, 0.2f, 0.8f}
                                      << true;
    // QByteArray("") is empty but not null, so this file exists without content, unlike the one in
    // the row before.
    QTest::newRow("all.json empty") << QByteArray("") << example << QList<float>{0.5f, 0.25f, 0.25f, 0.2f, 0.8f}
                                    << true;
    QTest::newRow("all.json broken") << QByteArray("{\"device_01_lte\": {") << example
                                     << QList<float>{0.5f, 0.25f, 0.25f, 0.2f, 0.8f} << true;
}

void ScoreRulesTest::shares()
{
    QFETCH(QByteArray, allJson);
    QFETCH(QByteArray, weights);
    QFETCH(QList<float>, expected);
    QFETCH(bool, problem);
    TestWorkDir dir;
    QVERIFY(ScoreFixture::WriteRules(dir, allJson, weights, "[]"));
    // Creating the engine is what fills the static shares, so this has to come before the list
    // below is built.
    const ScoreEngine engine;
    const QList<float> shares = {ScoreShares::paramShare, ScoreShares::deviceShare, ScoreShares::linkShare,
                                 ScoreShares::workPartWeight, ScoreShares::devicePartWeight};
    for (int i = 0; i < shares.size(); ++i)
        QVERIFY2(qAbs(shares.at(i) - expected.at(i)) < 1e-6f, qPrintable(QString::number(i)));
    QCOMPARE(!engine.RuleFileProblem().isEmpty(), problem);
}

void ScoreRulesTest::missingScoreRuleIsCreated()
{
    TestWorkDir dir;
    QVERIFY(ScoreFixture::WriteRules(dir, "{}", QByteArray(), "[]"));
    const ScoreEngine engine;
    // The null byte array left the file out, so it can only have been created by the engine.
    QVERIFY(QFile::exists(ScoreEngine::RuleDirectory + QStringLiteral("ScoreRule.json")));
    // The created file gives no category any weight. That is a valid state with a total of 0, not
    // an error.
    QCOMPARE(engine.CategoryWeights(), (QList<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    QCOMPARE(ScoreShares::paramShare, 0.0f);
    QCOMPARE(ScoreShares::devicePartWeight, 1.0f);
}

void ScoreRulesTest::workItems()
{
    TestWorkDir dir;
    const QByteArray work = R"([
      {"id": 7, "weight": 1.5, "data": [
        {"deviceType": "terminal_03_pc", "isTerm": 0, "showMenu": ["硬件配置", "网卡0"]},
        {"deviceType": "device_03_hub", "isTerm": 1},
        {"deviceType": "terminal_03_pc"}]},
      {"id": 8, "weight": 2}
    ])";
    QVERIFY(ScoreFixture::WriteRules(dir, "{}", "{}", work));
    // A temporary engine is enough, and a new one is created for each version of the file below.
    const QList<WorkItem> items = ScoreEngine().WorkItems();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id, 7);
    QCOMPARE(items.at(0).weight, 1.5f);
    QCOMPARE(items.at(0).nodes.size(), 3);
    QCOMPARE(items.at(0).nodes.at(0).showMenu, (QStringList{QStringLiteral("硬件配置"), QStringLiteral("网卡0")}));
    QCOMPARE(items.at(0).nodes.at(1).isTerm, 1);
    // The third node has no isTerm, which is read as 0.
    QCOMPARE(items.at(0).nodes.at(2).isTerm, 0);
    // An item without "data" is kept with an empty node list; whether it can be tested is decided
    // later.
    QVERIFY(items.at(1).nodes.isEmpty());

    // A single object in place of the list is not taken as a list of one, and a truncated file
    // gives no items either.
    QVERIFY(ScoreFixture::WriteRules(dir, "{}", "{}", R"({"id": 1})"));
    QVERIFY(ScoreEngine().WorkItems().isEmpty());
    QVERIFY(ScoreFixture::WriteRules(dir, "{}", "{}", "[{\"id\": "));
    QVERIFY(ScoreEngine().WorkItems().isEmpty());
}

void ScoreRulesTest::evaluate_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("weight");
    QTest::addColumn<QString>("regular");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<float>("expected");

    // A plain literal is stored by QtTest as a QString, which is what the three text columns need.
    // Type 3 has no row here because it reads the installed parameter tree, which Evaluate does
    // not receive.
    QTest::newRow("equal after trimming") << 0 << 2.0f << "" << "10" << " 10" << 2.0f;
    QTest::newRow("equal Chinese values") << 0 << 1.0f << "" << "主用" << "主用 " << 1.0f;
    QTest::newRow("different Chinese values") << 0 << 1.0f << "" << "主用" << "备用" << 0.0f;
    // Values that are empty after trimming are equal, so leaving an unset parameter unset earns
    // the full weight.
    QTest::newRow("both empty") << 0 << 1.5f << "" << "" << "  " << 1.5f;
    // Type -1 accepts anything, but not a value where the reference has none. The next row shows
    // the opposite case: a missing value still earns the full weight.
    QTest::newRow("empty reference, any type") << -1 << 1.0f << "" << "" << "调度台" << 0.0f;
    QTest::newRow("full weight") << -1 << 1.0f << "" << "调度台" << "" << 1.0f;
    // Three of four characters agree, so the score is 2 x 3/4 = 1.5.
    QTest::newRow("similar value") << 1 << 2.0f << "" << "调度台一" << "调度台二" << 1.5f;
    QTest::newRow("nothing alike") << 1 << 2.0f << "" << "abc" << "xyz" << 0.0f;
    // Type 2 checks the installed value against the pattern and ignores what the reference holds.
    QTest::newRow("pattern matches") << 2 << 1.0f << "[0-9]{4}" << "任意" << "8001" << 1.0f;
    // Four of the five digits would fit, but a partial match earns nothing.
    QTest::newRow("pattern must match whole") << 2 << 1.0f << "[0-9]{4}" << "任意" << "80011" << 0.0f;
    // A pattern that cannot be compiled gives the full weight, so a mistake in the rule file is
    // not charged to the student.
    QTest::newRow("invalid pattern") << 2 << 1.0f << "(" << "号码" << "8001" << 1.0f;
    QTest::newRow("unknown type") << 4 << 1.0f << "" << "a" << "a" << 0.0f;
    QTest::newRow("weight zero") << 0 << 0.0f << "" << "a" << "a" << 0.0f;
    // A negative weight gives 0 and never lowers a score, even for a type that accepts anything.
    QTest::newRow("negative weight") << -1 << -2.0f << "" << "a" << "a" << 0.0f;
}

void ScoreRulesTest::evaluate()
{
    QFETCH(int, type);
    QFETCH(float, weight);
    QFETCH(QString, regular);
    QFETCH(QString, reference);
    QFETCH(QString, installed);
    QFETCH(float, expected);
    ScoreRuleItem rule;
    rule.type = type;
    rule.weight = weight;
    rule.regular = regular;
    // For floats QCOMPARE allows a small relative difference, which shrinks to nothing where 0 is
    // expected.
    QCOMPARE(rule.Evaluate(reference, installed), expected);
}

void ScoreRulesTest::locationKey()
{
    // The expected texts are fixed, so a change in how the three names are combined or encoded
    // shows up here. Three empty names still give a key of full length.
    QCOMPARE(ScoreEngine::LocationKey(QStringLiteral("1号楼"), QStringLiteral("通信机房"), QStringLiteral("A区")),
             QStringLiteral("9fccb87d1d03704627f1b87ef1596194"));
    QCOMPARE(ScoreEngine::LocationKey(QString(), QString(), QString()),
             QStringLiteral("18f05aeddc212b523b40818fa2b87b33"));
}

void ScoreRulesTest::shippedRulesCoverTheMenus_data()
{
    QTest::addColumn<QString>("type");
    // One row for each known device type, so a type newly added to the table fails until it has
    // rules.
    for (const DeviceTypeEntry &entry : DeviceTypeTable)
        QTest::newRow(qPrintable(entry.typeKey)) << entry.typeKey;
}

void ScoreRulesTest::shippedRulesCoverTheMenus()
{
    QFETCH(QString, type);
    TestWorkDir dir;
    const ScoreEngine engine;
    QVERIFY(engine.RuleFileProblem().isEmpty());
    const QStringList menuKeys = ShippedMenuKeys(type);
    // Without this check a type whose menu yields no keys would pass the loop below unnoticed.
    QVERIFY(!menuKeys.isEmpty());
    for (const QString &key : menuKeys) {
        // Splits at the last slash: "VLAN配置/条目1/VLAN ID" becomes the path "VLAN配置/条目1" and the
        // name "VLAN ID".
        const int slash = key.lastIndexOf(QLatin1Char('/'));
        const ScoreRuleItem rule = engine.GetRule(type, key.left(slash), key.mid(slash + 1));
        // The menu "NULL" marks the default rule, so it means that neither an exact key nor a
        // pattern was found.
        QVERIFY2(rule.menu != QLatin1String("NULL"), qPrintable(QStringLiteral("no rule for ") + key));
    }
    const QJsonObject group = ShippedAllJson().value(type).toObject();
    for (auto it = group.constBegin(); it != group.constEnd(); ++it) {
        const ScoreRuleItem rule = ScoreRuleItem::FromJson(it.value().toObject());
        // The device weight belongs to no menu entry and would be reported as a dead rule. It only
        // has to be positive, as a weight of 0 would take the device out of the total.
        if (it.key() == type + QLatin1Char('/') + ScoreEngine::DeviceWeightName) {
            QVERIFY(rule.weight > 0.0f);
            continue;
        }
        const QRegExp pattern(it.key(), Qt::CaseSensitive, QRegExp::RegExp);
        // The plain comparison comes first because a key is not always a pattern for itself:
        // "a(b)" as a pattern matches "ab" but not "a(b)".
        bool resolves = menuKeys.contains(it.key());
        for (int i = 0; !resolves && pattern.isValid() && i < menuKeys.size(); ++i)
            resolves = pattern.exactMatch(menuKeys.at(i));
        QVERIFY2(resolves, qPrintable(QStringLiteral("dead rule ") + it.key()));
        // An invalid pattern would give every value the full weight without any message, so it has
        // to be found here.
        if (rule.type == 2)
            QVERIFY(QRegExp(rule.regular, Qt::CaseSensitive, QRegExp::RegExp).isValid());
        if (rule.type == 3)
            QVERIFY2(rule.regular.startsWith(QLatin1String("FROM_VALUE_LIST{DEV.")), qPrintable(it.key()));
        // A shipped rule is shown exactly when it counts.
        QCOMPARE(rule.isShow, rule.weight > 0.0f ? 1 : 0);
    }
    // This also fails when all.json could not be read, a case in which the loop above has nothing
    // to go through.
    QVERIFY(group.contains(type + QLatin1Char('/') + ScoreEngine::DeviceWeightName));
}

void ScoreRulesTest::shippedListRuleReadsTheInstalledTree()
{
    TestWorkDir dir;
    const ScoreEngine engine;
    const QString type = QStringLiteral("device_03_hub");
    ParamNode root;
    root.name = type;
    // The tree is built from the top down, and each path starts with the type because that is the
    // name of the root.
    root.AddChild(type, QStringLiteral("VLAN配置"));
    for (const QString &entry : {QStringLiteral("1"), QStringLiteral("2")})
        root.AddChild(type + QStringLiteral(".VLAN配置"), entry);
    root.SetParamByPath(type + QStringLiteral(".VLAN配置.1"), QStringLiteral("VLAN ID"), QStringLiteral("10"));
    root.SetParamByPath(type + QStringLiteral(".VLAN配置.2"), QStringLiteral("VLAN ID"), QStringLiteral("20"));
    // The installed tree has no entry 7. The entry number of the reference does not matter, since
    // the rule searches all VLAN entries.
    const ScoreRuleItem rule = engine.GetRule(type, QStringLiteral("VLAN配置/7"), QStringLiteral("VLAN ID"));
    QCOMPARE(rule.type, 3);
    // The installed value is passed as empty, so the points can only come from the tree: 20 is
    // found in its second entry and 30 in none.
    QCOMPARE(engine.ScoreParam(rule, QStringLiteral("20"), QString(), &root), rule.weight);
    QCOMPARE(engine.ScoreParam(rule, QStringLiteral("30"), QString(), &root), 0.0f);
}

void ScoreRulesTest::shippedWorkItemsCoverEveryTest()
{
    TestWorkDir dir;
    const QList<WorkItem> items = ScoreEngine().WorkItems();
    QSet<QString> ends;
    QSet<int> ids;
    for (const WorkItem &item : items) {
        // Two ends and at least one inner node; a template without an inner node is left out of
        // the tests.
        QVERIFY(item.nodes.size() >= 3);
        QVERIFY(item.weight > 0.0f);
        // Stored results carry the id of their item, so two items with one id could not be told
        // apart.
        QVERIFY(!ids.contains(item.id));
        ids << item.id;
        for (const WorkNode &node : item.nodes)
            QVERIFY2(IsExactTypeKey(node.deviceType), qPrintable(node.deviceType));
        // The pair keeps the order of the template; one written the other way round would not
        // count for the list below.
        ends << item.nodes.first().deviceType + QLatin1Char('-') + item.nodes.last().deviceType;
    }
    for (const char *pair : {"terminal_02_dd-terminal_02_dd", "terminal_01_cir-terminal_02_dd",
                             "terminal_01_cir-terminal_01_cir", "terminal_03_pc-terminal_03_pc",
                             "terminal_05_pad-terminal_05_pad"})
        QVERIFY2(ends.contains(QString::fromLatin1(pair)), pair);
}

void ScoreRulesTest::shippedRuleGroupsAreKnownTypes()
{
    TestWorkDir dir;
    const QJsonObject rules = ShippedAllJson();
    // The loop accepts any known name and would not notice a missing group or an empty file; the
    // count does.
    QCOMPARE(rules.size(), DeviceTypeCount);
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        const QString group = it.key();
        // Besides the exact types, the exchange and the example group are allowed, though neither
        // need be an exact type key.
        QVERIFY2(IsExactTypeKey(group) || group == PbxTypeKey() || group == ExampleRuleGroup(), qPrintable(group));
    }
}

// A private branch exchange scores in full whatever its sub-scores, a CIR has its placement
// matched; other kinds keep their sub-scores.
void ScoreRulesTest::fixedRatiosOfSomeKinds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<float>>("ratios");
    QTest::addColumn<float>("total");

    // The ratios are in the order link, parameters, placement. The test sets 0.2 and 0.4, which an
    // exchange overwrites with 1.
    QTest::newRow("exchange") << PbxTypeKey() << QList<float>{1.0f, 1.0f, 1.0f} << 1.0f;
    // A key that continues after the exchange type is treated as an exchange as well.
    QTest::newRow("numbered exchange") << PbxTypeKey() + QStringLiteral("2") << QList<float>{1.0f, 1.0f, 1.0f}
                                       << 1.0f;
    // 0.25 x 0.2 + 0.5 x 0.4 + 0.25 x 1 = 0.5; without the fixed placement it would be 0.25, as
    // for the PC below.
    QTest::newRow("CIR") << TypeKey(RowCir) << QList<float>{0.2f, 0.4f, 1.0f} << 0.5f;
    QTest::newRow("PC") << TypeKey(RowPc) << QList<float>{0.2f, 0.4f, 0.0f} << 0.25f;
    QTest::newRow("example group is no exchange") << ExampleRuleGroup() << QList<float>{0.2f, 0.4f, 0.0f} << 0.25f;
}

void ScoreRulesTest::fixedRatiosOfSomeKinds()
{
    QFETCH(QString, type);
    QFETCH(QList<float>, ratios);
    QFETCH(float, total);
    // No engine is created here, so the static shares are set by hand; they add up to 1.
    ScoreShares::linkShare = 0.25f;
    ScoreShares::paramShare = 0.5f;
    ScoreShares::deviceShare = 0.25f;
    ScoreEntry entry = ScoreEntry::Placeholder(QStringLiteral("device"));
    entry.device->device_type = type;
    entry.score->linkRatio = 0.2f;
    entry.score->paramRatio = 0.4f;
    // ComputeScore also writes the fixed ratios and the total back into the entry, which the
    // checks below read.
    const float computed = entry.ComputeScore();
    // The shares are reset before the first check, because a failing QCOMPARE returns at once and
    // would leave them set for later tests.
    ScoreShares::Reset();
    QCOMPARE((QList<float>{entry.score->linkRatio, entry.score->paramRatio, entry.score->sceneMatch}), ratios);
    QCOMPARE(computed, total);
    QCOMPARE(entry.score->total, total);
}

QTEST_GUILESS_MAIN(ScoreRulesTest)
#include "tst_scorerules.moc"
