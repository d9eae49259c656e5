// Start-up of the three programs against an empty window: the time from starting a process to
// the first paint of its first window (reported by the unattended script), the median of
// several rounds that start each of them once. Harlowen logs the demo student in from its
// standard input; Tessaran and Pondrel get the hand-off argument Harlowen builds for that
// logged-in student.
//   bench_startup [starts]      (default 5; holds the tests' lock on the fixed UDP ports)
#include "common/widgets/UnattendedScript.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/UdpPortsLock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int WaitMs = 60000;
const QString EmptyMode = QStringLiteral("--empty-window");

struct Start
{
    QString program;
    QStringList arguments;
    QByteArray input;
    // Runs before each start.
    std::function<void()> prepare = [] {};
};

struct Bench
{
    QString workDir;
    QProcessEnvironment environment;
};

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// Milliseconds from the start to the first window's first paint; -1 when none comes.
qint64 TimeToFirstPaint(const Bench &bench, const Start &start)
{
    QProcess process;
    // The paint is reported on the error output: waiting on it wakes as soon as it comes.
    process.setReadChannel(QProcess::StandardError);
    process.setProcessEnvironment(bench.environment);
    process.setWorkingDirectory(bench.workDir);
    QElapsedTimer timer;
    timer.start();
    process.start(start.program, start.arguments);
    if (!process.waitForStarted(WaitMs))
        return -1;
    process.write(start.input);
    // The whole input is written: the program reads it to its end.
    process.closeWriteChannel();
    QByteArray output;
    qint64 elapsed = -1;
    while (elapsed < 0 && timer.elapsed() < WaitMs && process.state() == QProcess::Running) {
        process.waitForReadyRead(20);
        output += process.readAllStandardError();
        if (output.contains("script: painted "))
            elapsed = timer.elapsed();
    }
    process.kill();
    process.waitForFinished(WaitMs);
    if (elapsed < 0)
        Out() << start.program << " painted no window:\n" << output << Qt::endl;
    return elapsed;
}

struct Measured
{
    QString name;
    Start start;
    QList<qint64> times;
};

qint64 Median(QList<qint64> times)
{
    if (times.isEmpty())
        return -1;
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Each round starts every program once, in the list's order, so that all of them, the empty
// window among them, are measured while the machine runs at the same speed. False when a start
// painted no window.
bool MeasureInRounds(const Bench &bench, QList<Measured> &programs, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (Measured &program : programs) {
            program.start.prepare();
            const qint64 ms = TimeToFirstPaint(bench, program.start);
            if (ms < 0)
                return false;
            program.times << ms;
        }
    }
    return true;
}

// The shipped working directory with a database, its demo accounts and the translations.
bool PrepareWorkDir(const QString &workDir, QString *studentPassword)
{
    QProcess setup;
    setup.start(QStringLiteral(SETUP_WORKDIR_EXE), {QStringLiteral(BREVIK_WORKDIR_SOURCE), workDir});
    if (!setup.waitForFinished(WaitMs) || setup.exitCode() != 0) {
        Out() << "setup-workdir failed: " << setup.readAllStandardError() << Qt::endl;
        return false;
    }
    const QRegularExpression account(QStringLiteral("ID: student\\s+password: (\\S+)"));
    *studentPassword = account.match(QString::fromUtf8(setup.readAllStandardOutput())).captured(1);
    QDir().mkpath(workDir + QStringLiteral("/Resource"));
    for (const QString &name : QDir(QStringLiteral(BREVIK_TRANSLATION_DIR)).entryList({QStringLiteral("*.qm")}))
        QFile::copy(QStringLiteral(BREVIK_TRANSLATION_DIR "/") + name, workDir + QStringLiteral("/Resource/") + name);
    return !studentPassword->isEmpty();
}

// The working directory's database, opened once as the connection "bench".
QSqlDatabase WorkDatabase(const QString &workDir)
{
    if (QSqlDatabase::contains(QStringLiteral("bench")))
        return QSqlDatabase::database(QStringLiteral("bench"));
    const QSettings settings(workDir + QStringLiteral("/InitParam/dBConfig.ini"), QSettings::IniFormat);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(workDir + QLatin1Char('/') + settings.value(QStringLiteral("DatabaseName/DATABASE")).toString()
                       + QStringLiteral(".db"));
    db.open();
    return db;
}

