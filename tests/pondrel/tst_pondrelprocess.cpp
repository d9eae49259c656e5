#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "common/LocalMacAddress.h"
#include "pondrel/QuestionStore.h"
#include "harlowen/shell/ProgramLauncher.h"

#include <QProcess>
#include <QSettings>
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
    void studentPaperSubmittedByClock();
    void startedByLauncher();
    void refusals_data();
    void refusals();
    void parallelFirstStartsFillTheBankOnce();

private:
    QString Run(const QStringList &arguments, int &exitCode) const;

    TestWorkDir m_dir;
    QString m_student;
    QString m_mac;
};

void TestPondrelProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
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
    records[2].result = records[2].answer == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(records)));
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("4"), QStringLiteral("2")));
}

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

void TestPondrelProcess::studentPaperSubmittedByClock()
{
    const QString handOff = HandOff(QStringLiteral("zhang"), m_student);
    QCOMPARE(handOff, QStringLiteral("zhang-%1--").arg(m_student));
    int exitCode = -1;
    const QString errors = Run({handOff}, exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(errors.contains(QStringLiteral("考试时间到，试卷已自动提交！本次考试成绩：75分")), qPrintable(errors));
    const QStringList rows = TestDatabase::Column(
        QStringLiteral("SELECT user_score || '|' || record_result FROM tb_common_score WHERE user_id = ?"), {m_student});
    QCOMPARE(rows.size(), 1);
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
        QSettings mod(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
        mod.setValue(QStringLiteral("Programs/PONDREL"), QStringLiteral(PONDREL_EXE));
    }
    qputenv("BREVIK_UNATTENDED", "1");
    HandOff(QStringLiteral("zhang"), m_student);
    QVERIFY(ProgramLauncher::GetInstance()->StartExam());
    QTRY_COMPARE_WITH_TIMEOUT(TestDatabase::Column(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"),
                                                   {m_student}),
                              QStringList{"75"}, 60000);
}

void TestPondrelProcess::refusals_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("online");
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
    const QString argument = argumentForm.isEmpty() ? HandOff(name, storedId)
                                                    : QString(argumentForm).replace(QStringLiteral("%1"), name)
                                                          .replace(QStringLiteral("%2"), storedId);
    int exitCode = -1;
    const QString errors = Run({argument}, exitCode);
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
    const QByteArray kept = [this] {
        QFile file(m_dir.filePath(QuestionStore::QuestionFilePath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(BankSize, QStringLiteral("P")))));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));

    // Each start fills the bank before it refuses the administrator.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < Starts; ++i) {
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
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), BankSize);
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT COUNT(DISTINCT exam_quesid) FROM tb_common_examlib")),
             QStringList{QString::number(BankSize)});
}

QTEST_GUILESS_MAIN(TestPondrelProcess)
#include "tst_pondrelprocess.moc"
