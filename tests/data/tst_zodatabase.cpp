/*
 * Checks ZoDataBase against an SQLite database that is configured and connected anew before each
 * test function and each data row. A test fills the tables with the Insert helpers or with
 * ZoDataBase's own save methods, calls the singleton and compares the answers, the rows or the
 * ParamNode tree it filled. Rows belong either to the empty user id or to a second one, which
 * shows where a query looks at the user and where it does not. Many lookups are first made to
 * miss, so the tests also fix what a caller gets when nothing is found or a statement fails.
 */
#include "tessaran/data/DataBaseManager.h"
#include "tests/data/DataTestSupport.h"
#include "tessaran/model/ParamNode.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tessaran/model/ZoConnectionRecord.h"
#include "tessaran/data/ZoDataBase.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace DataTestSupport;
using namespace TestDatabase;

namespace {

// The instance's user id is empty: its rows carry user_id ''.
const QString Own = QStringLiteral("");
// Needs only to differ from Own; rows written with it play the part of another user's data.
const QString Other = QStringLiteral("3f2a9c0d11e5b7a4c6d8e0f1a2b3c4d5");

// The row id and device_id are separate arguments so that a test can make them differ, as
// deviceIdColumnKeysNodes does with 7 and 42. The defaults for group and project, both 0, are the
// values under which the lookups find a device.
bool InsertDevice(int id, int deviceId, const QString &type, const QString &name,
                  const QString &serial, const QString &user = Own, int group = 0,
                  int project = 0)
{
    // The values are bound by position, so the list has to keep the order of the column names.
    return Exec(QStringLiteral("INSERT INTO tb_zo_device (id, device_id, device_type, device_name, "
                               "device_SNCode, group_id, project_id, user_id) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, deviceId, type, name, serial, group, project, user});
}

// A parent of -1 marks a top node. The device argument is matched with tb_zo_device.device_id, not
// with the row id of the device.
bool InsertNode(int id, const QString &name, int parent, int device, const QString &user = Own)
{
    return Exec(QStringLiteral("INSERT INTO tb_zo_node (id, node_name, parent_node_id, device_id, "
                               "user_id) VALUES (?, ?, ?, ?, ?)"),
                {id, name, parent, device, user});
}

// No id is passed, so the database numbers the rows itself. Tests that expect the first of several
// rows depend on the order of these calls.
bool InsertParam(int node, const QString &name, const QString &value, const QString &user = Own)
{
    return Exec(QStringLiteral("INSERT INTO tb_zo_parameter (parameter_name, parameter_value, "
                               "node_id, user_id) VALUES (?, ?, ?, ?)"),
                {name, value, node, user});
}

// Gives no row id either: the order of the calls is the order of the connections, on which the
// executor search depends.
bool InsertConnection(int start, int end, const QString &user = Own, int lineType = 3)
{
    return Exec(QStringLiteral("INSERT INTO tb_zo_device_connection (start_device_id, "
                               "end_device_id, line_type, user_id) VALUES (?, ?, ?, ?)"),
                {start, end, lineType, user});
}

// Device 10 "核心交换机" (serial SN-10) with the tree
//   核心交换机 {型号: S5700, 位置: 机房}
//     硬件配置 {槽位数: 8}
//       板卡1 {类型: GE}
//       板卡2 {}
//     设备信息 {名称: core}
bool InsertSwitchTree()
{
    // The && chain stops at the first insert that fails, so one QVERIFY on the result covers the
    // whole tree. Node 104 and its parameter are written for the other user on purpose; loadsTree
    // expects to find them in the tree all the same.
    return InsertDevice(10, 10, QStringLiteral("device_03_hub"), QString::fromUtf8("核心交换机"),
                        QStringLiteral("SN-10"))
           && InsertNode(100, QString::fromUtf8("核心交换机"), -1, 10)
           && InsertParam(100, QString::fromUtf8("型号"), QStringLiteral("S5700"))
           && InsertParam(100, QString::fromUtf8("位置"), QString::fromUtf8("机房"))
           && InsertNode(101, QString::fromUtf8("硬件配置"), 100, 10)
           && InsertParam(101, QString::fromUtf8("槽位数"), QStringLiteral("8"))
           && InsertNode(102, QString::fromUtf8("板卡1"), 101, 10)
           && InsertParam(102, QString::fromUtf8("类型"), QStringLiteral("GE"))
           && InsertNode(103, QString::fromUtf8("板卡2"), 101, 10)
           && InsertNode(104, QString::fromUtf8("设备信息"), 100, 10, Other)
           && InsertParam(104, QString::fromUtf8("名称"), QStringLiteral("core"), Other);
}

// The caller owns the node and lends it to the loader with root.get().
std::unique_ptr<ParamNode> NamedRoot(const QString &name)
{
    std::unique_ptr<ParamNode> root(new ParamNode);
    root->name = name;
    return root;
}

// A failing QCOMPARE or QVERIFY returns only from this helper. The failure is recorded, but the
// calling test goes on with its next line.
void VerifyUntouched(const ParamNode &root, const QString &name)
{
    QCOMPARE(root.name, name);
    QVERIFY(root.params.isEmpty());
    QVERIFY(root.children.isEmpty());
}

// Runs the tree load on a worker thread of its own.
class LoadThread : public QThread
{
public:
    explicit LoadThread(ParamNode *root) : m_root(root) {}
    // Written by run() on the worker thread, so it may be read only after wait() has returned
    // true.
    QString connectionName;

protected:
    // Qt allows a database connection to be used only in the thread that created it, so the worker
    // asks for a connection of its own. Its name is kept for the test to compare with that of the
    // main thread.
    void run() override
    {
        connectionName = DataBaseManager::ThreadConnection().connectionName();
        ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                                  QString::fromUtf8("核心交换机"),
                                                  QStringLiteral("SN-10"), m_root);
    }

private:
    // Not owned. The node must outlive the thread and must not be touched by the test while the
    // load runs.
    ParamNode *m_root;
};

} // namespace

// QtTest runs the private slots in the order of their declaration: initTestCase() once, then
// init() before each test function and again before each row of a _data table. Tests therefore
// share only m_dir and m_serial and can run singly or in another order.
class ZoDataBaseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void missingDeviceLeavesRoot_data();
    void missingDeviceLeavesRoot();
    void missingTopNodeLeavesRoot();
    void loadsTree();
    void loadsTreeByName();
    void loadsTreeOnWorkerThread();
    void deviceIdColumnKeysNodes();
    void firstParameterRowWins();
    void sameNamedChildrenGiveOneChild();
    void existingChildIsFilled();
    void selfParentedTopNodeStops();
    void childNodeNames();
    void lostDatabase();

