/*
 * Runs the self-check on small networks, sound or with a planted fault, and compares alarms,
 * status lines, cable validity and camera states with the expected ones. A Build function fills a
 * TestNetwork, and With puts a fault on top of a base network; the _data methods store such
 * functions in rows, and the test methods fetch them and hand them to CheckHarness. Faults go into
 * the TestNetwork before Install, or afterwards straight into the parameter trees of the scene's
 * devices. The check mode is set before RunSelfCheck wherever a test depends on it.
 */
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/model/ParamNode.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace tessaran;

using Build = std::function<void(TestNetwork &)>;
// QtTest keeps column values by their meta type, so addColumn<Build> and QFETCH need this
// declaration. It has to stand outside any namespace, which is why Build is declared here and not
// among the helpers below.
Q_DECLARE_METATYPE(Build)

namespace {

// The closing alarm of a run in which a terminal failed; it stands last in each expected list that
// has it.
const QString Summary = QStringLiteral("存在终端设备注册失败！");
// The two path failures stand between the alarm for the fault itself and Summary. They mean that
// registration went through but the parameters along the path did not match.
const QString PadPathFailure = QStringLiteral("自检中手机/CIR注册成功后链路设备参数匹配失败！");
const QString CameraPathFailure = QStringLiteral("自检中摄像头链路设备参数匹配失败！");

// This and the next four helpers return a function, not a network, so a data row holds only the
// recipe and each test fills a TestNetwork of its own.
Build Mobile()
{
    return [](TestNetwork &net) { CheckNetworks::AddMobileCore(net); };
}

Build Dispatch()
{
    // The mobile core comes first, since the dispatch part is joined to it.
    return [](TestNetwork &net) {
        CheckNetworks::AddMobileCore(net);
        CheckNetworks::AddDispatch(net);
    };
}

Build Ip()
{
    return [](TestNetwork &net) { CheckNetworks::AddIpNetwork(net); };
}

Build Epon()
{
    return [](TestNetwork &net) { CheckNetworks::AddEponNetwork(net); };
}

Build Sdh()
{
    return [](TestNetwork &net) { CheckNetworks::AddSdhRing(net); };
}

// Runs base before fault, because the fault edits devices and cables that base has added. Both are
// captured by value: the arguments are mostly temporaries of a data row and are gone by the time
// the returned function runs.
Build With(const Build &base, const Build &fault)
{
    return [base, fault](TestNetwork &net) {
        base(net);
        fault(net);
    };
}

} // namespace

// Methods with the suffix _data fill the rows for the test of the same name, which QtTest then
// runs once per row with a harness created inside the test.
class tst_SelfCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanNetworksPass_data();
    void cleanNetworksPass();
    void singleFaults_data();
    void singleFaults();
    void boardFailureSkipsTerminalChecks();
    void checkModeDecidesCableValidity_data();
    void checkModeDecidesCableValidity();
    void cameraStates_data();
    void cameraStates();
    void cameraPathFailureLeavesCameraStatesEmpty();
    void consoleRefusedByCabledSubServer();
    void refusalOnManyPathsIsOneStatusLine();
    void serialNumberIsRefreshedInTheTrees();
    void renamedPadIsNoDuplicateInTheNextRun();
    void emptySceneRegistersEverything();
};

void tst_SelfCheck::cleanNetworksPass_data()
{
    QTest::addColumn<Build>("build");
    QTest::newRow("mobile core") << Mobile();
    QTest::newRow("dispatch joined to the mobile core") << Dispatch();
    QTest::newRow("ip network") << Ip();
    QTest::newRow("epon network") << Epon();
    QTest::newRow("sdh ring") << Sdh();
}

void tst_SelfCheck::cleanNetworksPass()
{
    QFETCH(Build, build);
    CheckHarness harness;
    QVERIFY(harness.Install(build));
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), QStringList());
    // An empty alarm list alone would also fit a run that stopped early; this line shows that the
    // terminal registration was reached and passed.
    QVERIFY(harness.StatusLines().contains(QStringLiteral("终端注册成功！")));
    for (GraphicsItemLine *line : harness.Scene()->lineItems)
        QVERIFY(line->valid);
}

