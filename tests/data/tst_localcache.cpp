/*
 * Exercises the per-user cache of devices and connections: editing the lists, giving out ids,
 * merging synchronised data, and writing and reading the cache file. The tests work on the single
 * LocalCache instance, which init() resets before each test function and data row. Edits raise a
 * change count, and the 31st counted change writes the file, so many tests check the count
 * together with the existence of the file. Lists are turned into short texts, which lets one
 * comparison cover order, ids and fields. The last two tests run several threads against the
 * instance and check that no change is lost.
 */
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/data/StringFile.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>
#include <unistd.h>

using namespace tessaran;

namespace {

// The cache file is named after the user id, so the two constants have to be changed together.
const QString UserId = QStringLiteral("0a1b2c");
const QString CachePath = QStringLiteral("./ConfigDatas/Temp/0a1b2c.qzt");

// Runs one piece of work on its own thread.
class WorkThread : public QThread
{
public:
    // The work runs in the new thread, not in the one that creates the object. Wait for the thread
    // before the object is destroyed, since Qt aborts when a running QThread is deleted.
    explicit WorkThread(std::function<void()> work)
        : m_work(std::move(work))
    {
    }

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

DeviceRecord Device(int id, const QString &serial, const QString &name = QString(),
                    const QString &type = QStringLiteral("device_03_hub"))
{
    DeviceRecord device;
    device.id = id;
    device.device_type = type;
    // Without a name the serial number serves as the name, which is why expected texts show pairs
    // such as "B:B". A device with an empty name cannot be built here.
    device.device_name = name.isEmpty() ? serial : name;
    device.device_SNcode = serial;
    return device;
}

ConnectionRecord Connection(int id, int start, int end, int lineType, const QString &ports)
{
    ConnectionRecord connection;
    connection.id = id;
    connection.start_device_id = start;
    connection.end_device_id = end;
    connection.line_type = lineType;
    // The different endings make swapped ports visible: ports "d" appear as "d<d>" in
    // DescribeConnections.
    connection.start_device_port = ports + QLatin1Char('<');
    connection.end_device_port = ports + QLatin1Char('>');
    return connection;
}

// Devices as "id:serial:name:x:y:param" joined by ";".
QString DescribeDevices()
{
    // Empty parameters leave a colon at the end, as in "2:B:B:0:0:". The device type is not part
    // of the text, so a change of type does not show in these comparisons.
    QStringList parts;
    for (const DeviceRecord &d : LocalCache::GetInstance()->LocalDevices())
        parts << QStringLiteral("%1:%2:%3:%4:%5:%6")
                     .arg(d.id)
                     .arg(d.device_SNcode, d.device_name)
                     .arg(d.pos_x)
                     .arg(d.pos_y)
                     .arg(d.paramdata);
    return parts.join(QLatin1Char(';'));
}

QString DescribeConnections()
{
    // Each connection reads "id:start-end:type:ports", for example "9:3-2:1:n<n>".
    QStringList parts;
    for (const ConnectionRecord &c : LocalCache::GetInstance()->LocalConnections())
        parts << QStringLiteral("%1:%2-%3:%4:%5%6")
                     .arg(c.id)
                     .arg(c.start_device_id)
                     .arg(c.end_device_id)
                     .arg(c.line_type)
                     .arg(c.start_device_port, c.end_device_port);
    return parts.join(QLatin1Char(';'));
}

void SetDevices(const QList<DeviceRecord> &devices)
{
    LocalCache::GetInstance()->SetLocalDevices(devices);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so tests that need
    // the difference also check that the file exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList SetAsideFiles()
{
    // Damaged cache files are renamed to end in ".bad"; a missing folder simply gives an empty
    // list.
    return QDir(QStringLiteral("./ConfigDatas/Temp")).entryList({QStringLiteral("*.bad")}, QDir::Files);
}

bool RunsAsRoot()
{
    // The effective user id is the one that decides about file permissions.
    return geteuid() == 0;
}

void DropDebugMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Used while threads make thousands of calls, so debug output does not flood the log. Warnings
    // and errors still get through to stderr.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

// addColumn and QFETCH keep their values in Qt's metatype system, which has to know the list type.
// The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<DeviceRecord>)

class LocalCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addOrUpdateLocalDevice_data();
    void addOrUpdateLocalDevice();
    void removeLocalDeviceRemovesEveryMatch();
    void assignLocalIds_data();
    void assignLocalIds();
    void assignLocalIdsOnWorkerThread();
    void isConnectionIdUsable_data();
    void isConnectionIdUsable();
    void findDeviceBySN();
    void applySyncedListsKeepsCachedPositionsAndParameters();
    void setDevicePositionsCountsNothing();
    void addOrUpdateLocalConnection();
    void removeLocalConnection();
    void thirtyFirstPositionChangeWrites();
    void thirtyFirstParameterChangeWrites();
    void unknownSerialNumberCountsNothing();
    void saveLocalDataWritesCacheBytes();
    void saveCreatesMissingFolders();
    void loadMissingFile();
    void loadRoundTrip();
    void loadHandWrittenGbkCache();
    void loadDamagedFile_data();
    void loadDamagedFile();
    void damagedFileThatCannotBeSetAsideIsNeverOverwritten();
    void invalidUserIdUsesNoFile();
    void cacheFileNameOnlyFromStoredIds_data();
    void cacheFileNameOnlyFromStoredIds();
    void clearLocalDataWritesEmptyCache();
    void concurrentUse();
    void concurrentSyncLosesNoChange();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void LocalCacheTest::initTestCase()
{
    // The folder comes first, because the cache uses paths relative to the current folder and
    // Connect needs its database there.
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(DataBaseManager::Connect());
}

void LocalCacheTest::init()
{
    LocalCache *data = LocalCache::GetInstance();
    UserInfo_t user;
    user.user_id = UserId;
    user.user_name = QStringLiteral("student");
    user.user_projectid = QStringLiteral("p1");
    // The user must be set before anything is saved, because the user id determines the cache
    // path. This also undoes the invalid ids set by some tests.
    data->SetUser(user);
    data->SetLocalDevices({});
    data->SetLocalConnections({});
    // Saving brings the change count back to 0, from which the tests count. The folder is deleted
    // afterwards because this call has just written a file into it.
    data->SaveLocalData();
    QDir(QStringLiteral("./ConfigDatas")).removeRecursively();
    // The database lives as long as the whole run. Device rows left by an id test would block ids
    // that a later test expects to be free.
    QSqlQuery(QStringLiteral("DELETE FROM tb_common_device"));
}

void LocalCacheTest::addOrUpdateLocalDevice_data()
{
    QTest::addColumn<QList<DeviceRecord>>("before");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("counted");
    // The starting device has id 3 and position 0,0, while the record passed in has position 5,6
    // and parameters "{}". The expected text thus shows which fields were taken over.
    const QList<DeviceRecord> one{Device(3, QStringLiteral("S1"), QStringLiteral("old"))};
    // A new device is stored with all its fields and keeps id 0; no id is given out at this point.
    QTest::newRow("new device appended")
        << one << QStringLiteral("terminal_03_pc") << 0 << QStringLiteral("S2")
        << QStringLiteral("3:S1:old:0:0:;0:S2:new:5:6:{}") << 1;
    // For a known serial number the position and parameters of the cached device stay as they are,
    // and an id of 0 does not replace the 3.
    QTest::newRow("known serial, id 0: only the name")
        << one << QStringLiteral("terminal_03_pc") << 0 << QStringLiteral("S1")
        << QStringLiteral("3:S1:new:0:0:") << 1;
    QTest::newRow("known serial, positive id taken")
        << one << QStringLiteral("device_01_lte") << 8 << QStringLiteral("S1")
        << QStringLiteral("8:S1:new:0:0:") << 1;
    // The type must equal a table key; containing one is not enough. A refused record changes
    // neither list nor count, even if its serial number is known.
    QTest::newRow("type key with a character appended refused")
        << one << QStringLiteral("device_01_ltex") << 0 << QStringLiteral("S2")
        << QStringLiteral("3:S1:old:0:0:") << 0;
    QTest::newRow("type key contained in the text refused")
        << one << QStringLiteral("xdevice_01_lte") << 0 << QStringLiteral("S1")
        << QStringLiteral("3:S1:old:0:0:") << 0;
    QTest::newRow("empty type refused") << one << QString() << 0 << QStringLiteral("S2")
                                        << QStringLiteral("3:S1:old:0:0:") << 0;
}

void LocalCacheTest::addOrUpdateLocalDevice()
{
    QFETCH(QList<DeviceRecord>, before);
    QFETCH(QString, type);
    QFETCH(int, id);
    QFETCH(QString, serial);
    QFETCH(QString, after);
    QFETCH(int, counted);
    SetDevices(before);
    DeviceRecord record = Device(id, serial, QStringLiteral("new"), type);
    record.pos_x = 5;
    record.pos_y = 6;
    record.paramdata = QStringLiteral("{}");
    LocalCache::GetInstance()->AddOrUpdateLocalDevice(record);
    QCOMPARE(DescribeDevices(), after);
    QCOMPARE(LocalCache::GetInstance()->ChangeCount(), counted);
}

void LocalCacheTest::removeLocalDeviceRemovesEveryMatch()
{
    // Serial numbers may occur twice in the list, and removal has to take out both copies, not
    // just the first.
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A")), Device(2, QStringLiteral("B")),
                Device(3, QStringLiteral("A"))});
    data->RemoveLocalDevice(QStringLiteral("A"));
    QCOMPARE(DescribeDevices(), QStringLiteral("2:B:B:0:0:"));
    // Two removed devices and the call itself add up to 3. The unknown serial number below removes
    // nothing but still adds 1 for the call.
    QCOMPARE(data->ChangeCount(), 3);
    data->RemoveLocalDevice(QStringLiteral("none"));
    QCOMPARE(DescribeDevices(), QStringLiteral("2:B:B:0:0:"));
    QCOMPARE(data->ChangeCount(), 4);
}

void LocalCacheTest::assignLocalIds_data()
{
    QTest::addColumn<QList<DeviceRecord>>("before");
    QTest::addColumn<int>("storedId");
    QTest::addColumn<QString>("storedSerial");
    QTest::addColumn<QString>("after");
    // The expected ids fit a walk from the back of the list. D has none and gets 6, after 5; C
    // keeps 3; B has none and gets 3 + 1 = 4; A keeps 5.
    const QList<DeviceRecord> example{Device(5, QStringLiteral("A")), Device(0, QStringLiteral("B")),
                                      Device(3, QStringLiteral("C")), Device(0, QStringLiteral("D"))};
    QTest::newRow("search restarts from the last id") << example << 0 << QString()
                                                      << QStringLiteral("5:A;4:B;3:C;6:D");
    // B would get 4, but a stored row of another device has it. 5 and 6 are used in the list, so
    // the search ends at 7.
    QTest::newRow("stored row of another device blocks the id")
        << example << 4 << QStringLiteral("elsewhere") << QStringLiteral("5:A;7:B;3:C;6:D");
    // A stored row with the same serial number is the device itself, so its id may be used again.
    QTest::newRow("stored row of the same device allows the id")
        << example << 4 << QStringLiteral("B") << QStringLiteral("5:A;4:B;3:C;6:D");
    // Zero and negative ids both count as missing. From the back, c gets 2, b gets 3 and a gets 4.
    QTest::newRow("no ids at all") << QList<DeviceRecord>{Device(0, QStringLiteral("a")),
                                                          Device(-1, QStringLiteral("b")),
                                                          Device(0, QStringLiteral("c"))}
                                   << 0 << QString() << QStringLiteral("4:a;3:b;2:c");
    // The earlier copy of s1 is dropped, yet its id 2 still sets the start: the remaining s1 gets
    // 3 and s2 gets 4.
    QTest::newRow("duplicate serial: the later one remains")
        << QList<DeviceRecord>{Device(2, QStringLiteral("s1"), QStringLiteral("first")),
                               Device(0, QStringLiteral("s2")),
                               Device(0, QStringLiteral("s1"), QStringLiteral("second"))}
        << 0 << QString() << QStringLiteral("4:s2;3:second");
    QTest::newRow("three copies of one serial")
        << QList<DeviceRecord>{Device(7, QStringLiteral("s"), QStringLiteral("x")),
                               Device(8, QStringLiteral("s"), QStringLiteral("y")),
                               Device(9, QStringLiteral("s"), QStringLiteral("z"))}
        << 0 << QString() << QStringLiteral("9:z");
    // Adding 1 to the largest int would overflow, so the search has to continue at 1.
    QTest::newRow("largest id: the search wraps to 1")
        << QList<DeviceRecord>{Device(std::numeric_limits<int>::max(), QStringLiteral("A")),
                               Device(0, QStringLiteral("B"))}
        << 0 << QString() << QStringLiteral("2147483647:A;1:B");
    // The later device keeps the repeated id and the earlier one moves on to the next free number.
    QTest::newRow("repeated positive id given anew")
        << QList<DeviceRecord>{Device(5, QStringLiteral("A")), Device(5, QStringLiteral("B"))}
        << 0 << QString() << QStringLiteral("6:A;5:B");
    QTest::newRow("empty list") << QList<DeviceRecord>() << 0 << QString() << QString();
}

void LocalCacheTest::assignLocalIds()
{
    QFETCH(QList<DeviceRecord>, before);
    QFETCH(int, storedId);
    QFETCH(QString, storedSerial);
    QFETCH(QString, after);
    // A storedId of 0 means that the row needs no database entry. The entry belongs to another
    // user and project, so ids are checked across the whole table and not per user.
    if (storedId > 0) {
        QSqlQuery insert;
        QVERIFY(insert.prepare(QStringLiteral(
            "INSERT INTO tb_common_device (id, device_type, device_name, device_SNcode, pos_x, "
            "pos_y, paramdata, user_id, project_id) VALUES (?, ?, ?, ?, 0, 0, '', ?, ?)")));
        insert.addBindValue(storedId);
        insert.addBindValue(QStringLiteral("device_03_hub"));
        insert.addBindValue(QStringLiteral("stored"));
        insert.addBindValue(storedSerial);
        insert.addBindValue(QStringLiteral("ffff"));
        insert.addBindValue(QStringLiteral("other"));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    SetDevices(before);
    LocalCache::GetInstance()->AssignLocalIds();
    // Names are listed instead of serial numbers, because only the name tells which of several
    // copies remained.
    QStringList parts;
    for (const DeviceRecord &d : LocalCache::GetInstance()->LocalDevices())
        parts << QStringLiteral("%1:%2").arg(d.id).arg(d.device_name);
    QCOMPARE(parts.join(QLatin1Char(';')), after);
    // The call counts as one change however many ids it gives out, and even for an empty list.
    QCOMPARE(LocalCache::GetInstance()->ChangeCount(), 1);
}

void LocalCacheTest::assignLocalIdsOnWorkerThread()
{
    QSqlQuery insert;
    QVERIFY(insert.exec(QStringLiteral(
        "INSERT INTO tb_common_device (id, device_type, device_name, device_SNcode, pos_x, pos_y, "
        "paramdata, user_id, project_id) VALUES (3, 'device_03_hub', 'stored', 'other', 0, 0, '', "
        "'ffff', 'other')")));
    // The inserted row holds id 3, the next one after 2. If the worker's query failed or missed
    // the row, B would get 3 instead of 4.
    SetDevices({Device(2, QStringLiteral("A")), Device(0, QStringLiteral("B"))});
    // The id check reads the database, and Qt connections are bound to their thread, so the work
    // has to use a connection of the worker's own.
    WorkThread sync([] { LocalCache::GetInstance()->AssignLocalIds(); });
    sync.start();
    QVERIFY(sync.wait());
    QCOMPARE(DescribeDevices(), QStringLiteral("2:A:A:0:0:;4:B:B:0:0:"));
}

void LocalCacheTest::isConnectionIdUsable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("lineType");
    QTest::addColumn<bool>("usable");
    // An id is usable if no stored row has it, or if the row that has it describes the same cable:
    // equal start, equal end and equal line type. Swapped ends count as a different cable.
    QTest::newRow("no such row") << 8 << 1 << 2 << 3 << true;
    QTest::newRow("row of the same cable") << 7 << 1 << 2 << 3 << true;
    QTest::newRow("row with other ends") << 7 << 2 << 1 << 3 << false;
    QTest::newRow("row with another line type") << 7 << 1 << 2 << 4 << false;
}

void LocalCacheTest::isConnectionIdUsable()
{
    QFETCH(int, id);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, lineType);
    QFETCH(bool, usable);
    // init() empties only the device table, so this test clears the connection table itself;
    // otherwise the previous data row's id 7 would collide with the insert.
    QSqlQuery(QStringLiteral("DELETE FROM tb_common_device_connection"));
    QSqlQuery insert;
    QVERIFY(insert.exec(QStringLiteral(
        "INSERT INTO tb_common_device_connection (id, start_device_id, end_device_id, line_type, "
        "start_device_port, end_device_port, user_id, project_id) "
        "VALUES (7, 1, 2, 3, '', '', 'ffff', 'other')")));
    // The id under test is passed separately; the connection itself carries -1.
    QCOMPARE(LocalCache::GetInstance()->IsConnectionIdUsable(
                 id, Connection(-1, start, end, lineType, QString())),
             usable);
}

