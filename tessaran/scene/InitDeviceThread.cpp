#include "scene/InitDeviceThread.h"

#include "archive/DataOperate.h"
#include "data/DataBaseManager.h"
#include "data/DataBaseOperation.h"
#include "data/DeviceTypeTable.h"
#include "scene/SceneLog.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>

#include <cmath>
#include <limits>

namespace {

using DevicePair = QPair<int, int>;

DevicePair UnorderedPair(int a, int b)
{
    return a < b ? DevicePair(a, b) : DevicePair(b, a);
}

// The value of an integral JSON number, else 0.
int IntegralValue(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

bool SameCable(const ConnectionRecord &row, const ConnectionRecord &cable)
{
    return row.start_device_id == cable.start_device_id && row.end_device_id == cable.end_device_id
           && row.line_type == cable.line_type && row.start_device_port == cable.start_device_port
           && row.end_device_port == cable.end_device_port;
}

QString TextOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool ParseObject(const QString &text, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("InitDeviceThread", text);
}

} // namespace

InitDeviceThread::InitDeviceThread(const QStringList &deviceBatchList,
                                   const QStringList &lineBatchList)
    : QThread(nullptr), dbOperation(DataBaseOperation::GetInstance()),
      deviceBatches(deviceBatchList), lineBatches(lineBatchList)
{
}

InitDeviceThread::~InitDeviceThread() = default;

bool InitDeviceThread::Succeeded() const
{
    return succeeded;
}

QString InitDeviceThread::FailureText() const
{
    return failureText;
}

void InitDeviceThread::Fail(const QString &text)
{
    succeeded = false;
    failureText = text;
}

void InitDeviceThread::run()
{
    if (!ReadDeviceBatches() || !ReadLineBatches())
        return;
    QSqlDatabase connection = DataBaseManager::ThreadConnection();
    // Without the database every stored device would look vanished and every cable unresolved.
    if (!connection.isOpen()) {
        Fail(Tr("数据库连接失败,设备/连线未同步"));
        return;
    }
    DataOperate *cache = DataOperate::GetInstance();
    QList<DeviceRecord> cachedDevices;
    QList<ConnectionRecord> cachedConnections;
    {
        QMutexLocker locker(cache->LocalDataMutex());
        cachedDevices = cache->LocalDevices();
        cachedConnections = cache->LocalConnections();
    }
    const bool inTransaction = connection.transaction();
    SyncDevices();
    GetDeviceInfo();
    if (inTransaction && !connection.commit()) {
        connection.rollback();
        // The cache goes back with the database, file included, so both still agree.
        {
            QMutexLocker locker(cache->LocalDataMutex());
            cache->LocalDevices() = cachedDevices;
            cache->LocalConnections() = cachedConnections;
        }
        cache->SaveLocalData();
        syncedDevices.clear();
        syncedConnections.clear();
        Fail(Tr("数据库提交失败,设备/连线未写入数据库"));
        return;
    }
    BuildPortRecords();
    cache->SaveLocalData();
}

bool InitDeviceThread::ReadDeviceBatches()
{
    receivedDevices.clear();
    if (deviceBatches.isEmpty()) {
        Fail(Tr("未收到设备数据"));
        return false;
    }
    int elementCount = 0;
    for (int batch = 0; batch < deviceBatches.size(); ++batch) {
        QJsonObject object;
        if (!ParseObject(deviceBatches.at(batch), &object) || !object.value("devices").isArray()) {
            Fail(Tr("第%1批设备数据格式有误").arg(batch + 1));
            return false;
        }
        QList<QJsonArray> arrays{object.value("devices").toArray()};
        if (object.value("cabinets").isArray())
            arrays.append(object.value("cabinets").toArray());
        for (const QJsonArray &array : qAsConst(arrays)) {
            for (const QJsonValue &element : array) {
                ++elementCount;
                const QJsonObject item = element.toObject();
                DeviceRecord record;
                record.id = -1;
                record.device_type = TextOf(item, "deviceType");
                record.device_name = TextOf(item, "title");
                record.device_SNcode = TextOf(item, "sNumber");
                if (DeviceKindRow(record.device_type) >= 0)
                    receivedDevices.append(record);
            }
        }
    }
    if (receivedDevices.isEmpty() && elementCount > 0) {
        Fail(Tr("设备数据中没有可识别类型的设备"));
        return false;
    }
    return true;
}

bool InitDeviceThread::ReadLineBatches()
{
    lanArrays.clear();
    for (int batch = 0; batch < lineBatches.size(); ++batch) {
        const QString &text = lineBatches.at(batch);
        QJsonObject object;
        if (!ParseObject(text, &object)) {
            qCDebug(lcScene) << "===>please check the string " << text;
            Fail(Tr("第%1批连线数据格式有误").arg(batch + 1));
            return false;
        }
        if (!object.value("lans").isArray()) {
            Fail(Tr("第%1批连线数据格式有误").arg(batch + 1));
            return false;
        }
        lanArrays.append(object.value("lans").toArray());
    }
    return true;
}

void InitDeviceThread::SyncDevices()
{
    DataOperate *cache = DataOperate::GetInstance();
    QMutexLocker locker(cache->LocalDataMutex());
    QList<DeviceRecord> stored;
    dbOperation->GetDevices(stored);

    if (receivedDevices.isEmpty()) {
        for (const DeviceRecord &device : qAsConst(stored))
            dbOperation->DeleteDevice(device.id);
        cache->LocalDevices().clear();
        syncedDevices.clear();
        return;
    }

    qCDebug(lcScene) << "size" << cache->LocalDevices().size();
    QList<DeviceRecord> received = receivedDevices;
    for (DeviceRecord device : qAsConst(received)) {
        for (const DeviceRecord &row : qAsConst(stored)) {
            if (row.device_SNcode == device.device_SNcode) {
                device.paramdata = row.paramdata;
                device.pos_x = row.pos_x;
                device.pos_y = row.pos_y;
            }
        }
        cache->AddOrUpdateLocalDevice(device);
    }
    qCDebug(lcScene) << "size33" << cache->LocalDevices().size();

    QStringList vanished;
    for (const DeviceRecord &local : qAsConst(cache->LocalDevices())) {
        const auto match = std::find_if(received.begin(), received.end(),
                                        [&local](const DeviceRecord &device) {
                                            return device.device_SNcode == local.device_SNcode;
                                        });
        if (match != received.end()) {
            received.erase(match);
        } else {
            qCDebug(lcScene) << "Remove" << local.device_SNcode;
            vanished.append(local.device_SNcode);
        }
    }
    for (const QString &serialNumber : qAsConst(vanished))
        cache->RemoveLocalDevice(serialNumber);

    QHash<QPair<QString, QString>, int> rowsOfKey;
    for (const DeviceRecord &row : qAsConst(stored))
        ++rowsOfKey[qMakePair(row.device_type, row.device_SNcode)];
    QList<DeviceRecord> &localDevices = cache->LocalDevices();
    for (DeviceRecord &local : localDevices) {
        const auto row = std::find_if(stored.begin(), stored.end(),
                                      [&local](const DeviceRecord &device) {
                                          return device.device_SNcode == local.device_SNcode;
                                      });
        // A row that already holds exactly this device needs no statement.
        if (row != stored.end() && row->device_type == local.device_type
            && row->device_name == local.device_name && row->id > 0
            && rowsOfKey.value(qMakePair(local.device_type, local.device_SNcode)) == 1) {
            local.id = row->id;
            stored.erase(row);
            continue;
        }
        dbOperation->SaveDevice(local);
        if (row != stored.end())
            stored.erase(row);
        const int id = dbOperation->GetDeviceId(local.device_type, local.device_SNcode);
        if (id > 0)
            local.id = id;
    }
    for (const DeviceRecord &row : qAsConst(stored))
        dbOperation->DeleteDevice(row.id);

    cache->AssignLocalIds();
    syncedDevices = cache->LocalDevices();
}

void InitDeviceThread::GetDeviceInfo()
{
    qCDebug(lcScene) << "GetDeviceInfo";
    idBySerial.clear();
    for (const QJsonArray &lans : qAsConst(lanArrays))
        ParseLans(lans);

    DataOperate *cache = DataOperate::GetInstance();
    QMutexLocker locker(cache->LocalDataMutex());
    cache->LocalConnections().clear();
    for (const ConnectionRecord &connection : qAsConst(receivedConnections))
        cache->AddOrUpdateLocalConnection(connection);

    QList<ConnectionRecord> stored;
    dbOperation->GetConnections(stored);
    QHash<DevicePair, QList<ConnectionRecord>> rowsOfPair;
    for (const ConnectionRecord &row : qAsConst(stored))
        rowsOfPair[UnorderedPair(row.start_device_id, row.end_device_id)].append(row);
    QSet<DevicePair> localPairs;
    for (const ConnectionRecord &local : qAsConst(cache->LocalConnections())) {
        const DevicePair pair = UnorderedPair(local.start_device_id, local.end_device_id);
        localPairs.insert(pair);
        const QList<ConnectionRecord> rows = rowsOfPair.value(pair);
        // A single row that already holds exactly this cable needs no statement.
        if (rows.size() == 1 && SameCable(rows.first(), local))
            continue;
        dbOperation->SaveConnection(local);
    }
    for (const ConnectionRecord &row : qAsConst(stored)) {
        if (!localPairs.contains(UnorderedPair(row.start_device_id, row.end_device_id)))
            dbOperation->DeleteConnection(row.id);
    }
    qCDebug(lcScene) << "Sysnc Line";
    syncedConnections = cache->LocalConnections();
    HandOverLists();
    qCDebug(lcScene) << "Finish SyncLine";
}

QString InitDeviceThread::PortMetaText(const QJsonObject &endPoint)
{
    QJsonObject meta;
    const QJsonValue slot = endPoint.value("BoardSlotNumber");
    if (slot.isDouble())
        meta.insert("BoardSlotNumber", IntegralValue(slot));
    const QPair<const char *, const char *> textKeys[] = {
        {"BoardType", "BoradType"}, {"DeviceName", "DeviceName"}, {"DeviceType", "DeviceType"},
        {"PortName", "PortName"},   {"PortType", "PortType"},
    };
    for (const auto &key : textKeys) {
        const QJsonValue value = endPoint.value(QLatin1String(key.first));
        if (value.isString())
            meta.insert(QLatin1String(key.second), value);
    }
    return QString::fromUtf8(QJsonDocument(meta).toJson(QJsonDocument::Compact));
}

int InitDeviceThread::DeviceIdOfEnd(const QJsonValue &endPoint, QString *portText)
{
    if (!endPoint.isObject())
        return 0;
    const QJsonObject object = endPoint.toObject();
    *portText = PortMetaText(object);
    const QJsonValue serial = object.value("DeviceSN");
    if (!serial.isString())
        return 0;
    const QString serialNumber = serial.toString();
    auto known = idBySerial.constFind(serialNumber);
    if (known == idBySerial.constEnd())
        known = idBySerial.insert(serialNumber, dbOperation->GetDeviceIdBySN(serialNumber));
    return known.value();
}

void InitDeviceThread::ParseLans(const QJsonArray &lans)
{
    QSet<DevicePair> pairs;
    for (const ConnectionRecord &connection : qAsConst(receivedConnections))
        pairs.insert(UnorderedPair(connection.start_device_id, connection.end_device_id));

    for (const QJsonValue &element : lans) {
        if (!element.isObject())
            continue;
        const QJsonObject lan = element.toObject();
        ConnectionRecord record;
        record.id = -1;
        record.start_device_id = -1;
        record.end_device_id = -1;
        if (lan.contains("lanType")) {
            if (lan.value("lanType").isDouble())
                record.line_type = IntegralValue(lan.value("lanType"));
            if (record.line_type == 4 || record.line_type == 5)
                continue;
        }
        if (lan.contains("c1Meta"))
            record.start_device_id = DeviceIdOfEnd(lan.value("c1Meta"), &record.start_device_port);
        if (lan.contains("c2Meta"))
            record.end_device_id = DeviceIdOfEnd(lan.value("c2Meta"), &record.end_device_port);
        if (record.start_device_id <= 0 || record.end_device_id <= 0)
            continue;
        const DevicePair pair = UnorderedPair(record.start_device_id, record.end_device_id);
        if (pairs.contains(pair))
            continue;
        pairs.insert(pair);
        receivedConnections.append(record);
    }
}

void InitDeviceThread::HandOverLists()
{
    dbOperation->SetSyncLists(syncedDevices, syncedConnections);
}

void InitDeviceThread::BuildPortRecords()
{
    portRecords.clear();
    for (const DeviceRecord &device : qAsConst(syncedDevices)) {
        if (!IsMainEquipment(device.device_type))
            continue;
        DevicePortList record;
        record.deviceId = device.id;
        record.deviceType = device.device_type;
        record.deviceName = device.device_name;
        for (const ConnectionRecord &connection : qAsConst(syncedConnections)) {
            int peer = 0;
            if (connection.start_device_id == device.id)
                peer = connection.end_device_id;
            else if (connection.end_device_id == device.id)
                peer = connection.start_device_id;
            else
                continue;
            QString ownEnd;
            QString peerEnd;
            dbOperation->GetConnectionPorts(device.id, peer, ownEnd, peerEnd);
            record.endPoints.append(ownEnd);
        }
        portRecords.append(record);
    }
}

int ClassifyDeviceName(const QString &name)
{
    static const QStringList groups[] = {
        {QString::fromUtf8("服务器")},
        {QString::fromUtf8("路由器"), "AC", "AP", "NGN", QString::fromUtf8("交换机"), "ONU", "PON"},
        {QString::fromUtf8("摄像头"), QString::fromUtf8("门禁"), QString::fromUtf8("灯光控制器"),
         QString::fromUtf8("传感器")},
        {QString::fromUtf8("电视机"), QString::fromUtf8("电脑"), QString::fromUtf8("平板"),
         QString::fromUtf8("手机"), QString::fromUtf8("固话"), QString::fromUtf8("音响"),
         QString::fromUtf8("多媒体机顶盒"), QString::fromUtf8("控制器")},
    };
    for (int category = 0; category < 4; ++category) {
        for (const QString &word : groups[category]) {
            if (name.contains(word))
                return category;
        }
    }
    return 0;
}
