#pragma once

#include "common/ProcessSingleton.h"
#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/DevicePosition.h"
#include "tessaran/data/UserInfo.h"
#include "tessaran/model/DeviceRecord.h"

#include <QCoreApplication>
#include <QList>
#include <QRecursiveMutex>
#include <QString>

class QJsonObject;

namespace tessaran {

// The per-user local cache: the devices and connections of the user's project as Tessaran
// last had them, mirrored in the user's cache file "./ConfigDatas/Temp/<stored id>.qzt".
// One process-wide object, used from the GUI thread, the synchronisation thread and the
// parameter save threads. Every operation holds the cache's own lock for its whole run, the
// writing of the file included; the lists leave and enter the cache only as copies.
class LocalCache : public ProcessSingleton<LocalCache>
{
    Q_DECLARE_TR_FUNCTIONS(tessaran::LocalCache)

public:
    // User whose stored id names the cache file.
    void SetUser(const UserInfo_t &user);
    UserInfo_t User() const;
    // Empty when the stored id is no lower-case hex text.
    QString LocalCacheFilePath() const;

    // Appends the user's cache file to the lists. False when the file exists but cannot be
    // used; errorText then gets a message for the user (not HTML-escaped). Such a file is set
    // aside next to itself before anything can overwrite it.
    bool LoadLocalData(QString *errorText = nullptr);
    // Writes both lists to the cache file; the change counter goes back to 0.
    void SaveLocalData();
    // Counts a change and writes the file when the count passes the save limit.
    void SaveLocalDataThrottled();

    void AddOrUpdateLocalDevice(const DeviceRecord &record);
    void RemoveLocalDevice(const QString &serialNumber);
    void AssignLocalIds();
    bool IsDeviceIdUsable(int id, const DeviceRecord &record) const;
    bool IsConnectionIdUsable(int id, const ConnectionRecord &record) const;
    void AddOrUpdateLocalConnection(const ConnectionRecord &record);
    void RemoveLocalConnection(int id);
    void UpdateLocalDevicePos(const QString &serialNumber, int x, int y);
    void SaveLocalDeviceParam(const QString &paramJson, const QString &serialNumber);
    // Every device with one of the serial numbers takes that position; nothing is counted.
    void SetDevicePositions(const QList<DevicePosition> &positions);
    // Takes the lists of a finished synchronisation. A device the cache holds keeps the
    // cache's position and parameters (saved while the synchronisation ran); then the ids are
    // assigned and the lists count as valid. Returns the device list as the cache keeps it.
    QList<DeviceRecord> ApplySyncedLists(QList<DeviceRecord> devices,
                                         const QList<ConnectionRecord> &connections);
    // Empties both lists and writes the emptied cache file.
    void ClearLocalData();

    QList<DeviceRecord> LocalDevices() const;
    QList<ConnectionRecord> LocalConnections() const;
    // Replace a whole list; nothing is counted or written.
    void SetLocalDevices(const QList<DeviceRecord> &devices);
    void SetLocalConnections(const QList<ConnectionRecord> &connections);
    void SetLocalDataValid(bool valid);
    bool LocalDataValid() const;
    int ChangeCount() const;
    int SaveLimit() const;

    // First record with that serial number, or an empty record with id -1.
    static DeviceRecord FindDeviceBySN(const QList<DeviceRecord> &devices,
                                       const QString &serialNumber);

private:
    friend class ProcessSingleton<LocalCache>;
    LocalCache() = default;

    void CountChange();
    bool ReadCacheObject(const QString &path, QJsonObject *object, QString *errorText);
    void SetAsideCacheFile(const QString &path, QString *errorText);
    bool AppendCacheLists(const QJsonObject &object);
    QString BuildCacheJson() const;
    int LocalDeviceIndex(const QString &serialNumber) const;

    mutable QRecursiveMutex m_mutex;
    UserInfo_t m_user;
    int m_changeCount = 0;
    const int m_saveLimit = 30;
    QList<DeviceRecord> m_localDevices;
    QList<ConnectionRecord> m_localConnections;
    bool m_localDataValid = false;
    QString m_protectedCachePath;
};

} // namespace tessaran
