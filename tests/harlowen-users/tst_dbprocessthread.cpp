/*
 * Runs DbProcessThread jobs against a small database and checks both what each job reports and
 * what the tables hold afterwards. Before each test a new database is filled with two classes of
 * online users; a test then builds a job for a teacher or an administrator, starts it, waits for
 * it to end and reads its lists, refusals and error text. Two tests hold a lock on the database
 * from outside while the job runs, one shorter and one longer than the job is ready to wait.
 */
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/DatabaseWriteLock.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "common/platform/DbSettings.h"
#include "common/platform/DbConnector.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DbProcessThread.h"
#include "harlowen/users/UserSheetRow.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

// Returns false if the job still runs after 30 s. Results are read only after true, when the
// thread has ended and no longer changes them.
bool Finish(DbProcessThread &job)
{
    job.start();
    return job.wait(30000);
}

// Decodes the stored ids back to plain ones and sorts them, so that comparisons do not depend on
// the order of delivery.
QStringList Ids(const QList<UserInfo_t> &users)
{
    QStringList ids;
    for (const UserInfo_t &user : users)
        ids << DataBaseOperation::GetInstance()->CipherText(false, user.user_id);
    ids.sort();
    return ids;
}

} // namespace

class DbProcessThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadWithoutClassKey();
    void allOfflineWritesTheOnlineFlagOnly();
    void clearing_data();
    void clearing();
    void importStoresInOrderAndReportsRefusals();
    void importWaitsForShortLock();
    void aBusyDatabaseIsReported_data();
    void aBusyDatabaseIsReported();
    void twoLoadJobsKeepTheirLists();
    void otherJobs();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    UserInfo_t m_teacher;
    UserInfo_t m_admin;
};

void DbProcessThreadTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("jobs0")));
}

// Leaves class C1 with five users (t1, a1, s1, s2, s3), class C2 with x1, everyone online, and one
// device row for each of the three students. The counts 5, 6 and 3 in the tests below rest on
// this.
void DbProcessThreadTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("jobs%1").arg(++m_serial)));
    // The records can be built only once the database is open, because User() encodes the id and
    // password through the data-access object.
    m_teacher = User(QStringLiteral("t1"), QStringLiteral("pw"), UserTypeTeacher, QStringLiteral("C1"));
    m_admin = User(QStringLiteral("a1"), QStringLiteral("pw"), UserTypeAdministrator, QStringLiteral("C1"));
    QVERIFY(InsertRow(m_teacher) && InsertRow(m_admin));
    for (const QString &id : QStringList{"s1", "s2", "s3"}) {
        UserInfo_t student = User(id, QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"));
        student.user_online = true;
        student.bak_1 = QStringLiteral("mac");
        QVERIFY(InsertRow(student));
        QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_device (user_id) VALUES (?)"), {student.user_id}));
    }
    QVERIFY(InsertRow(User(QStringLiteral("x1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C2"))));
    // Only the students were inserted as online; this brings the teacher, the administrator and x1
    // to the same state.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 1")));
}

void DbProcessThreadTest::loadWithoutClassKey()
{
    DbProcessThread job(DbProcessThread::ClassUsers, QString(), m_teacher);
    QSignalSpy finished(&job, &QThread::finished);
    QVERIFY(Finish(job));
    // Accepts a signal that is already recorded; wait() alone would look only for a further one
    // and time out.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    QVERIFY(job.Users().isEmpty());
}

void DbProcessThreadTest::allOfflineWritesTheOnlineFlagOnly()
{
    // The teacher's job sets the class's students and the teacher offline, never the
    // administrator, and writes nothing but the online flag.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_name = 'renamed' WHERE user_id = ?"),
                 {Stored(QStringLiteral("s1"))}));
    DbProcessThread job(DbProcessThread::ClassUsers, QStringLiteral("C1"), m_teacher);
    job.SetSubMode(DbProcessThread::SubModeOffline, 0);
    QVERIFY(Finish(job));
    QCOMPARE(job.Users().size(), 5);
    for (const UserInfo_t &user : job.Users())
        QCOMPARE(user.user_online, user.user_id == m_admin.user_id);
    // Sorting by the flag itself makes the result independent of row order: four users offline,
    // and the administrator still online.
    QCOMPARE(Column(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_class = 'C1' ORDER BY user_online")),
             QStringList({"0", "0", "0", "0", "1"}));
    // x1 belongs to C2, so a job for C1 must not touch it.
    QVERIFY(StoredRow(QStringLiteral("x1")).user_online);
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("renamed"));
    QCOMPARE(StoredRow(QStringLiteral("s1")).bak_1, QStringLiteral("mac"));
    QCOMPARE(job.Refusals().size(), 1);
}

