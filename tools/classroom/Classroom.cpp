/*
 * Runs a whole class against one shared database and counts what was kept. Run takes the phases in
 * a fixed order: teacher's workstation, student accounts, teacher's start and mirror, the
 * students' parallel walks, teacher's logout, final count. Setup failures set m_error and stop the
 * run, while later ones become faults and let it go on. Each student's thread fills its own
 * Student record, which Count reads after the threads have been joined, and meanwhile the calling
 * thread drives m_teacher.
 */
#include "tools/classroom/Classroom.h"

#include "tests/road/Workstation.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/classroom/NetworkNamespace.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

const QString Harlowen = QStringLiteral("harlowen");
const QString Tessaran = QStringLiteral("tessaran");
const QString Project = QStringLiteral("default_projecId_0001");
const QString DemoScenario = QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json");
const QString ClassName = QStringLiteral("演示班级");
// The notice up to the address. Walk searches for it alone, since a student's own output should
// not hold it whatever address follows; TakeOver appends the address that the notice must name.
const QString MacNotice = QStringLiteral("当前账号已被MAC地址:");
// Limits one wait, not a whole step: a step with several waits can take a multiple of these two
// minutes.
constexpr int StageMs = 120000;
constexpr int TeacherPauseMs = 1000;
// The spare workstation checks its session every second instead of every 433 s.
constexpr int QuickMacCheckMs = 1000;
constexpr int PasswordLength = 12;

QString RandomPassword()
{
    // Leaves out I, O, l, o, 0 and 1, which are easily confused. The index runs from 0 to 55 for
    // these 56 characters.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString text;
    for (int i = 0; i < PasswordLength; ++i)
        text += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return text;
}

} // namespace

// The workstations figure covers the students' own workstations, not the teacher's or the spare
// one, because AllKept compares the stored scores with it.
Classroom::Classroom(int students)
    : m_studentCount(students)
{
    m_figures.workstations = students;
}

// Defined here because the header only declares Workstation, and unique_ptr needs the complete
// type to delete it.
Classroom::~Classroom() = default;

QString Classroom::ErrorText() const
{
    return m_error;
}

ClassroomFigures Classroom::Figures() const
{
    return m_figures;
}

bool Classroom::Run()
{
    BrannockScenario scenario;
    if (!scenario.Load(DemoScenario)) {
        m_error = scenario.ErrorText();
        return false;
    }
    // How many replies StudentRoad::StartSystem waits for on each student's workstation.
    m_expectedQueries = scenario.QueryMessages(QString()).size();
    // The teacher's row counts must be taken before the mirror, and the accounts must exist before
    // the teacher's list is searched for their names. The first phase that fails ends the run.
    if (!PrepareTeacher() || !AddStudents() || !TeacherStarts() || !Mirror())
        return false;
    // Counted before the students start, so that the result describes the mirror alone and not
    // what their programs do to the rows later.
    CountMirror();
    RunStudents();
    // Ends the teacher's programs but keeps the Workstation object, which Count still needs for
    // its queries.
    TeacherQuits();
    Count();
    return true;
}

bool Classroom::StartStation(Workstation &station, const QString &macAddress)
{
    station.SetLauncher(NetworkNamespace::Launcher(macAddress));
    return station.SetBrannockSession();
}

bool Classroom::PrepareTeacher()
{
    m_teacher = std::make_unique<Workstation>();
    // Number 0 is the teacher's address, 1 to N are the students' and N + 1 is the spare
    // workstation's in TakeOver, so the stations do not share one.
    if (!m_teacher->Prepare(DemoScenario) || !StartStation(*m_teacher, NetworkNamespace::MacAddress(0))) {
        m_error = QStringLiteral("the teacher's workstation: ") + m_teacher->ErrorText();
        return false;
    }
    // The teacher's own rows are the yardstick: CountMirror expects the same two numbers for each
    // student, and Sync expects m_deviceRows devices.
    m_sceneRows = CountRows(QStringLiteral("SELECT COUNT(*) FROM SceneDevice WHERE UserId = ? AND ProjectId = ?"),
                        {m_teacher->StoredId(QStringLiteral("teacher")), Project});
    m_deviceRows = CountRows(QStringLiteral("SELECT COUNT(*) FROM tb_common_device WHERE user_id = ? AND project_id = ?"),
                         {m_teacher->StoredId(QStringLiteral("teacher")), Project});
    return true;
}

