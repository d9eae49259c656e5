/*
 * Checks that ParamMenuModel builds a menu tree for one device type from ParamConfig.ini and finds
 * nodes and parameter definitions in it by dotted path. A shared work directory is made once, and
 * the configuration is installed again before every test and row, so a test may delete it. Each
 * test then builds its own model, and the node and definition pointers it inspects belong to that
 * model's tree. The cases go from an ordinary device, through odd entries and oversized counts, to
 * a missing file and copies of a template node.
 */
#include "tessaran/model/ParamDefinition.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamMenuNode.h"
#include "tests/params/ParamTestTrees.h"
#include "tests/support/TestWorkDir.h"

#include <QtTest>

using namespace tessaran;

class TestParamMenuModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void workedExample();
    void workedExampleLookups_data();
    void workedExampleLookups();
    void exactNameWinsOverTemplate_data();
    void exactNameWinsOverTemplate();
    void entryFields();
    void thirdLevelEntries_data();
    void thirdLevelEntries();
    void definitions_data();
    void definitions();
    void countsBeyondEntries();
    void hugeCountsAreBounded();
    void missingFileOrGroup_data();
    void missingFileOrGroup();
    void copyFromRefersWithoutOwning();

private:
    // Created in initTestCase and freed in cleanupTestCase, so all tests share one directory and
    // only its contents are renewed between them.
    TestWorkDir *m_workDir = nullptr;
};

using Texts = QStringList;

void TestParamMenuModel::initTestCase()
{
    m_workDir = new TestWorkDir;
    QVERIFY(m_workDir->isValid());
}

void TestParamMenuModel::init()
{
    // Runs before each data row as well as each plain test. This restores the file that
    // missingFileOrGroup removes; if the installation fails, QtTest skips the test itself.
    QVERIFY(InstallParamConfig(*m_workDir));
}

void TestParamMenuModel::cleanupTestCase()
{
    delete m_workDir;
    m_workDir = nullptr;
}

void TestParamMenuModel::workedExample()
{
    ParamMenuModel model(QStringLiteral("device_04_osn"));
    QCOMPARE(model.deviceType, QStringLiteral("device_04_osn"));
    // The constructor is given only the device type, yet the path it works out must lie inside the
    // work directory.
    QCOMPARE(model.configPath, m_workDir->path() + QStringLiteral("/Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"));
    QCOMPARE(model.root.text, QStringLiteral("root"));
    QCOMPARE(model.root.children.size(), 2);

    const ParamMenuNode *basic = model.root.children.at(0);
    QCOMPARE(basic->text, QStringLiteral("Basic"));
    // A node holds its condition by value, so "no condition" shows as empty fields. A definition
    // holds a pointer instead, and there "no condition" is null.
    QVERIFY(basic->condition.object.isEmpty());
    QVERIFY(basic->condition.values.isEmpty());
    QVERIFY(basic->actions.isEmpty());
    QCOMPARE(basic->definitions.size(), 2);
    const ParamDefinition *name = basic->definitions.at(0);
    QCOMPARE(name->name, QStringLiteral("Name"));
    // kind is a plain int, and QCOMPARE wants the same type on both sides, hence the cast of the
    // enum value.
    QCOMPARE(name->kind, int(ParamDefinition::KindEdit));
    // A definition with no choices has a list of one empty string, not an empty list, so
    // values.isEmpty() does not detect this case.
    QCOMPARE(name->values, Texts{""});
    QVERIFY(name->defaultValue.isEmpty());
    QCOMPARE(name->condition, nullptr);
    const ParamDefinition *mode = basic->definitions.at(1);
    QCOMPARE(mode->kind, int(ParamDefinition::KindSelect));
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments. Lists of one element do without them.
    QCOMPARE(mode->values, (Texts{"A", "B"}));
    QCOMPARE(mode->defaultValue, QStringLiteral("A"));

    const ParamMenuNode *hardware = model.root.children.at(1);
    QCOMPARE(hardware->text, QStringLiteral("硬件配置"));
    QCOMPARE(hardware->condition.object, QStringLiteral("this"));
    QCOMPARE(hardware->condition.values, Texts{});
    QCOMPARE(hardware->actions, Texts{"ADD"});
    QVERIFY(hardware->definitions.isEmpty());
    QCOMPARE(hardware->children.size(), 1);

    const ParamMenuNode *board = hardware->children.first();
    // The text "*" marks a template: it stands for any child name that has no entry of its own.
    QCOMPARE(board->text, QStringLiteral("*"));
    QCOMPARE(board->actions, Texts{"DELETE"});
    QCOMPARE(board->definitions.size(), 2);
    QCOMPARE(board->definitions.at(0)->name, QStringLiteral("板卡类型"));
    QCOMPARE(board->definitions.at(0)->values, (Texts{"LUU", "PCU", "SCU"}));
    QCOMPARE(board->definitions.at(0)->defaultValue, QStringLiteral("LUU"));
    QCOMPARE(board->definitions.at(1)->name, QStringLiteral("物理槽位号"));
    QCOMPARE(board->definitions.at(1)->kind, int(ParamDefinition::KindEdit));
    // The marker after the digit stays in the default as plain text; the model neither strips it
    // nor works out a number.
    QCOMPARE(board->definitions.at(1)->defaultValue, QStringLiteral("1AUTO_INCREASE"));
}

