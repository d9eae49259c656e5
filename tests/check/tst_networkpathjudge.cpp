/*
 * Tests NetworkPathJudge, from the text rules for addresses and masks up to complete checks of a
 * device path. Data rows hold a function that builds a network, usually a working one with a
 * single fault added, and the alarms this must raise, in order. Paths are written as serial
 * numbers and turned into device ids once the network is installed. Complete paths run through
 * CheckHarness, while single checks use a small DetachedNetwork. The judge and the alarm list are
 * singletons shared by all tests, so alarms are cleared between runs, and the last test uses the
 * judge from two threads.
 */
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/check/NetworkPathJudge.h"
#include "tessaran/check/ParamJudge.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

using namespace tessaran;

using Edit = std::function<void(TestNetwork &)>;
// Needed for the "build" column, which stores these functions in the test table.
Q_DECLARE_METATYPE(Edit)

namespace {

// Builds a step that adds a network and then applies the fault. The order matters because the
// fault overwrites or removes values that add has set. The default fault is an empty
// std::function, which must be tested before the call, since calling it would throw.
Edit Network(void (*add)(TestNetwork &), const Edit &fault = Edit())
{
    return [add, fault](TestNetwork &net) {
        add(net);
        if (fault)
            fault(net);
    };
}

Edit Set(const QString &sn, const QString &node, const QString &param, const QString &value)
{
    // Captures by value because the lambda is stored in the test table and runs long after the
    // arguments are gone.
    return [=](TestNetwork &net) { net.Set(sn, node, param, value); };
}

// Joins two faults into one, for rows that need more than one change. The second runs last, so it
// would win if both set the same parameter.
Edit Both(const Edit &first, const Edit &second)
{
    return [=](TestNetwork &net) {
        first(net);
        second(net);
    };
}

// Ids are known only after the network is installed, so call this after Install. The order of the
// serial numbers is kept, as it is the order in which the path is walked.
QList<int> PathOf(const CheckHarness &harness, const QStringList &sns)
{
    QList<int> path;
    for (const QString &sn : sns)
        path.append(harness.DeviceId(sn));
    return path;
}

// These paths match the networks of CheckNetworks: PadPath and PingPath run through the IP network
// and its router, CameraPath through the EPON network, and RingPath through the SDH ring.
const QStringList PadPath{QStringLiteral("SN-PAD1"), QStringLiteral("SN-HUB1"), QStringLiteral("SN-R1"),
                          QStringLiteral("SN-HUB2"), QStringLiteral("SN-V1")};
const QStringList PingPath{QStringLiteral("SN-PC1"), QStringLiteral("SN-HUB1"), QStringLiteral("SN-R1"),
                           QStringLiteral("SN-HUB2"), QStringLiteral("SN-PC2")};
const QStringList CameraPath{QStringLiteral("SN-CAM1"), QStringLiteral("SN-ONU1"), QStringLiteral("SN-EPON1"),
                             QStringLiteral("SN-HUB3"), QStringLiteral("SN-NET1")};
const QStringList RingPath{QStringLiteral("SN-CAM3"), QStringLiteral("SN-OSN1"), QStringLiteral("SN-OSN2"),
                           QStringLiteral("SN-NET2")};

// Two hubs joined directly, with the allowed VLANs of the joining ports.
void JoinedHubs(TestNetwork &net, const QString &vlansA, const QString &vlansB)
{
    for (int i = 1; i <= 2; ++i) {
        const QString sn = QStringLiteral("SN-HUB%1").arg(i);
        net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB%1").arg(i), sn);
        net.Set(sn, QStringLiteral("硬件配置.HUB0"), QStringLiteral("物理槽位号"), QStringLiteral("0"));
        // The first hub gets vlansA and the second vlansB, both on port FE5, which is also the
        // port the cable below uses at each end.
        net.Set(sn, QStringLiteral("硬件配置.HUB0.FE5"), QStringLiteral("接口允许通过VLAN"), i == 1 ? vlansA : vlansB);
    }
    const TestNetwork::Port port{QStringLiteral("HUB0"), 0, QStringLiteral("FE5"), QStringLiteral("FE")};
    net.AddCable(3, QStringLiteral("SN-HUB1"), port, QStringLiteral("SN-HUB2"), port);
}

} // namespace

