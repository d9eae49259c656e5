/*
 * Checks how DataBaseOperation removes a user's data, meaning work rows, user row, login records
 * and files, and what it refuses to remove. Most tests fill tables for a user who goes and for a
 * neighbour who stays, call the operation, then count what is left of both. They share one
 * DataBaseOperation, whose table prefix decides which edition's tables are touched, so a test that
 * changes the prefix has to set it back to tb_common. The last tests cover the connection probe,
 * the list of lock tables and the line file.
 */
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

// Table names without their tb_common_ prefix; these tables name the user in user_id, while the
// scene tables below have no prefix and use UserId.
const QStringList kPrefixedWork = {"loginrecord", "port_connection", "parameter", "node", "device_connection",
                                   "device", "score", "real_data", "assess", "bd", "budget"};
const QStringList kSceneTables = {"SceneDevice", "MapConnection", "SimuDataBak", "HomeMap"};

// Gives the user one row in each of the 15 tables, 11 prefixed and 4 scene tables, and stops at
// the first insert that fails.
bool AddWorkRows(const QString &userId)
{
    for (const QString &name : kPrefixedWork) {
        if (!Exec(QStringLiteral("INSERT INTO tb_common_%1 (user_id) VALUES (?)").arg(name), {userId}))
            return false;
    }
    for (const QString &table : kSceneTables) {
        if (!Exec(QStringLiteral("INSERT INTO %1 (UserId) VALUES (?)").arg(table), {userId}))
            return false;
    }
    return true;
}

// Tables (prefixed or scene) that still hold a row of the user.
QStringList TablesWithRows(const QString &userId)
{
    // Prefixed names go in without tb_common_, in the order of the two lists, so an empty list
    // means that nothing of the user is left in these tables.
    QStringList tables;
    for (const QString &name : kPrefixedWork) {
        if (Count(QStringLiteral("tb_common_%1").arg(name), QStringLiteral("user_id = ?"), {userId}) > 0)
            tables << name;
    }
    for (const QString &table : kSceneTables) {
        if (Count(table, QStringLiteral("UserId = ?"), {userId}) > 0)
            tables << table;
    }
    return tables;
}

const QString kZo = QStringLiteral("tb_zotest");
const QStringList kZoWork = {"check_answer", "install", "msg_record", "node", "package", "parameter",
                             "random_task", "record_slots", "task_control", "time", "time_record", "warning",
                             "budget", "add_budget", "device", "device_connection", "project_manager",
                             "timebudget"};

// A small ZO edition: every work table knows every key column.
bool CreateZoTables()
{
    bool ok = Exec(QStringLiteral("CREATE TABLE %1_user (user_id TEXT, pro_group INTEGER)").arg(kZo))
        && Exec(QStringLiteral("CREATE TABLE %1_group (group_id INTEGER, group_leader TEXT, "
                               "group_software_engineer TEXT, group_hardware_engineer TEXT, group_project TEXT, "
                               "group_use_project TEXT, group_pro_schedule TEXT)")
                    .arg(kZo));
    for (const QString &name : kZoWork) {
        ok = ok && Exec(QStringLiteral("CREATE TABLE %1_%2 (user_id TEXT, group_id INTEGER, budget_group INTEGER, "
                                       "budget_type INTEGER, add_budget_group INTEGER, add_budget_type INTEGER, "
                                       "timebudget_group INTEGER, pro_group INTEGER)")
                            .arg(kZo, name));
    }
    return ok;
}

// The one group number goes into all the group columns, so the row is found whichever of them a
// delete looks at; type likewise fills both type columns.
bool AddZoRow(const QString &name, const QString &userId, int group, int type = 0)
{
    return Exec(QStringLiteral("INSERT INTO %1_%2 (user_id, group_id, budget_group, budget_type, add_budget_group, "
                               "add_budget_type, timebudget_group, pro_group) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kZo, name),
                {userId, group, group, type, group, type, group, group});
}

int ZoRows(const QString &name)
{
    return Count(QStringLiteral("%1_%2").arg(kZo, name));
}

} // namespace

class UserClearingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void deleteUserData_data();
    void deleteUserData();
    void deleteUserDataSkipsZoEdition();
    void clearUserDataByRole_data();
    void clearUserDataByRole();
    void deleteByNameIsScopedToClass();
    void removeUserFilesTouchesOnlyTheUsersFiles();
    void livenessProbe();
    void lockMaintenanceIsDormantOnSqlite();
    void plainLineFile();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    DataBaseOperation *m_op = nullptr;
};

void UserClearingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("clear0")));
    m_op = DataBaseOperation::GetInstance();
}

void UserClearingTest::init()
{
    // Qt Test runs this before each data row as well, so rows left by one case cannot reach the
    // next. The increment before use gives clear1 first, after the clear0 of initTestCase.
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("clear%1").arg(++m_serial)));
}

void UserClearingTest::deleteUserData_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("rowKept");
    // Only mode 1 takes the row in tb_common_user too; the work rows go in all three modes.
    QTest::newRow("mode 0 keeps the user") << 0 << true;
    QTest::newRow("mode 1 deletes the user") << 1 << false;
    QTest::newRow("mode 2 keeps the user") << 2 << true;
}

void UserClearingTest::deleteUserData()
{
    QFETCH(int, mode);
    QFETCH(bool, rowKept);
    const UserInfo_t a = User(QStringLiteral("a1"), QStringLiteral("pw"), 2, QStringLiteral("C"));
    const UserInfo_t b = User(QStringLiteral("b1"), QStringLiteral("pw"), 2, QStringLiteral("C"));
    QVERIFY(InsertRow(a) && InsertRow(b));
    QVERIFY(AddWorkRows(a.user_id) && AddWorkRows(b.user_id));

    QVERIFY(m_op->DeleteUserData(mode, a.user_id));
    QCOMPARE(TablesWithRows(a.user_id), QStringList());
    // The neighbour in the same class keeps all 11 + 4 = 15 tables, so the delete goes by user id
    // and not by class.
    QCOMPARE(TablesWithRows(b.user_id).size(), kPrefixedWork.size() + kSceneTables.size());
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_id = ?"), {a.user_id}), rowKept ? 1 : 0);
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_id = ?"), {b.user_id}), 1);
    QVERIFY(!m_op->ClearUserData(1, a.user_id));
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_id = ?"), {b.user_id}), 1);
}

void UserClearingTest::deleteUserDataSkipsZoEdition()
{
    const UserInfo_t a = User(QStringLiteral("a1"), QStringLiteral("pw"), 2, QStringLiteral("C"));
    QVERIFY(InsertRow(a) && AddWorkRows(a.user_id));
    // A tb_zo prefix turns DeleteUserData into a refusal: it returns false and the 15 tables keep
    // their rows, even in mode 1.
    m_op->SetTablePrefix(QStringLiteral("tb_zo"));
    QVERIFY(!m_op->DeleteUserData(1, a.user_id));
    m_op->SetTablePrefix(QStringLiteral("tb_common"));
    QCOMPARE(TablesWithRows(a.user_id).size(), kPrefixedWork.size() + kSceneTables.size());
}

void UserClearingTest::clearUserDataByRole_data()
{
    // The role the cleared user holds in group 5, and the rows left afterwards of the
    // group's budget (types 3, 5, 9), device and node tables, the group row's texts and the
    // user row.
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("budgetLeft");
    QTest::addColumn<int>("devicesLeft");
    QTest::addColumn<int>("nodesLeft");
    QTest::addColumn<QString>("groupAfter");

    // The leader's departure empties the group: all three budget rows, the device row and the node
    // row go, and the leader, both engineers and the project are blanked.
    QTest::newRow("leader") << "leader" << 0 << 0 << 0 << "|||";
    // One of the three budget rows goes with this role, leaving 3 - 1 = 2, and only the user's own
    // place in the group is blanked. The device row goes, and so does the software engineer's node
    // row.
    QTest::newRow("hardware engineer") << "hardware" << 2 << 0 << 0 << "L|S||P";
    QTest::newRow("software engineer") << "software" << 2 << 1 << 0 << "L||H|P";
    QTest::newRow("no role") << "none" << 3 << 1 << 1 << "L|S|H|P";
}

