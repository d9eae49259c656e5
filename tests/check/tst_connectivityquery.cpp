/*
 * Runs connectivity queries against real scenes and checks the reply, the alarms and what the
 * scene keeps afterwards. The first tests fill a GraphicsScene with records by hand and look at
 * the path search alone: order of the paths, duplicates and the step limit. The others install a
 * network through CheckHarness and send calls and pings, with parameter checks or in topology
 * mode. The last ones cover refused queries, the change from one shown path to the next, and a
 * query during a self-check.
 */
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/model/ParamNode.h"
#include "tests/check/TestNetwork.h"
#include "tests/support/RecordBuilders.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tessaran;

using Cables = QList<QPair<int, int>>;
using Paths = QList<QList<int>>;
// The macro takes a single argument. The aliases keep the comma of QPair<int, int> out of it and
// let QTest carry both types as data columns.
Q_DECLARE_METATYPE(Cables)
Q_DECLARE_METATYPE(Paths)

namespace {

// Text that is not a JSON object becomes an empty object, whose is_connect reads as false and
// whose strings read as empty.
QJsonObject Reply(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Usable in two ways: handed to Install as a function, or called on a local network that a test
// wants to alter before installing it.
void BuildDispatch(TestNetwork &net)
{
    CheckNetworks::AddMobileCore(net);
    CheckNetworks::AddDispatch(net);
}

} // namespace

class tst_ConnectivityQuery : public QObject
{
    Q_OBJECT

private slots:
    void findPathsFollowsTheCables_data();
    void findPathsFollowsTheCables();
    void findPathsKeepsListedPaths();
    void searchStopsAtTheStepLimit();

