/*
 * Sets up a private working directory, runs Harlowen in it as a child process, and drives the
 * programs through script files. Control goes out as lines appended to one script file per
 * program. Results come back through one growing log, which ReadOutput copies into m_output, so a
 * position taken before a step separates its reports from older ones. Prepare has to succeed
 * first, because it supplies the key text, the passwords and the database connection that the
 * later calls use. Waits are polling loops with a deadline, and failure is returned as false or an
 * empty value, with m_error set by the preparation steps.
 */
#include "tests/road/Workstation.h"
#include "tests/support/ProgramEnvironment.h"

#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

namespace {

constexpr int PollMs = 250;

// Inner quotes are not escaped, so the argument must not contain any.
QString Quoted(const QString &argument)
{
    return QLatin1Char('"') + argument + QLatin1Char('"');
}

} // namespace

// The object's address makes the connection name unique among living workstations, so two of them
// can be open at once without replacing each other's entry in Qt's connection list.
Workstation::Workstation()
    : m_connection(QStringLiteral("road-%1").arg(reinterpret_cast<quintptr>(this)))
{
}

Workstation::~Workstation()
{
    // Processes go first, since they work in the folder and on the database that disappear next.
    // The folder itself is deleted afterwards, when m_root is destroyed.
    EndLeftovers();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool Workstation::Prepare(const QString &demoScenario)
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    for (const QString &folder : {QStringLiteral("tmp"), QStringLiteral("scripts")}) {
        if (!QDir().mkpath(m_root.filePath(folder))) {
            m_error = QStringLiteral("cannot make ") + folder;
            return false;
        }
    }
    // The order matters: setup creates the accounts file and the settings that the next two calls
    // read. The first failure stops the chain, and the call that failed has already set m_error.
    if (!RunSetup(demoScenario) || !ReadAccounts() || !OpenDatabase())
        return false;
    // As "./make.sh run": the translations beside the shipped resources.
    for (const QFileInfo &qm : QDir(QStringLiteral(TRANSLATIONS_DIR)).entryInfoList({QStringLiteral("*.qm")}))
        QFile::copy(qm.filePath(), WorkPath(QStringLiteral("Resource/") + qm.fileName()));
    return true;
}

bool Workstation::RunSetup(const QString &demoScenario)
{
    QProcess setup;
    setup.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral(WORKDIR_TEMPLATE), WorkPath(QString())};
    if (!demoScenario.isEmpty())
        arguments.append(demoScenario);
    setup.start(QStringLiteral(SETUP_WORKDIR_EXE), arguments);
    // Covers a program that never started, one still running after 60 seconds, a crash and a
    // nonzero exit code. The merged channels put both of its streams into the error text.
    if (!setup.waitForFinished(60000) || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
        m_error = QStringLiteral("setup-workdir failed: ") + QString::fromUtf8(setup.readAll());
        return false;
    }
    m_keyText = ReadCipherKeyText(WorkPath(QStringLiteral("InitParam/dBConfig.ini")));
    return true;
}

bool Workstation::ReadAccounts()
{
    QFile accounts(WorkPath(QStringLiteral("demo-accounts.txt")));
    if (!accounts.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("no demo accounts");
        return false;
    }
    // The text "ID: student password: abc" yields the entry student -> abc. Neither part can
    // contain white space, and a repeated ID keeps its last password.
    const QRegularExpression line(QStringLiteral("ID: (\\S+)\\s+password: (\\S+)"));
    auto match = line.globalMatch(QString::fromUtf8(accounts.readAll()));
    while (match.hasNext()) {
        const QRegularExpressionMatch account = match.next();
        m_passwords.insert(account.captured(1), account.captured(2));
    }
    if (m_passwords.isEmpty())
        m_error = QStringLiteral("the demo accounts file names no account");
    return !m_passwords.isEmpty();
}

QString Workstation::DatabasePath() const
{
    // Read afresh on each call, so the name follows the settings file: a DATABASE value of "demo"
    // gives work/demo.db.
    const QSettings settings(WorkPath(QStringLiteral("InitParam/dBConfig.ini")), QSettings::IniFormat);
    return WorkPath(settings.value(QStringLiteral("DatabaseName/DATABASE")).toString() + QStringLiteral(".db"));
}

