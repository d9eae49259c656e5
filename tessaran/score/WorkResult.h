#pragma once

#include "tessaran/model/DeviceRecord.h"
#include "tessaran/score/WorkItem.h"

#include <QList>

namespace tessaran {

// A stored connectivity-test result with the devices of its route (copies without trees).
struct WorkResult
{
    WorkItem item;
    QList<DeviceRecord> devices;
};

} // namespace tessaran