    void callReplies_data();
    void callReplies();
    void successfulQueries_data();
    void successfulQueries();
    void callFailsOnUnregisteredConsole();
    void topologyModeCallKeepsCurrentPath();
    void pingAcrossTheRouter();
    void pingTargetKindsSearchAfresh_data();
    void pingTargetKindsSearchAfresh();
    void refusedQueries_data();
    void refusedQueries();
    void showPathResetsThePreviousPath();
    void queryKeepsAlarmsOfARunningSelfCheck();
};

void tst_ConnectivityQuery::findPathsFollowsTheCables_data()
{
    // Device ids are positions in types plus one, and searches start at device 1. In the first row
    // device 3 is a target in the middle of the chain: it yields a path and the search still goes
    // on to 4.
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<Cables>("cables");
    QTest::addColumn<Paths>("paths");
    // Device i has type "t1" when types[i-1] is 1 (the target), "t0" otherwise.
    QTest::newRow("chain passes through a target")
        << QList<int>{0, 0, 1, 1} << Cables{{1, 2}, {2, 3}, {3, 4}}
        << Paths{{1, 2, 3}, {1, 2, 3, 4}};
    // From device 1 the cable to 2 comes first in the list, so the long way 1, 2, 3 is found
    // before the direct 1, 3.
    QTest::newRow("triangle A-B, B-C, C-A")
        << QList<int>{0, 0, 1} << Cables{{1, 2}, {2, 3}, {3, 1}}
        << Paths{{1, 2, 3}, {1, 3}};
    // The same triangle with the cable 3-1 listed first gives the same two paths in the opposite
    // order: the result follows the cable list.
    QTest::newRow("triangle C-A, A-B, B-C")
        << QList<int>{0, 0, 1} << Cables{{3, 1}, {1, 2}, {2, 3}}
        << Paths{{1, 3}, {1, 2, 3}};
    // No device has id 0. The cable leading there gives no path and does not keep the search from
    // trying the next cable.
    QTest::newRow("cable to a device without record")
        << QList<int>{0, 1} << Cables{{1, 0}, {1, 2}} << Paths{{1, 2}};
    QTest::newRow("no cable") << QList<int>{0, 1} << Cables{} << Paths{};
}

void tst_ConnectivityQuery::findPathsFollowsTheCables()
{
    QFETCH(QList<int>, types);
    QFETCH(Cables, cables);
    QFETCH(Paths, paths);
    GraphicsScene scene(UserInfo_t(), QStringLiteral("light"), 0);
    for (int i = 0; i < types.size(); ++i) {
        DeviceRecord record;
        record.id = i + 1;
        record.device_type = QStringLiteral("t%1").arg(types.at(i));
        scene.deviceRecords.append(record);
    }
    for (const auto &cable : cables)
        scene.connectionRecords.append(RecordBuilders::Connection(cable.first, cable.second, 0));
    // The return value has to agree with the list: true exactly when a path is expected.
    QVERIFY(scene.SearchPath(1, QStringLiteral("t1")) == !paths.isEmpty());
    QCOMPARE(scene.foundPaths, paths);
    // The search must take its last entry off again, the start device included, or the next one
    // would begin with a stale path.
    QVERIFY(scene.pathStack.isEmpty());
}

void tst_ConnectivityQuery::findPathsKeepsListedPaths()
{
    GraphicsScene scene(UserInfo_t(), QStringLiteral("light"), 0);
    for (int i = 1; i <= 3; ++i) {
        DeviceRecord record;
        record.id = i;
        record.device_type = i == 3 ? QStringLiteral("kind_target") : QStringLiteral("kind_other");
        scene.deviceRecords.append(record);
    }
    for (const auto &cable : Cables{{1, 2}, {2, 3}})
        scene.connectionRecords.append(RecordBuilders::Connection(cable.first, cable.second, 0));
    // The key "target" is just a part of the type "kind_target": a type matches when it contains
    // the key.
    QVERIFY(scene.SearchPath(1, QStringLiteral("target")));
    // Searches again on top of the result of the first search. The path 1, 2, 3 is found a second
    // time and must not be listed twice.
    scene.BeginPathSearch(1);
    scene.FindPaths(1, QStringLiteral("target"));
    QCOMPARE(scene.foundPaths, (QList<QList<int>>{{1, 2, 3}}));
    QVERIFY(scene.pathStack.isEmpty());
}

void tst_ConnectivityQuery::searchStopsAtTheStepLimit()
{
    // A ladder: every rung doubles the simple paths from one end.
    GraphicsScene scene(UserInfo_t(), QStringLiteral("light"), 0);
    // Created before the search, since a spy records just the signals sent after it is set up.
    QSignalSpy lines(&scene, &GraphicsScene::SendStateMessage);
    // With 40 rungs there are 2^39 simple paths from device 1 to device 80, about 5.5 * 10^11: a
    // path may cross or go straight on at each rung, and the goal fixes the last choice. No search
    // can finish that, so the limit has to end it.
    const int rungs = 40;
    for (int i = 1; i <= 2 * rungs; ++i) {
        DeviceRecord record;
        record.id = i;
        record.device_type = QStringLiteral("device_03_hub");
        scene.deviceRecords.append(record);
    }
    auto cable = [&](int a, int b) { scene.connectionRecords.append(RecordBuilders::Connection(a, b, 0)); };
    // Rung i joins devices 2i+1 and 2i+2, and the rails lead on to the next rung. For i = 0 the
    // cables are 1-2, 1-3 and 2-4; the last rung has no rails, which makes 118 cables in all.
    for (int i = 0; i < rungs; ++i) {
        cable(2 * i + 1, 2 * i + 2);
        if (i + 1 < rungs) {
            cable(2 * i + 1, 2 * i + 3);
            cable(2 * i + 2, 2 * i + 4);
        }
    }
    // The last device, 80, becomes the single target, at the far end of the ladder from device 1.
    scene.deviceRecords.last().device_type = QStringLiteral("server_02_net");
    // The result is not checked, because the limit may be hit before or after a first path is
    // found. The loop below holds for an empty list as well.
    scene.SearchPath(1, QStringLiteral("server_02_net"));
    QVERIFY(scene.pathStack.isEmpty());
    // Stopping is reported once, not once for each level of the recursion that is left.
    QCOMPARE(lines.count(), 1);
    QVERIFY(lines.at(0).at(0).toString().contains(QString::number(GraphicsScene::SearchStepLimit)));
    for (const QList<int> &path : scene.foundPaths) {
        QCOMPARE(path.first(), 1);
        QCOMPARE(path.last(), 2 * rungs);
    }
}

// A call from a cab radio to a number: the whole reply, the alarms and the path shown.
void tst_ConnectivityQuery::callReplies_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("endSn");
    QTest::addColumn<QString>("startParam");
    QTest::addColumn<QStringList>("alarms");