bool Workstation::OpenDatabase()
{
    // Dropping the old connection first lets this run again on the same name. No named
    // QSqlDatabase handle is kept, because Qt warns when a connection is removed while a handle
    // still uses it.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(DatabasePath());
    // The started programs use the same file, so a statement that meets a lock waits up to 5
    // seconds before it fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_error = QStringLiteral("cannot open the database");
        return false;
    }
    return true;
}

// Closes this side's connection before its file is replaced, and reopens it only once the link,
// the key in the settings file and the key in memory all agree. StoredId would otherwise encrypt
// IDs with a key that does not fit the shared rows.
bool Workstation::ShareDatabase(const Workstation &first)
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    const QString database = DatabasePath();
    // The empty suffix is the database itself, whose name must be free or the link cannot be made.
    // The other two are SQLite's side files, which belong to the removed database and must not be
    // left beside the link.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(database + suffix);
    if (!QFile::link(first.DatabasePath(), database)) {
        m_error = QStringLiteral("cannot link the shared database");
        return false;
    }
    {
        // The block ends this writer before OpenDatabase reads the same file through DatabasePath.
        // The explicit sync writes at once, so that status can report a failure here.
        QSettings settings(WorkPath(QStringLiteral("InitParam/dBConfig.ini")), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("Cipher/KEYTEXT"), first.m_keyText);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            m_error = QStringLiteral("cannot write the shared cipher key");
            return false;
        }
    }
    m_keyText = first.m_keyText;
    m_passwords = first.m_passwords;
    return OpenDatabase();
}

void Workstation::SetPassword(const QString &plainId, const QString &password)
{
    m_passwords.insert(plainId, password);
}

QString Workstation::Password(const QString &plainId) const
{
    // An unknown ID gives an empty string.
    return m_passwords.value(plainId);
}

void Workstation::SetLauncher(const QStringList &command)
{
    m_launcher = command;
}

void Workstation::SetEnvironment(const QString &name, const QString &value)
{
    // Takes effect at the next StartHarlowen, which builds the environment; a running program is
    // not changed.
    m_environment.insert(name, value);
}

QString Workstation::ErrorText() const
{
    return m_error;
}

QString Workstation::WorkPath(const QString &relative) const
{
    // An empty argument gives the working directory itself, with a trailing slash.
    return m_root.filePath(QStringLiteral("work/") + relative);
}

QString Workstation::StoredId(const QString &plainId) const
{
    // Uses the key text that Prepare or ShareDatabase loaded, so a stored ID obtained before
    // either call must not be kept for use after it.
    return CipherText(CRijndael(m_keyText), true, plainId);
}

bool Workstation::SetBrannockCommand(const QStringList &arguments)
{
    // The first argument must be the scenario file, because it lands right after --scenario:
    // {"a.json", "--user"} becomes "<exe>" --scenario "a.json" "--user".
    QStringList command{Quoted(QStringLiteral(BRANNOCK_SIM_EXE)), QStringLiteral("--scenario")};
    for (const QString &argument : arguments)
        command.append(Quoted(argument));
    return WriteProgramsSetting(command.join(QLatin1Char(' ')));
}

bool Workstation::SetBrannockSession()
{
    return WriteProgramsSetting(Quoted(QStringLiteral(BRANNOCK_SIM_EXE)) + QStringLiteral(" --no-window"));
}

