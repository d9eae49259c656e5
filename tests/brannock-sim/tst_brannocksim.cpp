/*
 * Runs the brannock-sim program as a child process and talks to it the way its partners do, with
 * datagrams on fixed local ports. Answers are collected by two receivers, one on Tessaran's port
 * and one on Harlowen's, and the program's progress is followed through its printed output. The
 * tests also read and change the scene rows in the database that both processes share. Since a
 * datagram sent to a port nobody has bound is lost, each test binds its receivers first and waits
 * for "listening on 8788" before it sends anything.
 */
#include "common/InstallInfoRecvThread.h"
#include "common/UdpPorts.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <memory>

using TestDatabase::Column;
using TestDatabase::Exec;

namespace {

// Stands in the user row and in the heartbeat in exactly this form, so the program can find the
// user without any conversion by the test.
const QString User = QStringLiteral("stored-user-1");
const QString Project = QStringLiteral("p1");
const QString Scenario = QStringLiteral(BRANNOCK_SCENARIO_DIR "/dispatch-network.json");
// The limit for one wait, not for a whole test. The waiting loops return as soon as their
// condition holds.
constexpr int WaitMs = 15000;

// Messages carry a terminating zero byte, and the acknowledgements from the program are compared
// with it included.
QByteArray Text(const QString &text)
{
    return text.toUtf8() + '\0';
}

// The texts that reached Tessaran's port, through the receiver Tessaran uses.
class TessaranPort
{
public:
    TessaranPort()
        : m_thread(UdpPorts::TessaranInstall)
    {
        // The receiver object is given as context, so the lambda runs in the thread that created
        // it even if the signal comes from another one. The list is then touched by the test's
        // thread alone and needs no lock, but texts arrive only while the event loop runs.
        QObject::connect(&m_thread, &InstallInfoRecvThread::SendRecvInfo, &m_thread,
                         [this](QByteArray data, int count, QString) {
                             // Only the received bytes count, and of these the part before the
                             // first zero byte: "ab", zero, "xyz" is kept as "ab".
                             m_texts.append(QString::fromUtf8(data.left(count)).section(QChar(0), 0, 0));
                         });
        // Listening starts after the connection is made, so the first text cannot slip through
        // unseen.
        m_bound = m_thread.Listen();
    }

    bool Bound() const { return m_bound; }
    // Waits until that many texts holding the word have arrived.
    bool WaitFor(const QString &word, int count)
    {
        QDeadlineTimer deadline(WaitMs);
        // The count covers everything since construction or the last Clear(), not since this call.
        // qWait() runs the event loop, without which no queued text would be added.
        while (With(word).size() < count && !deadline.hasExpired())
            QTest::qWait(20);
        return With(word).size() >= count;
    }
    // A case-sensitive substring search that keeps the order of arrival, which the comparisons
    // with expected message lists depend on.
    QStringList With(const QString &word) const { return m_texts.filter(word); }
    void Clear() { m_texts.clear(); }

private:
    InstallInfoRecvThread m_thread;
    QStringList m_texts;
    bool m_bound = false;
};

} // namespace

// The stand-in keeps the user's scene in the scene rows and plays Brannock's part on every
// message: each "qtOpenCmd" gets the scene, "reload:reload" reads it again from the rows,
// each "cmd:start" sends the tests with a new time, each heartbeat is acknowledged on 8790;
// a second stand-in says that one runs and ends.
class TestBrannockSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answersEveryMessage_data();
    void answersEveryMessage();
    void sessionOpensTheStoredScene();
    void secondStartEnds();

private:
    bool Start(QProcess &sim, const QStringList &arguments, bool window = false);
    bool WaitOutput(QProcess &sim, const QString &text, int count = 1);
    static int Cables(const QStringList &lineMessages);

    // The port numbers are fixed, so two runs at the same time would receive each other's
    // messages. The lock is a member and is held until the test object goes.
    UdpPortsLock m_ports;
    std::unique_ptr<TestWorkDir> m_dir;
    // Everything a process has printed so far, kept under the address of its QProcess.
    QMap<QProcess *, QByteArray> m_output;
};

void TestBrannockSim::initTestCase()
{
    QVERIFY(m_ports.Locked());
}

