/*
 * Checks the stretches of a path that run over OSN devices, from the tributary port where traffic
 * enters to the one where it leaves. CheckSdh finds such a run, and CheckOsnRun walks it device by
 * device, looks up the service rows for the entry and exit port with FindService and judges them
 * with CheckService. SdhRunState carries the SDH id, ring id, ring type and time slot that the run
 * must agree on; the first values found become the reference for the rest. It also gathers the end
 * offices, whose VLANs are compared once the walk is done.
 */
#include "tessaran/check/NetworkPathJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"

namespace tessaran {

using namespace CheckSupport;

namespace {

bool IsOsn(const QString &typeKey)
{
    return IsDeviceKind(typeKey, RowOsn);
}

// FE and E1 ports are the tributary side, where traffic joins or leaves the SDH network.
bool IsTributaryType(const PortMeta &port)
{
    return port.PortType.contains(QLatin1String("FE")) || port.PortType.contains(QLatin1String("E1 port"));
}

// Reduces a port name to its number, as the service table lists ports without the word. "E1 port"
// must be tried before "port": taken the other way round, "E1 port3" would become "E1 3" instead
// of "3".
QString PortNumber(const QString &portName)
{
    for (const char *word : {"FE", "E1 port", "port", "PORT"}) {
        const QLatin1String text(word);
        if (portName.contains(text)) {
            QString number = portName;
            return number.remove(text);
        }
    }
    return portName;
}

// With the service kind SDH this gives the node of the device type followed by "SDH业务".
QString ServiceTable(const DeviceRecord &device, const SdhRunState &state)
{
    return QStringLiteral("%1.%2业务").arg(device.device_type, state.serviceKind);
}

QStringList ServiceList(const DeviceRecord &device, const SdhRunState &state, const QString &param)
{
    return Values(device.paramRoot, QStringLiteral("FROM_VALUE_LIST{%1.*:%2}").arg(ServiceTable(device, state), param));
}

// The board columns of one kind (source, sink or protection) of a service table.
struct ServiceColumns
{
    QStringList types;
    QStringList slotNumbers;
    QStringList ports;