void tst_SelfCheck::singleFaults_data()
{
    QTest::addColumn<Build>("build");
    // The complete alarm list in order, so a missing, additional or moved alarm fails the row.
    QTest::addColumn<QStringList>("alarms");

    // The new number is changed on the CIR side only. The list shows the usual build-up for a
    // refused terminal: the parameter that differs, the pair that does not match, then Summary.
    QTest::newRow("wrong ISDN")
        << With(Mobile(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-CIR1"), QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户ISDN号"),
                       QStringLiteral("13900000009"));
           })
        << QStringList{QStringLiteral("设备CIR1的用户ISDN号 - 设备EPC1的用户ISDN不匹配!！(提示：通讯路径上如有与设备CIR1匹配的中心管理设备则可忽略告警)"),
                       QStringLiteral("设备CIR1与EPC1注册参数不匹配!"), Summary};
    // Only one alarm and no Summary: a sub dispatcher missing from the set is reported without
    // counting as a failed terminal.
    QTest::newRow("missing serial in the sub dispatch set")
        << With(Dispatch(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("分调度集.0"), QStringLiteral("对端SN码"),
                       QStringLiteral("SN-OTHER"));
           })
        << QStringList{QStringLiteral("MDS1的分调度集中没有MDSSUB1的SN码(提示：如果不是对应MDSSUB1的管理设备，该告警可忽略)")};
    // Both port numbers of one link entry are set, local 36412 and peer 36413, and the alarm names
    // LTE1 and EPC1 as a pair. The logic-layer alarm follows, again without Summary.
    QTest::newRow("swapped SCTP ports")
        << With(Mobile(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-LTE1"), QStringLiteral("局向配置.0"), QStringLiteral("本端SCTP端口号"),
                       QStringLiteral("36412"));
               net.Set(QStringLiteral("SN-LTE1"), QStringLiteral("局向配置.0"), QStringLiteral("对端SCTP端口号"),
                       QStringLiteral("36413"));
           })
        << QStringList{QStringLiteral("本端LTE1和对端EPC1的IP信令/SCTP端口号不一致"),
                       QStringLiteral("LTE1和EPC1逻辑层不通(提示：若两设备无关联可忽略该告警)")};
    // The port now lets through only 10 and 30. The hub is compared with itself, its VLAN
    // configuration against its port FE4, and the failure then counts for the path of the
    // conference terminal.
    QTest::newRow("VLAN not allowed")
        << With(Ip(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-HUB1"), QStringLiteral("硬件配置.HUB0.FE4"), QStringLiteral("接口允许通过VLAN"),
                       QStringLiteral("10;30"));
           })
        << QStringList{QStringLiteral("设备HUB1 的VLAN配置与自身HUB0端口FE4的VLAN不匹配！"), PadPathFailure, Summary};
    // Only the port on EPON1 is changed, and the alarm quotes both ends of the cable with their
    // full parameter paths.
    QTest::newRow("PON type mismatch")
        << With(Epon(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-EPON1"), QStringLiteral("硬件配置.0.PON1"), QStringLiteral("PON口类型"),
                       QStringLiteral("GPON"));
           })
        << QStringList{QStringLiteral("ONU1-terminal_04_onu.设备信息的PON口类型 和 EPON1-device_07_epon.硬件配置.0.PON1中的PON口类型 不匹配"),
                       CameraPathFailure, Summary};
    // The zero mask is set on the camera and also in the server's entry for it. The two still
    // agree, so no registration alarm is expected and the fault shows only when the devices of the
    // path are compared by network segment.
    QTest::newRow("zero mask on a camera")
        << With(Epon(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-CAM1"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("子网掩码"),
                       QStringLiteral("0.0.0.0"));
               net.Set(QStringLiteral("SN-NET1"), QStringLiteral("添加监控.0"), QStringLiteral("子网掩码"),
                       QStringLiteral("0.0.0.0"));
           })
        << QStringList{QStringLiteral("路径中有不在同一个网段的设备"), CameraPathFailure, Summary};
    // The fault is in static route 1 of R1, and the expected alarm ties it to port FE1 of the same
    // router.
    QTest::newRow("wrong next hop")
        << With(Ip(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-R1"), QStringLiteral("路由协议.静态路由.1"), QStringLiteral("下一跳地址"),
                       QStringLiteral("192.168.2.254"));
           })
        << QStringList{QStringLiteral("R1 下一跳地址与 R1 中端口FE1 ip不匹配"), PadPathFailure, Summary};
    // The wrong gateway belongs to the server V1 and not to a pad, yet it is the path of the pad
    // that fails.
    QTest::newRow("wrong gateway")
        << With(Ip(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-V1"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("网关"),
                       QStringLiteral("192.168.2.254"));
           })
        << QStringList{QStringLiteral("设备V1 网关设置不正确，请检查该设备的 FE0 端口是否正确"), PadPathFailure, Summary};
    // This fault is in the cable and not in a parameter: CablePort gives access to the OSN2 end of
    // the cable to NET2, and the whole port is replaced by one on slot 3 of type E1 port1.
    QTest::newRow("E1 exit on an OSN")
        << With(Sdh(), [](TestNetwork &net) {
               *net.CablePort(QStringLiteral("SN-OSN2"), QStringLiteral("SN-NET2")) =
                   TestNetwork::Port{QStringLiteral("PD1"), 3, QStringLiteral("E1 port1"), QStringLiteral("E1 port")};
           })
        << QStringList{QStringLiteral("请注意！设备 OSN2 槽号 3 端口类型 E1 port1 不符2"), CameraPathFailure, Summary};
    // Removing one node brings three alarms: slot 2 is missing, its board type reads as empty
    // against the cabled LUU, and port Uu0 is gone. Nodes count from 0 and slots from 1, so node 1
    // is slot 2. No Summary follows, as the terminal checks are not reached.
    QTest::newRow("missing board slot")
        << With(Mobile(), [](TestNetwork &net) { net.Remove(QStringLiteral("SN-LTE1"), QStringLiteral("硬件配置.1")); })
        << QStringList{QStringLiteral("设备LTE1 缺少槽位号为2的板卡,请在设备菜单参数配置.硬件配置中添加相关硬件信息! "),
                       QStringLiteral("设备LTE1 板卡类型[]与前端安装板卡类型[LUU]不一致 "),
                       QStringLiteral("设备LTE1[ Uu0] 端口不存在 ")};
    // PAD2 and its room entry on V1 both get 8001, so the two agree with each other and the
    // refusal comes from the name being used twice.
    QTest::newRow("duplicate pad user names")
        << With(Ip(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-PAD2"), QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"),
                       QStringLiteral("8001"));
               net.Set(QStringLiteral("SN-V1"), QStringLiteral("添加会场.1"), QStringLiteral("呼叫地址"),
                       QStringLiteral("8001"));
           })
        << QStringList{QStringLiteral("设备:PAD2认证用户名重复"), QStringLiteral("设备PAD2与V1注册参数不匹配!"), Summary};
    // The GK address of PAD1 no longer equals the address of V1; the pair is refused and Summary
    // closes the list.
    QTest::newRow("wrong GK address")
        << With(Ip(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-PAD1"), QStringLiteral("GK参数设置"), QStringLiteral("GK地址"),
                       QStringLiteral("192.168.2.99"));
           })
        << QStringList{QStringLiteral("设备:PAD1的GK参数配置中的GK地址与设备:V1 ip地址不一致(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"),
                       QStringLiteral("设备PAD1与V1注册参数不匹配!"), Summary};
}

