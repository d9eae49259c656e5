/*
 * Checks addressing along a path: all IP ports of a segment must share one subnet, and each router
 * must fit the devices before and after it. Both parts rest on GetPortAddress, which reads a
 * port's IP and mask and returns the masked subnet. For routers, CheckRouterHop first loads the
 * static routes through CheckStaticRoutes and then uses that list for the devices on both sides,
 * with CheckNextHop for those after the router. The subnet check stops at its first failure, while
 * the router check goes on to collect alarms.
 */
#include "tessaran/check/NetworkPathJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/data/DeviceTypeTable.h"

#include <QRegularExpression>

namespace tessaran {

using namespace CheckSupport;

namespace {

bool IsFe(const PortMeta &port)
{
    return port.PortType.contains(QLatin1String("FE"));
}

// Only these kinds add a subnet to the segment check. GetPortAddress can read further kinds, which
// the router check needs.
bool IsIpKind(const DeviceRecord &record)
{
    return IsAnyDeviceKind(record.device_type,
                           {RowLte, RowEpc, RowRoute, RowMds, RowPc, RowCamWatch, RowCamWeb, RowGsm});
}

bool IsRouter(const DeviceRecord &record)
{
    return IsDeviceKind(record.device_type, RowRoute);
}

const QString NotSameSubnet = QStringLiteral("设备%1 与 设备%2 不在同一网段中");
const QString NotInRoutes = QStringLiteral("设备%1 不在 设备%2 的静态路由列表中 ");

} // namespace

// Anchored, so text around the address makes it invalid. Each part goes from 0 to 255 and may have
// a leading zero in two digits: "01" passes, "001" and "256" do not.
bool NetworkPathJudge::IsValidIp(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:[0-9]{1,2}|1[0-9][0-9]|2[0-4][0-9]|25[0-5])(?:\\.(?:[0-9]{1,2}|1[0-9][0-9]|2[0-4][0-9]|25[0-5])){3}")));
    return pattern.match(text).hasMatch();
}

bool NetworkPathJudge::IsValidMask(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "(?:(?:254|252|248|240|224|192|128|0)\\.0\\.0\\.0|255\\.(?:254|252|248|240|224|192|128|0)\\.0\\.0"
        "|255\\.255\\.(?:254|252|248|240|224|192|128|0)\\.0|255\\.255\\.255\\.(?:254|252|248|240|224|192|128|0))")));
    return pattern.match(text).hasMatch();
}

quint32 NetworkPathJudge::GetPortAddress(const PortMeta &port, const DeviceRecord &device,
                                         QString &gateway, QString &ip)
{
    const QString board = BoardNodeName(port, device);
    QString node;
    bool readsGateway = true;
    if (IsAnyDeviceKind(device.device_type, {RowLte, RowEpc, RowMds, RowGsm})) {
        node = QStringLiteral("%1.硬件配置.%2.%3").arg(device.device_type, board, port.PortName);
    } else if (IsAnyDeviceKind(device.device_type,
                               {RowPc, RowNetServer, RowVideoServer, RowCamWatch, RowCamWeb})) {
        // These kinds have one network card node, so the board of the port plays no part in the
        // path.
        node = QStringLiteral("%1.硬件配置.网卡0.%2").arg(device.device_type, port.PortName);
    } else if (IsRouter(device)) {
        node = QStringLiteral("%1.硬件配置.路由器端口.%2").arg(device.device_type, port.PortName);
        // For a router the gateway output keeps whatever the caller passed in.
        readsGateway = false;
    }
    QString mask;
    if (!node.isEmpty()) {
        ip = Param(device.paramRoot, node, QStringLiteral("IP地址"));
        mask = Param(device.paramRoot, node, QStringLiteral("子网掩码"));
        if (readsGateway)
            gateway = Param(device.paramRoot, node, QStringLiteral("网关"));
    }
    // For a kind without a node, ip was not written here and may hold a caller's old text, so it
    // must not be used as the address.
    const QString address = node.isEmpty() ? QString() : ip;
    if (address.isEmpty() || mask.isEmpty()) {
        Alarm(10001, &device, nullptr,
              QStringLiteral("%1: %2 端口%3 IP地址或子网掩码为空").arg(device.device_name, board, port.PortName));
        return 0;
    }
    if (!IsValidIp(address) || !IsValidMask(mask))
        return 0;
    return ParamJudge::IpToNumber(address) & ParamJudge::IpToNumber(mask);
}

// True means there is nothing to object to, which includes ports that are not FE and devices that
// are not of an IP kind. False means an IP port had no usable subnet, and the segment fails.
bool NetworkPathJudge::CheckSegmentPair(const DeviceRecord &device, const PortMeta &port,
                                        QList<quint32> &collected)
{
    if (!IsFe(port) || !IsIpKind(device))
        return true;
    QString gateway;
    QString ip;
    const quint32 subnet = GetPortAddress(port, device, gateway, ip);
    if (subnet == 0)
        return false;
    collected.append(subnet);
    return true;
}

