/*
 * Reads and writes devices, their node trees and parameters, connections, model data and real data
 * in SQL tables. Each method hands a statement and its bound values to a few helpers, which run it
 * on the calling thread's connection and log failures. The helpers tell a failed statement from
 * one without rows; some methods pass that difference on, others fold both into -1 or an empty
 * result. The shared userId, groupId and projectId limit many of the statements, so they have to
 * be set before the calls that depend on them.
 */
#include "tessaran/data/ZoDataBase.h"

#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataLog.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/model/ZoConnectionRecord.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace tessaran {

namespace {

// FindDeviceId binds type, key, group and project in this order, so both statements have to keep
// their placeholders alike. When several rows match, the one with the lowest id is used.
const char *const DeviceIdBySerial =
    "SELECT device_id FROM tb_zo_device WHERE device_type = ? AND device_SNCode = ? "
    "AND group_id = ? AND project_id = ? ORDER BY id";
const char *const DeviceIdByName =
    "SELECT device_id FROM tb_zo_device WHERE device_type = ? AND device_name = ? "
    "AND group_id = ? AND project_id = ? ORDER BY id";

const char *const TransferTypes[] = {
    "transfer_01_zigbee", "transfer_02_NBIoT", "transfer_03_bluetooth", "transfer_04_infrared",
    "transfer_05_wifi",   "transfer_06_GPRS",  "transfer_07_UWB",       "transfer_08_NFC",
};

// The values are bound by position, so their order has to follow the question marks. The log gets
// the statement and the error text but not the values.
bool Run(QSqlQuery &query, const char *statement, const QVariantList &values)
{
    if (ExecBound(query, QString::fromLatin1(statement), values))
        return true;
    qCDebug(lcData) << "ZoDataBase statement failed:" << statement << query.lastError().text();
    return false;
}

// For statements whose rows nobody reads: the query ends with this call and only success or
// failure is left.
bool Run(const char *statement, const QVariantList &values)
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    return Run(query, statement, values);
}

// The first column of the first row; false when the statement fails, an invalid value
// when there is no row.
bool FirstValue(const char *statement, const QVariantList &values, QVariant &value)
{
    // Qt allows a database connection to be used only in the thread that created it, so the
    // connection is fetched for each call instead of being stored.
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query, statement, values))
        return false;
    value = query.next() ? query.value(0) : QVariant();
    return true;
}

// The first column of every row; false when the statement fails.
bool Column(const char *statement, const QVariantList &values, QStringList &texts)
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query, statement, values))
        return false;
    // Appends without clearing, so a caller that wants just these rows has to empty the list
    // first.
    while (query.next())
        texts.append(query.value(0).toString());
    return true;
}

// The id column of every row; false when the statement fails.
bool IdColumn(const char *statement, const QVariantList &values, QList<int> &ids)
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query, statement, values))
        return false;
    // Also appends, which lets GetSensorExecutor gather both directions of a connection in one
    // list.
    while (query.next())
        ids.append(query.value(0).toInt());
    return true;
}

// An invalid value stands for "no row", as FirstValue leaves it, and becomes -1.
int IdOrNone(const QVariant &value)
{
    return value.isValid() ? value.toInt() : -1;
}

struct UserDevice
{
    QString type;
    QString serialNumber;
    QString name;
};

// Looks up the row id, not device_id, and only among the devices of this user. When nothing is
// found, device keeps its former content.
bool FindUserDevice(const QString &userId, int id, UserDevice &device)
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query,
             "SELECT device_type, device_SNCode, device_name FROM tb_zo_device "
             "WHERE id = ? AND user_id = ? ORDER BY id",
             {id, BindText(userId)})
        || !query.next())
        return false;
    device.type = query.value(0).toString();
    device.serialNumber = query.value(1).toString();
    device.name = query.value(2).toString();
    return true;
}

// The type only has to contain one of the names, so a longer type with a prefix or suffix also
// counts.
bool IsTransferType(const QString &type)
{
    for (const char *transfer : TransferTypes) {
        if (type.contains(QLatin1String(transfer)))
            return true;
    }
    return false;
}