void LocalCacheTest::findDeviceBySN()
{
    const QList<DeviceRecord> devices{Device(1, QStringLiteral("A"), QStringLiteral("first")),
                                      Device(2, QStringLiteral("B")),
                                      Device(3, QStringLiteral("A"), QStringLiteral("second"))};
    // With a repeated serial number the first device in the list wins.
    QCOMPARE(LocalCache::FindDeviceBySN(devices, QStringLiteral("A")).device_name,
             QStringLiteral("first"));
    // The search respects case, so "a" finds nothing. A miss returns a default record,
    // recognisable by id -1 and an empty serial number.
    const DeviceRecord none = LocalCache::FindDeviceBySN(devices, QStringLiteral("a"));
    QCOMPARE(none.id, -1);
    QVERIFY(none.device_SNcode.isEmpty());
}

void LocalCacheTest::applySyncedListsKeepsCachedPositionsAndParameters()
{
    LocalCache *data = LocalCache::GetInstance();
    DeviceRecord cached = Device(4, QStringLiteral("A"), QStringLiteral("old"));
    cached.pos_x = 7;
    cached.pos_y = 8;
    cached.paramdata = QStringLiteral("{\"cached\":1}");
    // The second device is absent from the received list and must disappear from the cache.
    SetDevices({cached, Device(5, QStringLiteral("gone"))});
    data->SetLocalConnections({Connection(1, 4, 5, 0, QStringLiteral("old"))});
    data->SetLocalDataValid(false);
    DeviceRecord received = Device(-1, QStringLiteral("A"), QStringLiteral("new"));
    received.pos_x = 1;
    received.paramdata = QStringLiteral("{\"stored\":1}");
    DeviceRecord fresh = Device(-1, QStringLiteral("B"));
    fresh.pos_y = 3;
    fresh.paramdata = QStringLiteral("{\"stored\":2}");
    // Received devices replace the list, but for a serial number already cached the position and
    // parameters come from the cache. A keeps 7,8 and its cached text, while the new B keeps what
    // was received.
    const QList<DeviceRecord> kept =
        data->ApplySyncedLists({received, fresh}, {Connection(9, 3, 2, 1, QStringLiteral("n"))});
    // Both devices arrive without an id and the old 4 is not reused: from the back, B gets 2 and A
    // gets 3.
    const QString expected = QStringLiteral("3:A:new:7:8:{\"cached\":1};2:B:B:0:3:{\"stored\":2}");
    QCOMPARE(DescribeDevices(), expected);
    // The returned list is checked as well, because it must carry the new ids and not those that
    // were passed in.
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).id, 3);
    QCOMPARE(kept.at(1).pos_y, 3);
    QCOMPARE(DescribeConnections(), QStringLiteral("9:3-2:1:n<n>"));
    QVERIFY(data->LocalDataValid());
    // Merging changes memory only and writes no cache file.
    QVERIFY(!QFileInfo::exists(CachePath));
}

