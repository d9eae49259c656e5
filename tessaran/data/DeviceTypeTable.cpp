/*
 * Classifies devices by searching one fixed table that pairs display names with type keys, and
 * holds the colour and brush palettes. The kind tests all end in IsDeviceKind, a substring match,
 * so a longer text built around a key still counts as that kind. The searches return a row index,
 * or -1, which indexes the same table.
 */
#include "tessaran/data/DeviceTypeTable.h"

namespace tessaran {

// Order must match DeviceTypeRow, because TypeKey and the kind tests index by position. The number
// inside each key keeps similar kinds apart: "device_06_mdssub" does not contain "device_05_mds".
const DeviceTypeEntry DeviceTypeTable[DeviceTypeCount] = {
    {QStringLiteral("BSC"), QStringLiteral("device_01_lte")},
    {QStringLiteral("MSC"), QStringLiteral("device_02_epc")},
    {QString::fromUtf8("交换机"), QStringLiteral("device_03_hub")},
    {QStringLiteral("OSN1500"), QStringLiteral("device_04_osn")},
    {QString::fromUtf8("主调度系统"), QStringLiteral("device_05_mds")},
    {QString::fromUtf8("分调度系统"), QStringLiteral("device_06_mdssub")},
    {QStringLiteral("EPON"), QStringLiteral("device_07_epon")},
    {QString::fromUtf8("路由器"), QStringLiteral("device_08_route")},
    {QStringLiteral("GSM-R"), QStringLiteral("device_09_gsm")},
    {QString::fromUtf8("动环监控"), QStringLiteral("device_10_monitor")},
    {QStringLiteral("CIR"), QStringLiteral("terminal_01_cir")},
    {QString::fromUtf8("调度台"), QStringLiteral("terminal_02_dd")},
    {QString::fromUtf8("电脑"), QStringLiteral("terminal_03_pc")},
    {QStringLiteral("ONU"), QStringLiteral("terminal_04_onu")},
    {QString::fromUtf8("会议终端"), QStringLiteral("terminal_05_pad")},
    {QString::fromUtf8("监控摄像头"), QStringLiteral("terminal_06_camwatch")},
    {QString::fromUtf8("智能摄像头"), QStringLiteral("terminal_07_camweb")},
    {QString::fromUtf8("监控服务器"), QStringLiteral("server_02_net")},
    {QString::fromUtf8("视频服务器"), QStringLiteral("server_03_video")},
};

const QColor ThemeColors[ThemeColorCount] = {
    QColor(Qt::black), QColor(Qt::white), QColor(Qt::yellow),
    QColor(Qt::green), QColor(Qt::gray),  QColor(Qt::lightGray),
};

// Gray stands at both index 4 and index 8, so a brush cannot be turned back into a unique index.
const QBrush LineBrushes[LineBrushCount] = {
    QBrush(Qt::red, Qt::SolidPattern),         QBrush(Qt::white, Qt::SolidPattern),
    QBrush(Qt::darkGray, Qt::SolidPattern),    QBrush(Qt::blue, Qt::SolidPattern),
    QBrush(Qt::gray, Qt::SolidPattern),        QBrush(Qt::black, Qt::SolidPattern),
    QBrush(Qt::magenta, Qt::SolidPattern),     QBrush(Qt::yellow, Qt::SolidPattern),
    QBrush(Qt::gray, Qt::SolidPattern),        QBrush(Qt::darkRed, Qt::SolidPattern),
    QBrush(Qt::darkGreen, Qt::SolidPattern),   QBrush(Qt::darkBlue, Qt::SolidPattern),
    QBrush(Qt::darkCyan, Qt::SolidPattern),    QBrush(Qt::darkMagenta, Qt::SolidPattern),
    QBrush(Qt::darkYellow, Qt::SolidPattern),  QBrush(Qt::color1, Qt::SolidPattern),
    QBrush(Qt::color0, Qt::SolidPattern),      QBrush(Qt::transparent, Qt::SolidPattern),
};

const QString &TypeKey(DeviceTypeRow row)
{
    // No range check here, so the row must be within 0..18.
    return DeviceTypeTable[row].typeKey;
}

const QString &PbxTypeKey()
{
    static const QString key = QStringLiteral("device_01_pbx");
    return key;
}

const QString &ExampleRuleGroup()
{
    static const QString group = QStringLiteral("device_01_example");
    return group;
}

bool IsDeviceKind(const QString &typeKey, int row)
{
    // A -1 from DeviceKindRow can be passed straight in and simply gives false.
    if (row < 0 || row >= DeviceTypeCount)
        return false;
    return typeKey.contains(DeviceTypeTable[row].typeKey, Qt::CaseSensitive);
}

bool IsAnyDeviceKind(const QString &typeKey, std::initializer_list<DeviceTypeRow> rows)
{
    for (DeviceTypeRow row : rows) {
        if (IsDeviceKind(typeKey, row))
            return true;
    }
    return false;
}

bool IsMainEquipment(const QString &typeKey)
{
    return IsAnyDeviceKind(typeKey, {RowMds, RowMdsSub, RowEpc, RowLte, RowOsn});
}

int DeviceKindRow(const QString &typeKey)
{
    // The lowest row wins: a text holding both "terminal_03_pc" and "device_03_hub" gives 2.
    for (int row = 0; row < DeviceTypeCount; ++row) {
        if (IsDeviceKind(typeKey, row))
            return row;
    }
    return -1;
}

bool IsExactTypeKey(const QString &typeKey)
{
    // Stricter than IsDeviceKind: "device_03_hub_1" counts as a hub there but is refused here.
    for (const DeviceTypeEntry &entry : DeviceTypeTable) {
        if (entry.typeKey == typeKey)
            return true;
    }
    return false;
}

int RowOfDisplayText(const QString &text)
{
    for (int row = 0; row < DeviceTypeCount; ++row) {
        // The text must hold the whole name: "EPON-1" gives 6, while "GSM" gives -1 because the
        // table has "GSM-R".
        if (text.contains(DeviceTypeTable[row].displayName, Qt::CaseSensitive))
            return row;
    }
    return -1;
}

QColor ThemeColor(int themeIndex)
{
    // An index of -1 gives black (entry 0) and 9 gives light gray (entry 5).
    return ThemeColors[qBound(0, themeIndex, ThemeColorCount - 1)];
}

} // namespace tessaran