// The device at the other end of the first connection of the user that touches the device.
bool FindNeighbour(const QString &userId, int deviceId, int &neighbour)
{
    static const char *const statements[] = {
        "SELECT end_device_id FROM tb_zo_device_connection "
        "WHERE start_device_id = ? AND user_id = ? ORDER BY id",
        "SELECT start_device_id FROM tb_zo_device_connection "
        "WHERE end_device_id = ? AND user_id = ? ORDER BY id",
    };
    // Connections that start at the device come first, whatever their ids; those that end there
    // are tried only when the first statement gives nothing. A failed statement counts as no row.
    for (const char *statement : statements) {
        QVariant value;
        if (FirstValue(statement, {deviceId, BindText(userId)}, value) && value.isValid()) {
            neighbour = value.toInt();
            return true;
        }
    }
    return false;
}

// The first connection joining the two devices in either direction, of any user.
bool FindConnection(int deviceIdA, int deviceIdB, QVariant &value)
{
    // The ids are bound as A, B, B, A to cover both directions: asking for 3 and 7 also finds a
    // row that runs from 7 to 3.
    return FirstValue("SELECT id FROM tb_zo_device_connection WHERE (start_device_id = ? AND "
                      "end_device_id = ?) OR (start_device_id = ? AND end_device_id = ?) "
                      "ORDER BY id",
                      {deviceIdA, deviceIdB, deviceIdB, deviceIdA}, value);
}

// Commits only when work returns true; otherwise, or when the commit itself fails, everything is
// rolled back. The statements in work have to run on this same connection, or they would fall
// outside the transaction.
bool InTransaction(QSqlDatabase database, const std::function<bool()> &work)
{
    if (!DbConnector::BeginWrite(database))
        return false;
    if (work() && database.commit())
        return true;
    database.rollback();
    return false;
}

} // namespace

ZoDataBase::ZoDataBase()
    : userId(QStringLiteral(""))
{
}

ZoDataBase *ZoDataBase::GetInstance()
{
    // Created on first use, which C++ makes thread-safe for a local static, and never deleted, so
    // the pointer holds until the process ends.
    static ZoDataBase *const instance = new ZoDataBase;
    return instance;
}

void ZoDataBase::LoadDeviceTree(const QString &deviceType, const QString &deviceName,
                                const QString &serialNumber, ParamNode *root) const
{
    LoadDeviceTreeOfId(GetDeviceId(deviceType, serialNumber), deviceName, root);
}

void ZoDataBase::LoadDeviceTreeByName(const QString &deviceType, const QString &deviceName,
                                      ParamNode *root) const
{
    LoadDeviceTreeOfId(GetDeviceIdByName(deviceType, deviceName), deviceName, root);
}

// The top node of a device is stored with parent id -1 and carries the device's name, which is why
// the name is needed besides the id. For an unknown device root stays untouched.
void ZoDataBase::LoadDeviceTreeOfId(int deviceId, const QString &deviceName,
                                    ParamNode *root) const
{
    if (deviceId != -1)
        LoadNodeTree(deviceId, -1, deviceName, root);
}

void ZoDataBase::LoadNodeTree(int deviceId, int parentNodeId, const QString &nodeName,
                              ParamNode *node) const
{
    QList<int> ancestors;
    LoadNodeTree(deviceId, parentNodeId, nodeName, node, ancestors);
}