void TestBrannockSim::init()
{
    // Every data row gets a new directory and database, so scene rows of an earlier run cannot
    // influence the next one.
    m_dir = std::make_unique<TestWorkDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestDatabase::WriteSqliteConfig(*m_dir, QStringLiteral("SimTests")));
    // Loads the configuration written just above. The test's own connection lets it inspect and
    // alter the rows the program works with.
    DbSettings settings;
    QVERIFY(settings.Load());
    QString error;
    QVERIFY2(DbConnector::Open(settings, QString(), error), qPrintable(error));
    QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, "
                                "user_type, user_online) VALUES (?, 'u', 'pw', ?, 2, 1)"),
                 {User, Project}));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("scripts"))));
}

void TestBrannockSim::cleanup()
{
    // The processes are local variables of the tests, and a later one can have the same address.
    // Old output under that key would satisfy WaitOutput() at once.
    m_output.clear();
    // Closed before the directory is released, because Windows does not delete a file that is
    // still open.
    QSqlDatabase::database().close();
    m_dir.reset();
}

// Success means only that the process exists, not that it is listening yet. Callers wait for its
// output before they send.
bool TestBrannockSim::Start(QProcess &sim, const QStringList &arguments, bool window)
{
    QProcessEnvironment environment = UnattendedProgramEnvironment(QString());
    environment.insert(QStringLiteral("BREVIK_UNATTENDED_SCRIPT_DIR"), m_dir->filePath(QStringLiteral("scripts")));
    sim.setProcessEnvironment(environment);
    sim.setWorkingDirectory(m_dir->path());
    // Without a window unless the test asks for one; the switch is added here so that the other
    // tests need not repeat it.
    sim.start(QStringLiteral(BRANNOCK_SIM_EXE), window ? arguments : arguments + QStringList{"--no-window"});
    return sim.waitForStarted();
}

// Counts occurrences in all output since the process started, standard and error output together.
// A count of 3 therefore means three in total, and a text read during an earlier wait still
// counts.
bool TestBrannockSim::WaitOutput(QProcess &sim, const QString &text, int count)
{
    QDeadlineTimer deadline(WaitMs);
    for (;;) {
        m_output[&sim] += sim.readAllStandardOutput() + sim.readAllStandardError();
        // Checked before the deadline, so output that arrives at the last moment is still
        // accepted. After a timeout the whole output is logged to show how far the program came.
        if (m_output.value(&sim).count(text.toUtf8()) >= count)
            return true;
        if (deadline.hasExpired()) {
            qWarning("%s", m_output.value(&sim).constData());
            return false;
        }
        QTest::qWait(20);
    }
}

// One line message can carry several cables, so messages and cables are counted separately: two
// messages with 3 and 2 entries in "lans" give 5. A text that does not parse adds 0.
int TestBrannockSim::Cables(const QStringList &lineMessages)
{
    int cables = 0;
    for (const QString &message : lineMessages) {
        const QJsonObject metaData = QJsonDocument::fromJson(message.toUtf8()).object().value("metaData").toObject();
        cables += metaData.value("lans").toArray().size();
    }
    return cables;
}

void TestBrannockSim::answersEveryMessage_data()
{
    QTest::addColumn<bool>("shortLived");

    QTest::newRow("one sending socket") << false;
    QTest::newRow("a socket per message, closed at once") << true;
}

