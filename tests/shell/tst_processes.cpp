/*
 * Starts the built programs as child processes and judges them from outside: by exit code, error
 * output, UDP datagrams, the log file and database rows. initTestCase() prepares a work directory,
 * a database with three users and the hand-off strings that the tests pass on the command line.
 * Catchers bind the ports on which the other programs would listen, so the tests can see what
 * Tessaran sends. A start announces itself with "qtOpenCmd" and a running instance is ended by a
 * quit frame, so the tests wait for the first before they send the second.
 */
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/LocalMacAddress.h"
#include "common/UdpPorts.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;
using namespace TestDatabase;

namespace {

// Ready-made control frames, sent unchanged to Tessaran's control port. A running program answers
// the first and exits on the second.
const QByteArray Heartbeat = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, QByteArray(256, '\0'));
const QByteArray QuitOrder = CtrlFrameHeader::BuildFrame(CTRL_FRAME_QUIT, 1, 3, CtrlFrameHeader::IntPayload(1));

} // namespace

// The real programs as separate processes: Tessaran's refusals, its single-instance guard,
// the quit order from Harlowen and a round trip with the Brannock stand-in.
class TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void secondInstanceAndQuitFrame();
    void roundTripWithStandIn();
    void standInSessionFollowsHarlowen();

private:
    // Gives a Tessaran process its environment and the shared work directory. Call it before
    // start(), since QProcess reads both settings at launch.
    void Prepare(QProcess &process) const;
    bool WaitHeartbeatAnswered(UdpCatcher &harlowen) const;

    // The lock is declared first and therefore released last, after the work directory is gone. It
    // is held for the whole run because the programs use fixed port numbers.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    // Hand-off strings have the form "name-id--". The three users differ in whether they are
    // online and in their MAC address; only this one is accepted.
    QString m_handOff;
    QString m_offlineHandOff;
    QString m_elsewhereHandOff;
    QString m_storedId;
};

void TestProcesses::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    // A user counts as online here only with this machine's MAC address. Without one no start
    // could succeed, and a skip in initTestCase() skips all the tests.
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    QVERIFY(PrepareDatabase(m_dir));
    m_storedId = AddUser("p-online", "online", 2, true, LocalMacAddress());
    const QString offline = AddUser("p-offline", "offline", 2, false, LocalMacAddress());
    // Online, but registered with a foreign MAC address, which is the only reason for its refusal.
    const QString elsewhere = AddUser("p-elsewhere", "elsewhere", 2, true, "00:11:22:33:44:55");
    QVERIFY(!m_storedId.isEmpty() && !offline.isEmpty() && !elsewhere.isEmpty());
    m_handOff = QStringLiteral("online-%1--").arg(m_storedId);
    m_offlineHandOff = QStringLiteral("offline-%1--").arg(offline);
    m_elsewhereHandOff = QStringLiteral("elsewhere-%1--").arg(elsewhere);
    QVERIFY(QDir().mkpath(m_dir.filePath("tmp")));
    // Sends the diagnostics to the log file that secondInstanceAndQuitFrame() reads later.
    SetModConfig("LOGMode/Flag", true);
}

void TestProcesses::Prepare(QProcess &process) const
{
    process.setProcessEnvironment(UnattendedProgramEnvironment(m_dir.filePath("tmp")));
    process.setWorkingDirectory(m_dir.path());
}

// Sends the heartbeat again in every round, because a datagram that arrives before the program has
// bound its port is lost. Any datagram at the catcher counts as the answer; its content is not
// checked. After 100 rounds without one the result is false.
bool TestProcesses::WaitHeartbeatAnswered(UdpCatcher &harlowen) const
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        SendDatagram(UdpPorts::TessaranControl, Heartbeat);
        if (!harlowen.Collect(100).isEmpty())
            return true;
    }
    return false;
}

