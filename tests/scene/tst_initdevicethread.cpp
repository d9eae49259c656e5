/*
 * Runs InitDeviceThread on JSON batches of devices and cables and checks what it leaves in the
 * database, in LocalCache and in its own result lists. Most tests store some rows, start the
 * thread through RunSync, which returns only when it has finished, and compare the outcome as
 * short text rows. Devices are matched by type and serial number and cables by the serial numbers
 * of their ends, so a cable counts only if both its devices were synchronised. A run either
 * applies the complete set of batches or, if one of them is refused, changes nothing. PortMetaText
 * and ClassifyDeviceName are tested directly, without a thread.
 */
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/InitDeviceThread.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/RecordBuilders.h"
#include "tests/support/TestWorkDir.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace RecordBuilders;
using namespace SceneTestSupport;

// Declaring the element type is enough: Qt then also accepts QList<DeviceRecord> as a test column.
Q_DECLARE_METATYPE(DeviceRecord)

namespace {

const QString Lte = QStringLiteral("device_01_lte");
const QString Epc = QStringLiteral("device_02_epc");
const QString Hub = QStringLiteral("device_03_hub");
const QString Pc = QStringLiteral("terminal_03_pc");
const QString SubDispatch = QStringLiteral("device_06_mdssub");
// Two texts that differ in name and value, so a result shows whether the parameters came from the
// stored row or from the cached device.
const QString Param1 = QStringLiteral("[{\"A\":[{\"SN码\":\"1\"}]}]");
const QString Param2 = QStringLiteral("[{\"B\":[{\"SN码\":\"2\"}]}]");

// Blocks until the thread has ended, so the caller can read its result lists without locking. No
// event loop runs meanwhile. The thread object is returned because those lists live in it; keep it
// for as long as references to them are used.
std::unique_ptr<InitDeviceThread> RunSync(const QStringList &devices, const QStringList &lines)
{
    auto thread = std::make_unique<InitDeviceThread>(devices, lines);
    thread->start();
    thread->wait();
    return thread;
}

// One text per device in list order, in the form "type|name|serial|x|y|parameters", so a failed
// comparison shows the whole record.
QStringList Described(const QList<DeviceRecord> &devices)
{
    QStringList rows;
    for (const DeviceRecord &device : devices)
        rows.append(Describe(device));
    return rows;
}

// Writes cables as "SA-SB:3", start, end and line type, joined by semicolons; no cables give an
// empty string. Serial numbers are used because the ids are given out by the database and cannot
// be written into the expected text.
QString Connections(const QList<ConnectionRecord> &connections,
                    const QList<DeviceRecord> &devices)
{
    // An id that belongs to none of the devices is printed as a number, so a cable pointing to a
    // missing device fails the comparison visibly.
    auto serialOf = [&devices](int id) {
        for (const DeviceRecord &device : devices) {
            if (device.id == id)
                return device.device_SNcode;
        }
        return QString::number(id);
    };
    QStringList rows;
    for (const ConnectionRecord &c : connections)
        rows.append(QStringLiteral("%1-%2:%3")
                        .arg(serialOf(c.start_device_id), serialOf(c.end_device_id),
                             QString::number(c.line_type)));
    return rows.join(QLatin1Char(';'));
}

} // namespace

class InitDeviceThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void devicePass_data();
    void devicePass();
    void localIdsAreStoredIds();
    void vanishedDeviceDeletedWithItsCables();
    void refusedBatchesChangeNothing_data();
    void refusedBatchesChangeNothing();
    void emptyDeviceListRemovesProject();
    void cablePass_data();
    void cablePass();
    void storedCablesUpdatedOrDeleted();
    void storedCableDirectionFollowsBrannock();
    void storedDeviceDuplicatesResolved();
    void portMetaText_data();
    void portMetaText();
    void portRecordsListOwnEnds();
    void cacheFileWritten();
    void handOverFeedsConnectionPorts();
    void classifyDeviceName_data();
    void classifyDeviceName();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

