/*
 * Generates a railway line of any length, with every value derived from a station or item index.
 * The local builder adds devices and cables to a TestNetwork and hands back serial numbers, which
 * later settings use to point one device at another. Many facts are written twice, once on each
 * partner (link addresses and ports, subscriber numbers, console numbers, ONU MAC, conference
 * accounts), and both copies must stay equal. Cables come from port descriptions, and a last pass
 * over the recorded cables writes the board and port settings, so that pass has to follow all
 * cabling.
 */
#include "tests/check/RailwayNetwork.h"

#include "tests/check/TestNetwork.h"

#include <QSet>

namespace tessaran {

namespace {

using Port = TestNetwork::Port;

// Matches by substring, so a type string may carry more text around the key. EPON, switch, router
// and GSM-R types are not in the list, so FillEnd writes no board type or slot for them.
bool IsMainEquipment(const QString &type)
{
    for (const char *key : {"device_05_mds", "device_06_mdssub", "device_02_epc", "device_01_lte", "device_04_osn"}) {
        if (type.contains(QLatin1String(key)))
            return true;
    }
    return false;
}

class Builder
{
public:
    explicit Builder(TestNetwork &net)
        : net(net)
    {
    }

    // The serial number is "SN-" plus the name, so OSN3 becomes SN-OSN3. Names must therefore be
    // unique in the network. Build also spells out SN-HUB numbers by hand when it joins the
    // switches, so a change of prefix has to be made there too.
    QString Add(const QString &type, const QString &name)
    {
        const QString sn = QStringLiteral("SN-") + name;
        net.AddDevice(type, name, sn);
        return sn;
    }

    void Cable(int lanType, const QString &a, const Port &pa, const QString &b, const Port &pb)
    {
        net.AddCable(lanType, a, pa, b, pb);
    }

    void Address(const QString &sn, const QString &node, const QString &ip, const QString &gateway)
    {
        net.Set(sn, node, QStringLiteral("IP地址"), ip);
        net.Set(sn, node, QStringLiteral("子网掩码"), QStringLiteral("255.255.0.0"));
        if (!gateway.isEmpty())
            net.Set(sn, node, QStringLiteral("网关"), gateway);
    }

    // The ID has to equal the VLAN that FillEnd allows on the ports, which is also 10.
    void Vlan(const QString &sn)
    {
        net.Set(sn, QStringLiteral("VLAN配置.0"), QStringLiteral("VLAN ID"), QStringLiteral("10"));
    }

    // Every cable end on a main-equipment device gets its board and port; every FE port of
    // a device that carries VLANs allows VLAN 10.
    void FillBoardsAndPorts()
    {
        // Holds serial number plus board node for boards already written. Several cables often end
        // on one board, such as both console lines on the ASL board of MDS1, and the first cable
        // met supplies the board type.
        QSet<QString> done;
        for (const TestNetwork::Cable &cable : net.Cables()) {
            FillEnd(cable.snA, cable.a, done);
            FillEnd(cable.snB, cable.b, done);
        }
    }

