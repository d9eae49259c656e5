/*
 * Checks the user table and the login records that DataBaseOperation keeps: adding, reading,
 * logging in, changing and listing users. The tests write rows with InsertRow or plain SQL, go
 * through one shared DataBaseOperation and mostly read the result back from the table, so they see
 * what was stored and not just what the call reports. Ids and passwords are handled in their
 * stored form, which Stored makes from the plain text. Two tests start further threads, each with
 * a connection of its own, to stand for job threads and for a second workstation.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "harlowen/users/DataBaseOperation.h"

#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

// A fixed address set in init, so that the stored bak_1 can be compared on any machine.
const QString kMac = QStringLiteral("52:54:00:12:34:56");

QStringList LoginRows(const QString &userId)
{
    // Gives one text per record, such as "2|T|T" for number, login and logout; IFNULL keeps a
    // missing time from turning the whole text into NULL.
    return Column(QStringLiteral("SELECT login_num || '|' || IFNULL(login_time, '') || '|' || "
                                 "IFNULL(logout_time, '') FROM tb_common_loginrecord WHERE user_id = ? "
                                 "ORDER BY id"),
                  {userId});
}

// Rows prepared here carry the login time t, while the tests log in with T, so a result shows
// which rows were written by the calls. An empty logout is stored as NULL, as in a session still
// open.
bool AddLoginRow(const QString &userId, int number, const QString &logout = QString())
{
    return Exec(QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, logout_time, user_id) "
                               "VALUES (?, 't', ?, ?)"),
                {number, logout.isEmpty() ? QVariant() : QVariant(logout), userId});
}

// Loads a class's users on a thread of its own.
class ClassLoader : public QThread
{
public:
    explicit ClassLoader(const QString &classKey) : m_classKey(classKey) {}
    // Filled on the loader's thread, so both fields may be read only after wait() has returned
    // true.
    QList<UserInfo_t> users;
    QString connectionName;

protected:
    void run() override
    {
        // Asked inside run() because the constructor still executes on the creating thread and
        // would name that thread's connection.
        connectionName = DataBaseOperation::ThreadConnection().connectionName();
        DataBaseOperation::GetInstance()->GetClassUsers(users, m_classKey);
    }

private:
    QString m_classKey;
};

} // namespace

class UserDbTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void getUserInfoReadsAllFields();
    void addUser_data();
    void addUser();
    void addUserStoresBoundTexts();
    void login_data();
    void login();
    void secondLoginIsRefused();
    void loginWaitsForAnotherWorkstation();
    void updateUserWritesOnlineStateOnly();
    void changedFieldsOnly();
    void setOnline();
    void classListAndUserLists();
    void jobThreadUsesItsOwnConnection();
    void loginRecords_data();
    void loginRecords();
    void recordTimeHasTwoDigitFields();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    DataBaseOperation *m_op = nullptr;
};

void UserDbTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("users0")));
    m_op = DataBaseOperation::GetInstance();
    QVERIFY(m_op->HasKeyText());
}

void UserDbTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("users%1").arg(++m_serial)));
    // Set anew for each test, since secondLoginIsRefused leaves the shared object with an empty
    // MAC.
    m_op->SetLocalMac(kMac);
}

void UserDbTest::getUserInfoReadsAllFields()
{
    UserInfo_t row = User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"),
                          QString::fromUtf8("张三"));
    row.user_online = true;
    row.reserve1 = 7;
    row.reserve2 = 88;
    row.reserve3 = QStringLiteral("88.5");
    row.reserve4 = QStringLiteral("2026-03-05_09:07:02");
    row.bak_1 = kMac;
    row.bak_2 = QStringLiteral("b2");
    row.bak_3 = QStringLiteral("b3");
    row.bak_4 = QStringLiteral("b4");
    QVERIFY(InsertRow(row));

    UserInfo_t read;
    QVERIFY(m_op->GetUserInfo(row.user_id, &read));
    QCOMPARE(read.user_name, row.user_name);
    QCOMPARE(read.user_password, row.user_password);
    QCOMPARE(read.user_projectid, row.user_projectid);
    QCOMPARE(read.user_class, row.user_class);
    QCOMPARE(read.user_type, 2);
    QVERIFY(read.user_online);
    QCOMPARE(read.reserve1, 7);
    QCOMPARE(read.reserve2, 88);
    QCOMPARE(read.reserve3, row.reserve3);
    QCOMPARE(read.reserve4, row.reserve4);
    QCOMPARE(QStringList({read.bak_1, read.bak_2, read.bak_3, read.bak_4}),
             QStringList({row.bak_1, row.bak_2, row.bak_3, row.bak_4}));

    UserInfo_t untouched;
    untouched.user_name = QStringLiteral("keep");
    QVERIFY(!m_op->GetUserInfo(Stored(QStringLiteral("nobody")), &untouched));
    QCOMPARE(untouched.user_name, QStringLiteral("keep"));
}

void UserDbTest::addUser_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<bool>("notice");

    using R = DataBaseOperation::AddResult;
    // s1 is already stored when AddUser runs, so one row means refused and two mean added.
    QTest::newRow("new id") << "s9" << "Anna" << int(R::Added) << 2 << false;
    QTest::newRow("empty id") << "" << "Anna" << int(R::EmptyId) << 1 << false;
    // The only case that shows a message box; the other refusals are silent.
    QTest::newRow("stored id") << "s1" << "Other" << int(R::Duplicate) << 1 << true;
    QTest::newRow("name with a dash") << "s9" << "Anna-Lena" << int(R::InvalidName) << 1 << false;
}

void UserDbTest::addUser()
{
    QFETCH(QString, plainId);
    QFETCH(QString, name);
    QFETCH(int, result);
    QFETCH(int, rowsAfter);
    QFETCH(bool, notice);
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"),
                           QStringLiteral("First"))));

    UserInfo_t user = User(plainId, QStringLiteral("secret"), 2, QStringLiteral("C1"), name);
    // An empty plain id has to reach AddUser as an empty string, so it bypasses Stored.
    user.user_id = plainId.isEmpty() ? QString() : Stored(plainId);
    // AddUser writes into the record it is given, so the original stays aside for the second
    // attempt below.
    UserInfo_t copy = user;
    BoxRecorder boxes;
    QCOMPARE(m_op->AddUser(copy), result == int(DataBaseOperation::AddResult::Added));
    QCOMPARE(Count(QStringLiteral("tb_common_user")), rowsAfter);
    // The time stamp in reserve4 is there for a duplicate id and a refused name too; only an empty
    // id leaves it unset.
    QCOMPARE(copy.reserve4.isEmpty(), plainId.isEmpty());
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("First"));
    QCOMPARE(boxes.Boxes().size(), notice ? 1 : 0);
    if (notice) {
        QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("ID存在提示"));
        QCOMPARE(boxes.Boxes().first().text,
                 QString::fromUtf8("当前用户Id:s1;用户名:Other已存在，请更换ID！"));
        QCOMPARE(boxes.Boxes().first().autoCloseMs, 1500);
    }
    // AddUser tells only yes or no, so InsertUser is asked for the exact reason. The added case is
    // left out, because a second insert of the same id would be a duplicate.
    if (result != int(DataBaseOperation::AddResult::Added)) {
        UserInfo_t again = user;
        QCOMPARE(int(m_op->InsertUser(again)), result);
    }
}

void UserDbTest::addUserStoresBoundTexts()
{
    // Quotes and a whole DROP statement would break SQL glued together from text, and %1 would be
    // replaced by a later arg(). Bound values come back unchanged.
    UserInfo_t user = User(QStringLiteral("' OR '1'='1"), QStringLiteral("p%1"), 2,
                           QStringLiteral("C'1"), QStringLiteral("x'); DROP TABLE tb_common_user; %1"));
    QVERIFY(m_op->AddUser(user));
    const UserInfo_t stored = StoredRow(QStringLiteral("' OR '1'='1"));
    QCOMPARE(stored.user_name, user.user_name);
    QCOMPARE(stored.user_class, QStringLiteral("C'1"));
    QCOMPARE(m_op->CipherText(false, stored.user_password), QStringLiteral("p%1"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d:\\d\\d:\\d\\d$"))
                .match(stored.reserve4).hasMatch());
    QVERIFY(stored.reserve3.isEmpty() && stored.bak_1.isEmpty() && stored.bak_2.isEmpty());
    QVERIFY(!m_op->IsValidUserName(QStringLiteral("a-b")));
}

void UserDbTest::login_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("storedOnline");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("onlineAfter");
    QTest::addColumn<QString>("macAfter");

    const QString other = QStringLiteral("aa:bb:cc:dd:ee:ff");
    QTest::newRow("right password") << "s1" << "pw" << false << int(LoginSuccess) << true << kMac;
    // PW against pw: the password is case-sensitive, and a refused login leaves the stored MAC
    // alone.
    QTest::newRow("wrong password") << "s1" << "PW" << false << int(LoginWrongPassword) << false << other;
    QTest::newRow("unknown user") << "s2" << "pw" << false << int(LoginUnknownUser) << false << other;
    QTest::newRow("online elsewhere") << "s1" << "pw" << true << int(LoginAlreadyOnline) << true << other;
    // The password is judged before the online state, so a wrong one hides that the user is
    // online.
    QTest::newRow("online, wrong password") << "s1" << "x" << true << int(LoginWrongPassword) << true << other;
    // 学生甲 differs from the stored 学生乙 only in its last character; a conversion that lost Chinese
    // characters would let the two match.
    QTest::newRow("chinese id") << QString::fromUtf8("学生甲") << "pw" << false << int(LoginUnknownUser) << false
                                << other;
}

void UserDbTest::login()
{
    QFETCH(QString, plainId);
    QFETCH(QString, password);
    QFETCH(bool, storedOnline);
    QFETCH(int, code);
    QFETCH(bool, onlineAfter);
    QFETCH(QString, macAfter);
    UserInfo_t row = User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"),
                          QString::fromUtf8("张三"));
    row.user_online = storedOnline;
    // Another machine's address, so that a MAC written by the login can be told from one that was
    // left.
    row.bak_1 = QStringLiteral("aa:bb:cc:dd:ee:ff");
    row.reserve1 = 3;
    QVERIFY(InsertRow(row));
    QVERIFY(InsertRow(User(QString::fromUtf8("学生乙"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));

    UserInfo_t attempt;
    attempt.user_id = Stored(plainId);
    attempt.user_password = Stored(password);
    QCOMPARE(m_op->UserLogin(&attempt), code);
    const UserInfo_t after = StoredRow(QStringLiteral("s1"));
    QCOMPARE(after.user_online, onlineAfter);
    QCOMPARE(after.bak_1, macAfter);
    // The caller's record is filled from the table on success and also when the user is already
    // online; user_online is true in both.
    if (code == LoginSuccess || code == LoginAlreadyOnline) {
        QCOMPARE(attempt.user_name, QString::fromUtf8("张三"));
        QCOMPARE(attempt.user_class, QStringLiteral("C1"));
        QCOMPARE(attempt.reserve1, 3);
        QVERIFY(attempt.user_online);
        QCOMPARE(attempt.user_id, row.user_id);
        QCOMPARE(attempt.user_password, row.user_password);
    }
}

void UserDbTest::secondLoginIsRefused()
{
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    UserInfo_t first;
    first.user_id = Stored(QStringLiteral("s1"));
    first.user_password = Stored(QStringLiteral("pw"));
    // Copied before the first login, which fills in the record it is given.
    UserInfo_t second = first;
    QCOMPARE(m_op->Login(&first), int(LoginSuccess));
    QCOMPARE(first.bak_1, kMac);
    m_op->SetLocalMac(QStringLiteral("11:22:33:44:55:66"));
    QCOMPARE(m_op->Login(&second), int(LoginAlreadyOnline));
    QCOMPARE(StoredRow(QStringLiteral("s1")).bak_1, kMac);

    // Without a known MAC the login still marks the user online and keeps the stored MAC.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 0")));
    m_op->SetLocalMac(QString());
    UserInfo_t third = second;
    QCOMPARE(m_op->Login(&third), int(LoginSuccess));
    QVERIFY(StoredRow(QStringLiteral("s1")).user_online);
    QCOMPARE(StoredRow(QStringLiteral("s1")).bak_1, kMac);
}

// Another workstation writes to the shared database file while the login reads: the login
// waits for that write to end and then marks the user online.
void UserDbTest::loginWaitsForAnotherWorkstation()
{
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    // Released once the other thread holds its write transaction, so the login below is sure to
    // meet it.
    QSemaphore writing;
    bool committed = false;
    std::unique_ptr<QThread> other(QThread::create([&writing, &committed]() {
        const QString name = QStringLiteral("other-workstation");
        {
            // The inner block ends the lifetime of db and query first, because removeDatabase
            // expects no object of that connection to be alive.
            DbSettings settings;
            QString errorText;
            const bool opened = settings.Load() && DbConnector::Open(settings, name, errorText);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery query(db);
            const bool begun = opened && DbConnector::BeginWrite(db)
                               && query.exec(QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, "
                                                            "user_id) VALUES (1, 't', 'other')"));
            // Released even when opening or writing failed; otherwise acquire() in the main thread
            // would wait forever.
            writing.release();
            // Holds the write open for half a second, during which the login has to wait rather
            // than fail.
            QThread::msleep(500);
            committed = begun && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }));
    other->start();
    writing.acquire();
    UserInfo_t user;
    user.user_id = Stored(QStringLiteral("s1"));
    user.user_password = Stored(QStringLiteral("pw"));
    const int result = m_op->Login(&user);
    // Joined before the first check: a failing check leaves the function, which would destroy a
    // running thread, and committed may be read only after the thread has ended.
    other->wait();
    QCOMPARE(result, int(LoginSuccess));
    QVERIFY(committed);
    QVERIFY(StoredRow(QStringLiteral("s1")).user_online);
    QCOMPARE(StoredRow(QStringLiteral("s1")).bak_1, kMac);
}

void UserDbTest::updateUserWritesOnlineStateOnly()
{
    UserInfo_t row = User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"));
    row.user_online = true;
    row.bak_1 = kMac;
    QVERIFY(InsertRow(row));

    // A stale copy of the record (as a logout holds it) changes nothing but the online state.
    UserInfo_t stale = row;
    stale.user_name = QStringLiteral("stale");
    stale.user_type = 0;
    stale.user_class = QStringLiteral("other");
    stale.user_password = Stored(QStringLiteral("old"));
    stale.user_online = false;
    // An empty bak_1 means keep the stored MAC; the second update below shows that a filled one is
    // written.
    stale.bak_1.clear();
    QVERIFY(m_op->UpdateUser(stale));
    UserInfo_t after = StoredRow(QStringLiteral("s1"));
    QVERIFY(!after.user_online);
    QCOMPARE(after.bak_1, kMac);
    QCOMPARE(after.user_name, row.user_name);
    QCOMPARE(after.user_type, 2);
    QCOMPARE(after.user_class, QStringLiteral("C1"));
    QCOMPARE(after.user_password, row.user_password);

    stale.bak_1 = QStringLiteral("new-mac");
    QVERIFY(m_op->UpdateUser(stale));
    QCOMPARE(StoredRow(QStringLiteral("s1")).bak_1, QStringLiteral("new-mac"));
    stale.user_id.clear();
    QVERIFY(!m_op->UpdateUser(stale));
}

void UserDbTest::changedFieldsOnly()
{
    UserInfo_t row = User(QStringLiteral("s1"), QStringLiteral("pw"), 3, QStringLiteral("C1"));
    row.user_projectid = QStringLiteral("proj-7");
    QVERIFY(InsertRow(row));
    // The record as it was before the edit; UpdateChangedFields compares it with the edited copy
    // and writes only the differences.
    const UserInfo_t shown = row;
    // Meanwhile another program changes the class and sets the user online.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_class = 'C2', user_online = 1")));

    // Only the name differs from shown, so C1 in the copy does not undo the C2 written meanwhile,
    // nor is the online mark reset.
    UserInfo_t edited = shown;
    edited.user_name = QStringLiteral("Renamed");
    QVERIFY(m_op->UpdateChangedFields(shown, edited));
    UserInfo_t after = StoredRow(QStringLiteral("s1"));
    QCOMPARE(after.user_name, QStringLiteral("Renamed"));
    QCOMPARE(after.user_class, QStringLiteral("C2"));
    QCOMPARE(after.user_type, 3);
    QCOMPARE(after.user_projectid, QStringLiteral("proj-7"));
    QVERIFY(after.user_online);
    QCOMPARE(after.user_password, row.user_password);

    UserInfo_t dashed = edited;
    dashed.user_name = QStringLiteral("Re-named");
    // A dash is refused when renaming just as when adding, and nothing is written.
    QVERIFY(!m_op->UpdateChangedFields(edited, dashed));
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("Renamed"));
}

void UserDbTest::setOnline()
{
    UserInfo_t row = User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"));
    row.user_online = true;
    QVERIFY(InsertRow(row));
    UserInfo_t request = row;
    request.user_online = false;
    // SetOnline checks the password against the stored one: with a wrong one it returns false and
    // the online mark stays.
    request.user_password = Stored(QStringLiteral("wrong"));
    QVERIFY(!m_op->SetOnline(request));
    QVERIFY(StoredRow(QStringLiteral("s1")).user_online);
    request.user_password = row.user_password;
    QVERIFY(m_op->SetOnline(request));
    QVERIFY(!StoredRow(QStringLiteral("s1")).user_online);
}

void UserDbTest::classListAndUserLists()
{
    const QStringList classes = {QStringLiteral("A"), QString(), QStringLiteral("B"), QStringLiteral("A")};
    for (int i = 0; i < classes.size(); ++i)
        QVERIFY(InsertRow(User(QStringLiteral("u%1").arg(i), QStringLiteral("pw"), 2, classes.at(i))));
    // GetUserClassList replaces what the list held, drops the empty class and gives A once.
    QStringList list = {QStringLiteral("stale")};
    m_op->GetUserClassList(list);
    QCOMPARE(list, QStringList({QStringLiteral("A"), QStringLiteral("B")}));

    QList<UserInfo_t> users;
    m_op->GetAllUsers(users);
    // GetAllUsers appends without clearing: 4 users read twice make 8 entries.
    m_op->GetAllUsers(users);
    QCOMPARE(users.size(), 8);
    QList<UserInfo_t> classA;
    m_op->GetClassUsers(classA, QStringLiteral("A"));
    QCOMPARE(classA.size(), 2);
    QCOMPARE(m_op->GetUserClass(Stored(QStringLiteral("u2"))), QStringLiteral("B"));
    QCOMPARE(m_op->GetUserClass(Stored(QStringLiteral("none"))), QString());
}

void UserDbTest::jobThreadUsesItsOwnConnection()
{
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    QVERIFY(InsertRow(User(QStringLiteral("s2"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    ClassLoader first(QStringLiteral("C1"));
    ClassLoader second(QStringLiteral("C1"));
    first.start();
    second.start();
    QVERIFY(first.wait(10000) && second.wait(10000));
    QCOMPARE(first.users.size(), 2);
    QCOMPARE(second.users.size(), 2);
    // Two threads running at once must not share a connection, nor use the default one of the main
    // thread.
    QVERIFY(first.connectionName != second.connectionName);
    QVERIFY(first.connectionName != QLatin1String(QSqlDatabase::defaultConnection));
}

void UserDbTest::loginRecords_data()
{
    // Rows stored for the user ("number" or "number|logout"), then the calls ("in" or "out")
    // and the rows afterwards ("number|login|logout").
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first login") << QStringList() << QStringList{"in"} << QStringList{"1|T|"};
    // The new number is the highest plus one: 3 + 1 = 4. Counting on from the last row, 2, would
    // give 3 a second time.
    QTest::newRow("highest plus one") << QStringList{"1|x", "3|x", "2|x"} << QStringList{"in"}
                                      << QStringList{"1|t|x", "3|t|x", "2|t|x", "4|T|"};
    QTest::newRow("logout writes the session's row")
        << QStringList() << QStringList{"in", "in", "out"} << QStringList{"1|T|", "2|T|T"};
    // The first session logs out by its own number 1, so the open record 2 keeps its empty logout
    // time.
    QTest::newRow("logout after a newer login leaves the newer row")
        << QStringList() << QStringList{"in", "in", "out:1"} << QStringList{"1|T|T", "2|T|"};
    QTest::newRow("logout overwrites a logout time")
        << QStringList{"1|old"} << QStringList{"out:1"} << QStringList{"1|t|T"};
    // With no record to close, a new one is made with the time as both login and logout.
    QTest::newRow("logout without rows") << QStringList() << QStringList{"out:0"} << QStringList{"1|T|T"};
    // Number 5 does not exist, so a closed record is added under the next number, 1 + 1 = 2, and
    // record 1 keeps its logout time.
    QTest::newRow("logout whose row is gone")
        << QStringList{"1|x"} << QStringList{"out:5"} << QStringList{"1|t|x", "2|T|T"};
}

void UserDbTest::loginRecords()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, rows);
    const QString id = Stored(QStringLiteral("s1"));
    const QString otherId = Stored(QStringLiteral("s2"));
    // Another user's high number: if numbering ran across users, the first login of s1 would get
    // 41 and not 1.
    QVERIFY(AddLoginRow(otherId, 40));
    for (const QString &row : stored) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QVERIFY(AddLoginRow(id, parts.at(0).toInt(), parts.value(1)));
    }
    // "out" logs out the last login of the list, "out:<n>" the login with that number.
    int lastLogin = 0;
    for (const QString &call : calls) {
        if (call == QLatin1String("in"))
            lastLogin = m_op->SaveLoginRecord(QStringLiteral("T"), id);
        else
            m_op->SaveLogoutRecord(QStringLiteral("T"), id,
                                   call.contains(QLatin1Char(':')) ? call.section(QLatin1Char(':'), 1).toInt()
                                                                   : lastLogin);
    }
    QCOMPARE(LoginRows(id), rows);
    QCOMPARE(LoginRows(otherId), QStringList{"40|t|"});
}

void UserDbTest::recordTimeHasTwoDigitFields()
{
    const QString time = DataBaseOperation::RecordTime();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d:\\d\\d:\\d\\d$"))
                 .match(time).hasMatch(),
             qPrintable(time));
    // Only the difference between two readings is used, so the starting point of the clock does
    // not matter. The lower bound lies under the 200 ms slept to allow for timer tolerance, and
    // the upper one leaves room for a slow machine.
    const long double start = DataBaseOperation::GetElapsedSeconds();
    QTest::qSleep(200);
    const long double elapsed = DataBaseOperation::GetElapsedSeconds() - start;
    QVERIFY(elapsed > 0.15L && elapsed < 2.0L);
}

QTEST_MAIN(UserDbTest)
#include "tst_userdb.moc"