void TestParamMenuModel::workedExampleLookups_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    // The first segment names the device and is skipped, so "X" alone leads to the root, and
    // matching against menu texts starts with the second segment.
    QTest::newRow("device alone") << QStringLiteral("X") << QStringLiteral("root");
    QTest::newRow("Basic") << QStringLiteral("X.Basic") << QStringLiteral("Basic");
    QTest::newRow("group") << QStringLiteral("X.硬件配置") << QStringLiteral("硬件配置");
    QTest::newRow("template 0") << QStringLiteral("X.硬件配置.板卡0") << QStringLiteral("*");
    QTest::newRow("template 7") << QStringLiteral("X.硬件配置.板卡7") << QStringLiteral("*");
    QTest::newRow("no entry") << QStringLiteral("X.Other") << QString();
    // The root has two children in workedExample, so this name is not part of the tree and cannot
    // be found.
    QTest::newRow("unread third entry") << QStringLiteral("X.未读条目") << QString();
    // The template matches one segment only. 板卡0 resolves to "*", but that node has no children
    // here, so the next segment fails.
    QTest::newRow("below the template") << QStringLiteral("X.硬件配置.板卡0.端口") << QString();
    QTest::newRow("case matters") << QStringLiteral("X.basic") << QString();
}

void TestParamMenuModel::workedExampleLookups()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    ParamMenuModel model(QStringLiteral("device_04_osn"));
    ParamMenuNode *node = model.FindNode(path);
    // An empty expected text marks a path that must not resolve. All three lookups then answer
    // null, so callers have to check before using the result.
    if (text.isEmpty()) {
        QCOMPARE(node, nullptr);
        QCOMPARE(model.GetDefinitions(path), nullptr);
        QCOMPARE(model.FindDefinition(path, QStringLiteral("Name")), nullptr);
        return;
    }
    QVERIFY(node);
    QCOMPARE(node->text, text);
    // Compares addresses: the result is the node's own list and not a copy, so a change made
    // through it changes the model, and it is valid only as long as the node.
    QCOMPARE(model.GetDefinitions(path), &node->definitions);
}

void TestParamMenuModel::exactNameWinsOverTemplate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("firstDefinition");
    QTest::newRow("exact name") << QStringLiteral("X.条目.板卡0") << QStringLiteral("First");
    QTest::newRow("template") << QStringLiteral("X.条目.板卡1") << QString();
    // Two siblings carry this text, and the lookup takes the earlier. The later one has the
    // condition value "1", so an empty condition identifies the first.
    QTest::newRow("first of two of the same text") << QStringLiteral("X.条目.重复") << QString();
}

void TestParamMenuModel::exactNameWinsOverTemplate()
{
    QFETCH(QString, path);
    QFETCH(QString, firstDefinition);
    ParamMenuModel model(QStringLiteral("menu_edge"));
    const ParamMenuNode *node = model.FindNode(path);
    QVERIFY(node);
    // An empty expected name means a node without definitions. The isEmpty test must come first,
    // since first() may not be called on an empty list.
    QCOMPARE(node->definitions.isEmpty() ? QString() : node->definitions.first()->name, firstDefinition);
    if (path.endsWith(QStringLiteral("板卡1")))
        QCOMPARE(node->text, QStringLiteral("*"));
    if (path.endsWith(QStringLiteral("重复")))
        QVERIFY(node->condition.values.isEmpty());
}

