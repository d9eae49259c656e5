// Connectivity tests scored against the work.json templates, with the devices of a real
// synchronised scene.

#include "tessaran/score/ScoreEngine.h"
#include "tests/check/CheckHarness.h"
#include "tests/check/TestNetwork.h"
#include "tests/score/ScoreFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

namespace {

// Start uses this id for both the login user and the scored user, and the stored results are read
// back under it.
const QString HarnessUser = QStringLiteral("0a1b2c3d4e5f");

// Builds one work.json entry. termNode is the index of the node that gets isTerm 1; the default -1
// equals no index, so the nodes all get 0. Template(1, 1, {Pc, Hub, Pc}, 1) gives isTerm 0, 1, 0.
QByteArray Template(int id, double weight, const QStringList &types, int termNode = -1)
{
    QJsonArray nodes;
    for (int i = 0; i < types.size(); ++i) {
        nodes.append(QJsonObject{{QStringLiteral("deviceType"), types.at(i)},
                                 {QStringLiteral("isTerm"), i == termNode ? 1 : 0},
                                 {QStringLiteral("showMenu"), QJsonArray()}});
    }
    const QJsonObject item{{QStringLiteral("id"), id}, {QStringLiteral("weight"), weight}, {QStringLiteral("data"), nodes}};
    return QJsonDocument(item).toJson(QJsonDocument::Compact);
}

// Joins finished JSON objects into one array text, with the comma put before each item but the
// first. An empty list gives "[]".
QByteArray Work(const QList<QByteArray> &items)
{
    QByteArray text = "[";
    for (int i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + items.at(i);
    return text + "]";
}

// The same type strings build the templates and the devices installed in init, so a path and a
// template can be compared by type.
const QString Pc = QStringLiteral("terminal_03_pc");
const QString Hub = QStringLiteral("device_03_hub");
const QString Router = QStringLiteral("device_08_route");

// The first stored result: id, score and route of serial numbers.
struct Stored
{
    // -1 is also the marker in the data table for a path that must store nothing.
    int id = -1;
    double score = 0.0;
    QList<int> route;
};

// Reads back what ComparePath wrote to the database, independently of the engine's own
// WorkResults. A user with no row and a row whose text is no JSON array both give an empty list.
QList<Stored> StoredResults(const QString &userId)
{
    QList<Stored> results;
    const QStringList texts = ScoreFixture::WorkData(userId);
    if (texts.isEmpty())
        return results;
    const QJsonArray array = QJsonDocument::fromJson(texts.first().toUtf8()).array();
    for (const QJsonValue &value : array) {
        Stored stored;
        stored.id = value[QLatin1String("id")].toInt();
        stored.score = value[QLatin1String("score")].toDouble();
        // The route is kept as integers, so it compares directly with the list returned by Ids.
        for (const QJsonValue &id : value[QLatin1String("deviceRouteID")].toArray())
            stored.route << id.toInt();
        results << stored;
    }
    return results;
}

} // namespace

class ComparePathTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void templates_data();
    void templates();
    void lowerScoreKeepsTheStoredResult();
    void sameTypeEndsAreTriedBothWays();
    void testsBelongToTheLoginUser();

private:
    bool Start(const QByteArray &work);
    QList<int> Ids(const QStringList &sns) const;

    CheckHarness *harness = nullptr;
    ScoreEngine *engine = nullptr;
};

// Runs before each data row too, so a stored score from one row can't affect the next. The scene
// holds two PCs, three switches and one router, enough for the longest path in the table.
void ComparePathTest::init()
{
    harness = new CheckHarness;
    QVERIFY(harness->IsReady());
    const bool installed = harness->Install([](TestNetwork &net) {
        net.AddDevice(Pc, QStringLiteral("电脑1"), QStringLiteral("PC1"));
        net.AddDevice(Pc, QStringLiteral("电脑2"), QStringLiteral("PC2"));
        for (const QString &sn : {QStringLiteral("SW1"), QStringLiteral("SW2"), QStringLiteral("SW3")})
            net.AddDevice(Hub, QStringLiteral("交换机") + sn, sn);
        net.AddDevice(Router, QStringLiteral("路由器1"), QStringLiteral("RT1"));
    });
    QVERIFY(installed);
}

void ComparePathTest::cleanup()
{
    // The engine was given the harness's scene, so it goes while the harness still exists.
    // Resetting the pointer matters because Start can fail before it creates an engine; the next
    // cleanup then deletes null and not a stale address.
    delete engine;
    engine = nullptr;
    delete harness;
    harness = nullptr;
}

