/*
 * Checks that a device sync either takes effect as a whole or leaves everything as it was. Before
 * each test, init stores three devices and two cables through a first sync; a test then makes the
 * next sync meet a lock, a trigger, a page limit or a missing file. The stored rows, cache lists
 * and cache file are captured before and after the failure and compared. Faults left behind are
 * undone in cleanup, which failedWriteChangesNothing also calls midway before it retries.
 */
#include "tessaran/data/LocalCache.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/scene/InitDeviceThread.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace SceneTestSupport;

namespace {

const QString Hub = QStringLiteral("device_03_hub");
const QString Lte = QStringLiteral("device_01_lte");
const QString LockerName = QStringLiteral("fault_locker");

// Waits for the thread to end before returning it, so callers can read its result and failure text
// without racing it.
std::unique_ptr<InitDeviceThread> RunSync(const QStringList &devices, const QStringList &lines)
{
    auto thread = std::make_unique<InitDeviceThread>(devices, lines);
    thread->start();
    thread->wait();
    return thread;
}

// What the user has: the stored rows, the cache lists and the cache file.
struct Snapshot
{
    QStringList devices;
    QStringList connections;
    QStringList cached;
    QByteArray cacheFile;

    static Snapshot Take()
    {
        Snapshot snapshot;
        snapshot.devices = StoredDevices();
        snapshot.connections = StoredConnections();
        snapshot.cached = CachedDevices();
        QFile file(LocalCache::GetInstance()->LocalCacheFilePath());
        if (file.open(QIODevice::ReadOnly))
            snapshot.cacheFile = file.readAll();
        return snapshot;
    }
};

// A second sync that adds many devices and cables and drops one device.
void LargeChange(QStringList &devices, QStringList &lines)
{
    // H0 is kept from the first sync while B1 and G1 are absent, so a completed sync leaves 1 +
    // 300 = 301 devices and 300 cables.
    QList<QJsonObject> elements{DeviceElement(Hub, "hub", "H0")};
    QList<QJsonObject> lans;
    // Each name carries 200 filler characters, so the names alone take over 60,000 characters and
    // the change needs new database pages. Device N7, for example, is cabled from its GE0 to port
    // FE7 of the hub.
    for (int i = 1; i <= 300; ++i) {
        const QString serial = QStringLiteral("N%1").arg(i);
        elements.append(DeviceElement(Lte, QString(200, QLatin1Char('n')) + serial, serial));
        lans.append(Lan(3, EndPoint("H0", QStringLiteral("FE%1").arg(i)), EndPoint(serial, "GE0")));
    }
    devices = QStringList{DeviceBatch(elements)};
    lines = QStringList{LineBatch(lans)};
}

QString DatabaseFile()
{
    DbSettings settings;
    return settings.Load() ? settings.SqliteFileName() : QString();
}

} // namespace

// Qt Test runs the slots in declaration order, with init and cleanup around each data row too.
// deletedDatabaseIsNotRecreated has to stay last because it removes the file the other tests
// depend on.
class TestSyncFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void successMarksLocalDataValid();
    void lockShorterThanBusyTimeoutIsWaitedFor();
    void deletedDatabaseIsNotRecreated();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TestSyncFaults::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    // A wait of 200 ms lets the lock row fail quickly; lockShorterThanBusyTimeoutIsWaitedFor
    // raises it for its own sync.
    DbConnector::SetBusyTimeout(200);
    QVERIFY(DataBaseManager::Connect());
}

void TestSyncFaults::init()
{
    ResetUserData();
    const auto first = RunSync({DeviceBatch({DeviceElement(Hub, "hub", "H0"), DeviceElement(Lte, "bts", "B1"),
                                             DeviceElement(Lte, "gone", "G1")})},
                               {LineBatch({Lan(3, EndPoint("H0", "FE0"), EndPoint("B1", "GE0")),
                                           Lan(3, EndPoint("H0", "FE1"), EndPoint("G1", "GE0"))})});
    QVERIFY2(first->Succeeded(), qPrintable(first->FailureText()));
}

// Runs twice around a failedWriteChangesNothing row, so each step has to cope with there being
// nothing left to undo.
void TestSyncFaults::cleanup()
{
    DbConnector::SetMaxPageCount(0);
    if (QSqlDatabase::contains(LockerName)) {
        // Closing ends a transaction the locker still holds, so a test that stopped before its
        // ROLLBACK does not leave the database locked.
        QSqlDatabase::database(LockerName, false).close();
        QSqlDatabase::removeDatabase(LockerName);
    }
    QSqlQuery query;
    // Both tests that create a trigger use this one name, so a single statement removes either.
    query.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_cable"));
}

void TestSyncFaults::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("another writer holds the lock") << "lock" << "locked";
    QTest::newRow("a statement refused by a trigger") << "trigger" << "cable refused";
    QTest::newRow("disk full") << "full" << "full";
}

