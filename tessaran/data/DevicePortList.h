#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QString>
#include <QStringList>

namespace tessaran {

// One device of the main equipment with the end-point texts of its own end of every cable.
struct DevicePortList
{
    int deviceId = -1;
    QString deviceType;
    QString deviceName;
    QStringList endPoints;
    DeviceRecord deviceRecord;
};

} // namespace tessaran
