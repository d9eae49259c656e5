/*
 * Runs the operations of DataBaseOperation against SQLite databases and compares the stored rows
 * as text. Before each test, init() configures and connects a new database and logs in user u1
 * with project p1; that current user sets the scope of most calls. The fixture rows are written
 * with direct SQL through the helpers, so an operation is not checked by means of itself. Many
 * tests also place rows of other users or projects beside the ones in scope, to show that these
 * are neither read nor changed.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/support/RecordBuilders.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/data/DataTestSupport.h"
#include "common/ScrambledLineFile.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QSqlQuery>
#include <QtTest>

#include <cmath>

using namespace tessaran;

using namespace DataTestSupport;
using namespace RecordBuilders;
using namespace TestDatabase;

namespace {

// Each configuration in this class carries the same key text, so the shared instance works with
// one key throughout.
const QString kKeyText = QStringLiteral("Kq7ZtP2mW9xL4vB8nR3sD6fH1jG5cY0aQe2Ti7Uo9Pl3Kw5Xz");

// SQL cannot bind a table name, so it is put into the text, while the values are bound. This works
// for HomeMap, SceneDevice and MapConnection, which share these three columns.
bool AddMeta(const QString &table, const QString &userId, const QString &projectId,
             const QString &text)
{
    return Exec(QStringLiteral("INSERT INTO %1 (UserId, ProjectId, MetaData) VALUES (?, ?, ?)").arg(table),
                {userId, projectId, text});
}

// The rows come back sorted by their text and not by insertion, so expected lists must be written
// in that order, such as "s1", "s2", "s3".
QStringList Meta(const QString &table, const QString &userId, const QString &projectId)
{
    return Column(QStringLiteral("SELECT MetaData FROM %1 WHERE UserId = ? AND ProjectId = ? ORDER BY 1")
                      .arg(table),
                  {userId, projectId});
}

// Gives one text per device, such as "device_01_lte|SN1|A|10|20|", in the order of insertion. The
// id is left out so that a copied device compares equal to its source. IFNULL is needed because
// joining a NULL with || would turn the whole text into NULL.
QStringList DeviceRows(const QString &userId, const QString &projectId)
{
    return Column(QStringLiteral("SELECT device_type || '|' || device_SNcode || '|' || device_name || '|' || "
                                 "pos_x || '|' || pos_y || '|' || IFNULL(paramdata, '') FROM tb_common_device "
                                 "WHERE user_id = ? AND project_id = ? ORDER BY id"),
                  {userId, projectId});
}

// Gives one text per cable, such as "5>7|3|s5|e7" for a cable from device 5 to device 7 of type 3
// with its two ports. Missing ports show as empty text.
QStringList ConnectionRows(const QString &userId, const QString &projectId)
{
    return Column(QStringLiteral("SELECT start_device_id || '>' || end_device_id || '|' || line_type || '|' || "
                                 "IFNULL(start_device_port, '') || '|' || IFNULL(end_device_port, '') FROM tb_common_device_connection "
                                 "WHERE user_id = ? AND project_id = ? ORDER BY id"),
                  {userId, projectId});
}

// Turns the ids 2 and 4 into "2,4", so a failed comparison prints the whole list.
QString IdsText(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

} // namespace

class DataBaseOperationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveDevice_data();
    void saveDevice();
    void noInsertAfterFailedLookup_data();
    void noInsertAfterFailedLookup();
    void scopeIsolation_data();
    void scopeIsolation();
    void unknownDeviceLookups();
    void deleteDeviceRemovesItsConnectionsInScope();
    void saveConnectionOfReversedPairUpdates();
    void neighbourIdsKeepDuplicates();
    void connectionPortsFromList_data();
    void connectionPortsFromList();
    void loginSeconds_data();
    void loginSeconds();
    void updateScore_data();
    void updateScore();
    void userReads();
    void unknownUserEmptiesScope();
    void liveness();
    void workData();
    void copyMetaData_data();
    void copyMetaData();
    void copyProjectDevices();
    void copyProjectConnectionsJoinsCopiedDevices();
    void copyFailingHalfWayLeavesDestination_data();
    void copyFailingHalfWayLeavesDestination();
    void statementRunners_data();
    void statementRunners();
    void otherOperations_data();
    void otherOperations();
    void cipherAndScrambledFile();

private:
    void Login(const QString &userId, const QString &projectId);

    TestWorkDir m_dir;
    // Counts the calls of init() and makes each database name unique.
    int m_serial = 0;
    // The shared instance, not owned here. It outlives each test, so whatever a test sets on it
    // has to be reset in init().
    DataBaseOperation *m_op = nullptr;
};

// The configuration is written before the instance is first asked for. No test works on this first
// database, since init() configures another one before each of them.
void DataBaseOperationTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteSqliteConfig(m_dir, QStringLiteral("start"), kKeyText));
    m_op = DataBaseOperation::GetInstance();
}

void DataBaseOperationTest::init()
{
    ++m_serial;
    // A new name for each test function and data row gives an empty database whose ids start at 1
    // again. otherOperations() relies on that.
    QVERIFY(WriteSqliteConfig(m_dir, QStringLiteral("db%1").arg(m_serial), kKeyText));
    QVERIFY(DataBaseManager::Connect());
    // The lists live in the shared instance and not in the database, so those set by
    // connectionPortsFromList() would otherwise reach the tests after it.
    m_op->SetSyncLists({}, {});
    Login(QStringLiteral("u1"), QStringLiteral("p1"));
}

// Makes the user current with the given project. The user row is created, or moved to the project
// if it is already there; the GetUserInfo() call then does the login, because it makes the user it
// finds the current one.
void DataBaseOperationTest::Login(const QString &userId, const QString &projectId)
{
    if (Count(QStringLiteral("tb_common_user"), QStringLiteral("user_id = ?"), {userId}) == 0)
        QVERIFY(InsertUser(userId, projectId));
    else
        QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_projectid = ? WHERE user_id = ?"),
                     {projectId, userId}));
    // Besides checking the project, this call switches the scope. Without it, the operations that
    // follow would still run for the previous user.
    QCOMPARE(m_op->GetUserInfo(userId).user_projectid, projectId);
}

void DataBaseOperationTest::saveDevice_data()
{
    // Stored rows "user|project|type|sn|name|x|y|param", then the saved record and the
    // rows of (u1, p1) afterwards.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<int>("allRows");

    const QString lte = QStringLiteral("device_01_lte");
    // The saved record is always at 10, 20, as saveDevice() builds it, so these numbers in a
    // result row mark a fresh insert.
    QTest::newRow("new device is inserted without param")
        << QStringList() << lte << "SN1" << "A" << QStringList{"device_01_lte|SN1|A|10|20|"} << 1;
    // The stored position 1, 2 and the parameter text survive although the record is saved with
    // 10, 20 and no parameter. The update touches the name alone.
    QTest::newRow("same type and serial updates the name only")
        << QStringList{"u1|p1|device_01_lte|SN1|A|1|2|{\"p\":1}"} << lte << "SN1" << "B"
        << QStringList{"device_01_lte|SN1|B|1|2|{\"p\":1}"} << 1;
    QTest::newRow("same serial, other type inserts")
        << QStringList{"u1|p1|device_01_lte|SN1|A|10|20|"} << "device_02_epc" << "SN1" << "E"
        << QStringList{"device_01_lte|SN1|A|10|20|", "device_02_epc|SN1|E|10|20|"} << 2;
    QTest::newRow("same type, other serial inserts")
        << QStringList{"u1|p1|device_01_lte|SN1|A|1|2|"} << lte << "SN2" << "C"
        << QStringList{"device_01_lte|SN1|A|1|2|", "device_01_lte|SN2|C|10|20|"} << 2;
    // The count over the whole table is 2 because the row of u2 stays beside the new one, even
    // with the same type and serial.
    QTest::newRow("another user's device is not touched")
        << QStringList{"u2|p1|device_01_lte|SN1|Other|5|5|"} << lte << "SN1" << "Mine"
        << QStringList{"device_01_lte|SN1|Mine|10|20|"} << 2;
    QTest::newRow("another project's device is not touched")
        << QStringList{"u1|p2|device_01_lte|SN1|Other|5|5|"} << lte << "SN1" << "Mine"
        << QStringList{"device_01_lte|SN1|Mine|10|20|"} << 2;
}

void DataBaseOperationTest::saveDevice()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, type);
    QFETCH(QString, sn);
    QFETCH(QString, name);
    QFETCH(QStringList, rowsAfter);
    QFETCH(int, allRows);
    for (const QString &row : stored) {
        // Empty parts are kept, so a row ending in "|" still has a field f[7]. A parameter text
        // must not contain "|", or it would be cut off.
        const QStringList f = row.split(QLatin1Char('|'));
        // Device() takes the name before the serial, while the row text has them the other way
        // round, hence f[4] before f[3].
        QVERIFY(InsertDeviceRow(Device(f[2], f[4], f[3], f[5].toInt(), f[6].toInt(), f[7]), f[0], f[1]) > 0);
    }
    // The rows of the two neighbouring scopes are recorded before the save and compared
    // afterwards. A count alone would miss a changed name or position.
    const QStringList othersBefore = DeviceRows(QStringLiteral("u2"), QStringLiteral("p1"))
                                     + DeviceRows(QStringLiteral("u1"), QStringLiteral("p2"));
    QVERIFY(m_op->SaveDevice(Device(type, name, sn, 10, 20)));
    QCOMPARE(DeviceRows(QStringLiteral("u1"), QStringLiteral("p1")), rowsAfter);
    QCOMPARE(Count(QStringLiteral("tb_common_device")), allRows);
    QCOMPARE(DeviceRows(QStringLiteral("u2"), QStringLiteral("p1"))
                 + DeviceRows(QStringLiteral("u1"), QStringLiteral("p2")),
             othersBefore);
    QVERIFY(m_op->GetDeviceId(type, sn) > 0);
}

// Each row names a table and the columns that the INSTEAD OF trigger passes on to the real table.
// The list must cover what the save writes, since the trigger drops any column that is not named.
void DataBaseOperationTest::noInsertAfterFailedLookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");

    QTest::newRow("SaveDevice") << "tb_common_device"
                                << "device_type, device_name, device_SNcode, pos_x, pos_y, user_id, project_id";
    QTest::newRow("SaveConnection") << "tb_common_device_connection"
                                    << "start_device_id, end_device_id, line_type, start_device_port, "
                                       "end_device_port, user_id, project_id";
    QTest::newRow("SaveWorkData") << "MapConnection" << "UserId, ProjectId, MetaData";
}

// A save first looks for an existing row. If that lookup fails, the save must report failure and
// not take the error for "no such row", which would insert a duplicate.
void DataBaseOperationTest::noInsertAfterFailedLookup()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    // The table becomes a view whose reads fail (integer overflow at run time) and whose
    // inserts still land in the real rows.
    QVERIFY(Exec(QStringLiteral("ALTER TABLE %1 RENAME TO store").arg(table)));
    // The smallest 64-bit integer has no positive counterpart, so SQLite's abs() raises an error
    // when the view is read. The subquery has a single row, so joining it would not multiply the
    // stored rows.
    QVERIFY(Exec(QStringLiteral("CREATE VIEW %1 AS SELECT s.* FROM store s, "
                                "(SELECT abs(-9223372036854775807 - 1) AS boom) b")
                     .arg(table)));
    QStringList newValues;
    // For MapConnection this gives "NEW.UserId, NEW.ProjectId, NEW.MetaData", in the same order as
    // the column list of the insert.
    for (const QString &column : columns.split(QStringLiteral(", ")))
        newValues << QStringLiteral("NEW.") + column;
    // SQLite views take no inserts by themselves. The trigger makes them possible, so a wrong
    // insert would really land in store and be counted at the end.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER store_insert INSTEAD OF INSERT ON %1 BEGIN "
                                "INSERT INTO store (%2) VALUES (%3); END")
                     .arg(table, columns, newValues.join(QStringLiteral(", ")))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("test select failed"));
    // Proves that the view cannot be read before anything is concluded from it. A working COUNT
    // would return one row, while the failed select returns none.
    QVERIFY(Column(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).isEmpty());

    // QtTest fails a test whose announced message does not appear, so this also checks that the
    // failed lookup is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
    // Starts as true so that a table name handled by no branch would fail the check below.
    bool saved = true;
    if (table == QLatin1String("tb_common_device"))
        saved = m_op->SaveDevice(Device(QStringLiteral("device_01_lte"), QStringLiteral("n"), QStringLiteral("SN")));
    else if (table == QLatin1String("MapConnection"))
        saved = m_op->SaveWorkData(QStringLiteral("[]"), QStringLiteral("u1"), QStringLiteral("work_config"));
    else
        saved = m_op->SaveConnection(Connection(1, 2, 0, QString(), QString()));
    QVERIFY(!saved);
    // The count reads the real table, because the view can no longer be read.
    QCOMPARE(Count(QStringLiteral("store")), 0);
}

// Each of the four combinations takes a turn as the current scope, while the other three act as
// strangers.
void DataBaseOperationTest::scopeIsolation_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("projectId");
    QTest::newRow("u1 p1") << "u1" << "p1";
    QTest::newRow("u1 p2") << "u1" << "p2";
    QTest::newRow("u2 p1") << "u2" << "p1";
    QTest::newRow("u2 p2") << "u2" << "p2";
}

// Fills four scopes with devices of the same types and serials, logs in to one of them and checks
// that reads, deletes and updates stay inside it. The name of each device is its scope, such as
// "u1p2", so a wrong row shows at once where it came from.
void DataBaseOperationTest::scopeIsolation()
{
    QFETCH(QString, userId);
    QFETCH(QString, projectId);
    const QStringList users = {QStringLiteral("u1"), QStringLiteral("u2")};
    const QStringList projects = {QStringLiteral("p1"), QStringLiteral("p2")};
    QHash<QString, QPair<int, int>> devicesOf;
    for (const QString &user : users) {
        for (const QString &project : projects) {
            const QString scope = user + project;
            const int a = InsertDeviceRow(Device(QStringLiteral("device_01_lte"), scope, QStringLiteral("SN1")),
                                          user, project);
            const int b = InsertDeviceRow(Device(QStringLiteral("device_02_epc"), scope, QStringLiteral("SN2")),
                                          user, project);
            QVERIFY(InsertConnectionRow(Connection(a, b, 1), user, project) > 0);
            QVERIFY(AddMeta(QStringLiteral("SceneDevice"), user, project, scope));
            QVERIFY(AddMeta(QStringLiteral("HomeMap"), user, project, scope));
            // Keeps the ids of both devices per scope, so the loop below can ask for devices by
            // the ids of other scopes.
            devicesOf.insert(scope, qMakePair(a, b));
        }
    }
    // The login comes after the fixture, which writes its rows with explicit owners and does not
    // depend on the current user.
    Login(userId, projectId);
    const QString mine = userId + projectId;
    const QPair<int, int> own = devicesOf.value(mine);

    QList<DeviceRecord> devices;
    m_op->GetDevices(devices);
    QCOMPARE(devices.size(), 2);
    for (const DeviceRecord &device : devices)
        QCOMPARE(device.device_name, mine);
    QCOMPARE(m_op->GetDeviceId(QStringLiteral("device_01_lte"), QStringLiteral("SN1")), own.first);
    QCOMPARE(m_op->GetDeviceIdBySN(QStringLiteral("SN2")), own.second);
    // The cable is stored from first to second and asked for the other way round, since the
    // direction must not matter.
    QVERIFY(m_op->IsConnected(own.second, own.first));
    QList<ConnectionRecord> connections;
    m_op->GetConnections(connections);
    QCOMPARE(connections.size(), 1);
    QStringList texts;
    m_op->GetSceneDeviceData(texts);
    QCOMPARE(texts, QStringList{mine});
    // The list still holds the scene text from the call before, so this also shows that the result
    // replaces the content and is not added to it.
    m_op->GetHomeMapData(texts);
    QCOMPARE(texts, QStringList{mine});

    // Uses valid ids of other scopes. Name, parameters and connection must look unknown, and the
    // delete and the move must have no effect.
    for (auto it = devicesOf.cbegin(); it != devicesOf.cend(); ++it) {
        if (it.key() == mine)
            continue;
        QVERIFY(!m_op->IsConnected(it.value().first, it.value().second));
        QVERIFY(m_op->GetDeviceName(it.value().first).isEmpty());
        QCOMPARE(m_op->GetDeviceWithParam(it.value().first).id, -1);
        // The exception: GetDeviceById() finds a device by its id alone, whoever owns it.
        QCOMPARE(m_op->GetDeviceById(it.value().first).device_name, it.key());
        m_op->DeleteDevice(it.value().first);
        m_op->SaveDevicePos(it.value().second, 77, 77);
    }
    // Four scopes with two devices and one cable each, so 8 and 4 show that no delete crossed into
    // another scope.
    QCOMPARE(Count(QStringLiteral("tb_common_device")), 8);
    QCOMPARE(Count(QStringLiteral("tb_common_device_connection")), 4);
    QCOMPARE(Count(QStringLiteral("tb_common_device"), QStringLiteral("pos_x = 77")), 0);
    // SN1 exists in all four scopes, but the parameter text may reach only the device of the
    // current one.
    QVERIFY(m_op->SaveParamData(QStringLiteral("{\"x\":1}"), QStringLiteral("SN1")));
    QCOMPARE(Column(QStringLiteral("SELECT device_name FROM tb_common_device WHERE paramdata IS NOT NULL AND paramdata <> ''")),
             QStringList{mine});
}

// Pins the values that stand for "not found". They differ between calls, so a caller has to test
// for the right one.
void DataBaseOperationTest::unknownDeviceLookups()
{
    QCOMPARE(m_op->GetDeviceId(QStringLiteral("device_01_lte"), QStringLiteral("nope")), -1);
    // Here "not found" is 0, unlike the -1 of GetDeviceId().
    QCOMPARE(m_op->GetDeviceIdBySN(QStringLiteral("nope")), 0);
    QCOMPARE(m_op->GetDeviceById(4711).id, -1);
    QCOMPARE(m_op->GetConnectionById(4711).id, -1);
    QCOMPARE(m_op->GetConnectionId(1, 2), -1);
    // An unknown serial still gives true: the result tells that the statement ran, not that a
    // device was changed.
    QVERIFY(m_op->SaveParamData(QStringLiteral("{}"), QStringLiteral("nope")));
    const int id = InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("n"), QStringLiteral("SN"), 0, 0,
                                          QStringLiteral("{\"a\":1}")),
                                   QStringLiteral("u1"), QStringLiteral("p1"));
    QCOMPARE(m_op->GetDeviceWithParam(id).paramdata, QStringLiteral("{\"a\":1}"));
    // The parameters come back as text alone and are not parsed, so paramRoot stays null.
    QVERIFY(m_op->GetDeviceWithParam(id).paramRoot == nullptr);
    // GetDeviceById() leaves the parameter text out even though the row has one. Code that needs
    // it has to call GetDeviceWithParam().
    QVERIFY(m_op->GetDeviceById(id).paramdata.isEmpty());
}

// Builds a triangle of cables between a, b and c, so the deleted device is the start of one cable
// and the end of another. Only the cable from b to c may remain.
void DataBaseOperationTest::deleteDeviceRemovesItsConnectionsInScope()
{
    const QString u1 = QStringLiteral("u1");
    const QString p1 = QStringLiteral("p1");
    const int a = InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("a"), QStringLiteral("A")),
                                  u1, p1);
    const int b = InsertDeviceRow(Device(QStringLiteral("device_02_epc"), QStringLiteral("b"), QStringLiteral("B")),
                                  u1, p1);
    const int c = InsertDeviceRow(Device(QStringLiteral("device_03_hub"), QStringLiteral("c"), QStringLiteral("C")),
                                  u1, p1);
    QVERIFY(InsertConnectionRow(Connection(a, b, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(c, a, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(b, c, 1), u1, p1) > 0);
    // This cable of u2 names the same device ids, so a delete that matched cables by device alone
    // would remove it too.
    QVERIFY(InsertConnectionRow(Connection(a, b, 1), QStringLiteral("u2"), p1) > 0);
    m_op->DeleteDevice(a);
    QCOMPARE(DeviceRows(u1, p1).size(), 2);
    QCOMPARE(ConnectionRows(u1, p1), QStringList{QStringLiteral("%1>%2|1||").arg(b).arg(c)});
    QCOMPARE(ConnectionRows(QStringLiteral("u2"), p1).size(), 1);
}

// Two devices have one cable between them whichever end is named first. Saving 5 to 7 over the
// stored 7 to 5 must change that row and not add a second one.
void DataBaseOperationTest::saveConnectionOfReversedPairUpdates()
{
    const QString u1 = QStringLiteral("u1");
    const QString p1 = QStringLiteral("p1");
    QVERIFY(InsertConnectionRow(Connection(7, 5, 2, QStringLiteral("s7"), QStringLiteral("e5")), u1, p1) > 0);
    QVERIFY(m_op->SaveConnection(Connection(5, 7, 3, QStringLiteral("s5"), QStringLiteral("e7"))));
    // The row takes over everything from the new record: its direction, line type and both ports.
    // If the ends stayed 7 and 5, the new ports would belong to the wrong devices.
    QCOMPARE(ConnectionRows(u1, p1), QStringList{QStringLiteral("5>7|3|s5|e7")});
    QVERIFY(m_op->SaveConnection(Connection(5, 8, 1, QStringLiteral("x"), QStringLiteral("y"))));
    QCOMPARE(ConnectionRows(u1, p1).size(), 2);
    // The pair 5 and 7 is already stored for u1, but u9 has no such cable yet, so a row is added
    // for u9 and the two of u1 stay.
    QVERIFY(m_op->SaveConnectionForUser(QStringLiteral("u9"), p1, Connection(5, 7, 1, QString(), QString())));
    QCOMPARE(ConnectionRows(u1, p1).size(), 2);
    QCOMPARE(ConnectionRows(QStringLiteral("u9"), p1).size(), 1);
}

// Each matching cable end gives an entry, with no merging of equal ids.
void DataBaseOperationTest::neighbourIdsKeepDuplicates()
{
    const QString u1 = QStringLiteral("u1");
    const QString p1 = QStringLiteral("p1");
    QVERIFY(InsertConnectionRow(Connection(1, 2, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(1, 2, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(3, 1, 1), u1, p1) > 0);
    // A cable from device 1 to itself matches at both ends and so gives the id 1 twice.
    QVERIFY(InsertConnectionRow(Connection(1, 1, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(1, 9, 1), QStringLiteral("u2"), p1) > 0);
    QList<int> ids = m_op->GetNeighbourIds(1);
    // The order of the ids is not part of what is tested, so they are sorted before the
    // comparison.
    std::sort(ids.begin(), ids.end());
    // Two cables to 2 give 2,2, the cable from 3 gives 3 and the loop gives 1,1. The 9 belongs to
    // u2 and is missing.
    QCOMPARE(IdsText(ids), QStringLiteral("1,1,2,2,3"));
}

void DataBaseOperationTest::connectionPortsFromList_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("portA");
    QTest::addColumn<QString>("portB");

    QTest::newRow("listed direction") << 1 << 2 << "one" << "two";
    // The ports follow the devices asked for: 2 comes first here, so its port "two" does as well.
    QTest::newRow("reverse direction") << 2 << 1 << "two" << "one";
    // The list has 3 to 4 first and 4 to 3 later. The later entry wins although it runs the other
    // way, so device 3 gets its end port "late3".
    QTest::newRow("last of several wins") << 3 << 4 << "late3" << "late4";
    QTest::newRow("not listed") << 1 << 4 << "" << "";
}

// The ports are looked up in the connection list given to SetSyncLists(). No cable is stored in
// the database here, so a result can't come from there.
void DataBaseOperationTest::connectionPortsFromList()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, portA);
    QFETCH(QString, portB);
    m_op->SetSyncLists({}, {Connection(1, 2, 0, QStringLiteral("one"), QStringLiteral("two")),
                            Connection(3, 4, 0, QStringLiteral("early3"), QStringLiteral("early4")),
                            Connection(4, 3, 0, QStringLiteral("late4"), QStringLiteral("late3"))});
    // Filled in beforehand, so the "not listed" row shows that both texts are cleared and not just
    // left alone.
    QString gotA = QStringLiteral("stale");
    QString gotB = QStringLiteral("stale");
    m_op->GetConnectionPorts(a, b, gotA, gotB);
    QCOMPARE(gotA, portA);
    QCOMPARE(gotB, portB);
}

void DataBaseOperationTest::loginSeconds_data()
{
    // Rows "user|login|logout".
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("seconds");

    QTest::newRow("no rows") << QStringList() << 0;
    // The second login has no logout yet and adds nothing, so the total stays at one hour.
    QTest::newRow("hour and an open login")
        << QStringList{"u1|2026-03-05_09:00:00|2026-03-05_10:00:00", "u1|2026-03-05_11:00:00|"} << 3600;
    // The first pair gives 3600 seconds and the second minus 600, since its logout is ten minutes
    // before the login. The sum is 3000, so negative spans are not cut to 0.
    QTest::newRow("logout before login lowers the total")
        << QStringList{"u1|2026-03-05_09:00:00|2026-03-05_10:00:00", "u1|2026-03-05_12:10:00|2026-03-05_12:00:00"}
        << 3000;
    // The first row has a login that is no date and adds 0. The second still counts its 30
    // seconds.
    QTest::newRow("text that does not parse counts 0")
        << QStringList{"u1|yesterday|2026-03-05_10:00:00", "u1|2026-03-05_09:00:00|2026-03-05_09:00:30"} << 30;
    QTest::newRow("logout without login is skipped") << QStringList{"u1||2026-03-05_10:00:00"} << 0;
    // The hour of u2 is left out. The two seconds of u1 run across midnight, so the date has to be
    // part of the calculation.
    QTest::newRow("other users do not count")
        << QStringList{"u2|2026-03-05_09:00:00|2026-03-05_10:00:00", "u1|2026-03-04_23:59:59|2026-03-05_00:00:01"} << 2;
}

void DataBaseOperationTest::loginSeconds()
{
    QFETCH(QStringList, rows);
    QFETCH(int, seconds);
    int number = 0;
    for (const QString &row : rows) {
        // The row text starts with the user, while the statement takes the user last, hence f[0]
        // at the end. A row with an empty logout still splits into three fields.
        const QStringList f = row.split(QLatin1Char('|'));
        QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, logout_time, user_id) "
                                    "VALUES (?, ?, ?, ?)"),
                     {++number, f[1], f[2], f[0]}));
    }
    QCOMPARE(m_op->GetTotalLoginSeconds(), seconds);
}

// The score is stored twice: as a whole number in reserve2 and as text in reserve3.
void DataBaseOperationTest::updateScore_data()
{
    QTest::addColumn<float>("score");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // A half is rounded up. Rounding halves to the even number would give 62 here, though it would
    // give the same 86 for 85.5.
    QTest::newRow("62.5") << 62.5f << 63 << "62.5";
    // The text has six significant digits, and the whole number is rounded down to 33.
    QTest::newRow("a third of 100") << float(100.0 / 3.0) << 33 << "33.3333";
    QTest::newRow("85.5") << 85.5f << 86 << "85.5";
    QTest::newRow("full") << 100.0f << 100 << "100";
    QTest::newRow("zero") << 0.0f << 0 << "0";
}

// s1 belongs to the project of the current user and s2 to another one. Both get the same call, but
// only the row of s1 may change.
void DataBaseOperationTest::updateScore()
{
    QFETCH(float, score);
    QFETCH(int, number);
    QFETCH(QString, text);
    QVERIFY(InsertUser(QStringLiteral("s1"), QStringLiteral("p1")));
    QVERIFY(InsertUser(QStringLiteral("s2"), QStringLiteral("p2")));
    m_op->UpdateScore(score, QStringLiteral("s1"));
    m_op->UpdateScore(score, QStringLiteral("s2"));
    QCOMPARE(Column(QStringLiteral("SELECT reserve2 FROM tb_common_user WHERE user_id = 's1'")),
             QStringList{QString::number(number)});
    // SQLite can hold a number in a column as text or as a real, and both may look alike when
    // read. The type check makes sure that a whole number was stored.
    QCOMPARE(Column(QStringLiteral("SELECT typeof(reserve2) FROM tb_common_user WHERE user_id = 's1'")),
             QStringList{"integer"});
    QCOMPARE(Column(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = 's1'")),
             QStringList{text});
    // IFNULL turns an untouched column into "none", so the check can tell it apart from an empty
    // text that was written.
    QCOMPARE(Column(QStringLiteral("SELECT IFNULL(reserve3, 'none') FROM tb_common_user WHERE user_id = 's2'")),
             QStringList{"none"});
    QCOMPARE(m_op->GetUserInfo(QStringLiteral("s1")).reserve2, number);
}

// Removes the user that init() logged in, so the counts below concern only the four users inserted
// here.
void DataBaseOperationTest::userReads()
{
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user")));
    QVERIFY(InsertUser(QStringLiteral("a1"), QStringLiteral("p"), QStringLiteral("A")));
    QVERIFY(InsertUser(QStringLiteral("n1"), QStringLiteral("p"), QString()));
    QVERIFY(InsertUser(QStringLiteral("b1"), QStringLiteral("p"), QStringLiteral("B"), 1));
    QVERIFY(InsertUser(QStringLiteral("a2"), QStringLiteral("p"), QStringLiteral("A"), 0));
    QStringList classes = {QStringLiteral("stale")};
    m_op->GetUserClassList(classes);
    // The list passed in is replaced, class "A" appears once although two users have it, and the
    // user without a class adds no entry.
    QCOMPARE(classes, (QStringList{"A", "B"}));
    QList<UserInfo_t> users;
    m_op->GetAllUsers(users);
    // The second call is on purpose: GetAllUsers() appends to the list, so four users read twice
    // make 8. A caller that wants a fresh list has to clear it first.
    m_op->GetAllUsers(users);
    QCOMPARE(users.size(), 8);
    QList<UserInfo_t> classA;
    m_op->GetClassUsers(classA, QStringLiteral("A"));
    QCOMPARE(classA.size(), 2);
    QCOMPARE(m_op->GetUserType(QStringLiteral("b1")), 1);
    // An unknown user gives 0, which is also the type stored for a2, so this value alone does not
    // tell whether the user exists.
    QCOMPARE(m_op->GetUserType(QStringLiteral("nobody")), 0);
    QCOMPARE(m_op->GetUserPassword(QStringLiteral("a1")), QStringLiteral("pw"));
    QVERIFY(m_op->GetUserPassword(QStringLiteral("nobody")).isEmpty());
    const UserInfo_t b1 = m_op->GetUserInfo(QStringLiteral("b1"));
    QCOMPARE(b1.user_class, QStringLiteral("B"));
    QCOMPARE(b1.user_type, 1);
    // Looking up a user also logs that user in. A call made only to read the data of somebody else
    // therefore changes the scope of later calls.
    QCOMPARE(m_op->CurrentUser().user_id, QStringLiteral("b1"));
    // Holds a quote, a "%1" and SQL comment marks. It comes back unchanged only if the values are
    // bound and neither joined into the statement nor passed through arg().
    const QString tricky = QStringLiteral("o'neil %1 \"x\"; --");
    QVERIFY(InsertUser(tricky, QStringLiteral("p"), tricky));
    QCOMPARE(m_op->GetUserInfo(tricky).user_class, tricky);
}

// Looking up an unknown user also changes the current user, namely to an empty one. The stored
// device of u1 is then out of scope, so nothing is found.
void DataBaseOperationTest::unknownUserEmptiesScope()
{
    QVERIFY(InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("n"), QStringLiteral("SN")),
                            QStringLiteral("u1"), QStringLiteral("p1")) > 0);
    const UserInfo_t none = m_op->GetUserInfo(QStringLiteral("nobody"));
    QVERIFY(none.user_id.isEmpty());
    QCOMPARE(none.user_type, 0);
    QVERIFY(!none.user_online);
    QVERIFY(m_op->CurrentUser().user_id.isEmpty());
    QList<DeviceRecord> devices;
    m_op->GetDevices(devices);
    QVERIFY(devices.isEmpty());
    // Keeps the empty user while u1 logs in again. Setting it back shows that SetCurrentUser()
    // takes the record as given and looks nothing up.
    const UserInfo_t saved = m_op->CurrentUser();
    Login(QStringLiteral("u1"), QStringLiteral("p1"));
    m_op->SetCurrentUser(saved);
    QVERIFY(m_op->CurrentUser().user_id.isEmpty());
}

void DataBaseOperationTest::liveness()
{
    // With no users left, the check must still say yes: what counts is that the statement runs,
    // not that it finds a row.
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user")));
    QVERIFY(m_op->IsDataBaseAlive());
    // Closes the connection under the operation so that its next statement fails. The next init()
    // connects again.
    QSqlDatabase::database().close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
    QVERIFY(!m_op->IsDataBaseAlive());
}

// A user has one work text per key. The second save replaces the first, so reading gives "[2]"
// alone.
void DataBaseOperationTest::workData()
{
    const QString key = QStringLiteral("work_config");
    QVERIFY(m_op->SaveWorkData(QStringLiteral("[1]"), QStringLiteral("u7"), key));
    QVERIFY(m_op->SaveWorkData(QStringLiteral("[2]"), QStringLiteral("u7"), key));
    QVERIFY(m_op->SaveWorkData(QStringLiteral("[other]"), QStringLiteral("u8"), key));
    // With true as the last argument the texts are read and kept. With false they are deleted and
    // the returned list is empty, as the next two lines show.
    QCOMPARE(m_op->GetOrDeleteWorkData(QStringLiteral("u7"), key, true), QStringList{"[2]"});
    QVERIFY(m_op->GetOrDeleteWorkData(QStringLiteral("u7"), key, false).isEmpty());
    QVERIFY(m_op->GetOrDeleteWorkData(QStringLiteral("u7"), key, true).isEmpty());
    // The same key of another user has to survive the delete.
    QCOMPARE(m_op->GetOrDeleteWorkData(QStringLiteral("u8"), key, true), QStringList{"[other]"});
}

// The destination ends up with exactly the source rows, even if these are fewer or none. Any table
// name outside the accepted ones is refused, with no row changed.
void DataBaseOperationTest::copyMetaData_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("destination");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("destinationAfter");

    QTest::newRow("three rows replace five") << "HomeMap" << QStringList{"s1", "s2", "s3"}
                                             << QStringList{"d1", "d2", "d3", "d4", "d5"} << true
                                             << QStringList{"s1", "s2", "s3"};
    // An empty source is no failure: the copy succeeds and clears the destination.
    QTest::newRow("empty source empties destination") << "SceneDevice" << QStringList()
                                                      << QStringList{"d1"} << true << QStringList();
    QTest::newRow("map connections") << "MapConnection" << QStringList{"m"} << QStringList() << true
                                     << QStringList{"m"};
    QTest::newRow("other table refused") << "tb_common_user" << QStringList{"s1"} << QStringList{"d1"}
                                         << false << QStringList{"d1"};
    // The name starts with an accepted table, so comparing only its beginning would let the second
    // statement through and empty HomeMap.
    QTest::newRow("spliced name refused") << "HomeMap; DELETE FROM HomeMap" << QStringList{"s1"}
                                          << QStringList{"d1"} << false << QStringList{"d1"};
}

void DataBaseOperationTest::copyMetaData()
{
    QFETCH(QString, table);
    QFETCH(QStringList, source);
    QFETCH(QStringList, destination);
    QFETCH(bool, result);
    QFETCH(QStringList, destinationAfter);
    // The two refused names can't hold fixture rows of their own, so their rows go into HomeMap,
    // where the checks below look for unwanted changes.
    const QString rowsTable = table.startsWith(QLatin1String("HomeMap")) || table == QLatin1String("tb_common_user")
                                  ? QStringLiteral("HomeMap") : table;
    for (const QString &text : source)
        QVERIFY(AddMeta(rowsTable, QStringLiteral("src"), QStringLiteral("p1"), text));
    for (const QString &text : destination)
        QVERIFY(AddMeta(rowsTable, QStringLiteral("dst"), QStringLiteral("p1"), text));
    // The call names a single project, so a row of the same destination user in another project
    // has to stay.
    QVERIFY(AddMeta(rowsTable, QStringLiteral("dst"), QStringLiteral("p2"), QStringLiteral("keep")));
    QCOMPARE(m_op->CopyMetaData(QStringLiteral("src"), QStringLiteral("p1"), QStringLiteral("dst"), table), result);
    QCOMPARE(Meta(rowsTable, QStringLiteral("dst"), QStringLiteral("p1")), destinationAfter);
    // The source must be unchanged as well: rows are copied, not moved to the new owner.
    QCOMPARE(Meta(rowsTable, QStringLiteral("src"), QStringLiteral("p1")), source);
    QCOMPARE(Meta(rowsTable, QStringLiteral("dst"), QStringLiteral("p2")), QStringList{"keep"});
}

void DataBaseOperationTest::copyProjectDevices()
{
    const QString src = QStringLiteral("src");
    const QString dst = QStringLiteral("dst");
    const QString p1 = QStringLiteral("p1");
    const int a = InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("a"), QStringLiteral("A"), 3, 4,
                                         QStringLiteral("{\"k\":\"v\"}")),
                                  src, p1);
    const int b = InsertDeviceRow(Device(QStringLiteral("device_02_epc"), QStringLiteral("b"), QStringLiteral("B")),
                                  src, p1);
    // An earlier device of the destination, which the copy has to remove.
    QVERIFY(InsertDeviceRow(Device(QStringLiteral("device_03_hub"), QStringLiteral("old"), QStringLiteral("old")),
                            dst, p1) > 0);
    const QStringList sourceRows = DeviceRows(src, p1);
    QVERIFY(m_op->CopyProjectDevices(src, p1, dst));
    // The row texts carry no ids, so equal lists mean the same devices in the same order, with
    // positions and parameters.
    QCOMPARE(DeviceRows(dst, p1), sourceRows);
    QCOMPARE(DeviceRows(src, p1), sourceRows);
    const QStringList copyIds = Column(QStringLiteral("SELECT id FROM tb_common_device WHERE user_id = 'dst'"));
    // The copies have ids of their own. Cables that name the source ids therefore don't fit them,
    // which is why connections are copied by a separate step.
    QVERIFY(!copyIds.contains(QString::number(a)));
    QVERIFY(!copyIds.contains(QString::number(b)));
    // A source without devices counts as success and removes the devices copied a moment ago.
    QVERIFY(m_op->CopyProjectDevices(QStringLiteral("nobody"), p1, dst));
    QVERIFY(DeviceRows(dst, p1).isEmpty());
}

// Cables refer to devices by id, so a copied cable must point at the copies of its two devices.
// The devices have to be copied first, because the connection copy looks for them in the
// destination.
void DataBaseOperationTest::copyProjectConnectionsJoinsCopiedDevices()
{
    const QString src = QStringLiteral("src");
    const QString dst = QStringLiteral("dst");
    const QString p1 = QStringLiteral("p1");
    const int a = InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("a"), QStringLiteral("A")),
                                  src, p1);
    const int b = InsertDeviceRow(Device(QStringLiteral("device_02_epc"), QStringLiteral("b"), QStringLiteral("B")),
                                  src, p1);
    QVERIFY(InsertConnectionRow(Connection(a, b, 4, QStringLiteral("pa"), QStringLiteral("pb")), src, p1) > 0);
    // An old cable of the destination between devices that don't exist. It must be gone after the
    // copy.
    QVERIFY(InsertConnectionRow(Connection(90, 91, 1), dst, p1) > 0);
    QVERIFY(m_op->CopyProjectDevices(src, p1, dst));
    QVERIFY(m_op->CopyProjectConnections(src, p1, dst));
    // The ids of the copies are found by their serials, which stay the same through the copy.
    const int copyA = Column(QStringLiteral("SELECT id FROM tb_common_device WHERE user_id = 'dst' AND device_SNcode = 'A'")).value(0).toInt();
    const int copyB = Column(QStringLiteral("SELECT id FROM tb_common_device WHERE user_id = 'dst' AND device_SNcode = 'B'")).value(0).toInt();
    QCOMPARE(ConnectionRows(dst, p1), QStringList{QStringLiteral("%1>%2|4|pa|pb").arg(copyA).arg(copyB)});

    // Without copies of its devices the destination cannot take the cable: nothing changes.
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_device WHERE user_id = 'dst' AND device_SNcode = 'B'")));
    const QStringList before = ConnectionRows(dst, p1);
    // The copy of B is gone, so the cable from A to B has no end to join. The call must fail and
    // leave the cable from the first copy in place.
    QVERIFY(!m_op->CopyProjectConnections(src, p1, dst));
    QCOMPARE(ConnectionRows(dst, p1), before);
}

void DataBaseOperationTest::copyFailingHalfWayLeavesDestination_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("HomeMap") << "HomeMap";
    QTest::newRow("MapConnection") << "MapConnection";
    QTest::newRow("SceneDevice") << "SceneDevice";
    QTest::newRow("devices") << "devices";
    QTest::newRow("connections") << "connections";
}

// Makes a copy fail at a chosen row, after the work has begun, and checks that the destination has
// all its old rows back. This holds only if deleting the old rows and inserting the new ones form
// one transaction.
void DataBaseOperationTest::copyFailingHalfWayLeavesDestination()
{
    QFETCH(QString, what);
    const QString src = QStringLiteral("src");
    const QString dst = QStringLiteral("dst");
    const QString p1 = QStringLiteral("p1");
    bool copied = true;
    // The pattern asks for "refused", the text raised by the triggers, so a statement that failed
    // for another reason would not pass.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed.*refused"));
    if (what == QLatin1String("devices") || what == QLatin1String("connections")) {
        // The refused entry is in the middle, so by then one row can already have been inserted.
        const QStringList sns = {"A", "poison", "C"};
        QList<int> ids;
        for (const QString &sn : sns)
            ids << InsertDeviceRow(Device(QStringLiteral("device_01_lte"), sn, sn), src, p1);
        // The destination has devices with the same serials, so copying the connections can find
        // both ends and fails at the trigger and not for a missing device.
        for (const QString &sn : sns)
            QVERIFY(InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("old ") + sn, sn),
                                    dst, p1) > 0);
        QVERIFY(InsertConnectionRow(Connection(ids[0], ids[2], 1, QStringLiteral("x"), QStringLiteral("y")),
                                    src, p1) > 0);
        // The second cable is the one refused, recognised by its start port. The one before it can
        // be copied.
        QVERIFY(InsertConnectionRow(Connection(ids[0], ids[1], 1, QStringLiteral("poison"), QStringLiteral("y")),
                                    src, p1) > 0);
        QVERIFY(InsertConnectionRow(Connection(100, 101, 1, QStringLiteral("old"), QStringLiteral("old")),
                                    dst, p1) > 0);
        QVERIFY(InsertConnectionRow(Connection(102, 103, 1, QStringLiteral("old"), QStringLiteral("old")),
                                    dst, p1) > 0);
        // The triggers are created after the fixture rows, since the destination itself holds a
        // device with the serial "poison". RAISE(ABORT) takes back only the failing statement, so
        // undoing the earlier ones is left to the copy operation.
        QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_device BEFORE INSERT ON tb_common_device "
                                    "WHEN NEW.user_id = 'dst' AND NEW.device_SNcode = 'poison' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // Both triggers exist in either case, but just the one on the table being copied into can
        // fire.
        QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_connection BEFORE INSERT ON tb_common_device_connection "
                                    "WHEN NEW.user_id = 'dst' AND NEW.start_device_port = 'poison' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QStringList devicesBefore = DeviceRows(dst, p1);
        const QStringList connectionsBefore = ConnectionRows(dst, p1);
        copied = what == QLatin1String("devices") ? m_op->CopyProjectDevices(src, p1, dst)
                                                  : m_op->CopyProjectConnections(src, p1, dst);
        // Both tables are compared whichever one was copied, so a side effect on the other would
        // show too.
        QCOMPARE(DeviceRows(dst, p1), devicesBefore);
        QCOMPARE(ConnectionRows(dst, p1), connectionsBefore);
    } else {
        for (const QString &text : QStringList{"s1", "poison", "s3"})
            QVERIFY(AddMeta(what, src, p1, text));
        const QStringList destination = {"d1", "d2", "d3", "d4", "d5"};
        for (const QString &text : destination)
            QVERIFY(AddMeta(what, dst, p1, text));
        // The condition on the destination user lets the poison row stand in the source and stops
        // only its copy.
        QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_meta BEFORE INSERT ON %1 "
                                    "WHEN NEW.MetaData = 'poison' AND NEW.UserId = 'dst' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(what)));
        copied = m_op->CopyMetaData(src, p1, dst, what);
        QCOMPARE(Meta(what, dst, p1), destination);
    }
    QVERIFY(!copied);
    // The connection works on after the rollback.
    QVERIFY(m_op->SaveDevice(Device(QStringLiteral("device_03_hub"), QStringLiteral("after"), QStringLiteral("after"))));
}

// The tables name their owner in two ways, user_id and project_id or UserId and ProjectId. The
// scoped runner has to use the right pair for each. The statements end in a space because the
// owner condition is joined to them.
void DataBaseOperationTest::statementRunners_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("ownerColumns");

    QTest::newRow("connections by user_id and project_id")
        << "DELETE FROM tb_common_device_connection " << "tb_common_device_connection" << "user_id, project_id";
    QTest::newRow("devices by user_id and project_id")
        << "DELETE FROM tb_common_device " << "tb_common_device" << "user_id, project_id";
    QTest::newRow("scene devices by UserId and ProjectId")
        << "DELETE FROM SceneDevice " << "SceneDevice" << "UserId, ProjectId";
    QTest::newRow("home map by UserId and ProjectId")
        << "DELETE FROM HomeMap " << "HomeMap" << "UserId, ProjectId";
}

void DataBaseOperationTest::statementRunners()
{
    QFETCH(QString, statement);
    QFETCH(QString, table);
    QFETCH(QString, ownerColumns);
    // One row in scope and two that differ from it in the project or in the user, so a condition
    // on one column alone would delete too much.
    for (const QString &owner : QStringList{"u1|p1", "u1|p2", "u2|p1"}) {
        const QStringList f = owner.split(QLatin1Char('|'));
        QVERIFY(Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?)").arg(table, ownerColumns), {f[0], f[1]}));
    }
    bool executed = false;
    m_op->ExecScopedQuery(statement, {}, executed);
    QVERIFY(executed);
    // Only the row of u1 and p1 is deleted. Of the two left, one belongs to u1 in the other
    // project, as the check on the user column confirms.
    QCOMPARE(Count(table), 2);
    // Takes the part before the comma, "user_id" or "UserId".
    const QString userColumn = ownerColumns.section(QLatin1Char(','), 0, 0);
    QCOMPARE(Count(table, userColumn + QStringLiteral(" = 'u1'")), 1);

    // ExecQuery() adds no owner: rows of u3 are inserted while u1 is logged in. The four values
    // are bound in order and make two rows, which raises the count from 2 to 4.
    m_op->ExecQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?), (?, ?)").arg(table, ownerColumns),
                    {"u3", "p1", "u3", "p2"}, executed, false);
    QVERIFY(executed);
    QCOMPARE(Count(table), 4);
    QSqlQuery rows = m_op->ExecScopedQuery(QStringLiteral("SELECT COUNT(*) FROM %1 ").arg(table), {}, executed);
    QVERIFY(executed);
    QVERIFY(rows.next());
    // The table holds four rows, but none of u1 and p1 any more, so the scoped count is 0.
    QCOMPARE(rows.value(0).toInt(), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
    // The flag is still true from the call before, so the check shows that a failed statement sets
    // it to false.
    m_op->ExecQuery(QStringLiteral("DELETE FROM no_such_table "), {}, executed, true);
    QVERIFY(!executed);
}

void DataBaseOperationTest::otherOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    // Fixture: current user u1/p1 with devices 1 (lte, SN1, "one") and 2 (epc, SN2), cables
    // 1->2 (ports "a1", "a2"), 3->1 and 1->4 in scope, and 1->5 of user u2.
    QTest::newRow("DeviceExists known") << "DeviceExists device_01_lte SN1" << "true";
    QTest::newRow("DeviceExists other type") << "DeviceExists device_02_epc SN1" << "false";
    QTest::newRow("GetDeviceType") << "GetDeviceType 2" << "device_02_epc";
    // Device 9 exists but belongs to u2, so its type must not be given.
    QTest::newRow("GetDeviceType other user") << "GetDeviceType 9" << "";
    // The device is stored with "{}" as its parameters, yet the last field is empty, because
    // GetDevice() does not return them.
    QTest::newRow("GetDevice") << "GetDevice 1" << "1|one|";
    QTest::newRow("GetDevice missing") << "GetDevice 42" << "-1||";
    QTest::newRow("GetDeviceBySN") << "GetDeviceBySN SN2" << "2|two|";
    // The second number is a device to leave out: the cables from 1 lead to 2 and 4, and without 4
    // only 2 remains.
    QTest::newRow("GetNextDeviceIds") << "GetNextDeviceIds 1 4" << "2";
    // No device has the id 0, so nothing is left out. Devices 5 and 6 are missing as their cables
    // belong to another user or project.
    QTest::newRow("GetNextDeviceIds nothing excluded") << "GetNextDeviceIds 1 0" << "2,4";
    QTest::newRow("GetPrevDeviceIds") << "GetPrevDeviceIds 1 0" << "3";
    QTest::newRow("QueryConnectionPorts forward") << "QueryConnectionPorts 1 2" << "true|a1|a2";
    QTest::newRow("QueryConnectionPorts reverse") << "QueryConnectionPorts 2 1" << "true|a2|a1";
    QTest::newRow("QueryConnectionPorts none") << "QueryConnectionPorts 2 3" << "false||";
    QTest::newRow("QueryConnectionPorts other user") << "QueryConnectionPorts 1 5" << "false||";
    // The cable is stored from 1 to 5 and asked for as 5 to 1. It is the fifth one inserted, so
    // its id is 5.
    QTest::newRow("GetConnectionIdForUser") << "GetConnectionIdForUser u2 p1 5 1" << "5";
    QTest::newRow("GetConnectionIdForUser other project") << "GetConnectionIdForUser u2 p2 5 1" << "-1";
    // The fixture has five cables, three of them in scope. Two are left after the delete, and the
    // test subtracts one, which gives 1.
    QTest::newRow("DeleteAllConnections") << "DeleteAllConnections" << "1";
    QTest::newRow("SetUserReserve2") << "SetUserReserve2 77" << "77";
    // u2 has texts in p1 and p2. Only the one of p1 comes back, the project of the current user.
    QTest::newRow("GetUserMapConnectionData") << "GetUserMapConnectionData u2" << "u2p1";
}

// Builds the same fixture for each row, then splits the operation text into a name and arguments,
// runs the matching call and turns its result into text. A new operation needs a data row and a
// branch below.
void DataBaseOperationTest::otherOperations()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    const QString u1 = QStringLiteral("u1");
    const QString p1 = QStringLiteral("p1");
    // The data rows refer to devices by fixed ids, so the insert order matters and the ids 1 and 2
    // are checked right here.
    QCOMPARE(InsertDeviceRow(Device(QStringLiteral("device_01_lte"), QStringLiteral("one"), QStringLiteral("SN1"), 0, 0,
                                    QStringLiteral("{}")),
                             u1, p1), 1);
    QCOMPARE(InsertDeviceRow(Device(QStringLiteral("device_02_epc"), QStringLiteral("two"), QStringLiteral("SN2")),
                             u1, p1), 2);
    // The id is given explicitly to keep it apart from those that the data rows use for other
    // purposes.
    QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_device (id, device_type, user_id, project_id) VALUES (9, 'device_03_hub', 'u2', 'p1')")));
    QVERIFY(InsertConnectionRow(Connection(1, 2, 1, QStringLiteral("a1"), QStringLiteral("a2")), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(3, 1, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(1, 4, 1), u1, p1) > 0);
    QVERIFY(InsertConnectionRow(Connection(1, 6, 1), u1, QStringLiteral("p2")) > 0);
    QCOMPARE(InsertConnectionRow(Connection(1, 5, 1), QStringLiteral("u2"), p1), 5);
    QVERIFY(AddMeta(QStringLiteral("MapConnection"), QStringLiteral("u2"), p1, QStringLiteral("u2p1")));
    QVERIFY(AddMeta(QStringLiteral("MapConnection"), QStringLiteral("u2"), QStringLiteral("p2"), QStringLiteral("u2p2")));

    // Arguments are separated by single spaces, so none of them may contain a space.
    const QStringList args = operation.split(QLatin1Char(' '));
    const QString name = args.first();
    QString result;
    if (name == QLatin1String("DeviceExists")) {
        result = m_op->DeviceExists(args[1], args[2]) ? "true" : "false";
    } else if (name == QLatin1String("GetDeviceType")) {
        result = m_op->GetDeviceType(args[1].toInt());
    } else if (name == QLatin1String("GetDevice") || name == QLatin1String("GetDeviceBySN")) {
        const DeviceRecord device = name == QLatin1String("GetDevice") ? m_op->GetDevice(args[1].toInt())
                                                                      : m_op->GetDeviceBySN(args[1]);
        // The id is turned into text first, so that one arg() call fills all three places. A
        // percent sign in a name is then not taken for a place marker.
        result = QStringLiteral("%1|%2|%3").arg(QString::number(device.id), device.device_name, device.paramdata);
    } else if (name == QLatin1String("GetNextDeviceIds")) {
        result = IdsText(m_op->GetNextDeviceIds(args[1].toInt(), args[2].toInt()));
    } else if (name == QLatin1String("GetPrevDeviceIds")) {
        result = IdsText(m_op->GetPrevDeviceIds(args[1].toInt(), args[2].toInt()));
    } else if (name == QLatin1String("QueryConnectionPorts")) {
        // Filled in beforehand, so an expected "false||" also proves that both ports are cleared
        // when no cable is found.
        QString a = QStringLiteral("stale");
        QString b = QStringLiteral("stale");
        const bool found = m_op->QueryConnectionPorts(args[1].toInt(), args[2].toInt(), a, b);
        result = QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(found ? "true" : "false"), a, b);
    } else if (name == QLatin1String("GetConnectionIdForUser")) {
        result = QString::number(m_op->GetConnectionIdForUser(args[1], args[2], args[3].toInt(), args[4].toInt()));
    } else if (name == QLatin1String("DeleteAllConnections")) {
        m_op->DeleteAllConnections();
        result = QString::number(Count(QStringLiteral("tb_common_device_connection")) - 1);
    } else if (name == QLatin1String("SetUserReserve2")) {
        m_op->SetUserReserve2(args[1].toInt());
        result = Column(QStringLiteral("SELECT reserve2 FROM tb_common_user WHERE user_id = 'u1'")).value(0);
    } else if (name == QLatin1String("GetUserMapConnectionData")) {
        result = m_op->GetUserMapConnectionData(args[1]).join(QLatin1Char(','));
    }
    QCOMPARE(result, expected);
}

// Checks the cipher and the scrambled file as round trips, and the forms that stored values take
// between the two directions.
void DataBaseOperationTest::cipherAndScrambledFile()
{
    BoxRecorder recorder;
    QVERIFY(m_op->CheckKeyText());
    QVERIFY(recorder.Boxes().isEmpty());
    const QString stored = m_op->CipherText(true, QStringLiteral("student01"));
    // Nine characters become 32 lower-case ones. User ids are stored in this form, so a change of
    // length or case would no longer match them.
    QCOMPARE(stored.size(), 32);
    QCOMPARE(stored, stored.toLower());
    QCOMPARE(m_op->CipherText(false, stored), QStringLiteral("student01"));
    // Text that is not cipher text comes back unchanged, so plain ids in a database can still be
    // read.
    QCOMPARE(m_op->CipherText(false, QStringLiteral("plainname")), QStringLiteral("plainname"));
    QVERIFY(m_op->CipherText(true, QString()).isEmpty());

    const QString path = QStringLiteral("./ResultRecord/SecretKeyDate.dat");
    // The path is relative to the working directory, and its folder is created before the file is
    // written.
    QVERIFY(QDir().mkpath(QStringLiteral("ResultRecord")));
    QString text = QString::fromUtf8("铁道通信一班");
    // Mode 0 writes the file, returns an empty text and leaves the scrambled form in the variable
    // passed in, as the next line checks.
    QVERIFY(m_op->ScrambledLineFile(path, 0, text).isEmpty());
    QCOMPARE(text, m_op->XorScramble(QString::fromUtf8("铁道通信一班"), ScrambleMask));
    QString unused;
    // Mode 1 reads the file and returns the plain text. The variable passed in is not checked
    // here.
    QCOMPARE(m_op->ScrambledLineFile(path, 1, unused), QString::fromUtf8("铁道通信一班"));
    QCOMPARE(m_op->FromUtf8Bytes(m_op->ToUtf8Bytes(QStringLiteral("abc"))), QStringLiteral("abc"));
}

QTEST_MAIN(DataBaseOperationTest)
#include "tst_databaseoperation.moc"