// Harlowen's hand-off argument "<name>-<stored id>--" for the student.
QString StudentHandOff(const QString &workDir)
{
    QSqlQuery query(WorkDatabase(workDir));
    if (query.exec(QStringLiteral("SELECT user_name, user_id FROM tb_common_user WHERE user_type = 2")) && query.next())
        return QStringLiteral("%1-%2--").arg(query.value(0).toString(), query.value(1).toString());
    return QString();
}

// A killed Harlowen leaves its user online; the next login wants it offline.
void AllOffline(const QString &workDir)
{
    QSqlQuery(WorkDatabase(workDir)).exec(QStringLiteral("UPDATE tb_common_user SET user_online = 0"));
}

// A killed program leaves its single-instance lock behind, which a program that ended on its own
// removes: each start finds the temporary folder as after a normal end.
void RemoveStaleLocks(const QString &tmpDir)
{
    QDir dir(tmpDir);
    for (const QString &name : dir.entryList({QStringLiteral("*.lock")}, QDir::Files))
        dir.remove(name);
}

int EmptyWindow()
{
    UnattendedScript::Install();
    QMainWindow window;
    window.setObjectName(QStringLiteral("EmptyWindow"));
    window.show();
    return qApp->exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The programs are measured offscreen, and so is the empty window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().contains(EmptyMode))
        return EmptyWindow();
    const int starts = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    UdpPortsLock ports;
    QTemporaryDir dir;
    QString password;
    if (!ports.Locked() || !dir.isValid() || !PrepareWorkDir(dir.filePath(QStringLiteral("work")), &password))
        return 1;
    QDir().mkpath(dir.filePath(QStringLiteral("scripts")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    Bench bench{dir.filePath(QStringLiteral("work")), UnattendedProgramEnvironment(dir.filePath(QStringLiteral("tmp")))};
    bench.environment.insert(QStringLiteral("BREVIK_UNATTENDED_SCRIPT_DIR"), dir.filePath(QStringLiteral("scripts")));

    const QByteArray login = QStringLiteral("student\n%1\n").arg(password).toUtf8();
    const QString tmpDir = dir.filePath(QStringLiteral("tmp"));
    const auto cleanStart = [tmpDir] { RemoveStaleLocks(tmpDir); };
    const QString handOff = StudentHandOff(bench.workDir);
    // Harlowen's login of each round leaves the student online on this workstation, as the
    // hand-off to Tessaran and Pondrel after it wants.
    QList<Measured> programs = {
        {QStringLiteral("empty window"), {QCoreApplication::applicationFilePath(), {EmptyMode}, {}}, {}},
        {QStringLiteral("harlowen"),
         {QStringLiteral(BREVIK_BIN_DIR "/harlowen"), {}, login,
          [&bench, tmpDir] {
              AllOffline(bench.workDir);
              RemoveStaleLocks(tmpDir);
          }},
         {}},
        {QStringLiteral("tessaran"), {QStringLiteral(BREVIK_BIN_DIR "/tessaran"), {handOff}, {}, cleanStart}, {}},
        {QStringLiteral("pondrel"), {QStringLiteral(BREVIK_BIN_DIR "/pondrel"), {handOff}, {}, cleanStart}, {}},
    };
    const bool complete = !handOff.isEmpty() && MeasureInRounds(bench, programs, starts);
    const qint64 empty = Median(programs.first().times);
    for (const Measured &program : programs.mid(1)) {
        const qint64 ms = Median(program.times);
        Out() << QStringLiteral("startup: %1 %2 ms, empty window %3 ms, ratio %4")
                     .arg(program.name, QString::number(ms), QString::number(empty),
                          QString::number(empty > 0 && ms > 0 ? double(ms) / empty : 0.0, 'f', 1))
              << Qt::endl;
    }
    return complete ? 0 : 1;
}