    void sensorExecutor_data();
    void sensorExecutor();
    void isIpAddress_data();
    void isIpAddress();

    void saveDeviceAndPosition();
    void loadDevicesOfUser();
    void parameterAndNodeIds();
    void lookupFailureIsNotNone();
    void connections();
    void modelAndRealData();
    void modelDataKeptWhenInsertFails();
    void sceneMetaData();

private:
    TestWorkDir m_dir;
    // Number of the current run of init(), used to give each configuration a name of its own.
    int m_serial = 0;
};

void ZoDataBaseTest::initTestCase()
{
    // When this check fails, QtTest runs none of the test functions.
    QVERIFY(m_dir.isValid());
    // The failed statements are reported as debug lines of the data library, off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("brevik.data.debug=true"));
}

void ZoDataBaseTest::init()
{
    // Counted up before use, so the first run gets "zo1", the second "zo2". The tests use the same
    // fixed ids again and again, such as device 10 and node 100, and count whole tables, so they
    // must not meet the rows of an earlier run.
    ++m_serial;
    QVERIFY(WriteSqliteConfig(m_dir, QStringLiteral("zo%1").arg(m_serial),
                              QStringLiteral("ZoTestKeyText0123456789")));
    // Has to follow the writing of the configuration. If it fails, QtTest skips the test function
    // that this init() belongs to.
    QVERIFY(DataBaseManager::Connect());
}

void ZoDataBaseTest::missingDeviceLeavesRoot_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("project");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("serial");
    // Each row departs in a single value from the device that a lookup would find: type
    // device_03_hub, serial SN-10, group 0, project 0.
    QTest::newRow("other serial") << 0 << 0 << "device_03_hub" << "SN-11";
    QTest::newRow("other type") << 0 << 0 << "device_08_route" << "SN-10";
    // Group and project are changed in the stored row, not in the call, because the lookup has no
    // argument for them. It finds only devices with 0 in both columns.
    QTest::newRow("other group") << 1 << 0 << "device_03_hub" << "SN-10";
    QTest::newRow("other project") << 0 << 4 << "device_03_hub" << "SN-10";
    // The serial is compared exactly: a trailing blank is not trimmed away.
    QTest::newRow("serial with a blank") << 0 << 0 << "device_03_hub" << "SN-10 ";
}

void ZoDataBaseTest::missingDeviceLeavesRoot()
{
    QFETCH(int, group);
    QFETCH(int, project);
    QFETCH(QString, type);
    QFETCH(QString, serial);
    // The stored type and serial are the same for each data row; the fetched ones are used for the
    // lookups below.
    QVERIFY(InsertDevice(10, 10, QStringLiteral("device_03_hub"), QStringLiteral("Dev"),
                         QStringLiteral("SN-10"), Own, group, project));
    // The top node and its parameter exist, so a device matched by mistake would show up as
    // parameter "a" in the root.
    QVERIFY(InsertNode(100, QStringLiteral("Dev"), -1, 10));
    QVERIFY(InsertParam(100, QStringLiteral("a"), QStringLiteral("1")));

    auto root = NamedRoot(QStringLiteral("Dev"));
    ZoDataBase::GetInstance()->LoadDeviceTree(type, QStringLiteral("Dev"), serial, root.get());
    VerifyUntouched(*root, QStringLiteral("Dev"));
    QCOMPARE(ZoDataBase::GetInstance()->GetDeviceId(type, serial), -1);
    QVERIFY(!ZoDataBase::GetInstance()->HasDevice(type, serial));
}

