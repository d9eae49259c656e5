// The Brannock stand-in's scene rows and configured projects, read through the score engine:
// a student who reproduced the teacher's scenario project matches it device by device.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"

#include <QSqlDatabase>
#include <QtTest>

using namespace tessaran;

// The same scenario is written once for the teacher and once for the student, so the two sides
// differ only in user id and a missing match points to the writing, reading or matching.
class StandInRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void scenarioProjectsMatch_data();
    void scenarioProjectsMatch();
};

void StandInRowsTest::scenarioProjectsMatch_data()
{
    QTest::addColumn<QString>("scenario");
    // A lower bound for the engine's reference entries: the demo needs at least 3, and further
    // entries do not fail the row.
    QTest::addColumn<int>("minimumLocations");
    QTest::newRow("demo") << "station-demo.json" << 3;
    QTest::newRow("dispatch") << "dispatch-network.json" << 1;
    QTest::newRow("ip") << "ip-network.json" << 1;
}

void StandInRowsTest::scenarioProjectsMatch()
{
    QFETCH(QString, scenario);
    QFETCH(int, minimumLocations);
    TestWorkDir dir;
    // Both writers below are given the name of the default connection, so the database has to be
    // open before the loop.
    QVERIFY(ScoreFixture::OpenDatabase(dir, QStringLiteral("standin")));
    BrannockScenario play;
    QVERIFY2(play.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/") + scenario), qPrintable(play.ErrorText()));
    const QString project = QStringLiteral("default_projecId_0001");
    const QString teacher = QStringLiteral("7e01");
    const QString student = QStringLiteral("5701");
    for (const QString &user : {teacher, student}) {
        SceneWriter scene(QString::fromLatin1(QSqlDatabase::defaultConnection));
        QVERIFY2(scene.Write(user, project, play.SceneRows()), qPrintable(scene.ErrorText()));
        ProjectWriter rows(QString::fromLatin1(QSqlDatabase::defaultConnection));
        QVERIFY2(rows.Write(user, project, ScenarioProject(play)), qPrintable(rows.ErrorText()));
    }
    // Only the student's id and project are filled in. The teacher enters through the first
    // argument of Init, and both users have the same project id.
    UserInfo_t scored;
    scored.user_id = student;
    scored.user_projectid = project;
    DataBaseOperation::GetInstance()->SetCurrentUser(scored);
    ScoreEngine engine;
    engine.Init(teacher, scored);
    engine.MatchALL();
    QVERIFY(engine.RefEntries().size() >= minimumLocations);
    const QMap<ScoreEntry, ScoreEntry> matches = engine.Matches();
    // The map holds one pair for each matched key, so a device left without a partner makes it
    // smaller than the project's device list.
    QCOMPARE(matches.size(), ScenarioProject(play).Devices().size());
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it) {
        // The iterator gives const access only, so ComputeScore is called on a copy and the map
        // stays as the engine returned it.
        ScoreEntry installed = it.value();
        QCOMPARE(installed.sNumber, it.key().sNumber);
        QVERIFY2(it.key().device->id > 0, qPrintable(it.key().sNumber));
        QCOMPARE(installed.ComputeScore(), 1.0f);
    }
    // Without connectivity tests the device part alone counts.
    QVERIFY(qAbs(engine.GetTotalScore() - 0.8f) < 1e-5f);
}

// This main creates no GUI application, so tests added here must not create widgets.
QTEST_GUILESS_MAIN(StandInRowsTest)
#include "tst_standinrows.moc"