    QTest::newRow("console number") << "2001" << "SN-DD1" << "13900000001" << QStringList();
    // The empty serial number marks the row that fails; callReplies derives connected from it. The
    // start parameter of a failed call is empty too.
    QTest::newRow("unknown number")
        << "7777" << QString() << QString()
        << QStringList{QStringLiteral("终端设备间链路工作参数不匹配"),
                       QStringLiteral("该设备所拨打的电话号码可能不存在或不正确以及链路不合理等"),
                       QStringLiteral("不存在与该设备连通的电话或手机")};
}

void tst_ConnectivityQuery::callReplies()
{
    QFETCH(QString, number);
    QFETCH(QString, endSn);
    QFETCH(QString, startParam);
    QFETCH(QStringList, alarms);
    const bool connected = !endSn.isEmpty();
    CheckHarness harness;
    QVERIFY(harness.Install(BuildDispatch));
    const QString reply = harness.Query(QStringLiteral("call:tel"), QStringLiteral("SN-CIR1"), number);
    // The reply is compared as text, so the order of the keys, the compact form and the empty
    // bak_up are fixed as well as the values.
    QCOMPARE(reply, QStringLiteral("{\"bak_up\":\"\",\"connection_type\":\"call:tel\",\"end_SN\":\"%1\","
                                   "\"is_connect\":%2,\"start_SN\":\"SN-CIR1\",\"start_param\":\"%3\","
                                   "\"time\":\"2024-05-06 07:08:09\"}")
                        .arg(endSn, connected ? QStringLiteral("true") : QStringLiteral("false"), startParam));
    QCOMPARE(harness.AlarmTexts(), alarms);
    GraphicsScene *scene = harness.Scene();
    QCOMPARE(bool(scene->pathShown), connected);
    QCOMPARE(bool(scene->lastQuery.result), connected);
    // The kind follows the type of the query and is set for a failed one too: here 1 for call:tel.
    // The table of successful queries has 2 for call:mob and 3 for pings.
    QCOMPARE(scene->lastQuery.kind, 1);
    if (!connected)
        return;
    QCOMPARE(scene->lastQuery.firstText, number);
    // Seven devices in a row are joined by six lines, and the 24 points come to four for each
    // line.
    QCOMPARE(scene->currentPath.size(), 7);
    QCOMPARE(scene->currentPath.first(), harness.DeviceId(QStringLiteral("SN-CIR1")));
    QCOMPARE(scene->currentPath.last(), harness.DeviceId(endSn));
    QCOMPARE(scene->pathLines.size(), 6);
    QCOMPARE(scene->pathPoints.size(), 24);
    QVERIFY(scene->blinkTimer->isActive());
    QCOMPARE(scene->lastQuery.secondText, number);
    QVERIFY(harness.StatusLines().contains(QStringLiteral(" 设备 SN-CIR1 与 SN-DD1 连接且参数匹配！")));
}

