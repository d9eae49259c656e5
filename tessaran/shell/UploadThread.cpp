/*
 * Saves the device parameters one after another on the worker thread, going on after a failure and
 * collecting that device's name. It works on its own constant list, so later changes to the
 * caller's list don't reach it.
 */
#include "tessaran/shell/UploadThread.h"

#include "tessaran/data/DataBaseOperation.h"

#include <QElapsedTimer>

namespace tessaran {

UploadThread::UploadThread(const QList<DeviceRecord> &devices)
    : m_devices(devices)
{
}

int UploadThread::DeviceCount() const
{
    return m_devices.size();
}

QStringList UploadThread::FailedNames() const
{
    return m_failedNames;
}

void UploadThread::run()
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    for (int i = 0; i < m_devices.size(); ++i) {
        const DeviceRecord &device = m_devices.at(i);
        if (!database->SaveParamData(device.paramdata, device.device_SNcode))
            m_failedNames << device.device_name;
        // If each save takes 400 ms, the first signal follows the third device. A short run sends
        // none, so completion shows in finished(), not here.
        if (sinceProgress.elapsed() >= ProgressIntervalMs) {
            emit Progress(i + 1, m_devices.size());
            sinceProgress.restart();
        }
    }
}

} // namespace tessaran