// Prepares the engine for one set of templates. Call it once per test: a second call would
// overwrite the engine pointer without deleting the first engine.
bool ComparePathTest::Start(const QByteArray &work)
{
    QFile file(QDir::current().filePath(ScoreEngine::RuleDirectory + QStringLiteral("work.json")));
    // A short write counts as a failure, since a cut-off template file would make the rows that
    // expect no result pass for the wrong reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(work) != work.size())
        return false;
    // Closing flushes the buffered bytes, so the complete file is on disk before the engine is
    // constructed.
    file.close();
    engine = new ScoreEngine;
    engine->SetScene(harness->Scene());
    UserInfo_t user;
    user.user_id = HarnessUser;
    user.user_projectid = QStringLiteral("1");
    engine->SetLoginUser(user);
    // Demands at least one loaded template. Without this check, unreadable rules would look the
    // same as a path that fits no template.
    return engine->Init(QStringLiteral("feed"), user) && engine->WorkItems().size() > 0;
}

QList<int> ComparePathTest::Ids(const QStringList &sns) const
{
    QList<int> ids;
    // "none" becomes 99999, an id meant to belong to no device of the small scene; other serial
    // numbers are resolved by the harness.
    for (const QString &sn : sns)
        ids << (sn == QLatin1String("none") ? 99999 : harness->DeviceId(sn));
    return ids;
}

void ComparePathTest::templates_data()
{
    QTest::addColumn<QByteArray>("work");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("score");

    const QByteArray run = Template(1, 1, {Pc, Hub, Pc}, 1);
    const QByteArray routed = Template(2, 2, {Pc, Hub, Router, Hub, Pc});
    // Both templates begin and end with a PC, so the row also checks the choice between them: the
    // three-node template fits exactly and must win over the five-node one.
    QTest::newRow("one switch") << Work({run, routed}) << QStringList{"PC1", "SW1", "PC2"} << 1 << 1.0;
    // The node marked with isTerm stands for all three switches, so five devices fit three nodes
    // without loss.
    QTest::newRow("run of three switches") << Work({run, routed}) << QStringList{"PC1", "SW1", "SW2", "SW3", "PC2"}
                                           << 1 << 1.0;
    // SW1 and SW2 belong to the run and SW3 is left for the closing Hub node. A run that swallowed
    // SW3 would leave that node without a device.
    QTest::newRow("run never takes the last device")
        << Work({Template(5, 1, {Pc, Hub, Hub}, 1)}) << QStringList{"PC1", "SW1", "SW2", "SW3"} << 5 << 1.0;
    // Four devices against five nodes give the factor 0.8, and the whole comes to about 0.7067.
    // The template's weight of 2 is not multiplied into the stored score.
    QTest::newRow("shorter than expected") << Work({routed}) << QStringList{"PC1", "SW1", "RT1", "PC2"} << 2
                                           << 0.7 * 2.0 / 3.0 + 0.3 * 0.8;
    // The missing switch leaves just the length share: 0.3 * 2 / 3 = 0.2.
    QTest::newRow("two devices, three nodes") << Work({Template(3, 1, {Pc, Hub, Pc})}) << QStringList{"PC1", "PC2"}
                                              << 3 << 0.2;
    // Four nodes against six devices: 0.7 + 0.2 = 0.9, so surplus devices lower the score but
    // don't rule the template out.
    QTest::newRow("longer than expected")
        << Work({Template(4, 1, {Pc, Hub, Router, Pc})}) << QStringList{"PC1", "SW1", "RT1", "SW2", "SW3", "PC2"} << 4
        << 0.7 + 0.3 * 4.0 / 6.0;
    QTest::newRow("template read backwards") << Work({Template(6, 1, {Pc, Hub, Router})})
                                             << QStringList{"RT1", "SW1", "PC1"} << 6 << 1.0;
    // The types of the two-node template fit this path exactly, yet nothing may be stored.
    QTest::newRow("two nodes never chosen") << Work({Template(7, 1, {Pc, Pc}), Template(8, 1, {Pc})})
                                            << QStringList{"PC1", "PC2"} << -1 << 0.0;
    QTest::newRow("ends match no template") << Work({run}) << QStringList{"RT1", "SW1", "PC1"} << -1 << 0.0;
    QTest::newRow("device not in the scene") << Work({run}) << QStringList{"PC1", "none", "PC2"} << -1 << 0.0;
    // The types PC, switch, PC fit the template; the row fails solely because the path returns to
    // the device it started from.
    QTest::newRow("same device at both ends") << Work({run}) << QStringList{"PC1", "SW1", "PC1"} << -1 << 0.0;
}

