#pragma once

#include "common/StoredIdGateway.h"
#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/DevicePosition.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/data/UserInfo.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tessaran {

// Seconds of the monotonic high-resolution clock from an arbitrary origin; only
// differences of two results mean something.
long double GetCurrentSeconds();

// Tessaran's gateway to the database: users, login records, scores, devices, connections,
// the scene tables shared with Brannock, work data and project copies; also the stored-id
// cipher and the scrambled one-line file.
//
// Scoped statements limit their rows to the current user's user_id and user_projectid
// (tb_common_device*: user_id/project_id; SceneDevice, MapConnection, HomeMap:
// UserId/ProjectId). Every statement runs on the calling thread's own connection
// (DataBaseManager::ThreadConnection) and binds all its values. A failed statement gives
// the result of "nothing found"; writers that return bool return false. GetInstance, the
// cipher (CipherText) and the scrambled file (ScrambledLineFile) come from
// common/StoredIdGateway.h.
class DataBaseOperation : public QObject, public StoredIdGateway<DataBaseOperation>
{
    Q_OBJECT

public:
    // Why the calling thread's last failed statement failed (the database's text).
    static QString LastStatementError();

    // Current user -------------------------------------------------------------------
    // Copy of the current user (taken under the state lock).
    UserInfo_t CurrentUser() const;
    // Puts back a current user saved with CurrentUser() after a temporary GetUserInfo.
    void SetCurrentUser(const UserInfo_t &user);

    // Users, login records, scores (tb_common_user, tb_common_loginrecord) ----------------
    // Reads the user's row; the result (empty when not found) becomes the current user.
    UserInfo_t GetUserInfo(const QString &userId);
    // The user's row (empty when not found); the current user stays.
    UserInfo_t ReadUserInfo(const QString &userId);
    QString GetUserPassword(const QString &userId);
    bool IsDataBaseAlive();
    void GetUserClassList(QStringList &classList);
    void GetAllUsers(QList<UserInfo_t> &users);
    void GetClassUsers(QList<UserInfo_t> &users, const QString &classKey);
    int GetTotalLoginSeconds();
    // reserve2 gets the score rounded to an integer, reserve3 the score as text
    // (six significant digits).
    void UpdateScore(float score, const QString &userId);
    int GetUserType(const QString &userId);
    void SetUserReserve2(int value);

    // Devices (tb_common_device) ---------------------------------------------------------
    int GetDeviceId(const QString &deviceType, const QString &snCode);
    // The same in the given user's project; -1 when there is none.
    int GetUserDeviceId(const QString &userId, const QString &projectId, const QString &deviceType,
                        const QString &snCode);
    int GetDeviceIdBySN(const QString &snCode);
    QString GetDeviceName(int deviceId);
    QString GetDeviceSN(int deviceId);
    DeviceRecord GetDeviceWithParam(int deviceId);
    DeviceRecord GetUserDevice(int deviceId, const QString &userId, const QString &projectId);
    // Any user's row, without paramdata.
    DeviceRecord GetDeviceById(int deviceId);
    // False when the statement failed.
    bool GetDevices(QList<DeviceRecord> &devices);
    bool AppendDevices(QList<DeviceRecord> &devices);
    void GetUserDevices(const QString &userId, const QString &projectId,
                        QList<DeviceRecord> &devices);
    bool DeviceExists(const QString &deviceType, const QString &snCode);
    QString GetDeviceType(int deviceId);
    DeviceRecord GetDevice(int deviceId);
    DeviceRecord GetDeviceBySN(const QString &snCode);

    // Inserts by type key and serial number, or updates type, name and serial number of
    // the found row. A failed lookup never leads to an insert.
    bool SaveDevice(const DeviceRecord &device);
    // The two statements of SaveDevice: an insert with the record's position (id gets the
    // new row's id) and an update of type, name and serial number of a scoped row.
    bool InsertDevice(const DeviceRecord &device, int &id);
    bool UpdateDevice(int deviceId, const DeviceRecord &device);
    bool InsertUserDevice(const DeviceRecord &device, const QString &userId,
                          const QString &projectId);
    void SaveDevicePos(int deviceId, int x, int y);
    // Every position in one transaction; false (nothing changed) when a statement failed.
    bool SaveDevicePositions(const QList<DevicePosition> &positions);
    bool SaveParamData(const QString &paramData, const QString &snCode);
    // The device row, then its cables; false when a statement failed.
    bool DeleteDevice(int deviceId);

