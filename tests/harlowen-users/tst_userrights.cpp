/*
 * Checks who may do what to whom, by calling UserAdmin on a real database and reading the rows
 * back, so that a refusal has to leave the data alone as well as return NotAllowed. init() stores
 * the whole set of accounts again for each data row, so that a deletion in one row can't affect
 * the next. The table in operations_data() feeds operations(), which picks the call and the
 * matching check by the operation. Separate cases cover deletion by name, a student's own data and
 * access to the management window.
 */
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserAdmin.h"

#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

// The accounts of the fixture: plain id → (type, class).
const QMap<QString, QPair<int, QString>> kAccounts = {
    {"admin", {UserTypeAdministrator, "C1"}},   {"teacher", {UserTypeTeacher, "C1"}},
    {"teacher2", {UserTypeTeacher, "C1"}},      {"student", {UserTypeStudent, "C1"}},
    {"student2", {UserTypeStudent, "C1"}},      {"farstudent", {UserTypeStudent, "C2"}},
    {"judge", {UserTypeJudge, "C1"}},           {"space", {UserTypeExperimentSpace, "C1"}},
    {"farteacher", {UserTypeTeacher, "C2"}},
};

// plainId has to be a key of kAccounts: for an unknown id, value() gives type 0 and an empty class
// instead of failing.
UserInfo_t Account(const QString &plainId)
{
    const auto account = kAccounts.value(plainId);
    return User(plainId, QStringLiteral("pw"), account.first, account.second);
}

} // namespace

class UserRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void operations_data();
    void operations();
    void deleteByNameNeedsTheRightsOfEveryMatch();
    void studentClearsOwnData();
    void managementWindowIsNotForStudents();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
};

void UserRightsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("rights0")));
}

void UserRightsTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("rights%1").arg(++m_serial)));
    for (const QString &id : kAccounts.keys()) {
        UserInfo_t user = Account(id);
        // Accounts start online because SetOffline is checked by this flag: it must turn false
        // when allowed and stay true when refused.
        user.user_online = true;
        QVERIFY(InsertRow(user));
        // One score row per account lets Delete and ClearData be checked by count: 0 after an
        // allowed call, 1 after a refused one.
        QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_score (user_id) VALUES (?)"), {user.user_id}));
    }
}

void UserRightsTest::operations_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("whose");
    QTest::addColumn<bool>("allowed");

    const int create = UserRights::Create, edit = UserRights::Edit, del = UserRights::Delete,
              offline = UserRights::SetOffline, clear = UserRights::ClearData;
    // The far accounts are in class C2 and the others in C1, so pairs such as teacher/edit/student
    // (true) and teacher/edit/farstudent (false) differ just in the class. The administrator's
    // rows cross that border. Rights also depend on the operation: a judge may create a student
    // but not edit or delete one.
    const QList<std::tuple<const char *, int, const char *, bool>> table = {
        {"admin", create, "admin", true},       {"admin", edit, "teacher", true},
        {"admin", del, "farstudent", true},     {"admin", clear, "admin", true},
        {"admin", offline, "farteacher", true},
        {"teacher", create, "student", true},   {"teacher", create, "judge", true},
        {"teacher", create, "admin", false},    {"teacher", create, "teacher2", false},
        {"teacher", create, "farstudent", false},
        {"teacher", edit, "student", true},     {"teacher", edit, "teacher2", false},
        {"teacher", edit, "admin", false},      {"teacher", edit, "farstudent", false},
        {"teacher", del, "student", true},      {"teacher", del, "judge", true},
        {"teacher", del, "admin", false},       {"teacher", del, "space", false},
        {"teacher", del, "farstudent", false},  {"teacher", del, "teacher", false},
        {"teacher", offline, "teacher", true},  {"teacher", offline, "student", true},
        {"teacher", offline, "admin", false},   {"teacher", offline, "farstudent", false},
        {"teacher", clear, "student", true},    {"teacher", clear, "farstudent", false},
        {"teacher", clear, "teacher2", false},
        {"judge", create, "student", true},     {"judge", create, "judge", false},
        {"judge", edit, "student", false},      {"judge", del, "student", false},
        {"judge", offline, "student", true},    {"judge", clear, "student", true},
        {"judge", clear, "farstudent", false},  {"space", del, "student", false},
        {"space", clear, "teacher", false},
        {"student", create, "student2", false}, {"student", edit, "student", false},
        {"student", del, "student", false},     {"student", offline, "student", true},
        {"student", offline, "student2", false}, {"student", clear, "student", true},
        {"student", clear, "student2", false},
    };
    // Indexed by the operation's value, so the UserRights constants have to run from 0 to 4 in
    // this order. They make row names such as "teacher edit student".
    static const char *const names[] = {"create", "edit", "delete", "offline", "clear"};
    for (const auto &row : table) {
        QTest::addRow("%s %s %s", std::get<0>(row), names[std::get<1>(row)], std::get<2>(row))
            << QString::fromLatin1(std::get<0>(row)) << std::get<1>(row) << QString::fromLatin1(std::get<2>(row))
            << std::get<3>(row);
    }
}

