/*
 * Checks how alarm rules are parsed from text and evaluated on a parameter tree. A rule is a line
 * of fields separated by $, whose first field is a condition built from keywords, paths and values
 * and whose fifth is the alarm text. Some tests parse a single piece and inspect its fields,
 * others evaluate whole rules and compare the alarms, and the last ones load rule groups from a
 * configuration file. The trees come from the shared builders, and each evaluation appends alarms
 * to a list that the test has to delete.
 */
#include "tessaran/model/AlarmRule.h"
#include "tessaran/model/AlarmRuleSet.h"
#include "tessaran/model/ParamNode.h"
#include "tests/params/ParamTestTrees.h"
#include "tessaran/model/RuleCondition.h"
#include "tessaran/model/RulePath.h"
#include "tessaran/model/RuleValue.h"
#include "tests/support/TestWorkDir.h"

#include <QRegularExpression>
#include <QScopedPointer>
#include <QtTest>

using namespace tessaran;

// Qt Test runs the private slots as test functions and pairs each one with the slot of the same
// name ending in _data, which supplies its rows. Both names must change together, or the test
// loses its data.
class TestAlarmRules : public QObject
{
    Q_OBJECT

private slots:
    void ruleRaises_data();
    void ruleRaises();
    void resultCarriesRuleFields();
    void nullRootOrListDoesNothing();
    void shortRuleNeverFires_data();
    void shortRuleNeverFires();
    void parseSplitsNestedHashes();
    void keywordTable();
    void pathParse_data();
    void pathParse();
    void valueParse();
    void valueDescription();
    void ruleSetReadsFixture();
    void ruleSetCoversEveryKeyword();
    void ruleSetCounts_data();
    void ruleSetCounts();
    void missingFileGivesNoRules();
};

using Texts = QStringList;