class tst_NetworkPathJudge : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void validIp_data();
    void validIp();
    void validMask_data();
    void validMask();
    void segments_data();
    void segments();
    void checkPath_data();
    void checkPath();
    void alarmLevelsAndDevices_data();
    void alarmLevelsAndDevices();
    void portVlanConfig_data();
    void portVlanConfig();
    void linkVlans_data();
    void linkVlans();
    void pathsCheckedFromTwoThreads();
};

void tst_NetworkPathJudge::cleanup()
{
    // Runs after each data row too. The alarm list outlives the test functions, so leftovers would
    // break the exact comparisons that follow.
    WarningInformationWidget::GetInstance()->ClearWarnings();
}

void tst_NetworkPathJudge::validIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("192.168.1.10") << true;
    QTest::newRow("all zero") << QStringLiteral("0.0.0.0") << true;
    // A part may have a leading zero as long as it has no more than two digits: "01" passes, "001"
    // doesn't.
    QTest::newRow("two digits with a zero") << QStringLiteral("01.2.3.4") << true;
    QTest::newRow("three digits with a zero") << QStringLiteral("001.2.3.4") << false;
    QTest::newRow("above 255") << QStringLiteral("256.1.1.1") << false;
    QTest::newRow("three parts") << QStringLiteral("1.2.3") << false;
    QTest::newRow("trailing text") << QStringLiteral("1.2.3.4x") << false;
    QTest::newRow("leading blank") << QStringLiteral(" 1.2.3.4") << false;
    // Digits outside ASCII must fail, although Unicode-aware digit tests such as QChar::isDigit
    // accept them.
    QTest::newRow("full-width digits") << QString::fromUtf8("１９２.168.1.1") << false;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١.2.3.4") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_NetworkPathJudge::validIp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(NetworkPathJudge::IsValidIp(text), valid);
}

void tst_NetworkPathJudge::validMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("class C") << QStringLiteral("255.255.255.0") << true;
    QTest::newRow("short prefix") << QStringLiteral("128.0.0.0") << true;
    // A zero mask is valid as text, but the "zero mask" row of checkPath shows that it puts no
    // device into a common subnet. The mask of all ones is already refused here.
    QTest::newRow("all zero") << QStringLiteral("0.0.0.0") << true;
    QTest::newRow("last byte 254") << QStringLiteral("255.255.255.254") << true;
    QTest::newRow("all ones") << QStringLiteral("255.255.255.255") << false;
    QTest::newRow("not contiguous") << QStringLiteral("255.0.255.0") << false;
    // The whole text has to match. In a pattern with alternatives, an anchor outside a group binds
    // to just the first or last one, so extra text is tried at both ends.
    QTest::newRow("text after a valid mask") << QStringLiteral("255.255.255.0.1") << false;
    QTest::newRow("text before a valid mask") << QStringLiteral("1255.0.0.0") << false;
    QTest::newRow("first alternative with a tail") << QStringLiteral("255.0.0.0x") << false;
}

void tst_NetworkPathJudge::validMask()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(NetworkPathJudge::IsValidMask(text), valid);
}

void tst_NetworkPathJudge::segments_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QList<QStringList>>("segments");
    // A core or router ends one segment and also starts the next: L E H R P is cut at E and R, so
    // both appear twice, while the hub H stays inside.
    QTest::newRow("cut at core and router")
        << QStringList{"L", "E", "H", "R", "P"} << QList<QStringList>{{"L", "E"}, {"E", "H", "R"}, {"R", "P"}};
    // A core in first place closes a segment of its own, {E}, and then opens {E, H, P}.
    QTest::newRow("starts with a core") << QStringList{"E", "H", "P"} << QList<QStringList>{{"E"}, {"E", "H", "P"}};
    // A router in last place closes the segment but opens no new one, so no lone {R} follows.
    QTest::newRow("ends with a router") << QStringList{"P", "H", "R"} << QList<QStringList>{{"P", "H", "R"}};
    QTest::newRow("unknown device is no end") << QStringList{"P", "?", "E", "H"}
                                              << QList<QStringList>{{"P", "?", "E"}, {"E", "H"}};
    QTest::newRow("empty path") << QStringList() << QList<QStringList>();
}

