#ifndef INITDEVICETHREAD_H
#define INITDEVICETHREAD_H

#include "ConnectionRecord.h"
#include "DevicePortList.h"
#include "DeviceRecord.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>
#include <QThread>

class DataBaseOperation;

// Brings the stored devices and cables of the user's project and the local cache in
// line with the batches Brannock sent. Results are read after finished().
class InitDeviceThread : public QThread
{
    Q_OBJECT
public:
    InitDeviceThread(const QStringList &deviceBatchList, const QStringList &lineBatchList);
    ~InitDeviceThread() override;

    void SyncDevices();
    void GetDeviceInfo();
    void ParseLans(const QJsonArray &lans);
    void HandOverLists();
    void BuildPortRecords();

    // True when the batches could be read; false stops the synchronisation untouched.
    bool BatchesValid() const;
    // Why the batches were refused (empty when they were valid).
    QString FailureText() const;

    // End-point text of one cable end as stored in the connection table.
    static QString PortMetaText(const QJsonObject &endPoint);

    DataBaseOperation *dbOperation = nullptr;
    QList<DeviceRecord> receivedDevices;
    QList<DeviceRecord> syncedDevices;
    QList<ConnectionRecord> receivedConnections;
    QList<ConnectionRecord> syncedConnections;
    QList<DevicePortList> portRecords;
    QStringList deviceBatches;
    QStringList lineBatches;

protected:
    void run() override;

private:
    bool ReadDeviceBatches();
    bool ReadLineBatches();

    bool batchesValid = true;
    QString failureText;
};

// Category number of a device name (0 servers and others, 1 network, 2 sensors, 3 terminals).
int ClassifyDeviceName(const QString &name);

#endif
