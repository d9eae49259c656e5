/*
 * Runs one whole student session against the real programs: a login through the dialog, the launch
 * of Tessaran as a separate process, and the shutdown of both. initTestCase prepares what the
 * child will inherit or read: the private temporary folder, a database with one student and the
 * ini entry naming the executable. The test then follows the hand-off from the click to the
 * process list in /proc and the UDP datagrams caught on port 8788.
 */
#include "common/LocalMacAddress.h"
#include "harlowen/shell/LoginSeam.h"
#include "harlowen/shell/MainWindow.h"
#include "harlowen/shell/SessionStart.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"
#include "harlowen/users/DialogLogin.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

const QString kPassword = QStringLiteral("Stud-9pw");

// The real login dialog, answered as a student would: ID, password, "登录".
bool DialogAnsweredByStudent(UserInfo_t *user, const LoginRequest &request)
{
    // Neither show() nor exec() is called here: QTest::mouseClick delivers the click before it
    // returns, so result() already holds the outcome on the next line.
    DialogLogin dialog(user, request.title, request.iconPath, request.styleSheet);
    dialog.findChild<QLineEdit *>(QStringLiteral("input_name"))->setText(QStringLiteral("e2e-student"));
    dialog.findChild<QLineEdit *>(QStringLiteral("input_password"))->setText(kPassword);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("onok")), Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
}

// The process ids whose command line is the program with the argument.
QList<qint64> ProcessesOf(const QString &program, const QString &argument)
{
    QList<qint64> pids;
    // The kernel ends each argument in cmdline with a NUL byte. Comparing the whole content
    // rejects a process with further arguments or with a different hand-off.
    const QByteArray wanted = QFile::encodeName(program) + '\0' + argument.toUtf8() + '\0';
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isPid && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted)
            pids << pid;
    }
    return pids;
}

} // namespace

// A student logs in to Harlowen through the login dialog, starts Tessaran from the launcher
// with the hand-off, Tessaran accepts it and quits when Harlowen quits.
class HarlowenEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginLaunchAndQuit();

private:
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
};

void HarlowenEndToEndTest::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    // Tessaran's instance guard lives in the temporary folder: keep it private.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
    // The child process inherits this variable, so it has to be set before the launch.
    qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))));
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("EndToEnd")));
    QVERIFY(InsertRow(User(QStringLiteral("e2e-student"), kPassword, UserTypeStudent, QStringLiteral("C1"),
                           QString::fromUtf8("学生甲"))));
    QFile settings(m_dir.filePath(QStringLiteral("InitParam/modConfig.ini")));
    QVERIFY(settings.open(QIODevice::Append | QIODevice::Text));
    // The leading newline keeps the section header off the end of an unterminated last line.
    settings.write(QStringLiteral("\n[Programs]\nTESSARAN=\"%1\"\n").arg(QStringLiteral(TESSARAN_EXE)).toUtf8());
}

void HarlowenEndToEndTest::loginLaunchAndQuit()
{
    // Bound before the session starts, so that a datagram sent early is not lost.
    UdpCatcher brannock(8788);
    QVERIFY(brannock.Bound());
    BoxRecorder boxes;
    LoginSeam::Set(DialogAnsweredByStudent);
    std::unique_ptr<MainWindow> window = StartSession();
    QVERIFY2(window, qPrintable(boxes.Texts().join(QLatin1Char('|'))));
    const QString storedId = Stored(QStringLiteral("e2e-student"));
    QCOMPARE(window->CurrentUser().user_id, storedId);
    QFile lastUser(QStringLiteral("UserId.txt"));
    QVERIFY(lastUser.open(QIODevice::ReadOnly));
    QCOMPARE(lastUser.readAll(), storedId.toUtf8() + '\n');

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("configBtn")), Qt::LeftButton);
    // For a stored id of 42 the argument is 学生甲-42--, ending in two dashes.
    const QString handOff = QString::fromUtf8("学生甲-%1--").arg(storedId);
    // qWaitFor keeps the event loop running while it polls /proc, which a plain sleep would not.
    QVERIFY(QTest::qWaitFor([&] { return !ProcessesOf(TESSARAN_EXE, handOff).isEmpty(); }, 10000));
    // Tessaran took the hand-off: it announces itself to Brannock.
    QVERIFY(brannock.WaitFor("qtOpenCmd", 30000));

    window->ExitProcess();
    QVERIFY(brannock.WaitFor("system:close", 5000));
    QVERIFY(QTest::qWaitFor([&] { return ProcessesOf(TESSARAN_EXE, handOff).isEmpty(); }, 20000));
    // Quitting must also reset the online mark, since a user left online would be refused at the
    // next login.
    QCOMPARE(Column(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {storedId}),
             QStringList{QStringLiteral("0")});
    LoginSeam::Set(LoginSeam::Function());
}

QTEST_MAIN(HarlowenEndToEndTest)
#include "tst_harlowen_endtoend.moc"
