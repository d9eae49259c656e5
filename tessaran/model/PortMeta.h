#ifndef PORTMETA_H
#define PORTMETA_H

#include <QString>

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

#endif