void TestAlarmRules::ruleRaises_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("expected");

    // No board of the rich tree is of type SCU, so the second path selects nothing, while the
    // first selects B1 alone. Both carry their own braces, which is why they are inserted as %1
    // inside another pair.
    const QString luu = QStringLiteral("{THIS.硬件配置.*IF{CURRENT:板卡类型=LUU}}");
    const QString scu = QStringLiteral("{THIS.硬件配置.*IF{CURRENT:板卡类型=SCU}}");
    // Gives three values in node order: "3" from B1, "1" from B2 and an empty one from B3, which
    // lacks the parameter. Many of the rows below depend on that third, empty value.
    const QString slotList = QStringLiteral("FROM_VALUE_LIST{THIS.硬件配置.*:物理槽位号}");

    QTest::newRow("EACH worked example")
        << QStringLiteral("EACH{FROM_VALUE_LIST{%1:物理槽位号}}").arg(luu) << QStringLiteral("LUU {VALUE}") << Texts{"LUU 3"};
    QTest::newRow("EACH one alarm per value in map order")
        << QStringLiteral("EACH{%1}").arg(slotList) << QStringLiteral("槽位{VALUE}") << Texts{"槽位3", "槽位1", "槽位"};
    QTest::newRow("EACH replaces every {VALUE}")
        << QStringLiteral("EACH{%1}").arg(slotList) << QStringLiteral("{VALUE}-{VALUE}") << Texts{"3-3", "1-1", "-"};
    QTest::newRow("EACH over nothing raises nothing")
        << QStringLiteral("EACH{FROM_VALUE_LIST{%1:物理槽位号}}").arg(scu) << QStringLiteral("x") << Texts{};
    QTest::newRow("EACH of a literal")
        << QStringLiteral("EACH{固定}") << QStringLiteral("值{VALUE}") << Texts{"值固定"};
    // FROM_VALUE instead of FROM_VALUE_LIST stops after the first value, so B1's slot 3 is the
    // single alarm.
    QTest::newRow("other kind yields only the first value")
        << QStringLiteral("EACH{FROM_VALUE{THIS.硬件配置.*:物理槽位号}}") << QStringLiteral("{VALUE}") << Texts{"3"};
    // With no values there is nothing to put in for {VALUE}, so the placeholder stays in the alarm
    // text.
    QTest::newRow("NOT_EXIST with nothing selected")
        << QStringLiteral("NOT_EXIST{FROM_VALUE_LIST{%1:物理槽位号}}").arg(scu) << QStringLiteral("缺少SCU {VALUE}")
        << Texts{"缺少SCU {VALUE}"};
    QTest::newRow("NOT_EXIST with something selected")
        << QStringLiteral("NOT_EXIST{FROM_VALUE_LIST{%1:物理槽位号}}").arg(luu) << QStringLiteral("x") << Texts{};
    QTest::newRow("EXIST raises one alarm and keeps {VALUE}")
        << QStringLiteral("EXIST{%1}").arg(slotList) << QStringLiteral("有板卡{VALUE}") << Texts{"有板卡{VALUE}"};
    QTest::newRow("EXIST with nothing selected")
        << QStringLiteral("EXIST{FROM_VALUE_LIST{%1:物理槽位号}}").arg(scu) << QStringLiteral("x") << Texts{};
    // The text begins with the keyword EXIST, but the next character is a letter and not a brace,
    // so the condition must not be run as EXIST.
    QTest::newRow("keyword followed by letters is unknown")
        << QStringLiteral("EXISTS{%1}").arg(slotList) << QStringLiteral("x") << Texts{};
    QTest::newRow("keyword without brace")
        << QStringLiteral("EXIST") << QStringLiteral("x") << Texts{};
    QTest::newRow("IP_FORMATE on a bad address")
        << QStringLiteral("IP_FORMATE{FROM_VALUE_LIST{THIS.设备信息:IP地址}}") << QStringLiteral("IP错误") << Texts{"IP错误"};
    QTest::newRow("IP_FORMATE on a good address")
        << QStringLiteral("IP_FORMATE{FROM_VALUE_LIST{THIS.设备信息:网关}}") << QStringLiteral("IP错误") << Texts{};
    // A missing parameter on an existing node still gives one empty value, and that fails as an
    // address. The next row differs: U1 has no children, so there is no value at all to check and
    // no alarm.
    QTest::newRow("IP_FORMATE on a missing parameter")
        << QStringLiteral("IP_FORMATE{FROM_VALUE_LIST{THIS.设备信息:无}}") << QStringLiteral("IP错误") << Texts{"IP错误"};
    QTest::newRow("IP_FORMATE with no value")
        << QStringLiteral("IP_FORMATE{FROM_VALUE_LIST{THIS.用户配置.U1.*:x}}") << QStringLiteral("IP错误") << Texts{};
    // The whole text has to be an address; a valid beginning is not enough.
    QTest::newRow("IP_FORMATE literal with trailing text")
        << QStringLiteral("IP_FORMATE{10.0.0.1x}") << QStringLiteral("IP错误") << Texts{"IP错误"};
    QTest::newRow("NETMARK_FORMATE on a good mask")
        << QStringLiteral("NETMARK_FORMATE{FROM_VALUE_LIST{THIS.设备信息:子网掩码}}") << QStringLiteral("掩码错误") << Texts{};
    QTest::newRow("NETMARK_FORMATE on a bad mask")
        << QStringLiteral("NETMARK_FORMATE{FROM_VALUE_LIST{THIS.设备信息:错误掩码}}") << QStringLiteral("掩码错误")
        << Texts{"掩码错误"};
    QTest::newRow("EQUAL on equal texts")
        << QStringLiteral("EQUAL{FROM_VALUE_LIST{THIS.硬件配置.B1:物理槽位号}#3}") << QStringLiteral("相等") << Texts{"相等"};
    // As numbers 1 and 01 would be equal, so this row shows that EQUAL compares text. BIG further
    // down does read 01 as the number 1.
    QTest::newRow("EQUAL compares texts exactly")
        << QStringLiteral("EQUAL{1#01}") << QStringLiteral("相等") << Texts{};
    QTest::newRow("EQUAL with one argument")
        << QStringLiteral("EQUAL{1}") << QStringLiteral("相等") << Texts{};
    // The right side is an empty text and the left side yields no value; having no value must not
    // count as equal to empty.
    QTest::newRow("EQUAL when one side yields nothing")
        << QStringLiteral("EQUAL{FROM_VALUE_LIST{%1:物理槽位号}#}").arg(scu) << QStringLiteral("相等") << Texts{};
    QTest::newRow("BIG reads decimals")
        << QStringLiteral("BIG{01#0}") << QStringLiteral("大") << Texts{"大"};
    // "abc" counts as 0, and 0 is greater than -1, so the alarm is raised.
    QTest::newRow("BIG not a number reads 0")
        << QStringLiteral("BIG{abc#-1}") << QStringLiteral("大") << Texts{"大"};
    // Three boards are counted, B3 included, and 3 is greater than 2. The next row asks whether 3
    // is less than 2 and stays silent.
    QTest::newRow("BIG with COUNT keeps {VALUE}")
        << QStringLiteral("BIG{COUNT{%1}#2}").arg(slotList) << QStringLiteral("板卡过多{VALUE}") << Texts{"板卡过多{VALUE}"};
    QTest::newRow("SMALL with COUNT")
        << QStringLiteral("SMALL{COUNT{%1}#2}").arg(slotList) << QStringLiteral("少") << Texts{};
    QTest::newRow("SMALL holds")
        << QStringLiteral("SMALL{FROM_VALUE_LIST{THIS.硬件配置.B2:物理槽位号}#2}") << QStringLiteral("少") << Texts{"少"};
    QTest::newRow("COUNT alone raises the count")
        << QStringLiteral("COUNT{%1}").arg(slotList) << QStringLiteral("数量{VALUE}") << Texts{"数量3"};
    // Unlike EACH, COUNT over nothing still raises an alarm, with 0 as its value.
    QTest::newRow("COUNT alone of nothing")
        << QStringLiteral("COUNT{FROM_VALUE_LIST{%1:物理槽位号}}").arg(scu) << QStringLiteral("数量{VALUE}") << Texts{"数量0"};
    QTest::newRow("DUPLICATE finds a repeated number")
        << QStringLiteral("DUPLICATE{FROM_VALUE_LIST{THIS.用户配置.*:号码}}") << QStringLiteral("号码重复") << Texts{"号码重复"};
    QTest::newRow("DUPLICATE without repeats")
        << QStringLiteral("DUPLICATE{%1}").arg(slotList) << QStringLiteral("号码重复") << Texts{};
    QTest::newRow("SUM alone never raises")
        << QStringLiteral("SUM{%1}").arg(slotList) << QStringLiteral("和{VALUE}") << Texts{};
    // The slots add up to 3 + 1 = 4, with B3's empty value adding nothing, and 4 is greater than
    // 3. SUM needs such an outer keyword; the row above shows that it raises nothing by itself.
    QTest::newRow("SUM inside BIG")
        << QStringLiteral("BIG{SUM{%1}#3}").arg(slotList) << QStringLiteral("和过大") << Texts{"和过大"};
    QTest::newRow("EACH of SUM takes the sum")
        << QStringLiteral("EACH{SUM{%1}}").arg(slotList) << QStringLiteral("和{VALUE}") << Texts{"和4"};
    // The split at # ignores nesting, so the argument is cut into "COUNT{A" and "B}". The first
    // piece counts the one literal A, which gives the single alarm 1.
    QTest::newRow("# inside nested braces splits too")
        << QStringLiteral("EACH{COUNT{A#B}}") << QStringLiteral("{VALUE}") << Texts{"1"};
    // The pieces are "COUNT{A", "B}" and "2", so the count 1 is compared with "B}" and not with 2.
    QTest::newRow("nested split changes the comparison")
        << QStringLiteral("EQUAL{COUNT{A#B}#2}") << QStringLiteral("x") << Texts{};
    // THIS in the condition refers to the device and not to the board being tested. The mode of
    // 设备信息 is 主用, so the condition holds for all three boards, and NODE_NAME yields their names in
    // place of a parameter.
    QTest::newRow("THIS inside a condition is the device root")
        << QStringLiteral("EACH{FROM_VALUE_LIST{{THIS.硬件配置.*IF{THIS.设备信息:模式=主用}}:NODE_NAME}}")
        << QStringLiteral("{VALUE}") << Texts{"B1", "B2", "B3"};
    // The second segment continues from what the first one selected: B1 is the LUU board, and of
    // its children G1 (11) and G2 (12) the condition keeps G2.
    QTest::newRow("two conditional segments")
        << QStringLiteral("EACH{FROM_VALUE_LIST{%1{.*IF{CURRENT:用户号码=12}}:NODE_NAME}}").arg(luu)
        << QStringLiteral("{VALUE}") << Texts{"G2"};
    QTest::newRow("first segment selects nothing")
        << QStringLiteral("EACH{FROM_VALUE_LIST{%1{.*IF{CURRENT:用户号码=12}}:NODE_NAME}}").arg(scu)
        << QStringLiteral("{VALUE}") << Texts{};
    QTest::newRow("plain last segment")
        << QStringLiteral("EACH{FROM_VALUE_LIST{%1.G1:用户号码}}").arg(luu) << QStringLiteral("{VALUE}") << Texts{"11"};
    // A plain path to a missing node gives one empty value, whereas a wildcard or condition that
    // matches nothing gives none. The square brackets make the empty value visible.
    QTest::newRow("plain segment naming a missing node yields one empty value")
        << QStringLiteral("EACH{FROM_VALUE_LIST{THIS.无此节点:x}}") << QStringLiteral("[{VALUE}]") << Texts{"[]"};
    QTest::newRow("THIS as the whole path")
        << QStringLiteral("EACH{FROM_VALUE_LIST{THIS:NODE_NAME}}") << QStringLiteral("{VALUE}") << Texts{"D"};
    // A condition without a keyword is a plain value, and that value raises the alarm by itself.
    QTest::newRow("value node alone holds")
        << QStringLiteral("文字") << QStringLiteral("{VALUE}") << Texts{"文字"};
    // The closing braces are missing, and evaluation still has to finish. It gives three alarms
    // with empty text instead of the slots 3 and 1.
    QTest::newRow("unbalanced braces do not crash")
        << QStringLiteral("EACH{FROM_VALUE_LIST{THIS.硬件配置.*:物理槽位号") << QStringLiteral("{VALUE}")
        << Texts{"", "", ""};
}