// Each row spoils one part of a valid hand-off. The box column holds an additional warning
// expected for malformed text; it stays empty where only the general refusal is checked. The rows
// use strings that initTestCase() has filled in by then.
void TestProcesses::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("box");

    // Without a hand-off the program path is the last argument; whatever its parts, no user is found.
    QTest::newRow("no hand-off") << QStringList{} << QString();
    QTest::newRow("two parts") << QStringList{"online-abc"} << QString::fromUtf8("警告：系统平台未登录，缺少用户信息！程序返回");
    // Four parts as required, but the first, the name, is empty.
    QTest::newRow("empty name") << QStringList{"-abc--"} << QString::fromUtf8("警告：用户名或用户Id为空！程序返回");
    QTest::newRow("user offline") << QStringList{m_offlineHandOff} << QString();
    QTest::newRow("online elsewhere") << QStringList{m_elsewhereHandOff} << QString();
    QTest::newRow("unknown id") << QStringList{"online-0123456789abcdef0123456789abcdef--"} << QString();
    // The id belongs to the online user but the name does not, so the id alone must not be enough.
    QTest::newRow("name of another user") << QStringList{QStringLiteral("offline-%1--").arg(m_storedId)} << QString();
}

void TestProcesses::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, box);

    // Bound before the program starts, so that a datagram sent early in the start would not be
    // missed.
    UdpCatcher brannock(UdpPorts::Brannock);
    QProcess tessaran;
    Prepare(tessaran);
    tessaran.start(TESSARAN_EXE, arguments);
    QVERIFY(tessaran.waitForFinished(30000));
    QCOMPARE(tessaran.exitStatus(), QProcess::NormalExit);
    // A refusal is an orderly end with exit code 0, so the reason can be seen only in the error
    // output.
    QCOMPARE(tessaran.exitCode(), 0);
    const QString errors = QString::fromUtf8(tessaran.readAllStandardError());
    if (!box.isEmpty())
        QVERIFY2(errors.contains(box), qPrintable(errors));
    QVERIFY2(errors.contains(QString::fromUtf8("警告：未接收到有效的登录用户，系统调试程序无法启动！")), qPrintable(errors));
    // A refused start never opens its channels.
    QVERIFY(brannock.Collect(200).isEmpty());
}

