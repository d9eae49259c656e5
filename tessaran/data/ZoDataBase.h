#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tessaran {

class ParamNode;
class ZoConnectionRecord;
class ZoDeviceRecord;

// Access to the older tb_zo_ tables: devices, their parameter trees stored as node and
// parameter rows, connections and per-device data. Statements run on the calling thread's
// connection; a statement that fails gives what its operation gives when nothing is found.
// "Rows of the user" are the rows whose user_id is the instance's user id.
class ZoDataBase
{
public:
    // What GetParameterID and GetNodeId return when their query fails to run.
    static constexpr int QueryFailed = -2;

    static ZoDataBase *GetInstance();

    // Fills root from the stored tree of the device found by type and serial number (or by
    // type and name); root stays as it was when the device or its top node is missing.
    void LoadDeviceTree(const QString &deviceType, const QString &deviceName,
                        const QString &serialNumber, ParamNode *root) const;
    void LoadDeviceTreeByName(const QString &deviceType, const QString &deviceName,
                              ParamNode *root) const;
    // Fills node from the stored node of that name under that parent, recursively.
    void LoadNodeTree(int deviceId, int parentNodeId, const QString &nodeName,
                      ParamNode *node) const;
    // Appends the names of the stored children; false when there is none.
    bool GetChildNodeNames(int deviceId, int parentNodeId, QStringList &names) const;
    // Adds the node's stored parameters that the map does not hold yet.
    void LoadNodeParams(int nodeId, QMap<QString, QString> &params) const;

    // The device_id of the device in this instance's group and project, -1 when absent.
    int GetDeviceId(const QString &deviceType, const QString &serialNumber) const;
    int GetDeviceIdByName(const QString &deviceType, const QString &deviceName) const;
    bool HasDevice(const QString &deviceType, const QString &serialNumber) const;
    bool HasDeviceByName(const QString &deviceType, const QString &deviceName) const;
    QString GetDeviceSN(int id) const;

    // Inserts a device row of the user in this instance's group and project; its
    // device_id is its row id, so the lookups above find it.
    bool SaveDevice(const ZoDeviceRecord &record) const;
    // Moves the stored device, or saves it when it is not stored; false (and nothing
    // inserted) when the lookup fails to run.
    bool SaveDevicePos(const ZoDeviceRecord &record) const;

    // First matching row of any user; -1 when none, QueryFailed when the query fails.
    int GetParameterID(int nodeId, const QString &parameterName) const;
    int GetNodeId(const QString &nodeName, int deviceId, int parentNodeId) const;
    // Inserts a node row of the user; for a node that GetNodeId does not find.
    bool SaveNode(int deviceId, int parentNodeId, const QString &nodeName) const;

    // First row of any user joining the two devices in either direction; -1 when none.
    int GetConnectionId(int deviceIdA, int deviceIdB) const;
    // Inserts a connection row of the user unless the two devices are joined already.
    void AddConnection(int startDeviceId, int endDeviceId, int lineType) const;

    // Per-device data of the user, by serial number.
    bool GetModelData(const QString &serialNumber, QString &text) const;
    // Replaces the model data in one transaction: on failure the old data stays.
    bool SaveModelData(const QString &deviceName, const QString &serialNumber,
                       const QString &data) const;
    bool GetRealData(const QString &serialNumber, QStringList &list) const;
    bool AddRealData(const QString &deviceName, const QString &serialNumber,
                     const QString &data) const;
    bool DeleteRealData(const QString &serialNumber) const;
    // Deletes the model and real data; true when both statements ran.
    bool DeleteDeviceData(const QString &serialNumber) const;

    // "<serial number>;<name>" of the executor ("exect_01") that the sensor reaches through
    // a transfer device; ";" when the transfer device reaches none; empty otherwise.
    QString GetSensorExecutor(int deviceId) const;
    static bool IsIpAddress(const QString &text);

    // The MetaData texts of the scene rows of the user (its id read as a decimal number).
    void GetSceneDevices(QStringList &list) const;
    void GetMapConnections(QStringList &list) const;

    // Appends one new record per row of the user; the caller owns them.
    void LoadDevices(QList<ZoDeviceRecord *> &list) const;
    void LoadConnections(QList<ZoConnectionRecord *> &list) const;

private:
    ZoDataBase();

    void LoadDeviceTreeOfId(int deviceId, const QString &deviceName, ParamNode *root) const;
    // ancestors: the node ids on the way down, so that broken parent links cannot loop.
    void LoadNodeTree(int deviceId, int parentNodeId, const QString &nodeName, ParamNode *node,
                      QList<int> &ancestors) const;
    bool FindDeviceId(const char *statement, const QString &deviceType, const QString &key,
                      int &deviceId) const;

    QString userId;
    int groupId = 0;
    int projectId = 0;
};

} // namespace tessaran