void TestAlarmRules::ruleRaises()
{
    QFETCH(QString, condition);
    QFETCH(QString, cause);
    QFETCH(QStringList, expected);
    QScopedPointer<ParamNode> root(MakeRichTree());
    AlarmRule rule;
    // Joined with $, the five parts form a complete rule, so neither the condition nor the cause
    // of a row may contain a $.
    rule.Parse(QStringList{condition, QStringLiteral("1"), QStringLiteral("重要告警"), QStringLiteral("硬件配置"), cause}
                   .join(QLatin1Char('$')));
    QList<AlarmResult *> results;
    rule.Evaluate(root.data(), &results);
    QStringList texts;
    for (AlarmResult *result : qAsConst(results))
        texts.append(result->text);
    // The texts are copied out and the alarms deleted before the comparison, because a failing
    // QCOMPARE returns from the function at once.
    qDeleteAll(results);
    QCOMPARE(texts, expected);
}

void TestAlarmRules::resultCarriesRuleFields()
{
    QScopedPointer<ParamNode> root(MakeBoardTree());
    AlarmRule rule;
    // The sixth field is extra and must not end up in the cause. The literal 1 counts as an
    // existing value, so the rule fires on any tree.
    rule.Parse(QStringLiteral("EXIST{1}$7$严重告警$设备信息$原因$多余字段"));
    QCOMPARE(rule.cause, QStringLiteral("原因"));
    QList<AlarmResult *> results;
    rule.Evaluate(root.data(), &results);
    // The size is checked first because first() must not be called on an empty list.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first()->number, QStringLiteral("7"));
    QCOMPARE(results.first()->level, QStringLiteral("严重告警"));
    QCOMPARE(results.first()->source, QStringLiteral("设备信息"));
    QCOMPARE(results.first()->text, QStringLiteral("原因"));
    // The time has the form 2024-01-31 12:00:00 followed by a space and one more token without
    // spaces.
    const QRegularExpression timeForm(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+$"));
    QVERIFY2(timeForm.match(results.first()->time).hasMatch(), qPrintable(results.first()->time));
    qDeleteAll(results);
}

void TestAlarmRules::nullRootOrListDoesNothing()
{
    QScopedPointer<ParamNode> root(MakeBoardTree());
    AlarmRule rule;
    // This rule fires when it gets a real tree and list, so an empty result can come from the null
    // root alone.
    rule.Parse(QStringLiteral("EXIST{1}$1$2$3$4"));
    QList<AlarmResult *> results;
    rule.Evaluate(nullptr, &results);
    QVERIFY(results.isEmpty());
    rule.Evaluate(root.data(), nullptr);
    // The list starts with one entry, so the final comparison shows that a null root neither adds
    // to it nor clears it.
    QStringList values{QStringLiteral("a")};
    RuleValue value;
    value.Parse(QStringLiteral("literal"));
    value.Evaluate(QString(), nullptr, &values);
    value.Evaluate(QString(), root.data(), nullptr);
    QCOMPARE(values, Texts{"a"});
}

// Rules with fewer than five fields. EXIST{1} and the bare value would both raise an alarm in a
// complete rule, so silence here comes from the missing fields.
void TestAlarmRules::shortRuleNeverFires_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("four fields") << QStringLiteral("EXIST{1}$1$2$3");
    QTest::newRow("condition only") << QStringLiteral("EXIST{1}");
    QTest::newRow("empty") << QString();
    QTest::newRow("value condition, four fields") << QStringLiteral("文字$1$2$3");
}

