#ifndef DEVICEPORTLIST_H
#define DEVICEPORTLIST_H

#include "model/DeviceRecord.h"

#include <QString>
#include <QStringList>

// One device of the main equipment with the end-point texts of its own end of every cable.
struct DevicePortList
{
    int deviceId = -1;
    QString deviceType;
    QString deviceName;
    QStringList endPoints;
    DeviceRecord deviceRecord;
};

#endif