// If one of these checks fails, Qt Test runs none of the test functions.
void InitDeviceThreadTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(DataBaseManager::Connect());
}

// Called before each data row as well, so the complete lists compared below contain only what the
// case itself has stored.
void InitDeviceThreadTest::init()
{
    ResetUserData();
}

// The column "synced" is the expected result list and cache content, "rows" the expected database
// content. They are separate because a cached device can carry a position and parameters that the
// database row does not have.
void InitDeviceThreadTest::devicePass_data()
{
    QTest::addColumn<QList<DeviceRecord>>("stored");
    QTest::addColumn<QList<DeviceRecord>>("cached");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QStringList>("synced");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("new device")
        << QList<DeviceRecord>{} << QList<DeviceRecord>{}
        << DeviceBatch({DeviceElement(Lte, "BTS-1", "S1")})
        << QStringList{"device_01_lte|BTS-1|S1|0|0|"} << QStringList{"device_01_lte|BTS-1|S1|0|0|"};

    QTest::newRow("stored device keeps position and parameters, takes new name")
        << QList<DeviceRecord>{Device(Lte, "old", "S1", 300, 200, Param1)}
        << QList<DeviceRecord>{} << DeviceBatch({DeviceElement(Lte, "BTS-1", "S1")})
        << QStringList{"device_01_lte|BTS-1|S1|300|200|" + Param1}
        << QStringList{"device_01_lte|BTS-1|S1|300|200|" + Param1};

    // Position and parameters come from the cache, 500,600 and Param2, while the new name comes
    // from the batch. The database row takes over the name only and keeps 300,200 and Param1, so
    // both sides differ after the run.
    QTest::newRow("cached device wins over the stored row")
        << QList<DeviceRecord>{Device(Lte, "old", "S1", 300, 200, Param1)}
        << QList<DeviceRecord>{Device(Lte, "cached", "S1", 500, 600, Param2)}
        << DeviceBatch({DeviceElement(Lte, "BTS-1", "S1")})
        << QStringList{"device_01_lte|BTS-1|S1|500|600|" + Param2}
        << QStringList{"device_01_lte|BTS-1|S1|300|200|" + Param1};

    // Two elements with one serial number merge into a single device: the second does not replace
    // the type, but its name wins.
    QTest::newRow("duplicate serial number: type of the first, name of the last")
        << QList<DeviceRecord>{} << QList<DeviceRecord>{}
        << DeviceBatch({DeviceElement(Lte, "first", "S1"), DeviceElement(Epc, "last", "S1")})
        << QStringList{"device_01_lte|last|S1|0|0|"} << QStringList{"device_01_lte|last|S1|0|0|"};

    // The type has to match a known key exactly here; "xdevice_01_lte" is left out of cache,
    // database and result. The run still succeeds because the hub remains.
    QTest::newRow("type with a key inside is refused by the cache")
        << QList<DeviceRecord>{Device(Hub, "hub", "S5")} << QList<DeviceRecord>{}
        << DeviceBatch({DeviceElement("x" + Lte, "odd", "S1"), DeviceElement(Hub, "hub", "S5")})
        << QStringList{"device_03_hub|hub|S5|0|0|"} << QStringList{"device_03_hub|hub|S5|0|0|"};

    QTest::newRow("empty type dropped")
        << QList<DeviceRecord>{} << QList<DeviceRecord>{}
        << DeviceBatch({DeviceElement("", "none", "S0"), DeviceElement(Pc, "PC-1", "S2")})
        << QStringList{"terminal_03_pc|PC-1|S2|0|0|"} << QStringList{"terminal_03_pc|PC-1|S2|0|0|"};

    // Cabinets are read like devices and appended after them, which fixes the order of the result
    // list and of new rows.
    QJsonObject withCabinets{{"devices", QJsonArray{DeviceElement(Hub, "hub", "S5")}},
                             {"cabinets", QJsonArray{DeviceElement(Epc, "cab", "C1")}}};
    QTest::newRow("cabinets after devices")
        << QList<DeviceRecord>{} << QList<DeviceRecord>{}
        << QString::fromUtf8(QJsonDocument(withCabinets).toJson(QJsonDocument::Compact))
        << QStringList{"device_03_hub|hub|S5|0|0|", "device_02_epc|cab|C1|0|0|"}
        << QStringList{"device_03_hub|hub|S5|0|0|", "device_02_epc|cab|C1|0|0|"};

    // Devices that the batches no longer name are removed from both stores, while the remaining
    // one keeps its stored position 30,40.
    QTest::newRow("device no longer received leaves database and cache")
        << QList<DeviceRecord>{Device(Lte, "gone", "S9", 10, 20), Device(Hub, "hub", "S5", 30, 40)}
        << QList<DeviceRecord>{Device(Lte, "gone", "S9", 10, 20)}
        << DeviceBatch({DeviceElement(Hub, "hub", "S5")})
        << QStringList{"device_03_hub|hub|S5|30|40|"} << QStringList{"device_03_hub|hub|S5|30|40|"};
}