// Queries that succeed: the reply's values and what the scene keeps of the query.
void tst_ConnectivityQuery::successfulQueries_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("startSn");
    QTest::addColumn<QString>("endParam");
    QTest::addColumn<QString>("bakUp");
    QTest::addColumn<QString>("endSn");
    QTest::addColumn<QString>("startParam");
    QTest::addColumn<QString>("replyBakUp");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("attempts");
    // Serial numbers of the current path; not compared when empty.
    QTest::addColumn<QStringList>("path");

    // These values index the list of builder functions in successfulQueries, so both have to keep
    // the same order.
    const int dispatch = 0;
    const int mobileCore = 1;
    const int ip = 2;
    QTest::newRow("console calls a cab radio")
        << dispatch << "call:mob" << "SN-DD1" << "13900000002" << QString() << "SN-CIR2" << "2001" << QString() << 2 << 1
        << QStringList();
    // The short way over SN-GSM1 is enough for two cab radios. This row also compares the path, to
    // show that no core network lies on it.
    QTest::newRow("cab radios without a core network on the path")
        << mobileCore << "call:mob" << "SN-CIR2" << "13900000001" << QString() << "SN-CIR1" << "13900000002" << QString()
        << 2 << 1 << QStringList{"SN-CIR2", "SN-GSM1", "SN-CIR1"};
    // A cab radio is dialled with call:tel. The first kind of target does not have the number, the
    // second does, so two attempts are counted while the kind of the query stays 1.
    QTest::newRow("second kind of a call")
        << dispatch << "call:tel" << "SN-DD1" << "13900000001" << QString() << "SN-CIR1" << "2001" << QString() << 1 << 2
        << QStringList();
    // The address belongs to a server, not a terminal. The "x" sent along does not come back:
    // bak_up is empty in the reply, unlike in the conference row below.
    QTest::newRow("ping of a server after the terminal kinds")
        << ip << "ping:pc-pc" << "SN-PC1" << "192.168.2.20" << "x" << "SN-V1" << "192.168.1.10" << QString() << 3 << 0
        << QStringList();
    // The target is given by the name 8002 instead of an address, and start_param is then the
    // caller's own name, 8001.
    QTest::newRow("conference by user name")
        << ip << "ping:pc-pc" << "SN-PAD1" << "8002" << "meet" << "SN-PAD2" << "8001" << "meet" << 3 << 0 << QStringList();
    // Pinging oneself succeeds, with the same device as start and end.
    QTest::newRow("ping of the own address")
        << ip << "ping:pc-pc" << "SN-PC1" << "192.168.1.10" << QString() << "SN-PC1" << "192.168.1.10" << QString() << 3 << 0
        << QStringList();
}

void tst_ConnectivityQuery::successfulQueries()
{
    QFETCH(int, network);
    QFETCH(QString, type);
    QFETCH(QString, startSn);
    QFETCH(QString, endParam);
    QFETCH(QString, bakUp);
    QFETCH(QString, endSn);
    QFETCH(QString, startParam);
    QFETCH(QString, replyBakUp);
    QFETCH(int, kind);
    QFETCH(int, attempts);
    QFETCH(QStringList, path);
    // The order is that of dispatch, mobileCore and ip in the data function: 0, 1, 2.
    const QList<std::function<void(TestNetwork &)>> networks{BuildDispatch, CheckNetworks::AddMobileCore,
                                                             CheckNetworks::AddIpNetwork};
    CheckHarness harness;
    QVERIFY(harness.Install(networks.at(network)));
    const QJsonObject reply = Reply(harness.Query(type, startSn, endParam, bakUp));
    QVERIFY(reply.value(QStringLiteral("is_connect")).toBool());
    QCOMPARE(reply.value(QStringLiteral("end_SN")).toString(), endSn);
    QCOMPARE(reply.value(QStringLiteral("start_param")).toString(), startParam);
    QCOMPARE(reply.value(QStringLiteral("bak_up")).toString(), replyBakUp);
    // A successful query leaves no alarm at all. That includes the row with two attempts, where
    // the first one finds nothing.
    QCOMPARE(harness.AlarmTexts(), QStringList());
    GraphicsScene *scene = harness.Scene();
    QCOMPARE(scene->lastQuery.kind, kind);
    // Counts the kinds of target tried for a call; the ping rows expect 0.
    QCOMPARE(scene->callAttempt, attempts);
    if (!path.isEmpty()) {
        QList<int> ids;
        for (const QString &sn : qAsConst(path))
            ids.append(harness.DeviceId(sn));
        QCOMPARE(scene->currentPath, ids);
    }
}