    // Connections (tb_common_device_connection); pairs match in either direction ----------
    int GetConnectionId(int deviceIdA, int deviceIdB);
    bool IsConnected(int deviceIdA, int deviceIdB);
    // Any user's row.
    ConnectionRecord GetConnectionById(int connectionId);
    // False when the statement failed.
    bool GetConnections(QList<ConnectionRecord> &connections);
    bool GetUserConnections(const QString &userId, const QString &projectId,
                            QList<ConnectionRecord> &connections);
    QList<int> GetNeighbourIds(int deviceId);
    QList<int> GetNextDeviceIds(int deviceId, int excludedId);
    QList<int> GetPrevDeviceIds(int deviceId, int excludedId);
    // End-point texts of the pair from the in-memory list of the last synchronisation
    // (A's end first); the last matching connection wins; both empty when none.
    void GetConnectionPorts(int deviceIdA, int deviceIdB, QString &portA, QString &portB);
    // The same from the table; false when no scoped row joins the pair.
    bool QueryConnectionPorts(int deviceIdA, int deviceIdB, QString &portA, QString &portB);
    // Inserts by the unordered pair of device ids, or updates the found row. A failed
    // lookup never leads to an insert.
    bool SaveConnection(const ConnectionRecord &connection);
    // The two statements of SaveConnection (id gets the new row's id).
    bool InsertConnection(const ConnectionRecord &connection, int &id);
    bool UpdateConnection(int connectionId, const ConnectionRecord &connection);
    bool DeleteConnection(int connectionId);
    void DeleteAllConnections();
    int GetConnectionIdForUser(const QString &userId, const QString &projectId,
                               int deviceIdA, int deviceIdB);
    bool SaveConnectionForUser(const QString &userId, const QString &projectId,
                               const ConnectionRecord &connection);

    // Lists of the last device synchronisation, replaced together under the state lock.
    void SetSyncLists(const QList<DeviceRecord> &devices,
                      const QList<ConnectionRecord> &connections);

    // Scene tables shared with Brannock, work data --------------------------------------
    void GetSceneDeviceData(QStringList &texts);
    void GetMapConnectionData(QStringList &texts);
    void GetHomeMapData(QStringList &texts);
    QStringList GetInstallDevice(const QString &userId);
    QStringList GetUserMapConnectionData(const QString &userId);
    bool SaveWorkData(const QString &text, const QString &userId, const QString &projectKey);
    QStringList GetOrDeleteWorkData(const QString &userId, const QString &projectKey,
                                    bool read);

    // Statement runners. The statement must be a text written in the program (never text
    // from outside) ending with a blank; values bind its positional placeholders in order.
    // ExecScopedQuery appends "WHERE" and the scope condition of the table it names.
    QSqlQuery ExecScopedQuery(const QString &statement, const QVariantList &values,
                              bool &executed);
    QSqlQuery ExecQuery(const QString &statement, const QVariantList &values, bool &executed,
                        bool scoped);

    // Project copies: delete the destination's rows of the project and copy the source's,
    // in one transaction. On failure the destination is left as it was and false returned.
    // CopyMetaData accepts only "HomeMap", "MapConnection" and "SceneDevice".
    bool CopyMetaData(const QString &sourceUserId, const QString &projectId,
                      const QString &destUserId, const QString &tableName);
    bool CopyProjectDevices(const QString &sourceUserId, const QString &projectId,
                            const QString &destUserId);
    bool CopyProjectConnections(const QString &sourceUserId, const QString &projectId,
                                const QString &destUserId);
    // The three scene tables and the devices together, in one transaction.
    bool CopyProject(const QString &sourceUserId, const QString &projectId, const QString &destUserId);

    // Stored-id cipher ------------------------------------------------------------------
    // False (after a warning box) when the key text "Cipher/KEYTEXT" of
    // "InitParam/dBConfig.ini" is empty; the cipher then refuses to work.
    // Also false (after a warning box) when the user table holds ids in the stored form and
    // not one of them decrypts under the key text to printable text: the key text is not
    // this database's.
    bool CheckKeyText() const;
    bool KeyTextMatchesUsers() const;

    // Scrambled one-line file (ScrambledLineFile: common/StoredIdGateway.h) ----------------
    QByteArray ToUtf8Bytes(const QString &text) const;
    QString FromUtf8Bytes(const QByteArray &bytes) const;
    QString XorScramble(const QString &text, quint8 mask) const;

private:
    friend class ProcessSingleton<DataBaseOperation>;
    DataBaseOperation() = default;
    // Copies the current user's id and project id under the state lock.
    void ScopeValues(QString &userId, QString &projectId) const;
    // The same two values, ready to bind after a statement's own values.
    QVariantList BoundScope() const;
    // The device part of a project copy, inside the caller's transaction.
    bool CopyDeviceRows(const QString &sourceUserId, const QString &projectId, const QString &destUserId);

    UserInfo_t currentUser;
    QList<DeviceRecord> deviceList;
    QList<ConnectionRecord> connectionList;
    // Index into connectionList of the last connection of each unordered device pair.
    QHash<QPair<int, int>, int> m_connectionEnds;
    mutable QMutex stateLock;
};

} // namespace tessaran
