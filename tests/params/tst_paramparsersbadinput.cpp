/*
 * Runs the selector, JSON, alarm rule and menu file parsers on malformed, oversized and random
 * input, and mostly asks only that they return. Named rows cover known awkward shapes, and the
 * random cases glue together pieces of the real syntax from seeded generators, so a run can be
 * repeated. Parsed selectors and rules are also evaluated on a tree, because bad text may pass the
 * parser and do its damage later. Size limits on the results catch expansion that runs away
 * without crashing.
 */
#include "tessaran/model/AlarmRule.h"
#include "tessaran/model/AlarmRuleSet.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamNode.h"
#include "tests/params/ParamTestTrees.h"
#include "tests/support/TestWorkDir.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QScopedPointer>
#include <QtTest>

using namespace tessaran;

// Feeds broken and random texts to every parser; in a BREVIK_SANITIZE build any memory fault or
// undefined operation fails the run.
class TestParamParsersBadInput : public QObject
{
    Q_OBJECT

private slots:
    void selectorsOnBadInput_data();
    void selectorsOnBadInput();
    void randomSelectors();
    void jsonOnBadInput_data();
    void jsonOnBadInput();
    void randomJson();
    void rulesOnBadInput_data();
    void rulesOnBadInput();
    void randomRules();
    void menuModelOnBadFiles_data();
    void menuModelOnBadFiles();

private:
    QString RandomText(QRandomGenerator &random, const QStringList &tokens, int maxTokens) const;
};

namespace {

// Whole keywords, halves of them and node names are mixed, so that random texts get past the first
// syntax check often enough to reach the deeper code. Opening and closing braces are separate
// tokens, which makes unbalanced text common.
const QStringList SelectorTokens = {
    "{", "}", "*", ".", ":", "=", "IF", "IF{", " IF{", "AND", "FROM_", "FROM_VALUE_LIST{", "CURRENT",
    "D", "硬件配置", "B1", "NODE_NAME", "物理槽位号", "板卡类型", "LUU", " ", "}}", "THIS", "#", "$"};

// The keywords carry their opening brace but not the closing one. The last number does not fit in
// 32 bits, so number conversion is tried with out-of-range text too.
const QStringList RuleTokens = {
    "NOT_EXIST{", "EACH{", "IP_FORMATE{", "NETMARK_FORMATE{", "EQUAL{", "BIG{", "SMALL{", "COUNT{",
    "DUPLICATE{", "SUM{", "EXIST{", "#", "}", "{", "$", "{VALUE}", "THIS", "FROM_VALUE_LIST{", "IF{",
    "CURRENT:", "=", ".", "*", ":", "硬件配置", "物理槽位号", "LUU", "1", "99999999999"};

// Complete fragments stand beside a lone quote and a lone backslash, so the texts range from valid
// arrays to strings that never end.
const QStringList JsonTokens = {"[", "]", "{", "}", ",", ":", "\"D\"", "\"\"", "\"硬件配置\"", "1", "true",
                                "null", "\"", "\\", "[{}]", "{\"a\":\"b\"}"};

} // namespace

QString TestParamParsersBadInput::RandomText(QRandomGenerator &random, const QStringList &tokens,
                                              int maxTokens) const
{
    QString text;
    // bounded() excludes its upper limit, so the + 1 makes maxTokens reachable: 24 gives 0 to 24
    // tokens. Zero yields an empty text, which the parsers must accept as well.
    const int count = random.bounded(maxTokens + 1);
    for (int i = 0; i < count; ++i)
        text += tokens.at(random.bounded(tokens.size()));
    return text;
}

