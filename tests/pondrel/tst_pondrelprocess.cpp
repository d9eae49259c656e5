/*
 * Starts the real Pondrel executable as child processes in one work directory and judges each run
 * by its exit code, error output and stored rows. Qt Test runs the slots in declared order and
 * they share state: the student from initTestCase serves several tests, and the question table and
 * exam settings stay as the last test left them. Plain runs go through Run; tests that need
 * overlapping, killed or script-driven programs hold their own QProcess objects.
 */
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/DatabaseWriteLock.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "common/LocalMacAddress.h"
#include "common/platform/DbSettings.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/QuestionStore.h"
#include "harlowen/shell/ProgramLauncher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <vector>

using namespace harlowen;
using namespace pondrel;

using namespace PondrelTestSupport;

namespace {

// The hand-off argument as Harlowen's launcher builds it for a user: name, stored id and two
// empty fields.
QString HandOff(const QString &name, const QString &storedId)
{
    // SetStartArgs takes the id first, but the text comes out name first, as in "zhang-ID--". The
    // arguments stay in the launcher, so startedByLauncher calls this only for that effect.
    ProgramLauncher *launcher = ProgramLauncher::GetInstance();
    launcher->SetStartArgs(storedId, name, QString(), QString());
    return launcher->StartArgs();
}

} // namespace

// The real program as a separate process: a student handed over by the launcher takes a
// paper that the clock submits, and the refused starts.
class TestPondrelProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Chinese, as Harlowen's first look.
    void cleanup();
    void studentPaperSubmittedByClock_data();
    void studentPaperSubmittedByClock();
    void startedByLauncher();
    void refusals_data();
    void refusals();
    void parallelFirstStartsFillTheBankOnce();
    void killedPaperContinues();
    void twoSubmissionsUnderLockStoreOneRow();

private:
    QString Run(const QStringList &arguments, int &exitCode) const;

    TestWorkDir m_dir;
    QString m_student;
    QString m_mac;
};

void TestPondrelProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The started program compares the user's address with this machine's own, so the account has
    // to be stored with it. Skipping here skips the whole class.
    m_mac = LocalMacAddress();
    if (m_mac.isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser(QStringLiteral("stu01"), QStringLiteral("zhang"), 2, QStringLiteral("c1"), true, m_mac);
    QVERIFY(!m_student.isEmpty());
    // Four questions whose chosen answers come with the file: three right, one wrong.
    QList<QuestionRecord> records = Questions(4, QStringLiteral("E"));
    for (QuestionRecord &record : records)
        record.result = record.answer;
    // B where A is right, otherwise A, so this choice is surely wrong. Three right out of four
    // give the 75 points expected later.
    records[2].result = records[2].answer == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(records)));
    // Four questions and 2 seconds, so the clock ends the paper soon after it opens.
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("4"), QStringLiteral("2")));
    QVERIFY(QDir().mkpath(QStringLiteral("Resource")));
    QVERIFY(QFile::copy(QStringLiteral(BREVIK_TRANSLATION_DIR "/pondrel_EN_US.qm"), QStringLiteral("Resource/pondrel_EN_US.qm")));
}

void TestPondrelProcess::cleanup()
{
    // The look written for one data row must not reach the next run. Other tests write no such
    // file, so a failed removal is ignored.
    QFile::remove(QStringLiteral("ResultRecord/bkCount.dat"));
}

// Runs Pondrel to its end and returns its error output. exitCode stays -1 after a crash, a failed
// start or the 60 s timeout, so a comparison with 0 covers them all.
QString TestPondrelProcess::Run(const QStringList &arguments, int &exitCode) const
{
    QProcess pondrel;
    pondrel.setProcessEnvironment(UnattendedProgramEnvironment());
    pondrel.setWorkingDirectory(m_dir.path());
    pondrel.start(QStringLiteral(PONDREL_EXE), arguments);
    exitCode = -1;
    if (!pondrel.waitForFinished(60000)) {
        pondrel.kill();
        pondrel.waitForFinished();
        return QStringLiteral("did not end: ") + QString::fromUtf8(pondrel.readAllStandardError());
    }
    if (pondrel.exitStatus() == QProcess::NormalExit)
        exitCode = pondrel.exitCode();
    return QString::fromUtf8(pondrel.readAllStandardError());
}