void ZoDataBaseTest::missingTopNodeLeavesRoot()
{
    // The device itself is found here, so the load gets as far as looking for the top node. That
    // node has to match in three columns at once: the name, the device_id and a parent of -1.
    QVERIFY(InsertDevice(10, 10, QStringLiteral("device_03_hub"), QStringLiteral("Dev"),
                         QStringLiteral("SN-10")));
    // Named after the device but not at the top, at the top under another name, and at the
    // top for another device.
    QVERIFY(InsertNode(100, QStringLiteral("Dev"), 5, 10));
    QVERIFY(InsertNode(101, QStringLiteral("Device"), -1, 10));
    QVERIFY(InsertNode(102, QStringLiteral("Dev"), -1, 11));
    // The two nodes that carry the right name also have a parameter each, so that "a" or "b" in
    // the root would tell which of them was taken wrongly.
    QVERIFY(InsertParam(100, QStringLiteral("a"), QStringLiteral("1")));
    QVERIFY(InsertParam(102, QStringLiteral("b"), QStringLiteral("2")));

    auto root = NamedRoot(QStringLiteral("Dev"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QStringLiteral("Dev"), QStringLiteral("SN-10"),
                                              root.get());
    VerifyUntouched(*root, QStringLiteral("Dev"));
}

void ZoDataBaseTest::loadsTree()
{
    QVERIFY(InsertSwitchTree());
    // The name differs from the device name to show that the load sets it, while fullPath must
    // come through unchanged.
    auto root = NamedRoot(QStringLiteral("placeholder"));
    root->fullPath = QStringLiteral("kept");
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QString::fromUtf8("核心交换机"),
                                              QStringLiteral("SN-10"), root.get());

    QCOMPARE(root->name, QString::fromUtf8("核心交换机"));
    QCOMPARE(root->fullPath, QStringLiteral("kept"));
    QCOMPARE(root->params.value(QString::fromUtf8("型号")), QStringLiteral("S5700"));
    QCOMPARE(root->params.value(QString::fromUtf8("位置")), QString::fromUtf8("机房"));
    QCOMPARE(root->children.keys(),
             QStringList({QString::fromUtf8("硬件配置"), QString::fromUtf8("设备信息")}));
    // Node and parameter rows of any user belong to the tree.
    QCOMPARE(root->GetParam(QStringLiteral("x.设备信息"), QString::fromUtf8("名称")),
             QStringLiteral("core"));
    const ParamNode *hardware = root->children.value(QString::fromUtf8("硬件配置"));
    QCOMPARE(hardware->name, QString::fromUtf8("硬件配置"));
    QCOMPARE(hardware->params.value(QString::fromUtf8("槽位数")), QStringLiteral("8"));
    QCOMPARE(hardware->children.keys(),
             QStringList({QString::fromUtf8("板卡1"), QString::fromUtf8("板卡2")}));
    QCOMPARE(root->GetParam(QString::fromUtf8("x.硬件配置.板卡1"), QString::fromUtf8("类型")),
             QStringLiteral("GE"));
    const ParamNode *board2 = hardware->children.value(QString::fromUtf8("板卡2"));
    QVERIFY(board2->params.isEmpty());
    QVERIFY(board2->children.isEmpty());
    // Nodes created by the load get a name but no fullPath. The cast gives the three list entries
    // one common type, without which the braced list could not be deduced.
    for (const ParamNode *node : {hardware, board2, static_cast<const ParamNode *>(hardware->children.first())})
        QVERIFY(node->fullPath.isEmpty());
}

void ZoDataBaseTest::loadsTreeByName()
{
    QVERIFY(InsertSwitchTree());
    auto root = NamedRoot(QString::fromUtf8("核心交换机"));
    // Finds the device by type and name alone, for callers that have no serial number.
    ZoDataBase::GetInstance()->LoadDeviceTreeByName(QStringLiteral("device_03_hub"),
                                                    QString::fromUtf8("核心交换机"), root.get());
    QCOMPARE(root->children.size(), 2);
    QVERIFY(ZoDataBase::GetInstance()->HasDeviceByName(QStringLiteral("device_03_hub"),
                                                       QString::fromUtf8("核心交换机")));
    // A serial number given in place of the name must find nothing, which proves that the name
    // column is the one searched.
    QVERIFY(!ZoDataBase::GetInstance()->HasDeviceByName(QStringLiteral("device_03_hub"),
                                                        QStringLiteral("SN-10")));
}

void ZoDataBaseTest::loadsTreeOnWorkerThread()
{
    QVERIFY(InsertSwitchTree());
    auto root = NamedRoot(QString::fromUtf8("核心交换机"));
    LoadThread thread(root.get());
    thread.start();
    // wait() also orders the memory accesses: only after it returns true may this thread read the
    // name and the tree written by the worker.
    QVERIFY(thread.wait(30000));
    // database() without an argument names the default connection, the one the main thread uses.
    // The worker has to have run its queries on a different one.
    QVERIFY(thread.connectionName != QSqlDatabase::database().connectionName());
    QCOMPARE(root->children.size(), 2);
    QCOMPARE(root->params.size(), 2);
}