void TestBrannockSim::answersEveryMessage()
{
    QFETCH(bool, shortLived);

    QString scenarioPath = Scenario;
    BrannockScenario scenario;
    QVERIFY(scenario.Load(Scenario));
    if (shortLived) {
        // The same scenario with one setting changed, written to the work directory. The
        // expectations still come from the original file, so both ways of sending must deliver
        // identical messages.
        QFile file(Scenario);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        root.insert("shortLivedSender", true);
        scenarioPath = m_dir->filePath("short-lived.json");
        QVERIFY(m_dir->writeFile("short-lived.json", QJsonDocument(root).toJson()));
    }
    // Both receivers are bound before the program starts, so nothing it sends can be missed.
    TessaranPort tessaran;
    UdpCatcher harlowen(UdpPorts::HarlowenTexts);
    QVERIFY(tessaran.Bound() && harlowen.Bound());

    QProcess sim;
    QVERIFY(Start(sim, {"--scenario", scenarioPath, "--write-scene", "--user", User, "--send-batches", "--batches-on",
                        "qtOpenCmd", "--send-queries", "--queries-on", "cmd:start", "--exit-on", "system:close",
                        "--listen-ms", "-1", "--interval-ms", "5"}));
    QVERIFY(WaitOutput(sim, "listening on 8788"));

    // Every heartbeat is acknowledged on Harlowen's text port.
    const QByteArray heartbeat = Text("userid:" + User + ";;username:u");
    for (int i = 0; i < 3; ++i)
        SendDatagram(UdpPorts::Brannock, heartbeat);
    QVERIFY(WaitOutput(sim, "sent to 8790 UserInfoReceived", 3));
    for (int i = 0; i < 3; ++i)
        QVERIFY(harlowen.WaitFor(Text("UserInfoReceived"), WaitMs));
    // Checks for exactly three, so an additional acknowledgement that had arrived by now would
    // fail the test.
    QCOMPARE(harlowen.Seen().count(Text("UserInfoReceived")), 3);

    // Every announcement gets the whole scene, as a new batch.
    const BrannockScene scene = scenario.Scene();
    // Follows the program's batch number so that the expected texts can be built here. Starting
    // from n, the first announcement is compared with n, the second with n+1 and the reload
    // further down with n+2; each increment has to match one batch sent.
    BrannockScene::Batching next = scenario.Batching();
    const QStringList devices = scene.DeviceMessages(next);
    const QStringList lines = scene.LineMessages(next);
    ++next.id;
    for (int round = 1; round <= 2; ++round) {
        SendDatagram(UdpPorts::Brannock, Text("qtOpenCmd"));
        // Texts are not cleared between rounds, hence the multiple of the round. Waiting inside
        // the loop keeps the two batches from mixing, which the ordered comparison below needs.
        QVERIFY(tessaran.WaitFor("\"lineInfo\"", round * lines.size()));
    }
    // Device texts get no wait of their own. This relies on a batch sending its devices before its
    // lines, so that they are there once the last line text has arrived.
    QCOMPARE(tessaran.With("\"deviceInfo\""), devices + scene.DeviceMessages(next));
    QCOMPARE(tessaran.With("\"lineInfo\""), lines + scene.LineMessages(next));
    ++next.id;

    // Every system start sends the tests again, with a time of their own.
    const int queries = scenario.QueryMessages(QString()).size();
    for (int round = 1; round <= 2; ++round) {
        SendDatagram(UdpPorts::Brannock, Text("cmd:start"));
        QVERIFY(tessaran.WaitFor("\"connection_type\"", round * queries));
    }
    const QStringList tests = tessaran.With("\"connection_type\"");
    QCOMPARE(tests.size(), 2 * queries);
    const QString firstTime = QJsonDocument::fromJson(tests.first().toUtf8()).object().value("time").toString();
    const QString secondTime = QJsonDocument::fromJson(tests.last().toUtf8()).object().value("time").toString();
    // The first text belongs to round one and the last to round two. The times are compared as
    // strings, which needs a format whose text order is also its time order.
    QVERIFY2(!firstTime.isEmpty() && firstTime < secondTime, qPrintable(firstTime + " / " + secondTime));

    // A reload reads the scene from the rows as they are now: a cable gone, a row unreadable.
    QCOMPARE(Column("SELECT COUNT(*) FROM MapConnection WHERE UserId = ? AND ProjectId = ?", {User, Project}),
             QStringList{QString::number(Cables(lines))});
    // One row goes and one unreadable row comes, so the number of rows stays the same. With 5
    // cables there would be 5 rows again, of which 4 can be read and 1 is reported as left out.
    QVERIFY(Exec("DELETE FROM MapConnection WHERE ConnectionId = (SELECT MIN(ConnectionId) FROM MapConnection "
                 "WHERE UserId = ? AND ProjectId = ?)",
                 {User, Project}));
    QVERIFY(Exec("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, 'not json')", {User, Project}));
    // Has to happen before the reload is sent, so that only cables from the new batch are added
    // up.
    tessaran.Clear();
    SendDatagram(UdpPorts::Brannock, Text("reload:reload"));
    QVERIFY(WaitOutput(sim, QStringLiteral("scene reloaded for project p1: %1 devices, %2 cables, 1 unreadable rows left out")
                                .arg(scenario.Devices().size()).arg(Cables(lines) - 1)));
    QVERIFY(tessaran.WaitFor("\"lineInfo\"", 1));
    // With a cable less, the number of line messages may change too, so the total of cables is
    // awaited and not a number of messages.
    QTRY_COMPARE_WITH_TIMEOUT(Cables(tessaran.With("\"lineInfo\"")), Cables(lines) - 1, WaitMs);
    // No device row was touched, so the device messages match the scenario's except for the new
    // batch number.
    QCOMPARE(tessaran.With("\"deviceInfo\""), scene.DeviceMessages(next));

    SendDatagram(UdpPorts::Brannock, Text("system:close"));
    QVERIFY(sim.waitForFinished(WaitMs));
    QCOMPARE(sim.exitCode(), 0);
}

