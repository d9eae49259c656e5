#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QList>
#include <QStringList>
#include <QThread>

namespace tessaran {

// "上传数据" off the window thread: writes each device's parameter JSON into the current
// user's row of that device, on the thread's own database connection. Progress goes out at
// most once per interval; the names of the devices not written stay in the object for the
// GUI thread to read after finished(). One object runs once.
class UploadThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int ProgressIntervalMs = 1000;

    explicit UploadThread(const QList<DeviceRecord> &devices);

    int DeviceCount() const;
    QStringList FailedNames() const;

signals:
    void Progress(int done, int total);

protected:
    void run() override;

private:
    const QList<DeviceRecord> m_devices;
    QStringList m_failedNames;
};

} // namespace tessaran