void ZoDataBaseTest::deviceIdColumnKeysNodes()
{
    // Row id 7 and device_id 42 differ, and each number has a top node with the right name. Only
    // the parameter "by" tells which of the two nodes the load took, and it has to be the one
    // stored under 42.
    QVERIFY(InsertDevice(7, 42, QStringLiteral("device_08_route"), QStringLiteral("R1"),
                         QStringLiteral("SN-R1")));
    QVERIFY(InsertNode(1, QStringLiteral("R1"), -1, 7));
    QVERIFY(InsertParam(1, QStringLiteral("by"), QStringLiteral("row id")));
    QVERIFY(InsertNode(2, QStringLiteral("R1"), -1, 42));
    QVERIFY(InsertParam(2, QStringLiteral("by"), QStringLiteral("device_id")));

    QCOMPARE(ZoDataBase::GetInstance()->GetDeviceId(QStringLiteral("device_08_route"),
                                                    QStringLiteral("SN-R1")),
             42);
    auto root = NamedRoot(QStringLiteral("R1"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_08_route"),
                                              QStringLiteral("R1"), QStringLiteral("SN-R1"),
                                              root.get());
    QCOMPARE(root->params.value(QStringLiteral("by")), QStringLiteral("device_id"));
}

void ZoDataBaseTest::firstParameterRowWins()
{
    QVERIFY(InsertDevice(10, 10, QStringLiteral("device_03_hub"), QStringLiteral("Dev"),
                         QStringLiteral("SN-10")));
    QVERIFY(InsertNode(100, QStringLiteral("Dev"), -1, 10));
    // Two rows of the same name: the row inserted first gives the value, the second is passed
    // over.
    QVERIFY(InsertParam(100, QStringLiteral("ip"), QStringLiteral("10.0.0.1")));
    QVERIFY(InsertParam(100, QStringLiteral("ip"), QStringLiteral("10.0.0.2")));
    QVERIFY(InsertParam(100, QStringLiteral("mask"), QStringLiteral("255.0.0.0")));

    auto root = NamedRoot(QStringLiteral("Dev"));
    root->params.insert(QStringLiteral("mask"), QStringLiteral("prepared"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QStringLiteral("Dev"), QStringLiteral("SN-10"),
                                              root.get());
    QCOMPARE(root->params.value(QStringLiteral("ip")), QStringLiteral("10.0.0.1"));
    QCOMPARE(root->params.value(QStringLiteral("mask")), QStringLiteral("prepared"));
}

void ZoDataBaseTest::sameNamedChildrenGiveOneChild()
{
    QVERIFY(InsertDevice(10, 10, QStringLiteral("device_03_hub"), QStringLiteral("Dev"),
                         QStringLiteral("SN-10")));
    QVERIFY(InsertNode(100, QStringLiteral("Dev"), -1, 10));
    QVERIFY(InsertNode(101, QStringLiteral("port"), 100, 10));
    // The second "port" row is dropped whole, not merged into the first. Its other speed, its
    // additional "duplex" parameter and its child "vlan" must all be absent from the result.
    QVERIFY(InsertNode(102, QStringLiteral("port"), 100, 10));
    QVERIFY(InsertParam(101, QStringLiteral("speed"), QStringLiteral("1G")));
    QVERIFY(InsertParam(102, QStringLiteral("speed"), QStringLiteral("10G")));
    QVERIFY(InsertParam(102, QStringLiteral("duplex"), QStringLiteral("full")));
    QVERIFY(InsertNode(103, QStringLiteral("vlan"), 102, 10));

    auto root = NamedRoot(QStringLiteral("Dev"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QStringLiteral("Dev"), QStringLiteral("SN-10"),
                                              root.get());
    QCOMPARE(root->children.size(), 1);
    const ParamNode *port = root->children.value(QStringLiteral("port"));
    // Comparing the whole map, not just the speed, is what shows that "duplex" was not taken over
    // from node 102.
    QCOMPARE(port->params, (QMap<QString, QString>{{QStringLiteral("speed"), QStringLiteral("1G")}}));
    QVERIFY(port->children.isEmpty());
}

void ZoDataBaseTest::existingChildIsFilled()
{
    QVERIFY(InsertSwitchTree());
    auto root = NamedRoot(QString::fromUtf8("核心交换机"));
    // AddChild takes the same kind of path as GetParam, so "x" means the root itself and the new
    // node becomes its direct child.
    ParamNode *prepared = root->AddChild(QStringLiteral("x"), QString::fromUtf8("硬件配置"));
    prepared->SetParam(QString::fromUtf8("槽位数"), QStringLiteral("4"));
    ParamNode *extra = root->AddChild(QStringLiteral("x"), QStringLiteral("extra"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QString::fromUtf8("核心交换机"),
                                              QStringLiteral("SN-10"), root.get());
    // Compares pointers: the load must go on using the node that is already there, because callers
    // may hold its address. The node keeps its own value 4 instead of the stored 8, but still
    // receives the two boards as children.
    QCOMPARE(root->children.value(QString::fromUtf8("硬件配置")), prepared);
    QCOMPARE(prepared->params.value(QString::fromUtf8("槽位数")), QStringLiteral("4"));
    QCOMPARE(prepared->children.size(), 2);
    QCOMPARE(root->children.value(QStringLiteral("extra")), extra);
    // The prepared node, "extra" and 设备信息, the only one that the load had to add at this level.
    QCOMPARE(root->children.size(), 3);
}

void ZoDataBaseTest::selfParentedTopNodeStops()
{
    // A top node whose own id is -1 lists itself among its children.
    QVERIFY(InsertDevice(10, 10, QStringLiteral("device_03_hub"), QStringLiteral("Dev"),
                         QStringLiteral("SN-10")));
    QVERIFY(InsertNode(-1, QStringLiteral("Dev"), -1, 10));
    QVERIFY(InsertParam(-1, QStringLiteral("a"), QStringLiteral("1")));
    auto root = NamedRoot(QStringLiteral("Dev"));
    ZoDataBase::GetInstance()->LoadDeviceTree(QStringLiteral("device_03_hub"),
                                              QStringLiteral("Dev"), QStringLiteral("SN-10"),
                                              root.get());
    QCOMPARE(root->params.value(QStringLiteral("a")), QStringLiteral("1"));
    // Asking for the children of node -1 returns node -1 itself, which gives the root one child
    // named "Dev". That child must not be expanded again, or the load would never end.
    QCOMPARE(root->children.size(), 1);
    QVERIFY(root->children.first()->children.isEmpty());
}

void ZoDataBaseTest::childNodeNames()
{
    QVERIFY(InsertSwitchTree());
    ZoDataBase *zo = ZoDataBase::GetInstance();
    QStringList names{QStringLiteral("before")};
    // The arguments are the device id and the id of the parent node. Names are appended, so what
    // the list held before stays in front.
    QVERIFY(zo->GetChildNodeNames(10, 101, names));
    QCOMPARE(names, QStringList({QStringLiteral("before"), QString::fromUtf8("板卡1"),
                                 QString::fromUtf8("板卡2")}));
    QStringList none{QStringLiteral("before")};
    // False means that no child was found, and the list is then left as it was: board 103 has no
    // children, and device 11 has no nodes at all.
    QVERIFY(!zo->GetChildNodeNames(10, 103, none));
    QVERIFY(!zo->GetChildNodeNames(11, 101, none));
    QCOMPARE(none, QStringList{QStringLiteral("before")});
}

void ZoDataBaseTest::lostDatabase()
{
    QVERIFY(InsertSwitchTree());
    QVERIFY(InsertDevice(1, 1, QStringLiteral("sensor_01"), QStringLiteral("S"), QStringLiteral("s")));
    // The rows are written before the connection is closed, so the empty answers below come from
    // the lost connection and not from empty tables.
    QSqlDatabase::database().close();
    ZoDataBase *zo = ZoDataBase::GetInstance();
    // Named differently from the device being loaded, so that a name set before the failing query
    // would be noticed.
    auto root = NamedRoot(QStringLiteral("Dev"));
    zo->LoadDeviceTree(QStringLiteral("device_03_hub"), QString::fromUtf8("核心交换机"),
                       QStringLiteral("SN-10"), root.get());
    VerifyUntouched(*root, QStringLiteral("Dev"));
    // GetDeviceId gives -1 here just as for an unknown device; its callers cannot tell the two
    // apart.
    QCOMPARE(zo->GetDeviceId(QStringLiteral("device_03_hub"), QStringLiteral("SN-10")), -1);
    // QString compares a null and an empty string as equal, so this accepts either.
    QCOMPARE(zo->GetSensorExecutor(1), QString());
    QStringList list{QStringLiteral("kept")};
    QVERIFY(!zo->GetRealData(QStringLiteral("s"), list));
    QCOMPARE(list, QStringList{QStringLiteral("kept")});
    QList<ZoDeviceRecord *> devices;
    zo->LoadDevices(devices);
    QVERIFY(devices.isEmpty());
    ZoDeviceRecord record;
    record.device_type = QStringLiteral("device_03_hub");
    record.device_SNCode = QStringLiteral("SN-99");
    QVERIFY(!zo->SaveDevicePos(record));
    QVERIFY(!zo->SaveModelData(QStringLiteral("S"), QStringLiteral("s"), QStringLiteral("m")));
}

void ZoDataBaseTest::sensorExecutor_data()
{
    // Devices "id:type:name:serial[:other]" (":other" marks a row of another user) and
    // connections "start>end[:other]".
    QTest::addColumn<QString>("devices");
    QTest::addColumn<QString>("connections");
    QTest::addColumn<QString>("expected");

    // Sensor 1 and transfer device 2. The trailing semicolon lets a row append further devices;
    // used on its own it leaves an empty part, which the test skips.
    const QString base = QStringLiteral("1:sensor_02_temp:温感:S-1;2:transfer_05_wifi:AP:T-2;");
    // The search goes from the sensor to its neighbour 2 and then over the connections of 2, in
    // both directions: 3 is reached through 2>3 and 4 through 4>2. Each executor found replaces
    // the one before, so 4 remains and is returned as "serial;name".
    QTest::newRow("two executors, last visited wins")
        << base + QStringLiteral("3:exect_01_fan:风扇:E-3;4:exect_01_lamp:灯:E-4")
        << QStringLiteral("1>2;2>3;4>2") << QString::fromUtf8("E-4;灯");
    // Here device 3 has the lower id but the later connection and wins, so the order of the
    // connection rows counts, not that of the device ids.
    QTest::newRow("two executors on start rows, later row wins")
        << base + QStringLiteral("3:exect_01_fan:风扇:E-3;4:exect_01_lamp:灯:E-4")
        << QStringLiteral("1>2;2>4;2>3") << QString::fromUtf8("E-3;风扇");
    // The sensor may stand at either end of its connection.
    QTest::newRow("sensor at the end of its connection")
        << base + QStringLiteral("3:exect_01_fan:风扇:E-3") << QStringLiteral("2>1;2>3")
        << QString::fromUtf8("E-3;风扇");
    // Only the first connection of the sensor is followed. It leads to a router, so the search
    // ends there, although 1>2 and 2>3 would reach an executor.
    QTest::newRow("first connection of the sensor decides")
        << base + QStringLiteral("5:device_08_route:R:R-5;3:exect_01_fan:风扇:E-3")
        << QStringLiteral("1>5;1>2;2>3") << QString();
    // A lone ";" is an empty serial and an empty name. It is returned once a transfer device was
    // reached but no executor behind it; when the search ends earlier the result is an empty
    // string.
    QTest::newRow("transfer reaches no executor")
        << base + QStringLiteral("3:device_08_route:R:R-3") << QStringLiteral("1>2;2>3")
        << QStringLiteral(";");
    QTest::newRow("not a sensor")
        << QStringLiteral("1:terminal_01_pc:PC:P-1;2:transfer_05_wifi:AP:T-2;3:exect_01:E:E-3")
        << QStringLiteral("1>2;2>3") << QString();
    QTest::newRow("type test is case-sensitive")
        << QStringLiteral("1:Sensor_02:S:S-1;2:transfer_05_wifi:AP:T-2;3:exect_01:E:E-3")
        << QStringLiteral("1>2;2>3") << QString();
    QTest::newRow("neighbour not a transfer device")
        << QStringLiteral("1:sensor_02:S:S-1;2:transfer_05_WIFI:AP:T-2;3:exect_01:E:E-3")
        << QStringLiteral("1>2;2>3") << QString();
    // "transfer" does not stand at the start of this type, so the word is accepted further inside
    // the text as well.
    QTest::newRow("every transfer kind counts, zigbee")
        << QStringLiteral("1:sensor_02:S:S-1;2:x_transfer_01_zigbee:Z:T-2;3:exect_01:E:E-3")
        << QStringLiteral("1>2;2>3") << QStringLiteral("E-3;E");
    QTest::newRow("sensor without connection") << base << QString() << QString();
    QTest::newRow("sensor of another user")
        << QStringLiteral("1:sensor_02:S:S-1:other;2:transfer_05_wifi:AP:T-2;3:exect_01:E:E-3")
        << QStringLiteral("1>2;2>3") << QString();
    QTest::newRow("connection of another user")
        << base + QStringLiteral("3:exect_01_fan:风扇:E-3") << QStringLiteral("1>2:other;2>3")
        << QString();
    // The transfer device was reached, so the foreign executor leaves ";" behind, whereas the
    // foreign sensor and the foreign connection above end the search with an empty string.
    QTest::newRow("executor of another user")
        << base + QStringLiteral("3:exect_01_fan:风扇:E-3:other") << QStringLiteral("1>2;2>3")
        << QStringLiteral(";");
    QTest::newRow("missing executor row")
        << base << QStringLiteral("1>2;2>9") << QStringLiteral(";");
}

void ZoDataBaseTest::sensorExecutor()
{
    QFETCH(QString, devices);
    QFETCH(QString, connections);
    QFETCH(QString, expected);
    // SkipEmptyParts drops the empty part after a trailing semicolon and turns an empty text into
    // no rows at all.
    for (const QString &device : devices.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = device.split(QLatin1Char(':'));
        const int id = f.at(0).toInt();
        // A fifth field marks the other user, whatever its text is: "1:sensor_02:S:S-1:other" has
        // five fields, "1:sensor_02:S:S-1" only four. The id serves as row id and device_id alike.
        QVERIFY(InsertDevice(id, id, f.at(1), f.at(2), f.at(3), f.size() > 4 ? Other : Own));
    }
    for (const QString &connection : connections.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = connection.split(QLatin1Char(':'));
        // "1>2:other" has been split into "1>2" and "other"; the first part now gives the ends 1
        // and 2.
        const QStringList ends = f.at(0).split(QLatin1Char('>'));
        QVERIFY(InsertConnection(ends.at(0).toInt(), ends.at(1).toInt(), f.size() > 1 ? Other : Own));
    }
    QCOMPARE(ZoDataBase::GetInstance()->GetSensorExecutor(1), expected);
}

void ZoDataBaseTest::isIpAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.10" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("top") << "255.255.255.255" << true;
    // One to three digits are allowed for each number, with leading zeros. The row "four digits"
    // must fail although 0001 is only 1.
    QTest::newRow("leading zeros") << "010.001.000.009" << true;
    QTest::newRow("249 and 250") << "249.250.200.199" << true;
    // The first value above the upper limit of 255.
    QTest::newRow("256") << "192.168.1.256" << false;
    QTest::newRow("300") << "300.1.1.1" << false;
    QTest::newRow("four digits") << "1.1.1.0001" << false;
    QTest::newRow("three numbers") << "10.0.1" << false;
    QTest::newRow("five numbers") << "10.0.0.1.5" << false;
    QTest::newRow("text before") << "ip 10.0.0.1" << false;
    QTest::newRow("text after") << "10.0.0.1/24" << false;
    QTest::newRow("trailing blank") << "10.0.0.1 " << false;
    // Needs a row of its own because "$" in a regular expression also matches before a final line
    // feed; the check has to reach the true end of the text.
    QTest::newRow("trailing line feed") << "10.0.0.1\n" << false;
    QTest::newRow("empty number") << "10..0.1" << false;
    QTest::newRow("empty") << "" << false;
    // A full-width one is a digit to Unicode and to QChar::isDigit, but only the ASCII digits may
    // pass.
    QTest::newRow("full-width digits") << QString::fromUtf8("１０.0.0.1") << false;
}

void ZoDataBaseTest::isIpAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(ZoDataBase::IsIpAddress(text), valid);
}

void ZoDataBaseTest::saveDeviceAndPosition()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    ZoDeviceRecord record;
    record.device_type = QStringLiteral("device_08_route");
    record.device_name = QString::fromUtf8("路由器1");
    record.device_SNCode = QStringLiteral("SN-R1");
    record.pos_x = 12.5;
    record.pos_y = -3.25;
    QVERIFY(!zo->HasDevice(record.device_type, record.device_SNCode));
    // SaveDevicePos inserts a device that is not stored yet and updates the position of a known
    // one, recognised by the unchanged type and serial. The row count therefore stays at 1 after
    // the second call.
    QVERIFY(zo->SaveDevicePos(record));
    QCOMPARE(Count(QStringLiteral("tb_zo_device")), 1);
    const int id = zo->GetDeviceId(record.device_type, record.device_SNCode);
    QVERIFY(id > 0);
    QCOMPARE(zo->GetDeviceIdByName(record.device_type, record.device_name), id);
    QCOMPARE(zo->GetDeviceSN(id), QStringLiteral("SN-R1"));

    record.pos_x = 100.0;
    record.pos_y = 200.75;
    QVERIFY(zo->SaveDevicePos(record));
    QCOMPARE(Count(QStringLiteral("tb_zo_device")), 1);
    // SQLite writes a real number as text with its decimal point, so "100.0" also shows that the
    // position was stored as a number with a fraction and not as an integer.
    QCOMPARE(Column(QStringLiteral("SELECT pos_x || ',' || pos_y FROM tb_zo_device")),
             QStringList{QStringLiteral("100.0,200.75")});
    QCOMPARE(Count(QStringLiteral("tb_zo_device"), QStringLiteral("user_id = ''")), 1);
}

void ZoDataBaseTest::loadDevicesOfUser()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    ZoDeviceRecord record;
    // Eleven integer fields are numbered 1 to 11, group_iden for example getting 5. Since no two
    // are equal, a column saved from or loaded into the wrong field is noticed.
    int *const numbers[] = {&record.scene_iden,   &record.scene_area,  &record.scene_occasian,
                            &record.scene_location, &record.group_iden, &record.device_iden,
                            &record.device_level, &record.device_class, &record.device_item,
                            &record.device_code,  &record.device_lay};
    int value = 1;
    for (int *number : numbers)
        *number = value++;
    record.device_type = QStringLiteral("device_01_lte");
    record.device_name = QString::fromUtf8("基站");
    record.device_SNCode = QStringLiteral("SN-L");
    record.pos_x = 1.5;
    record.pos_y = 2.5;
    QVERIFY(zo->SaveDevice(record));
    QVERIFY(InsertDevice(50, 50, QStringLiteral("device_02_epc"), QStringLiteral("EPC"),
                         QStringLiteral("SN-E"), Other));

    QList<ZoDeviceRecord *> devices;
    zo->LoadDevices(devices);
    QCOMPARE(devices.size(), 1);
    // LoadDevices hands over raw pointers that the caller has to delete; the unique_ptr takes this
    // on before the next check can leave the function.
    std::unique_ptr<ZoDeviceRecord> loaded(devices.first());
    QVERIFY(loaded->id > 0);
    // Must list the fields in the same order as the array above, because the expected values are
    // counted up again from 1.
    const int *const loadedNumbers[] = {&loaded->scene_iden,   &loaded->scene_area,
                                        &loaded->scene_occasian, &loaded->scene_location,
                                        &loaded->group_iden,   &loaded->device_iden,
                                        &loaded->device_level, &loaded->device_class,
                                        &loaded->device_item,  &loaded->device_code,
                                        &loaded->device_lay};
    value = 1;
    for (const int *number : loadedNumbers)
        QCOMPARE(*number, value++);
    QCOMPARE(loaded->device_type, record.device_type);
    QCOMPARE(loaded->device_name, record.device_name);
    QCOMPARE(loaded->device_SNCode, record.device_SNCode);
    QCOMPARE(loaded->pos_x, 1.5);
    QCOMPARE(loaded->pos_y, 2.5);
    // Loading the list of devices reads their own rows only. The parameter tree is not loaded
    // along with them.
    QVERIFY(loaded->paramdata.isEmpty());
    QVERIFY(!loaded->root);
}