// Seeds the database and, if the case asks for it, the cache, runs one batch without cables and
// compares all three results.
void InitDeviceThreadTest::devicePass()
{
    QFETCH(QList<DeviceRecord>, stored);
    QFETCH(QList<DeviceRecord>, cached);
    QFETCH(QString, batch);
    QFETCH(QStringList, synced);
    QFETCH(QStringList, rows);

    for (const DeviceRecord &device : stored)
        QVERIFY(StoreDevice(device) > 0);
    // An empty column leaves the cache as init prepared it, so such a case shows what happens when
    // only the database knows a device.
    if (!cached.isEmpty())
        QVERIFY(CacheDevices(cached));

    const auto thread = RunSync({batch}, {});
    QVERIFY(thread->Succeeded());
    QCOMPARE(Described(thread->syncedDevices), synced);
    QCOMPARE(StoredDevices(), rows);
    // Compared with the result list and not with the database rows: the cache has to hold exactly
    // what the thread hands on.
    QCOMPARE(CachedDevices(), synced);
}

// The ids in the result must be database ids, since cables and items refer to devices by them. A
// known device keeps its id, and a new one gets one that is not yet in use.
void InitDeviceThreadTest::localIdsAreStoredIds()
{
    const int storedId = StoreDevice(Device(Hub, "hub", "S5", 30, 40));
    const auto thread = RunSync({DeviceBatch({DeviceElement(Lte, "BTS-1", "S1"),
                                              DeviceElement(Hub, "hub", "S5")})},
                                {});
    QCOMPARE(thread->syncedDevices.size(), 2);
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    for (const DeviceRecord &device : thread->syncedDevices)
        QCOMPARE(device.id, db->GetDeviceId(device.device_type, device.device_SNcode));
    QCOMPARE(thread->syncedDevices.at(1).id, storedId);
    QVERIFY(thread->syncedDevices.at(0).id != storedId);
}

// Of three cables, the two that touch the vanished device must go with it.
void InitDeviceThreadTest::vanishedDeviceDeletedWithItsCables()
{
    const int kept = StoreDevice(Device(Hub, "hub", "S5"));
    const int gone = StoreDevice(Device(Lte, "gone", "S9"));
    const int other = StoreDevice(Device(Pc, "pc", "S7"));
    StoreConnection(Connection(kept, gone, 3));
    StoreConnection(Connection(gone, other, 3));
    StoreConnection(Connection(other, kept, 3));

    // The third cable is sent again, as cables missing from the batches are deleted too; without
    // it the test could not tell the two reasons apart.
    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "hub", "S5"),
                                              DeviceElement(Pc, "pc", "S7")})},
                                {LineBatch({Lan(3, EndPoint("S7", "FE0"), EndPoint("S5", "FE1"))})});
    QVERIFY(thread->Succeeded());
    QCOMPARE(StoredDevices(), (QStringList{"device_03_hub|hub|S5|0|0|", "terminal_03_pc|pc|S7|0|0|"}));
    QCOMPARE(StoredConnections(), QStringList{"S7-S5:3"});
}