void tst_ConnectivityQuery::callFailsOnUnregisteredConsole()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    BuildDispatch(net);
    // SN-MDS1 now lists SN-OTHER as its sub system and no longer SN-MDSSUB1, over which the
    // console SN-DD1 is reached. The cables stay as they were, so the call can fail on parameters
    // alone.
    net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("分调度集.0"), QStringLiteral("对端SN码"), QStringLiteral("SN-OTHER"));
    QVERIFY(harness.Install(net));
    const QJsonObject reply =
        Reply(harness.Query(QStringLiteral("call:tel"), QStringLiteral("SN-CIR1"), QStringLiteral("2001")));
    QVERIFY(!reply.value(QStringLiteral("is_connect")).toBool());
    // Looks for three alarms and lets others stand beside them: the missing list entry, the
    // console that is not registered and the general mismatch.
    const QStringList alarms = harness.AlarmTexts();
    QVERIFY(alarms.contains(QStringLiteral("MDS1的分调度集中没有MDSSUB1的SN码(提示：如果不是对应MDSSUB1的管理设备，该告警可忽略)")));
    QVERIFY(alarms.contains(QStringLiteral("设备 %1: DD1 注册到MDS等网络设备失败或链路不存在相关设备")
                                .arg(harness.DeviceId(QStringLiteral("SN-DD1")))));
    QVERIFY(alarms.contains(QStringLiteral("终端设备间链路工作参数不匹配")));
}

void tst_ConnectivityQuery::topologyModeCallKeepsCurrentPath()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    BuildDispatch(net);
    // The same change that makes callFailsOnUnregisteredConsole fail. In topology mode the
    // registration does not count, so the call must succeed.
    net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("分调度集.0"), QStringLiteral("对端SN码"), QStringLiteral("SN-OTHER"));
    QVERIFY(harness.Install(net));
    harness.Scene()->SetCheckMode(false);
    // A marker that no search would produce; a successful call in this mode must leave it alone.
    harness.Scene()->currentPath = {42};
    const QJsonObject reply =
        Reply(harness.Query(QStringLiteral("call:tel"), QStringLiteral("SN-CIR1"), QStringLiteral("2001")));
    QVERIFY(reply.value(QStringLiteral("is_connect")).toBool());
    QCOMPARE(harness.Scene()->currentPath, QList<int>{42});
    QVERIFY(harness.StatusLines().contains(QStringLiteral("拓扑模式: 设备 SN-CIR1 与 SN-DD1 连通！")));
}

void tst_ConnectivityQuery::pingAcrossTheRouter()
{
    CheckHarness harness;
    QVERIFY(harness.Install(CheckNetworks::AddIpNetwork));
    const QString reply = harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("192.168.2.10"),
                                        QStringLiteral("net"));
    // start_param is the caller's own address in the first subnet, not the pinged one, and the
    // "net" sent along comes back in bak_up.
    QCOMPARE(reply, QStringLiteral("{\"bak_up\":\"net\",\"connection_type\":\"ping:pc-pc\",\"end_SN\":\"SN-PC2\","
                                   "\"is_connect\":true,\"start_SN\":\"SN-PC1\",\"start_param\":\"192.168.1.10\","
                                   "\"time\":\"2024-05-06 07:08:09\"}"));
    QCOMPARE(harness.Scene()->lastQuery.kind, 3);
    QCOMPARE(harness.Scene()->lastQuery.firstText, QStringLiteral("192.168.2.10"));
    // Five devices from PC to PC. showPathResetsThePreviousPath sends the same ping and counts the
    // four lines between them.
    QCOMPARE(harness.Scene()->currentPath.size(), 5);
}

// Every target kind searches afresh: a PC on a switch pings a monitoring server on the same
// switch, once alone and once with a second switch and server cabled behind the first. The
// kinds tried before end their searches at different devices, which must not matter.
void tst_ConnectivityQuery::pingTargetKindsSearchAfresh_data()
{
    QTest::addColumn<bool>("secondSwitch");
    QTest::newRow("one switch") << false;
    QTest::newRow("a second switch behind it") << true;
}