void LocalCacheTest::setDevicePositionsCountsNothing()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A")), Device(2, QStringLiteral("B")),
                Device(3, QStringLiteral("A"))});
    DevicePosition a;
    a.serialNumber = QStringLiteral("A");
    a.x = 10;
    a.y = -20;
    DevicePosition unknown;
    unknown.serialNumber = QStringLiteral("Z");
    unknown.x = 1;
    // Both devices with serial number A are moved, and the unknown Z is ignored. Unlike
    // UpdateLocalDevicePos, this call leaves the change count alone.
    data->SetDevicePositions({a, unknown});
    QCOMPARE(DescribeDevices(), QStringLiteral("1:A:A:10:-20:;2:B:B:0:0:;3:A:A:10:-20:"));
    QCOMPARE(data->ChangeCount(), 0);
    QVERIFY(!QFileInfo::exists(CachePath));
}

void LocalCacheTest::addOrUpdateLocalConnection()
{
    LocalCache *data = LocalCache::GetInstance();
    data->AddOrUpdateLocalConnection(Connection(11, 1, 2, 3, QStringLiteral("a")));
    data->AddOrUpdateLocalConnection(Connection(12, 1, 2, 4, QStringLiteral("b")));
    data->AddOrUpdateLocalConnection(Connection(13, 2, 1, 3, QStringLiteral("c")));
    // Start, end and line type together identify a connection. The fourth call repeats the first
    // one's values, so it replaces the ports but keeps id 11; another type or swapped ends make a
    // new entry.
    data->AddOrUpdateLocalConnection(Connection(14, 1, 2, 3, QStringLiteral("d")));
    QCOMPARE(DescribeConnections(), QStringLiteral("11:1-2:3:d<d>;12:1-2:4:b<b>;13:2-1:3:c<c>"));
    QCOMPARE(data->ChangeCount(), 0);
}