// Finds the node's row by parent, device and name, fills in its parameters and then calls itself
// for each child name with this row as the parent. A null node or a missing row ends that branch
// without any change to the node.
void ZoDataBase::LoadNodeTree(int deviceId, int parentNodeId, const QString &nodeName,
                              ParamNode *node, QList<int> &ancestors) const
{
    QVariant value;
    if (!node
        || !FirstValue("SELECT id FROM tb_zo_node WHERE parent_node_id = ? AND device_id = ? "
                       "AND node_name = ? ORDER BY id",
                       {parentNodeId, deviceId, BindText(nodeName)}, value)
        || !value.isValid())
        return;
    const int nodeId = value.toInt();
    // Stops at a row that is its own ancestor. If row 5 has parent 9 and row 9 has parent 5, a
    // start below parent 9 goes from 5 to 9 and would then return to 5 without end.
    if (ancestors.contains(nodeId))
        return;
    node->name = nodeName;
    LoadNodeParams(nodeId, node->params);
    QStringList names;
    GetChildNodeNames(deviceId, nodeId, names);
    // A repeated name loads the same first row again; once is enough.
    names.removeDuplicates();
    ancestors.append(nodeId);
    for (const QString &name : qAsConst(names)) {
        // A child that is already there is filled further instead of being replaced, so pointers
        // to it stay good.
        ParamNode *child = node->children.value(name);
        if (!child) {
            child = new ParamNode;
            child->name = name;
            node->children.insert(name, child);
        }
        LoadNodeTree(deviceId, nodeId, name, child, ancestors);
    }
    // Taken off again so that the list holds just the path to the current node, not the branches
    // already finished.
    ancestors.removeLast();
}

// The result tells whether names were added, not whether the list is non-empty, as it may hold
// entries beforehand. A failed statement and a node without children both give false.
bool ZoDataBase::GetChildNodeNames(int deviceId, int parentNodeId, QStringList &names) const
{
    const int before = names.size();
    Column("SELECT node_name FROM tb_zo_node WHERE parent_node_id = ? AND device_id = ? "
           "ORDER BY id",
           {parentNodeId, deviceId}, names);
    return names.size() > before;
}

void ZoDataBase::LoadNodeParams(int nodeId, QMap<QString, QString> &params) const
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query,
             "SELECT parameter_name, parameter_value FROM tb_zo_parameter WHERE node_id = ? "
             "ORDER BY id",
             {nodeId}))
        return;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // The first row of a name wins, and a value that the map held before the call also stays.
        if (!params.contains(name))
            params.insert(name, query.value(1).toString());
    }
}

// False means the statement failed and leaves deviceId alone; true with -1 means there is no such
// device. SaveDevicePos needs this difference to decide whether to insert.
bool ZoDataBase::FindDeviceId(const char *statement, const QString &deviceType,
                              const QString &key, int &deviceId) const
{
    QVariant value;
    if (!FirstValue(statement, {BindText(deviceType), BindText(key), groupId, projectId}, value))
        return false;
    deviceId = IdOrNone(value);
    return true;
}

// Here a failed statement and an unknown device both give -1, so HasDevice also answers false when
// the database cannot be read.
int ZoDataBase::GetDeviceId(const QString &deviceType, const QString &serialNumber) const
{
    int deviceId = -1;
    return FindDeviceId(DeviceIdBySerial, deviceType, serialNumber, deviceId)
               ? deviceId
               : -1;
}

int ZoDataBase::GetDeviceIdByName(const QString &deviceType, const QString &deviceName) const
{
    int deviceId = -1;
    return FindDeviceId(DeviceIdByName, deviceType, deviceName, deviceId)
               ? deviceId
               : -1;
}

bool ZoDataBase::HasDevice(const QString &deviceType, const QString &serialNumber) const
{
    return GetDeviceId(deviceType, serialNumber) != -1;
}

bool ZoDataBase::HasDeviceByName(const QString &deviceType, const QString &deviceName) const
{
    return GetDeviceIdByName(deviceType, deviceName) != -1;
}

QString ZoDataBase::GetDeviceSN(int id) const
{
    QVariant value;
    // The result of the call can be ignored: on failure value stays invalid and turns into an
    // empty text.
    FirstValue("SELECT device_SNCode FROM tb_zo_device WHERE id = ? AND user_id = ? ORDER BY id",
               {id, BindText(userId)}, value);
    return value.toString();
}