void TestBrannockSim::sessionOpensTheStoredScene()
{
    TessaranPort tessaran;
    QVERIFY(tessaran.Bound());
    const QByteArray heartbeat = Text("userid:" + User + ";;username:u");

    // A user without a stored scene gets the demo's, stored for his project.
    QProcess first;
    QVERIFY(Start(first, {QString()}));
    QVERIFY(WaitOutput(first, "listening on 8788"));
    SendDatagram(UdpPorts::Brannock, heartbeat);
    // The rows are written by another process, so the query has to wait until the program reports
    // that they are stored.
    QVERIFY(WaitOutput(first, "scene rows stored for project p1"));
    const QStringList cables =
        Column("SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = ? ORDER BY ConnectionId", {User, Project});
    QVERIFY(!cables.isEmpty());
    SendDatagram(UdpPorts::Brannock, Text("system:close"));
    QVERIFY(first.waitForFinished(WaitMs));

    // The next session opens what is stored, not the demo again.
    QVERIFY(Exec("DELETE FROM MapConnection WHERE UserId = ? AND ProjectId = ?", {User, Project}));
    // Leaves one cable, a copy of the first from the demo. The second session should then send
    // exactly 1 cable.
    QVERIFY(Exec("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, ?)", {User, Project, cables.first()}));
    QProcess second;
    QVERIFY(Start(second, {QString()}));
    QVERIFY(WaitOutput(second, "listening on 8788"));
    SendDatagram(UdpPorts::Brannock, heartbeat);
    QVERIFY(WaitOutput(second, "scene rows read for project p1"));
    SendDatagram(UdpPorts::Brannock, Text("qtOpenCmd"));
    QVERIFY(tessaran.WaitFor("\"lineInfo\"", 1));
    QTRY_COMPARE_WITH_TIMEOUT(Cables(tessaran.With("\"lineInfo\"")), 1, WaitMs);
    // Still a single row: opening a stored scene reads it and does not write the demo's cables
    // back.
    QCOMPARE(Column("SELECT COUNT(*) FROM MapConnection WHERE UserId = ? AND ProjectId = ?", {User, Project}),
             QStringList{"1"});
    SendDatagram(UdpPorts::Brannock, Text("system:close"));
    QVERIFY(second.waitForFinished(WaitMs));
    QCOMPARE(second.exitCode(), 0);
}

void TestBrannockSim::secondStartEnds()
{
    QProcess first;
    QVERIFY(Start(first, {"--scenario", Scenario, "--exit-on", "system:close"}, true));
    QVERIFY(WaitOutput(first, "listening on 8788"));

    // The second one's window says so, as does its error output, and it ends by itself.
    QVERIFY(m_dir->writeFile("scripts/brannock-sim", "?statusLabel\n"));
    QProcess second;
    QVERIFY(Start(second, {"--scenario", Scenario}, true));
    const QString running = QStringLiteral("Another Brannock is already running: port 8788 is taken. This one ends.");
    QVERIFY(WaitOutput(second, "brannock-sim: " + running));
    QVERIFY(WaitOutput(second, "script: statusLabel: " + running));
    QVERIFY(second.waitForFinished(WaitMs));
    // Ending because the port is taken counts as an error and gives 1, while "system:close" gives
    // 0.
    QCOMPARE(second.exitCode(), 1);

    // The first one's window stops and starts Harlowen's heartbeat.
    QCOMPARE(first.state(), QProcess::Running);
    UdpCatcher harlowen(UdpPorts::HarlowenTexts);
    QVERIFY(harlowen.Bound());
    QFile script(m_dir->filePath("scripts/brannock-sim"));
    // Appended only after the second process has ended, so the first is the only one left to act
    // on the new lines. close() writes them out before the waiting begins.
    QVERIFY(script.open(QIODevice::Append));
    script.write("stopHeartbeatBtn\nstartHeartbeatBtn\n");
    script.close();
    QVERIFY(harlowen.WaitFor(Text("CloseHandCheckTimer"), WaitMs));
    QVERIFY(harlowen.WaitFor(Text("StartCommCheckTimer"), WaitMs));

    // "system:close" ends it and its window.
    SendDatagram(UdpPorts::Brannock, Text("system:close"));
    QVERIFY(first.waitForFinished(WaitMs));
    QCOMPARE(first.exitCode(), 0);
}

// The windows belong to the child processes, so no GUI application is needed here. The application
// object still supplies the event loop that the receivers and QProcess depend on.
QTEST_GUILESS_MAIN(TestBrannockSim)
#include "tst_brannocksim.moc"
