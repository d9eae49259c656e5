#pragma once

#include <QString>

namespace tessaran {

// One end of a cable: device, board, slot and port.
struct PortMeta
{
    QString DeviceName;
    QString DeviceType;
    QString BoardType;
    int BoardSlotNumber = -1;
    QString PortName;
    QString PortType;
};

} // namespace tessaran