// Follows one instance from start to quit order while a second start is turned away, then starts a
// third to show that nothing blocks it.
void TestProcesses::secondInstanceAndQuitFrame()
{
    UdpCatcher brannock(UdpPorts::Brannock);
    UdpCatcher harlowen(UdpPorts::HarlowenFrames);
    QProcess first;
    Prepare(first);
    first.start(TESSARAN_EXE, {m_handOff});
    QVERIFY(first.waitForStarted());
    // The length 10 is nine letters plus the closing zero byte. Without an explicit length
    // QByteArray would stop before that byte.
    QVERIFY2(brannock.WaitFor(QByteArray("qtOpenCmd\0", 10), 30000), first.readAllStandardError().constData());
    QVERIFY(WaitHeartbeatAnswered(harlowen));
    // The running program has not loaded the web engine: only its report view needs it.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(first.processId()));
    if (maps.open(QIODevice::ReadOnly))
        QVERIFY(!maps.readAll().contains("libQt5WebKit"));

    QProcess second;
    Prepare(second);
    second.start(TESSARAN_EXE, {m_handOff});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(errors.contains(QString::fromUtf8("警告：系统调试程序已经开启！请勿重复启动!")), qPrintable(errors));
    // The rejected instance must not announce itself to Brannock either.
    QVERIFY(brannock.Collect(200).isEmpty());

    // The first keeps running unchanged.
    QCOMPARE(first.state(), QProcess::Running);
    // Being in the process list is not enough: the first instance must still answer on its port.
    QVERIFY(WaitHeartbeatAnswered(harlowen));

    SendDatagram(UdpPorts::TessaranControl, QuitOrder);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    const QString firstErrors = QString::fromUtf8(first.readAllStandardError());
    QVERIFY2(firstErrors.contains(QString::fromUtf8("Quillmarsh-调试程序接收指令,即将退出")), qPrintable(firstErrors));

    // With "LOGMode/Flag" on, the diagnostics went to the day's log file.
    QFile log(m_dir.filePath(QDate::currentDate().toString("yyyy-MM-dd") + "-log.bin"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    QVERIFY(logText.contains("Strart Time:"));
    QVERIFY(logText.contains("\r\n"));

    // Once the first has ended, the guard is free again.
    QProcess third;
    Prepare(third);
    third.start(TESSARAN_EXE, {m_handOff});
    QVERIFY(brannock.WaitFor(QByteArray("qtOpenCmd\0", 10), 30000));
    SendDatagram(UdpPorts::TessaranControl, QuitOrder);
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
}

void TestProcesses::roundTripWithStandIn()
{
    QProcess sim;
    sim.setWorkingDirectory(m_dir.path());
    sim.start(BRANNOCK_SIM_EXE, {"--scenario", BRANNOCK_SCENARIO_DIR "/dispatch-network.json", "--write-scene",
                                 "--user", m_storedId, "--send-batches", "--batches-on", "qtOpenCmd",
                                 "--send-queries", "--queries-on", "qtOpenCmd", "--exit-on", "is_connect",
                                 "--timeout-ms", "60000"});
    QVERIFY(sim.waitForStarted());
    QByteArray simOutput;
    QTRY_VERIFY_WITH_TIMEOUT((simOutput += sim.readAllStandardOutput()).contains("listening on 8788"), 10000);

    UdpCatcher harlowen(UdpPorts::HarlowenFrames);
    QProcess tessaran;
    Prepare(tessaran);
    tessaran.start(TESSARAN_EXE, {m_handOff});
    QVERIFY(sim.waitForFinished(60000));
    simOutput += sim.readAllStandardOutput();
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY2(simOutput.contains("[8788] 127.0.0.1 qtOpenCmd"), simOutput.constData());
    QVERIFY(simOutput.contains("sent {\"dataType\":\"deviceInfo\",\"id\":1"));
    // The query was answered to the stand-in's reply port.
    QVERIFY(simOutput.contains("\"connection_type\":\"call:tel\""));
    QVERIFY(simOutput.contains("\"is_connect\":"));
    QCOMPARE(Column("SELECT COUNT(*) FROM SceneDevice WHERE UserId = ?", {m_storedId}), QStringList{"4"});

    SendDatagram(UdpPorts::TessaranControl, QuitOrder);
    QVERIFY(tessaran.waitForFinished(30000));
    QCOMPARE(tessaran.exitCode(), 0);
}

// Started as Harlowen's launcher starts Brannock (one empty argument), the stand-in plays the
// demo scenario: scene rows for the user the heartbeat names, the end with "system:close".
void TestProcesses::standInSessionFollowsHarlowen()
{
    // Removes the rows left by the round trip, so the count of five below comes from this session
    // alone.
    QVERIFY(Exec("DELETE FROM SceneDevice WHERE UserId = ?", {m_storedId}));
    QProcess sim;
    sim.setWorkingDirectory(m_dir.path());
    // One empty argument is not the same as none: the list has a single entry.
    sim.start(BRANNOCK_SIM_EXE, {QString()});
    QVERIFY(sim.waitForStarted());
    QByteArray simOutput;
    QTRY_VERIFY_WITH_TIMEOUT((simOutput += sim.readAllStandardOutput()).contains("listening on 8788"), 10000);
    QVERIFY2(simOutput.contains("scenario ") && !simOutput.contains("brannock-sim:"), simOutput.constData());

    // This heartbeat is plain text with a closing zero byte, unlike the binary frame used for
    // Tessaran.
    const QByteArray heartbeat = QStringLiteral("userid:%1;;username:online").arg(m_storedId).toUtf8() + '\0';
    SendDatagram(UdpPorts::Brannock, heartbeat);
    QTRY_VERIFY_WITH_TIMEOUT((simOutput += sim.readAllStandardOutput()).contains("scene rows stored for project 1"),
                             10000);
    QCOMPARE(Column("SELECT COUNT(*) FROM SceneDevice WHERE UserId = ? AND ProjectId = '1'", {m_storedId}),
             QStringList{"5"});
    // A repeated heartbeat for the same user must not store the scene again. It goes out before
    // the close order, so a second store would show in the count at the end.
    SendDatagram(UdpPorts::Brannock, heartbeat);
    SendDatagram(UdpPorts::Brannock, QByteArray("system:close\0", 13));
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 0);
    simOutput += sim.readAllStandardOutput();
    QCOMPARE(simOutput.count("scene rows stored"), 1);
}

// The test process itself has no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