// Cases that refuse the whole run. Most of them differ in one detail from a batch that would be
// accepted.
void InitDeviceThreadTest::refusedBatchesChangeNothing_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("lines");

    const QString good = DeviceBatch({DeviceElement(Hub, "new", "S5")});
    // The first batch is fine and would rename the hub; the second is broken. The name must not
    // change, so batches may be applied only after all of them have been read.
    QTest::newRow("device batch not JSON") << QStringList{good, "{\"devices\":["} << QStringList{};
    QTest::newRow("device batch is an array") << QStringList{"[1,2]"} << QStringList{};
    // Cabinets alone are not enough: the "devices" key has to be there.
    QTest::newRow("cabinets without devices")
        << QStringList{"{\"cabinets\":[{\"deviceType\":\"device_03_hub\",\"title\":\"c\","
                       "\"sNumber\":\"C1\"}]}"}
        << QStringList{};
    QTest::newRow("devices not an array") << QStringList{"{\"devices\":{}}"} << QStringList{};
    // Unknown types are otherwise just left out, but a list of which nothing usable remains is
    // refused, so it cannot wipe the stored project.
    QTest::newRow("only unknown types")
        << QStringList{DeviceBatch({DeviceElement("fridge", "f", "F1")})} << QStringList{};
    // No batch at all is a failure, unlike a batch whose device list is empty, which deletes the
    // project in a later test.
    QTest::newRow("no device batch") << QStringList{} << QStringList{};
    // The device batch is valid here, so these two cases show that a bad cable batch also stops
    // the device changes.
    QTest::newRow("line batch not JSON") << QStringList{good} << QStringList{"lans"};
    QTest::newRow("line batch without lans") << QStringList{good} << QStringList{"{\"lines\":[]}"};
}

// After a refusal the result list is empty, a failure text is set, and devices, cable and cache
// are as before.
void InitDeviceThreadTest::refusedBatchesChangeNothing()
{
    QFETCH(QStringList, devices);
    QFETCH(QStringList, lines);
    const int a = StoreDevice(Device(Hub, "hub", "S5", 30, 40));
    const int b = StoreDevice(Device(Lte, "bts", "S1", 50, 60));
    StoreConnection(Connection(a, b, 0));
    // The cached position 70,80 differs from the stored 30,40, so copying either store over the
    // other would be noticed.
    QVERIFY(CacheDevices({Device(Hub, "hub", "S5", 70, 80)}));
    const QStringList rowsBefore = StoredDevices();

    const auto thread = RunSync(devices, lines);
    QVERIFY(!thread->Succeeded());
    QVERIFY(!thread->FailureText().isEmpty());
    QVERIFY(thread->syncedDevices.isEmpty());
    QCOMPARE(StoredDevices(), rowsBefore);
    QCOMPARE(StoredConnections(), QStringList{"S5-S1:0"});
    QCOMPARE(CachedDevices(), QStringList{"device_03_hub|hub|S5|70|80|"});
}

// An empty "devices" array is a valid message saying that the project has no devices: the run
// succeeds and devices, cables and cache are emptied.
void InitDeviceThreadTest::emptyDeviceListRemovesProject()
{
    const int a = StoreDevice(Device(Hub, "hub", "S5", 30, 40));
    const int b = StoreDevice(Device(Lte, "bts", "S1", 50, 60));
    StoreConnection(Connection(a, b, 0));
    QVERIFY(CacheDevices({Device(Hub, "hub", "S5", 70, 80)}));

    const auto thread = RunSync({DeviceBatch({})}, {});
    QVERIFY(thread->Succeeded());
    QVERIFY(thread->syncedDevices.isEmpty());
    QVERIFY(StoredDevices().isEmpty());
    QVERIFY(StoredConnections().isEmpty());
    QVERIFY(CachedDevices().isEmpty());
}