void ComparePathTest::templates()
{
    QFETCH(QByteArray, work);
    QFETCH(QStringList, path);
    QFETCH(int, id);
    QFETCH(double, score);
    QVERIFY(Start(work));
    const QList<int> ids = Ids(path);
    engine->ComparePath(ids, true);
    const QList<Stored> stored = StoredResults(HarnessUser);
    // Nothing may be left in the database or in the engine's memory.
    if (id < 0) {
        QVERIFY(stored.isEmpty());
        QVERIFY(engine->WorkResults().isEmpty());
        return;
    }
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, id);
    // The tolerance absorbs float rounding, as values like 0.7067 have no exact binary form. The
    // message prints the score actually stored.
    QVERIFY2(qAbs(stored.first().score - score) < 1e-5, qPrintable(QString::number(stored.first().score)));
    const WorkResult result = engine->WorkResults().value(id);
    // The result lists the whole path, also where a run folded several switches into one node. A
    // missing id yields a default result and fails here.
    QCOMPARE(result.devices.size(), ids.size());
}

// Scores 0.7067, then 1.0, then 0.7067 again: the better result must replace the first and survive
// the third, with one entry per template throughout.
void ComparePathTest::lowerScoreKeepsTheStoredResult()
{
    QVERIFY(Start(Work({Template(2, 2, {Pc, Hub, Router, Hub, Pc})})));
    const QList<int> good = Ids({"PC1", "SW1", "RT1", "SW2", "PC2"});
    const QList<int> poor = Ids({"PC1", "SW1", "RT1", "PC2"});
    engine->ComparePath(poor, true);
    engine->ComparePath(good, true);
    engine->ComparePath(poor, true);
    QList<Stored> stored = StoredResults(HarnessUser);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().score, 1.0);
    // The template is symmetric, so both reading directions score 1.0. The expected route is the
    // reversed one, which means that of two equal scores the later run stays.
    QList<int> reversed = good;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(stored.first().route, reversed);
    engine->ComparePath(good, true);
    stored = StoredResults(HarnessUser);
    QCOMPARE(stored.first().route, reversed);
}

// With a PC at both ends, the end types can't tell the direction. Read forwards, the router and
// switch stand in each other's place; read backwards, the template fits in full.
void ComparePathTest::sameTypeEndsAreTriedBothWays()
{
    QVERIFY(Start(Work({Template(4, 1, {Pc, Hub, Router, Pc})})));
    const QList<int> path = Ids({"PC1", "RT1", "SW1", "PC2"});
    engine->ComparePath(path, true);
    const QList<Stored> stored = StoredResults(HarnessUser);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().score, 1.0);
    // Same-type ends read the template backwards first: that run fits and keeps its route;
    // the second run, in the other direction, scores less.
    QCOMPARE(stored.first().route, path);
}

// Separates the two roles that Start gives to one user: the login user runs the test, while the
// engine scores somebody else's project.
void ComparePathTest::testsBelongToTheLoginUser()
{
    QVERIFY(Start(Work({Template(1, 1, {Pc, Hub, Pc}, 1)})));
    const QString other = QStringLiteral("c0ffee");
    const QString otherResults = QStringLiteral(
        R"([{"date": "01-01 08:00:00", "deviceRouteID": [], "id": 1, "score": 0.25, "weight": 1}])");
    // The row has to exist before Init, which loads the scored user's results; the 0.25 checked
    // below comes from it.
    QVERIFY(ScoreFixture::AddWorkData(other, otherResults));
    UserInfo_t scored;
    scored.user_id = other;
    scored.user_projectid = QStringLiteral("1");
    // Init changes the scored user alone. The login user set in Start stays, so the new result
    // goes to that user's row.
    engine->Init(QStringLiteral("feed"), scored);
    engine->ComparePath(Ids({"PC1", "SW1", "PC2"}), true);
    // Compared as raw text, so even rewriting the same values in another layout would fail.
    QCOMPARE(ScoreFixture::WorkData(other), QStringList{otherResults});
    QCOMPARE(engine->WorkResults().value(1).item.score, 0.25f);
    const QList<Stored> own = StoredResults(HarnessUser);
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first().score, 1.0);
}

QTEST_MAIN(ComparePathTest)
#include "tst_comparepath.moc"