void TestParamParsersBadInput::selectorsOnBadInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lone brace") << QStringLiteral("FROM_{");
    // The closing brace is at index 5 and the opening one at 7, so a length taken as the distance
    // from first to last would be negative.
    QTest::newRow("closing before opening") << QStringLiteral("FROM_}x{");
    QTest::newRow("only star") << QStringLiteral("FROM_VALUE_LIST{*}");
    QTest::newRow("star at end") << QStringLiteral("FROM_VALUE_LIST{D.*");
    QTest::newRow("IF first") << QStringLiteral("FROM_VALUE_LIST{{IF}:x}");
    QTest::newRow("IF at the end") << QStringLiteral("FROM_VALUE_LIST{{D.* IF}:x}");
    QTest::newRow("unbalanced condition") << QStringLiteral("FROM_VALUE_LIST{{D.硬件配置.* IF{CURRENT:板卡类型=LUU:x}");
    // Five hundred braces on each side surround a valid inner selector, which strains code that
    // recurses or rescans for each brace.
    QTest::newRow("deep nesting") << QStringLiteral("FROM_VALUE_LIST{") + QString(500, QLatin1Char('{'))
                                         + QStringLiteral("D.* IF{CURRENT:x=FROM_VALUE_LIST{D.*:x}}")
                                         + QString(500, QLatin1Char('}'));
    QTest::newRow("self nesting value") << QStringLiteral("FROM_VALUE_LIST{{D.* IF{CURRENT:a=FROM_VALUE_LIST{{D.* "
                                                          "IF{CURRENT:a=FROM_VALUE_LIST{D.*:a}}}:a}}}:a}");
    // Forty wildcard levels go far deeper than the tree is likely to, and the expansion has to end
    // where the children run out.
    QTest::newRow("many stars") << QStringLiteral("FROM_VALUE_LIST{") + QStringLiteral("D") +
                                       QStringLiteral(".*").repeated(40) + QStringLiteral(":x}");
}

void TestParamParsersBadInput::selectorsOnBadInput()
{
    QFETCH(QString, text);
    QScopedPointer<ParamNode> root(MakeRichTree());
    // These child names are themselves selector syntax. Paths built from them contain "*" and
    // "IF{", so code that reads its own output as a selector again could expand without end.
    root->AddChild(QStringLiteral("D"), QStringLiteral("*"));
    root->AddChild(QStringLiteral("D.*"), QStringLiteral("{D.* IF{CURRENT.*:x=1}}"));
    QStringList values;
    root->GetValueList(text, values);
    QStringList paths;
    // mid(5) cuts off "FROM_", since SelectNodes takes a bare selector; the full text serves as an
    // equally broken condition.
    root->SelectNodes(text.mid(5), text, paths);
    QVERIFY(values.size() < 100000);
}

void TestParamParsersBadInput::randomSelectors()
{
    // The fixed seed yields the same sequence of numbers on each run, so a failing round can be
    // reproduced.
    QRandomGenerator random(20240101);
    QScopedPointer<ParamNode> root(MakeRichTree());
    root->AddChild(QStringLiteral("D"), QStringLiteral("*"));
    root->AddChild(QStringLiteral("D.*"), QStringLiteral("IF{"));
    for (int i = 0; i < 4000; ++i) {
        const QString text = QStringLiteral("FROM_") + RandomText(random, SelectorTokens, 24);
        QStringList values;
        root->GetValueList(text, values);
        QStringList paths;
        root->SelectNodes(RandomText(random, SelectorTokens, 16), RandomText(random, SelectorTokens, 16), paths);
    }
}

void TestParamParsersBadInput::jsonOnBadInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("cut off") << QStringLiteral(R"([{"D":[{"a":"1"},{"c":[{)");
    QTest::newRow("object") << QStringLiteral(R"({"D":1})");
    QTest::newRow("wrong types") << QStringLiteral(R"([{"D":[1,2,[3],{"x":{"y":[]}}]}])");
    QTest::newRow("deep") << QString(600, QLatin1Char('[')) + QString(600, QLatin1Char(']'));
    // This text is well formed: 200 nested objects, each holding an array, and all of them closed
    // again. It therefore gets past the JSON syntax check and tests the depth of the code that
    // builds nodes.
    QTest::newRow("deep nodes") << QStringLiteral("[") + QStringLiteral(R"({"a":[{},)").repeated(200)
                                       + QStringLiteral("{}") + QStringLiteral("]}").repeated(200)
                                       + QStringLiteral("]");
    QTest::newRow("binary") << QString::fromLatin1("\x01\x02\xff\xfe[");
}