void tst_SelfCheck::singleFaults()
{
    QFETCH(Build, build);
    QFETCH(QStringList, alarms);
    CheckHarness harness;
    QVERIFY(harness.Install(build));
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), alarms);
}

// Plants two faults, a missing board and a wrong CIR number, and expects no trace of the second: a
// failed board check ends the run before terminals are looked at.
void tst_SelfCheck::boardFailureSkipsTerminalChecks()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    CheckNetworks::AddMobileCore(net);
    net.Remove(QStringLiteral("SN-LTE1"), QStringLiteral("硬件配置.1"));
    net.Set(QStringLiteral("SN-CIR1"), QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户ISDN号"), QStringLiteral("1"));
    QVERIFY(harness.Install(net));
    QVERIFY(harness.RunSelfCheck());
    // Neither the terminal registration nor the system self-check may have written a status line.
    for (const QString &line : harness.StatusLines()) {
        QVERIFY(!line.contains(QStringLiteral("终端注册")));
        QVERIFY(!line.contains(QStringLiteral("系统自检")));
    }
    // The wrong number would raise an alarm naming CIR1 if the terminal checks had run.
    for (const QString &text : harness.AlarmTexts())
        QVERIFY(!text.contains(QStringLiteral("CIR1")));
    // Without this the loop below would also pass on a scene that has no cables.
    QVERIFY(!harness.Scene()->lineItems.isEmpty());
    for (GraphicsItemLine *line : harness.Scene()->lineItems)
        QVERIFY(line->valid);
}

