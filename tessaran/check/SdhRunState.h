#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QList>
#include <QString>

namespace tessaran {

// What the SDH check has learnt about the run of OSN devices it is examining. Each value
// is kept from the first time it is read within the run and compared afterwards.
struct SdhRunState
{
    QString serviceKind;
    QString runRingId;
    QString runTimeSlot;
    QString runRingType;
    QString runSdhId;
    QList<DeviceRecord> endOffices;
};

} // namespace tessaran