void TestPondrelProcess::studentPaperSubmittedByClock_data()
{
    QTest::addColumn<QByteArray>("look");
    QTest::addColumn<QString>("notice");
    QTest::newRow("Chinese") << QByteArray("4\n") << QStringLiteral("考试时间到，试卷已自动提交！本次考试成绩：75分");
    QTest::newRow("English look") << QByteArray("5\n") << QStringLiteral("Time is up; the paper has been submitted. Your score: 75");
}

void TestPondrelProcess::studentPaperSubmittedByClock()
{
    QFETCH(QByteArray, look);
    QFETCH(QString, notice);
    QVERIFY(m_dir.writeFile(QStringLiteral("ResultRecord/bkCount.dat"), look));
    // The chosen answers come with the file only, so the bank is read from it again.
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));
    const QString handOff = HandOff(QStringLiteral("zhang"), m_student);
    QCOMPARE(handOff, QStringLiteral("zhang-%1--").arg(m_student));
    int exitCode = -1;
    const QString errors = Run({handOff}, exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(errors.contains(notice), qPrintable(errors));
    // Score and record come as one string, so a single match checks both. Scores are not emptied
    // between the data rows, so one row also means that the second run added no second score.
    const QStringList rows = TestDatabase::Column(
        QStringLiteral("SELECT user_score || '|' || record_result FROM tb_common_score WHERE user_id = ?"), {m_student});
    QCOMPARE(rows.size(), 1);
    // Score, then four items of id, underscore and letter joined by dashes, such as
    // 75|E3_B-E1_A-E4_D-E2_C. The pattern leaves the order of the questions open, as the paper is
    // drawn at random.
    QVERIFY2(QRegularExpression(QStringLiteral("^75\\|E[1-4]_[A-D](-E[1-4]_[A-D]){3}$")).match(rows.first()).hasMatch(),
             qPrintable(rows.first()));
    // The bank came from the question file and is now in the table.
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), 4);
}

// Harlowen's exam button: the launcher starts Pondrel on its own with the hand-off argument.
void TestPondrelProcess::startedByLauncher()
{
    // The chosen answers come with the file only, so the bank is read from it again.
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));
    {
        // QSettings writes out its values when destroyed, so the block closes before the launcher
        // needs the file.
        QSettings mod(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
        mod.setValue(QStringLiteral("Programs/PONDREL"), QStringLiteral(PONDREL_EXE));
    }
    // The launcher creates the process, so no QProcessEnvironment can be given to it; the child
    // inherits this variable instead.
    qputenv("BREVIK_UNATTENDED", "1");
    HandOff(QStringLiteral("zhang"), m_student);
    QVERIFY(ProgramLauncher::GetInstance()->StartExam());
    // No process object is at hand to wait for, so the table is polled. It was emptied above, so
    // the 75 comes from this start.
    QTRY_COMPARE_WITH_TIMEOUT(TestDatabase::Column(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"),
                                                   {m_student}),
                              QStringList{"75"}, 60000);
}

void TestPondrelProcess::refusals_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("online");
    // Empty means the launcher's own form; otherwise %1 stands for the name and %2 for the stored
    // id.
    QTest::addColumn<QString>("argumentForm");
    QTest::addColumn<QString>("box");

    const QString refused = QStringLiteral("警告：未接收到有效的登录用户，考试系统无法启动！");
    QTest::newRow("two parts") << "r1" << 2 << true << "%1-%2" << "警告：未接收到用户信息，请从系统平台登录后进入考试！";
    QTest::newRow("offline") << "r2" << 2 << false << "" << refused;
    QTest::newRow("name of another user") << "r3" << 2 << true << "mallory-%2--" << refused;
    QTest::newRow("administrator") << "r4" << 0 << true << "" << "账号类型=0或Id=r4有误！退出！";
}

void TestPondrelProcess::refusals()
{
    QFETCH(QString, plainId);
    QFETCH(int, type);
    QFETCH(bool, online);
    QFETCH(QString, argumentForm);
    QFETCH(QString, box);

    const QString name = QStringLiteral("u") + plainId;
    const QString storedId = AddUser(plainId, name, type, QStringLiteral("c1"), online, m_mac);
    QVERIFY(!storedId.isEmpty());
    // replace() and not arg(), because arg() fills the lowest marker present: in "mallory-%2--"
    // the first arg(name) would put the name where the id belongs.
    const QString argument = argumentForm.isEmpty() ? HandOff(name, storedId)
                                                    : QString(argumentForm).replace(QStringLiteral("%1"), name)
                                                          .replace(QStringLiteral("%2"), storedId);
    int exitCode = -1;
    const QString errors = Run({argument}, exitCode);
    // A refused start ends with 0 as well, so the refusal shows in the box text and the absent
    // score row.
    QCOMPARE(exitCode, 0);
    QVERIFY2(errors.contains(box), qPrintable(errors));
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_score"), QStringLiteral("user_id = ?"), {storedId}), 0);
}