    bool Matches(int j, const QString &board, const QString &slot, const QString &portNumber) const
    {
        // value(j) gives an empty string where a column is shorter than the others, so an
        // incomplete row does not read out of range.
        return types.value(j) == board && slotNumbers.value(j) == slot && ports.value(j).contains(portNumber);
    }
};

ServiceColumns ReadColumns(const DeviceRecord &device, const SdhRunState &state, const QString &column)
{
    const QString kind = state.serviceKind;
    return {ServiceList(device, state, kind + column + QStringLiteral("板类型")),
            ServiceList(device, state, kind + column + QStringLiteral("板槽号")),
            ServiceList(device, state, kind + column + QStringLiteral("板端口号"))};
}

} // namespace

// Goes on after a failing run so that later runs of the path are checked too.
bool NetworkPathJudge::CheckSdh(const Path &path)
{
    bool ok = true;
    for (int i = 0; i < path.size(); ++i) {
        DeviceRecord record;
        if (!FindRecord(path.at(i), record) || !IsOsn(record.device_type) || !IsSdhEntry(i, path))
            continue;
        QList<int> run;
        // The index moves to the device that ended the run and the loop then steps past it. That
        // device is not a known OSN, so no entry is missed. In path 5, 7, 8, 9, 3 with OSNs 7, 8
        // and 9, the run starts at index 1 and the returned index is 4.
        i = CollectOsnRun(path, i, run);
        // A new state for each run keeps the ids of one run from becoming the reference for the
        // next.
        SdhRunState state;
        if (!CheckOsnRun(run, path, state))
            ok = false;
    }
    return ok;
}

// An OSN in first place has no cable leading in, and one reached over a line port is not an entry.
// Neither starts a run.
bool NetworkPathJudge::IsSdhEntry(int index, const Path &path) const
{
    if (index <= 0 || index >= path.size())
        return false;
    PortMeta previousSide;
    PortMeta inPort;
    PortsBetween(path.at(index - 1), path.at(index), previousSide, inPort);
    return IsTributaryType(inPort);
}

// A device without a record ends the run as well. If the run reaches the end of the path, the last
// index is returned, so the result stays a valid position.
int NetworkPathJudge::CollectOsnRun(const Path &path, int start, QList<int> &run)
{
    int index = start;
    while (index < path.size()) {
        DeviceRecord record;
        if (!FindRecord(path.at(index), record) || !IsOsn(record.device_type))
            break;
        run.append(path.at(index));
        ++index;
    }
    return index < path.size() ? index : path.size() - 1;
}

// The first, middle and last device follow different port rules, but each ends with the same
// service checks. The run must be a consecutive part of the path, since positions are counted from
// its first device. A failure stops the walk, as the later devices would be measured against
// values that are already in doubt.
bool NetworkPathJudge::CheckOsnRun(const QList<int> &run, const Path &path, SdhRunState &state)
{
    state.runRingId.clear();
    state.runTimeSlot.clear();
    state.runRingType.clear();
    state.runSdhId.clear();
    state.endOffices.clear();
    if (run.isEmpty())
        return true;
    const int first = path.indexOf(run.first());
    // The walk reads the device before the run, so a run at the very start of the path cannot be
    // checked.
    if (first < 1)
        return true;
    const int n = run.size();
    PortMeta entryPort;
    for (int k = 0; k < n; ++k) {
        const int pos = first + k;
        DeviceRecord cur;
        if (!FindRecord(path.at(pos), cur))
            return true;
        PortMeta previousSide;
        PortMeta inPort;
        PortsBetween(path.at(pos - 1), cur.id, previousSide, inPort);
        // The path may end on the last device of the run; then there is no exit port and the exit
        // checks are skipped.
        const bool hasNext = pos + 1 < path.size();
        const PortMeta outPort = hasNext ? PortOf(cur.id, path.at(pos + 1)) : PortMeta();
        const QString mismatch = QStringLiteral("请注意！设备 %1 槽号 %2 端口类型 %3 不符%4");
        int a = -1;
        int b = -1;
        // A run of a single device takes only this branch, so the rules for the last device do not
        // apply to it.
        if (k == 0) {
            entryPort = inPort;
            if (!inPort.PortName.contains(QLatin1String("FE")) && !inPort.PortName.contains(QLatin1String("E1 port"))) {
                Alarm(10002, &cur, nullptr,
                      mismatch.arg(cur.device_name, QString::number(inPort.BoardSlotNumber), inPort.PortName,
                                   QStringLiteral("1")));
                return false;
            }
            state.serviceKind = QStringLiteral("SDH");
            // This lookup fixes the SDH and ring id of the run, and therefore must come before the
            // exit port lookup, which prefers rows with those ids.
            a = FindService(inPort, cur, true, state);
            if (hasNext)
                b = FindService(outPort, cur, false, state);
            if (!CheckProtectionNeighbours(cur, path, state))
                return false;
        } else if (k < n - 1) {
            // Between two OSNs of the run, traffic must stay on line ports on both sides.
            if (!outPort.PortType.contains(QLatin1String("PORT")) || !inPort.PortType.contains(QLatin1String("PORT"))) {
                Alarm(10002, &cur, nullptr,
                      mismatch.arg(cur.device_name, QString::number(outPort.BoardSlotNumber), outPort.PortName,
                                   QStringLiteral("3")));
                return false;
            }
            a = FindService(inPort, cur, false, state);
            b = FindService(outPort, cur, false, state);
        } else {
            // Traffic has to leave on the same type of tributary port on which it entered, for
            // example FE in and FE out.
            if (hasNext && (!IsTributaryType(outPort) || outPort.PortType != entryPort.PortType)) {
                Alarm(10002, &cur, nullptr,
                      mismatch.arg(cur.device_name, QString::number(outPort.BoardSlotNumber), outPort.PortName,
                                   QStringLiteral("2")));
                return false;
            }
            a = FindService(inPort, cur, false, state);
            // At the end of the run the exit is the tributary side, so it is looked up among the
            // source columns like the entry of the first device.
            if (hasNext)
                b = FindService(outPort, cur, true, state);
            if (!CheckProtectionNeighbours(cur, path, state))
                return false;
        }
        const QString noService = QStringLiteral("设备 %1 的 %2业务与 %3.%4中链路信息(源/宿/保护等)不匹配");
        if (a == -1) {
            Alarm(10002, &cur, nullptr,
                  noService.arg(cur.device_name, state.serviceKind, BoardNodeName(inPort, cur), inPort.PortName));
            return false;
        }
        if (hasNext && b == -1) {
            Alarm(10002, &cur, nullptr,
                  noService.arg(cur.device_name, state.serviceKind, BoardNodeName(outPort, cur), outPort.PortName));
            return false;
        }
        const bool inService = CheckService(cur, a, state);
        // The exit service is checked even if the entry service failed, so both can raise their
        // alarms before the walk stops.
        const bool outService = !hasNext || CheckService(cur, b, state);
        if (!inService || !outService)
            return false;
    }
    return state.endOffices.isEmpty() || CheckEndOfficeVlans(state.endOffices);
}

// Prefers a row that fits both the port and the ids of the run. If none does, it returns the last
// row that fits the port alone, and CheckService then names the value that differs. For run ids
// SDH 1 and ring 3, row 0 with SDH 1, ring 2 and row 1 with SDH 1, ring 3 on the same port give 1.
int NetworkPathJudge::FindService(const PortMeta &port, const DeviceRecord &device, bool sourceOnly,
                                  SdhRunState &state) const
{
    const ServiceColumns source = ReadColumns(device, state, QStringLiteral("源支(线)路"));
    const ServiceColumns sink = ReadColumns(device, state, QStringLiteral("宿线路"));
    const ServiceColumns protection = ReadColumns(device, state, QStringLiteral("保护线路"));
    const QStringList sdhIds = ServiceList(device, state, QStringLiteral("SDH ID"));
    const QStringList ringIds = ServiceList(device, state, QStringLiteral("保护环 ID"));
    const QString board = port.BoardType;
    const QString slot = QString::number(port.BoardSlotNumber);
    const QString number = PortNumber(port.PortName);

    int result = -1;
    for (int j = 0; j < sdhIds.size(); ++j) {
        if (sourceOnly) {
            if (!source.Matches(j, board, slot, number))
                continue;
            // The first matching row sets the reference for the run. Only this branch writes to
            // the state, so lookups with sourceOnly false leave the ids as they are.
            if (state.runSdhId.isEmpty()) {
                state.runSdhId = sdhIds.at(j);
            } else if (sdhIds.at(j) != state.runSdhId) {
                // Kept as a fallback, since the port does appear in the table but under another
                // SDH id.
                result = j;
                continue;
            }
            if (state.runRingId.isEmpty()) {
                state.runRingId = ringIds.value(j);
                return j;
            }
            result = j;
            if (ringIds.value(j) == state.runRingId)
                return j;
            continue;
        }
        // Without sourceOnly a port may appear in a row in any role: source, sink or protection.
        if (!source.Matches(j, board, slot, number) && !sink.Matches(j, board, slot, number)
            && !protection.Matches(j, board, slot, number))
            continue;
        result = j;
        if (sdhIds.at(j) == state.runSdhId && ringIds.value(j) == state.runRingId)
            return j;
    }
    return result;
}

// Looks at the OSN neighbours that are not on the path, because cables to them carry the
// protection route. Both ends of such a cable must appear in a service row of their device. The
// row index itself is not used, so differing ids raise nothing here.
bool NetworkPathJudge::CheckProtectionNeighbours(const DeviceRecord &device, const Path &path, SdhRunState &state)
{
    const QString missing = QStringLiteral("设备 %1 的 %2业务 不存在%3.%4中对应保护信息");
    for (int neighbourId : DataBaseOperation::GetInstance()->GetNeighbourIds(device.id)) {
        DeviceRecord neighbour;
        if (path.contains(neighbourId) || !FindRecord(neighbourId, neighbour))
            continue;
        PortMeta own;
        PortMeta other;
        PortsBetween(device.id, neighbourId, own, other);
        if (!IsOsn(other.DeviceType))
            continue;
        const int x = FindService(other, neighbour, false, state);
        const int y = FindService(own, device, false, state);
        if (y == -1) {
            Alarm(10002, &device, nullptr,
                  missing.arg(device.device_name, state.serviceKind, BoardNodeName(own, device), own.PortName));
            return false;
        }
        if (x == -1) {
            Alarm(10002, &neighbour, nullptr,
                  missing.arg(neighbour.device_name, state.serviceKind, BoardNodeName(other, neighbour),
                              other.PortName));
            return false;
        }
    }
    return true;
}

// Tests one service row against the values of the run. A value still empty in the state is taken
// over from this row, so that test passes for the device that sets it and binds those that follow.
bool NetworkPathJudge::CheckService(const DeviceRecord &device, int serviceIndex, SdhRunState &state)
{
    // The index was found in the column lists but picks a child node here, so both must keep the
    // rows in the same order.
    const QStringList services = Children(device.paramRoot, ServiceTable(device, state));
    const QString service = services.value(serviceIndex);
    const QString ring = GetServiceRingId(device, service, state);
    if (ring != state.runRingId) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 中 %2业务 中的保护环ID不满足要求").arg(device.device_name, state.serviceKind));
        return false;
    }
    int ringIndex = -1;
    // The ring id must also exist in the device's own ring table, since the ring type is read from
    // there by position.
    if (!FindRingIndex(device, ring, ringIndex)) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 的保护环中没有找到 %2业务 中的 %3 的保护环ID: %4")
                  .arg(device.device_name, state.serviceKind, service, ring));
        return false;
    }
    const QString ringType = GetRingType(device, ringIndex, state);
    if (ringType != state.runRingType) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 中保护环的保护环类型：%2不符合要求").arg(device.device_name, ringType));
        return false;
    }
    if (GetServiceSdhId(device, service, state) != state.runSdhId) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 中 %2业务 中的%3 ID 不满足要求")
                  .arg(device.device_name, state.serviceKind, state.serviceKind));
        return false;
    }
    if (GetServiceTimeSlot(device, service, state) != state.runTimeSlot) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 中 %2业务 中的时隙号 不匹配").arg(device.device_name, state.serviceKind));
        return false;
    }
    if (!CheckServiceRole(device, service, state)) {
        Alarm(10002, &device, nullptr,
              QStringLiteral("请注意！设备 %1 中 %2业务 中的设备作用功能 不匹配").arg(device.device_name, state.serviceKind));
        return false;
    }
    return true;
}

