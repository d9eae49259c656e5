/*
 * Fills a TestNetwork with sample networks whose parameters and cabling agree with each other. The
 * builders add devices, write parameters under dotted node paths and join ports with cables; the
 * serial number ties all three together. The helpers at the top write recurring groups of
 * parameters. Many values are stored twice, once on each of two related devices, so changing one
 * side alone makes the network inconsistent. AddDispatch extends the network of AddMobileCore
 * through SN-EPC1, while the other builders use only devices they add themselves, with serial
 * numbers that don't overlap, so they can be combined in one network.
 */
#include "tests/check/CheckNetworks.h"

#include "tests/check/TestNetwork.h"

namespace tessaran {

namespace {

using Port = TestNetwork::Port;

// Writes the pairs, column first and value second, to one node of one device in list order.
void SetAll(TestNetwork &net, const QString &sn, const QString &node,
            const QList<QPair<QString, QString>> &values)
{
    for (const auto &value : values)
        net.Set(sn, node, value.first, value.second);
}

// The board index and the slot are separate numbers: the index is part of the node path, the slot
// is a value stored there. LTE1's LUU board has index 1 and slot 2, so it lives under 硬件配置.1, yet
// a cable to it names type LUU and slot 2. A change of slot must therefore be repeated in the
// cables.
void SetBoard(TestNetwork &net, const QString &sn, const QString &board, const QString &type, int slot)
{
    SetAll(net, sn, QStringLiteral("硬件配置.") + board,
           {{QStringLiteral("板卡类型"), type}, {QStringLiteral("物理槽位号"), QString::number(slot)}});
}

void SetAddress(TestNetwork &net, const QString &sn, const QString &node, const QString &ip,
                const QString &gateway, const QString &mask = QStringLiteral("255.255.255.0"))
{
    SetAll(net, sn, node, {{QStringLiteral("IP地址"), ip}, {QStringLiteral("子网掩码"), mask}});
    // An empty gateway leaves the column unwritten instead of storing an empty text. EPC1 and R1
    // use this, as their own ports are the gateways of their neighbours.
    if (!gateway.isEmpty())
        net.Set(sn, node, QStringLiteral("网关"), gateway);
}

// Describes one end of a link only. The other device needs its own call with local and peer values
// swapped: LTE1 has local port 36413 and peer port 36412, EPC1 the reverse, and the signalling
// points 2001 and 1001 change places in the same way. The protocol is the same at both ends.
void SetSctpLink(TestNetwork &net, const QString &sn, const QString &node, const QString &peerSn,
                 const QString &localIp, const QString &localPort, const QString &peerIp,
                 const QString &peerPort, const QString &protocol, const QString &localPoint,
                 const QString &peerPoint)
{
    SetAll(net, sn, node,
           {{QStringLiteral("对端SN码"), peerSn},
            {QStringLiteral("本端IP地址"), localIp},
            {QStringLiteral("本端SCTP端口号"), localPort},
            {QStringLiteral("对端IP地址"), peerIp},
            {QStringLiteral("对端SCTP端口号"), peerPort},
            {QStringLiteral("SCTP承载协议类型"), protocol},
            {QStringLiteral("本端信令点"), localPoint},
            {QStringLiteral("对端信令点"), peerPoint}});
}

void SetVlans(TestNetwork &net, const QString &sn, const QStringList &ids)
{
    // The list position becomes the node index, so 10 and 20 go to VLAN配置.0 and VLAN配置.1. A second
    // call for the same device starts at 0 again and addresses the same nodes.
    for (int i = 0; i < ids.size(); ++i)
        net.Set(sn, QStringLiteral("VLAN配置.%1").arg(i), QStringLiteral("VLAN ID"), ids.at(i));
}

// Describes one SDH service and its protection ring on one device. Source, sink and protection are
// each given as "type/slot/port". The node index is fixed at 0, so a device has room for one
// service set this way.
void SetService(TestNetwork &net, const QString &sn, const QString &source, const QString &sink,
                const QString &protection, const QString &role)
{
    const QString node = QStringLiteral("SDH业务.0");
    auto columns = [&](const QString &column, const QString &spec) {
        const QStringList parts = spec.split(QLatin1Char('/'));
        // Splitting an empty text gives a single part, so an empty spec writes no columns at all;
        // a station without a protection line relies on this. A full spec such as "EFS/1/1" sets
        // board type EFS, slot 1 and port 1 in the columns of the given line.
        if (parts.size() != 3)
            return;
        net.Set(sn, node, QStringLiteral("SDH") + column + QStringLiteral("板类型"), parts.at(0));
        net.Set(sn, node, QStringLiteral("SDH") + column + QStringLiteral("板槽号"), parts.at(1));
        net.Set(sn, node, QStringLiteral("SDH") + column + QStringLiteral("板端口号"), parts.at(2));
    };
    columns(QStringLiteral("源支(线)路"), source);
    columns(QStringLiteral("宿线路"), sink);
    columns(QStringLiteral("保护线路"), protection);
    // The service ID 100, ring ID 1 and timeslot 5 are constants, so the stations on the ring
    // agree on them. The ring ID appears again in the ring's own node and must match there; note
    // that the column name has a space before ID in the service node and none in the ring node.
    SetAll(net, sn, node,
           {{QStringLiteral("SDH ID"), QStringLiteral("100")},
            {QStringLiteral("保护环 ID"), QStringLiteral("1")},
            {QStringLiteral("时隙号(VC12)"), QStringLiteral("5")},
            {QStringLiteral("设备作用功能"), role}});
    SetAll(net, sn, QStringLiteral("保护环.0"),
           {{QStringLiteral("保护环ID"), QStringLiteral("1")},
            {QStringLiteral("保护环类型"), QStringLiteral("二纤双向通道保护环")}});
}

} // namespace

namespace CheckNetworks {

// Builds the chain from CIR1 and CIR2 through GSM1 and LTE1 to EPC1. GSM1 gets no parameters of
// its own; it is known through its cables and through the serial number LTE1 lists for it.
void AddMobileCore(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("device_01_lte"), QStringLiteral("LTE1"), QStringLiteral("SN-LTE1"));
    net.AddDevice(QStringLiteral("device_02_epc"), QStringLiteral("EPC1"), QStringLiteral("SN-EPC1"));
    net.AddDevice(QStringLiteral("device_09_gsm"), QStringLiteral("GSM1"), QStringLiteral("SN-GSM1"));
    net.AddDevice(QStringLiteral("terminal_01_cir"), QStringLiteral("CIR1"), QStringLiteral("SN-CIR1"));
    net.AddDevice(QStringLiteral("terminal_01_cir"), QStringLiteral("CIR2"), QStringLiteral("SN-CIR2"));