void tst_NetworkPathJudge::segments()
{
    QFETCH(QStringList, path);
    QFETCH(QList<QStringList>, segments);
    TestNetwork net;
    net.AddDevice(QStringLiteral("device_01_lte"), QStringLiteral("L"), QStringLiteral("L"));
    net.AddDevice(QStringLiteral("device_02_epc"), QStringLiteral("E"), QStringLiteral("E"));
    net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("H"), QStringLiteral("H"));
    net.AddDevice(QStringLiteral("device_08_route"), QStringLiteral("R"), QStringLiteral("R"));
    net.AddDevice(QStringLiteral("terminal_03_pc"), QStringLiteral("P"), QStringLiteral("P"));
    DetachedNetwork detached(net);
    QList<int> ids;
    // Id 77 plays the unknown device, so it must not be the id of one of the five devices above.
    // The same number is used for the expected segments.
    for (const QString &sn : path)
        ids.append(sn == QLatin1String("?") ? 77 : detached.Id(sn));
    QList<QList<int>> expected;
    for (const QStringList &segment : segments) {
        QList<int> segmentIds;
        for (const QString &sn : segment)
            segmentIds.append(sn == QLatin1String("?") ? 77 : detached.Id(sn));
        expected.append(segmentIds);
    }
    // The function gets bare ids and has to look up the device types itself, which is why the
    // network is built first.
    QCOMPARE(NetworkPathJudge::SplitPathSegments(ids), expected);
}