void TestPondrelProcess::parallelFirstStartsFillTheBankOnce()
{
    constexpr int Starts = 6;
    constexpr int BankSize = 157;
    const QString storedId = AddUser(QStringLiteral("admin9"), QStringLiteral("admin"), 0, QStringLiteral("c1"), true, m_mac);
    QVERIFY(!storedId.isEmpty());
    // The file is restored before the bank is counted, so a failed count does not leave the large
    // one behind. The table keeps its 157 questions, and the later tests draw from them.
    const QByteArray kept = [this] {
        QFile file(m_dir.filePath(QuestionStore::QuestionFilePath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(BankSize, QStringLiteral("P")))));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));

    // Each start fills the bank before it refuses the administrator.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < Starts; ++i) {
        // QProcess cannot be copied or moved, hence the pointers. start() does not wait for the
        // program, so the six overlap and compete for the empty table.
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->setProcessEnvironment(UnattendedProgramEnvironment());
        starts.back()->setWorkingDirectory(m_dir.path());
        starts.back()->start(QStringLiteral(PONDREL_EXE), {HandOff(QStringLiteral("admin"), storedId)});
    }
    for (const auto &start : starts) {
        QVERIFY(start->waitForFinished(60000));
        QCOMPARE(start->exitCode(), 0);
    }
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), kept));
    // Two complete fills would give 314 rows. The total rules out extra or lost rows, the distinct
    // count below repeated questions.
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), BankSize);
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT COUNT(DISTINCT exam_quesid) FROM tb_common_examlib")),
             QStringList{QString::number(BankSize)});
}

// Pondrel is killed (SIGKILL) after three answers; its next start continues that paper with
// the time that was left, and the submission stores the three answers.
void TestPondrelProcess::killedPaperContinues()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("4"), QStringLiteral("600")));
    const QString handOff = HandOff(QStringLiteral("zhang"), m_student);
    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    // Starts Pondrel with a script: the variable names a folder, the file in it is called pondrel.
    // Separate folders keep the second start from replaying the first script.
    const auto start = [&](QProcess &process, const QString &folder, const QByteArray &script) {
        QDir().mkpath(scripts.filePath(folder));
        QFile file(scripts.filePath(folder + QStringLiteral("/pondrel")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(script) == script.size());
        QProcessEnvironment environment = UnattendedProgramEnvironment();
        environment.insert(QStringLiteral("BREVIK_UNATTENDED_SCRIPT_DIR"), scripts.filePath(folder));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(PONDREL_EXE), {handOff});
        QVERIFY(process.waitForStarted());
    };
    // The choices on disk. Without a kept file the list is empty, so a poll just goes on; the
    // fourth page, which the script leaves unanswered, is cut off.
    const auto keptAnswers = [this] {
        PaperInProgress kept;
        QStringList answers;
        if (PendingPaper::ReadInProgress(m_student, kept)) {
            for (const auto &page : kept.idAndChosen)
                answers << page.second;
        }
        return answers.mid(0, 3);
    };

    QProcess first;
    start(first, QStringLiteral("first"), "optionA\n下一题\noptionB\n下一题\noptionC\n");
    QByteArray firstErrors;
    // Each read drains the pipe, so the pieces are added up; the awaited text may arrive in two
    // reads.
    QTRY_VERIFY_WITH_TIMEOUT((firstErrors += first.readAllStandardError()).contains("clicked optionC"), 60000);
    // A reported click does not prove that the answer is on disk, so the kill waits for the kept
    // file to hold all three.
    QTRY_COMPARE_WITH_TIMEOUT(keptAnswers(), (QStringList{"A", "B", "C"}), 10000);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    PaperInProgress kept;
    QVERIFY(PendingPaper::ReadInProgress(m_student, kept));
    QCOMPARE(kept.idAndChosen.size(), 4);
    QVERIFY(kept.remainingSeconds <= 600 && kept.remainingSeconds > 540);
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_score")), 0);

    QProcess second;
    // The label is queried first, while the shown time is still close to the kept one. Then the
    // script turns the pages without choosing, so the kept answers are what gets submitted.
    start(second, QStringLiteral("second"), "?remainLabel\n下一题\n下一题\n下一题\n!确定\n交卷\n");
    QVERIFY(second.waitForFinished(60000));
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    QCOMPARE(second.exitCode(), 0);
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("remainLabel: 剩余时间：(\\d+)分 (\\d+)秒")).match(errors);
    QVERIFY2(shown.hasMatch(), qPrintable(errors));
    const int shownSeconds = shown.captured(1).toInt() * 60 + shown.captured(2).toInt();
    // The time between kill and restart must not count. With 597 seconds kept, the label may show
    // 9 minutes 57 (9 * 60 + 57 = 597) down to 592 seconds.
    QVERIFY2(shownSeconds <= kept.remainingSeconds && shownSeconds >= kept.remainingSeconds - 5,
             qPrintable(QStringLiteral("%1 shown, %2 kept").arg(shownSeconds).arg(kept.remainingSeconds)));
    // The expected record follows the kept page order, such as P5_A-P9_B-P2_C-P7_ if the fourth
    // page has no choice.
    QStringList items;
    for (const auto &page : kept.idAndChosen)
        items << page.first + QLatin1Char('_') + page.second;
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT record_result FROM tb_common_score WHERE user_id = ?"),
                                  {m_student}),
             QStringList{items.join(QLatin1Char('-'))});
    QVERIFY(!QFile::exists(m_dir.filePath(PendingPaper::FilePath(m_student))));
}