void DbProcessThreadTest::clearing_data()
{
    QTest::addColumn<bool>("byAdmin");
    QTest::addColumn<int>("deleteFlag");
    QTest::addColumn<QStringList>("delivered");
    QTest::addColumn<QStringList>("usersLeft");
    QTest::addColumn<int>("refusals");

    // The lists are compared with sorted ids, so they must be written in sorted order; "x1" can
    // simply be appended because it sorts last.
    const QStringList all = {"a1", "s1", "s2", "s3", "t1"};
    QTest::newRow("teacher clears data") << false << 0 << all << (all + QStringList{"x1"}) << 2;
    // The students go, while the teacher and the administrator stay and account for the two
    // refusals. Run by the administrator, the same job removes all five, the administrator's own
    // row included.
    QTest::newRow("teacher deletes users") << false << 1 << QStringList{"a1", "t1"}
                                           << QStringList{"a1", "t1", "x1"} << 2;
    QTest::newRow("administrator deletes users") << true << 1 << QStringList() << QStringList{"x1"} << 0;
}

void DbProcessThreadTest::clearing()
{
    QFETCH(bool, byAdmin);
    QFETCH(int, deleteFlag);
    QFETCH(QStringList, delivered);
    QFETCH(QStringList, usersLeft);
    QFETCH(int, refusals);
    DbProcessThread job(DbProcessThread::ClassUsers, QStringLiteral("C1"), byAdmin ? m_admin : m_teacher);
    job.SetSubMode(DbProcessThread::SubModeClearData, deleteFlag);
    QVERIFY(Finish(job));
    QCOMPARE(Ids(job.Users()), delivered);
    // Device rows exist for the three students only, so even the teacher's jobs must empty the
    // table.
    QCOMPARE(Count(QStringLiteral("tb_common_device")), 0);
    QStringList left;
    // The ids are stored encoded, so sorting must follow decoding; an ORDER BY in the query would
    // sort the encoded text.
    for (const QString &id : Column(QStringLiteral("SELECT user_id FROM tb_common_user")))
        left << DataBaseOperation::GetInstance()->CipherText(false, id);
    left.sort();
    QCOMPARE(left, usersLeft);
    QCOMPARE(job.Refusals().size(), refusals);
}

void DbProcessThreadTest::importStoresInOrderAndReportsRefusals()
{
    const QString path = m_dir.filePath(QStringLiteral("many.xlsx"));
    {
        // The inner block ends the engine's life before the job opens the same workbook.
        ExcelEngine engine(path);
        QVERIFY(engine.Open(1, false));
        const QStringList header = UserSheetRow::Headers();
        // Sheet rows and columns count from 1, the header list from 0: header 0 goes to cell (1,
        // 1).
        for (int c = 0; c < header.size(); ++c)
            QVERIFY(engine.SetCell(1, c + 1, header.at(c)));
        // Column 1 gets a running number, so sheet row 2 holds 1; column 6 stays empty.
        const auto row = [&](int r, const QString &name, const QString &id, const QString &type) {
            return engine.SetCell(r, 1, r - 1) && engine.SetCell(r, 2, name) && engine.SetCell(r, 3, id) && engine.SetCell(r, 4, QStringLiteral("pw"))
                && engine.SetCell(r, 5, type) && engine.SetCell(r, 7, QStringLiteral("any"));
        };
        // Two rows that must be refused come first: an id that already exists, and an
        // administrator whom a teacher may not create. The 1200 good rows after them show that a
        // refusal does not stop the import.
        QVERIFY(row(2, QStringLiteral("Again"), QStringLiteral("s1"), QString::fromUtf8("学生")));
        QVERIFY(row(3, QStringLiteral("boss"), QStringLiteral("boss"), QString::fromUtf8("管理员")));
        for (int i = 0; i < 1200; ++i)
            QVERIFY(row(4 + i, QStringLiteral("n%1").arg(i), QStringLiteral("n%1").arg(i), QString::fromUtf8("学生")));
        QVERIFY(engine.Save() && engine.Close());
    }
    DbProcessThread job(path, QStringLiteral("C1"), m_teacher);
    QSignalSpy progress(&job, &DbProcessThread::Progress);
    QVERIFY(Finish(job));
    QCOMPARE(job.ErrorText(), QString());
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_name LIKE 'n%' AND user_class = 'C1'")), 1200);
    // The refusals must come in sheet order, so the duplicate id precedes the administrator.
    QCOMPARE(job.Refusals(),
             QStringList({QString::fromUtf8("当前用户Id:s1;用户名:Again已存在，请更换ID！"),
                          QString::fromUtf8("学号boss（boss）：权限不足：不能操作该用户！")}));
    QVERIFY(progress.count() >= 4 || progress.wait(5000));
    QCOMPARE(progress.first().at(0).toInt(), 0);
    // 1 + 1 + 1200 = 1202: refused rows count towards progress too.
    QCOMPARE(progress.last().at(0).toInt(), 1202);
    // The existing s1 keeps its name, so the refused row "Again" did not overwrite it.
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("s1"));
}

