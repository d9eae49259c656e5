/*
 * Fills plain records from arguments and writes device and connection rows through TestDatabase.
 * An insert and the id query after it both run on the default connection, so that connection must
 * be open first. Device ids returned by one insert can serve as the start and end of a connection
 * record.
 */
#include "tests/support/RecordBuilders.h"

#include "tests/support/TestDatabase.h"

namespace tessaran {

namespace RecordBuilders {

namespace {

// SQLite keeps the last row id per connection, so this has to run straight after the insert, with
// no other insert on the default connection between them. An empty result means the select failed
// and becomes -1.
int LastId()
{
    const QStringList ids = TestDatabase::Column(QStringLiteral("SELECT last_insert_rowid()"));
    return ids.isEmpty() ? -1 : ids.first().toInt();
}

} // namespace

UserInfo_t User(const QString &userId, const QString &projectId)
{
    UserInfo_t user;
    user.user_id = userId;
    user.user_name = QStringLiteral("student");
    user.user_projectid = projectId;
    user.user_type = 2;
    return user;
}

// Only the fields set here are filled; the others keep what the record's own construction gives
// them.
DeviceRecord Device(const QString &type, const QString &name, const QString &sn, int x, int y,
                    const QString &param)
{
    DeviceRecord device;
    device.device_type = type;
    device.device_name = name;
    device.device_SNcode = sn;
    device.pos_x = x;
    device.pos_y = y;
    device.paramdata = param;
    return device;
}

ConnectionRecord Connection(int start, int end, int lineType, const QString &startPort,
                            const QString &endPort)
{
    ConnectionRecord connection;
    connection.start_device_id = start;
    connection.end_device_id = end;
    connection.line_type = lineType;
    connection.start_device_port = startPort;
    connection.end_device_port = endPort;
    return connection;
}

int InsertDeviceRow(const DeviceRecord &device, const QString &userId, const QString &projectId)
{
    // Values bind by position: their order must follow the column list, and a new column needs a
    // name, a question mark and a value at the same place in all three.
    if (!TestDatabase::Exec(
            QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, "
                           "pos_x, pos_y, paramdata, user_id, project_id) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {device.device_type, device.device_name, device.device_SNcode, device.pos_x,
             device.pos_y, device.paramdata, userId, projectId}))
        return -1;
    return LastId();
}

// The two device ids are written as given, with no check here that such devices exist; user and
// project come from the arguments, not from the record.
int InsertConnectionRow(const ConnectionRecord &connection, const QString &userId,
                        const QString &projectId)
{
    if (!TestDatabase::Exec(
            QStringLiteral("INSERT INTO tb_common_device_connection (start_device_id, "
                           "end_device_id, line_type, start_device_port, end_device_port, "
                           "user_id, project_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {connection.start_device_id, connection.end_device_id, connection.line_type,
             connection.start_device_port, connection.end_device_port, userId, projectId}))
        return -1;
    return LastId();
}

} // namespace RecordBuilders

} // namespace tessaran