void TestAlarmRules::shortRuleNeverFires()
{
    QFETCH(QString, text);
    QScopedPointer<ParamNode> root(MakeBoardTree());
    AlarmRule rule;
    rule.Parse(text);
    // A short rule leaves its fields empty instead of keeping the ones that were present, such as
    // the number 1 in the first row.
    QVERIFY(rule.number.isEmpty());
    QVERIFY(rule.cause.isEmpty());
    QList<AlarmResult *> results;
    rule.Evaluate(root.data(), &results);
    QVERIFY(results.isEmpty());
}

void TestAlarmRules::parseSplitsNestedHashes()
{
    RuleCondition condition;
    // The inner COUNT holds no #, so the split gives exactly the two intended arguments.
    condition.Parse(QStringLiteral("BIG{COUNT{FROM_VALUE_LIST{THIS.硬件配置.*:物理槽位号}}#2}"));
    QVERIFY(condition.isKeyword);
    QCOMPARE(condition.keyword, QStringLiteral("BIG"));
    QCOMPARE(condition.arguments.size(), 2);
    QCOMPARE(condition.arguments.at(0)->keyword, QStringLiteral("COUNT"));
    QVERIFY(!condition.arguments.at(1)->isKeyword);
    QCOMPARE(condition.arguments.at(1)->operand.value, QStringLiteral("2"));

    RuleCondition split;
    // Here the inner # splits as well: the argument text "SUM{5#9}#14" becomes "SUM{5", "9}" and
    // "14", and the stray brace stays in the second piece.
    split.Parse(QStringLiteral("EQUAL{SUM{5#9}#14}"));
    QCOMPARE(split.arguments.size(), 3);
    QCOMPARE(split.arguments.at(0)->keyword, QStringLiteral("SUM"));
    QCOMPARE(split.arguments.at(1)->operand.value, QStringLiteral("9}"));
}