void ZoDataBaseTest::parameterAndNodeIds()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    QCOMPARE(zo->GetNodeId(QStringLiteral("Dev"), 10, -1), -1);
    // The argument order differs between the two methods: SaveNode takes device, parent, name,
    // while GetNodeId takes name, device, parent.
    QVERIFY(zo->SaveNode(10, -1, QStringLiteral("Dev")));
    const int nodeId = zo->GetNodeId(QStringLiteral("Dev"), 10, -1);
    QVERIFY(nodeId > 0);
    QCOMPARE(zo->GetNodeId(QStringLiteral("Dev"), 11, -1), -1);
    // A parent of 0 is not the same as the -1 of a top node.
    QCOMPARE(zo->GetNodeId(QStringLiteral("Dev"), 10, 0), -1);
    QCOMPARE(Count(QStringLiteral("tb_zo_node"), QStringLiteral("user_id = ''")), 1);

    QCOMPARE(zo->GetParameterID(nodeId, QStringLiteral("ip")), -1);
    // The row of the other user goes in first and so gets the lower id. GetParameterID must return
    // that one, as it takes the first matching row of any user.
    QVERIFY(InsertParam(nodeId, QStringLiteral("ip"), QStringLiteral("1.1.1.1"), Other));
    QVERIFY(InsertParam(nodeId, QStringLiteral("ip"), QStringLiteral("2.2.2.2")));
    const QStringList ids = Column(QStringLiteral("SELECT id FROM tb_zo_parameter ORDER BY id"));
    QCOMPARE(zo->GetParameterID(nodeId, QStringLiteral("ip")), ids.first().toInt());
}