    SetBoard(net, QStringLiteral("SN-LTE1"), QStringLiteral("0"), QStringLiteral("SCU"), 0);
    // The gateway is the address of EPC1's FE0, the port at the far end of the FE cable, and both
    // lie in the same subnet.
    SetAddress(net, QStringLiteral("SN-LTE1"), QStringLiteral("硬件配置.0.FE0"), QStringLiteral("10.1.1.2"),
               QStringLiteral("10.1.1.1"));
    SetBoard(net, QStringLiteral("SN-LTE1"), QStringLiteral("1"), QStringLiteral("LUU"), 2);
    net.Set(QStringLiteral("SN-LTE1"), QStringLiteral("硬件配置.1.Uu0"), QStringLiteral("频点"), QStringLiteral("1785"));
    // The local address repeats the one given to FE0 above, and the peer values are those EPC1
    // stores as its own below.
    SetSctpLink(net, QStringLiteral("SN-LTE1"), QStringLiteral("局向配置.0"), QStringLiteral("SN-EPC1"),
                QStringLiteral("10.1.1.2"), QStringLiteral("36413"), QStringLiteral("10.1.1.1"),
                QStringLiteral("36412"), QStringLiteral("S1-AP"), QStringLiteral("2001"), QStringLiteral("1001"));
    // Country code 460 and network code 20 are also set on EPC1, and the IMSIs of both users start
    // with 46020. Changing the codes means changing all of these places.
    SetAll(net, QStringLiteral("SN-LTE1"), QStringLiteral("本局信息"),
           {{QStringLiteral("移动国家码"), QStringLiteral("460")}, {QStringLiteral("移动网络码"), QStringLiteral("20")}});
    net.Set(QStringLiteral("SN-LTE1"), QStringLiteral("基站集.0"), QStringLiteral("基站SN码"), QStringLiteral("SN-GSM1"));

