#ifndef WORKRESULT_H
#define WORKRESULT_H

#include "model/DeviceRecord.h"
#include "score/WorkItem.h"

#include <QList>

// A stored connectivity-test result with the devices of its route (copies without trees).
struct WorkResult
{
    WorkItem item;
    QList<DeviceRecord> devices;
};

#endif