bool Workstation::WriteProgramsSetting(const QString &command)
{
    QSettings settings(WorkPath(QStringLiteral("InitParam/modConfig.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Programs/BRANNOCK"), command);
    // Without the sync the value could stay in memory, and status would not yet show a write
    // error.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool Workstation::StartHarlowen(const QString &plainId, bool refresh)
{
    QProcessEnvironment environment = UnattendedProgramEnvironment(m_root.filePath(QStringLiteral("tmp")));
    // The caller's variables overlay the base environment, but the script folder and logging rule
    // come after them and win. Script and the waits depend on those two.
    environment.insert(m_environment);
    environment.insert(QStringLiteral("BREVIK_UNATTENDED_SCRIPT_DIR"), m_root.filePath(QStringLiteral("scripts")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brevik.harlowen.shell.debug=true"));
    m_harlowen.setProcessEnvironment(environment);
    m_harlowen.setWorkingDirectory(WorkPath(QString()));
    // A file, not a pipe: the programs Harlowen starts keep writing to it after it ends.
    m_harlowen.setProcessChannelMode(QProcess::MergedChannels);
    m_harlowen.setStandardOutputFile(m_root.filePath(QStringLiteral("output.log")), QIODevice::Append);
    // Each program follows its script from the start: a new session starts with new scripts.
    QDir scripts(m_root.filePath(QStringLiteral("scripts")));
    for (const QString &script : scripts.entryList(QDir::Files))
        scripts.remove(script);
    // The log is appended to across sessions. Catching up first puts the position behind all older
    // text, so the final wait cannot be met by an earlier session's "script: following".
    ReadOutput();
    const int from = m_output.size();
    if (m_launcher.isEmpty())
        m_harlowen.start(QStringLiteral(HARLOWEN_EXE), QStringList());
    else
        m_harlowen.start(m_launcher.first(), m_launcher.mid(1) + QStringList{QStringLiteral(HARLOWEN_EXE)});
    if (!m_harlowen.waitForStarted(10000))
        return false;
    // Standard input carries one item per line: "student\n<password>\n", followed by "refresh\n"
    // when asked for. An ID without a known password sends an empty second line.
    m_harlowen.write(QStringLiteral("%1\n%2\n%3").arg(plainId, m_passwords.value(plainId),
                                                        refresh ? QStringLiteral("refresh\n") : QString())
                         .toUtf8());
    if (!m_harlowen.waitForBytesWritten(5000))
        return false;
    // Closing the channel gives Harlowen an end of file after the last line.
    m_harlowen.closeWriteChannel();
    return WaitOutput(QStringLiteral("script: following"), 30000, from);
}

// The buffer's size doubles as the file offset of the next unread byte, so only new bytes are read
// and a position in m_output equals one in the file. This holds only while the log grows and is
// never truncated.
void Workstation::ReadOutput()
{
    QFile file(m_root.filePath(QStringLiteral("output.log")));
    if (file.open(QIODevice::ReadOnly) && file.seek(m_output.size()))
        m_output += file.readAll();
}

QByteArray Workstation::Output()
{
    ReadOutput();
    return m_output;
}

QByteArray Workstation::Tail()
{
    QByteArray tail;
    for (const QByteArray &line : Output().split('\n')) {
        if (!line.startsWith("script: textBrowser: "))
            tail += line + '\n';
    }
    // Cuts to the last 12000 bytes, then makes zero bytes visible; callers pass the result as a C
    // string, which would otherwise end at the first of them.
    return tail.right(12000).replace('\0', "\\0");
}

bool Workstation::WaitOutput(const QString &text, int timeoutMs, int from)
{
    const QByteArray wanted = text.toUtf8();
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        ReadOutput();
        // The search comes before the deadline check, so text already present succeeds even with a
        // timeout of zero. Starting at from again on each pass also finds text that arrived in two
        // pieces.
        if (m_output.indexOf(wanted, from) >= 0)
            return true;
        if (deadline.hasExpired())
            return false;
        // qWait keeps the event loop running during the pause, which a plain sleep would not.
        QTest::qWait(PollMs);
    }
}

bool Workstation::Script(const QString &program, const QString &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Lines starting with one of these marks, and empty lines, return as soon as they are written.
    // Anything else names a click target, and the call waits for its report.
    const bool click = !line.isEmpty() && !QStringLiteral("!=?#+").contains(line.at(0));
    for (;;) {
        ReadOutput();
        // Taken before the line is written, so that an earlier click on the same target is not
        // mistaken for this one.
        const int from = m_output.size();
        QFile script(m_root.filePath(QStringLiteral("scripts/") + program));
        if (!script.open(QIODevice::WriteOnly | QIODevice::Append) || script.write(line.toUtf8() + '\n') < 0)
            return false;
        script.close();
        if (!click)
            return true;
        // The closing newline keeps a name from matching a longer one that begins with it.
        const QList<QByteArray> done{("script: clicked " + line + "\n").toUtf8(),
                                     ("script: triggered " + line + "\n").toUtf8()};
        const QList<QByteArray> missed{("script: nothing named " + line + "\n").toUtf8(),
                                       ("script: " + line + " is disabled\n").toUtf8()};
        for (;;) {
            QTest::qWait(PollMs);
            ReadOutput();
            for (const QByteArray &report : done) {
                if (m_output.indexOf(report, from) >= 0)
                    return true;
            }
            // A miss leaves the inner loop and the line is appended again, under the same
            // deadline. Silence does not cause a repeat, so a slow click is not sent twice.
            if (m_output.indexOf(missed.at(0), from) >= 0 || m_output.indexOf(missed.at(1), from) >= 0)
                break;
            if (deadline.hasExpired())
                return false;
        }
        if (deadline.hasExpired())
            return false;
    }
}

bool Workstation::Fill(const QString &program, const QString &objectName, const QString &text, int timeoutMs)
{
    const QByteArray filled = ("script: filled " + objectName + "\n").toUtf8();
    const QByteArray missed = ("script: cannot fill " + objectName + "\n").toUtf8();
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        ReadOutput();
        const int from = m_output.size();
        // Script returns at once for a line starting with "+", so the result is awaited here. One
        // arg call fills both places, so a "%1" inside the text stays as typed.
        if (!Script(program, QStringLiteral("+%1=%2").arg(objectName, text)))
            return false;
        while (m_output.indexOf(filled, from) < 0 && m_output.indexOf(missed, from) < 0) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(PollMs);
            ReadOutput();
        }
        // The loop above ends on either report. Only a "cannot fill" reaches the pause below and
        // another attempt.
        if (m_output.indexOf(filled, from) >= 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(PollMs);
    }
}

void Workstation::NewScript(const QString &program)
{
    QFile::remove(m_root.filePath(QStringLiteral("scripts/") + program));
}

bool Workstation::Show(const QString &program, const QString &objectName, QStringList *lines, int timeoutMs)
{
    ReadOutput();
    const int from = m_output.size();
    const QByteArray end = ("script: end of " + objectName + "\n").toUtf8();
    const QByteArray missing = ("script: nothing named " + objectName + "\n").toUtf8();
    if (!Script(program, QLatin1Char('?') + objectName))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (m_output.indexOf(end, from) < 0) {
        // A missing widget fails at once instead of being retried as Script does, so a caller that
        // expects it to appear later must repeat the call.
        if (m_output.indexOf(missing, from) >= 0 || deadline.hasExpired())
            return false;
        QTest::qWait(PollMs);
        ReadOutput();
    }
    const QString prefix = QStringLiteral("script: ") + objectName + QStringLiteral(": ");
    lines->clear();
    // Other programs write into the same log, so only lines with the widget's prefix are kept:
    // "script: sceneLabel: 4 devices" becomes "4 devices". The list is left untouched when the
    // call fails earlier.
    for (const QString &line : QString::fromUtf8(m_output.mid(from, m_output.indexOf(end, from) - from))
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            lines->append(line.mid(prefix.size()));
    }
    return true;
}

int Workstation::RunInfoCount(const QString &text)
{
    QStringList lines;
    if (!Show(QStringLiteral("tessaran"), QStringLiteral("textBrowser"), &lines))
        return -1;
    return lines.join(QLatin1Char('\n')).count(text);
}

bool Workstation::WaitRunInfo(const QString &text, int timeoutMs, int times)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // A failed read-out counts as -1 and so does not satisfy a positive times. The deadline is
        // checked only between read-outs, so a slow one can stretch the wait beyond timeoutMs.
        if (RunInfoCount(text) >= times)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(1000);
    }
}