// A mobile core whose base station has the wrong network code: the whole-network mode
// alarms and marks the refused cable invalid, the topology mode validates every cable.
void tst_SelfCheck::checkModeDecidesCableValidity_data()
{
    QTest::addColumn<bool>("networkMode");
    QTest::addColumn<QStringList>("alarms");
    // Expected validity of the one cable between LTE1 and EPC1; all other cables must be valid in
    // both modes.
    QTest::addColumn<bool>("refusedCableValid");

    QTest::newRow("topology mode") << false << QStringList() << true;
    QTest::newRow("network mode") << true
                                  << QStringList{QStringLiteral("LTE1 和 EPC1之间移动国家/网络码不一致"),
                                                 QStringLiteral("LTE1和EPC1逻辑层不通(提示：若两设备无关联可忽略该告警)")}
                                  << false;
}

void tst_SelfCheck::checkModeDecidesCableValidity()
{
    QFETCH(bool, networkMode);
    QFETCH(QStringList, alarms);
    QFETCH(bool, refusedCableValid);
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    CheckNetworks::AddMobileCore(net);
    net.Set(QStringLiteral("SN-LTE1"), QStringLiteral("本局信息"), QStringLiteral("移动网络码"), QStringLiteral("99"));
    QVERIFY(harness.Install(net));
    harness.Scene()->SetCheckMode(networkMode);
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), alarms);
    const int lte = harness.DeviceId(QStringLiteral("SN-LTE1"));
    const int epc = harness.DeviceId(QStringLiteral("SN-EPC1"));
    // Counts the cables that matched, so the loop cannot pass without having met the refused one.
    int refusedCables = 0;
    for (GraphicsItemLine *line : harness.Scene()->lineItems) {
        // The match depends on direction: LTE1 has to be at endA and EPC1 at endB. A cable stored
        // the other way round would leave the count at 0.
        const bool refused = line->endA->Record().id == lte && line->endB->Record().id == epc;
        refusedCables += refused ? 1 : 0;
        // For any other cable the expected value is true. For the refused one it is the row's
        // value, so false in network mode and true in topology mode.
        QCOMPARE(bool(line->valid), !refused || refusedCableValid);
    }
    QCOMPARE(refusedCables, 1);
}

// The camera states a self-check leaves for Brannock: "SN,1;" for a registered camera, "SN,0;"
// for one refused by its server or without a path to one.
void tst_SelfCheck::cameraStates_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<bool>("networkMode");
    QTest::addColumn<QString>("states");
    // An alarm of the run; no alarm at all when empty.
    QTest::addColumn<QString>("alarm");

    QTest::newRow("passing run") << Epon() << true << "SN-CAM1,1;SN-CAM2,1;" << QString();
    // The server's entry 0 now names SN-X, so CAM1 is unknown to it and gets 0. CAM2 has an entry
    // of its own and keeps 1: one refused camera does not affect the next.
    QTest::newRow("camera refused by its server")
        << With(Epon(), [](TestNetwork &net) {
               net.Set(QStringLiteral("SN-NET1"), QStringLiteral("添加监控.0"), QStringLiteral("监控SN码"),
                       QStringLiteral("SN-X"));
           })
        << true << "SN-CAM1,0;SN-CAM2,1;" << "设备CAM1与NET1注册参数不匹配!";
    // CAM9 gets no cable. It is reported as 0 although the run, here in topology mode, raises no
    // alarm.
    QTest::newRow("camera without a path to a server")
        << With(Epon(), [](TestNetwork &net) {
               net.AddDevice(QStringLiteral("terminal_07_camweb"), QStringLiteral("CAM9"), QStringLiteral("SN-CAM9"));
           })
        << false << "SN-CAM1,1;SN-CAM2,1;SN-CAM9,0;" << QString();
}

void tst_SelfCheck::cameraStates()
{
    QFETCH(Build, build);
    QFETCH(bool, networkMode);
    QFETCH(QString, states);
    QFETCH(QString, alarm);
    CheckHarness harness;
    QVERIFY(harness.Install(build));
    harness.Scene()->SetCheckMode(networkMode);
    QVERIFY(harness.RunSelfCheck());
    // Comparing bytes works because QJsonObject keeps its keys sorted, which puts cameraState
    // before connection_type. The order of the cameras inside the string is part of the check.
    QCOMPARE(QJsonDocument(harness.Scene()->cameraStates).toJson(QJsonDocument::Compact),
             QStringLiteral("{\"cameraState\":\"%1\",\"connection_type\":\"camera\"}").arg(states).toUtf8());
    // An empty alarm column demands a run without alarms; otherwise the named alarm must be
    // present and others may stand beside it.
    if (alarm.isEmpty())
        QCOMPARE(harness.AlarmTexts(), QStringList());
    else
        QVERIFY(harness.AlarmTexts().contains(alarm));
}

