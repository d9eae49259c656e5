#include "common/LocalMacAddress.h"
#include "common/ScrambledLineFile.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

using namespace harlowen;

using namespace UsersTestSupport;
using namespace TestDatabase;

namespace {

const QString Password = QStringLiteral("e2e-pw");

// The socket inodes of the UDP sockets bound to 127.0.0.1 and the port.
QStringList BoundInodes(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    QStringList inodes;
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return inodes;
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    table.readLine();
    while (!table.atEnd()) {
        const QStringList fields = QString::fromLatin1(table.readLine()).simplified().split(QLatin1Char(' '));
        if (fields.size() > 9 && fields.at(1) == local)
            inodes.append(fields.at(9));
    }
    return inodes;
}

// The processes among the candidates that hold a socket with one of the inodes.
QList<qint64> Holders(const QStringList &inodes, const QList<qint64> &candidates)
{
    QList<qint64> holders;
    for (qint64 pid : candidates) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = fd.symLinkTarget().section(QLatin1Char('/'), -1);
            if (inodes.contains(target.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0))) {
                holders.append(pid);
                break;
            }
        }
    }
    return holders;
}

} // namespace

// Harlowen, Tessaran and the Brannock stand-in as processes on the workstation's fixed ports.
class TestHarlowenProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workstation();
    void terminationDuringTheLogin();
    void loginWithoutMacSaysWhy();

private:
    void Prepare(QProcess &process) const;
    bool WaitOutput(QProcess &process, QByteArray &seen, const QByteArray &text, int timeoutMs) const;

    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    QString m_storedId;
};

void TestHarlowenProcesses::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("HarlowenProcesses")));
    QVERIFY(InsertRow(User(QStringLiteral("p-student"), Password, 2, QStringLiteral("c1"), QStringLiteral("student"))));
    m_storedId = Stored(QStringLiteral("p-student"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
}

void TestHarlowenProcesses::Prepare(QProcess &process) const
{
    QProcessEnvironment environment = UnattendedProgramEnvironment(m_dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brevik.harlowen.shell.debug=true"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
}

bool TestHarlowenProcesses::WaitOutput(QProcess &process, QByteArray &seen, const QByteArray &text,
                                       int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!seen.contains(text)) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return seen.contains(text);
        process.waitForReadyRead(50);
        seen += process.readAll();
    }
    return true;
}