// Each case connects the devices SA, SB and SC; the expected text lists the cables that remain, in
// the order received.
void InitDeviceThreadTest::cablePass_data()
{
    QTest::addColumn<QList<QJsonObject>>("lans");
    QTest::addColumn<QString>("expected");

    const QJsonObject a = EndPoint("SA", "FE0");
    const QJsonObject b = EndPoint("SB", "FE1");
    const QJsonObject c = EndPoint("SC", "FE2");
    QTest::newRow("one cable") << QList<QJsonObject>{Lan(3, a, b)} << "SA-SB:3";
    // Line types 4 and 5 are filtered out; type 0 in the same batch passes, so the filter acts on
    // single cables and not on the batch.
    QTest::newRow("feeder and power cables never synchronised")
        << QList<QJsonObject>{Lan(4, a, b), Lan(5, b, c), Lan(0, a, c)} << "SA-SC:0";
    QTest::newRow("unknown serial number")
        << QList<QJsonObject>{Lan(3, a, EndPoint("NOPE", "FE0")), Lan(1, b, c)} << "SB-SC:1";
    QTest::newRow("missing end")
        << QList<QJsonObject>{Lan(3, a, QJsonObject{}), Lan(3, QJsonObject{}, b)} << "";
    // A pair of devices keeps one cable whatever the direction. The first one received wins, so
    // type 3 stays and the later types 0 and 1 are dropped.
    QTest::newRow("second cable between the same devices, either direction")
        << QList<QJsonObject>{Lan(3, a, b), Lan(0, b, a), Lan(1, a, b)} << "SA-SB:3";
    QJsonObject fractional{{"lanType", 2.5}, {"c1Meta", a}, {"c2Meta", c}};
    QJsonObject textType{{"lanType", "3"}, {"c1Meta", b}, {"c2Meta", c}};
    // A line type that is not a whole number does not drop the cable: both 2.5 and the text "3"
    // are read as 0.
    QTest::newRow("non-integral or non-numeric line type reads 0")
        << QList<QJsonObject>{fractional, textType} << "SA-SC:0;SB-SC:0";
    // A serial number sent as the number 5 is not converted to text; the end then has no device
    // and the cable is dropped.
    QJsonObject serialAsNumber = a;
    serialAsNumber.insert("DeviceSN", 5);
    QTest::newRow("serial number that is no string")
        << QList<QJsonObject>{Lan(3, serialAsNumber, b)} << "";
}

// Result list and database must show the same cables in the same order.
void InitDeviceThreadTest::cablePass()
{
    QFETCH(QList<QJsonObject>, lans);
    QFETCH(QString, expected);
    // The second, empty cable batch must neither be refused nor remove the cables of the first
    // one.
    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "A", "SA"),
                                              DeviceElement(Lte, "B", "SB"),
                                              DeviceElement(Pc, "C", "SC")})},
                                {LineBatch(lans), LineBatch({})});
    QVERIFY(thread->Succeeded());
    QCOMPARE(Connections(thread->syncedConnections, thread->syncedDevices), expected);
    QCOMPARE(StoredConnections().join(QLatin1Char(';')), expected);
    // The cables in the result list do not carry their database ids; the field stays at -1, so
    // nothing may look up a row by it.
    for (const ConnectionRecord &connection : thread->syncedConnections)
        QCOMPARE(connection.id, -1);
}