void LocalCacheTest::removeLocalConnection()
{
    LocalCache *data = LocalCache::GetInstance();
    data->SetLocalConnections({Connection(5, 1, 2, 0, QStringLiteral("a")),
                               Connection(-1, 2, 3, 0, QStringLiteral("b")),
                               Connection(5, 3, 4, 0, QStringLiteral("c"))});
    // Every connection with the id goes, not just the first. An id of -1 is treated like any
    // other.
    data->RemoveLocalConnection(5);
    QCOMPARE(DescribeConnections(), QStringLiteral("-1:2-3:0:b<b>"));
    data->RemoveLocalConnection(-1);
    QCOMPARE(DescribeConnections(), QString());
    QCOMPARE(data->ChangeCount(), 0);
}

void LocalCacheTest::thirtyFirstPositionChangeWrites()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A"))});
    // Saving sets the count to 0, and deleting the file afterwards makes its return a sure sign of
    // a new write.
    data->SaveLocalData();
    QVERIFY(QFile::remove(CachePath));
    for (int i = 1; i <= 30; ++i)
        data->UpdateLocalDevicePos(QStringLiteral("A"), i, -i);
    QVERIFY(!QFileInfo::exists(CachePath));
    QCOMPARE(data->ChangeCount(), 30);
    // Thirty changes stay in memory. The 31st writes the file and sets the count back to 0.
    data->UpdateLocalDevicePos(QStringLiteral("A"), 31, -31);
    QVERIFY(QFileInfo::exists(CachePath));
    QCOMPARE(data->ChangeCount(), 0);
    // The written file already holds position 31,-31, so the change is applied before the list is
    // saved.
    QVERIFY(ReadStringFile(CachePath).contains(QStringLiteral("\"posX\":31,\"posY\":-31")));
}