void ZoDataBaseTest::lookupFailureIsNotNone()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    // Without their tables the queries fail outright, which must give QueryFailed and not the -1
    // of a search without result. A caller that took a failure for "not there" could insert a
    // duplicate.
    QVERIFY(Exec(QStringLiteral("DROP TABLE tb_zo_parameter")));
    QVERIFY(Exec(QStringLiteral("DROP TABLE tb_zo_node")));
    // Each ignoreMessage accounts for one line. GetParameterID writes two, the general one and its
    // own with the arguments; GetNodeId writes only the general one.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ZoDataBase statement failed")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                         "^GetParameterID Sql Error -node_id: 5 -parName: \"ip\"")));
    QCOMPARE(zo->GetParameterID(5, QStringLiteral("ip")), ZoDataBase::QueryFailed);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ZoDataBase statement failed")));
    QCOMPARE(zo->GetNodeId(QStringLiteral("Dev"), 10, -1), ZoDataBase::QueryFailed);
}

void ZoDataBaseTest::connections()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    QCOMPARE(zo->GetConnectionId(1, 2), -1);
    zo->AddConnection(1, 2, 3);
    // Two devices have at most one connection, whichever of them is the start. This call and the
    // reversed one below change nothing, so the line type stays 3, as checked at the end.
    zo->AddConnection(1, 2, 4);
    zo->AddConnection(2, 1, 5);
    QCOMPARE(Count(QStringLiteral("tb_zo_device_connection")), 1);
    const int id = zo->GetConnectionId(2, 1);
    QVERIFY(id > 0);
    QCOMPARE(zo->GetConnectionId(1, 2), id);
    QCOMPARE(zo->GetConnectionId(1, 3), -1);

    // A connection of another user joins the devices too.
    QVERIFY(InsertConnection(7, 8, Other));
    // Adds no row because 7 and 8 are already joined, even though the row belongs to the other
    // user.
    zo->AddConnection(8, 7, 1);
    QCOMPARE(Count(QStringLiteral("tb_zo_device_connection")), 2);
    zo->AddConnection(2, 3, 6);

    QList<ZoConnectionRecord *> list;
    zo->LoadConnections(list);
    // The table now has three rows, but only the two of this user are loaded: the check for an
    // existing connection spans the users, the list does not.
    QCOMPARE(list.size(), 2);
    // The caller owns the loaded records, as with LoadDevices.
    std::unique_ptr<ZoConnectionRecord> first(list.at(0));
    std::unique_ptr<ZoConnectionRecord> second(list.at(1));
    QCOMPARE(first->id, id);
    QCOMPARE(first->start_device_id, 1);
    QCOMPARE(first->end_device_id, 2);
    QCOMPARE(first->line_type, 3);
    QCOMPARE(second->start_device_id, 2);
    QCOMPARE(second->end_device_id, 3);
    QCOMPARE(second->line_type, 6);
}