void tst_ConnectivityQuery::pingTargetKindsSearchAfresh()
{
    QFETCH(bool, secondSwitch);
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    const TestNetwork::Port nic = TestNetwork::NicPort();
    // Writes to port FE0 of 网卡0, the port that NicPort() names by default, so address and cable
    // end belong together.
    auto address = [&net](const QString &sn, const QString &ip) {
        net.Set(sn, QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), ip);
    };
    net.AddDevice(QStringLiteral("terminal_03_pc"), QStringLiteral("PC1"), QStringLiteral("SN-PC1"));
    net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB1"), QStringLiteral("SN-HUB1"));
    net.AddDevice(QStringLiteral("server_02_net"), QStringLiteral("NET1"), QStringLiteral("SN-NET1"));
    address(QStringLiteral("SN-PC1"), QStringLiteral("10.0.0.1"));
    address(QStringLiteral("SN-NET1"), QStringLiteral("10.0.0.2"));
    net.AddCable(3, QStringLiteral("SN-PC1"), nic, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(2), QStringLiteral("SN-NET1"), nic);
    if (secondSwitch) {
        net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB2"), QStringLiteral("SN-HUB2"));
        net.AddDevice(QStringLiteral("server_02_net"), QStringLiteral("NET2"), QStringLiteral("SN-NET2"));
        address(QStringLiteral("SN-NET2"), QStringLiteral("10.0.0.3"));
        net.AddCable(3, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(3), QStringLiteral("SN-HUB2"), TestNetwork::HubPort(1));
        net.AddCable(3, QStringLiteral("SN-HUB2"), TestNetwork::HubPort(2), QStringLiteral("SN-NET2"), nic);
    }
    QVERIFY(harness.Install(net));
    // The devices have little more than an address, so the test runs without parameter checks and
    // looks just at which target is found.
    harness.Scene()->SetCheckMode(false);
    const QJsonObject reply =
        Reply(harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("10.0.0.2")));
    QVERIFY(reply.value(QStringLiteral("is_connect")).toBool());
    QCOMPARE(reply.value(QStringLiteral("end_SN")).toString(), QStringLiteral("SN-NET1"));
    QVERIFY(harness.StatusLines().contains(QStringLiteral("拓扑模式: 设备 SN-PC1 与 SN-NET1 连通！")));
}

void tst_ConnectivityQuery::refusedQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("alarms");
    // Text that cannot be parsed has no type and no start device, so the alarm shows an empty type
    // and id 0.
    QTest::newRow("not JSON") << QStringLiteral("call:tel time")
                              << QStringList{QStringLiteral("查询类型: 起始设备：0 为非法查询信息")};
    // %ID% stands for the id of SN-PC1, which exists once the network is installed; refusedQueries
    // fills it in.
    QTest::newRow("unknown kind")
        << QStringLiteral("{\"connection_type\":\"video\",\"start_SN\":\"SN-PC1\",\"end_param\":\"1\",\"time\":\"t\"}")
        << QStringList{QStringLiteral("查询类型:video 起始设备：%ID% 为非法查询信息")};
    // The address is a valid one here, so the unknown start device alone is the reason for the
    // refusal. It appears as 0 in the alarm.
    QTest::newRow("no start device")
        << QStringLiteral("{\"connection_type\":\"ping:pc-pc\",\"start_SN\":\"SN-NONE\",\"end_param\":\"192.168.2.10\",\"time\":\"t\"}")
        << QStringList{QStringLiteral("查询类型:ping:pc-pc 起始设备：0 为非法查询信息")};
    QTest::newRow("empty end_param")
        << QStringLiteral("{\"connection_type\":\"ping:pc-pc\",\"start_SN\":\"SN-PC1\",\"end_param\":\"\",\"time\":\"t\"}")
        << QStringList{QStringLiteral("查询类型:ping:pc-pc 起始设备：%ID% 为非法查询信息")};
}