void UserClearingTest::clearUserDataByRole()
{
    QFETCH(QString, role);
    QFETCH(int, budgetLeft);
    QFETCH(int, devicesLeft);
    QFETCH(int, nodesLeft);
    QFETCH(QString, groupAfter);
    QVERIFY(CreateZoTables());
    const QString user = QStringLiteral("9f3a");
    // The node row added further down belongs to whoever is software engineer, which is the
    // cleared user only in that one case.
    const QString software = role == QLatin1String("software") ? user : QStringLiteral("S");
    QVERIFY(Exec(QStringLiteral("INSERT INTO %1_user VALUES (?, 5), ('other', 6)").arg(kZo), {user}));
    QVERIFY(Exec(QStringLiteral("INSERT INTO %1_group VALUES (5, ?, ?, ?, 'P', 'U', 'X')").arg(kZo),
                 {role == QLatin1String("leader") ? user : QStringLiteral("L"), software,
                  role == QLatin1String("hardware") ? user : QStringLiteral("H")}));
    for (int type : {3, 5, 9})
        QVERIFY(AddZoRow(QStringLiteral("budget"), QStringLiteral("x"), 5, type));
    // Same type as a row of group 5, but in group 6: it must survive whatever the role.
    QVERIFY(AddZoRow(QStringLiteral("budget"), QStringLiteral("x"), 6, 3));
    QVERIFY(AddZoRow(QStringLiteral("device"), QStringLiteral("x"), 5));
    // Group 0 matches no group here, so this row can be reached only through the software
    // engineer's id.
    QVERIFY(AddZoRow(QStringLiteral("node"), software, 0));
    // Group 7 is nobody's group, so the warning row goes only if the delete looks at user_id.
    QVERIFY(AddZoRow(QStringLiteral("warning"), user, 7));

    m_op->SetTablePrefix(kZo);
    // Both calls return false here although the counts below show rows removed, so false does not
    // mean that nothing changed.
    QVERIFY(!m_op->ClearUserData(1, user));
    QVERIFY(!m_op->DeleteUserData(1, user));
    m_op->SetTablePrefix(QStringLiteral("tb_common"));

    QCOMPARE(Count(kZo + QStringLiteral("_budget"), QStringLiteral("budget_group = 5")), budgetLeft);
    QCOMPARE(Count(kZo + QStringLiteral("_budget"), QStringLiteral("budget_group = 6")), 1);
    QCOMPARE(ZoRows(QStringLiteral("device")), devicesLeft);
    QCOMPARE(ZoRows(QStringLiteral("node")), nodesLeft);
    QCOMPARE(ZoRows(QStringLiteral("warning")), 0);
    // In SQL a NULL makes the whole concatenation NULL; IFNULL turns a blanked field into empty
    // text, so "L|S||P" reads as no hardware engineer.
    QCOMPARE(Column(QStringLiteral("SELECT IFNULL(group_leader, '') || '|' || IFNULL(group_software_engineer, '') "
                                   "|| '|' || IFNULL(group_hardware_engineer, '') || '|' || IFNULL(group_project, '') "
                                   "FROM %1_group")
                        .arg(kZo)),
             QStringList{groupAfter});
    QCOMPARE(Column(QStringLiteral("SELECT user_id FROM %1_user").arg(kZo)), QStringList{"other"});
}

void UserClearingTest::deleteByNameIsScopedToClass()
{
    const UserInfo_t mine = User(QStringLiteral("a1"), QStringLiteral("pw"), 2, QStringLiteral("C1"), "Li");
    const UserInfo_t other = User(QStringLiteral("a2"), QStringLiteral("pw"), 2, QStringLiteral("C2"), "Li");
    QVERIFY(InsertRow(mine) && InsertRow(other));
    // The third record has the name itself as its user_id. It must stay, because records are
    // removed by the id of the user found, not by the name.
    QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, user_id) VALUES (1, ?), (1, ?), (1, 'Li')"),
                 {mine.user_id, other.user_id}));
    QVERIFY(m_op->DeleteUserByName(QStringLiteral("Li"), QStringLiteral("C1")));
    QCOMPARE(Column(QStringLiteral("SELECT user_class FROM tb_common_user")), QStringList{"C2"});
    QCOMPARE(Column(QStringLiteral("SELECT user_id FROM tb_common_loginrecord ORDER BY id")),
             QStringList({other.user_id, QStringLiteral("Li")}));
}