void LocalCacheTest::thirtyFirstParameterChangeWrites()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A")), Device(2, QStringLiteral("B")),
                Device(3, QStringLiteral("A"))});
    data->SaveLocalData();
    QVERIFY(QFile::remove(CachePath));
    // Two devices share serial number A, so each call counts two changes and 15 calls reach 30.
    for (int i = 1; i <= 15; ++i)
        data->SaveLocalDeviceParam(QStringLiteral("{\"n\":%1}").arg(i), QStringLiteral("A"));
    QVERIFY(!QFileInfo::exists(CachePath));
    QCOMPARE(data->ChangeCount(), 30);
    data->SaveLocalDeviceParam(QStringLiteral("{\"n\":16}"), QStringLiteral("A"));
    QVERIFY(QFileInfo::exists(CachePath));
    // In the 16th call the first match is change 31, which writes and resets the count; the second
    // match then counts as 1.
    QCOMPARE(data->ChangeCount(), 1);
    QCOMPARE(DescribeDevices(),
             QStringLiteral("1:A:A:0:0:{\"n\":16};2:B:B:0:0:;3:A:A:0:0:{\"n\":16}"));
}

void LocalCacheTest::unknownSerialNumberCountsNothing()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A"))});
    // Eighty calls would pass the limit of 30 if misses were counted. Neither "a" nor "A " with
    // its blank equals "A".
    for (int i = 0; i < 40; ++i) {
        data->UpdateLocalDevicePos(QStringLiteral("a"), 1, 1);
        data->SaveLocalDeviceParam(QStringLiteral("{}"), QStringLiteral("A "));
    }
    QCOMPARE(data->ChangeCount(), 0);
    QCOMPARE(DescribeDevices(), QStringLiteral("1:A:A:0:0:"));
    QVERIFY(!QFileInfo::exists(CachePath));
}

void LocalCacheTest::saveLocalDataWritesCacheBytes()
{
    LocalCache *data = LocalCache::GetInstance();
    DeviceRecord device = Device(4, QStringLiteral("SN-1"), QString::fromUtf8("交换机1"));
    device.pos_x = 100;
    device.pos_y = -7;
    device.paramdata = QStringLiteral("{\"k\":\"v\"}");
    SetDevices({device});
    data->AddOrUpdateLocalConnection(Connection(2, 4, 9, 1, QStringLiteral("p")));
    data->SaveLocalData();
    // Keys are in alphabetical order and no blanks are written. The parameters are stored as a
    // text with escaped quotes, not as a nested object.
    const QString json = QString::fromUtf8(
        "{\"check\":\"6e18f98068c805b2dc9e677ef29601ce\",\"configs\":[{\"deviceName\":\"交换机1\","
        "\"deviceSNcode\":\"SN-1\",\"deviceType\":\"device_03_hub\",\"id\":4,"
        "\"paramData\":\"{\\\"k\\\":\\\"v\\\"}\",\"posX\":100,\"posY\":-7}],"
        "\"connConfigs\":[{\"endDeviceInfo\":\"p>\",\"endId\":9,\"id\":2,\"lineType\":1,"
        "\"startDeviceInfo\":\"p<\",\"startId\":4}]}");
    // The first comparison leaves out the first four bytes and uses hex, so a difference in the
    // rest is readable in the log. The second one covers the whole file.
    QCOMPARE(QString::fromUtf8(FileBytes(CachePath).mid(4).toHex()),
             QString::fromUtf8(StringFileBytes(json).mid(4).toHex()));
    QCOMPARE(FileBytes(CachePath), StringFileBytes(json));
}

