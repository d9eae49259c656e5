/*
 * Fixes the meaning of selector expressions such as FROM_VALUE_LIST{path:parameter} and of the
 * conditions inside them. GetValueList empties the caller's list, selects paths and adds one
 * parameter value for each path; SelectNodes shows the path step alone and appends; ParamCondition
 * holds one item of an IF. Most cases run one expression on a newly built tree and compare the
 * whole list, so order and empty entries count as much as the values. Paths travel as text and are
 * looked up only when a value is read, which explains several of the less obvious results.
 */
#include "tessaran/model/ParamCondition.h"
#include "tessaran/model/ParamNode.h"
#include "tests/params/ParamTestTrees.h"

#include <QScopedPointer>
#include <QtTest>

using namespace tessaran;

class TestSelectors : public QObject
{
    Q_OBJECT

private slots:
    void valueList_data();
    void valueList();
    void workedExampleOnSmallTree();
    void nonExpressionLeavesListAlone_data();
    void nonExpressionLeavesListAlone();
    void expressionEmptiesListFirst();
    void selectNodesAppends_data();
    void selectNodesAppends();
    void wildcardNamedChildDoesNotLoop();
    void dottedChildNameReadsAsItsPath();
    void manySelectorsKeepTheirResults();
    void conditionParse_data();
    void conditionParse();
    void conditionContainsTrims();
    void conditionCopyFromAppends();
};

using Rows = QStringList;