bool Workstation::Synchronise(int timeoutMs)
{
    // The text stops before the number, so any device count ends the wait.
    return ActionEndsWith(QStringLiteral("m_pCenterMasterAction"), QStringLiteral("完成集中网管!同步设备数: "), timeoutMs);
}

bool Workstation::SelfCheck(int timeoutMs)
{
    return ActionEndsWith(QStringLiteral("m_pSystemCheckAction"), QStringLiteral("系统自检已完成,自检结果请关注系统告警!"),
                          timeoutMs);
}

bool Workstation::StartSystem(int timeoutMs, int *from)
{
    *from = Output().size();
    return Script(QStringLiteral("tessaran"), QStringLiteral("m_pSysStartAction"))
        && WaitOutput(QStringLiteral("[8788] 127.0.0.1 cmd:start"), timeoutMs, *from);
}

bool Workstation::Report(int timeoutMs)
{
    return ActionEndsWith(QStringLiteral("m_pReportAction"), QStringLiteral("实验报告生成完毕：参考得分"), timeoutMs);
}

bool Workstation::Quit(int timeoutMs)
{
    // The "!" line is written before the click, so it is already in the script when the click is
    // carried out. Each of the two waits gets the full timeoutMs.
    return Script(QStringLiteral("harlowen"), QStringLiteral("!退出")) && Script(QStringLiteral("harlowen"), QStringLiteral("exitBtn"))
        && WaitHarlowenEnd(timeoutMs) && WaitOthersEnd(timeoutMs);
}