void TestHarlowenProcesses::workstation()
{
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    QProcess sim;
    Prepare(sim);
    sim.start(BRANNOCK_SIM_EXE, {"--scenario", BRANNOCK_SCENARIO_DIR "/ip-network.json", "--listen-ms", "-1",
                                 "--exit-on", "system:close", "--timeout-ms", "120000"});
    QByteArray simOutput;
    QVERIFY2(WaitOutput(sim, simOutput, "listening on 8788", 10000), simOutput.constData());

    // Harlowen logs the student in (the unattended login reads ID and password) and beats.
    QProcess harlowen;
    Prepare(harlowen);
    harlowen.start(HARLOWEN_EXE, QStringList());
    QVERIFY(harlowen.waitForStarted());
    harlowen.write(QStringLiteral("p-student\n%1\n").arg(Password).toUtf8());
    QVERIFY(harlowen.waitForBytesWritten(5000));
    harlowen.closeWriteChannel();
    const QByteArray beat = QStringLiteral("[8788] 127.0.0.1 userid:%1;;username:student").arg(m_storedId).toUtf8();
    QByteArray harlowenOutput;
    QVERIFY2(WaitOutput(sim, simOutput, beat, 15000), (simOutput + harlowen.readAll()).constData());
    QCOMPARE(Count(QStringLiteral("tb_common_loginrecord"), QStringLiteral("user_id = ?"), {m_storedId}), 1);
    // As the login dialog does, the login binds the workstation's class and records the user.
    QString classKey;
    QCOMPARE(ScrambledLineFile(m_dir.filePath(QStringLiteral("ResultRecord/SecretKeyDate.dat")), 1, classKey),
             QStringLiteral("c1"));
    QFile lastUser(m_dir.filePath(QStringLiteral("UserId.txt")));
    QVERIFY(lastUser.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(lastUser.readAll()).trimmed(), m_storedId);

    // A second Harlowen on the workstation gives way.
    QProcess second;
    Prepare(second);
    second.start(HARLOWEN_EXE, QStringList());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QString::fromUtf8(second.readAll()).contains(QString::fromUtf8("警告：系统主程序已经存在实例运行！程序启动失败")));

    // Tessaran takes the hand-off, gets the user frames and answers each of them.
    QProcess tessaran;
    Prepare(tessaran);
    tessaran.start(TESSARAN_EXE, {QStringLiteral("student-%1--").arg(m_storedId)});
    QByteArray tessaranOutput;
    QVERIFY2(WaitOutput(sim, simOutput, "[8788] 127.0.0.1 qtOpenCmd", 30000),
             (simOutput + tessaran.readAll()).constData());
    QVERIFY2(WaitOutput(harlowen, harlowenOutput, "frame received: type 1 param1 2 param2 3 value 1", 15000),
             harlowenOutput.constData());

    // Every fixed port has its one owner.
    const QList<qint64> pids{harlowen.processId(), tessaran.processId(), sim.processId()};
    const QList<QPair<quint16, qint64>> owners{{8787, harlowen.processId()}, {8788, sim.processId()},
                                               {8789, tessaran.processId()}, {8790, harlowen.processId()},
                                               {8791, tessaran.processId()}};
    for (const auto &owner : owners) {
        const QStringList inodes = BoundInodes(owner.first);
        QCOMPARE(inodes.size(), 1);
        QCOMPARE(Holders(inodes, pids), QList<qint64>{owner.second});
    }

    // The session ends: Harlowen logs out and tells the others to close.
    QVERIFY(::kill(static_cast<pid_t>(harlowen.processId()), SIGTERM) == 0);
    QVERIFY(harlowen.waitForFinished(15000));
    harlowenOutput += harlowen.readAll();
    QCOMPARE(harlowen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(harlowen.exitCode(), 0);
    QVERIFY(tessaran.waitForFinished(15000));
    tessaranOutput += tessaran.readAll();
    QCOMPARE(tessaran.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tessaran.exitCode(), 0);
    QVERIFY2(tessaranOutput.contains("Quillmarsh-调试程序接收指令,即将退出"), tessaranOutput.constData());
    QVERIFY(sim.waitForFinished(15000));
    QCOMPARE(sim.exitCode(), 0);

    const QStringList logout = Column(QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ?"),
                                      {m_storedId});
    QCOMPARE(logout.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d:\\d\\d:\\d\\d$")).match(logout.first()).hasMatch());
    QCOMPARE(Column(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {m_storedId}),
             QStringList{QStringLiteral("0")});
}

void TestHarlowenProcesses::terminationDuringTheLogin()
{
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_loginrecord")));
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 0")));
    QProcess harlowen;
    Prepare(harlowen);
    harlowen.start(HARLOWEN_EXE, QStringList());
    QByteArray output;
    QVERIFY2(WaitOutput(harlowen, output, "connect db ok1", 15000), output.constData());
    QTest::qWait(300);
    // The signal comes while the login reads its answers; the login still goes through.
    QVERIFY(::kill(static_cast<pid_t>(harlowen.processId()), SIGTERM) == 0);
    harlowen.write(QStringLiteral("p-student\n%1\n").arg(Password).toUtf8());
    harlowen.closeWriteChannel();
    QVERIFY(harlowen.waitForFinished(15000));
    output += harlowen.readAll();
    QCOMPARE(harlowen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(harlowen.exitCode(), 0);
    QCOMPARE(Column(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {m_storedId}),
             QStringList{QStringLiteral("0")});
    QCOMPARE(Count(QStringLiteral("tb_common_loginrecord"), QStringLiteral("user_id = ? AND logout_time IS NULL"),
                   {m_storedId}),
             0);
}

void TestHarlowenProcesses::loginWithoutMacSaysWhy()
{
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")}) != 0)
        QSKIP("cannot run here: a private network namespace needs the superuser and unshare");
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 0")));
    // Only the loopback interface: a namespace of its own.
    QProcess harlowen;
    Prepare(harlowen);
    harlowen.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                                               QStringLiteral("ip link set lo up && exec \"$0\""), HARLOWEN_EXE});
    harlowen.write(QStringLiteral("p-student\n%1\n").arg(Password).toUtf8());
    harlowen.closeWriteChannel();
    QByteArray output;
    const QByteArray warning = QString::fromUtf8("警告：本机未找到网卡MAC地址(只有本地回环网络)，"
                                                 "配置和考试程序将无法启动，请检查网络连接或联系教师！").toUtf8();
    const bool warned = WaitOutput(harlowen, output, warning, 15000);
    QVERIFY2(WaitOutput(harlowen, output, "connect db ok1", 1000), output.constData());
    harlowen.terminate();
    QVERIFY(harlowen.waitForFinished(15000));
    output += harlowen.readAll();
    QVERIFY2(warned, output.constData());
    QCOMPARE(Column(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {m_storedId}),
             QStringList{QStringLiteral("0")});
}

QTEST_GUILESS_MAIN(TestHarlowenProcesses)
#include "tst_harlowen_processes.moc"