void TestAlarmRules::keywordTable()
{
    RuleCondition condition;
    // The comparison covers the order of the table as well as its content, so adding or moving a
    // keyword means updating this list.
    QCOMPARE(condition.keywords,
             (Texts{"NOT_EXIST", "EACH", "IP_FORMATE", "NETMARK_FORMATE", "EQUAL", "BIG", "SMALL", "COUNT",
                    "DUPLICATE", "SUM", "EXIST"}));
    // StartsWithKeyword tests the beginning of the text alone, so EXISTS{ passes here although a
    // rule using it raises nothing. Leading spaces and lower case are refused.
    QVERIFY(condition.StartsWithKeyword(QStringLiteral("EXISTS{")));
    QVERIFY(!condition.StartsWithKeyword(QStringLiteral(" EXIST{")));
    QVERIFY(!condition.StartsWithKeyword(QStringLiteral("exist{")));
}

// The two expected lists run in parallel: the condition at an index belongs to the segment at the
// same index, and a segment without IF has an empty condition. Even an empty path gives one
// segment, so the lists have at least one entry.
void TestAlarmRules::pathParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QStringList>("conditions");
    QTest::newRow("plain") << QStringLiteral("THIS.硬件配置.*") << Texts{"THIS.硬件配置.*"} << Texts{""};
    QTest::newRow("one conditional segment")
        << QStringLiteral("{THIS.硬件配置.*IF{CURRENT:板卡类型=LUU}}") << Texts{"THIS.硬件配置.*"}
        << Texts{"CURRENT:板卡类型=LUU"};
    QTest::newRow("two conditional segments")
        << QStringLiteral("{THIS.a.*IF{CURRENT:x=1}}{.*IF{CURRENT:y=2}}") << Texts{"THIS.a.*", ".*"}
        << Texts{"CURRENT:x=1", "CURRENT:y=2"};
    QTest::newRow("conditional then plain")
        << QStringLiteral("{THIS.a.*IF{CURRENT:x=1}}.端口") << Texts{"THIS.a.*", ".端口"} << Texts{"CURRENT:x=1", ""};
    QTest::newRow("IF at the start") << QStringLiteral("IF") << Texts{""} << Texts{""};
    QTest::newRow("empty") << QString() << Texts{""} << Texts{""};
}