void LocalCacheTest::saveCreatesMissingFolders()
{
    // init() has removed the folder tree, so saving has to create both levels.
    QVERIFY(!QFileInfo::exists(QStringLiteral("./ConfigDatas")));
    LocalCache::GetInstance()->SaveLocalData();
    // Two empty lists give a fixed text, check value included; clearLocalDataWritesEmptyCache
    // expects the same one.
    QCOMPARE(ReadStringFile(CachePath),
             QStringLiteral("{\"check\":\"ee067c2da14aac7e92f9db644892add6\",\"configs\":[],"
                            "\"connConfigs\":[]}"));
}

void LocalCacheTest::loadMissingFile()
{
    LocalCache *data = LocalCache::GetInstance();
    data->SetLocalDataValid(true);
    QString message = QStringLiteral("untouched");
    // A missing file is normal for a new user: loading succeeds, leaves the message alone and
    // creates nothing. The valid flag still drops to false, as no data was read.
    QVERIFY(data->LoadLocalData(&message));
    QCOMPARE(message, QStringLiteral("untouched"));
    QVERIFY(!data->LocalDataValid());
    QCOMPARE(DescribeDevices(), QString());
    QVERIFY(!QFileInfo::exists(CachePath));
}

void LocalCacheTest::loadRoundTrip()
{
    LocalCache *data = LocalCache::GetInstance();
    // The device starts without an id and comes back with 8, the number after 7. The connection
    // below already names 8 as its end.
    DeviceRecord a = Device(0, QStringLiteral("A"), QString::fromUtf8("设备A"));
    a.pos_x = 12;
    a.paramdata = QStringLiteral("{\"x\":[1,2]}");
    SetDevices({Device(7, QStringLiteral("B")), a});
    data->AddOrUpdateLocalConnection(Connection(3, 7, 8, 2, QStringLiteral("q")));
    data->SaveLocalData();
    // Both lists are emptied, so what is found after loading can only come from the file.
    data->SetLocalDevices({});
    data->SetLocalConnections({});
    QVERIFY(data->LoadLocalData());
    QCOMPARE(DescribeDevices(),
             QString::fromUtf8("7:B:B:0:0:;8:A:设备A:12:0:{\"x\":[1,2]}"));
    QCOMPARE(DescribeConnections(), QStringLiteral("3:7-8:2:q<q>"));
    QVERIFY(data->LocalDataValid());
    QVERIFY(SetAsideFiles().isEmpty());
}

void LocalCacheTest::loadHandWrittenGbkCache()
{
    // A file typed by hand in GBK, with line breaks and no check entry, must still load.
    const QString text = QString::fromUtf8(
        "{\"configs\":[{\"deviceName\":\"路由器\",\"deviceSNcode\":\"R1\",\r\n"
        "\"deviceType\":\"device_08_route\",\"id\":2,\"posX\":1.5,\"posY\":3}],\r\n"
        "\"connConfigs\":[{\"id\":1,\"startId\":2,\"endId\":2,\"lineType\":\"x\"}]}\r\n");
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a1b2c.qzt"),
                              QTextCodec::codecForName("GBK")->fromUnicode(text)));
    LocalCache *data = LocalCache::GetInstance();
    QVERIFY(data->LoadLocalData());
    // QJsonValue::toInt gives 0 for a number with a fraction, so posX 1.5 becomes 0, and likewise
    // the text "x" for the line type. Missing parameters and ports become empty texts.
    QCOMPARE(DescribeDevices(), QString::fromUtf8("2:R1:路由器:0:3:"));
    QCOMPARE(DescribeConnections(), QStringLiteral("1:2-2:0:"));
    QVERIFY(data->LocalDataValid());
}

void LocalCacheTest::loadDamagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("devices");
    QTest::addColumn<QString>("connections");
    QTest::newRow("not JSON") << StringFileBytes(QStringLiteral("{\"configs\":[")) << QString()
                              << QString();
    QTest::newRow("empty file") << QByteArray() << QString() << QString();
    QTest::newRow("JSON array") << StringFileBytes(QStringLiteral("[]")) << QString() << QString();
    // Each part is read on its own: if one of the two lists is unusable, the other is still
    // loaded, but the file counts as damaged.
    QTest::newRow("configs is an object")
        << StringFileBytes(QStringLiteral("{\"configs\":{\"id\":1},\"connConfigs\":"
                                          "[{\"id\":4,\"startId\":1,\"endId\":2,\"lineType\":0}]}"))
        << QString() << QStringLiteral("4:1-2:0:");
    QTest::newRow("connConfigs is a text")
        << StringFileBytes(QStringLiteral("{\"configs\":[{\"id\":3,\"deviceSNcode\":\"S\"}],"
                                          "\"connConfigs\":\"lost\"}"))
        << QStringLiteral("3:S::0:0:") << QString();
}