void tst_NetworkPathJudge::checkPath_data()
{
    QTest::addColumn<Edit>("build");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("alarms");

    QTest::newRow("pad path") << Network(CheckNetworks::AddIpNetwork) << PadPath << true << QStringList();
    QTest::newRow("ping path") << Network(CheckNetworks::AddIpNetwork) << PingPath << true << QStringList();
    QTest::newRow("camera over EPON") << Network(CheckNetworks::AddEponNetwork) << CameraPath << true << QStringList();
    QTest::newRow("camera over the SDH ring") << Network(CheckNetworks::AddSdhRing) << RingPath << true << QStringList();
    QTest::newRow("empty path") << Network(CheckNetworks::AddIpNetwork) << QStringList() << true << QStringList();

    // Two faults in different checks, VLAN 30 on a hub port and a wrong gateway, must give two
    // alarms. A failed VLAN check doesn't end the run.
    QTest::newRow("VLAN failure still runs the other checks")
        << Network(CheckNetworks::AddIpNetwork,
                   Both(Set("SN-HUB1", "硬件配置.HUB0.FE4", "接口允许通过VLAN", "30"),
                        Set("SN-PC1", "硬件配置.网卡0.FE0", "网关", "192.168.1.254")))
        << PingPath << false
        << QStringList{"设备HUB1 的VLAN配置与自身HUB0端口FE4的VLAN不匹配！",
                       "设备PC1 网关设置不正确，请检查该设备的端口 FE0 是否正确"};
    QTest::newRow("entry VLAN not carried on")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-HUB2", "硬件配置.HUB0.FE3", "接口允许通过VLAN", "20"))
        << PingPath << false << QStringList{"设备HUB2和设备PC2 对应端口VLAN ID不匹配5"};
    QTest::newRow("switch port VLAN not configured")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-HUB3", "硬件配置.HUB0.FE2", "接口允许通过VLAN", "100;7"))
        << CameraPath << false << QStringList{"设备HUB3 的VLAN配置与自身HUB0端口FE2的VLAN不匹配！"};
    QTest::newRow("ONU VLAN meets no later port")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-ONU1", "硬件配置.0.FE1", "接口允许通过VLAN", "7"))
        << CameraPath << false << QStringList{"设备ONU1和设备EPON1 对应端口VLAN ID不匹配4"};
    // Two empty types are equal as strings but still count as a mismatch.
    QTest::newRow("both PON types empty")
        << Network(CheckNetworks::AddEponNetwork,
                   Both(Set("SN-ONU1", "设备信息", "PON口类型", ""), Set("SN-EPON1", "硬件配置.0.PON1", "PON口类型", "")))
        << CameraPath << false
        << QStringList{"ONU1-terminal_04_onu.设备信息的PON口类型 和 EPON1-device_07_epon.硬件配置.0.PON1中的PON口类型 不匹配"};
    QTest::newRow("MAC not registered, ONU before the EPON")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-EPON1", "ONU管理.0", "macauth", "x"))
        << CameraPath << false << QStringList{"ONU1 MAC号 00:11:22:33:44:01 和 EPON1 macauth 没有交集"};
    QTest::newRow("zero mask")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-PC1", "硬件配置.网卡0.FE0", "子网掩码", "0.0.0.0"))
        << PingPath << false
        << QStringList{"路径中有不在同一个网段的设备", "设备PC1 与 设备R1 不在同一网段中",
                       "设备PC1 不在 设备R1 的静态路由列表中 "};
    // The last part, 300, is above 255, so the address belongs to no subnet and PC2 fails the same
    // checks as the PC with the zero mask.
    QTest::newRow("malformed address is no subnet")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-PC2", "硬件配置.网卡0.FE0", "IP地址", "192.168.2.300"))
        << PingPath << false
        << QStringList{"路径中有不在同一个网段的设备", "设备PC2 与 设备R1 不在同一网段中",
                       "设备PC2 不在 设备R1 的静态路由列表中 "};
    QTest::newRow("address missing on a router port")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-R1", "硬件配置.路由器端口.FE0", "子网掩码", ""))
        << PingPath << false
        << QStringList{"R1: 路由器端口 端口FE0 IP地址或子网掩码为空", "路径中有不在同一个网段的设备",
                       "设备PC1 与 设备R1 不在同一网段中"};
    // Without the static routes the router is reported first, and then both PCs, since neither can
    // be found in the list.
    QTest::newRow("incomplete static routes")
        << Network(CheckNetworks::AddIpNetwork, [](TestNetwork &net) { net.Remove("SN-R1", "路由协议.静态路由"); })
        << PingPath << false
        << QStringList{"设备 R1 中路由协议-静态路由 设置不完整", "设备PC1 不在 设备R1 的静态路由列表中 ",
                       "设备PC2 不在 设备R1 的静态路由列表中 "};
    // The path stops at R1, so the changed route destination has no device behind the router to
    // fail for.
    QTest::newRow("router as the last device fails nothing")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-R1", "路由协议.静态路由.0", "目的网段", "9.9.9.0"))
        << QStringList{"SN-PC1", "SN-HUB1", "SN-R1"} << true << QStringList();
    // DD9 is cabled but gets no address or gateway, so four alarms follow. The general subnet
    // alarm, which the PC rows above expect first, is not among them.
    QTest::newRow("console after a router has no port address")
        << Network(CheckNetworks::AddIpNetwork,
                   [](TestNetwork &net) {
                       net.AddDevice("terminal_02_dd", "DD9", "SN-DD9");
                       net.AddCable(3, "SN-HUB2", TestNetwork::HubPort(4), "SN-DD9",
                                    TestNetwork::Port{"0", 0, "FE0", "FE"});
                   })
        << QStringList{"SN-PC1", "SN-HUB1", "SN-R1", "SN-HUB2", "SN-DD9"} << false
        << QStringList{"DD9:  端口FE0 IP地址或子网掩码为空", "设备DD9 与 设备R1 不在同一网段中",
                       "设备DD9 网关设置不正确，请检查该设备的 FE0 端口是否正确", "设备DD9 不在 设备R1 的静态路由列表中 "};

    QTest::newRow("entry port type FE but name without FE")
        << Network(CheckNetworks::AddSdhRing,
                   [](TestNetwork &net) {
                       // Renames the port on the cable only. The VLAN entry for ETH1 goes with it,
                       // and the port name alarm is the only one expected.
                       net.CablePort("SN-OSN1", "SN-CAM3")->name = QStringLiteral("ETH1");
                       net.Set("SN-OSN1", "硬件配置.0.ETH1", "接口允许通过VLAN", "200");
                   })
        << RingPath << false << QStringList{"请注意！设备 OSN1 槽号 1 端口类型 ETH1 不符1"};
    // Service port 11 is accepted for port FE1, so the match is looser than comparing the two
    // numbers. A stricter comparison would change this result.
    QTest::newRow("port FE1 matches service port 11")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN1", "SDH业务.0", "SDH源支(线)路板端口号", "11"))
        << RingPath << true << QStringList();
    QTest::newRow("time slot differs")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN2", "SDH业务.0", "时隙号(VC12)", "6"))
        << RingPath << false << QStringList{"请注意！设备 OSN2 中 SDH业务 中的时隙号 不匹配"};
    // The ring is renumbered to 2 while service 0 still refers to ring 1. The alarm names the
    // service and the ring it asked for.
    QTest::newRow("ring of the service missing")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN1", "保护环.0", "保护环ID", "2"))
        << RingPath << false << QStringList{"请注意！设备 OSN1 的保护环中没有找到 SDH业务 中的 0 的保护环ID: 1"};
    QTest::newRow("no service for the line port")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN2", "SDH业务.0", "SDH宿线路板端口号", "7"))
        << RingPath << false << QStringList{"设备 OSN2 的 SDH业务与 1.PORT1中链路信息(源/宿/保护等)不匹配"};
    QTest::newRow("end office without shared VLAN")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN2", "VLAN配置.0", "VLAN ID", "201"))
        << RingPath << false << QStringList{"设备OSN2 的VLAN配置与自身0端口FE1的VLAN不匹配！"};
    // The path ends inside the ring, after one OSN here and after two in the next row. Neither
    // case may raise an alarm.
    QTest::newRow("run of one OSN at the path end")
        << Network(CheckNetworks::AddSdhRing) << QStringList{"SN-CAM3", "SN-OSN1"} << true << QStringList();
    QTest::newRow("run of two OSNs at the path end")
        << Network(CheckNetworks::AddSdhRing) << QStringList{"SN-CAM3", "SN-OSN1", "SN-OSN2"} << true << QStringList();
    // The changed SDH ID on OSN1 would differ from its partner, but it goes unnoticed because no
    // device comes before OSN1 on this path.
    QTest::newRow("OSN first on the path starts no run")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN1", "SDH业务.0", "SDH ID", "9"))
        << QStringList{"SN-OSN1", "SN-OSN2", "SN-NET2"} << true << QStringList();
}

