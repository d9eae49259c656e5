#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/DevicePortList.h"
#include "tessaran/model/DeviceRecord.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QThread>

namespace tessaran {

class DataBaseOperation;

// Brings the stored devices and cables of the user's project and the local cache in
// line with the batches Brannock sent. Results are read after finished().
class InitDeviceThread : public QThread
{
    Q_OBJECT
public:
    InitDeviceThread(const QStringList &deviceBatchList, const QStringList &lineBatchList);
    ~InitDeviceThread() override;

    // The device and cable passes; false (FailureText set) at the first failed statement.
    bool SyncDevices();
    bool GetDeviceInfo();
    void ParseLans(const QJsonArray &lans);
    void HandOverLists();
    void BuildPortRecords();

    // False when the batches were refused, the database could not be reached or the changes
    // could not be committed (nothing was changed then); FailureText says why.
    bool Succeeded() const;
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
    void Fail(const QString &text);
    bool FailStatement(const QString &what);
    void MergeReceivedDevices(const QList<DeviceRecord> &stored);
    void RemoveVanishedDevices();
    bool StoreDevices(const QList<DeviceRecord> &stored);
    bool SaveCable(const ConnectionRecord &cable, const QList<ConnectionRecord> &stored,
                   const QList<int> &rowsOfPair);
    void ApplyToCache();
    static QString EscapedPortMetaText(const QJsonObject &endPoint);
    int DeviceIdOfEnd(const QJsonValue &endPoint, QString *portText);

    bool m_succeeded = true;
    QString m_failureText;
    QList<QJsonArray> m_lanArrays;
    // The local cache's devices as this sync makes them; they replace the cache's list
    // after the commit.
    QList<DeviceRecord> m_workingDevices;
    QHash<QString, int> m_idBySerial;
    QSet<QPair<int, int>> m_receivedPairs;
};

// Category number of a device name (0 servers and others, 1 network, 2 sensors, 3 terminals).
int ClassifyDeviceName(const QString &name);

} // namespace tessaran