bool Classroom::AddStudents()
{
    const QString created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    for (int number = 1; number <= m_studentCount; ++number) {
        Student student;
        student.number = number;
        // Padded to at least three digits: 7 gives s007 and 1000 gives s1000.
        student.plainId = QStringLiteral("s%1").arg(number, 3, 10, QLatin1Char('0'));
        student.name = QStringLiteral("学生%1").arg(number, 3, 10, QLatin1Char('0'));
        student.password = RandomPassword();
        student.macAddress = NetworkNamespace::MacAddress(number);
        // The last student logs in twice, which sends Walk through TakeOver and makes Count expect
        // two login records. In a class of one, that is the only student.
        student.logins = number == m_studentCount ? 2 : 1;
        // Passwords are stored with the same cipher as the IDs.
        if (!m_teacher->Exec(QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, "
                                            "user_projectid, user_class, user_type, user_online, reserve1, reserve4) "
                                            "VALUES (?, ?, ?, ?, ?, 2, 0, 0, ?)"),
                             {m_teacher->StoredId(student.plainId), student.name, m_teacher->StoredId(student.password),
                              Project, ClassName, created})) {
            m_error = QStringLiteral("cannot add the student %1").arg(student.plainId);
            return false;
        }
        m_teacher->SetPassword(student.plainId, student.password);
        m_students.push_back(student);
    }
    return true;
}

// Keeps the maximum per kind and the overall one with its name. A kind not seen yet counts as 0,
// and the first of equal times keeps the name: of 900, 1200 and 1200 ms, the second step is
// reported.
void Classroom::NoteStep(const QString &kind, const QString &name, qint64 ms)
{
    m_figures.slowestOfKind[kind] = qMax(m_figures.slowestOfKind.value(kind), ms);
    if (ms > m_figures.slowestStepMs) {
        m_figures.slowestStepMs = ms;
        m_figures.slowestStep = name;
    }
}

// Notes the time even when the work fails, so a wait that ran out shows among the slowest steps.
// The name is also the kind, which folds repeated steps into one maximum. A failure adds a fault;
// whether the run stops is up to the caller.
bool Classroom::TeacherStep(const QString &name, const std::function<bool()> &work)
{
    QElapsedTimer timer;
    timer.start();
    const bool done = work();
    NoteStep(QStringLiteral("teacher ") + name, QStringLiteral("teacher ") + name, timer.elapsed());
    if (!done)
        m_figures.faults.append(QStringLiteral("teacher: %1 did not finish\n%2")
                                    .arg(name, StudentRoad::Tail(*m_teacher)));
    return done;
}

// Polls the widget until its joined rows contain each text, in whatever order. The deadline is
// tested after the look, so the rows are read at least once even with a timeout of 0, and a widget
// that cannot be read yet is tried again.
bool Classroom::WaitRows(const QString &program, const QString &objectName, const QStringList &texts, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QStringList rows;
        if (m_teacher->Show(program, objectName, &rows)) {
            const QString shown = rows.join(QLatin1Char('\n'));
            if (std::all_of(texts.cbegin(), texts.cend(), [&shown](const QString &text) { return shown.contains(text); }))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QTest::qWait(TeacherPauseMs);
    }
}

bool Classroom::TeacherStarts()
{
    QStringList names;
    for (const Student &student : m_students)
        names.append(student.name);
    const bool started =
        TeacherStep(QStringLiteral("login"), [this]() { return m_teacher->StartHarlowen(QStringLiteral("teacher")); })
        && TeacherStep(QStringLiteral("Tessaran"), [this, &names]() {
               return m_teacher->Script(Harlowen, QStringLiteral("configBtn"))
                   && WaitRows(Tessaran, QStringLiteral("userTableWidget"), names, StageMs);
           });
    if (!started)
        m_error = QStringLiteral("the teacher could not start the class");
    return started;
}