void UserClearingTest::removeUserFilesTouchesOnlyTheUsersFiles()
{
    const QString id = Stored(QStringLiteral("s1"));
    const QString otherId = Stored(QStringLiteral("s2"));
    const QStringList files = {DataBaseOperation::UserCacheFile(id), DataBaseOperation::BrannockUserFile(id),
                               DataBaseOperation::UserCacheFile(otherId),
                               DataBaseOperation::BrannockUserFile(otherId),
                               QStringLiteral("ConfigDatas/Temp/shared.txt")};
    for (const QString &file : files)
        QVERIFY(m_dir.writeFile(file, "data"));
    QVERIFY(m_op->RemoveUserFiles(id));
    QVERIFY(!QFile::exists(files.at(0)) && !QFile::exists(files.at(1)));
    for (int i = 2; i < files.size(); ++i)
        QVERIFY2(QFile::exists(files.at(i)), qPrintable(files.at(i)));
    // Files that are already gone count as success, so the call can be repeated.
    QVERIFY(m_op->RemoveUserFiles(id));

    // An id with path parts is refused, and so is an empty one; the shared file must still exist
    // afterwards.
    QVERIFY(!m_op->RemoveUserFiles(QStringLiteral("../../ConfigDatas/Temp/shared")));
    QVERIFY(!m_op->RemoveUserFiles(QString()));
    QVERIFY(QFile::exists(files.last()));
}

void UserClearingTest::livenessProbe()
{
    // The probe needs no matching row: an unknown id still gives true as long as the connection is
    // open.
    QVERIFY(m_op->IsDataBaseAlive(Stored(QStringLiteral("nobody"))));
    QSqlDatabase::database().close();
    QVERIFY(!m_op->IsDataBaseAlive(Stored(QStringLiteral("nobody"))));
}

void UserClearingTest::lockMaintenanceIsDormantOnSqlite()
{
    QCOMPARE(m_op->KillTableLocks(), QStringList());
    const auto tables = m_op->LockTables();
    QCOMPARE(tables.size(), 20);
    QCOMPARE(tables.first(), qMakePair(QStringLiteral("MapConnection"), QStringLiteral("ConnectionId")));
    QCOMPARE(tables.at(1), qMakePair(QStringLiteral("SceneDevice"), QStringLiteral("DeviceId")));
    const int home = tables.indexOf(qMakePair(QStringLiteral("HomeMap"), QStringLiteral("id")));
    QCOMPARE(tables.at(home - 1).first, QStringLiteral("tb_common_user"));
    QCOMPARE(tables.at(home + 1).first, QStringLiteral("tb_common_project"));
    QCOMPARE(tables.last().first, QStringLiteral("tb_common_iden"));

    m_op->SetTablePrefix(QStringLiteral("tb_iot"));
    const auto iot = m_op->LockTables();
    m_op->SetTablePrefix(QStringLiteral("tb_zo"));
    const auto zo = m_op->LockTables();
    // Set back before the checks, because a failing check leaves the function at once and the
    // shared object would keep tb_zo.
    m_op->SetTablePrefix(QStringLiteral("tb_common"));
    QVERIFY(!iot.contains(qMakePair(QStringLiteral("HomeMap"), QStringLiteral("id"))));
    QVERIFY(iot.contains(qMakePair(QStringLiteral("tb_iot_mode_param"), QStringLiteral("id"))));
    QCOMPARE(zo.size(), 6);
}

void UserClearingTest::plainLineFile()
{
    const QString path = m_dir.filePath(QStringLiteral("ResultRecord/SystemMonitor.dat"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // With true the call reads and with false it appends; reading a file that does not exist gives
    // an empty string.
    QCOMPARE(DataBaseOperation::PlainLineFile(path, true, QString()), QString());
    DataBaseOperation::PlainLineFile(path, false, QStringLiteral("a"));
    DataBaseOperation::PlainLineFile(path, false, QStringLiteral("b"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("a\nb\n"));
    // Reading returns only the first line, without its newline, though the file now holds two.
    QCOMPARE(DataBaseOperation::PlainLineFile(path, true, QString()), QStringLiteral("a"));
}

QTEST_MAIN(UserClearingTest)
#include "tst_userclearing.moc"
