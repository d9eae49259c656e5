#include "tessaran/scene/PositionSaveThread.h"

#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/DataBaseOperation.h"

#include <QHash>
#include <QMutexLocker>

namespace tessaran {

PositionSaveThread::PositionSaveThread(const QList<DevicePosition> &positions)
    : QThread(nullptr)
    , m_positions(positions)
{
}

bool PositionSaveThread::Succeeded() const
{
    return m_succeeded;
}

QString PositionSaveThread::FailureText() const
{
    return m_failureText;
}

void PositionSaveThread::run()
{
    m_succeeded = DataBaseOperation::GetInstance()->SaveDevicePositions(m_positions);
    if (!m_succeeded)
        m_failureText = DataBaseOperation::LastStatementError();
    QHash<QString, const DevicePosition *> bySerial;
    for (const DevicePosition &position : qAsConst(m_positions))
        bySerial.insert(position.serialNumber, &position);
    DataOperate *cache = DataOperate::GetInstance();
    {
        QMutexLocker locker(cache->LocalDataMutex());
        for (DeviceRecord &device : cache->LocalDevices()) {
            const DevicePosition *position = bySerial.value(device.device_SNcode);
            if (!position)
                continue;
            device.pos_x = position->x;
            device.pos_y = position->y;
        }
    }
    cache->SaveLocalData();
}

} // namespace tessaran