bool Workstation::ActionEndsWith(const QString &action, const QString &done, int timeoutMs)
{
    // Counting first tells this run's line from older ones: with one already shown, the wait is
    // for two. An unreadable count of -1 fails without triggering the action.
    const int before = RunInfoCount(done);
    return before >= 0 && Script(QStringLiteral("tessaran"), action) && WaitRunInfo(done, timeoutMs, before + 1);
}

QProcess &Workstation::Harlowen()
{
    return m_harlowen;
}

bool Workstation::WaitHarlowenEnd(int timeoutMs)
{
    // A process that has already ended skips the wait but still has its exit result checked.
    if (m_harlowen.state() != QProcess::NotRunning && !m_harlowen.waitForFinished(timeoutMs))
        return false;
    return m_harlowen.exitStatus() == QProcess::NormalExit && m_harlowen.exitCode() == 0;
}

QStringList Workstation::Leftovers(const QString &name) const
{
    // Every program started from here carries the private temporary folder in its environment.
    const QByteArray mark = QByteArray(1, '\0') + "TMPDIR=" + m_root.filePath(QStringLiteral("tmp")).toUtf8() + '\0';
    QStringList pids;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Names that are not numbers convert to 0 and are skipped, as is the process that
        // m_harlowen itself runs.
        if (pid.toLongLong() <= 0 || pid.toLongLong() == m_harlowen.processId())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !(QByteArray(1, '\0') + environ.readAll()).contains(mark))
            continue;
        QFile command(QStringLiteral("/proc/%1/comm").arg(pid));
        // Linux cuts comm to 15 characters, so a longer executable name would not match here.
        if (name.isEmpty() || (command.open(QIODevice::ReadOnly) && command.readAll().trimmed() == name.toUtf8()))
            pids.append(pid);
    }
    return pids;
}

bool Workstation::WaitOthersEnd(int timeoutMs)
{
    return WaitProgramEnd(QString(), timeoutMs);
}

bool Workstation::WaitProgramEnd(const QString &name, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!Leftovers(name).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(PollMs);
    }
    return true;
}

void Workstation::EndLeftovers()
{
    // Harlowen is killed and waited for first, so it can start nothing new while the list is
    // collected. The others are sent SIGKILL but not waited for.
    if (m_harlowen.state() != QProcess::NotRunning) {
        m_harlowen.kill();
        m_harlowen.waitForFinished(5000);
    }
    for (const QString &pid : Leftovers())
        ::kill(static_cast<pid_t>(pid.toLongLong()), SIGKILL);
}

QString Workstation::Value(const QString &statement, const QVariantList &values) const
{
    // Gives an empty string for no row, a NULL and a failed statement alike, so callers that need
    // the difference must check more.
    return Column(statement, values).value(0);
}

bool Workstation::Exec(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // Values fill the "?" places in list order, which also spares the caller any quoting.
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

QStringList Workstation::Column(const QString &statement, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    QStringList column;
    // A failed statement looks the same as one without rows: an empty list.
    if (!query.exec())
        return column;
    while (query.next())
        column.append(query.value(0).toString());
    return column;
}