void tst_ConnectivityQuery::refusedQueries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, alarms);
    CheckHarness harness;
    QVERIFY(harness.Install(CheckNetworks::AddIpNetwork));
    // The text goes to the scene directly, because the harness's Query takes separate values and
    // could not send broken JSON.
    const QJsonObject reply = Reply(harness.Scene()->ConnectionQuery(query));
    QVERIFY(!reply.value(QStringLiteral("is_connect")).toBool());
    QCOMPARE(reply.value(QStringLiteral("end_SN")).toString(), QString());
    QCOMPARE(reply.value(QStringLiteral("start_param")).toString(), QString());
    // Rows whose alarm shows 0 have no placeholder and pass through unchanged.
    alarms.replaceInStrings(QStringLiteral("%ID%"), QString::number(harness.DeviceId(QStringLiteral("SN-PC1"))));
    QCOMPARE(harness.AlarmTexts(), alarms);
    QVERIFY(!harness.Scene()->pathShown);
}

void tst_ConnectivityQuery::showPathResetsThePreviousPath()
{
    CheckHarness harness;
    QVERIFY(harness.Install(CheckNetworks::AddIpNetwork));
    GraphicsScene *scene = harness.Scene();
    QVERIFY(Reply(harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("192.168.2.10")))
                .value(QStringLiteral("is_connect"))
                .toBool());
    const QList<GraphicsItemLine *> first = scene->pathLines;
    // The first ping lights four lines and the second, between the two pads, two. The second
    // result must replace the first, not add to it.
    QCOMPARE(first.size(), 4);
    QVERIFY(Reply(harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PAD1"), QStringLiteral("8002"),
                                QStringLiteral("meet")))
                .value(QStringLiteral("is_connect"))
                .toBool());
    QCOMPARE(scene->pathLines.size(), 2);
    // Goes through the lines of the whole scene, so a line of the first path that is not part of
    // the second must be back in the steady state.
    for (GraphicsItemLine *line : scene->lineItems) {
        const int expected = scene->pathLines.contains(line) ? GraphicsItemLine::StateBlinking : GraphicsItemLine::StateSteady;
        QCOMPARE(line->state, expected);
    }
}

void tst_ConnectivityQuery::queryKeepsAlarmsOfARunningSelfCheck()
{
    CheckHarness harness;
    QVERIFY(harness.Install(CheckNetworks::AddIpNetwork));
    GraphicsScene *scene = harness.Scene();
    WarningInformationWidget *alarms = WarningInformationWidget::GetInstance();
    QSignalSpy done(scene, &GraphicsScene::SwitchControl);
    {
        // Holding the lock for the whole block keeps the self-check from finishing before the
        // query is made. The query itself has to succeed while this thread holds it.
        QMutexLocker searches(&scene->searchLock);
        scene->StartSelfCheck();
        alarms->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("before the run"));
        // Starting a run clears the old alarms, but not at once: this waits, with events being
        // processed, until the entry added after StartSelfCheck is gone.
        QTRY_COMPARE(alarms->WarningCount(), 0);
        // Gives the start of the run time to settle, so that the next alarm is not caught by its
        // clearing.
        QTest::qWait(200);
        alarms->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("during the run"));
        QVERIFY(scene->IsSelfCheckRunning());
        QVERIFY(Reply(harness.Query(QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("192.168.2.10")))
                    .value(QStringLiteral("is_connect"))
                    .toBool());
        // A query may clear alarms before it starts, but not while a self-check is collecting its
        // own.
        QVERIFY(harness.AlarmTexts().contains(QStringLiteral("during the run")));
    }
    // Waited for after the block, when the lock is free again; waiting inside it would hold up the
    // run that is to send the signal.
    QVERIFY(done.wait(30000));
    QVERIFY(!scene->IsSelfCheckRunning());
}

QTEST_MAIN(tst_ConnectivityQuery)
#include "tst_connectivityquery.moc"