void ZoDataBaseTest::modelAndRealData()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    QString text = QStringLiteral("unchanged");
    // Having no stored model data is no error: the call returns true and leaves the text alone, so
    // callers should set a default first.
    QVERIFY(zo->GetModelData(QStringLiteral("SN-1"), text));
    QCOMPARE(text, QStringLiteral("unchanged"));

    QVERIFY(zo->SaveModelData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("m1")));
    // Saving again for the same serial replaces the row. The count of 2 below is "m2" and the row
    // of the other user.
    QVERIFY(zo->SaveModelData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("m2")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO tb_zo_mode_param (user_id, device_name, device_sncode, "
                                "model_data) VALUES (?, 'D1', 'SN-1', 'theirs')"),
                 {Other}));
    QCOMPARE(Count(QStringLiteral("tb_zo_mode_param")), 2);
    QVERIFY(zo->GetModelData(QStringLiteral("SN-1"), text));
    QCOMPARE(text, QStringLiteral("m2"));

    // Real data, unlike model data, is collected: each call adds a row, and GetRealData appends
    // them in that order to the list it is given.
    QVERIFY(zo->AddRealData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("r1")));
    QVERIFY(zo->AddRealData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("r2")));
    QVERIFY(zo->AddRealData(QStringLiteral("D2"), QStringLiteral("SN-2"), QStringLiteral("x")));
    QStringList real{QStringLiteral("before")};
    QVERIFY(zo->GetRealData(QStringLiteral("SN-1"), real));
    QCOMPARE(real, QStringList({QStringLiteral("before"), QStringLiteral("r1"), QStringLiteral("r2")}));

    QVERIFY(zo->DeleteRealData(QStringLiteral("SN-2")));
    QCOMPARE(Count(QStringLiteral("tb_zo_real_data")), 2);
    // Removes the real data and the model data of the device, but only this user's model row; the
    // one with "theirs" has the same serial and must remain.
    QVERIFY(zo->DeleteDeviceData(QStringLiteral("SN-1")));
    QCOMPARE(Count(QStringLiteral("tb_zo_real_data")), 0);
    QCOMPARE(Column(QStringLiteral("SELECT model_data FROM tb_zo_mode_param")),
             QStringList{QStringLiteral("theirs")});
}

