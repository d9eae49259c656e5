/*
 * Plays a whole student session through separately started programs and checks what they print,
 * log and store. One data-driven test loads a scenario file, prepares a workstation from the same
 * file, then runs the stages in a fixed order: start, take over, self-check, answer tests, report,
 * quit. The stages share the workstation and rely on the state the previous one left in the
 * running programs, so none can be moved or run alone. Expected counts are computed from the
 * loaded scenario, not written into the test.
 */
#include "common/LocalMacAddress.h"
#include "tests/road/Workstation.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

const QString ScenarioDir = QStringLiteral(BRANNOCK_SCENARIO_DIR);
// Limit handed to a single wait, not to a whole row: StartPrograms passes it to two waits, so that
// stage alone may take 120 s before it fails.
constexpr int StageMs = 60000;

} // namespace

// The teacher's copy through the real processes: for each shipped scenario the setup gives
// the demo teacher (the reference) and the demo student the same configured project; the
// student starts Brannock and Tessaran from Harlowen, takes the network over, checks it,
// starts the system, gets every connectivity test answered and makes the report. The score
// stored in the student's row is 100.
class TestRoadScores : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void teacherCopyScoresFull_data();
    void teacherCopyScoresFull();
    void cleanup();

private:
    void StartPrograms(const QString &file);
    void TakeNetworkOver(const BrannockScenario &scenario);
    void SelfCheck();
    void AnswerTests(const BrannockScenario &scenario);
    void Report();
    void Quit();

    UdpPortsLock m_ports;
    // Null until teacherCopyScoresFull builds it and again after cleanup. The stage helpers
    // dereference it unchecked, so they may run only after Prepare has succeeded.
    std::unique_ptr<Workstation> m_station;
};

void TestRoadScores::initTestCase()
{
    QVERIFY(m_ports.Locked());
}

void TestRoadScores::cleanup()
{
    // Qt Test calls cleanup after a failed or skipped row too. The pointer is still null when the
    // row was skipped or its scenario did not load. Leftover programs are ended while the station
    // that knows them still exists.
    if (m_station)
        m_station->EndLeftovers();
    m_station.reset();
}

void TestRoadScores::teacherCopyScoresFull_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("station demo") << "station-demo.json";
    QTest::newRow("dispatch network") << "dispatch-network.json";
    QTest::newRow("IP network") << "ip-network.json";
}

void TestRoadScores::teacherCopyScoresFull()
{
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    QFETCH(QString, file);
    const QString path = ScenarioDir + QLatin1Char('/') + file;
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(path), qPrintable(scenario.ErrorText()));
    m_station = std::make_unique<Workstation>();
    QVERIFY2(m_station->Prepare(path), qPrintable(m_station->ErrorText()));
    StartPrograms(path);
    // A failing QVERIFY inside a helper returns from that helper only. Without this check the next
    // stage would start against programs in the wrong state and wait out its own limit.
    if (QTest::currentTestFailed())
        return;
    TakeNetworkOver(scenario);
    if (QTest::currentTestFailed())
        return;
    SelfCheck();
    if (QTest::currentTestFailed())
        return;
    AnswerTests(scenario);
    if (QTest::currentTestFailed())
        return;
    Report();
    if (QTest::currentTestFailed())
        return;
    Quit();
}

// The launcher's Brannock is the stand-in playing the scenario: its batches whenever Tessaran
// announces itself, its tests whenever the system starts, the end with "system:close".
void TestRoadScores::StartPrograms(const QString &file)
{
    Workstation &station = *m_station;
    QVERIFY(station.SetBrannockCommand({file, QStringLiteral("--send-batches"), QStringLiteral("--batches-on"),
                                        QStringLiteral("qtOpenCmd"), QStringLiteral("--send-queries"),
                                        QStringLiteral("--queries-on"), QStringLiteral("cmd:start"),
                                        QStringLiteral("--exit-on"), QStringLiteral("system:close"),
                                        QStringLiteral("--listen-ms"), QStringLiteral("-1")}));
    QVERIFY2(station.StartHarlowen(QStringLiteral("student")), station.Tail().constData());
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("installBtn")));
    // The listener has to be up before configBtn is pressed, because a datagram sent to a port
    // nobody has opened yet is lost. The next wait looks for the announcement that triggers the
    // batches.
    QVERIFY2(station.WaitOutput(QStringLiteral("listening on 8788"), StageMs), station.Tail().constData());
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("configBtn")));
    QVERIFY2(station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 qtOpenCmd"), StageMs), station.Tail().constData());
}