// Another writer holds the database for 3 s, less than the busy timeout: the import waits.
void DbProcessThreadTest::importWaitsForShortLock()
{
    const QString path = m_dir.filePath(QStringLiteral("locked.xlsx"));
    {
        ExcelEngine engine(path);
        QVERIFY(engine.Open(1, false));
        const QStringList header = UserSheetRow::Headers();
        for (int c = 0; c < header.size(); ++c)
            QVERIFY(engine.SetCell(1, c + 1, header.at(c)));
        // Only columns 2 to 4 are filled; the import must accept such rows without a refusal.
        for (int r = 2; r <= 4; ++r)
            QVERIFY(engine.SetCell(r, 2, QStringLiteral("w%1").arg(r)) && engine.SetCell(r, 3, QStringLiteral("w%1").arg(r))
                    && engine.SetCell(r, 4, QStringLiteral("pw")));
        QVERIFY(engine.Save() && engine.Close());
    }
    // Loaded only to learn which database file to lock.
    DbSettings settings;
    QVERIFY(settings.Load());
    {
        DatabaseWriteLock lock(settings.SqliteFileName(), DatabaseWriteLock::Mode::Exclusive);
        QVERIFY(lock.IsHeld());
        DbProcessThread job(path, QStringLiteral("C1"), m_teacher);
        // The job starts while the lock is held and gets it released only after 3 s, so an import
        // that gave up at once would show an error text or refusals below.
        job.start();
        QThread::msleep(3000);
        QVERIFY(lock.Release());
        QVERIFY(job.wait(30000));
        QCOMPARE(job.ErrorText(), QString());
        QCOMPARE(job.Refusals(), QStringList());
    }
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_name LIKE 'w%'")), 3);
}

void DbProcessThreadTest::aBusyDatabaseIsReported_data()
{
    QTest::addColumn<int>("subMode");
    QTest::addColumn<int>("deleteFlag");
    // The casts are needed because Qt Test matches the streamed type against the column type, and
    // an enum value is not an int.
    QTest::newRow("all offline") << int(DbProcessThread::SubModeOffline) << 0;
    QTest::newRow("clear data") << int(DbProcessThread::SubModeClearData) << 0;
    QTest::newRow("delete users") << int(DbProcessThread::SubModeClearData) << 1;
}

// Another workstation holds the write lock longer than the busy timeout: nothing the job
// could not write reads as done.
void DbProcessThreadTest::aBusyDatabaseIsReported()
{
    QFETCH(int, subMode);
    QFETCH(int, deleteFlag);
    // A short timeout makes the blocked writes give up quickly instead of sitting out the normal
    // one.
    DbConnector::SetBusyTimeout(50);
    {
        // An immediate SQLite transaction blocks other writers but not readers, so the job can
        // still load its five users and fails only when it writes.
        DatabaseWriteLock lock(QSqlDatabase::database().databaseName(), DatabaseWriteLock::Mode::Immediate);
        QVERIFY(lock.IsHeld());
        // An administrator is refused nothing for lack of rights, as the clearing test shows, so
        // the five refusals below can only come from the failed writes.
        DbProcessThread job(DbProcessThread::ClassUsers, QStringLiteral("C1"), m_admin);
        job.SetSubMode(subMode, deleteFlag);
        QVERIFY(Finish(job));
        QVERIFY(lock.Release());
        QCOMPARE(job.Users().size(), 5);
        // The delivered records must still say online, as the rows in the table do.
        for (const UserInfo_t &user : job.Users())
            QVERIFY(user.user_online);
        QCOMPARE(job.Refusals().size(), 5);
    }
    // The timeout is a shared setting, so it goes back to normal for the tests that follow.
    DbConnector::SetBusyTimeout(DbConnector::BusyTimeoutMs);
    // Read after the lock is gone: all five users are still there and online, and the device rows
    // are untouched.
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_class = 'C1' AND user_online = 1")), 5);
    QCOMPARE(Count(QStringLiteral("tb_common_device")), 3);
}

// Both jobs run at the same time for different classes; a list shared between them would mix x1
// with the users of C1.
void DbProcessThreadTest::twoLoadJobsKeepTheirLists()
{
    DbProcessThread first(DbProcessThread::ClassUsers, QStringLiteral("C1"), m_teacher);
    DbProcessThread second(DbProcessThread::ClassUsers, QStringLiteral("C2"), m_teacher);
    first.start();
    second.start();
    QVERIFY(first.wait(30000) && second.wait(30000));
    QCOMPARE(first.Users().size(), 5);
    QCOMPARE(Ids(second.Users()), QStringList{"x1"});
}

// Runs the remaining job kinds one after another. Lock maintenance is checked only for ending in
// time, and the undefined kind 9 must end as well and deliver nothing.
void DbProcessThreadTest::otherJobs()
{
    DbProcessThread classes(DbProcessThread::ClassList, QString(), m_admin);
    DbProcessThread all(DbProcessThread::AllUsers, QString(), m_admin);
    DbProcessThread locks(DbProcessThread::LockMaintenance, QString(), m_admin);
    DbProcessThread unknown(9, QString(), m_admin);
    for (DbProcessThread *job : {&classes, &all, &locks, &unknown})
        QVERIFY(Finish(*job));
    QCOMPARE(classes.ClassNames(), QStringList({"C1", "C2"}));
    // All classes together: five users of C1 and one of C2.
    QCOMPARE(all.Users().size(), 6);
    QVERIFY(unknown.Users().isEmpty() && unknown.ClassNames().isEmpty());
}

QTEST_MAIN(DbProcessThreadTest)
#include "tst_dbprocessthread.moc"