    SetBoard(net, QStringLiteral("SN-EPC1"), QStringLiteral("0"), QStringLiteral("MPU"), 0);
    SetAddress(net, QStringLiteral("SN-EPC1"), QStringLiteral("硬件配置.0.FE0"), QStringLiteral("10.1.1.1"), QString());
    // FE1 is in a second subnet and has no cable in this builder; AddDispatch connects MDS1 to it.
    SetAddress(net, QStringLiteral("SN-EPC1"), QStringLiteral("硬件配置.0.FE1"), QStringLiteral("10.1.2.1"), QString());
    // The answering end of LTE1's link is kept under BSC链路.0, not under 局向配置.0 as on LTE1. On EPC1
    // the latter node holds the link to MDS1 that AddDispatch writes.
    SetSctpLink(net, QStringLiteral("SN-EPC1"), QStringLiteral("BSC链路.0"), QStringLiteral("SN-LTE1"),
                QStringLiteral("10.1.1.1"), QStringLiteral("36412"), QStringLiteral("10.1.1.2"),
                QStringLiteral("36413"), QStringLiteral("S1-AP"), QStringLiteral("1001"), QStringLiteral("2001"));
    SetAll(net, QStringLiteral("SN-EPC1"), QStringLiteral("本局信息.PLMN信息"),
           {{QStringLiteral("移动国家码"), QStringLiteral("460")}, {QStringLiteral("移动网络码"), QStringLiteral("20")}});
    // Devices and numbers count from 1 but nodes from 0: i = 2 fills GSM用户开户配置.1 on EPC1 and the
    // number settings of SN-CIR2. Both sides hold the same IMSI and ISDN, under column names that
    // end in 号 only on the terminal.
    for (int i = 1; i <= 2; ++i) {
        SetAll(net, QStringLiteral("SN-EPC1"), QStringLiteral("用户配置.GSM用户开户配置.%1").arg(i - 1),
               {{QStringLiteral("用户IMSI"), QStringLiteral("46020000000000%1").arg(i)},
                {QStringLiteral("用户ISDN"), QStringLiteral("1390000000%1").arg(i)}});
        SetAll(net, QStringLiteral("SN-CIR%1").arg(i), QStringLiteral("号码设置.CIR号码"),
               {{QStringLiteral("用户IMSI号"), QStringLiteral("46020000000000%1").arg(i)},
                {QStringLiteral("用户ISDN号"), QStringLiteral("1390000000%1").arg(i)}});
    }

    // Each Port gives board type, slot, port name and port kind, and the kind is the same at both
    // ends of a cable. The three radio cables use separate ports of GSM1, Uu1 to Uu3, all on the
    // TRX board in slot 1.
    net.AddCable(8, QStringLiteral("SN-CIR1"), Port{QStringLiteral("RF"), 0, QStringLiteral("ANT1"), QStringLiteral("Uu")},
                 QStringLiteral("SN-GSM1"), Port{QStringLiteral("TRX"), 1, QStringLiteral("Uu1"), QStringLiteral("Uu")});
    net.AddCable(8, QStringLiteral("SN-CIR2"), Port{QStringLiteral("RF"), 0, QStringLiteral("ANT1"), QStringLiteral("Uu")},
                 QStringLiteral("SN-GSM1"), Port{QStringLiteral("TRX"), 1, QStringLiteral("Uu2"), QStringLiteral("Uu")});
    net.AddCable(8, QStringLiteral("SN-GSM1"), Port{QStringLiteral("TRX"), 1, QStringLiteral("Uu3"), QStringLiteral("Uu")},
                 QStringLiteral("SN-LTE1"), Port{QStringLiteral("LUU"), 2, QStringLiteral("Uu0"), QStringLiteral("Uu")});
    net.AddCable(3, QStringLiteral("SN-LTE1"), Port{QStringLiteral("SCU"), 0, QStringLiteral("FE0"), QStringLiteral("FE")},
                 QStringLiteral("SN-EPC1"), Port{QStringLiteral("MPU"), 0, QStringLiteral("FE0"), QStringLiteral("FE")});
}

// Adds the dispatch side behind EPC1: MDS1, then MDSSUB1 with the two consoles DD1 and DD2. The
// network must also contain SN-EPC1 from AddMobileCore, because its parameters are extended here
// and the first cable starts at its FE1.
void AddDispatch(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("device_05_mds"), QStringLiteral("MDS1"), QStringLiteral("SN-MDS1"));
    net.AddDevice(QStringLiteral("device_06_mdssub"), QStringLiteral("MDSSUB1"), QStringLiteral("SN-MDSSUB1"));
    net.AddDevice(QStringLiteral("terminal_02_dd"), QStringLiteral("DD1"), QStringLiteral("SN-DD1"));
    net.AddDevice(QStringLiteral("terminal_02_dd"), QStringLiteral("DD2"), QStringLiteral("SN-DD2"));