void TestParamParsersBadInput::jsonOnBadInput()
{
    QFETCH(QString, text);
    ParamNode root;
    root.name = QStringLiteral("R");
    // Silences the messages that bad input provokes. The handler is global to the process, so the
    // previous one goes back right after the load; otherwise later test messages would be lost.
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ParamJsonTool().LoadParamJson(text, &root);
    qInstallMessageHandler(previous);
    PortMeta meta;
    ParamJsonTool().ParsePortMeta(text, &meta);
    // A failed or partial load must not rename the node it was given.
    QCOMPARE(root.name, QStringLiteral("R"));
    // The text is thrown away; the point is that whatever tree a bad load leaves behind can still
    // be written out.
    QJsonDocument(ParamJsonTool().NodeToJson(&root)).toJson(QJsonDocument::Compact);
}

void TestParamParsersBadInput::randomJson()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i) {
        const QString text = RandomText(random, JsonTokens, 30);
        // A new root in each round keeps leftovers of one text from influencing the next.
        ParamNode root;
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        ParamJsonTool().LoadParamJson(text, &root);
        qInstallMessageHandler(previous);
        PortMeta meta;
        ParamJsonTool().ParsePortMeta(text, &meta);
    }
}

void TestParamParsersBadInput::rulesOnBadInput_data()
{
    QTest::addColumn<QString>("text");
    // The rows all end in $1$2$3$4, so the fields after the expression are present and the broken
    // part is the expression itself.
    QTest::newRow("open braces") << QStringLiteral("EACH{{{{$1$2$3$4");
    QTest::newRow("close braces") << QStringLiteral("EACH}}}}$1$2$3$4");
    QTest::newRow("keyword only") << QStringLiteral("EACH{$1$2$3$4");
    QTest::newRow("IF without braces") << QStringLiteral("EACH{FROM_VALUE_LIST{IF:x}}$1$2$3$4");
    QTest::newRow("path IF at the start") << QStringLiteral("EACH{FROM_VALUE_LIST{{IF{x}}}:x}$1$2$3$4");
    QTest::newRow("many segments") << QStringLiteral("EACH{FROM_VALUE_LIST{") +
                                          QStringLiteral("{.*IF{CURRENT:x=1}}").repeated(50) +
                                          QStringLiteral(":x}}$1$2$3$4");
    // The 5000 keywords are balanced by 5000 closing braces, so a parser cannot reject the text
    // for its braces and has to cope with the depth.
    QTest::newRow("deep keywords") << QStringLiteral("EACH{").repeated(5000) + QStringLiteral("x") +
                                          QString(5000, QLatin1Char('}')) + QStringLiteral("$1$2$3$4");
    // These are the largest and smallest 32-bit signed integers, where adding to the one or
    // negating the other overflows an int.
    QTest::newRow("huge numbers") << QStringLiteral("BIG{SUM{2147483647}#-2147483648}$1$2$3$4");
    // Adds up the values that rulesOnBadInput stores under 大数. Three times 2147483647 is
    // 6442450941, far beyond a 32-bit int.
    QTest::newRow("huge sum") << QStringLiteral("EACH{SUM{FROM_VALUE_LIST{THIS.用户配置.*:大数}}}$1$2$3$4");
}