void TestParamMenuModel::entryFields()
{
    ParamMenuModel model(QStringLiteral("menu_edge"));
    QCOMPARE(model.root.text, QStringLiteral("根"));
    QCOMPARE(model.root.children.size(), 3);
    const ParamMenuNode *entry = model.root.children.at(0);
    QCOMPARE(entry->children.size(), 4);
    const ParamMenuNode *templ = entry->children.at(1);
    QCOMPARE(templ->condition.object, QStringLiteral("CURRENT"));
    QCOMPARE(templ->condition.parameter, QStringLiteral("类型"));
    QCOMPARE(templ->condition.values, Texts{"A"});
    QCOMPARE(templ->actions, Texts{"DELETE"});
    // This is the later of the two 重复 entries, the one FindNode passes over.
    QCOMPARE(entry->children.at(3)->condition.values, Texts{"1"});
    QVERIFY(model.FindDefinition(QStringLiteral("X.条目.板卡0"), QStringLiteral("First")));
    // Definition names are matched with regard to case, as menu texts are.
    QCOMPARE(model.FindDefinition(QStringLiteral("X.条目.板卡0"), QStringLiteral("first")), nullptr);
}

void TestParamMenuModel::thirdLevelEntries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::newRow("child of the template") << QStringLiteral("X.条目.板卡5.端口") << true;
    // The choice made at one level is final. 板卡0 has its own entry without a 端口 child, and the
    // search does not go back to try the template, which has one.
    QTest::newRow("exact entry does not fall back to the template") << QStringLiteral("X.条目.板卡0.端口") << false;
    QTest::newRow("below the third level") << QStringLiteral("X.条目.板卡5.端口.GE1") << false;
}

// menu[1][1][0] and Parameter[1][1][0][0]: suffixes nest one bracket per level.
void TestParamMenuModel::thirdLevelEntries()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    ParamMenuModel model(QStringLiteral("menu_edge"));
    // Null covers both a path that does not resolve and a node without this definition, so the row
    // needs no separate lookup of the node.
    const ParamDefinition *rate = model.FindDefinition(path, QStringLiteral("速率"));
    QCOMPARE(rate != nullptr, found);
    if (!found)
        return;
    QCOMPARE(model.FindNode(path)->actions, Texts{"ADD"});
    QCOMPARE(rate->kind, int(ParamDefinition::KindSelect));
    QCOMPARE(rate->values, (Texts{"100M", "1000M"}));
    QCOMPARE(rate->defaultValue, QStringLiteral("1000M"));
}

void TestParamMenuModel::definitions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<bool>("hasCondition");
    QTest::addColumn<QStringList>("dependents");
    // The "kind" column is declared as int, and QtTest requires each value streamed into a row to
    // have exactly that type.
    const int other = ParamDefinition::KindOther;
    // Four fields are too few for a definition. The entry stays in the list as an empty one, so
    // those after it keep their index.
    QTest::newRow("four fields: empty definition") << 0 << QString() << other << Texts{} << QString() << false << Texts{};
    QTest::newRow("selector kept whole") << 1 << QStringLiteral("P") << int(ParamDefinition::KindSelect)
                                         << Texts{"FROM_VALUE_LIST{a.*:x}"} << QString() << false << Texts{};
    // The leading blank is not trimmed; it stays part of the single value.
    QTest::newRow("blank before selector splits")
        << 2 << QStringLiteral("Q") << int(ParamDefinition::KindSelect) << Texts{" FROM_VALUE_LIST{a.*:x}"}
        << QString() << false << Texts{};
    // The kind is matched with regard to case. Another spelling gives KindOther, but the values
    // are still split and the default is still read.
    QTest::newRow("Select in capitals") << 3 << QStringLiteral("K") << other << Texts{"a", "b"}
                                        << QStringLiteral("a") << false << Texts{};
    // "show" is recognised despite surrounding blanks and gives no condition, while the capitals
    // in the next row make it one.
    QTest::newRow("show with blanks") << 4 << QStringLiteral("V") << int(ParamDefinition::KindEdit) << Texts{""}
                                      << QString() << false << Texts{};
    QTest::newRow("SHOW is a condition") << 5 << QStringLiteral("W") << int(ParamDefinition::KindEdit) << Texts{""}
                                         << QString() << true << Texts{};
    // Empty values at the end of the list are kept, giving four entries here. The dependents are
    // split into two, and the field after them has no effect.
    QTest::newRow("seventh field ignored")
        << 6 << QStringLiteral("D") << int(ParamDefinition::KindEdit) << Texts{"1", "2", "", ""}
        << QStringLiteral("x") << false << Texts{"THIS.a:b", "PARENT.c:d"};
    QTest::newRow("six fields fill the dependents") << 7 << QStringLiteral("E") << other << Texts{""} << QString()
                                                    << false << Texts{"THIS.a:b"};
    QTest::newRow("unquoted comma reads as empty") << 8 << QString() << other << Texts{} << QString() << false
                                                   << Texts{};
    QTest::newRow("condition field") << 9 << QStringLiteral("S") << int(ParamDefinition::KindEdit) << Texts{""}
                                     << QString() << true << Texts{};
}