void tst_NetworkPathJudge::checkPath()
{
    QFETCH(Edit, build);
    QFETCH(QStringList, path);
    QFETCH(bool, result);
    QFETCH(QStringList, alarms);
    CheckHarness harness;
    // Install comes first because PathOf needs the ids of the installed devices.
    QVERIFY(harness.Install(build));
    const QList<int> ids = PathOf(harness, path);
    QCOMPARE(NetworkPathJudge::GetInstance()->CheckPath(ids), result);
    QCOMPARE(CheckHarness::AlarmTexts(), alarms);
    // The second run must give the same result and the same alarms, so the singleton may not carry
    // anything over from one check to the next. Without clearing, the alarms of the first run
    // would still be in the list.
    WarningInformationWidget::GetInstance()->ClearWarnings();
    QCOMPARE(NetworkPathJudge::GetInstance()->CheckPath(ids), result);
    QCOMPARE(CheckHarness::AlarmTexts(), alarms);
}

// Each expected entry is the alarm level followed by the names of the two devices, with "-" where
// no device is given. "10002 HUB1 -" is level 10002 for HUB1 alone.
void tst_NetworkPathJudge::alarmLevelsAndDevices_data()
{
    QTest::addColumn<Edit>("build");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("alarms");

    QTest::newRow("port VLAN and gateway before the router")
        << Network(CheckNetworks::AddIpNetwork,
                   Both(Set("SN-HUB1", "硬件配置.HUB0.FE4", "接口允许通过VLAN", "30"),
                        Set("SN-PC1", "硬件配置.网卡0.FE0", "网关", "192.168.1.254")))
        << PingPath << QStringList{"10002 HUB1 -", "10002 PC1 -"};
    QTest::newRow("transit VLAN")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-HUB2", "硬件配置.HUB0.FE3", "接口允许通过VLAN", "20"))
        << PingPath << QStringList{"10002 HUB2 PC2"};
    QTest::newRow("walked VLAN")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-ONU1", "硬件配置.0.FE1", "接口允许通过VLAN", "7"))
        << CameraPath << QStringList{"10002 ONU1 EPON1"};
    QTest::newRow("PON type")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-EPON1", "硬件配置.0.PON1", "PON口类型", "GPON"))
        << CameraPath << QStringList{"10001 ONU1 EPON1"};
    QTest::newRow("MAC")
        << Network(CheckNetworks::AddEponNetwork, Set("SN-EPON1", "ONU管理.0", "macauth", "x"))
        << CameraPath << QStringList{"10001 ONU1 EPON1"};
    // The general subnet alarm has level 10001 and names no device. The two that follow, for
    // subnet and static route, both name the PC first and the router second.
    QTest::newRow("zero mask")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-PC1", "硬件配置.网卡0.FE0", "子网掩码", "0.0.0.0"))
        << PingPath << QStringList{"10001 - -", "10002 PC1 R1", "10002 PC1 R1"};
    QTest::newRow("router port address missing")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-R1", "硬件配置.路由器端口.FE0", "子网掩码", ""))
        << PingPath << QStringList{"10001 R1 -", "10001 - -", "10002 PC1 R1"};
    QTest::newRow("incomplete static routes")
        << Network(CheckNetworks::AddIpNetwork, [](TestNetwork &net) { net.Remove("SN-R1", "路由协议.静态路由"); })
        << PingPath << QStringList{"10002 R1 -", "10002 PC1 R1", "10002 PC2 R1"};
    // Uses PadPath and route 1, a fault that checkPath doesn't cover. The alarm names the router
    // alone.
    QTest::newRow("next hop")
        << Network(CheckNetworks::AddIpNetwork, Set("SN-R1", "路由协议.静态路由.1", "下一跳地址", "192.168.2.254"))
        << PadPath << QStringList{"10002 R1 -"};
    QTest::newRow("SDH time slot")
        << Network(CheckNetworks::AddSdhRing, Set("SN-OSN2", "SDH业务.0", "时隙号(VC12)", "6"))
        << RingPath << QStringList{"10002 OSN2 -"};
}