// The batch mirror of the teacher's reference project, as the teacher types it in.
bool Classroom::Mirror()
{
    Workstation &teacher = *m_teacher;
    const bool mirrored = TeacherStep(QStringLiteral("mirror"), [&teacher]() {
        // Remembers where the output ends before the first click, so that only a completion
        // message printed by this mirror is accepted.
        const int from = teacher.Output().size();
        return teacher.Script(Tessaran, QStringLiteral("m_pMirrorAction"))
            && teacher.Fill(Tessaran, QStringLiteral("m_pUserIdComBox"), QStringLiteral("teacher"))
            && teacher.Fill(Tessaran, QStringLiteral("m_pProjectIdComBox"), Project)
            && teacher.Fill(Tessaran, QStringLiteral("pwdEdit"), teacher.Password(QStringLiteral("teacher")))
            && teacher.Script(Tessaran, QStringLiteral("!确定"))
            && teacher.Script(Tessaran, QStringLiteral("m_pConfirmBtn_2"))
            && teacher.WaitOutput(QStringLiteral("批量镜像过程执行完成"), StageMs, from)
            && teacher.Script(Tessaran, QStringLiteral("m_pCancelBtn"));
    });
    if (!mirrored)
        m_error = QStringLiteral("the teacher could not mirror the reference project");
    return mirrored;
}

// Only a shortfall counts as lost rows, but a surplus is a fault too. With 10 scene rows and 5
// devices expected, finding 8 and 6 adds 2 lost rows and one fault.
void Classroom::CountMirror()
{
    for (const Student &student : m_students) {
        const QString stored = m_teacher->StoredId(student.plainId);
        const int scene = CountRows(QStringLiteral("SELECT COUNT(*) FROM SceneDevice WHERE UserId = ? AND ProjectId = ?"),
                                {stored, Project});
        const int devices = CountRows(
            QStringLiteral("SELECT COUNT(*) FROM tb_common_device WHERE user_id = ? AND project_id = ?"), {stored, Project});
        m_figures.lostRows += qMax(0, m_sceneRows - scene) + qMax(0, m_deviceRows - devices);
        if (scene != m_sceneRows || devices != m_deviceRows)
            m_figures.faults.append(QStringLiteral("%1: mirrored %2 of %3 scene rows and %4 of %5 devices")
                                        .arg(student.plainId).arg(scene).arg(m_sceneRows).arg(devices).arg(m_deviceRows));
    }
}

void Classroom::RunStudents()
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (Student &student : m_students) {
        // The thread holds a reference into m_students, so the vector must not change until the
        // threads have been joined.
        threads.push_back(std::unique_ptr<QThread>(QThread::create([this, &student]() { Walk(student); })));
        threads.back()->start();
    }
    // Asked only between the teacher's rounds, so a round already begun is completed after the
    // last student has finished.
    const auto running = [&threads]() {
        return std::any_of(threads.cbegin(), threads.cend(), [](const std::unique_ptr<QThread> &t) { return !t->isFinished(); });
    };
    // While the students work, the teacher keeps the users page open and writes reports.
    QStringList names;
    for (const Student &student : m_students)
        names.append(student.name);
    bool listed = TeacherStep(QStringLiteral("users page"), [this]() { return m_teacher->Script(Harlowen, QStringLiteral("mgeBtn")); });
    while (running()) {
        // Once listed is false it stays so and the later looks are skipped, which leaves one fault
        // for the page instead of one per round. The reports go on regardless.
        listed = listed && TeacherStep(QStringLiteral("users page"), [this, &names]() {
                     return WaitRows(Harlowen, QStringLiteral("userTableWidget"), names, StageMs);
                 });
        const QString done = QStringLiteral("实验报告生成完毕!");
        // Earlier report messages are counted first, so success means one more: with 2 present,
        // the wait is for 3.
        const int before = m_teacher->RunInfoCount(done);
        if (TeacherStep(QStringLiteral("report"), [this, &done, before]() {
                return m_teacher->Script(Tessaran, QStringLiteral("m_pReportAction"))
                    && m_teacher->WaitRunInfo(done, StageMs, before + 1);
            }))
            ++m_figures.teacherReports;
        QTest::qWait(TeacherPauseMs);
    }
    m_figures.usersPageListed = listed;
    // Joins the threads before their owners destroy them, since destroying a running QThread
    // aborts the program.
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
}