// The expected lists follow from three boards under D.硬件配置. B1 is of type LUU in slot 3 with users
// 11 and 12, B2 is PCU in slot 1 with user 21, and B3 has neither type, slot nor children. A
// change to MakeRichTree therefore changes the rows below.
void TestSelectors::valueList_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("expected");

    // B3 has no slot but still contributes an empty string, so the values stay in step with the
    // boards.
    QTest::newRow("wildcard, one value per board")
        << QStringLiteral("FROM_VALUE_LIST{D.硬件配置.*:物理槽位号}") << Rows{"3", "1", ""};
    QTest::newRow("element 0 is never compared")
        << QStringLiteral("FROM_VALUE_LIST{this.硬件配置.*:物理槽位号}") << Rows{"3", "1", ""};
    QTest::newRow("kind word is not examined")
        << QStringLiteral("FROM_FIRST{D.硬件配置.*:物理槽位号}") << Rows{"3", "1", ""};
    QTest::newRow("CURRENT selects by the candidate's own parameter")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU}}:物理槽位号}") << Rows{"3"};
    // An item without an object applies to the start node, here D. D does not have this board
    // type, so the test fails alike for all three boards.
    QTest::newRow("without CURRENT the start node is tested")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{板卡类型=LUU}}:物理槽位号}") << Rows{};
    // The object names one fixed node, so the answer is the same for each board: all pass or none
    // does.
    QTest::newRow("absolute object passes every candidate")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{D.设备信息:模式=主用}}:物理槽位号}") << Rows{"3", "1", ""};
    QTest::newRow("space at end of object path is part of the name")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{D.设备信息 :模式=主用}}:物理槽位号}") << Rows{};
    // Without a wildcard the path is kept without a lookup, and reading a parameter from a missing
    // node gives an empty string. With a wildcard, as in the next row, there are no children to
    // list and so no values.
    QTest::newRow("missing node without wildcard gives one empty value")
        << QStringLiteral("FROM_VALUE_LIST{D.无此节点:物理槽位号}") << Rows{""};
    QTest::newRow("wildcard under missing node")
        << QStringLiteral("FROM_VALUE_LIST{D.无此节点.*:物理槽位号}") << Rows{};
    QTest::newRow("wildcard under childless node")
        << QStringLiteral("FROM_VALUE_LIST{D.硬件配置.B3.*:用户号码}") << Rows{};
    QTest::newRow("two wildcards group by child")
        << QStringLiteral("FROM_VALUE_LIST{D.硬件配置.*.*:用户号码}") << Rows{"11", "12", "21"};
    // The condition picks B1 at the first wildcard; the second wildcard then takes all of B1's
    // children unfiltered.
    QTest::newRow("condition only at the first wildcard")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.*.* IF{CURRENT:板卡类型=LUU}}:用户号码}") << Rows{"11", "12"};
    // The condition is tested on the boards, which have no user number of their own, so nothing is
    // left for the second wildcard to expand.
    QTest::newRow("second level never filtered")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.*.* IF{CURRENT:用户号码=11}}:用户号码}") << Rows{};
    QTest::newRow("NODE_NAME of selected nodes")
        << QStringLiteral("FROM_VALUE_LIST{D.硬件配置.*:NODE_NAME}") << Rows{"B1", "B2", "B3"};
    QTest::newRow("NODE_NAME inside a condition")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:NODE_NAME=B2}}:物理槽位号}") << Rows{"1"};
    QTest::newRow("AND joins items")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU AND CURRENT:物理槽位号= 3}}:NODE_NAME}")
        << Rows{"B1"};
    QTest::newRow("AND items must all hold")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU AND CURRENT:物理槽位号=1}}:NODE_NAME}")
        << Rows{};
    // The text is split at AND before the values are read. It becomes 名称=A and a second item B,
    // which has no "=" and so accepts nothing.
    QTest::newRow("AND inside a value splits the condition")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:名称=A AND B}}:NODE_NAME}") << Rows{};
    // The value ends at the second "=", so the item tests for x alone, and that is what B2
    // matches.
    QTest::newRow("= inside a value cuts it")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:备注=x=y}}:NODE_NAME}") << Rows{"B2"};
    QTest::newRow("item without = fails when its object exists")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型}}:NODE_NAME}") << Rows{};
    // A missing parameter reads as an empty string, and "=" with nothing behind it accepts exactly
    // that, so only B3 passes.
    QTest::newRow("empty value accepts a missing parameter")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=}}:NODE_NAME}") << Rows{"B3"};
    QTest::newRow("values compare trimmed")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型= LUU }}:NODE_NAME}") << Rows{"B1"};
    QTest::newRow("values compare case-sensitively")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=luu}}:NODE_NAME}") << Rows{};
    QTest::newRow("conditional selector without IF selects nothing")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.*}:物理槽位号}") << Rows{};
    // The inner expression is evaluated first and its result becomes the list of accepted values;
    // B2 passes because its type is in that list. The inner colon must not be taken for the one
    // that ends the outer selector.
    QTest::newRow("nested expression as the accepted values")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=FROM_VALUE_LIST{D.设备信息:允许类型}}}:NODE_NAME}")
        << Rows{"B2"};
    QTest::newRow("nested text not starting with FROM_ accepts nothing")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=x FROM_VALUE_LIST{D.设备信息:允许类型}}}:NODE_NAME}")
        << Rows{};
    // B1 fails because its second user is 12, and B2 because its user is 21. B3 has no children,
    // so nothing contradicts the condition and it passes.
    QTest::newRow("object with wildcard: every child must hold, none cannot fail")
        << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT.*:用户号码=11}}:NODE_NAME}") << Rows{"B3"};
    // The children come in key order, which for these names is the order of their first
    // characters' code points and not the order of creation.
    QTest::newRow("selector starting with a wildcard lists the start node's children")
        << QStringLiteral("FROM_VALUE_LIST{*:NODE_NAME}") << Rows{"用户配置", "硬件配置", "设备信息"};
    // "D" is used both as the path and as the parameter name. The path finds the root, which has
    // no parameter D, hence one empty value.
    QTest::newRow("no colon: selector and parameter are the whole text")
        << QStringLiteral("FROM_VALUE_LIST{D}") << Rows{""};
    // An empty selector selects no path at all, although an empty path given to GetParam means the
    // node itself.
    QTest::newRow("empty selector") << QStringLiteral("FROM_VALUE_LIST{:物理槽位号}") << Rows{};
    QTest::newRow("parameter name is trimmed")
        << QStringLiteral("FROM_VALUE_LIST{D.硬件配置.B1: 物理槽位号 }") << Rows{"3"};
}

void TestSelectors::valueList()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, expected);
    QScopedPointer<ParamNode> root(MakeRichTree());
    // The old entry proves that an expression replaces the list's contents and does not append to
    // them.
    QStringList values{QStringLiteral("stale")};
    root->GetValueList(expression, values);
    QCOMPARE(values, expected);
}

void TestSelectors::workedExampleOnSmallTree()
{
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QStringList values;
    root->GetValueList(QStringLiteral("FROM_VALUE_LIST{%1.硬件配置.*:物理槽位号}").arg(root->name), values);
    QCOMPARE(values, (Rows{"3", "1", ""}));
    QStringList names;
    root->GetChildNames(QStringLiteral("D.硬件配置"), names);
    // Both lists are in child order, so entry i of one belongs to entry i of the other. That holds
    // only while no condition filters the values.
    QCOMPARE(names.size(), values.size());
    root->GetValueList(QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU}}:物理槽位号}"), values);
    QCOMPARE(values, Rows{"3"});
}