    SetBoard(net, QStringLiteral("SN-MDS1"), QStringLiteral("0"), QStringLiteral("SCU"), 0);
    SetAddress(net, QStringLiteral("SN-MDS1"), QStringLiteral("硬件配置.0.FE0"), QStringLiteral("10.1.2.2"),
               QStringLiteral("10.1.2.1"));
    SetBoard(net, QStringLiteral("SN-MDS1"), QStringLiteral("1"), QStringLiteral("DTU"), 1);
    // TRUNK1 has no setting to store, so the call names the node with an empty column and value.
    // The E1 cable to MDSSUB1 ends at this port.
    net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("硬件配置.1.TRUNK1"), QString(), QString());
    const QString mobile = QStringLiteral("局向配置.移动局向.0");
    // MDS1's end of the M3UA link, with port 2905 facing 2906 and point 3001 facing 1001. The call
    // for EPC1 further down mirrors it.
    SetSctpLink(net, QStringLiteral("SN-MDS1"), mobile, QStringLiteral("SN-EPC1"), QStringLiteral("10.1.2.2"),
                QStringLiteral("2905"), QStringLiteral("10.1.2.1"), QStringLiteral("2906"), QStringLiteral("M3UA"),
                QStringLiteral("3001"), QStringLiteral("1001"));
    // The two ends take opposite roles in the association: MDS1 is 服务端 and EPC1 is 客户端.
    net.Set(QStringLiteral("SN-MDS1"), mobile, QStringLiteral("偶联的应用属性"), QStringLiteral("服务端"));
    net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("分调度集.0"), QStringLiteral("对端SN码"), QStringLiteral("SN-MDSSUB1"));

    SetSctpLink(net, QStringLiteral("SN-EPC1"), QStringLiteral("局向配置.0"), QStringLiteral("SN-MDS1"),
                QStringLiteral("10.1.2.1"), QStringLiteral("2906"), QStringLiteral("10.1.2.2"), QStringLiteral("2905"),
                QStringLiteral("M3UA"), QStringLiteral("1001"), QStringLiteral("3001"));
    net.Set(QStringLiteral("SN-EPC1"), QStringLiteral("局向配置.0"), QStringLiteral("偶联的应用属性"), QStringLiteral("客户端"));

    // The ASL board assigns number 2001 to TEL1 and 2002 to TEL2, and the console entry refers to
    // 2001 again. LTE1's signalling point is also 2001, but that is a different field and need not
    // change along with it.
    SetBoard(net, QStringLiteral("SN-MDSSUB1"), QStringLiteral("0"), QStringLiteral("ASL"), 0);
    net.Set(QStringLiteral("SN-MDSSUB1"), QStringLiteral("硬件配置.0.TEL1"), QStringLiteral("用户号码"), QStringLiteral("2001"));
    net.Set(QStringLiteral("SN-MDSSUB1"), QStringLiteral("硬件配置.0.TEL2"), QStringLiteral("用户号码"), QStringLiteral("2002"));
    SetBoard(net, QStringLiteral("SN-MDSSUB1"), QStringLiteral("1"), QStringLiteral("DTU"), 1);
    net.Set(QStringLiteral("SN-MDSSUB1"), QStringLiteral("硬件配置.1.TRUNK1"), QString(), QString());
    net.Set(QStringLiteral("SN-MDSSUB1"), QStringLiteral("调度台配置.0"), QStringLiteral("调度台号码"), QStringLiteral("2001"));

    // Each console repeats the number of the port it is plugged into. DD1 has 2001 and goes to
    // TEL1, DD2 has 2002 and goes to TEL2; swapping only the cables would break that agreement.
    // The signal types differ, so both kinds occur in the network.
    SetAll(net, QStringLiteral("SN-DD1"), QStringLiteral("硬件配置.0.TEL0"),
           {{QStringLiteral("信号类型"), QStringLiteral("2B+D")}, {QStringLiteral("电话号码"), QStringLiteral("2001")}});
    SetAll(net, QStringLiteral("SN-DD2"), QStringLiteral("硬件配置.0.TEL0"),
           {{QStringLiteral("信号类型"), QStringLiteral("模拟")}, {QStringLiteral("电话号码"), QStringLiteral("2002")}});

    net.AddCable(3, QStringLiteral("SN-EPC1"), Port{QStringLiteral("MPU"), 0, QStringLiteral("FE1"), QStringLiteral("FE")},
                 QStringLiteral("SN-MDS1"), Port{QStringLiteral("SCU"), 0, QStringLiteral("FE0"), QStringLiteral("FE")});
    net.AddCable(2, QStringLiteral("SN-MDS1"), Port{QStringLiteral("DTU"), 1, QStringLiteral("TRUNK1"), QStringLiteral("E1")},
                 QStringLiteral("SN-MDSSUB1"), Port{QStringLiteral("DTU"), 1, QStringLiteral("TRUNK1"), QStringLiteral("E1")});
    net.AddCable(1, QStringLiteral("SN-DD1"), Port{QStringLiteral("TEL"), 0, QStringLiteral("TEL0"), QStringLiteral("TEL")},
                 QStringLiteral("SN-MDSSUB1"), Port{QStringLiteral("ASL"), 0, QStringLiteral("TEL1"), QStringLiteral("TEL")});
    net.AddCable(1, QStringLiteral("SN-DD2"), Port{QStringLiteral("TEL"), 0, QStringLiteral("TEL0"), QStringLiteral("TEL")},
                 QStringLiteral("SN-MDSSUB1"), Port{QStringLiteral("ASL"), 0, QStringLiteral("TEL2"), QStringLiteral("TEL")});
}