// Runs in the student's thread. The station and the road live only here, so what Count needs is
// copied into the student. After a failed setup the scores stay empty and syncedDevices stays -1,
// which makes Count skip the checks built on them.
void Classroom::Walk(Student &student)
{
    Workstation station;
    if (!station.Prepare(QString()) || !station.ShareDatabase(*m_teacher) || !StartStation(station, student.macAddress)) {
        student.fault = student.plainId + QStringLiteral(": ") + station.ErrorText();
        return;
    }
    StudentRoad road(station, student.plainId, m_deviceRows, m_expectedQueries);
    const bool walked = student.logins == 2 ? TakeOver(student, station, road) : road.Login(false);
    // TakeOver may have set a fault about the spare workstation before returning false; the road's
    // text is used only when there is none.
    if (walked && !road.Walk())
        student.fault = road.ErrorText();
    else if (!walked && student.fault.isEmpty())
        student.fault = road.ErrorText();
    student.steps = road.Steps();
    student.reportedScore = road.ReportedScore();
    student.reportedExamScore = road.ReportedExamScore();
    student.syncedDevices = road.SyncedDevices();
    student.wronglyEnded = student.wronglyEnded || road.EndedByItself() || station.Output().contains(MacNotice.toUtf8());
}

// The student is still marked online on the spare workstation: the login here refreshes the
// stale flag, and the spare's session ends at its MAC check, leaving this one's row and record.
bool Classroom::TakeOver(Student &student, Workstation &station, StudentRoad &road)
{
    Workstation spare;
    const QString spareMac = NetworkNamespace::MacAddress(m_studentCount + 1);
    // A process receives its environment when it starts, so this has to precede the first login.
    spare.SetEnvironment(QStringLiteral("BREVIK_UNATTENDED_MAC_CHECK_MS"), QString::number(QuickMacCheckMs));
    // These steps are not copied into the student, so the slowest-step figures leave out the login
    // on the spare workstation.
    StudentRoad first(spare, student.plainId, m_deviceRows, m_expectedQueries);
    if (!spare.Prepare(QString()) || !spare.ShareDatabase(*m_teacher) || !StartStation(spare, spareMac)
        || !first.Login(false)) {
        student.fault = student.plainId + QStringLiteral(" on the spare workstation: ") + spare.ErrorText() + first.ErrorText();
        return false;
    }
    // False means that the student's own login failed, with the reason in road. Faults found
    // further down return true, so the walk still takes place.
    if (!road.Login(true))
        return false;
    const QString notice = MacNotice + student.macAddress;
    // The notice must name this student's address. Waiting for the other programs as well means
    // that whatever they write while ending is in the database before the row is read below.
    if (!spare.WaitHarlowenEnd(StageMs) || !spare.Output().contains(notice.toUtf8()) || !spare.WaitOthersEnd(StageMs)) {
        student.fault = student.plainId + QStringLiteral(": the session taken over did not end at its MAC check\n")
                        + StudentRoad::Tail(spare);
        return true;
    }
    const QString stored = station.StoredId(student.plainId);
    const QString row = station.Value(QStringLiteral("SELECT user_online || '|' || upper(bak_1) FROM tb_common_user WHERE user_id = ?"),
                                      {stored});
    const QString newest = station.Value(
        QStringLiteral("SELECT COALESCE(logout_time, '') FROM tb_common_loginrecord WHERE user_id = ? ORDER BY id DESC"), {stored});
    // For student 3 the row must read 1|02:B7:00:00:03:01, still online at the newer address, and
    // the newest login record must have no logout time yet.
    const bool untouched = row == QStringLiteral("1|") + student.macAddress.toUpper() && newest.isEmpty();
    student.wronglyEnded = !untouched;
    m_figures.takeOverEnded = untouched;
    if (!untouched)
        student.fault = student.plainId + QStringLiteral(": the ended session touched the newer one (row %1, logout %2)")
                                              .arg(row, newest);
    return true;
}