// The stored cable from SB to SA is found although it was received from SA to SB: its row takes
// over direction, type and ports. The stored cable between SA and SC was not received and is
// deleted.
void InitDeviceThreadTest::storedCablesUpdatedOrDeleted()
{
    const int a = StoreDevice(Device(Hub, "A", "SA"));
    const int b = StoreDevice(Device(Lte, "B", "SB"));
    const int c = StoreDevice(Device(Pc, "C", "SC"));
    StoreConnection(Connection(b, a, 0, "old-b", "old-a"));
    StoreConnection(Connection(a, c, 3, "x", "y"));

    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "A", "SA"),
                                              DeviceElement(Lte, "B", "SB"),
                                              DeviceElement(Pc, "C", "SC")})},
                                {LineBatch({Lan(7, EndPoint("SA", "USB1"), EndPoint("SB", "USB2"))})});
    QVERIFY(thread->Succeeded());
    QCOMPARE(StoredConnections(), QStringList{"SA-SB:7"});
    QString portA;
    QString portB;
    // The ports come back in the order in which the devices are asked for, so portA belongs to SA.
    QVERIFY(DataBaseOperation::GetInstance()->QueryConnectionPorts(a, b, portA, portB));
    QVERIFY(portA.contains("USB1"));
    QVERIFY(portB.contains("USB2"));
}

// The second cable is stored from SC to SB and received from SB to SC with equal type and ports,
// so only the direction differs. That alone must turn the row round, ports included, while its id
// stays the same.
void InitDeviceThreadTest::storedCableDirectionFollowsBrannock()
{
    const int a = StoreDevice(Device(Hub, "A", "SA"));
    const int b = StoreDevice(Device(Lte, "B", "SB"));
    const int c = StoreDevice(Device(Pc, "C", "SC"));
    // The stored port texts are made with the thread's own function, so they equal the received
    // ones and cannot be the cause of an update.
    const QString portA = InitDeviceThread::PortMetaText(EndPoint("SA", "FE0"));
    const QString portB = InitDeviceThread::PortMetaText(EndPoint("SB", "FE1"));
    const QString portC = InitDeviceThread::PortMetaText(EndPoint("SC", "FE2"));
    const int same = StoreConnection(Connection(a, b, 3, portA, portB));
    const int reversed = StoreConnection(Connection(c, b, 3, portC, portB));

    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "A", "SA"),
                                              DeviceElement(Lte, "B", "SB"),
                                              DeviceElement(Pc, "C", "SC")})},
                                {LineBatch({Lan(3, EndPoint("SA", "FE0"), EndPoint("SB", "FE1")),
                                            Lan(3, EndPoint("SB", "FE1"), EndPoint("SC", "FE2"))})});
    QVERIFY(thread->Succeeded());
    QCOMPARE(StoredConnections(), (QStringList{"SA-SB:3", "SB-SC:3"}));
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    QCOMPARE(db->GetConnectionId(a, b), same);
    QCOMPARE(db->GetConnectionId(b, c), reversed);
    QString first;
    QString second;
    QVERIFY(db->QueryConnectionPorts(b, c, first, second));
    QCOMPARE(first, portB);
    QCOMPARE(second, portC);
}

// Three rows share one serial number, two of them with the same type. The second hub row goes as a
// duplicate, and the row of the other type goes because no such device was received.
void InitDeviceThreadTest::storedDeviceDuplicatesResolved()
{
    const int first = StoreDevice(Device(Hub, "hub", "S5", 30, 40));
    StoreDevice(Device(Hub, "hub", "S5", 50, 60));
    StoreDevice(Device(Lte, "other kind", "S5", 70, 80));

    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "hub", "S5")})}, {});
    QVERIFY(thread->Succeeded());
    QCOMPARE(thread->syncedDevices.size(), 1);
    const QStringList rows = StoredDevices();
    // The first row of the kind stays with its position; the device itself took the
    // position of the last stored row with its serial number.
    QCOMPARE(rows, QStringList{"device_03_hub|hub|S5|30|40|"});
    QCOMPARE(thread->syncedDevices.first().id, first);
    QCOMPARE(Describe(thread->syncedDevices.first()), QStringLiteral("device_03_hub|hub|S5|70|80|"));
}

