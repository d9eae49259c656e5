/*
 * Compares a cable's end point with the hardware configured on its device. The slot number selects
 * the board, then the board type and the port are compared with the configuration. Each mismatch
 * raises its own warning, so one call can leave several.
 */
#include "tessaran/check/InstalledBoardCheck.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/model/AlarmStore.h"

namespace tessaran {

using namespace CheckSupport;

namespace {

// Text that is not a decimal number counts as slot 0 and so matches an end point in slot 0.
int SlotValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

void BoardCheckReset()
{
}

void CheckInstalledBoard(const QString &endPoint, bool &ok, const DevicePortList &record)
{
    const PortMeta port = ParsePort(endPoint);
    ParamNode *root = record.deviceRecord.paramRoot;
    const QString hardware = record.deviceType + QStringLiteral(".硬件配置");
    const QStringList slotValues = Values(root, QStringLiteral("FROM_VALUE_LIST{%1.*:物理槽位号}").arg(hardware));
    const QStringList boards = Children(root, hardware);
    AlarmStore *alarms = AlarmStore::GetInstance();
    auto alarm = [&](const QString &text) {
        // The flag is only ever lowered here, so the caller sets it to true first and can carry it
        // through several calls.
        ok = false;
        alarms->AddWarning(10003, record.deviceId, 0, record.deviceName, QString(), text);
    };

    QString board;
    bool found = false;
    // Slot values and board names are paired by position up to the shorter list, and the first
    // matching slot wins.
    for (int k = 0; k < slotValues.size() && k < boards.size(); ++k) {
        if (SlotValue(slotValues.at(k)) == port.BoardSlotNumber) {
            board = boards.at(k);
            found = true;
            break;
        }
    }
    if (!found) {
        alarm(QStringLiteral("设备%1 缺少槽位号为%2的板卡,请在设备菜单参数配置.硬件配置中添加相关硬件信息! ")
                  .arg(record.deviceName, QString::number(port.BoardSlotNumber)));
    }
    const QString boardPath = hardware + QLatin1Char('.') + board;
    const QString configured = Param(root, boardPath, QStringLiteral("板卡类型"));
    if (configured != port.BoardType) {
        alarm(QStringLiteral("设备%1 板卡类型[%2]与前端安装板卡类型[%3]不一致 ")
                  .arg(record.deviceName, configured, port.BoardType));
    }
    const QString portNode = Param(root, boardPath + QLatin1Char('.') + port.PortName,
                                   QStringLiteral("NODE_NAME"));
    // A missing port is reported only when its name contains "Uu"; others pass without a warning.
    if (portNode != port.PortName && port.PortName.contains(QLatin1String("Uu")))
        alarm(QStringLiteral("设备%1[ %2] 端口不存在 ").arg(record.deviceName, port.PortName));
}

} // namespace tessaran