void UserRightsTest::operations()
{
    QFETCH(QString, who);
    QFETCH(int, what);
    QFETCH(QString, whose);
    QFETCH(bool, allowed);
    const UserAdmin admin(Account(who));
    const UserInfo_t target = StoredRow(whose);
    using R = UserAdmin::Result;
    const R expected = allowed ? R::Done : R::NotAllowed;

    switch (what) {
    case UserRights::Create: {
        // For Create, the account named in the row only lends its type and class. The row
        // teacher/create/farstudent thus tries to add a student with the new id "newcomer" to
        // class C2.
        UserInfo_t record = User(QStringLiteral("newcomer"), QStringLiteral("pw"), target.user_type,
                                 target.user_class);
        QCOMPARE(admin.Add(record), expected);
        // StoredRow gives a record with an empty user_id when no row matches, so emptiness stands
        // for "not stored" here and "deleted" further down.
        QCOMPARE(StoredRow(QStringLiteral("newcomer")).user_id.isEmpty(), !allowed);
        break;
    }
    case UserRights::Edit: {
        UserInfo_t edited = target;
        edited.user_name = QStringLiteral("Edited");
        QCOMPARE(admin.Edit(target, edited), expected);
        QCOMPARE(StoredRow(whose).user_name == QLatin1String("Edited"), allowed);
        break;
    }
    case UserRights::Delete:
        QCOMPARE(admin.Delete(target.user_id), expected);
        QCOMPARE(StoredRow(whose).user_id.isEmpty(), allowed);
        QCOMPARE(Count(QStringLiteral("tb_common_score"), QStringLiteral("user_id = ?"), {target.user_id}),
                 allowed ? 0 : 1);
        break;
    case UserRights::SetOffline:
        QCOMPARE(admin.SetOffline(target.user_id), expected);
        QCOMPARE(StoredRow(whose).user_online, !allowed);
        break;
    case UserRights::ClearData:
        QCOMPARE(admin.ClearData(target, false), expected);
        QCOMPARE(Count(QStringLiteral("tb_common_score"), QStringLiteral("user_id = ?"), {target.user_id}),
                 allowed ? 0 : 1);
        // Clearing removes the scores but must keep the account, which sets it apart from Delete.
        QVERIFY(!StoredRow(whose).user_id.isEmpty());
        break;
    }
}

void UserRightsTest::deleteByNameNeedsTheRightsOfEveryMatch()
{
    // A student and an administrator of class C1 share a name: a teacher may delete neither.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_name = 'Same' WHERE user_id IN (?, ?)"),
                 {Stored(QStringLiteral("student")), Stored(QStringLiteral("admin"))}));
    const UserAdmin teacher(Account(QStringLiteral("teacher")));
    QCOMPARE(teacher.DeleteByName(QStringLiteral("Same"), QStringLiteral("C1")), UserAdmin::Result::NotAllowed);
    // The teacher could delete the student alone, yet both rows remain: rights are settled for the
    // whole set of matches before a row is removed.
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_name = 'Same'")), 2);
    QCOMPARE(teacher.DeleteByName(QStringLiteral("Nobody"), QStringLiteral("C1")), UserAdmin::Result::NotFound);

    const UserAdmin administrator(Account(QStringLiteral("admin")));
    // One of the two matches is the administrator's own account, and it is deleted along with the
    // student.
    QCOMPARE(administrator.DeleteByName(QStringLiteral("Same"), QStringLiteral("C1")), UserAdmin::Result::Done);
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_name = 'Same'")), 0);
}

void UserRightsTest::studentClearsOwnData()
{
    const UserInfo_t student = StoredRow(QStringLiteral("student"));
    const QString cache = DataBaseOperation::UserCacheFile(student.user_id);
    QVERIFY(m_dir.writeFile(cache, "cache"));
    QCOMPARE(UserAdmin(student).ClearOwnData(), UserAdmin::Result::Done);
    QVERIFY(!QFile::exists(cache));
    QCOMPARE(Count(QStringLiteral("tb_common_score"), QStringLiteral("user_id = ?"), {student.user_id}), 0);
    // Nine accounts start with one score row each, so eight must be left: clearing touches the
    // student's row and no other.
    QCOMPARE(Count(QStringLiteral("tb_common_score")), kAccounts.size() - 1);
    QVERIFY(!StoredRow(QStringLiteral("student")).user_id.isEmpty());
}

void UserRightsTest::managementWindowIsNotForStudents()
{
    QVERIFY(!UserRights::MayManageUsers(Account(QStringLiteral("student"))));
    // Opening the window and acting in it are separate rights: "space" passes here although the
    // table above refuses it the deletion of a student.
    for (const QString &id : QStringList{"admin", "teacher", "judge", "space"})
        QVERIFY(UserRights::MayManageUsers(Account(id)));
}

QTEST_MAIN(UserRightsTest)
#include "tst_userrights.moc"
