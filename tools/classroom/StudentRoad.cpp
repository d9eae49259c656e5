/*
 * Takes one student through the programs, from login to logout, on a given workstation. Login
 * comes first and Walk then runs the remaining stages in order, each through Step, which times it
 * and makes sure that a failure leaves a text. The stages wait for messages in the programs'
 * output or run log and keep the reported scores and device count, which the caller reads
 * afterwards, also after a failure.
 */
#include "tools/classroom/StudentRoad.h"

#include "tests/road/Workstation.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

namespace {

const QString Harlowen = QStringLiteral("harlowen");
const QString Tessaran = QStringLiteral("tessaran");
const QString Pondrel = QStringLiteral("pondrel");
const QString Project = QStringLiteral("default_projecId_0001");
constexpr int StageMs = 120000;
constexpr int ExamQuestions = 5;
constexpr int TailChars = 3000;

} // namespace

// Keeps a reference to the station, which must outlive the road. The expected numbers come from
// the caller: Sync compares the devices, StartSystem the queries.
StudentRoad::StudentRoad(Workstation &station, const QString &plainId, int expectedDevices, int expectedQueries)
    : m_station(station)
    , m_plainId(plainId)
    , m_storedId(station.StoredId(plainId))
    , m_expectedDevices(expectedDevices)
    , m_expectedQueries(expectedQueries)
{
}

QString StudentRoad::ErrorText() const
{
    return m_error;
}

QList<StudentRoad::StepTime> StudentRoad::Steps() const
{
    return m_steps;
}

QString StudentRoad::ReportedScore() const
{
    return m_reportedScore;
}

QString StudentRoad::ReportedExamScore() const
{
    return m_reportedExamScore;
}

int StudentRoad::SyncedDevices() const
{
    return m_syncedDevices;
}

bool StudentRoad::EndedByItself() const
{
    return m_endedByItself;
}

// Drops the "frame received" lines before cutting, so that they do not use up the last 3000
// characters. The cut may fall inside a line.
QString StudentRoad::Tail(Workstation &station)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(station.Tail()).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("frame received")))
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).right(TailChars);
}

// Returns false so that a caller can write "return Fail(...)" or "condition || Fail(...)". A later
// call replaces the earlier text.
bool StudentRoad::Fail(const QString &text)
{
    m_error = QStringLiteral("%1: %2\n%3").arg(m_plainId, text, Tail(m_station));
    return false;
}

// Records the time of a failed step too. The general text is used only if the work left none, so
// the more exact reason from a stage is kept.
bool StudentRoad::Step(const QString &name, const std::function<bool()> &work)
{
    QElapsedTimer timer;
    timer.start();
    const bool done = work();
    m_steps.append({name, timer.elapsed()});
    return done || (m_error.isEmpty() && Fail(name + QStringLiteral(" did not finish")));
}

bool StudentRoad::Login(bool refresh)
{
    return Step(QStringLiteral("login"), [this, refresh]() {
        return m_station.StartHarlowen(m_plainId, refresh) || Fail(QStringLiteral("the login did not finish"));
    });
}

// The && chain stops at the first failure, so the last recorded step is then the one that failed.
bool StudentRoad::Walk()
{
    return Step(QStringLiteral("programs"), [this]() { return StartPrograms(); })
        && Step(QStringLiteral("batches"), [this]() { return Batches(); })
        && Step(QStringLiteral("sync"), [this]() { return Sync(); })
        && Step(QStringLiteral("parameter change"), [this]() { return ChangeParameter(); })
        && Step(QStringLiteral("self-check"), [this]() { return SelfCheck(); })
        && Step(QStringLiteral("start"), [this]() { return StartSystem(); })
        && Step(QStringLiteral("report"), [this]() { return Report(); })
        && Step(QStringLiteral("archive"), [this]() { return Archive(); })
        && Step(QStringLiteral("exam paper"), [this]() { return ExamPaper(); })
        && Step(QStringLiteral("hand-in"), [this]() { return HandIn(); })
        && Step(QStringLiteral("logout"), [this]() { return Logout(); });
}