// Inserts the row and then copies its new id into device_id, which can be known only after the
// insert. The transaction keeps a row without its device_id from remaining when the second step
// fails. The new id is not handed back to the caller.
bool ZoDataBase::SaveDevice(const ZoDeviceRecord &record) const
{
    QSqlDatabase database = DataBaseManager::ThreadConnection();
    return InTransaction(database, [&]() {
        QSqlQuery insert(database);
        if (!Run(insert,
                 "INSERT INTO tb_zo_device (scene_iden, scene_area, scene_occasian, "
                 "scene_location, group_iden, device_iden, device_level, device_class, "
                 "device_item, device_code, device_lay, device_type, device_name, device_SNCode, "
                 "pos_x, pos_y, group_id, project_id, user_id) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {record.scene_iden, record.scene_area, record.scene_occasian,
                  record.scene_location, record.group_iden, record.device_iden,
                  record.device_level, record.device_class, record.device_item,
                  record.device_code, record.device_lay, BindText(record.device_type),
                  BindText(record.device_name), BindText(record.device_SNCode), record.pos_x,
                  record.pos_y, groupId, projectId, BindText(userId)}))
            return false;
        const QVariant rowId = insert.lastInsertId();
        // Without a reported row id the update cannot find the row, so the result is false and the
        // insert is rolled back.
        return rowId.isValid()
               && Run("UPDATE tb_zo_device SET device_id = id WHERE id = ?", {rowId});
    });
}

// Updates the position of a known device and inserts the whole record for an unknown one. When the
// lookup fails it gives up, since an insert could then double an existing device.
bool ZoDataBase::SaveDevicePos(const ZoDeviceRecord &record) const
{
    int deviceId = -1;
    if (!FindDeviceId(DeviceIdBySerial, record.device_type, record.device_SNCode,
                      deviceId))
        return false;
    if (deviceId == -1)
        return SaveDevice(record);
    // The device_id that was found is compared with the id column; the two are equal for rows that
    // SaveDevice wrote.
    return Run("UPDATE tb_zo_device SET pos_x = ?, pos_y = ? WHERE id = ? AND user_id = ?",
               {record.pos_x, record.pos_y, deviceId, BindText(userId)});
}

// Three outcomes: the id, -1 when there is no such parameter, and QueryFailed when the statement
// did not run. Callers have to test for both special values before using the result as an id.
int ZoDataBase::GetParameterID(int nodeId, const QString &parameterName) const
{
    QVariant value;
    if (!FirstValue("SELECT id FROM tb_zo_parameter WHERE node_id = ? AND parameter_name = ? "
                    "ORDER BY id",
                    {nodeId, BindText(parameterName)}, value)) {
        qCDebug(lcData) << "GetParameterID Sql Error"
                 << "-node_id:" << nodeId << "-parName:" << parameterName;
        return QueryFailed;
    }
    return IdOrNone(value);
}

// Gives the same three outcomes as GetParameterID. For the top node of a device the parent id is
// -1.
int ZoDataBase::GetNodeId(const QString &nodeName, int deviceId, int parentNodeId) const
{
    QVariant value;
    if (!FirstValue("SELECT id FROM tb_zo_node WHERE node_name = ? AND parent_node_id = ? "
                    "AND device_id = ? ORDER BY id",
                    {BindText(nodeName), parentNodeId, deviceId}, value))
        return QueryFailed;
    return IdOrNone(value);
}

// Does not look for an existing node of that name; GetNodeId can tell beforehand. The new id is
// not returned either and has to be read with GetNodeId.
bool ZoDataBase::SaveNode(int deviceId, int parentNodeId, const QString &nodeName) const
{
    return Run("INSERT INTO tb_zo_node (node_name, parent_node_id, device_id, user_id) "
               "VALUES (?, ?, ?, ?)",
               {BindText(nodeName), parentNodeId, deviceId, BindText(userId)});
}

int ZoDataBase::GetConnectionId(int deviceIdA, int deviceIdB) const
{
    QVariant value;
    // The result is ignored on purpose of the -1 convention: after a failure value is still
    // invalid, so the caller sees the same as for no connection.
    FindConnection(deviceIdA, deviceIdB, value);
    return IdOrNone(value);
}