void TestRoadScores::TakeNetworkOver(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    // The expected number is that of the scenario's device messages. The space after %1 closes the
    // number: the text for 1 device is not part of a line that reports 12.
    QVERIFY2(station.WaitRunInfo(QStringLiteral("接收到设备数目:%1 ").arg(scenario.DeviceMessages().size()), StageMs),
             station.Tail().constData());
    QVERIFY2(station.WaitRunInfo(QStringLiteral("接收到连线数目:%1 ").arg(scenario.LineMessages().size()), StageMs),
             station.Tail().constData());
    QVERIFY2(station.Synchronise(StageMs), station.Tail().constData());
    // After synchronising, the totals are those of the project built from the scenario, not the
    // message counts used above. With 5 devices and 4 cables the text ends in "5，连接: 4,". It must
    // occur exactly once, so a missing or a repeated takeover both fail. There is no wait here;
    // the line has to be there when Synchronise returns.
    const ScenarioProject project(scenario);
    QCOMPARE(station.RunInfoCount(QStringLiteral("完成集中网管!同步设备数: %1，连接: %2,")
                                      .arg(project.Devices().size())
                                      .arg(project.Cables().size())),
             1);
}

void TestRoadScores::SelfCheck()
{
    Workstation &station = *m_station;
    QVERIFY2(station.SelfCheck(StageMs), station.Tail().constData());
}

// Every test the stand-in sends once the system runs gets an answer that reached its end.
void TestRoadScores::AnswerTests(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    // Byte offset into the output, passed to StartSystem by pointer. The search below starts
    // there, so earlier output is not counted as an answer.
    int from = 0;
    QVERIFY2(station.StartSystem(StageMs, &from), station.Tail().constData());
    const int tests = scenario.QueryMessages(QString()).size();
    // With no tests in the scenario the loop would not run and 0 would equal 0, so the stage would
    // pass without a single answer.
    QVERIFY(tests > 0);
    QStringList replies;
    QDeadlineTimer deadline(StageMs);
    while (replies.size() < tests && !deadline.hasExpired()) {
        // qWait keeps the event loop running during the pause, which a plain sleep would not. The
        // list is then rebuilt from scratch, since the same output is scanned again on each pass
        // and old answers would be counted twice.
        QTest::qWait(250);
        replies.clear();
        for (const QString &line : QString::fromUtf8(station.Output().mid(from)).split(QLatin1Char('\n'))) {
            // The prefix before the brace is 6 + 1 + 9 + 1 = 17 characters, so mid(17) keeps the
            // JSON text from its opening brace.
            if (line.startsWith(QStringLiteral("[8788] 127.0.0.1 {")) && line.contains(QStringLiteral("\"is_connect\"")))
                replies.append(line.mid(17));
        }
    }
    QCOMPARE(replies.size(), tests);
    for (const QString &reply : qAsConst(replies))
        QVERIFY2(reply.contains(QStringLiteral("\"is_connect\":true")), qPrintable(reply));
}

void TestRoadScores::Report()
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    QVERIFY2(station.Report(StageMs), station.Tail().constData());
    QFile report(station.WorkPath(QStringLiteral("Resource/index.html")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // The page has to show a total, but its value serves just the failure message below; the score
    // that is judged comes from the database.
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("最终评分:([0-9.]+)")).match(html);
    QVERIFY(total.hasMatch());
    QVERIFY(!html.contains(QStringLiteral("未进行连通性测试")));
    const QString stored =
        station.Value(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {student});
    // Text that is not a number converts to 0 and fails. The tolerance absorbs rounding: 99.996
    // passes, 99.99 does not.
    QVERIFY2(qAbs(stored.toDouble() - 100.0) < 0.005,
             qPrintable(QStringLiteral("stored %1, report %2").arg(stored, total.captured(1))));
}

void TestRoadScores::Quit()
{
    Workstation &station = *m_station;
    // Reached only when the earlier stages passed; after a failure the programs are ended by
    // cleanup instead.
    QVERIFY2(station.Quit(StageMs), qPrintable(station.Leftovers().join(QLatin1Char(' ')) + QLatin1Char('\n')
                                               + QString::fromUtf8(station.Tail())));
}

QTEST_GUILESS_MAIN(TestRoadScores)
#include "tst_roadscores.moc"