// The result is not passed on, so Count runs either way. A failure leaves two faults: the one with
// the leftover programs and the general one from TeacherStep.
void Classroom::TeacherQuits()
{
    TeacherStep(QStringLiteral("logout"), [this]() {
        // The users page closes first: its own exit button bears the main window's name.
        if (m_teacher->Script(Harlowen, QStringLiteral("退出界面")) && m_teacher->Quit(StageMs))
            return true;
        m_figures.faults.append(QStringLiteral("teacher: Harlowen and its programs did not end (left: %1)\n")
                                    .arg(m_teacher->Leftovers().join(QLatin1Char(' ')))
                                + StudentRoad::Tail(*m_teacher));
        return false;
    });
}

// Text that is not a number gives 0, so a count that cannot be read looks like no rows.
int Classroom::CountRows(const QString &statement, const QVariantList &values) const
{
    return m_teacher->Value(statement, values).toInt();
}

// Compares what each student was shown with what is stored. A score that was never shown adds no
// lost row here, but it keeps scoresStored below workstations, which AllKept rejects.
void Classroom::Count()
{
    for (const Student &student : m_students) {
        if (!student.fault.isEmpty())
            m_figures.faults.append(student.fault);
        for (const StudentRoad::StepTime &step : student.steps)
            NoteStep(step.step, student.plainId + QLatin1Char(' ') + step.step, step.ms);
        m_figures.sessionsWronglyEnded += student.wronglyEnded ? 1 : 0;
        const QString stored = m_teacher->StoredId(student.plainId);

        const QString score = m_teacher->Value(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {stored});
        if (!student.reportedScore.isEmpty()) {
            // The report's score is captured as whole digits, so the stored value is cut to match:
            // 87.5 in the row agrees with 87 in the report.
            const bool kept = !score.isEmpty() && std::trunc(score.toDouble()) == student.reportedScore.toDouble();
            m_figures.scoresStored += kept ? 1 : 0;
            // Only an empty value is a lost row; a different one is a fault.
            m_figures.lostRows += score.isEmpty() ? 1 : 0;
            if (!kept)
                m_figures.faults.append(QStringLiteral("%1: the report showed %2, the row holds \"%3\"")
                                            .arg(student.plainId, student.reportedScore, score));
        }
        const QStringList papers = m_teacher->Column(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"), {stored});
        if (!student.reportedExamScore.isEmpty()) {
            // A duplicate paper fails as well as a missing one. qFuzzyCompare is relative and
            // unsuited to 0, so 1 is added to both sides and a score of 0 is compared as 1 with 1.
            const bool kept = papers.size() == 1 && qFuzzyCompare(papers.first().toDouble() + 1, student.reportedExamScore.toDouble() + 1);
            m_figures.examScoresStored += kept ? 1 : 0;
            m_figures.lostRows += papers.isEmpty() ? 1 : 0;
            if (!kept)
                m_figures.faults.append(QStringLiteral("%1: the exam showed %2, stored: %3")
                                            .arg(student.plainId, student.reportedExamScore, papers.join(QLatin1Char(' '))));
        }
        // Only a shortfall counts: 12 devices reported and 10 stored add 2.
        if (student.syncedDevices > 0)
            m_figures.lostRows += qMax(0, student.syncedDevices
                                              - CountRows(QStringLiteral("SELECT COUNT(*) FROM tb_common_device WHERE user_id = ? "
                                                                     "AND project_id = ?"),
                                                      {stored, Project}));
        // Anything but exactly one such row adds one lost row, whether there are none or several.
        if (!student.reportedScore.isEmpty())
            m_figures.lostRows += CountRows(QStringLiteral("SELECT COUNT(*) FROM MapConnection WHERE UserId = ? AND ProjectId = 'work_config'"),
                                        {stored}) == 1 ? 0 : 1;
        // One login record per login, each with its logout time once the student has quit.
        const int records = CountRows(QStringLiteral("SELECT COUNT(*) FROM tb_common_loginrecord WHERE user_id = ? AND "
                                                 "COALESCE(logout_time, '') <> ''"),
                                  {stored});
        // Skipped after a fault, because a walk cut short may never have reached its logout. Extra
        // records count like missing ones: 1 or 3 records for 2 logins add 1 either way.
        if (student.fault.isEmpty() && records != student.logins) {
            m_figures.lostRows += qAbs(student.logins - records);
            m_figures.faults.append(QStringLiteral("%1: %2 login records with a logout time, %3 logins")
                                        .arg(student.plainId).arg(records).arg(student.logins));
        }
    }
}