// Two Pondrels of one student submit while another writer holds the database for 3 s: both
// wait, and the student has one score row.
void TestPondrelProcess::twoSubmissionsUnderLockStoreOneRow()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    // A paper left in progress would be continued; both programs have to open a new one.
    PendingPaper::Remove(m_student);
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("1"), QStringLiteral("600")));
    const QString handOff = HandOff(QStringLiteral("zhang"), m_student);
    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    QProcess pondrels[2];
    // The error output goes to files, so that a full pipe never holds a program up.
    const auto errors = [&scripts](int i) {
        QFile file(scripts.filePath(QStringLiteral("errors%1.txt").arg(i)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (int i = 0; i < 2; ++i) {
        const QString folder = scripts.filePath(QString::number(i));
        QVERIFY(QDir().mkpath(folder));
        QFile script(folder + QStringLiteral("/pondrel"));
        // Only the query for now: both programs stay on their open paper until the submitting
        // lines are appended under the lock.
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("?remainLabel\n") > 0);
        QProcessEnvironment environment = UnattendedProgramEnvironment();
        environment.insert(QStringLiteral("BREVIK_UNATTENDED_SCRIPT_DIR"), folder);
        pondrels[i].setProcessEnvironment(environment);
        pondrels[i].setWorkingDirectory(m_dir.path());
        pondrels[i].setStandardErrorFile(scripts.filePath(QStringLiteral("errors%1.txt").arg(i)));
        pondrels[i].start(QStringLiteral(PONDREL_EXE), {handOff});
        QVERIFY(pondrels[i].waitForStarted());
    }
    // Both papers must be open before the lock is taken, or a start would meet it instead of a
    // submission.
    for (int i = 0; i < 2; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(errors(i).contains("end of remainLabel"), 60000);

    DbSettings settings;
    QVERIFY(settings.Load());
    {
        DatabaseWriteLock lock(settings.SqliteFileName(), DatabaseWriteLock::Mode::Exclusive);
        QVERIFY(lock.IsHeld());
        for (int i = 0; i < 2; ++i) {
            QFile script(scripts.filePath(QString::number(i) + QStringLiteral("/pondrel")));
            // Written while the lock is held, so both submissions run into it. Closing the file at
            // the end of each pass flushes the lines before the 3 s wait.
            QVERIFY(script.open(QIODevice::Append) && script.write("!确定\n交卷\n") > 0);
        }
        QTest::qWait(3000);
        QVERIFY(lock.Release());
    }
    for (int i = 0; i < 2; ++i) {
        const bool finished = pondrels[i].waitForFinished(60000);
        if (!finished)
            pondrels[i].kill();
        QVERIFY(finished);
        QCOMPARE(pondrels[i].exitCode(), 0);
        QVERIFY(errors(i).contains("交卷成功"));
        QVERIFY(!errors(i).contains("成绩保存失败"));
    }
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_score"), QStringLiteral("user_id = ?"), {m_student}), 1);
}

QTEST_GUILESS_MAIN(TestPondrelProcess)
#include "tst_pondrelprocess.moc"