// Collects the subnets of both ports of each cable, so a device in the middle of a segment is
// counted with both its ports. Segments end at routers and similar devices, which is why one
// subnet can be demanded throughout.
bool NetworkPathJudge::CheckSegmentSubnet(const QList<int> &segment)
{
    QList<quint32> collected;
    for (int i = 0; i + 1 < segment.size(); ++i) {
        DeviceRecord a;
        DeviceRecord b;
        const bool hasA = FindRecord(segment.at(i), a);
        const bool hasB = FindRecord(segment.at(i + 1), b);
        // Avoids the port lookup where neither end could add a subnet.
        if (!(hasA && IsIpKind(a)) && !(hasB && IsIpKind(b)))
            continue;
        PortMeta portA;
        PortMeta portB;
        PortsBetween(segment.at(i), segment.at(i + 1), portA, portB);
        if (hasA && !CheckSegmentPair(a, portA, collected))
            return false;
        if (hasB && !CheckSegmentPair(b, portB, collected))
            return false;
    }
    // With no collected subnet the loop body does not run, so first() is not called on an empty
    // list and the segment passes.
    for (quint32 subnet : collected) {
        if (subnet != collected.first())
            return false;
    }
    return true;
}

bool NetworkPathJudge::CheckSubnets(const Segments &segments)
{
    for (const QList<int> &segment : segments) {
        if (!CheckSegmentSubnet(segment)) {
            // No devices are named, because the failure belongs to the segment as a whole.
            Alarm(10001, nullptr, nullptr, QStringLiteral("路径中有不在同一个网段的设备"));
            return false;
        }
    }
    return true;
}

void NetworkPathJudge::CollectRouters(QList<int> &routers, const Path &path)
{
    routers.clear();
    for (int id : path) {
        DeviceRecord record;
        if (FindRecord(id, record) && IsRouter(record))
            routers.append(id);
    }
}

// Goes on after a failing router so that one pass reports the problems of the others too.
bool NetworkPathJudge::CheckRouting(const Path &path)
{
    QList<int> routers;
    CollectRouters(routers, path);
    bool ok = true;
    for (int router : routers) {
        if (!CheckRouterHop(router, path.indexOf(router), path))
            ok = false;
    }
    return ok;
}

// Judges one router against the end devices around it. A router in last place has no exit port and
// passes. In first place there is nothing before it, so the backward loop does not run and its
// access to pos - 1 stays in range.
bool NetworkPathJudge::CheckRouterHop(int routerId, int pos, const Path &path)
{
    DeviceRecord router;
    if (!FindRecord(routerId, router) || pos < 0 || pos + 1 >= path.size())
        return true;
    const PortMeta outPort = PortOf(routerId, path.at(pos + 1));
    QList<quint32> routes;
    // Has to run before both loops, because they look subnets up in the routes. If the route table
    // is incomplete, the list stays empty and each device compared below also gets a missing route
    // alarm.
    bool ok = CheckStaticRoutes(outPort, router, routes);

    for (int k = pos - 1; k >= 0; --k) {
        DeviceRecord device;
        if (!FindRecord(path.at(k), device))
            continue;
        // Devices before another router do not reach this one directly, so they are not compared
        // with its entry port.
        if (IsRouter(device))
            break;
        if (!IsAnyDeviceKind(device.device_type,
                             {RowLte, RowEpc, RowMds, RowPc, RowVideoServer, RowNetServer}))
            continue;
        // This is the port that leads towards the router, although other devices such as switches
        // may lie between the two.
        const PortMeta devicePort = PortOf(path.at(k), path.at(k + 1));
        PortMeta previousSide;
        PortMeta routerIn;
        PortsBetween(path.at(pos - 1), routerId, previousSide, routerIn);
        if (!IsFe(devicePort))
            continue;
        QString gatewayD, ipD, gatewayR, ipR;
        const quint32 a = GetPortAddress(devicePort, device, gatewayD, ipD);
        const quint32 r = GetPortAddress(routerIn, router, gatewayR, ipR);
        if (a != r) {
            Alarm(10002, &device, &router, NotSameSubnet.arg(device.device_name, router.device_name));
            ok = false;
        }
        // The gateway is compared as text with the router's IP, so both must be written alike.
        if (gatewayD != ipR) {
            Alarm(10002, &device, nullptr,
                  QStringLiteral("设备%1 网关设置不正确，请检查该设备的端口 %2 是否正确")
                      .arg(device.device_name, devicePort.PortName));
            ok = false;
        }
        if (!routes.contains(a)) {
            Alarm(10002, &device, &router, NotInRoutes.arg(device.device_name, router.device_name));
            ok = false;
        }
    }

    for (int k = pos + 1; k < path.size(); ++k) {
        DeviceRecord device;
        if (!FindRecord(path.at(k), device))
            continue;
        if (!IsAnyDeviceKind(device.device_type,
                             {RowLte, RowEpc, RowMds, RowConsole, RowPc, RowNetServer, RowVideoServer}))
            continue;
        PortMeta previousSide;
        PortMeta devicePort;
        // After the router the port facing back along the path counts, and it is compared with the
        // router's exit port instead of its entry port.
        PortsBetween(path.at(k - 1), path.at(k), previousSide, devicePort);
        if (!IsFe(devicePort))
            continue;
        QString gatewayF, ipF, gatewayR, ipR;
        const quint32 f = GetPortAddress(devicePort, device, gatewayF, ipF);
        const quint32 r = GetPortAddress(outPort, router, gatewayR, ipR);
        if (f != r) {
            Alarm(10002, &device, &router, NotSameSubnet.arg(device.device_name, router.device_name));
            ok = false;
        }
        if (gatewayF != ipR) {
            Alarm(10002, &device, nullptr,
                  QStringLiteral("设备%1 网关设置不正确，请检查该设备的 %2 端口是否正确")
                      .arg(device.device_name, devicePort.PortName));
            ok = false;
        }
        const int routeIndex = routes.indexOf(f);
        if (routeIndex >= 0) {
            // Called before the result is combined, so the next hop is checked even if ok is
            // already false.
            const bool hop = CheckNextHop(router, outPort, routeIndex);
            ok = ok && hop;
        } else {
            Alarm(10002, &device, &router, NotInRoutes.arg(device.device_name, router.device_name));
            ok = false;
        }
    }
    return ok;
}