// Describes the compact text stored for a cable end. It is compared character by character, so key
// order and escaping count.
void InitDeviceThreadTest::portMetaText_data()
{
    QTest::addColumn<QJsonObject>("endPoint");
    QTest::addColumn<QString>("text");

    QTest::newRow("board and slot") << QJsonObject{{"BoardType", "X"}, {"BoardSlotNumber", 3}}
                                    << "{\"BoardSlotNumber\":3,\"BoradType\":\"X\"}";
    // A slot number is taken only if it arrives as a number. Text is left out, whereas a fraction
    // such as 2.5 in the next case keeps the key with the value 0.
    QTest::newRow("slot sent as a string is left out")
        << QJsonObject{{"BoardType", "X"}, {"BoardSlotNumber", "3"}} << "{\"BoradType\":\"X\"}";
    QTest::newRow("non-integral slot reads 0") << QJsonObject{{"BoardSlotNumber", 2.5}}
                                              << "{\"BoardSlotNumber\":0}";
    // The keys come out in alphabetical order whatever the order of input. DeviceSN is not among
    // them; it serves only to find the device.
    QTest::newRow("all keys in name order, serial number not copied")
        << EndPoint("S1", "FE0", "SCU", 2)
        << "{\"BoardSlotNumber\":2,\"BoradType\":\"SCU\",\"DeviceName\":\"S1\","
           "\"DeviceType\":\"device_01_lte\",\"PortName\":\"FE0\",\"PortType\":\"ETH\"}";
    QTest::newRow("mistyped texts left out")
        << QJsonObject{{"DeviceName", 4}, {"PortName", true}, {"PortType", "E1"}}
        << "{\"PortType\":\"E1\"}";
    QTest::newRow("nothing usable") << QJsonObject{{"DeviceSN", "S1"}} << "{}";
    QTest::newRow("non-ASCII text as UTF-8")
        << QJsonObject{{"DeviceName", QString::fromUtf8("交换机")}}
        << QString::fromUtf8("{\"DeviceName\":\"交换机\"}");
    QTest::newRow("quotes, backslashes and control characters escaped")
        << QJsonObject{{"DeviceName", QStringLiteral("a\"b\\c\n\x01")}, {"PortName", "FE0"}}
        << "{\"DeviceName\":\"a\\\"b\\\\c\\n\\u0001\",\"PortName\":\"FE0\"}";
}

void InitDeviceThreadTest::portMetaText()
{
    QFETCH(QJsonObject, endPoint);
    QFETCH(QString, text);
    QCOMPARE(InitDeviceThread::PortMetaText(endPoint), text);
}

// Only the devices of type device_06_mdssub and device_01_lte get a port list here, in device
// order; the other two have cables but no list.
void InitDeviceThreadTest::portRecordsListOwnEnds()
{
    const auto thread = RunSync(
        {DeviceBatch({DeviceElement(SubDispatch, "SUB", "S6"), DeviceElement(Pc, "PC", "P1"),
                      DeviceElement(Hub, "HUB", "H1"), DeviceElement(Lte, "BTS", "L1")})},
        {LineBatch({Lan(3, EndPoint("S6", "FE0"), EndPoint("P1", "FE1")),
                    Lan(3, EndPoint("H1", "FE2"), EndPoint("S6", "FE3")),
                    Lan(0, EndPoint("S6", "PORT4"), EndPoint("L1", "PORT5"))})});
    QVERIFY(thread->Succeeded());
    QCOMPARE(thread->portRecords.size(), 2);
    const DevicePortList &sub = thread->portRecords.at(0);
    QCOMPARE(sub.deviceType, SubDispatch);
    QCOMPARE(sub.deviceName, QStringLiteral("SUB"));
    QCOMPARE(sub.endPoints.size(), 3);
    // Each entry is the device's own end, whichever side of the cable it is on: S6 comes first in
    // the cables with FE0 and PORT4 and second in the one with FE3, and the ends of the partners
    // do not appear.
    QVERIFY(sub.endPoints.at(0).contains("\"FE0\""));
    QVERIFY(sub.endPoints.at(1).contains("\"FE3\""));
    QVERIFY(sub.endPoints.at(2).contains("\"PORT4\""));
    // The thread leaves the device record inside the list unfilled; the scene sets it after
    // building its items.
    QCOMPARE(sub.deviceRecord.id, -1);
    const DevicePortList &bts = thread->portRecords.at(1);
    QCOMPARE(bts.deviceType, Lte);
    QCOMPARE(bts.endPoints.size(), 1);
    QVERIFY(bts.endPoints.at(0).contains("\"PORT5\""));
}