    TestNetwork &net;

private:
    // Derives the settings of one cable end from the device type. The node path uses the slot
    // number, not the board name: an EFS port FE1 in slot 1 of an OSN becomes 硬件配置.1.FE1. An end
    // whose serial number is not found is skipped.
    void FillEnd(const QString &sn, const Port &port, QSet<QString> &done)
    {
        const TestNetwork::Device *device = net.FindDevice(sn);
        if (!device)
            return;
        const QString board = QStringLiteral("硬件配置.%1").arg(port.slot);
        if (IsMainEquipment(device->type) && !done.contains(sn + board)) {
            done.insert(sn + board);
            net.Set(sn, board, QStringLiteral("板卡类型"), port.board);
            net.Set(sn, board, QStringLiteral("物理槽位号"), QString::number(port.slot));
        }
        // OSN has to be tested before the main equipment branch, because it belongs to both groups
        // and would otherwise lose its VLAN setting. The port type is not looked at, so line, E1
        // and PON ports on these devices get the VLAN as well. Switch and ONU paths are fixed to
        // HUB0 and 0 whatever the slot.
        if (device->type.contains(QLatin1String("device_04_osn")) || device->type.contains(QLatin1String("device_07_epon")))
            net.Set(sn, board + QLatin1Char('.') + port.name, QStringLiteral("接口允许通过VLAN"), QStringLiteral("10"));
        else if (device->type.contains(QLatin1String("device_03_hub")))
            net.Set(sn, QStringLiteral("硬件配置.HUB0.") + port.name, QStringLiteral("接口允许通过VLAN"), QStringLiteral("10"));
        else if (device->type.contains(QLatin1String("terminal_04_onu")))
            net.Set(sn, QStringLiteral("硬件配置.0.") + port.name, QStringLiteral("接口允许通过VLAN"), QStringLiteral("10"));
        else if (IsMainEquipment(device->type))
            net.Set(sn, board + QLatin1Char('.') + port.name, QString(), QString());
    }
};

// For devices without real boards, the board argument is the name of the hardware node instead,
// such as 网卡0 or HUB0, with slot 0.
Port Fe(const QString &board, int slot, const QString &name)
{
    return Port{board, slot, name, QStringLiteral("FE")};
}

// Both line ports sit on the SL1 board in slot 2. AddServices writes that board, slot and the port
// numbers 1 and 2 as literals, so the two must change together.
Port Line(int number)
{
    return Port{QStringLiteral("SL1"), 2, QStringLiteral("PORT%1").arg(number), QStringLiteral("PORT")};
}

// One SDH service per tributary port of an OSN: the tributary as source and both line ports.
void AddServices(TestNetwork &net, const QString &osn, const QList<Port> &tributaries)
{
    for (int k = 0; k < tributaries.size(); ++k) {
        const QString node = QStringLiteral("SDH业务.%1").arg(k);
        const Port &port = tributaries.at(k);
        QString number = port.name;
        // Strips the word from the port name to leave the bare number: "FE2" gives "2" and "E1
        // port1" gives "1". "E1 port" has to come before "port", or the latter name would end up
        // as "E1 1".
        for (const char *word : {"FE", "E1 port", "port", "PORT"}) {
            if (number.contains(QLatin1String(word))) {
                number.remove(QLatin1String(word));
                break;
            }
        }
        net.Set(osn, node, QStringLiteral("SDH源支(线)路板类型"), port.board);
        net.Set(osn, node, QStringLiteral("SDH源支(线)路板槽号"), QString::number(port.slot));
        net.Set(osn, node, QStringLiteral("SDH源支(线)路板端口号"), number);
        // Every service works over line port 1 and is protected over line port 2, the two
        // directions of the ring as Build cables it.
        net.Set(osn, node, QStringLiteral("SDH宿线路板类型"), QStringLiteral("SL1"));
        net.Set(osn, node, QStringLiteral("SDH宿线路板槽号"), QStringLiteral("2"));
        net.Set(osn, node, QStringLiteral("SDH宿线路板端口号"), QStringLiteral("1"));
        net.Set(osn, node, QStringLiteral("SDH保护线路板类型"), QStringLiteral("SL1"));
        net.Set(osn, node, QStringLiteral("SDH保护线路板槽号"), QStringLiteral("2"));
        net.Set(osn, node, QStringLiteral("SDH保护线路板端口号"), QStringLiteral("2"));
        net.Set(osn, node, QStringLiteral("SDH ID"), QStringLiteral("100"));
        net.Set(osn, node, QStringLiteral("保护环 ID"), QStringLiteral("1"));
        net.Set(osn, node, QStringLiteral("时隙号(VC12)"), QStringLiteral("5"));
        net.Set(osn, node, QStringLiteral("设备作用功能"), QStringLiteral("中间站"));
    }
    // The ring is written once per OSN, after its services, and its ID must equal the 保护环 ID given
    // to each service above.
    net.Set(osn, QStringLiteral("保护环.0"), QStringLiteral("保护环ID"), QStringLiteral("1"));
    net.Set(osn, QStringLiteral("保护环.0"), QStringLiteral("保护环类型"), QStringLiteral("二纤双向复用段"));
}

// Writes one end of a signalling link. The partner needs its own call with local and peer values
// swapped, as the calls for EPC1 and MDS1 show: 2906 to 2905 on one side, 2905 to 2906 on the
// other.
void SetLink(TestNetwork &net, const QString &sn, const QString &node, const QString &peer, const QString &localIp,
             const QString &peerIp, const QString &localPort, const QString &peerPort, const QString &protocol,
             const QString &localPoint, const QString &peerPoint)
{
    net.Set(sn, node, QStringLiteral("对端SN码"), peer);
    net.Set(sn, node, QStringLiteral("本端IP地址"), localIp);
    net.Set(sn, node, QStringLiteral("对端IP地址"), peerIp);
    net.Set(sn, node, QStringLiteral("本端SCTP端口号"), localPort);
    net.Set(sn, node, QStringLiteral("对端SCTP端口号"), peerPort);
    net.Set(sn, node, QStringLiteral("SCTP承载协议类型"), protocol);
    net.Set(sn, node, QStringLiteral("本端信令点"), localPoint);
    net.Set(sn, node, QStringLiteral("对端信令点"), peerPoint);
}

} // namespace

namespace RailwayNetwork {

// Adds 7 core devices, 2 core consoles and corePcs PCs, then 14 devices per station, so 20
// stations and 11 PCs give 7 + 2 + 11 + 280 = 300. The station and PC numbers are used as address
// octets, so neither count may exceed 255. With no stations, the closing ring cable would run from
// OSN0 to itself.
void Build(TestNetwork &net, int stations, int corePcs)
{
    Builder b(net);
    const QString osn0 = b.Add(QStringLiteral("device_04_osn"), QStringLiteral("OSN0"));
    const QString epc = b.Add(QStringLiteral("device_02_epc"), QStringLiteral("EPC1"));
    const QString mds = b.Add(QStringLiteral("device_05_mds"), QStringLiteral("MDS1"));
    const QString router = b.Add(QStringLiteral("device_08_route"), QStringLiteral("R1"));
    const QString hubCore = b.Add(QStringLiteral("device_03_hub"), QStringLiteral("HUBC"));
    const QString monitor = b.Add(QStringLiteral("server_02_net"), QStringLiteral("NET1"));
    const QString video = b.Add(QStringLiteral("server_03_video"), QStringLiteral("V1"));

    // Core site.
    b.Address(epc, QStringLiteral("硬件配置.0.FE0"), QStringLiteral("10.1.0.1"), QString());
    // The core network has a leg in two subnets: 10.1 on FE0 towards the base stations and 10.4 on
    // FE1 towards the main dispatch. The router below joins 10.2, the station side, to 10.3, the
    // core servers and PCs.
    b.Address(epc, QStringLiteral("硬件配置.0.FE1"), QStringLiteral("10.4.0.1"), QString());
    b.Address(mds, QStringLiteral("硬件配置.0.FE0"), QStringLiteral("10.4.0.2"), QStringLiteral("10.4.0.1"));
    // The same country and network codes, 460 and 20, are set on every base station and begin
    // every IMSI generated below.
    net.Set(epc, QStringLiteral("本局信息.PLMN信息"), QStringLiteral("移动国家码"), QStringLiteral("460"));
    net.Set(epc, QStringLiteral("本局信息.PLMN信息"), QStringLiteral("移动网络码"), QStringLiteral("20"));
    SetLink(net, epc, QStringLiteral("局向配置.0"), mds, QStringLiteral("10.4.0.1"), QStringLiteral("10.4.0.2"),
            QStringLiteral("2906"), QStringLiteral("2905"), QStringLiteral("M3UA"), QStringLiteral("1001"), QStringLiteral("3001"));
    // The two ends take opposite roles in the association: client here, server on MDS1.
    net.Set(epc, QStringLiteral("局向配置.0"), QStringLiteral("偶联的应用属性"), QStringLiteral("客户端"));
    SetLink(net, mds, QStringLiteral("局向配置.移动局向.0"), epc, QStringLiteral("10.4.0.2"), QStringLiteral("10.4.0.1"),
            QStringLiteral("2905"), QStringLiteral("2906"), QStringLiteral("M3UA"), QStringLiteral("3001"), QStringLiteral("1001"));
    net.Set(mds, QStringLiteral("局向配置.移动局向.0"), QStringLiteral("偶联的应用属性"), QStringLiteral("服务端"));
    b.Address(router, QStringLiteral("硬件配置.路由器端口.FE0"), QStringLiteral("10.2.0.1"), QString());
    b.Address(router, QStringLiteral("硬件配置.路由器端口.FE1"), QStringLiteral("10.3.0.1"), QString());
    for (int i = 2; i <= 3; ++i) {
        const QString node = QStringLiteral("路由协议.静态路由.%1").arg(i - 2);
        net.Set(router, node, QStringLiteral("目的网段"), QStringLiteral("10.%1.0.0").arg(i));
        net.Set(router, node, QStringLiteral("网络掩码"), QStringLiteral("255.255.0.0"));
        net.Set(router, node, QStringLiteral("下一跳地址"), QStringLiteral("10.%1.0.1").arg(i));
    }
    b.Vlan(hubCore);
    b.Vlan(osn0);
    b.Address(monitor, QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("10.3.0.20"), QStringLiteral("10.3.0.1"));
    b.Address(video, QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("10.3.0.21"), QStringLiteral("10.3.0.1"));

    // These ports are kept in variables because the cables and the SDH services must name the same
    // ones. A tributary that is cabled but not passed to AddServices would have no service on the
    // ring.
    const Port osnToEpc = Fe(QStringLiteral("EFS"), 1, QStringLiteral("FE1"));
    const Port osnToRouter = Fe(QStringLiteral("EFS"), 1, QStringLiteral("FE2"));
    b.Cable(3, epc, Fe(QStringLiteral("MPU"), 0, QStringLiteral("FE1")), mds, Fe(QStringLiteral("SCU"), 0, QStringLiteral("FE0")));
    b.Cable(3, osn0, osnToEpc, epc, Fe(QStringLiteral("MPU"), 0, QStringLiteral("FE0")));
    b.Cable(3, osn0, osnToRouter, router, Fe(QStringLiteral("路由器端口"), 0, QStringLiteral("FE0")));
    b.Cable(3, router, Fe(QStringLiteral("路由器端口"), 0, QStringLiteral("FE1")), hubCore,
            Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE1")));
    b.Cable(3, hubCore, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE2")), monitor, Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")));
    b.Cable(3, hubCore, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE3")), video, Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")));
    AddServices(net, osn0, {osnToEpc, osnToRouter});

    for (int k = 1; k <= 2; ++k) {
        const QString console = b.Add(QStringLiteral("terminal_02_dd"), QStringLiteral("DDC%1").arg(k));
        const QString number = QStringLiteral("900%1").arg(k);
        // The number is stored on the console and again in the dispatch system's console list,
        // 9001 and 9002 here, and the two must agree.
        net.Set(console, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("信号类型"), QStringLiteral("2B+D"));
        net.Set(console, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), number);
        net.Set(mds, QStringLiteral("调度台配置.%1").arg(k), QStringLiteral("调度台号码"), number);
        b.Cable(1, console, Port{QStringLiteral("TEL"), 0, QStringLiteral("TEL0"), QStringLiteral("TEL")}, mds,
                Port{QStringLiteral("ASL"), 2, QStringLiteral("TEL%1").arg(k), QStringLiteral("TEL")});
    }
    // Ports FE1 to FE3 of the core switch are taken by the router and the two servers, so PC k
    // uses FE(k + 3): the first PC is on FE4, the eleventh on FE14.
    for (int k = 1; k <= corePcs; ++k) {
        const QString pc = b.Add(QStringLiteral("terminal_03_pc"), QStringLiteral("PCC%1").arg(k));
        b.Address(pc, QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("10.3.1.%1").arg(k), QStringLiteral("10.3.0.1"));
        b.Cable(3, hubCore, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE%1").arg(k + 3)), pc,
                Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")));
    }

    // Stations along the line.
    QString previousOsn = osn0;
    for (int s = 1; s <= stations; ++s) {
        auto name = [s](const char *kind) { return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(s); };
        const QString osn = b.Add(QStringLiteral("device_04_osn"), name("OSN"));
        const QString hub = b.Add(QStringLiteral("device_03_hub"), name("HUB"));
        const QString lte = b.Add(QStringLiteral("device_01_lte"), name("LTE"));
        const QString gsm = b.Add(QStringLiteral("device_09_gsm"), name("GSM"));
        const QString sub = b.Add(QStringLiteral("device_06_mdssub"), name("MDSSUB"));
        const QString epon = b.Add(QStringLiteral("device_07_epon"), name("EPON"));
        const QString onu = b.Add(QStringLiteral("terminal_04_onu"), name("ONU"));
        const QString camera = b.Add(QStringLiteral("terminal_06_camwatch"), name("CAM"));
        const QString pc = b.Add(QStringLiteral("terminal_03_pc"), name("PC"));
        const QString pad = b.Add(QStringLiteral("terminal_05_pad"), name("PAD"));
        b.Vlan(osn);
        b.Vlan(hub);
        b.Vlan(epon);

        // Port 1 always leads away from the core and port 2 back to it. For two stations the ring
        // is OSN0 port 1 to OSN1 port 2, OSN1 port 1 to OSN2 port 2, and finally OSN2 port 1 to
        // OSN0 port 2.
        b.Cable(0, previousOsn, Line(1), osn, Line(2));
        previousOsn = osn;
        const Port toHub = Fe(QStringLiteral("EFS"), 1, QStringLiteral("FE1"));
        const Port toLte = Fe(QStringLiteral("EFS"), 1, QStringLiteral("FE2"));
        const Port toSub{QStringLiteral("PD1"), 3, QStringLiteral("E1 port1"), QStringLiteral("E1 port")};
        b.Cable(3, osn, toHub, hub, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE1")));
        b.Cable(3, lte, Fe(QStringLiteral("SCU"), 0, QStringLiteral("FE0")), osn, toLte);
        b.Cable(2, sub, Port{QStringLiteral("DTU"), 1, QStringLiteral("E1 port1"), QStringLiteral("E1 port")}, osn, toSub);
        // All three tributaries need a service: the switch on FE1, the base station on FE2 and the
        // sub dispatch on the E1 port.
        AddServices(net, osn, {toHub, toLte, toSub});

        const QString lteIp = QStringLiteral("10.1.%1.1").arg(s);
        b.Address(lte, QStringLiteral("硬件配置.0.FE0"), lteIp, QStringLiteral("10.1.0.1"));
        net.Set(lte, QStringLiteral("本局信息"), QStringLiteral("移动国家码"), QStringLiteral("460"));
        net.Set(lte, QStringLiteral("本局信息"), QStringLiteral("移动网络码"), QStringLiteral("20"));
        // The base station refers to its GSM-R device by serial number, so that device has to be
        // added first.
        net.Set(lte, QStringLiteral("基站集.0"), QStringLiteral("基站SN码"), gsm);
        // Port and signalling point both follow the station: station 7 uses port 36007 and point
        // 2007. They are given to both SetLink calls, with the sides swapped, so the EPC entry
        // mirrors the base station's.
        const QString port = QString::number(36000 + s);
        SetLink(net, lte, QStringLiteral("局向配置.0"), epc, lteIp, QStringLiteral("10.1.0.1"), port,
                QStringLiteral("36412"), QStringLiteral("S1-AP"), QString::number(2000 + s), QStringLiteral("1001"));
        SetLink(net, epc, QStringLiteral("BSC链路.%1").arg(s), lte, QStringLiteral("10.1.0.1"), lteIp,
                QStringLiteral("36412"), port, QStringLiteral("S1-AP"), QStringLiteral("1001"), QString::number(2000 + s));
        // Uses Uu3 on the TRX board because the two cab radios below take Uu1 and Uu2.
        b.Cable(8, gsm, Port{QStringLiteral("TRX"), 1, QStringLiteral("Uu3"), QStringLiteral("Uu")}, lte,
                Port{QStringLiteral("LUU"), 2, QStringLiteral("Uu0"), QStringLiteral("Uu")});
        for (int k = 1; k <= 2; ++k) {
            const QString radio = b.Add(QStringLiteral("terminal_01_cir"), QStringLiteral("CIR%1_%2").arg(s).arg(k));
            // Padding the station to four digits keeps the numbers equally long and unique.
            // Station 7, radio 2 gets IMSI 460200000072 and ISDN 13900072.
            const QString imsi = QStringLiteral("4602000%1%2").arg(s, 4, 10, QLatin1Char('0')).arg(k);
            const QString isdn = QStringLiteral("139%1%2").arg(s, 4, 10, QLatin1Char('0')).arg(k);
            net.Set(radio, QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户IMSI号"), imsi);
            net.Set(radio, QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户ISDN号"), isdn);
            // The subscriber account on the core network repeats the radio's IMSI and ISDN. The
            // underscore keeps station and radio apart in the node name, so entries of different
            // stations cannot coincide.
            const QString account = QStringLiteral("用户配置.GSM用户开户配置.%1_%2").arg(s).arg(k);
            net.Set(epc, account, QStringLiteral("用户IMSI"), imsi);
            net.Set(epc, account, QStringLiteral("用户ISDN"), isdn);
            b.Cable(8, radio, Port{QStringLiteral("RF"), 0, QStringLiteral("ANT1"), QStringLiteral("Uu")}, gsm,
                    Port{QStringLiteral("TRX"), 1, QStringLiteral("Uu%1").arg(k), QStringLiteral("Uu")});

            const QString console = b.Add(QStringLiteral("terminal_02_dd"), QStringLiteral("DD%1_%2").arg(s).arg(k));
            // Station 1 has consoles 111 and 112, station 20 has 301 and 302. The last digit is
            // the console, so numbers stay unique among stations.
            const QString number = QStringLiteral("%1%2").arg(s + 10).arg(k);
            net.Set(console, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("信号类型"), QStringLiteral("2B+D"));
            net.Set(console, QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), number);
            net.Set(sub, QStringLiteral("调度台配置.%1").arg(k), QStringLiteral("调度台号码"), number);
            b.Cable(1, console, Port{QStringLiteral("TEL"), 0, QStringLiteral("TEL0"), QStringLiteral("TEL")}, sub,
                    Port{QStringLiteral("ASL"), 0, QStringLiteral("TEL%1").arg(k), QStringLiteral("TEL")});
        }
        // The main dispatch knows each sub dispatch only by serial number here; no cable runs
        // directly between them.
        net.Set(mds, QStringLiteral("分调度集.%1").arg(s), QStringLiteral("对端SN码"), sub);

        // Two hexadecimal octets keep every station's address valid past station 99.
        const QString mac = QStringLiteral("00:11:22:%1:%2:01")
                                .arg(s >> 8, 2, 16, QLatin1Char('0'))
                                .arg(s & 0xff, 2, 16, QLatin1Char('0'));
        net.Set(onu, QStringLiteral("设备信息"), QStringLiteral("PON口类型"), QStringLiteral("EPON"));
        // The EPON's macauth entry below takes this same string, which ties the ONU to the EPON.
        net.Set(onu, QStringLiteral("设备信息"), QStringLiteral("MAC号"), mac);
        // EPON and switch slots are written by hand because FillEnd sets slot numbers on main
        // equipment only. They must match the slots in the cables: 1 for the PON board, 2 for the
        // uplink, 0 for HUB0.
        net.Set(epon, QStringLiteral("硬件配置.1"), QStringLiteral("物理槽位号"), QStringLiteral("1"));
        net.Set(epon, QStringLiteral("硬件配置.1.PON1"), QStringLiteral("PON口类型"), QStringLiteral("EPON"));
        net.Set(epon, QStringLiteral("硬件配置.2"), QStringLiteral("物理槽位号"), QStringLiteral("2"));
        net.Set(epon, QStringLiteral("ONU管理.0"), QStringLiteral("macauth"), mac);
        net.Set(hub, QStringLiteral("硬件配置.HUB0"), QStringLiteral("物理槽位号"), QStringLiteral("0"));
        b.Cable(3, epon, Fe(QStringLiteral("GEUA"), 2, QStringLiteral("FE1")), hub, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE2")));
        b.Cable(0, onu, Port{QStringLiteral("0"), 0, QStringLiteral("PON0"), QStringLiteral("PON")}, epon,
                Port{QStringLiteral("EPBD"), 1, QStringLiteral("PON1"), QStringLiteral("PON")});
        const QString cameraIp = QStringLiteral("10.2.%1.1").arg(s);
        b.Address(camera, QStringLiteral("硬件配置.网卡0.FE0"), cameraIp, QStringLiteral("10.2.0.1"));
        b.Cable(3, camera, Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")), onu, Fe(QStringLiteral("0"), 0, QStringLiteral("FE1")));
        // The monitoring entry repeats the camera's serial number, address and mask, so a change
        // to the camera's address must reach both places.
        net.Set(monitor, QStringLiteral("添加监控.%1").arg(s), QStringLiteral("监控SN码"), camera);
        net.Set(monitor, QStringLiteral("添加监控.%1").arg(s), QStringLiteral("IP地址"), cameraIp);
        net.Set(monitor, QStringLiteral("添加监控.%1").arg(s), QStringLiteral("子网掩码"), QStringLiteral("255.255.0.0"));

        b.Address(pc, QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("10.2.%1.2").arg(s), QStringLiteral("10.2.0.1"));
        b.Cable(3, pc, Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")), hub, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE3")));
        // Station 7 gets user 8007. The video server's conference entry repeats the user and the
        // password derived from it.
        const QString user = QStringLiteral("8%1").arg(s, 3, 10, QLatin1Char('0'));
        net.Set(pad, QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"), user);
        net.Set(pad, QStringLiteral("GK参数设置"), QStringLiteral("认证密码"), QStringLiteral("pw") + user);
        // This is the address given to video server V1 above.
        net.Set(pad, QStringLiteral("GK参数设置"), QStringLiteral("GK地址"), QStringLiteral("10.3.0.21"));
        net.Set(video, QStringLiteral("添加会场.%1").arg(s), QStringLiteral("会场SN码"), pad);
        net.Set(video, QStringLiteral("添加会场.%1").arg(s), QStringLiteral("呼叫地址"), user);
        net.Set(video, QStringLiteral("添加会场.%1").arg(s), QStringLiteral("注册密码"), QStringLiteral("pw") + user);
        b.Cable(3, pad, Fe(QStringLiteral("网卡0"), 0, QStringLiteral("FE0")), hub, Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE4")));
    }
    // The SDH ring closes at the core; the station switches form a second path along the line.
    b.Cable(0, previousOsn, Line(1), osn0, Line(2));
    // Each switch reaches the next through FE5 and the previous through FE6; FE1 to FE4 are taken
    // by the OSN, EPON, PC and pad. The loop stops one short, since the last switch has no
    // successor.
    for (int s = 1; s < stations; ++s) {
        b.Cable(3, QStringLiteral("SN-HUB%1").arg(s), Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE5")),
                QStringLiteral("SN-HUB%1").arg(s + 1), Fe(QStringLiteral("HUB0"), 0, QStringLiteral("FE6")));
    }
    // Must stay last: a cable added after this call would get no board, port or VLAN settings.
    b.FillBoardsAndPorts();
}

} // namespace RailwayNetwork

} // namespace tessaran