// Runs the check twice on one harness. The first run passes and fills the camera states, the
// second fails on a camera's path and must leave them empty, not with the values of the first.
void tst_SelfCheck::cameraPathFailureLeavesCameraStatesEmpty()
{
    CheckHarness harness;
    QVERIFY(harness.Install(CheckNetworks::AddEponNetwork));
    QVERIFY(harness.RunSelfCheck());
    QVERIFY(!harness.Scene()->cameraStates.isEmpty());

    harness.Scene()->SetCheckMode(true);
    // Install is already done, so the change goes into the live parameter tree of ONU1. The next
    // run has to read the tree again to see it.
    ParamNode *root = harness.Scene()->FindItemById(harness.DeviceId(QStringLiteral("SN-ONU1")))->Record().paramRoot;
    root->SetParamByPath(QStringLiteral("terminal_04_onu.设备信息"), QStringLiteral("MAC号"), QStringLiteral("ff"));
    QVERIFY(harness.RunSelfCheck());
    QVERIFY(harness.Scene()->cameraStates.isEmpty());
    QVERIFY(harness.StatusLines().contains(QStringLiteral("<font color = #ff0000>自检后链路设备参数匹配失败！</font>")));
    // The parentheses around the list keep its commas from being taken as separators of macro
    // arguments.
    QCOMPARE(harness.AlarmTexts(), (QStringList{QStringLiteral("ONU1 MAC号 ff 和 EPON1 macauth 没有交集"),
                                                CameraPathFailure, Summary}));
}

void tst_SelfCheck::consoleRefusedByCabledSubServer()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    CheckNetworks::AddMobileCore(net);
    CheckNetworks::AddDispatch(net);
    // DD2 now has the number 2999, which MDSSUB1 does not list. The expected alarms go from the
    // missing number to the refused pair, then to DD2 being left without any valid partner, and
    // end with Summary.
    net.Set(QStringLiteral("SN-DD2"), QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), QStringLiteral("2999"));
    QVERIFY(harness.Install(net));
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(),
             (QStringList{QStringLiteral("MDSSUB1调度台配置/硬件配置中没有配置对应调度台DD2的号码/用户号码(提示:若与两设备无联系，可忽略该告警！"),
                          QStringLiteral("设备 DD2 与 MDSSUB1 注册参数不匹配!(提示：如有注册成功的MDS则可忽略告警)"),
                          QStringLiteral("未找到与设备DD2有效的关联设备"), Summary}));
}

// A conference terminal behind a ring of switches reaches its refusing server on two paths:
// one status line and one alarm for the pair.
void tst_SelfCheck::refusalOnManyPathsIsOneStatusLine()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    const TestNetwork::Port nic = TestNetwork::NicPort();
    // No parameter is set on any device of this network, so PAD1 and V1 are cabled but do not
    // match.
    net.AddDevice(QStringLiteral("terminal_05_pad"), QStringLiteral("PAD1"), QStringLiteral("SN-PAD1"));
    for (int i = 1; i <= 3; ++i)
        net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB%1").arg(i), QStringLiteral("SN-HUB%1").arg(i));
    net.AddDevice(QStringLiteral("server_03_video"), QStringLiteral("V1"), QStringLiteral("SN-V1"));
    net.AddCable(3, QStringLiteral("SN-PAD1"), nic, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB3"), TestNetwork::HubPort(3), QStringLiteral("SN-V1"), nic);
    // These three cables close the ring. PAD1 enters at HUB1 and V1 hangs on HUB3, so the paths
    // are PAD1-HUB1-HUB3-V1 and PAD1-HUB1-HUB2-HUB3-V1.
    net.AddCable(3, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(2), QStringLiteral("SN-HUB2"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB2"), TestNetwork::HubPort(2), QStringLiteral("SN-HUB3"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB3"), TestNetwork::HubPort(2), QStringLiteral("SN-HUB1"), TestNetwork::HubPort(3));
    QVERIFY(harness.Install(net));
    GraphicsScene *scene = harness.Scene();
    const int pad = harness.DeviceId(QStringLiteral("SN-PAD1"));
    const int server = harness.DeviceId(QStringLiteral("SN-V1"));
    QVERIFY(scene->SearchPath(pad, QStringLiteral("server_03_video")));
    // Confirms that there really are two paths; with a single one the counts below would prove
    // nothing.
    QCOMPARE(scene->foundPaths.size(), 2);
    scene->SetCheckMode(false);
    QVERIFY(harness.RunSelfCheck());
    // The status line names the devices by id while the alarm uses their names, so the ids are
    // looked up first. count() compares whole entries, not parts of them.
    const QString refused = QStringLiteral("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！").arg(pad).arg(server);
    QCOMPARE(harness.StatusLines().count(refused), 1);
    QCOMPARE(harness.AlarmTexts().count(QStringLiteral("设备PAD1与V1注册参数不匹配!")), 1);
}