bool NetworkPathJudge::CheckStaticRoutes(const PortMeta &outPort, const DeviceRecord &router,
                                         QList<quint32> &routes)
{
    QStringList destinations;
    QStringList masks;
    if (IsRouter(router)) {
        destinations = Values(router.paramRoot,
                              QStringLiteral("FROM_VALUE_LIST{%1.路由协议.静态路由.*:目的网段}").arg(router.device_type));
        masks = Values(router.paramRoot,
                       QStringLiteral("FROM_VALUE_LIST{%1.路由协议.静态路由.*:网络掩码}").arg(router.device_type));
    }
    if (destinations.isEmpty() || masks.isEmpty() || destinations.size() != masks.size()) {
        Alarm(10002, &router, nullptr, QStringLiteral("设备 %1 中路由协议-静态路由 设置不完整").arg(router.device_name));
        return false;
    }
    routes.clear();
    for (int i = 0; i < destinations.size(); ++i)
        routes.append(ParamJudge::IpToNumber(destinations.at(i)) & ParamJudge::IpToNumber(masks.at(i)));
    QString gateway;
    QString ip;
    // The subnet of the router's own exit port must be among the routes as well. If it is not, the
    // filled list is still left for the caller.
    if (routes.contains(GetPortAddress(outPort, router, gateway, ip)))
        return true;
    Alarm(10002, &router, nullptr,
          QStringLiteral("设备 %1 出端口 %2 IP不在自身的 路由协议-静态路由 中").arg(router.device_name, outPort.PortName));
    return false;
}

// The index comes from the value lists in CheckStaticRoutes but is applied to the child nodes
// here, so both have to list the routes in the same order.
bool NetworkPathJudge::CheckNextHop(const DeviceRecord &router, const PortMeta &outPort, int routeIndex)
{
    const QString routePath = router.device_type + QStringLiteral(".路由协议.静态路由");
    const QStringList routeNodes = Children(router.paramRoot, routePath);
    if (routeIndex < 0 || routeIndex >= routeNodes.size()) {
        Alarm(10002, &router, nullptr, QStringLiteral("设备 %1 静态路由获取出错,请核实").arg(router.device_name));
        return false;
    }
    const QString nextHop = Param(router.paramRoot, routePath + QLatin1Char('.') + routeNodes.at(routeIndex),
                                  QStringLiteral("下一跳地址"));
    const QString portIp = Param(router.paramRoot,
                                 QStringLiteral("%1.硬件配置.路由器端口.%2").arg(router.device_type, outPort.PortName),
                                 QStringLiteral("IP地址"));
    // The next hop is compared as text with the IP of the router's own exit port.
    if (nextHop == portIp)
        return true;
    Alarm(10002, &router, nullptr,
          QStringLiteral("%1 下一跳地址与 %2 中端口%3 ip不匹配").arg(router.device_name, router.device_name, outPort.PortName));
    return false;
}

} // namespace tessaran