bool NetworkPathJudge::HasTributaryCable(const DeviceRecord &device) const
{
    for (int neighbourId : DataBaseOperation::GetInstance()->GetNeighbourIds(device.id)) {
        if (IsTributaryType(PortOf(device.id, neighbourId)))
            return true;
    }
    return false;
}

// Only end office devices are held to a rule here: they need at least one cable on an FE or E1
// port. Other roles pass.
bool NetworkPathJudge::CheckServiceRole(const DeviceRecord &device, const QString &serviceName,
                                        SdhRunState &state) const
{
    const QString role = Param(device.paramRoot, ServiceTable(device, state) + QLatin1Char('.') + serviceName,
                               QStringLiteral("设备作用功能"));
    if (!role.contains(QStringLiteral("端局设备")))
        return true;
    bool listed = false;
    for (const DeviceRecord &office : state.endOffices)
        listed = listed || office.id == device.id;
    // A device is checked once for its entry and once for its exit service, so it could be added
    // twice. A doubled entry would be compared with itself, and a single office without VLANs
    // would then fail.
    if (!listed)
        state.endOffices.append(device);
    return HasTributaryCable(device);
}

// Each pair of offices must share a VLAN, but there need not be one common to all: {10, 20}, {20,
// 30} and {10, 30} pass. A single office has no partner and passes.
bool NetworkPathJudge::CheckEndOfficeVlans(const QList<DeviceRecord> &endOffices)
{
    QList<QStringList> vlans;
    for (const DeviceRecord &office : endOffices) {
        vlans.append(Values(office.paramRoot,
                            QStringLiteral("FROM_VALUE_LIST{%1.VLAN配置.*:VLAN ID}").arg(office.device_type)));
    }
    for (int i = 0; i < vlans.size(); ++i) {
        for (int j = i + 1; j < vlans.size(); ++j) {
            if (!HasCommonValue(vlans.at(i), vlans.at(j)))
                return false;
        }
    }
    return true;
}