void LocalCacheTest::loadDamagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, devices);
    QFETCH(QString, connections);
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a1b2c.qzt"), content));
    LocalCache *data = LocalCache::GetInstance();
    // Set to true first, so that a false afterwards must come from the load.
    data->SetLocalDataValid(true);
    QString message;
    QVERIFY(!data->LoadLocalData(&message));
    QVERIFY(message.contains(CachePath));
    QCOMPARE(DescribeDevices(), devices);
    QCOMPARE(DescribeConnections(), connections);
    // The data is valid only if devices were read. Connections alone, as in the row where configs
    // is an object, are not enough.
    QCOMPARE(data->LocalDataValid(), !devices.isEmpty());
    const QStringList setAside = SetAsideFiles();
    QCOMPARE(setAside.size(), 1);
    // The message names the original path and the new file name, so the user can find the old
    // data.
    QVERIFY(message.contains(setAside.first()));
    QCOMPARE(FileBytes(QStringLiteral("./ConfigDatas/Temp/") + setAside.first()), content);
    QVERIFY(!QFileInfo::exists(CachePath));
    // A later save writes a new cache file and must leave the bytes that were set aside unchanged.
    data->SaveLocalData();
    QVERIFY(QFileInfo::exists(CachePath));
    QCOMPARE(FileBytes(QStringLiteral("./ConfigDatas/Temp/") + setAside.first()), content);
}

void LocalCacheTest::damagedFileThatCannotBeSetAsideIsNeverOverwritten()
{
    // The superuser may write into a read-only folder, so the rename would succeed and the case
    // could not be produced.
    if (RunsAsRoot())
        QSKIP("folder permissions do not bind the superuser");
    const QString folder = QStringLiteral("./ConfigDatas/Temp");
    const QByteArray content("broken");
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a1b2c.qzt"), content));
    // Renaming a file needs write permission on its folder. Reading and entering stay allowed, so
    // the file can still be loaded.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    LocalCache *data = LocalCache::GetInstance();
    QString message;
    const bool loaded = data->LoadLocalData(&message);
    // The permission is restored before the result is checked. A failed QVERIFY leaves the
    // function at once, and init() could then not delete the folder for the next test.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!loaded);
    QVERIFY(message.contains(CachePath));
    SetDevices({Device(1, QStringLiteral("A"))});
    // The folder is writable again, yet the save must not touch the file: its content was never
    // read and exists nowhere else.
    data->SaveLocalData();
    QCOMPARE(FileBytes(CachePath), content);
    QVERIFY(QFile::remove(CachePath));
    // With the damaged file gone, a load that finds nothing lifts the block, and the next save
    // writes again.
    QVERIFY(data->LoadLocalData());
    data->SaveLocalData();
    QVERIFY(QFileInfo::exists(CachePath));
}

void LocalCacheTest::invalidUserIdUsesNoFile()
{
    LocalCache *data = LocalCache::GetInstance();
    UserInfo_t user;
    // Used as a file name this id would lead out of the Temp folder, so no path is formed. Loading
    // then fails with a message and saving writes nothing.
    user.user_id = QStringLiteral("../0a1b2c");
    data->SetUser(user);
    QCOMPARE(data->LocalCacheFilePath(), QString());
    QString message;
    QVERIFY(!data->LoadLocalData(&message));
    QVERIFY(!message.isEmpty());
    SetDevices({Device(1, QStringLiteral("A"))});
    data->SaveLocalData();
    QVERIFY(!QFileInfo::exists(QStringLiteral("./ConfigDatas")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("./0a1b2c.qzt")));
    // Letters have to be lower case; the id is refused, not converted.
    user.user_id = QStringLiteral("0A1B");
    data->SetUser(user);
    QCOMPARE(data->LocalCacheFilePath(), QString());
}

void LocalCacheTest::cacheFileNameOnlyFromStoredIds_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("path");
    QTest::newRow("lower-case hex") << UserId << CachePath;
    QTest::newRow("upper-case hex") << QStringLiteral("0A1B") << QString();
    // In a regular expression "$" also matches before a final line feed, so this row demands a
    // check of the whole id.
    QTest::newRow("trailing line feed") << QStringLiteral("0a1b\n") << QString();
    QTest::newRow("leading line feed") << QStringLiteral("\n0a1b") << QString();
    QTest::newRow("blank inside") << QStringLiteral("0a 1b") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void LocalCacheTest::cacheFileNameOnlyFromStoredIds()
{
    QFETCH(QString, userId);
    QFETCH(QString, path);
    UserInfo_t user;
    user.user_id = userId;
    LocalCache::GetInstance()->SetUser(user);
    QCOMPARE(LocalCache::GetInstance()->LocalCacheFilePath(), path);
}

void LocalCacheTest::clearLocalDataWritesEmptyCache()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A"))});
    data->AddOrUpdateLocalConnection(Connection(1, 1, 1, 0, QStringLiteral("x")));
    // Leaves one counted change behind, so the 0 below shows that clearing resets the count.
    data->UpdateLocalDevicePos(QStringLiteral("A"), 3, 4);
    data->ClearLocalData();
    QCOMPARE(DescribeDevices(), QString());
    QCOMPARE(DescribeConnections(), QString());
    QCOMPARE(data->ChangeCount(), 0);
    // Clearing also writes the file at once. If it stayed as it was, the next load would bring the
    // removed devices back.
    QCOMPARE(ReadStringFile(CachePath),
             QStringLiteral("{\"check\":\"ee067c2da14aac7e92f9db644892add6\",\"configs\":[],"
                            "\"connConfigs\":[]}"));
}

