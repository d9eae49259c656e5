#pragma once

#include "tessaran/model/DeviceRecord.h"
#include "tessaran/model/PortMeta.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaran {

class GraphicsItemDevice;
class ParamNode;

// Small readers shared by the cross-device checks. Every reader accepts a missing tree
// and reads it as an empty one.
namespace CheckSupport {

// Value of a parameter at a node path; empty when the tree, node or parameter is missing.
QString Param(ParamNode *root, const QString &path, const QString &name);
// Values of a "FROM_VALUE_LIST{...}" selector, one per selected node.
QStringList Values(ParamNode *root, const QString &selector);
// Names of the children of a node, in name order.
QStringList Children(ParamNode *root, const QString &path);

// Record of the device with this id among the judge's devices; false when there is none.
bool FindRecord(int id, DeviceRecord &record);

// Parsed end point of a cable text; a fresh record when the text is empty or broken.
PortMeta ParsePort(const QString &text);
// End points of the stored cable between two devices, a's side first.
void PortsBetween(int a, int b, PortMeta &portA, PortMeta &portB);
// End point of device a on the cable to device b.
PortMeta PortOf(int a, int b);

// Board node of an end point on a device; empty when no board holds the slot.
QString BoardNodeName(const PortMeta &port, const DeviceRecord &device);

// Name of the first child of parentPath whose parameter equals the value; false when none.
bool FindEntry(ParamNode *root, const QString &parentPath, const QString &param,
               const QString &value, QString &entryName);

// Index of the first value equal to the text, or -1.
int IndexOf(const QStringList &values, const QString &text);

} // namespace CheckSupport

} // namespace tessaran