// Builds two subnets joined by router R1. PAD1, PAD2 and PC1 hang on HUB1, while V1 and PC2 hang
// on HUB2, so traffic from PC1 to PC2 passes HUB1, R1 and HUB2.
void AddIpNetwork(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("device_08_route"), QStringLiteral("R1"), QStringLiteral("SN-R1"));
    net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB1"), QStringLiteral("SN-HUB1"));
    net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB2"), QStringLiteral("SN-HUB2"));
    net.AddDevice(QStringLiteral("server_03_video"), QStringLiteral("V1"), QStringLiteral("SN-V1"));
    net.AddDevice(QStringLiteral("terminal_05_pad"), QStringLiteral("PAD1"), QStringLiteral("SN-PAD1"));
    net.AddDevice(QStringLiteral("terminal_05_pad"), QStringLiteral("PAD2"), QStringLiteral("SN-PAD2"));
    net.AddDevice(QStringLiteral("terminal_03_pc"), QStringLiteral("PC1"), QStringLiteral("SN-PC1"));
    net.AddDevice(QStringLiteral("terminal_03_pc"), QStringLiteral("PC2"), QStringLiteral("SN-PC2"));

    // These two addresses are the gateways of the hosts on either side and also the next hops of
    // the static routes below.
    SetAddress(net, QStringLiteral("SN-R1"), QStringLiteral("硬件配置.路由器端口.FE0"), QStringLiteral("192.168.1.1"), QString());
    SetAddress(net, QStringLiteral("SN-R1"), QStringLiteral("硬件配置.路由器端口.FE1"), QStringLiteral("192.168.2.1"), QString());
    for (int i = 1; i <= 2; ++i) {
        // Each route leads to a subnet through R1's own port in it: i = 2 writes route 静态路由.1 for
        // the second subnet, with FE1's address as next hop.
        SetAll(net, QStringLiteral("SN-R1"), QStringLiteral("路由协议.静态路由.%1").arg(i - 1),
               {{QStringLiteral("目的网段"), QStringLiteral("192.168.%1.0").arg(i)},
                {QStringLiteral("网络掩码"), QStringLiteral("255.255.255.0")},
                {QStringLiteral("下一跳地址"), QStringLiteral("192.168.%1.1").arg(i)}});
    }
    // Both hubs get the same setup: ports FE1 to FE4 admit VLAN 10. VLAN 20 is defined as well,
    // but no port admits it. HUB2's FE4 is configured although no cable uses it.
    for (const QString &hub : {QStringLiteral("SN-HUB1"), QStringLiteral("SN-HUB2")}) {
        net.Set(hub, QStringLiteral("硬件配置.HUB0"), QStringLiteral("物理槽位号"), QStringLiteral("0"));
        for (int port = 1; port <= 4; ++port)
            net.Set(hub, QStringLiteral("硬件配置.HUB0.FE%1").arg(port), QStringLiteral("接口允许通过VLAN"), QStringLiteral("10"));
        SetVlans(net, hub, {QStringLiteral("10"), QStringLiteral("20")});
    }
    // Both ports of V1 are in the second subnet, behind the same gateway. The pads register with
    // FE0's address, so that one has to stay equal to their GK address.
    SetAddress(net, QStringLiteral("SN-V1"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("192.168.2.20"),
               QStringLiteral("192.168.2.1"));
    SetAddress(net, QStringLiteral("SN-V1"), QStringLiteral("硬件配置.网卡0.FE1"), QStringLiteral("192.168.2.21"),
               QStringLiteral("192.168.2.1"));
    // A pad's login is stored on the pad and again in V1's list, keyed by the pad's serial number.
    // For i = 2, SN-PAD2 has user name 8002, and entry 添加会场.1 holds the same text as its call
    // address; the passwords must match too.
    for (int i = 1; i <= 2; ++i) {
        const QString pad = QStringLiteral("SN-PAD%1").arg(i);
        SetAll(net, pad, QStringLiteral("GK参数设置"),
               {{QStringLiteral("认证用户名"), QStringLiteral("800%1").arg(i)},
                {QStringLiteral("认证密码"), QStringLiteral("pw800%1").arg(i)},
                {QStringLiteral("GK地址"), QStringLiteral("192.168.2.20")}});
        SetAll(net, QStringLiteral("SN-V1"), QStringLiteral("添加会场.%1").arg(i - 1),
               {{QStringLiteral("会场SN码"), pad},
                {QStringLiteral("呼叫地址"), QStringLiteral("800%1").arg(i)},
                {QStringLiteral("注册密码"), QStringLiteral("pw800%1").arg(i)}});
    }
    SetAddress(net, QStringLiteral("SN-PC1"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("192.168.1.10"),
               QStringLiteral("192.168.1.1"));
    SetAddress(net, QStringLiteral("SN-PC2"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("192.168.2.10"),
               QStringLiteral("192.168.2.1"));

    const Port nic = TestNetwork::NicPort();
    // Each cable takes its own hub port. HUB1 uses 1 to 3 for terminals and 4 towards the router,
    // while HUB2 uses 1 towards the router and 2 and 3 for V1 and PC2.
    net.AddCable(3, QStringLiteral("SN-PAD1"), nic, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-PAD2"), nic, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(2));
    net.AddCable(3, QStringLiteral("SN-PC1"), nic, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(3));
    net.AddCable(3, QStringLiteral("SN-HUB1"), TestNetwork::HubPort(4), QStringLiteral("SN-R1"),
                 Port{QStringLiteral("路由器端口"), 0, QStringLiteral("FE0"), QStringLiteral("FE")});
    net.AddCable(3, QStringLiteral("SN-R1"), Port{QStringLiteral("路由器端口"), 0, QStringLiteral("FE1"), QStringLiteral("FE")},
                 QStringLiteral("SN-HUB2"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB2"), TestNetwork::HubPort(2), QStringLiteral("SN-V1"), nic);
    net.AddCable(3, QStringLiteral("SN-HUB2"), TestNetwork::HubPort(3), QStringLiteral("SN-PC2"), nic);
}

// Builds two camera branches, each with its own ONU, that meet in EPON1 and continue through HUB3
// to NET1. VLAN 100 is admitted on each FE port configured along the way and defined on EPON1 and
// HUB3, so replacing it in one place would interrupt both branches.
void AddEponNetwork(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("terminal_06_camwatch"), QStringLiteral("CAM1"), QStringLiteral("SN-CAM1"));
    net.AddDevice(QStringLiteral("terminal_07_camweb"), QStringLiteral("CAM2"), QStringLiteral("SN-CAM2"));
    net.AddDevice(QStringLiteral("terminal_04_onu"), QStringLiteral("ONU1"), QStringLiteral("SN-ONU1"));
    net.AddDevice(QStringLiteral("terminal_04_onu"), QStringLiteral("ONU2"), QStringLiteral("SN-ONU2"));
    net.AddDevice(QStringLiteral("device_07_epon"), QStringLiteral("EPON1"), QStringLiteral("SN-EPON1"));
    net.AddDevice(QStringLiteral("device_03_hub"), QStringLiteral("HUB3"), QStringLiteral("SN-HUB3"));
    net.AddDevice(QStringLiteral("server_02_net"), QStringLiteral("NET1"), QStringLiteral("SN-NET1"));

    // Index and slot differ by one here: EPBD has index 0 and slot 1, GEUA index 1 and slot 2. The
    // node paths use the index, the cables the slot.
    SetBoard(net, QStringLiteral("SN-EPON1"), QStringLiteral("0"), QStringLiteral("EPBD"), 1);
    SetBoard(net, QStringLiteral("SN-EPON1"), QStringLiteral("1"), QStringLiteral("GEUA"), 2);
    net.Set(QStringLiteral("SN-EPON1"), QStringLiteral("硬件配置.1.FE1"), QStringLiteral("接口允许通过VLAN"), QStringLiteral("100"));
    SetVlans(net, QStringLiteral("SN-EPON1"), {QStringLiteral("100")});
    net.Set(QStringLiteral("SN-HUB3"), QStringLiteral("硬件配置.HUB0"), QStringLiteral("物理槽位号"), QStringLiteral("0"));
    net.Set(QStringLiteral("SN-HUB3"), QStringLiteral("硬件配置.HUB0.FE1"), QStringLiteral("接口允许通过VLAN"), QStringLiteral("100"));
    net.Set(QStringLiteral("SN-HUB3"), QStringLiteral("硬件配置.HUB0.FE2"), QStringLiteral("接口允许通过VLAN"), QStringLiteral("100"));
    SetVlans(net, QStringLiteral("SN-HUB3"), {QStringLiteral("100")});

    const Port nic = TestNetwork::NicPort();
    // One pass sets up a whole branch. The cameras are of different device types but get the same
    // kind of parameters.
    for (int i = 1; i <= 2; ++i) {
        const QString camera = QStringLiteral("SN-CAM%1").arg(i);
        const QString onu = QStringLiteral("SN-ONU%1").arg(i);
        // The placeholder follows a literal 1, so the last part of the address is 11 for the first
        // camera and 12 for the second.
        const QString address = QStringLiteral("10.2.0.1%1").arg(i);
        SetAddress(net, camera, QStringLiteral("硬件配置.网卡0.FE0"), address, QStringLiteral("10.2.0.1"));
        SetAll(net, onu, QStringLiteral("设备信息"),
               {{QStringLiteral("PON口类型"), QStringLiteral("EPON")},
                {QStringLiteral("MAC号"), QStringLiteral("00:11:22:33:44:0%1").arg(i)}});
        net.Set(onu, QStringLiteral("硬件配置.0.FE1"), QStringLiteral("接口允许通过VLAN"), QStringLiteral("100"));
        net.Set(QStringLiteral("SN-EPON1"), QStringLiteral("硬件配置.0.PON%1").arg(i), QStringLiteral("PON口类型"),
                QStringLiteral("EPON"));
        // The ONU is matched by its MAC, which must equal the one set on the ONU itself. For i = 2
        // the entry is ONU管理.1 while the port is PON2, since entries count from 0 and ports from
        // 1.
        net.Set(QStringLiteral("SN-EPON1"), QStringLiteral("ONU管理.%1").arg(i - 1), QStringLiteral("macauth"),
                QStringLiteral("00:11:22:33:44:0%1").arg(i));
        // NET1 lists each camera by serial number and repeats the address assigned to it above.
        SetAll(net, QStringLiteral("SN-NET1"), QStringLiteral("添加监控.%1").arg(i - 1),
               {{QStringLiteral("监控SN码"), camera},
                {QStringLiteral("IP地址"), address},
                {QStringLiteral("子网掩码"), QStringLiteral("255.255.255.0")}});
        // An ONU is given no board type, so its ports use "0" in that place, the same index as in
        // its node 硬件配置.0.
        net.AddCable(3, camera, nic, onu, Port{QStringLiteral("0"), 0, QStringLiteral("FE1"), QStringLiteral("FE")});
        net.AddCable(0, onu, Port{QStringLiteral("0"), 0, QStringLiteral("PON0"), QStringLiteral("PON")},
                     QStringLiteral("SN-EPON1"), Port{QStringLiteral("EPBD"), 1, QStringLiteral("PON%1").arg(i), QStringLiteral("PON")});
    }
    net.AddCable(3, QStringLiteral("SN-EPON1"), Port{QStringLiteral("GEUA"), 2, QStringLiteral("FE1"), QStringLiteral("FE")},
                 QStringLiteral("SN-HUB3"), TestNetwork::HubPort(1));
    net.AddCable(3, QStringLiteral("SN-HUB3"), TestNetwork::HubPort(2),
                 QStringLiteral("SN-NET1"), nic);
}

// Carries the picture of CAM3 to NET2 over a ring of three stations. OSN1 and OSN2 are the ends
// and are joined directly for the working path; OSN3 lies between them on the protection path.
void AddSdhRing(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("terminal_06_camwatch"), QStringLiteral("CAM3"), QStringLiteral("SN-CAM3"));
    net.AddDevice(QStringLiteral("device_04_osn"), QStringLiteral("OSN1"), QStringLiteral("SN-OSN1"));
    net.AddDevice(QStringLiteral("device_04_osn"), QStringLiteral("OSN2"), QStringLiteral("SN-OSN2"));
    net.AddDevice(QStringLiteral("device_04_osn"), QStringLiteral("OSN3"), QStringLiteral("SN-OSN3"));
    net.AddDevice(QStringLiteral("server_02_net"), QStringLiteral("NET2"), QStringLiteral("SN-NET2"));

    SetAddress(net, QStringLiteral("SN-CAM3"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("10.3.0.11"),
               QStringLiteral("10.3.0.1"));
    // The entry on NET2 repeats CAM3's serial number and address, so both must change together.
    SetAll(net, QStringLiteral("SN-NET2"), QStringLiteral("添加监控.0"),
           {{QStringLiteral("监控SN码"), QStringLiteral("SN-CAM3")},
            {QStringLiteral("IP地址"), QStringLiteral("10.3.0.11")},
            {QStringLiteral("子网掩码"), QStringLiteral("255.255.255.0")}});
    // All three stations get the line board SL1 in slot 2 with two ports, one for each neighbour
    // on the ring.
    for (const QString &osn : {QStringLiteral("SN-OSN1"), QStringLiteral("SN-OSN2"), QStringLiteral("SN-OSN3")}) {
        SetBoard(net, osn, QStringLiteral("1"), QStringLiteral("SL1"), 2);
        net.Set(osn, QStringLiteral("硬件配置.1.PORT1"), QString(), QString());
        net.Set(osn, QStringLiteral("硬件配置.1.PORT2"), QString(), QString());
        SetVlans(net, osn, {QStringLiteral("200")});
    }
    // Only the end stations have an EFS board for the camera and server side. Their service enters
    // at EFS slot 1 port 1, works over SL1 port 1 and is protected over SL1 port 2.
    for (const QString &osn : {QStringLiteral("SN-OSN1"), QStringLiteral("SN-OSN2")}) {
        SetBoard(net, osn, QStringLiteral("0"), QStringLiteral("EFS"), 1);
        net.Set(osn, QStringLiteral("硬件配置.0.FE1"), QStringLiteral("接口允许通过VLAN"), QStringLiteral("200"));
        SetService(net, osn, QStringLiteral("EFS/1/1"), QStringLiteral("SL1/2/1"), QStringLiteral("SL1/2/2"),
                   QStringLiteral("端局设备"));
    }
    // OSN2 has an additional PD1 board that neither the service nor a cable refers to.
    SetBoard(net, QStringLiteral("SN-OSN2"), QStringLiteral("2"), QStringLiteral("PD1"), 3);
    net.Set(QStringLiteral("SN-OSN2"), QStringLiteral("硬件配置.2.E1 port1"), QString(), QString());
    // The middle station passes the service from line port 1 to line port 2. It has no protection
    // line, and the empty spec leaves those columns out.
    SetService(net, QStringLiteral("SN-OSN3"), QStringLiteral("SL1/2/1"), QStringLiteral("SL1/2/2"), QString(),
               QStringLiteral("中间站"));

    const Port nic = TestNetwork::NicPort();
    // Matches "EFS/1/1" in the services of OSN1 and OSN2: board EFS, slot 1, port FE1.
    const Port tributary{QStringLiteral("EFS"), 1, QStringLiteral("FE1"), QStringLiteral("FE")};
    auto line = [](int port) { return Port{QStringLiteral("SL1"), 2, QStringLiteral("PORT%1").arg(port), QStringLiteral("PORT")}; };
    net.AddCable(3, QStringLiteral("SN-CAM3"), nic, QStringLiteral("SN-OSN1"), tributary);
    // The working path joins port 1 of both end stations, which is the sink line in their
    // services.
    net.AddCable(0, QStringLiteral("SN-OSN1"), line(1), QStringLiteral("SN-OSN2"), line(1));
    net.AddCable(3, QStringLiteral("SN-OSN2"), tributary, QStringLiteral("SN-NET2"), nic);
    // The protection path leaves OSN1 at port 2, enters OSN3 at port 1, leaves it at port 2 and
    // reaches OSN2 at port 2. The port numbers follow the service specs above, so recabling the
    // ring means editing those as well.
    net.AddCable(0, QStringLiteral("SN-OSN1"), line(2), QStringLiteral("SN-OSN3"), line(1));
    net.AddCable(0, QStringLiteral("SN-OSN3"), line(2), QStringLiteral("SN-OSN2"), line(2));
}

} // namespace CheckNetworks

} // namespace tessaran
