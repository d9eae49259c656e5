// The shipped rule files against the shipped scenarios: the teacher installs a scenario,
// plays its connectivity tests through the scene and the score engine, and the project scores
// 100 against itself.

#include "tessaran/data/DataBaseManager.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/check/CheckHarness.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/BatchMetaData.h"
#include "tests/support/RecordBuilders.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

// Each data row builds a new CheckHarness, so no row sees the devices, scene rows or passed tests
// of another.
class ShippedScoresTest : public QObject
{
    Q_OBJECT

private slots:
    void teacherCopyScoresFull_data();
    void teacherCopyScoresFull();
};

void ShippedScoresTest::teacherCopyScoresFull_data()
{
    // The value is a bare file name that the test appends to BRANNOCK_SCENARIO_DIR, so another
    // scenario in that directory is covered by adding a row.
    QTest::addColumn<QString>("file");
    QTest::newRow("station demo") << "station-demo.json";
    QTest::newRow("dispatch network") << "dispatch-network.json";
    QTest::newRow("IP network") << "ip-network.json";
}

void ShippedScoresTest::teacherCopyScoresFull()
{
    QFETCH(QString, file);
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/") + file), qPrintable(scenario.ErrorText()));
    const ScenarioProject project(scenario);
    QList<DeviceRecord> devices;
    for (const ScenarioProject::Device &device : project.Devices())
        devices.append(RecordBuilders::Device(device.type, device.name, device.sn, 0, 0, device.paramJson));
    QVERIFY(harness.Install(devices, BatchMetaData(scenario.DeviceMessages()), BatchMetaData(scenario.LineMessages()),
                            project.Cables().size()));
    // The harness's own user serves as the teacher. Scene rows written under any other user or
    // project id would not belong to the project scored below.
    const UserInfo_t teacher = harness.Scene()->user;
    SceneWriter sceneRows(DataBaseManager::ThreadConnection().connectionName());
    QVERIFY2(sceneRows.Write(teacher.user_id, teacher.user_projectid, scenario.SceneRows()),
             qPrintable(sceneRows.ErrorText()));

    // The teacher is the scored user, the login user and the reference given to Init, so both
    // sides of the comparison are one project.
    ScoreEngine engine;
    engine.SetUser(teacher);
    engine.SetLoginUser(teacher);
    engine.SetScene(harness.Scene());
    // The connection has to stand before the queries run, because a passed test reaches
    // ComparePath only through this signal. The engine is also the context object, so the
    // connection ends with it and the captured reference cannot dangle.
    connect(harness.Scene(), &GraphicsScene::ConnectivityTestPassed, &engine,
            [&engine](const QList<int> &path) { engine.ComparePath(path, true); });
    for (const QString &message : scenario.QueryMessages(QStringLiteral("2026-12-26 10:00:00"))) {
        const QJsonObject query = QJsonDocument::fromJson(message.toUtf8()).object();
        const QString reply = harness.Query(query.value("connection_type").toString(), query.value("start_SN").toString(),
                                            query.value("end_param").toString(), query.value("bak_up").toString());
        // A query without a connection ends the row here and shows the reply, instead of surfacing
        // later as an unexplained lower score.
        QVERIFY2(reply.contains(QStringLiteral("\"is_connect\":true")), qPrintable(reply));
    }
    engine.Init(teacher.user_id, teacher);
    engine.MatchALL();
    // Used only in the failure message: a result with id 3, score 0.2 and devices of types a and b
    // becomes "3 0.2: a b".
    QStringList passed;
    for (const WorkResult &result : engine.WorkResults()) {
        QStringList types;
        for (const DeviceRecord &device : result.devices)
            types << device.device_type;
        passed << QStringLiteral("%1 %2: %3").arg(result.item.id).arg(result.item.score).arg(types.join(QLatin1Char(' ')));
    }
    // The total is a fraction, so 1.0 means 100 points. The tolerance absorbs float rounding only:
    // 0.9999 is off by 1e-4 and fails.
    QVERIFY2(qAbs(engine.GetTotalScore() - 1.0f) < 1e-5f,
             qPrintable(QStringLiteral("%1 with %2").arg(engine.GetTotalScore() * 100.0f).arg(passed.join(QStringLiteral("; ")))));
}

QTEST_MAIN(ShippedScoresTest)
#include "tst_shippedscores.moc"
