/*
 * Judges a device path as a whole and holds the VLAN part of that judgement. CheckPath lets
 * CheckVlan cut the path into segments and hands the same segments on to the subnet check, so the
 * VLAN step has to run first. The three VLAN checks widen step by step: a port against the VLAN
 * table of its own device, a port against the port at the other end of the cable, and an entry
 * port against the ports where the traffic leaves further on. They stop at the first mismatch and
 * report it through Alarm.
 */
#include "tessaran/check/NetworkPathJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/AlarmStore.h"

namespace tessaran {

using namespace CheckSupport;

namespace {

// GetPortVlans has a branch for each of these kinds. A kind added here needs one there too, or its
// ports yield a single empty VLAN entry.
bool IsVlanDevice(const QString &typeKey)
{
    return IsAnyDeviceKind(typeKey, {RowOsn, RowHub, RowEpon, RowOnu});
}

// Devices of these kinds close a segment, so what lies on their two sides is judged apart for
// VLANs and subnets.
bool IsSegmentEnd(const QString &typeKey)
{
    return IsAnyDeviceKind(typeKey, {RowEpc, RowMds, RowRoute});
}

bool IsFe(const PortMeta &port)
{
    return port.PortType.contains(QLatin1String("FE"));
}

} // namespace

NetworkPathJudge::NetworkPathJudge()
    : alarms(AlarmStore::GetInstance())
{
}

// Either device may be null; the alarm then carries id 0 and an empty name for it.
void NetworkPathJudge::Alarm(int level, const DeviceRecord *a, const DeviceRecord *b, const QString &text)
{
    alarms->AddWarning(level, a ? a->id : 0, b ? b->id : 0, a ? a->device_name : QString(),
                       b ? b->device_name : QString(), text);
}

bool NetworkPathJudge::CheckPath(const Path &path)
{
    Segments segments;
    // Each result goes into its own variable, because chaining the calls with && would keep later
    // checks from raising their alarms after a first failure. The segments are filled even when
    // the VLAN check fails, so CheckSubnets can rely on them.
    const bool vlan = CheckVlan(path, segments);
    const bool epon = CheckEpon(path);
    const bool sdh = CheckSdh(path);
    const bool subnets = CheckSubnets(segments);
    const bool routing = CheckRouting(path);
    return (epon && vlan) ? (subnets && sdh && routing) : false;
}

// Cuts the path after each segment end and after the last device. With path 1, 2, 3, 4 and device
// 2 as a router, the result is {1, 2} and {2, 3, 4}. A segment end in first place gives a segment
// of one device, which the pairwise checks pass over.
NetworkPathJudge::Segments NetworkPathJudge::SplitPathSegments(const Path &path)
{
    Segments result;
    QList<int> current;
    bool hasPreviousEnd = false;
    int previousEnd = 0;
    for (int i = 0; i < path.size(); ++i) {
        const int id = path.at(i);
        // The closing device is repeated at the head of the next segment, since its port on that
        // side has to be checked there.
        if (!result.isEmpty() && hasPreviousEnd && !current.contains(previousEnd))
            current.append(previousEnd);
        current.append(id);
        DeviceRecord record;
        // An id without a record stays in its segment but cannot close it.
        const bool segmentEnd = FindRecord(id, record) && IsSegmentEnd(record.device_type);
        if (segmentEnd || i == path.size() - 1) {
            result.append(current);
            current.clear();
            previousEnd = id;
            hasPreviousEnd = true;
        }
    }
    return result;
}

// The split comes before the checks so that the caller gets the segments in any case. The && chain
// ends at the first failing check, so a path gets at most one VLAN alarm.
bool NetworkPathJudge::CheckVlan(const Path &path, Segments &segments)
{
    segments = SplitPathSegments(path);
    return CheckPortVlanConfig(segments) && CheckLinkVlans(segments) && CheckTransitVlans(segments);
}

// The node path depends on the device kind: a HUB and an ONU have a fixed board node, while EPON
// and OSN devices name the board the port sits on.
QStringList NetworkPathJudge::GetPortVlans(const PortMeta &port, const DeviceRecord &device) const
{
    QString node;
    if (IsDeviceKind(device.device_type, RowHub)) {
        node = QStringLiteral("%1.硬件配置.HUB0.%2").arg(device.device_type, port.PortName);
    } else if (IsAnyDeviceKind(device.device_type, {RowEpon, RowOsn})) {
        node = QStringLiteral("%1.硬件配置.%2.%3")
                   .arg(device.device_type, BoardNodeName(port, device), port.PortName);
    } else if (IsDeviceKind(device.device_type, RowOnu)) {
        node = QStringLiteral("%1.硬件配置.0.%2").arg(device.device_type, port.PortName);
    } else {
        return QStringList(QString());
    }
    // "10;20" gives two entries, and an unset value gives one empty entry rather than an empty
    // list. Two unset ports therefore share that entry in HasCommonValue, while AllContainedIn
    // accepts it only if the other list has an empty entry too.
    return Param(device.paramRoot, node, QStringLiteral("接口允许通过VLAN"))
        .split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

// An empty list on either side counts as a failure, so a device without any configured VLAN does
// not pass by default.
bool NetworkPathJudge::AllContainedIn(const QStringList &listA, const QStringList &listB)
{
    if (listA.isEmpty() || listB.isEmpty())
        return false;
    for (const QString &value : listA) {
        if (!listB.contains(value))
            return false;
    }
    return true;
}

bool NetworkPathJudge::HasCommonValue(const QStringList &listA, const QStringList &listB)
{
    for (const QString &value : listA) {
        if (listB.contains(value))
            return true;
    }
    return false;
}

// Tests the port by which each device leaves towards the next one. The last device of a segment
// has no such port and is not tested here.
bool NetworkPathJudge::CheckPortVlanConfig(const Segments &segments)
{
    for (const QList<int> &segment : segments) {
        for (int k = 1; k < segment.size(); ++k) {
            DeviceRecord a;
            if (!FindRecord(segment.at(k - 1), a) || !IsVlanDevice(a.device_type))
                continue;
            const PortMeta port = PortOf(a.id, segment.at(k));
            if (!IsFe(port))
                continue;
            const QStringList configured =
                Values(a.paramRoot, QStringLiteral("FROM_VALUE_LIST{%1.VLAN配置.*:VLAN ID}").arg(a.device_type));
            if (AllContainedIn(GetPortVlans(port, a), configured))
                continue;
            Alarm(10002, &a, nullptr,
                  QStringLiteral("设备%1 的VLAN配置与自身%2端口%3的VLAN不匹配！")
                      .arg(a.device_name, BoardNodeName(port, a), port.PortName));
            return false;
        }
    }
    return true;
}

// One shared VLAN is enough for a link: "10;20" against "20;30" passes through 20. Pairs with
// another kind of device or a port that is not FE are skipped.
bool NetworkPathJudge::CheckLinkVlans(const Segments &segments)
{
    for (const QList<int> &segment : segments) {
        for (int k = 1; k < segment.size(); ++k) {
            DeviceRecord a;
            DeviceRecord b;
            if (!FindRecord(segment.at(k - 1), a) || !FindRecord(segment.at(k), b)
                || !IsVlanDevice(a.device_type) || !IsVlanDevice(b.device_type))
                continue;
            PortMeta portA;
            PortMeta portB;
            PortsBetween(a.id, b.id, portA, portB);
            if (!IsFe(portA) || !IsFe(portB))
                continue;
            if (HasCommonValue(GetPortVlans(portB, b), GetPortVlans(portA, a)))
                continue;
            Alarm(10002, &a, &b,
                  QStringLiteral("设备%1-板卡%2-端口%3 和 设备%4-板卡%5-端口%6 连线对应端口VLAN不匹配")
                      .arg(a.device_name, BoardNodeName(portA, a), portA.PortName, b.device_name,
                           BoardNodeName(portB, b), portB.PortName));
            return false;
        }
    }
    return true;
}

// Follows traffic through each device that has a neighbour on both sides within the segment. The
// VLANs of its FE entry port are the reference for the exit.
bool NetworkPathJudge::CheckTransitVlans(const Segments &segments)
{
    for (const QList<int> &segment : segments) {
        for (int k = 2; k < segment.size(); ++k) {
            DeviceRecord inner;
            if (!FindRecord(segment.at(k - 1), inner) || !IsVlanDevice(inner.device_type))
                continue;
            PortMeta previousSide;
            PortMeta entryPort;
            PortsBetween(segment.at(k - 2), inner.id, previousSide, entryPort);
            if (!IsFe(entryPort))
                continue;
            const QStringList entryVlans = GetPortVlans(entryPort, inner);
            const PortMeta exitPort = PortOf(inner.id, segment.at(k));
            // With an FE exit the comparison stays inside the device. The next device is looked up
            // only to be named in the alarm, and without its record the pair is skipped.
            if (IsFe(exitPort)) {
                DeviceRecord next;
                if (!FindRecord(segment.at(k), next) || HasCommonValue(entryVlans, GetPortVlans(exitPort, inner)))
                    continue;
                Alarm(10002, &inner, &next,
                      QStringLiteral("设备%1和设备%2 对应端口VLAN ID不匹配5").arg(inner.device_name, next.device_name));
                return false;
            }
            // Without an FE exit the VLANs cannot be compared on this device, so the walk goes on
            // to the segment's end and tests each later FE port that leads onwards from a VLAN
            // device. It stops one short of the end because the port is looked up towards device j
            // + 1.
            for (int j = k; j < segment.size() - 1; ++j) {
                DeviceRecord walked;
                if (!FindRecord(segment.at(j), walked))
                    continue;
                const PortMeta port = PortOf(walked.id, segment.at(j + 1));
                if (!IsVlanDevice(port.DeviceType) || !IsFe(port)
                    || HasCommonValue(entryVlans, GetPortVlans(port, walked)))
                    continue;
                Alarm(10002, &inner, &walked,
                      QStringLiteral("设备%1和设备%2 对应端口VLAN ID不匹配4").arg(inner.device_name, walked.device_name));
                return false;
            }
        }
    }
    return true;
}

} // namespace tessaran