void TestParamMenuModel::definitions()
{
    QFETCH(int, row);
    ParamMenuModel model(QStringLiteral("menu_edge"));
    QList<ParamDefinition *> *list = model.GetDefinitions(QStringLiteral("X.定义"));
    QVERIFY(list);
    // One element for each row 0 to 9, the unusable entries included. This is what lets the row
    // number serve as an index.
    QCOMPARE(list->size(), 10);
    const ParamDefinition *definition = list->at(row);
    QTEST(definition->name, "name");
    QTEST(definition->kind, "kind");
    QTEST(definition->values, "values");
    QTEST(definition->defaultValue, "defaultValue");
    QTEST(definition->condition != nullptr, "hasCondition");
    QTEST(definition->dependents, "dependents");
    // The other rows check only whether a condition exists; this one also checks what was read
    // into it.
    if (row == 9) {
        QCOMPARE(definition->condition->object, QStringLiteral("CURRENT"));
        QCOMPARE(definition->condition->values, Texts{"A"});
    }
}

void TestParamMenuModel::countsBeyondEntries()
{
    ParamMenuModel model(QStringLiteral("menu_edge"));
    const ParamMenuNode *counted = model.root.children.at(2);
    QVERIFY(counted->text.isEmpty());
    QVERIFY(counted->actions.isEmpty());
    // A count larger than the entries present still creates that many children, as blank nodes.
    // Code walking the tree must expect nodes with empty text.
    QCOMPARE(counted->children.size(), 2);
    for (const ParamMenuNode *child : counted->children) {
        QVERIFY(child->text.isEmpty());
        QVERIFY(child->children.isEmpty());
        QVERIFY(child->definitions.isEmpty());
    }
    QVERIFY(counted->definitions.isEmpty());
}

void TestParamMenuModel::hugeCountsAreBounded()
{
    ParamMenuModel model(QStringLiteral("menu_huge"));
    // Tests a limit, not an exact number. Without one, a huge count in the file would make the
    // constructor build that many nodes, and the same limit is checked one level down and for
    // definitions.
    QVERIFY(model.root.children.size() <= 5);
    QCOMPARE(model.root.children.first()->text, QStringLiteral("一"));
    QVERIFY(model.root.children.first()->children.size() <= 5);
    QVERIFY(model.root.children.first()->definitions.size() <= 5);
}

void TestParamMenuModel::missingFileOrGroup_data()
{
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("type");
    QTest::newRow("missing file") << true << QStringLiteral("device_04_osn");
    QTest::newRow("missing group") << false << QStringLiteral("device_99_none");
    QTest::newRow("empty type") << false << QString();
}

void TestParamMenuModel::missingFileOrGroup()
{
    QFETCH(bool, removeFile);
    QFETCH(QString, type);
    // The removal must succeed, which also proves that init put the file at this path, the one
    // workedExample expects in configPath.
    if (removeFile)
        QVERIFY(QFile::remove(m_workDir->filePath(QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"))));
    ParamMenuModel model(type);
    QVERIFY(model.root.text.isEmpty());
    QVERIFY(model.root.children.isEmpty());
    // A model that found nothing to load is still usable: the device segment leads to its blank
    // root, and anything deeper gives null.
    QCOMPARE(model.FindNode(QStringLiteral("设备")), &model.root);
    QCOMPARE(model.FindNode(QStringLiteral("设备.硬件配置")), nullptr);
}

void TestParamMenuModel::copyFromRefersWithoutOwning()
{
    ParamMenuModel model(QStringLiteral("device_04_osn"));
    ParamMenuNode *templ = model.FindNode(QStringLiteral("X.硬件配置.B1"));
    QVERIFY(templ);
    {
        // The inner block ends the copy's life while the model goes on, so the checks after it
        // would read deleted definitions if the copy had freed them.
        ParamMenuNode instance;
        instance.actions.append(QStringLiteral("keep"));
        instance.CopyFrom(*templ);
        QCOMPARE(instance.text, QStringLiteral("*"));
        // CopyFrom takes the text and the definitions but leaves the target's actions as they
        // were.
        QCOMPARE(instance.actions, Texts{"keep"});
        // The lists hold pointers, so equal lists mean both nodes refer to the same definition
        // objects, and editing one through the copy would alter the template.
        QCOMPARE(instance.definitions, templ->definitions);
    }
    QCOMPARE(templ->definitions.size(), 2);
    QCOMPARE(templ->definitions.at(0)->name, QStringLiteral("板卡类型"));
}

// Provides a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestParamMenuModel)
#include "tst_parammenumodel.moc"