void ZoDataBase::AddConnection(int startDeviceId, int endDeviceId, int lineType) const
{
    QVariant value;
    // Adds nothing when the lookup fails or the pair is already joined, whatever the direction,
    // line type or user of that row. With 3 to 7 stored, adding 7 to 3 has no effect.
    if (!FindConnection(startDeviceId, endDeviceId, value) || value.isValid())
        return;
    Run("INSERT INTO tb_zo_device_connection (start_device_id, end_device_id, line_type, "
        "user_id) VALUES (?, ?, ?, ?)",
        {startDeviceId, endDeviceId, lineType, BindText(userId)});
}

// True only says that the statement ran. Without a row text keeps its former content, so a caller
// can preset a default.
bool ZoDataBase::GetModelData(const QString &serialNumber, QString &text) const
{
    QVariant value;
    if (!FirstValue("SELECT model_data FROM tb_zo_mode_param WHERE user_id = ? AND "
                    "device_sncode = ? ORDER BY id",
                    {BindText(userId), BindText(serialNumber)}, value))
        return false;
    if (value.isValid())
        text = value.toString();
    return true;
}

bool ZoDataBase::SaveModelData(const QString &deviceName, const QString &serialNumber,
                               const QString &data) const
{
    // Deleting and inserting in one transaction replaces the old data for this serial number; if
    // the insert fails, the rollback brings the old row back.
    return InTransaction(DataBaseManager::ThreadConnection(), [&]() {
        return Run("DELETE FROM tb_zo_mode_param WHERE user_id = ? AND device_sncode = ?",
                   {BindText(userId), BindText(serialNumber)})
               && Run("INSERT INTO tb_zo_mode_param (user_id, device_name, device_sncode, "
                      "model_data) VALUES (?, ?, ?, ?)",
                      {BindText(userId), BindText(deviceName), BindText(serialNumber), BindText(data)});
    });
}

// Appends the entries in the order of their ids and does not clear the list, unlike
// GetSceneDevices.
bool ZoDataBase::GetRealData(const QString &serialNumber, QStringList &list) const
{
    return Column("SELECT real_data FROM tb_zo_real_data WHERE user_id = ? AND "
                  "device_sncode = ? ORDER BY id",
                  {BindText(userId), BindText(serialNumber)}, list);
}

bool ZoDataBase::AddRealData(const QString &deviceName, const QString &serialNumber,
                             const QString &data) const
{
    return Run("INSERT INTO tb_zo_real_data (user_id, device_name, device_sncode, real_data) "
               "VALUES (?, ?, ?, ?)",
               {BindText(userId), BindText(deviceName), BindText(serialNumber), BindText(data)});
}

bool ZoDataBase::DeleteRealData(const QString &serialNumber) const
{
    return Run("DELETE FROM tb_zo_real_data WHERE user_id = ? AND device_sncode = ?",
               {BindText(userId), BindText(serialNumber)});
}

bool ZoDataBase::DeleteDeviceData(const QString &serialNumber) const
{
    const bool model = Run("DELETE FROM tb_zo_mode_param WHERE user_id = ? AND device_sncode = ?",
                           {BindText(userId), BindText(serialNumber)});
    // DeleteRealData stands first so that it runs even when the first deletion failed; with model
    // in front, the && would skip it.
    return DeleteRealData(serialNumber) && model;
}

