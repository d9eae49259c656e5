/*
 * Puts the database and the local cache into a known state for one fixed user, builds the JSON
 * texts for device and line batches, and turns stored or cached rows into short strings that tests
 * can compare. TestUser ties the parts together: rows are inserted under its ids and read back
 * filtered by the same ids. The queries use Qt's default database connection, so that must be open
 * before ResetUserData or a Stored function runs.
 */
#include "tests/scene/SceneTestSupport.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace tessaran {

namespace SceneTestSupport {

UserInfo_t TestUser()
{
    return RecordBuilders::User(QStringLiteral("0a1b2c"), QStringLiteral("p1"));
}

void ResetUserData()
{
    const UserInfo_t user = TestUser();
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    LocalCache *cache = LocalCache::GetInstance();
    cache->SetUser(user);
    cache->SetLocalDevices({});
    cache->SetLocalConnections({});
    // The path is relative to the working directory, so a test must already be in its scratch
    // directory here.
    QDir(QStringLiteral("./ConfigDatas")).removeRecursively();
    QSqlQuery query;
    // Clears the rows of all users, not just the test user's.
    query.exec(QStringLiteral("DELETE FROM tb_common_device"));
    query.exec(QStringLiteral("DELETE FROM tb_common_device_connection"));
}

int StoreDevice(const DeviceRecord &device)
{
    const UserInfo_t user = TestUser();
    // Keep the returned id: StoredConnections resolves a connection's two ends through it, so
    // devices are stored before the connections that name them.
    return RecordBuilders::InsertDeviceRow(device, user.user_id, user.user_projectid);
}

int StoreConnection(const ConnectionRecord &connection)
{
    const UserInfo_t user = TestUser();
    return RecordBuilders::InsertConnectionRow(connection, user.user_id, user.user_projectid);
}

bool CacheDevices(const QList<DeviceRecord> &devices)
{
    LocalCache *cache = LocalCache::GetInstance();
    cache->SetLocalDevices(devices);
    cache->SaveLocalData();
    // Emptying the list in memory means that the count checked below has to come from the file.
    cache->SetLocalDevices({});
    return cache->LoadLocalData() && cache->LocalDevices().size() == devices.size();
}

QJsonObject DeviceElement(const QString &type, const QString &title, const QString &serial)
{
    return QJsonObject{{"deviceType", type}, {"title", title}, {"sNumber", serial}};
}

QString DeviceBatch(const QList<QJsonObject> &devices)
{
    QJsonArray array;
    for (const QJsonObject &device : devices)
        array.append(device);
    // Compact output has no line breaks; an empty list gives {"devices":[]}.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"devices", array}}).toJson(QJsonDocument::Compact));
}

QJsonObject EndPoint(const QString &serial, const QString &port, const QString &board, int slot)
{
    return QJsonObject{{"DeviceSN", serial},   {"DeviceType", "device_01_lte"},
                       {"DeviceName", serial}, {"BoardType", board},
                       {"BoardSlotNumber", slot}, {"PortType", "ETH"},
                       {"PortName", port}};
}

QJsonObject Lan(int lanType, const QJsonObject &c1, const QJsonObject &c2)
{
    QJsonObject lan{{"lanType", lanType}};
    // An empty object means that the end is left out, key included: Lan(3, a, {}) holds just
    // lanType and c1Meta.
    if (!c1.isEmpty())
        lan.insert("c1Meta", c1);
    if (!c2.isEmpty())
        lan.insert("c2Meta", c2);
    return lan;
}

QString LineBatch(const QList<QJsonObject> &lans)
{
    QJsonArray array;
    for (const QJsonObject &lan : lans)
        array.append(lan);
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"lans", array}}).toJson(QJsonDocument::Compact));
}

QString Describe(const DeviceRecord &device)
{
    // The multi-argument arg() substitutes in one pass, so a "%2" inside a name or paramdata stays
    // as it is.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(device.device_type, device.device_name, device.device_SNcode,
             QString::number(device.pos_x), QString::number(device.pos_y), device.paramdata);
}

QStringList StoredDevices()
{
    QStringList rows;
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "SELECT device_type, device_name, device_SNcode, pos_x, pos_y, paramdata "
        "FROM tb_common_device WHERE user_id = ? AND project_id = ? ORDER BY id"));
    query.addBindValue(TestUser().user_id);
    query.addBindValue(TestUser().user_projectid);
    query.exec();
    while (query.next()) {
        // Rebuilding a record lets Describe format stored and cached devices alike; the value
        // indexes follow the SELECT order.
        DeviceRecord device = RecordBuilders::Device(query.value(0).toString(), query.value(1).toString(),
                                     query.value(2).toString(), query.value(3).toInt(),
                                     query.value(4).toInt(), query.value(5).toString());
        rows.append(Describe(device));
    }
    return rows;
}

QStringList StoredConnections()
{
    QStringList rows;
    QSqlQuery query;
    // LEFT JOIN keeps a connection whose device row does not exist; that end becomes an empty
    // string, as in "-SN2:3".
    query.prepare(QStringLiteral(
        "SELECT a.device_SNcode, b.device_SNcode, c.line_type "
        "FROM tb_common_device_connection c "
        "LEFT JOIN tb_common_device a ON a.id = c.start_device_id "
        "LEFT JOIN tb_common_device b ON b.id = c.end_device_id "
        "WHERE c.user_id = ? AND c.project_id = ? ORDER BY c.id"));
    query.addBindValue(TestUser().user_id);
    query.addBindValue(TestUser().user_projectid);
    query.exec();
    while (query.next())
        rows.append(QStringLiteral("%1-%2:%3")
                        .arg(query.value(0).toString(), query.value(1).toString(),
                             query.value(2).toString()));
    return rows;
}

QStringList CachedDevices()
{
    QStringList rows;
    for (const DeviceRecord &device : LocalCache::GetInstance()->LocalDevices())
        rows.append(Describe(device));
    return rows;
}

} // namespace SceneTestSupport

} // namespace tessaran
