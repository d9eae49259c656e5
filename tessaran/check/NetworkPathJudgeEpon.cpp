/*
 * Checks each place in a path where an EPON device and an ONU are direct neighbours. CheckEpon
 * finds these pairs in either order and passes them to CheckEponOnu, which compares the PON port
 * types and then looks for the ONU's MAC in the list registered on the EPON device. The first
 * failing pair ends the check with one alarm.
 */
#include "tessaran/check/NetworkPathJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/data/DeviceTypeTable.h"

namespace tessaran {

using namespace CheckSupport;

namespace {

bool IsEpon(const DeviceRecord &record)
{
    return IsDeviceKind(record.device_type, RowEpon);
}

bool IsOnu(const DeviceRecord &record)
{
    return IsDeviceKind(record.device_type, RowOnu);
}

} // namespace

// A pair with a missing record is skipped, and a path without such pairs passes.
bool NetworkPathJudge::CheckEpon(const Path &path)
{
    for (int i = 0; i + 1 < path.size(); ++i) {
        DeviceRecord a;
        DeviceRecord b;
        if (!FindRecord(path.at(i), a) || !FindRecord(path.at(i + 1), b))
            continue;
        if (IsEpon(a) && IsOnu(b)) {
            if (!CheckEponOnu(a, b))
                return false;
        } else if (IsOnu(a) && IsEpon(b)) {
            // The arguments are swapped because CheckEponOnu expects the EPON device first,
            // whatever the direction of the path.
            if (!CheckEponOnu(b, a))
                return false;
        }
    }
    return true;
}

bool NetworkPathJudge::CheckEponOnu(const DeviceRecord &epon, const DeviceRecord &onu)
{
    PortMeta eponPort;
    PortMeta onuPort;
    // The EPON side is configured per port, so the port that faces this ONU has to be known before
    // its node path can be built. The ONU keeps its type in the device information instead.
    PortsBetween(epon.id, onu.id, eponPort, onuPort);
    const QString ponType = QStringLiteral("PON口类型");
    const QString onuNode = onu.device_type + QStringLiteral(".设备信息");
    const QString eponNode = QStringLiteral("%1.硬件配置.%2.%3")
                                 .arg(epon.device_type, BoardNodeName(eponPort, epon), eponPort.PortName);
    const QString onuPon = Param(onu.paramRoot, onuNode, ponType);
    const QString eponPon = Param(epon.paramRoot, eponNode, ponType);
    // The empty test is needed because two unset types would otherwise compare as equal.
    if (onuPon.isEmpty() || onuPon != eponPon) {
        Alarm(10001, &onu, &epon,
              QStringLiteral("%1-%2的%3 和 %4-%5中的%6 不匹配")
                  .arg(onu.device_name, onuNode, ponType, epon.device_name, eponNode, ponType));
        return false;
    }
    const QString mac = Param(onu.paramRoot, QStringLiteral("ONU.设备信息"), QStringLiteral("MAC号"));
    const QStringList registered = Values(epon.paramRoot, QStringLiteral("FROM_VALUE_LIST{EPON.ONU管理.*:macauth}"));
    // The MAC has to match an entry exactly, including letter case and separators.
    if (registered.contains(mac))
        return true;
    Alarm(10001, &onu, &epon,
          QStringLiteral("%1 MAC号 %2 和 %3 macauth 没有交集").arg(onu.device_name, mac, epon.device_name));
    return false;
}

} // namespace tessaran
