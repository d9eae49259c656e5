// Successful connectivity queries of a synchronised scene reach the score engine with their
// path; failed ones do not.

#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tests/score/ScoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

// A harness scene answers two pings, and a connection made in the test carries the path of a
// passed one to ScoreEngine::ComparePath, whose result is then read back from the stored work
// data.
class ScoredQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void pingIsScoredAlongItsPath();
};

void ScoredQueriesTest::pingIsScoredAlongItsPath()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    QVERIFY(harness.Install(CheckNetworks::AddIpNetwork));
    ScoreEngine engine;
    UserInfo_t login;
    login.user_id = QStringLiteral("0a1b2c3d4e5f");
    login.user_projectid = QStringLiteral("1");
    engine.SetUser(login);
    engine.SetLoginUser(login);
    engine.SetScene(harness.Scene());
    // The engine is the context object, so the connection ends with it; it is declared after the
    // harness and therefore destroyed before the scene.
    connect(harness.Scene(), &GraphicsScene::ConnectivityTestPassed, &engine,
            [&engine](const QList<int> &path) { engine.ComparePath(path, true); });

    // The failing ping runs first, because a row left by a successful one would hide whether the
    // failure stored anything.
    harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("192.168.99.99"));
    QVERIFY(ScoreFixture::WorkData(login.user_id).isEmpty());

    const QString reply =
        harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("192.168.2.10"));
    QVERIFY(reply.contains(QStringLiteral("\"is_connect\":true")));
    const QStringList stored = ScoreFixture::WorkData(login.user_id);
    QCOMPARE(stored.size(), 1);
    // A stored row is the text of a JSON array, here with the result of the ping as its first
    // element.
    const QJsonObject result = QJsonDocument::fromJson(stored.first().toUtf8()).array().first().toObject();
    QCOMPARE(result.value(QStringLiteral("score")).toDouble(), 1.0);
    const QJsonArray route = result.value(QStringLiteral("deviceRouteID")).toArray();
    QCOMPARE(route.size(), 5);
    // Both PCs have one type: the run the other way round, scoring as high, is kept.
    const QSet<int> ends = {route.first().toInt(), route.last().toInt()};
    QCOMPARE(ends, (QSet<int>{harness.DeviceId(QStringLiteral("SN-PC1")), harness.DeviceId(QStringLiteral("SN-PC2"))}));
}

QTEST_MAIN(ScoredQueriesTest)
#include "tst_scoredqueries.moc"