// Text counts as an expression only if it begins with exactly "FROM_". Anything else leaves the
// list untouched, so entries the caller put there beforehand survive.
void TestSelectors::nonExpressionLeavesListAlone_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("leading space") << QStringLiteral(" FROM_VALUE_LIST{D.硬件配置.*:物理槽位号}");
    QTest::newRow("lower case") << QStringLiteral("from_VALUE_LIST{D.硬件配置.*:物理槽位号}");
    QTest::newRow("plain text") << QStringLiteral("LUU|PCU");
    QTest::newRow("empty") << QString();
}

void TestSelectors::nonExpressionLeavesListAlone()
{
    QFETCH(QString, expression);
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QStringList values{QStringLiteral("a"), QStringLiteral("b")};
    root->GetValueList(expression, values);
    QCOMPARE(values, (Rows{"a", "b"}));
}

void TestSelectors::expressionEmptiesListFirst()
{
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QStringList values{QStringLiteral("a")};
    // The expression is valid but selects nothing. The list must still be emptied, or old values
    // would pass for its result.
    root->GetValueList(QStringLiteral("FROM_VALUE_LIST{D.无.*:x}"), values);
    QVERIFY(values.isEmpty());
}

void TestSelectors::selectNodesAppends_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("expected");
    // A path without a wildcard is passed through as it stands: neither its existence nor the
    // condition is checked.
    QTest::newRow("plain selector kept unchanged, not looked up")
        << QStringLiteral("X.无此节点") << QString() << Rows{"old", "X.无此节点"};
    QTest::newRow("plain selector ignores the condition")
        << QStringLiteral("D.硬件配置.B2") << QStringLiteral("CURRENT:板卡类型=LUU") << Rows{"old", "D.硬件配置.B2"};
    QTest::newRow("wildcard with condition")
        << QStringLiteral("D.硬件配置.*") << QStringLiteral("CURRENT:板卡类型=PCU") << Rows{"old", "D.硬件配置.B2"};
    // The tail is appended to each board's path without a lookup, so B3.G1 is listed although B3
    // has no children.
    QTest::newRow("text after the wildcard continues each path")
        << QStringLiteral("D.硬件配置.*.G1") << QString()
        << Rows{"old", "D.硬件配置.B1.G1", "D.硬件配置.B2.G1", "D.硬件配置.B3.G1"};
    // The condition inside the braces asks for LUU and the argument for PCU. B1 in the result
    // shows that the inner one wins.
    QTest::newRow("conditional form ignores the condition passed in")
        << QStringLiteral("{D.硬件配置.* IF{CURRENT:板卡类型=LUU}}") << QStringLiteral("CURRENT:板卡类型=PCU")
        << Rows{"old", "D.硬件配置.B1"};
}

void TestSelectors::selectNodesAppends()
{
    QFETCH(QString, selector);
    QFETCH(QString, condition);
    QFETCH(QStringList, expected);
    QScopedPointer<ParamNode> root(MakeRichTree());
    QStringList paths{QStringLiteral("old")};
    root->SelectNodes(selector, condition, paths);
    QCOMPARE(paths, expected);
}

// Replacing the first "*" by a child named "*" gives the same text again. The search for the next
// wildcard has to continue behind the inserted name, or the expansion would never end.
void TestSelectors::wildcardNamedChildDoesNotLoop()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("*"));
    root.AddChild(QStringLiteral("D.*"), QStringLiteral("x"));
    root.AddChild(QStringLiteral("D.*"), QStringLiteral("{a IF{b}}"));
    QStringList values;
    root.GetValueList(QStringLiteral("FROM_VALUE_LIST{D.*.*:NODE_NAME}"), values);
    QCOMPARE(values, (Rows{"x", "{a IF{b}}"}));
    // The only candidate is the child named "*". Its grandchildren would have to be named x, but
    // there are none, so the condition holds and the second wildcard lists both children.
    root.GetValueList(QStringLiteral("FROM_VALUE_LIST{{D.*.* IF{CURRENT.*.*:NODE_NAME=x}}:NODE_NAME}"), values);
    QCOMPARE(values, (Rows{"x", "{a IF{b}}"}));
}