void LocalCacheTest::concurrentUse()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A")), Device(2, QStringLiteral("B"))});
    data->SaveLocalData();
    // Initialised with a constant, so the lambdas may read it without capturing it.
    const int rounds = 1000;
    // The handler is put back only after all three threads have ended.
    const QtMessageHandler previous = qInstallMessageHandler(DropDebugMessages);
    WorkThread mover([data] {
        for (int i = 0; i < rounds; ++i)
            data->UpdateLocalDevicePos(QStringLiteral("A"), i, i);
    });
    WorkThread saver([data] {
        for (int i = 0; i < rounds; ++i)
            data->SaveLocalDeviceParam(QStringLiteral("{\"n\":%1}").arg(i), QStringLiteral("B"));
    });
    WorkThread cabler([data] {
        for (int i = 0; i < rounds; ++i) {
            // At most one connection exists at a time, because each one is removed before the next
            // is added.
            data->AddOrUpdateLocalConnection(Connection(i, 1, 2, i % 3, QStringLiteral("c")));
            data->RemoveLocalConnection(i);
        }
    });
    mover.start();
    saver.start();
    cabler.start();
    // Collected in a flag instead of checked at once: a failing QVERIFY would return and destroy
    // threads that are still running.
    bool consistent = true;
    while (mover.isRunning() || saver.isRunning() || cabler.isRunning()) {
        consistent = consistent && data->LocalDevices().size() == 2
            && data->LocalConnections().size() <= 1;
    }
    QVERIFY(mover.wait() && saver.wait() && cabler.wait());
    qInstallMessageHandler(previous);
    QVERIFY(consistent);
    // Position and parameter calls count, connection calls do not. With a limit of 30 each 31st
    // change resets the count, so 2000 changes leave 2000 - 64 * 31 = 16; a lost increment would
    // give another number.
    QCOMPARE(data->ChangeCount(), (2 * rounds) % (data->SaveLimit() + 1));
    QCOMPARE(DescribeDevices(), QStringLiteral("1:A:A:999:999:;2:B:B:0:0:{\"n\":999}"));
    QCOMPARE(DescribeConnections(), QString());
    QJsonParseError error;
    // The file was written many times while other threads worked; that it parses and holds both
    // devices shows that each list was saved as a whole.
    const QJsonDocument written = QJsonDocument::fromJson(ReadStringFile(CachePath).toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(written.object().value(QStringLiteral("configs")).toArray().size(), 2);
}

// A synchronisation thread replaces the lists again and again while other threads move a
// device and save another's parameters: every copy read meanwhile is a whole list, and the
// last position and parameters survive every replacement.
void LocalCacheTest::concurrentSyncLosesNoChange()
{
    LocalCache *data = LocalCache::GetInstance();
    SetDevices({Device(1, QStringLiteral("A")), Device(2, QStringLiteral("B"))});
    const int rounds = 300;
    const QtMessageHandler previous = qInstallMessageHandler(DropDebugMessages);
    WorkThread syncer([data] {
        for (int i = 0; i < rounds; ++i) {
            // The received devices carry no position or parameters, so each merge must take them
            // from the cache. If reading the old list and storing the new one were separate steps,
            // a change made in between would be overwritten.
            data->ApplySyncedLists({Device(-1, QStringLiteral("A")), Device(-1, QStringLiteral("B"))},
                                   {Connection(i, 1, 2, 0, QStringLiteral("c"))});
        }
    });
    WorkThread mover([data] {
        for (int i = 0; i < rounds; ++i)
            data->UpdateLocalDevicePos(QStringLiteral("A"), i, -i);
    });
    WorkThread saver([data] {
        for (int i = 0; i < rounds; ++i)
            data->SaveLocalDeviceParam(QStringLiteral("{\"n\":%1}").arg(i), QStringLiteral("B"));
    });
    syncer.start();
    mover.start();
    saver.start();
    QStringList broken;
    while (syncer.isRunning() || mover.isRunning() || saver.isRunning()) {
        const QList<DeviceRecord> devices = data->LocalDevices();
        // A list caught in the middle of a replacement would show a wrong size, a wrong order or
        // two equal ids.
        const bool whole = devices.size() == 2 && devices.at(0).device_SNcode == QLatin1String("A")
            && devices.at(1).device_SNcode == QLatin1String("B")
            && devices.at(0).id != devices.at(1).id;
        // Five entries are enough to diagnose a failure and keep the message short.
        if (!whole && broken.size() < 5)
            broken << QString::number(devices.size());
        if (data->LocalConnections().size() > 1 && broken.size() < 5)
            broken << QStringLiteral("connections");
    }
    QVERIFY(syncer.wait() && mover.wait() && saver.wait());
    qInstallMessageHandler(previous);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char(','))));
    const QList<DeviceRecord> devices = data->LocalDevices();
    QCOMPARE(devices.size(), 2);
    // The last calls use i = 299, so position 299,-299 and parameter value 299 must remain,
    // however the threads were interleaved.
    QCOMPARE(devices.at(0).pos_x, rounds - 1);
    QCOMPARE(devices.at(0).pos_y, 1 - rounds);
    QCOMPARE(devices.at(1).paramdata, QStringLiteral("{\"n\":%1}").arg(rounds - 1));
    QVERIFY(devices.at(0).id > 0 && devices.at(1).id > 0);
    QCOMPARE(data->LocalConnections().size(), 1);
    // Each merge replaces the connections completely, so only the one from the last round is left.
    QCOMPARE(data->LocalConnections().at(0).id, rounds - 1);
}

// The application object is needed here because the cache works with Qt's SQL drivers, which are
// loaded as plugins.
QTEST_MAIN(LocalCacheTest)
#include "tst_localcache.moc"