// Shows that the synchronised state survives in the cache file and not only in memory.
void InitDeviceThreadTest::cacheFileWritten()
{
    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "A", "SA"),
                                              DeviceElement(Lte, "B", "SB")})},
                                {LineBatch({Lan(3, EndPoint("SA", "FE0"), EndPoint("SB", "FE1"))})});
    QVERIFY(thread->Succeeded());
    LocalCache *cache = LocalCache::GetInstance();
    QVERIFY(QFileInfo(cache->LocalCacheFilePath()).isFile());
    // Both lists in memory are emptied first, so whatever LoadLocalData brings back can come only
    // from the file.
    cache->SetLocalDevices({});
    cache->SetLocalConnections({});
    QVERIFY(cache->LoadLocalData());
    QCOMPARE(CachedDevices(), Described(thread->syncedDevices));
    const QList<ConnectionRecord> connections = cache->LocalConnections();
    QCOMPARE(connections.size(), 1);
    QCOMPARE(connections.at(0).start_device_id, thread->syncedDevices.at(0).id);
}

// Asks for the ports against the stored direction: the cable runs from SA to SB, the call names SB
// first. Each text must still match the device at its position, FE1 for SB and FE0 for SA.
void InitDeviceThreadTest::handOverFeedsConnectionPorts()
{
    const auto thread = RunSync({DeviceBatch({DeviceElement(Hub, "A", "SA"),
                                              DeviceElement(Lte, "B", "SB")})},
                                {LineBatch({Lan(3, EndPoint("SA", "FE0"), EndPoint("SB", "FE1"))})});
    QString portB;
    QString portA;
    DataBaseOperation::GetInstance()->GetConnectionPorts(thread->syncedDevices.at(1).id,
                                                         thread->syncedDevices.at(0).id, portB,
                                                         portA);
    QVERIFY(portB.contains("\"FE1\""));
    QVERIFY(portA.contains("\"FE0\""));
}

// The category follows from a keyword contained in the name, so the cases also fix the order in
// which keywords are tried.
void InitDeviceThreadTest::classifyDeviceName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("category");
    QTest::newRow("server") << QString::fromUtf8("视频服务器") << 0;
    QTest::newRow("router") << QString::fromUtf8("核心路由器") << 1;
    QTest::newRow("AP") << "AP-3" << 1;
    QTest::newRow("camera") << QString::fromUtf8("站台摄像头") << 2;
    // The name contains both the word for light controller and the one for controller. The longer
    // word has to be tried first, or the result would be 3 instead of 2.
    QTest::newRow("light controller before controller") << QString::fromUtf8("灯光控制器") << 2;
    QTest::newRow("controller") << QString::fromUtf8("空调控制器") << 3;
    // Holds the words for phone and server; the server must win and give 0.
    QTest::newRow("server wins over phone") << QString::fromUtf8("手机服务器") << 0;
    // The match is case-sensitive, so "ap" is not an AP. It falls to 0, which stands for servers
    // and also for names without a keyword.
    QTest::newRow("lower-case ap") << "ap" << 0;
    QTest::newRow("other") << "BTS" << 0;
}

void InitDeviceThreadTest::classifyDeviceName()
{
    QFETCH(QString, name);
    QFETCH(int, category);
    QCOMPARE(ClassifyDeviceName(name), category);
}

// The test class is defined in this source file, so the generated moc code has to follow it here.
QTEST_MAIN(InitDeviceThreadTest)
#include "tst_initdevicethread.moc"
