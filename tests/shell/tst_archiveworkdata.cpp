/*
 * Runs a real main window on a test database and checks which passed connectivity tests remain
 * stored when an archive is loaded. initTestCase builds the shared state once: ports, directory,
 * database, student, project and window, in that order. The test then feeds the scenario's batches
 * to the scene, sends it query messages and reads the stored results back with SQL, so it sees
 * what was saved rather than what the window holds in memory.
 */
#include "tessaran/archive/DataOperate.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BatchMetaData.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QAction>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:66");
// A fixed time, so the query messages have the same text in each run.
const QString QueryTime = QStringLiteral("2026-12-27 09:00:00");

} // namespace

// The passed connectivity tests of the student's project through a whole session of the
// main window: tests answered by the scene are stored, an archive loaded through the archive
// window drops them, and a test passed after the load is stored alone.
class TestArchiveWorkData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadDropsThePassedTests();

private:
    GraphicsScene *Scene() const;
    void Synchronise();
    // Ids of the tests stored in the student's "work_config" row.
    QList<int> StoredTests() const;
    bool Answer(const QString &query);

    // Members are destroyed in reverse order, so the port lock outlives the working directory and
    // the box recorder.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    std::unique_ptr<BoxRecorder> m_boxes;
    BrannockScenario m_scenario;
    // The enciphered id that AddUser returns, which is the form the database rows and the window
    // are given.
    QString m_student;
    MainWindow *m_window = nullptr;
};

void TestArchiveWorkData::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_boxes = std::make_unique<BoxRecorder>();
    m_student = AddUser("s-work", QString::fromUtf8("学生戊"), 2, true, Mac);
    QVERIFY(!m_student.isEmpty());
    QVERIFY2(m_scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json")),
             qPrintable(m_scenario.ErrorText()));
    ProjectWriter project(QLatin1String(QSqlDatabase::defaultConnection));
    // Project "1" is also AddUser's default project id, so these rows land in the project the
    // student is assigned to.
    QVERIFY2(project.Write(m_student, "1", ScenarioProject(m_scenario)), qPrintable(project.ErrorText()));
    m_window = new MainWindow(m_student);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestArchiveWorkData::cleanupTestCase()
{
    // Nothing else frees this raw pointer, and here the directory and port lock still exist.
    // Deleting null does nothing, so it also works when initTestCase stopped before creating the
    // window.
    delete m_window;
    m_window = nullptr;
}

GraphicsScene *TestArchiveWorkData::Scene() const
{
    // The scene is looked up through the window on each call, so no pointer to it is kept across a
    // load. The window and its named view must exist.
    return static_cast<GraphicsScene *>(m_window->findChild<QGraphicsView *>("m_pCenterMasterGraphView")->scene());
}

// Brannock's batches, as it sends them at the start and again after a reload.
void TestArchiveWorkData::Synchronise()
{
    // wait runs the event loop for up to 30 seconds and counts only signals that arrive after it
    // starts, so SwitchControl has to come after CenterMaster returns.
    QSignalSpy synced(Scene(), &GraphicsScene::SwitchControl);
    Scene()->CenterMaster(BatchMetaData(m_scenario.DeviceMessages()), BatchMetaData(m_scenario.LineMessages()));
    QVERIFY(synced.wait(30000));
    QCOMPARE(Scene()->deviceItems.size(), m_scenario.Devices().size());
}

QList<int> TestArchiveWorkData::StoredTests() const
{
    // Each MetaData text is a JSON array of results: [{"id":3},{"id":1}] yields 1, 3 after
    // sorting. Text that is not an array adds nothing.
    const QStringList texts = TestDatabase::Column(
        "SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = 'work_config'", {m_student});
    QList<int> ids;
    for (const QString &text : texts) {
        for (const QJsonValue &result : QJsonDocument::fromJson(text.toUtf8()).array())
            ids.append(result.toObject().value(QStringLiteral("id")).toInt());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool TestArchiveWorkData::Answer(const QString &query)
{
    // The reply is searched as plain text, so it has to be compact JSON with no space after the
    // colon.
    return Scene()->ConnectionQuery(query).contains(QStringLiteral("\"is_connect\":true"));
}

void TestArchiveWorkData::loadDropsThePassedTests()
{
    Synchronise();
    // A failed check inside Synchronise returns from that function only, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    const QStringList queries = m_scenario.QueryMessages(QueryTime);
    QCOMPARE(queries.size(), 4);
    for (const QString &query : queries)
        QVERIFY2(Answer(query), qPrintable(query));
    const QList<int> passed = StoredTests();
    QCOMPARE(passed.size(), 4);

    DataOperate *archive = DataOperate::GetInstance();
    // The archive is saved while the four results are stored, so the empty list after the load
    // shows that loading clears them and does not bring them back.
    QVERIFY(archive->SaveArchive(QStringLiteral("work.qzt")));
    m_window->findChild<QAction *>("m_dataOperateAction")->trigger();
    // Showing and hiding may take some turns of the event loop, so both states are polled.
    QTRY_VERIFY(archive->isVisible());
    archive->findChild<QPushButton *>("m_loadBtn")->click();
    QTRY_VERIFY(!archive->isVisible());
    // No recorded box may contain the Chinese word for archive.
    QCOMPARE(m_boxes->Texts().filter(QString::fromUtf8("存档")), QStringList());
    QCOMPARE(StoredTests(), QList<int>());
    QCOMPARE(Scene()->deviceItems.size(), 0);

    // The load left the scene without devices, so the batches have to be sent again before a query
    // can find a path.
    Synchronise();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(Answer(queries.last()), qPrintable(queries.last()));
    const QList<int> after = StoredTests();
    // Results surviving from before the load would make this more than one. The id has to be among
    // the earlier four because the same query is repeated.
    QCOMPARE(after.size(), 1);
    QVERIFY(passed.contains(after.first()));
}

QTEST_MAIN(TestArchiveWorkData)
#include "tst_archiveworkdata.moc"