void TestAlarmRules::pathParse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, segments);
    QFETCH(QStringList, conditions);
    RulePath path;
    path.Parse(text);
    QCOMPARE(path.node_name, segments);
    QCOMPARE(path.condition, conditions);
}

void TestAlarmRules::valueParse()
{
    RuleValue value;
    // The space between the keyword and its brace is accepted, while a leading space, as in the
    // last value of this test, turns the whole text into a literal that is kept unchanged.
    value.Parse(QStringLiteral("FROM_VALUE_LIST {{THIS.硬件配置.*IF{CURRENT:板卡类型=LUU}}:物理槽位号}"));
    QVERIFY(value.type);
    QVERIFY(value.value_list_mode);
    QCOMPARE(value.parameter_name, QStringLiteral("物理槽位号"));
    QCOMPARE(value.node_name.node_name, Texts{"THIS.硬件配置.*"});

    RuleValue other;
    // A kind other than FROM_VALUE_LIST is still looked up in the tree, but not in list mode,
    // which matches the row above that yields just the first value.
    other.Parse(QStringLiteral("FROM_ONE{THIS.a:b}"));
    QVERIFY(other.type);
    QVERIFY(!other.value_list_mode);

    RuleValue literal;
    literal.Parse(QStringLiteral(" FROM_VALUE_LIST{THIS.a:b}"));
    QVERIFY(!literal.type);
    QCOMPARE(literal.value, QStringLiteral(" FROM_VALUE_LIST{THIS.a:b}"));
}

void TestAlarmRules::valueDescription()
{
    RuleValue value;
    // The %2 in the condition has to come through unchanged. If the description were built with
    // chained QString::arg calls, it could be taken for a place marker and replaced.
    value.Parse(QStringLiteral("FROM_VALUE_LIST{{THIS.a.*IF{CURRENT:x=%2}}:b}"));
    QCOMPARE(value.Description(),
             QStringLiteral("type=1, value_list_mode=1, value=, node_name=node_name[0]=THIS.a.*, "
                            "condition[0]=CURRENT:x=%2,, parameter_name=b"));
}