bool StudentRoad::StartPrograms()
{
    // Waits for this student's own stored ID, so a heartbeat sent under another one does not pass.
    if (!m_station.Script(Harlowen, QStringLiteral("installBtn"))
        || !m_station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 userid:%1;;").arg(m_storedId), StageMs))
        return Fail(QStringLiteral("the stand-in got no heartbeat"));
    if (!m_station.Script(Harlowen, QStringLiteral("configBtn"))
        || !m_station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 qtOpenCmd"), StageMs))
        return Fail(QStringLiteral("Tessaran did not announce itself"));
    return true;
}

// Returns the first group of the last match, because the log keeps older messages and the newest
// is wanted. The result is empty if the widget cannot be read or nothing matches.
QString StudentRoad::RunInfoMatch(const QString &pattern)
{
    QStringList lines;
    if (!m_station.Show(Tessaran, QStringLiteral("textBrowser"), &lines))
        return QString();
    QString found;
    auto match = QRegularExpression(pattern).globalMatch(lines.join(QLatin1Char('\n')));
    while (match.hasNext())
        found = match.next().captured(1);
    return found;
}

bool StudentRoad::Batches()
{
    return (m_station.WaitRunInfo(QStringLiteral("接收到设备数目:"), StageMs)
            && m_station.WaitRunInfo(QStringLiteral("接收到连线数目:"), StageMs))
        || Fail(QStringLiteral("Tessaran got no batches"));
}

bool StudentRoad::Sync()
{
    if (!m_station.Synchronise(StageMs))
        return Fail(QStringLiteral("the synchronisation did not finish"));
    // A missing message gives an empty string and so 0 devices. The number is kept even when it
    // differs from the expected one, and Count still checks it against the stored rows.
    m_syncedDevices = RunInfoMatch(QStringLiteral("完成集中网管!同步设备数: (\\d+)")).toInt();
    return m_syncedDevices == m_expectedDevices
        || Fail(QStringLiteral("%1 devices synchronised, %2 expected").arg(m_syncedDevices).arg(m_expectedDevices));
}

// The parameter as the parameter dialog's save leaves it.
bool StudentRoad::ChangeParameter()
{
    return m_station.Exec(QStringLiteral("UPDATE tb_common_device SET paramdata = replace(paramdata, '192.168.1.10', "
                                         "'192.168.1.99') WHERE user_id = ? AND project_id = ? AND "
                                         "device_SNcode = 'SN-PC1'"),
                          {m_storedId, Project})
        || Fail(QStringLiteral("the parameter was not stored"));
}

bool StudentRoad::SelfCheck()
{
    return m_station.SelfCheck(StageMs) || Fail(QStringLiteral("the self-check did not finish"));
}

bool StudentRoad::StartSystem()
{
    int from = 0;
    if (!m_station.StartSystem(StageMs, &from))
        return Fail(QStringLiteral("the system did not start"));
    QDeadlineTimer deadline(StageMs);
    for (;;) {
        // Counts only replies after the offset from, which the station's StartSystem filled in.
        // The leading line break ties a match to the start of a line.
        const int replies = m_station.Output().mid(from).count("\n[8788] 127.0.0.1 {");
        if (replies >= m_expectedQueries)
            return true;
        // Tested after the count, so replies that arrived during the last pause are still
        // accepted.
        if (deadline.hasExpired())
            return Fail(QStringLiteral("%1 of %2 queries answered").arg(replies).arg(m_expectedQueries));
        QTest::qWait(250);
    }
}

bool StudentRoad::Report()
{
    if (!m_station.Report(StageMs))
        return Fail(QStringLiteral("the report did not finish"));
    // Takes whole digits only: a score shown as 87.5 is kept as 87.
    m_reportedScore = RunInfoMatch(QStringLiteral("实验报告生成完毕：参考得分(\\d+)"));
    return !m_reportedScore.isEmpty() || Fail(QStringLiteral("the report showed no score"));
}

bool StudentRoad::Archive()
{
    // The file name must match the name entered as "=classroom" below, or the wait never finds the
    // file.
    const QString path = m_station.WorkPath(QStringLiteral("ConfigDatas/classroom.qzt"));
    if (!m_station.Script(Tessaran, QStringLiteral("m_dataOperateAction"))
        || !m_station.Script(Tessaran, QStringLiteral("=classroom")) || !m_station.Script(Tessaran, QStringLiteral("m_addBtn")))
        return Fail(QStringLiteral("the archive window did not answer"));
    QDeadlineTimer deadline(StageMs);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return Fail(QStringLiteral("no archive file"));
        QTest::qWait(250);
    }
    return true;
}

bool StudentRoad::ExamPaper()
{
    {
        // The inner block destroys the QSettings object, which writes the file to disk before
        // examBtn is pressed.
        QSettings exam(m_station.WorkPath(QStringLiteral("Dunmere/Varto/SetExamNum.ini")), QSettings::IniFormat);
        exam.setValue(QStringLiteral("ExamNum/EM"), ExamQuestions);
    }
    if (!m_station.Script(Harlowen, QStringLiteral("examBtn")))
        return Fail(QStringLiteral("no exam button"));
    for (int page = 0; page < ExamQuestions; ++page) {
        // Pondrel may still be starting, so the option is given the long wait. "下一题" is pressed
        // after pages 0 to 3 only, as the fifth page is the last.
        if (!m_station.Script(Pondrel, QStringLiteral("optionA"), StageMs)
            || (page + 1 < ExamQuestions && !m_station.Script(Pondrel, QStringLiteral("下一题"))))
            return Fail(QStringLiteral("the paper did not answer"));
    }
    return true;
}

bool StudentRoad::HandIn()
{
    const int from = m_station.Output().size();
    // Serves as the awaited text and as the start of the pattern below, so it must hold no
    // characters special to regular expressions.
    const QString handedIn = QStringLiteral("交卷成功！本次考试成绩：");
    if (!m_station.Script(Pondrel, QStringLiteral("!确定")) || !m_station.Script(Pondrel, QStringLiteral("交卷"))
        || !m_station.WaitOutput(handedIn, StageMs, from))
        return Fail(QStringLiteral("the paper was not handed in"));
    const QRegularExpressionMatch score = QRegularExpression(handedIn + QStringLiteral("([0-9.]+)分"))
                                              .match(QString::fromUtf8(m_station.Output().mid(from)));
    // Read before the wait for Pondrel's end, so the score is kept even if that wait fails. A
    // message ending in 40分 gives "40".
    m_reportedExamScore = score.captured(1);
    return m_station.WaitProgramEnd(Pondrel, StageMs) || Fail(QStringLiteral("Pondrel did not end"));
}

bool StudentRoad::Logout()
{
    // Has to be asked before Quit, which ends Harlowen itself. A process already gone means that
    // the session ended on its own, and the caller counts it as wrongly ended.
    if (m_station.Harlowen().state() == QProcess::NotRunning) {
        m_endedByItself = true;
        return Fail(QStringLiteral("Harlowen had ended before the logout"));
    }
    return m_station.Quit(StageMs)
        || Fail(QStringLiteral("Harlowen and its programs did not end (left: %1)")
                    .arg(m_station.Leftovers().join(QLatin1Char(' '))));
}