// Follows the path from a sensor over its neighbouring transfer device to an executor. An empty
// text means that the device is no sensor or has no transfer device as neighbour. When both are
// found but no executor is connected, the result is just ";".
QString ZoDataBase::GetSensorExecutor(int deviceId) const
{
    UserDevice sensor;
    if (!FindUserDevice(userId, deviceId, sensor) || !sensor.type.contains(QLatin1String("sensor")))
        return QString();
    int neighbour = -1;
    UserDevice transfer;
    if (!FindNeighbour(userId, deviceId, neighbour) || !FindUserDevice(userId, neighbour, transfer)
        || !IsTransferType(transfer.type))
        return QString();

    // Holds every device joined to the transfer device, including the sensor itself, which the
    // type test below filters out.
    QList<int> reached;
    IdColumn("SELECT end_device_id FROM tb_zo_device_connection WHERE start_device_id = ? AND "
             "user_id = ? ORDER BY id",
             {neighbour, BindText(userId)}, reached);
    IdColumn("SELECT start_device_id FROM tb_zo_device_connection WHERE end_device_id = ? AND "
             "user_id = ? ORDER BY id",
             {neighbour, BindText(userId)}, reached);
    UserDevice executor;
    for (int id : qAsConst(reached)) {
        UserDevice candidate;
        // The last match wins. With connections 4 to 8 and 6 to 4 around transfer device 4, the
        // list is 8, 6; if both are executors, 6 is returned.
        if (FindUserDevice(userId, id, candidate)
            && candidate.type.contains(QLatin1String("exect_01")))
            executor = candidate;
    }
    return executor.serialNumber + QLatin1Char(';') + executor.name;
}

bool ZoDataBase::IsIpAddress(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")));
    return pattern.match(text).hasMatch();
}

void ZoDataBase::GetSceneDevices(QStringList &list) const
{
    list.clear();
    // The user id goes through a number first, so "007" is looked up as "7" and an id that is no
    // number as "0". GetMapConnections does the same.
    Column("SELECT MetaData FROM SceneDevice WHERE UserId = ?",
           {QString::number(userId.toInt())}, list);
}

void ZoDataBase::GetMapConnections(QStringList &list) const
{
    list.clear();
    Column("SELECT MetaData FROM MapConnection WHERE UserId = ?",
           {QString::number(userId.toInt())}, list);
}

// Creates each record with new and keeps no pointer to it, so freeing them is up to the owner of
// the list. After a failed statement the list is unchanged.
void ZoDataBase::LoadDevices(QList<ZoDeviceRecord *> &list) const
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query,
             "SELECT id, scene_iden, scene_area, scene_occasian, scene_location, group_iden, "
             "device_iden, device_level, device_class, device_item, device_code, device_lay, "
             "device_type, device_name, device_SNCode, pos_x, pos_y FROM tb_zo_device "
             "WHERE user_id = ? ORDER BY id",
             {BindText(userId)}))
        return;
    while (query.next()) {
        auto *record = new ZoDeviceRecord;
        // The order has to match the first twelve columns of the SELECT, which the loop reads as 0
        // to 11. The counter then goes on with the texts at 12 to 14 and the position at 15 and
        // 16.
        int *const numbers[] = {&record->id,           &record->scene_iden,
                                &record->scene_area,   &record->scene_occasian,
                                &record->scene_location, &record->group_iden,
                                &record->device_iden,  &record->device_level,
                                &record->device_class, &record->device_item,
                                &record->device_code,  &record->device_lay};
        int column = 0;
        for (int *number : numbers)
            *number = query.value(column++).toInt();
        record->device_type = query.value(column++).toString();
        record->device_name = query.value(column++).toString();
        record->device_SNCode = query.value(column++).toString();
        record->pos_x = query.value(column++).toDouble();
        record->pos_y = query.value(column).toDouble();
        list.append(record);
    }
}

// As in LoadDevices, the records are appended behind existing entries and belong to whoever holds
// the list.
void ZoDataBase::LoadConnections(QList<ZoConnectionRecord *> &list) const
{
    QSqlQuery query(DataBaseManager::ThreadConnection());
    if (!Run(query,
             "SELECT id, start_device_id, end_device_id, line_type FROM tb_zo_device_connection "
             "WHERE user_id = ? ORDER BY id",
             {BindText(userId)}))
        return;
    while (query.next()) {
        auto *record = new ZoConnectionRecord;
        record->id = query.value(0).toInt();
        record->start_device_id = query.value(1).toInt();
        record->end_device_id = query.value(2).toInt();
        record->line_type = query.value(3).toInt();
        list.append(record);
    }
}

} // namespace tessaran