void tst_SelfCheck::serialNumberIsRefreshedInTheTrees()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    CheckNetworks::AddEponNetwork(net);
    // Both cameras hold a serial that differs from the device's own. The short text is replaced by
    // the run, while the value of 20 digits is kept as it stands.
    net.Set(QStringLiteral("SN-CAM1"), QStringLiteral("设备信息"), QStringLiteral("SN码"), QStringLiteral("stale"));
    net.Set(QStringLiteral("SN-CAM2"), QStringLiteral("设备信息"), QStringLiteral("SN码"), QStringLiteral("12345678901234567890"));
    QVERIFY(harness.Install(net));
    QVERIFY(harness.RunSelfCheck());
    // Reads the serial from the live tree. GetParam wants the path with the device type in front,
    // unlike TestNetwork::Set, which takes it without.
    auto sn = [&](const QString &serial) {
        const GraphicsItemDevice *item = harness.Scene()->FindItemById(harness.DeviceId(serial));
        return item->Record().paramRoot->GetParam(item->Record().device_type + QStringLiteral(".设备信息"), QStringLiteral("SN码"));
    };
    QCOMPARE(sn(QStringLiteral("SN-CAM1")), QStringLiteral("SN-CAM1"));
    QCOMPARE(sn(QStringLiteral("SN-CAM2")), QStringLiteral("12345678901234567890"));
}

void tst_SelfCheck::renamedPadIsNoDuplicateInTheNextRun()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    CheckNetworks::AddIpNetwork(net);
    // A second, direct cable from PAD2 to V1, using the second port on both sides.
    net.AddCable(3, QStringLiteral("SN-PAD2"), TestNetwork::NicPort(1), QStringLiteral("SN-V1"),
                 TestNetwork::NicPort(1));
    QVERIFY(harness.Install(net));
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), QStringList());

    // Changes a parameter in the live tree of an installed device, so the next run sees new values
    // without another Install.
    auto set = [&](const QString &sn, const QString &node, const QString &param, const QString &value) {
        const GraphicsItemDevice *item = harness.Scene()->FindItemById(harness.DeviceId(sn));
        item->Record().paramRoot->SetParamByPath(item->Record().device_type + QLatin1Char('.') + node, param, value);
    };
    set(QStringLiteral("SN-PAD1"), QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"), QStringLiteral("8002"));
    set(QStringLiteral("SN-V1"), QStringLiteral("添加会场.0"), QStringLiteral("呼叫地址"), QStringLiteral("8002"));
    set(QStringLiteral("SN-PAD2"), QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"), QStringLiteral("8005"));
    set(QStringLiteral("SN-V1"), QStringLiteral("添加会场.1"), QStringLiteral("呼叫地址"), QStringLiteral("8005"));
    // The pads are now called 8002 and 8005, and the matching room entries were changed with them,
    // so this run has no duplicate and no mismatch. User names remembered from the first run must
    // not count against these.
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), QStringList());
}

// Nothing is installed here. A scene without devices must end as a success with the usual status
// line, no alarm and no camera states.
void tst_SelfCheck::emptySceneRegistersEverything()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), QStringList());
    QVERIFY(harness.StatusLines().contains(QStringLiteral("终端注册成功！")));
    QVERIFY(harness.Scene()->cameraStates.isEmpty());
}

QTEST_MAIN(tst_SelfCheck)
#include "tst_selfcheck.moc"
