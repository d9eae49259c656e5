#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

#include <initializer_list>

namespace tessaran {

// One device kind: the name shown to users and the type key Brannock reports.
struct DeviceTypeEntry
{
    QString displayName;
    QString typeKey;
};

constexpr int DeviceTypeCount = 19;
constexpr int ThemeColorCount = 6;
constexpr int LineBrushCount = 18;

// Row indices of the table that callers test by position.
enum DeviceTypeRow {
    RowLte = 0,
    RowEpc = 1,
    RowHub = 2,
    RowOsn = 3,
    RowMds = 4,
    RowMdsSub = 5,
    RowEpon = 6,
    RowRoute = 7,
    RowGsm = 8,
    RowMonitor = 9,
    RowCir = 10,
    RowConsole = 11,
    RowPc = 12,
    RowOnu = 13,
    RowPad = 14,
    RowCamWatch = 15,
    RowCamWeb = 16,
    RowNetServer = 17,
    RowVideoServer = 18
};

extern const DeviceTypeEntry DeviceTypeTable[DeviceTypeCount];
extern const QColor ThemeColors[ThemeColorCount];
extern const QBrush LineBrushes[LineBrushCount];

// Type key of a row.
const QString &TypeKey(DeviceTypeRow row);
// A private branch exchange: not a table type; the score counts it as fully matched and the
// report's appendix gives it no row.
const QString &PbxTypeKey();
// The rule group of all.json whose rule "menu"/"example" shows every parameter in the report.
const QString &ExampleRuleGroup();
// True when the type key contains the row's key (case-sensitive substring test).
bool IsDeviceKind(const QString &typeKey, int row);
// True when the type key contains the key of any of the rows.
bool IsAnyDeviceKind(const QString &typeKey, std::initializer_list<DeviceTypeRow> rows);
// Main equipment: the switching, core and transmission systems (MDS, its sub-system, EPC,
// LTE base station, OSN) whose boards and ports are recorded and checked.
bool IsMainEquipment(const QString &typeKey);
// First row, in table order, whose key the type key contains; -1 when none.
int DeviceKindRow(const QString &typeKey);
// True only for a text equal to one of the table's type keys.
bool IsExactTypeKey(const QString &typeKey);
// First row, in table order, whose display name the text contains; -1 when none.
int RowOfDisplayText(const QString &text);
// Theme colour of a theme index; indices outside 0..5 are clamped into the table.
QColor ThemeColor(int themeIndex);

} // namespace tessaran