void TestParamParsersBadInput::rulesOnBadInput()
{
    QFETCH(QString, text);
    QScopedPointer<ParamNode> root(MakeRichTree());
    // Has to happen before Evaluate, since the huge sum row reads these values. SetParamByPath
    // ignores missing nodes, so the row depends on the tree having these users.
    for (const char *user : {"U1", "U2", "U3"})
        root->SetParamByPath(QStringLiteral("D.用户配置.") + QLatin1String(user), QStringLiteral("大数"),
                             QStringLiteral("2147483647"));
    AlarmRule rule;
    rule.Parse(text);
    QList<AlarmResult *> results;
    rule.Evaluate(root.data(), &results);
    QVERIFY(results.size() < 100000);
    // Evaluate hands out its results as raw pointers, and the caller has to delete them.
    qDeleteAll(results);
}

void TestParamParsersBadInput::randomRules()
{
    QRandomGenerator random(99);
    QScopedPointer<ParamNode> root(MakeRichTree());
    for (int i = 0; i < 4000; ++i) {
        AlarmRule rule;
        // The fixed "$1$2$3$" supplies the separators, so the random part is not rejected merely
        // for missing fields. Either random part may hold further "$" tokens and shift the fields.
        rule.Parse(RandomText(random, RuleTokens, 30) + QStringLiteral("$1$2$3$") + RandomText(random, RuleTokens, 4));
        QList<AlarmResult *> results;
        rule.Evaluate(root.data(), &results);
        qDeleteAll(results);
    }
}

void TestParamParsersBadInput::menuModelOnBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content is a marker: the test then removes the file instead of writing an empty one.
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("broken group") << QByteArray("[device_04_osn\nmenu[0]=root\nsub_menu_number[0]=2\n");
    QTest::newRow("wrong counts") << QByteArray("[device_04_osn]\nsub_menu_number[0]=-5\nmenu[1]=a\n"
                                                "total_alarm_rule_number=99999999999\n");
    // A loop that trusted these counts would run about two billion times, and adding one to them
    // would overflow an int.
    QTest::newRow("huge counts") << QByteArray("[device_04_osn]\nsub_menu_number[0]=2147483647\n"
                                               "sub_menu_number[1]=2147483647\nParameter_Number[1]=2147483647\n"
                                               "total_alarm_rule_number=2147483647\n");
    QTest::newRow("malformed definitions")
        << QByteArray("[device_04_osn]\nsub_menu_number[0]=1\nmenu[1]=$$$$$\nParameter_Number[1]=3\n"
                      "Parameter[1][0]=$\nParameter[1][1]=a$b$c$d$\nParameter[1][2]=\"unterminated\n"
                      "alarm_rule[0]=EACH{\ntotal_alarm_rule_number=1\n");
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop; all 14 bytes have to reach the file.
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00[\x01]\n=\n[[]]\n", 14);
}

void TestParamParsersBadInput::menuModelOnBadFiles()
{
    QFETCH(QByteArray, content);
    TestWorkDir workDir;
    QVERIFY(workDir.isValid());
    const QString file = QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini");
    if (content.isEmpty())
        QFile::remove(workDir.filePath(file));
    else
        QVERIFY(workDir.writeFile(file, content));
    // The model and the rule set receive only the type key and no path, so the file must be in its
    // final state before they are constructed.
    ParamMenuModel model(QStringLiteral("device_04_osn"));
    model.FindNode(QStringLiteral("X.a.b"));
    AlarmRuleSet rules(QStringLiteral("device_04_osn"));
    QScopedPointer<ParamNode> root(MakeBoardTree());
    QList<AlarmResult *> results;
    // qAsConst keeps the range loop from detaching, and so copying, a shared Qt container.
    for (const AlarmRule *rule : qAsConst(rules.rules))
        rule->Evaluate(root.data(), &results);
    qDeleteAll(results);
    // Even with a count of 2147483647 in the file, the menu may only grow with the entries that
    // are really there.
    QVERIFY(model.root.children.size() < 100);
}

QTEST_GUILESS_MAIN(TestParamParsersBadInput)
#include "tst_paramparsersbadinput.moc"