void TestAlarmRules::ruleSetReadsFixture()
{
    TestWorkDir workDir;
    QVERIFY(workDir.isValid());
    // The file has to be in place before the rule set is created, as the set has its rules as soon
    // as it is constructed.
    QVERIFY(InstallParamConfig(workDir));
    AlarmRuleSet set(QStringLiteral("device_04_osn"));
    QCOMPARE(set.iniPath, workDir.path() + QStringLiteral("/Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"));
    QCOMPARE(set.rules.size(), 4);
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QList<AlarmResult *> results;
    for (const AlarmRule *rule : qAsConst(set.rules))
        rule->Evaluate(root.data(), &results);
    QStringList texts;
    for (AlarmResult *result : qAsConst(results))
        texts.append(result->number + QLatin1Char(':') + result->level + QLatin1Char(':') + result->text);
    qDeleteAll(results);
    // Four rules are loaded but three alarms are expected from the board tree. They come in rule
    // order, and the rules about missing and too many boards keep {VALUE} in their text.
    QCOMPARE(texts, (Texts{"1:重要告警:LUU 3", "2:严重告警:缺少SCU板卡 {VALUE}", "3:一般提示:板卡过多 {VALUE}"}));
}

// One rule per keyword, read from the file (UTF-8 paths and causes) and evaluated on the rich tree.
void TestAlarmRules::ruleSetCoversEveryKeyword()
{
    TestWorkDir workDir;
    QVERIFY(InstallParamConfig(workDir));
    AlarmRuleSet set(QStringLiteral("rules_keywords"));
    // Thirteen rules are read, yet eleven alarms are expected below. The list has no entry
    // numbered 9, so an added alarm shows up as a difference just as a lost one does.
    QCOMPARE(set.rules.size(), 13);
    QScopedPointer<ParamNode> root(MakeRichTree());
    QList<AlarmResult *> results;
    for (const AlarmRule *rule : qAsConst(set.rules))
        rule->Evaluate(root.data(), &results);
    QStringList texts;
    for (AlarmResult *result : qAsConst(results))
        texts.append(result->number + QLatin1Char(':') + result->text);
    qDeleteAll(results);
    QCOMPARE(texts, (Texts{"0:缺少SCU板卡", "1:LUU板卡槽位3", "2:IP地址格式错误", "3:子网掩码格式错误",
                           "4:允许类型为PCU", "5:板卡过多", "6:槽位过小", "7:用户数3", "8:用户号码重复",
                           "10:存在号码101的用户", "11:槽位和4"}));
}

void TestAlarmRules::ruleSetCounts_data()
{
    // maxRules is an upper limit and not the exact number of rules loaded; firing is the exact
    // number of alarms on the board tree.
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("maxRules");
    QTest::addColumn<int>("firing");
    QTest::newRow("count 0") << QStringLiteral("rules_zero") << 0 << 0;
    QTest::newRow("missing count") << QStringLiteral("rules_missing") << 0 << 0;
    QTest::newRow("count not a number") << QStringLiteral("rules_nan") << 0 << 0;
    QTest::newRow("missing group") << QStringLiteral("device_99_none") << 0 << 0;
    // The declared count is far larger than the number of rules present, and the set must not fill
    // up with empty rules to match it.
    QTest::newRow("count far beyond the rules") << QStringLiteral("rules_huge") << 2 << 1;
    QTest::newRow("short rule and missing rule stay silent") << QStringLiteral("rules_short") << 3 << 1;
}

void TestAlarmRules::ruleSetCounts()
{
    QFETCH(QString, group);
    QFETCH(int, maxRules);
    QFETCH(int, firing);
    TestWorkDir workDir;
    QVERIFY(InstallParamConfig(workDir));
    AlarmRuleSet set(group);
    // Loading may skip unusable rules or keep them without effect, so the size is only limited
    // from above, and the alarm count is what must match.
    QVERIFY(set.rules.size() <= maxRules);
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QList<AlarmResult *> results;
    for (const AlarmRule *rule : qAsConst(set.rules))
        rule->Evaluate(root.data(), &results);
    QCOMPARE(results.size(), firing);
    qDeleteAll(results);
}

void TestAlarmRules::missingFileGivesNoRules()
{
    TestWorkDir workDir;
    QVERIFY(workDir.isValid());
    // The working directory may already contain this file, so it is removed to make sure that the
    // rule set finds none.
    QFile::remove(workDir.filePath(QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini")));
    AlarmRuleSet set(QStringLiteral("device_04_osn"));
    QVERIFY(set.rules.isEmpty());
}

// This main creates no application object, so tests added here must not depend on an event loop or
// on widgets. The moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_APPLESS_MAIN(TestAlarmRules)
#include "tst_alarmrules.moc"