// A child whose name holds a "." is read through the path text its name makes: here the
// path of child "x.y" leads to y below x.
void TestSelectors::dottedChildNameReadsAsItsPath()
{
    ParamNode root;
    root.name = QStringLiteral("D");
    root.AddChild(QStringLiteral("D"), QStringLiteral("硬件配置"));
    // This value 1 must not turn up in the result: the node's path text leads to the other y,
    // which holds 2.
    root.AddChild(QStringLiteral("D.硬件配置"), QStringLiteral("x.y"))->SetParam(QStringLiteral("p"), QStringLiteral("1"));
    root.AddChild(QStringLiteral("D.硬件配置"), QStringLiteral("x"));
    root.AddChild(QStringLiteral("D.硬件配置.x"), QStringLiteral("y"))->SetParam(QStringLiteral("p"), QStringLiteral("2"));
    QStringList values;
    root.GetValueList(QStringLiteral("FROM_VALUE_LIST{D.硬件配置.*:p}"), values);
    // "x" sorts before "x.y". The first path finds x, which has no p and gives an empty string;
    // the second reaches y below x and gives 2.
    QCOMPARE(values, (Rows{"", "2"}));
    QStringList paths;
    root.SelectNodes(QStringLiteral("D.硬件配置.*"), QString(), paths);
    QCOMPARE(paths, (Rows{"D.硬件配置.x", "D.硬件配置.x.y"}));
}

// More distinct texts than the compiled forms kept, each asked twice: every answer stays
// the answer to its own text.
void TestSelectors::manySelectorsKeepTheirResults()
{
    QScopedPointer<ParamNode> root(MakeRichTree());
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1500; ++i) {
            QStringList values;
            // Round 0 asks for LUU and matches B1; the others ask for LUU1 to LUU1499, which no
            // board has. An answer returned for the wrong text would show up as a 3 too many or a
            // missing one.
            root->GetValueList(QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU%1}}:物理槽位号}")
                                   .arg(i == 0 ? QString() : QString::number(i)),
                               values);
            QCOMPARE(values, i == 0 ? Rows{"3"} : Rows{});
        }
    }
}

void TestSelectors::conditionParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("full item") << QStringLiteral("CURRENT:板卡类型=LUU") << QStringLiteral("CURRENT")
                               << QStringLiteral("板卡类型") << Rows{"LUU"};
    QTest::newRow("default object") << QStringLiteral("板卡类型=LUU") << QStringLiteral("this")
                                    << QStringLiteral("板卡类型") << Rows{"LUU"};
    QTest::newRow("value cut at second =") << QStringLiteral("a:b=c=d") << QStringLiteral("a")
                                           << QStringLiteral("b") << Rows{"c"};
    QTest::newRow("third colon part dropped") << QStringLiteral("a:b:c=1") << QStringLiteral("a")
                                              << QStringLiteral("b") << Rows{"1"};
    // No "=" leaves the list of values empty, so the item accepts nothing. In the next row "="
    // with nothing behind it gives one empty value, which accepts a missing parameter.
    QTest::newRow("no =") << QStringLiteral("a:b") << QStringLiteral("a") << QStringLiteral("b") << Rows{};
    // Parse keeps the spaces around the parameter name.
    QTest::newRow("empty value") << QStringLiteral(" x =") << QStringLiteral("this") << QStringLiteral(" x ")
                                 << Rows{""};
    QTest::newRow("empty text") << QString() << QStringLiteral("this") << QString() << Rows{};
}

void TestSelectors::conditionParse()
{
    QFETCH(QString, text);
    QFETCH(QString, object);
    QFETCH(QString, parameter);
    QFETCH(QStringList, values);
    ParamCondition item;
    // The object is empty until Parse has run; the default "this" comes from Parse and not from
    // the constructor.
    QVERIFY(item.object.isEmpty());
    item.Parse(text);
    QCOMPARE(item.object, object);
    QCOMPARE(item.parameter, parameter);
    QCOMPARE(item.values, values);
}

void TestSelectors::conditionContainsTrims()
{
    ParamCondition item;
    // With no values even an empty string is refused, which is why an item without "=" fails.
    QVERIFY(!item.Contains(QString()));
    // Both the stored value and the one asked for are trimmed before they are compared, but case
    // still counts.
    item.values = Rows{" LUU ", "PCU"};
    QVERIFY(item.Contains(QStringLiteral("LUU")));
    QVERIFY(item.Contains(QStringLiteral(" PCU\t")));
    QVERIFY(!item.Contains(QStringLiteral("luu")));
    QVERIFY(!item.Contains(QString()));
}

void TestSelectors::conditionCopyFromAppends()
{
    ParamCondition source;
    source.Parse(QStringLiteral("CURRENT:x=1"));
    ParamCondition target;
    target.Parse(QStringLiteral("y=2"));
    // Object and parameter are overwritten while the values are added behind the existing ones: 2
    // stays and 1 follows. Copying into an item that is already filled therefore widens what it
    // accepts.
    target.CopyFrom(source);
    QCOMPARE(target.object, QStringLiteral("CURRENT"));
    QCOMPARE(target.parameter, QStringLiteral("x"));
    QCOMPARE(target.values, (Rows{"2", "1"}));
}

QTEST_APPLESS_MAIN(TestSelectors)
#include "tst_selectors.moc"