void ZoDataBaseTest::modelDataKeptWhenInsertFails()
{
    ZoDataBase *zo = ZoDataBase::GetInstance();
    QVERIFY(zo->SaveModelData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("old")));
    // From here on the table refuses inserts, while reading and deleting still work. RAISE(ABORT)
    // undoes just the failing statement, so an old row deleted in an earlier statement would stay
    // gone unless the whole replacement is rolled back.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_model BEFORE INSERT ON tb_zo_mode_param "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ZoDataBase statement failed")));
    QVERIFY(!zo->SaveModelData(QStringLiteral("D1"), QStringLiteral("SN-1"), QStringLiteral("new")));
    // Starts out empty, so "old" can only have come from the table.
    QString text;
    QVERIFY(zo->GetModelData(QStringLiteral("SN-1"), text));
    QCOMPARE(text, QStringLiteral("old"));
}

void ZoDataBaseTest::sceneMetaData()
{
    // Only the two rows with "0" are expected back, and both of them although they are equal. "ab"
    // is included because SQLite's CAST to an integer would turn it into 0 and let it match
    // wrongly.
    for (const QString &userId : {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"),
                                  QStringLiteral("ab")}) {
        QVERIFY(Exec(QStringLiteral("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) "
                                    "VALUES (?, '1', ?)"),
                     {userId, QStringLiteral("device of ") + userId}));
        QVERIFY(Exec(QStringLiteral("INSERT INTO MapConnection (UserId, ProjectId, MetaData) "
                                    "VALUES (?, '1', ?)"),
                     {userId, QStringLiteral("line of ") + userId}));
    }
    ZoDataBase *zo = ZoDataBase::GetInstance();
    // The old entry has to disappear: these two getters replace the content of the list, whereas
    // GetRealData and GetChildNodeNames append to it.
    QStringList devices{QStringLiteral("stale")};
    zo->GetSceneDevices(devices);
    QCOMPARE(devices, QStringList({QStringLiteral("device of 0"), QStringLiteral("device of 0")}));
    QStringList lines{QStringLiteral("stale")};
    zo->GetMapConnections(lines);
    QCOMPARE(lines, QStringList({QStringLiteral("line of 0"), QStringLiteral("line of 0")}));
}

// The test class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT macro
// has to be included at the end of this same file.
QTEST_MAIN(ZoDataBaseTest)
#include "tst_zodatabase.moc"