QString NetworkPathJudge::ServiceParam(const DeviceRecord &device, const QString &serviceKind,
                                       const QString &serviceName, const QString &param, QString &member)
{
    const QString value = Param(device.paramRoot,
                                QStringLiteral("%1.%2业务.%3").arg(device.device_type, serviceKind, serviceName),
                                param);
    // Only an empty member is filled. If the first service has no value, the member stays empty
    // and the next service that has one sets the reference.
    if (member.isEmpty())
        member = value;
    return value;
}

QString NetworkPathJudge::GetServiceRingId(const DeviceRecord &device, const QString &serviceName, SdhRunState &state)
{
    return ServiceParam(device, state.serviceKind, serviceName, QStringLiteral("保护环 ID"), state.runRingId);
}

QString NetworkPathJudge::GetServiceSdhId(const DeviceRecord &device, const QString &serviceName, SdhRunState &state)
{
    return ServiceParam(device, state.serviceKind, serviceName, QStringLiteral("SDH ID"), state.runSdhId);
}

QString NetworkPathJudge::GetServiceTimeSlot(const DeviceRecord &device, const QString &serviceName,
                                             SdhRunState &state)
{
    return ServiceParam(device, state.serviceKind, serviceName, QStringLiteral("时隙号(VC12)"), state.runTimeSlot);
}

// The index is the position in the ring table, which GetRingType uses to pick the ring's node.
bool NetworkPathJudge::FindRingIndex(const DeviceRecord &device, const QString &ringId, int &index)
{
    index = IndexOf(Values(device.paramRoot, QStringLiteral("FROM_VALUE_LIST{%1.保护环.*:保护环ID}").arg(device.device_type)),
                    ringId);
    return index >= 0;
}

QString NetworkPathJudge::GetRingType(const DeviceRecord &device, int ringIndex, SdhRunState &state)
{
    const QString ringsPath = device.device_type + QStringLiteral(".保护环");
    const QString ring = Children(device.paramRoot, ringsPath).value(ringIndex);
    const QString value = Param(device.paramRoot, ringsPath + QLatin1Char('.') + ring, QStringLiteral("保护环类型"));
    // The first ring type read becomes the reference for the run, so the comparison in
    // CheckService can only fail from a later service on.
    if (state.runRingType.isEmpty())
        state.runRingType = value;
    return value;
}

} // namespace tessaran