void TestSyncFaults::failedWriteChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    const Snapshot before = Snapshot::Take();
    QCOMPARE(before.devices.size(), 3);
    QVERIFY(!before.cacheFile.isEmpty());

    QStringList devices;
    QStringList lines;
    LargeChange(devices, lines);
    std::unique_ptr<InitDeviceThread> thread;
    {
        // The block ends before cleanup is called, because removeDatabase needs the QSqlDatabase
        // and QSqlQuery objects of that connection to be gone.
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), LockerName);
        locker.setDatabaseName(DatabaseFile());
        QVERIFY(locker.open());
        QSqlQuery lockQuery(locker);
        if (fault == "lock") {
            QVERIFY(lockQuery.exec(QStringLiteral("BEGIN IMMEDIATE")));
        } else if (fault == "trigger") {
            // RAISE(ABORT) undoes only the failing insert, so earlier writes of the same sync
            // remain for the sync itself to roll back.
            QVERIFY(lockQuery.exec(QStringLiteral(
                "CREATE TRIGGER refuse_cable BEFORE INSERT ON tb_common_device_connection "
                "BEGIN SELECT RAISE(ABORT, 'cable refused'); END")));
        } else {
            // No free pages left inside the file, and no room to grow it.
            QVERIFY(lockQuery.exec(QStringLiteral("VACUUM")));
            QVERIFY(lockQuery.exec(QStringLiteral("PRAGMA page_count")) && lockQuery.next());
            // The limit goes through DbConnector because SQLite keeps it per connection, and
            // setting it on the locker would not touch the sync. With 40 pages left after VACUUM
            // the limit is 40, and the first extra page fails.
            DbConnector::SetMaxPageCount(lockQuery.value(0).toInt());
        }
        thread = RunSync(devices, lines);
        if (fault == "lock")
            QVERIFY(lockQuery.exec(QStringLiteral("ROLLBACK")));
    }

    QVERIFY(!thread->Succeeded());
    QVERIFY2(thread->FailureText().contains(reason, Qt::CaseInsensitive), qPrintable(thread->FailureText()));
    const Snapshot after = Snapshot::Take();
    QCOMPARE(after.devices, before.devices);
    QCOMPARE(after.connections, before.connections);
    QCOMPARE(after.cached, before.cached);
    QCOMPARE(after.cacheFile, before.cacheFile);
    QVERIFY(thread->syncedDevices.isEmpty());

    // Without the fault the same sync goes through.
    cleanup();
    const auto retry = RunSync(devices, lines);
    QVERIFY2(retry->Succeeded(), qPrintable(retry->FailureText()));
    QCOMPARE(StoredDevices().size(), 301);
    QCOMPARE(StoredConnections().size(), 300);
}

void TestSyncFaults::successMarksLocalDataValid()
{
    LocalCache *cache = LocalCache::GetInstance();
    // Cleared first, so that a true value afterwards comes from the sync and not from init.
    cache->SetLocalDataValid(false);
    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "hub", "H0")})}, {});
    QVERIFY(thread->Succeeded());
    QVERIFY(cache->LocalDataValid());

    cache->SetLocalDataValid(false);
    QSqlQuery query;
    // The second batch leaves out H0, so the sync has to delete it and hits this trigger.
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse_cable BEFORE DELETE ON tb_common_device "
                                      "BEGIN SELECT RAISE(ABORT, 'cable refused'); END")));
    const auto failed = RunSync({DeviceBatch({DeviceElement(Lte, "bts", "B9")})}, {});
    QVERIFY(!failed->Succeeded());
    QVERIFY(!cache->LocalDataValid());
}

// Another writer holds the database for 3 s, less than the busy timeout: the sync waits.
void TestSyncFaults::lockShorterThanBusyTimeoutIsWaitedFor()
{
    QStringList devices;
    QStringList lines;
    LargeChange(devices, lines);
    // The 200 ms from initTestCase would run out long before the lock is released.
    DbConnector::SetBusyTimeout(DbConnector::BusyTimeoutMs);
    QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), LockerName);
    locker.setDatabaseName(DatabaseFile());
    QVERIFY(locker.open());
    QSqlQuery lockQuery(locker);
    QVERIFY(lockQuery.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    InitDeviceThread thread(devices, lines);
    thread.start();
    QThread::msleep(3000);
    QVERIFY(lockQuery.exec(QStringLiteral("ROLLBACK")));
    QVERIFY(thread.wait(30000));
    // Put back only after the thread has ended, so the running sync cannot pick up the short
    // timeout.
    DbConnector::SetBusyTimeout(200);
    QVERIFY2(thread.Succeeded(), qPrintable(thread.FailureText()));
    QCOMPARE(StoredDevices().size(), 301);
    QCOMPARE(StoredConnections().size(), 300);
}

void TestSyncFaults::deletedDatabaseIsNotRecreated()
{
    const QString file = DatabaseFile();
    QVERIFY(QFile::exists(file));
    const Snapshot before = Snapshot::Take();
    // The -wal and -shm files of SQLite's write-ahead log may not exist, so the results of remove
    // are not checked.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);

    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "hub", "H0")})}, {});
    QVERIFY(!thread->Succeeded());
    QVERIFY2(thread->FailureText().contains(QString::fromUtf8("数据库连接失败")),
             qPrintable(thread->FailureText()));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(Snapshot::Take().cacheFile, before.cacheFile);

    // A reconnection fails the same way instead of starting an empty database.
    BoxRecorder boxes;
    QVERIFY(!DataBaseManager::Connect());
    QVERIFY(!QFile::exists(file));
    QCOMPARE(boxes.Boxes().size(), 1);
    QVERIFY(boxes.Boxes().first().text.contains(QString::fromUtf8("数据库连接失败")));
}

QTEST_MAIN(TestSyncFaults)
#include "tst_syncfaults.moc"