void tst_NetworkPathJudge::alarmLevelsAndDevices()
{
    QFETCH(Edit, build);
    QFETCH(QStringList, path);
    QFETCH(QStringList, alarms);
    CheckHarness harness;
    QVERIFY(harness.Install(build));
    // Drops whatever the list holds after the installation, so the comparison sees only the alarms
    // of CheckPath.
    WarningInformationWidget::GetInstance()->ClearWarnings();
    // All rows describe faults, so a passing path is an error here.
    QVERIFY(!NetworkPathJudge::GetInstance()->CheckPath(PathOf(harness, path)));
    QCOMPARE(CheckHarness::AlarmDevices(), alarms);
}

void tst_NetworkPathJudge::portVlanConfig_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<bool>("result");
    QTest::newRow("subset") << QStringLiteral("10;20") << true;
    // One VLAN that isn't configured is enough to fail: 10 is in the list of HUB1, but 40 is not.
    QTest::newRow("one not configured") << QStringLiteral("10;40") << false;
    // An empty list fails too, although an empty set would count as a subset.
    QTest::newRow("empty value") << QString() << false;
}

void tst_NetworkPathJudge::portVlanConfig()
{
    QFETCH(QString, allowed);
    QFETCH(bool, result);
    TestNetwork net;
    JoinedHubs(net, allowed, QStringLiteral("10"));
    // Only HUB1 gets configured VLANs, 10, 20 and 30. HUB2 has none, and its port with VLAN 10
    // still raises nothing in the passing row.
    for (const QString &id : {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")})
        net.Set(QStringLiteral("SN-HUB1"), QStringLiteral("VLAN配置.") + id, QStringLiteral("VLAN ID"), id);
    DetachedNetwork detached(net);
    const QList<QList<int>> segments{detached.Path({QStringLiteral("SN-HUB1"), QStringLiteral("SN-HUB2")})};
    QCOMPARE(NetworkPathJudge::GetInstance()->CheckPortVlanConfig(segments), result);
    // A failing port gives one alarm for the port as a whole.
    QCOMPARE(CheckHarness::AlarmTexts().size(), result ? 0 : 1);
}

void tst_NetworkPathJudge::linkVlans_data()
{
    QTest::addColumn<QString>("vlansA");
    QTest::addColumn<QString>("vlansB");
    QTest::addColumn<bool>("result");
    // The two ends need one VLAN in common, not equal lists: 10;20 and 20;30 share 20.
    QTest::newRow("one shared") << QStringLiteral("10;20") << QStringLiteral("20;30") << true;
    QTest::newRow("none shared") << QStringLiteral("10") << QStringLiteral("20") << false;
    // Two ends without VLANs count as matching here, while CheckPortVlanConfig fails on an empty
    // list.
    QTest::newRow("both empty") << QString() << QString() << true;
}

void tst_NetworkPathJudge::linkVlans()
{
    QFETCH(QString, vlansA);
    QFETCH(QString, vlansB);
    QFETCH(bool, result);
    TestNetwork net;
    JoinedHubs(net, vlansA, vlansB);
    DetachedNetwork detached(net);
    const QList<QList<int>> segments{detached.Path({QStringLiteral("SN-HUB1"), QStringLiteral("SN-HUB2")})};
    QCOMPARE(NetworkPathJudge::GetInstance()->CheckLinkVlans(segments), result);
    const QStringList expected =
        result ? QStringList()
               : QStringList{QStringLiteral("设备HUB1-板卡HUB0-端口FE5 和 设备HUB2-板卡HUB0-端口FE5 连线对应端口VLAN不匹配")};
    QCOMPARE(CheckHarness::AlarmTexts(), expected);
}

void tst_NetworkPathJudge::pathsCheckedFromTwoThreads()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    // Both networks go into one TestNetwork, so a single installation serves both threads and
    // nothing is changed while they run.
    CheckNetworks::AddSdhRing(net);
    CheckNetworks::AddEponNetwork(net);
    QVERIFY(harness.Install(net));
    const QList<int> ring = PathOf(harness, RingPath);
    const QList<int> camera = PathOf(harness, CameraPath);
    // Both threads add to this counter, so it has to be atomic. The worker holds it by reference,
    // so it must outlive both threads.
    std::atomic<int> failures{0};
    auto worker = [&failures](const QList<int> &path) {
        for (int i = 0; i < 100; ++i) {
            if (!NetworkPathJudge::GetInstance()->CheckPath(path))
                ++failures;
        }
    };
    // QThread::create copies the worker and the path, so each thread has its own list of ids.
    // Nothing runs until start() is called.
    QThread *first = QThread::create(worker, ring);
    QThread *second = QThread::create(worker, camera);
    first->start();
    second->start();
    // Each wait allows up to two minutes. Both threads must have ended before they are deleted and
    // before the counter is read.
    QVERIFY(first->wait(120000));
    QVERIFY(second->wait(120000));
    delete first;
    delete second;
    QCOMPARE(failures.load(), 0);
    // Both paths are free of faults, so an alarm here would mean that the checks disturbed each
    // other's state.
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList());
}

// The Q_OBJECT class is declared in this .cpp file, so its moc output has to be included below for
// the test to link.
QTEST_MAIN(tst_NetworkPathJudge)
#include "tst_networkpathjudge.moc"
