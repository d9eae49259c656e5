/*
 * Keeps one user's devices and connections in memory and mirrors both lists as JSON in a file
 * named after the user's id. SetUser has to come first, since loading and saving derive the path
 * from that user. Loading parses the file, appends its entries to the lists and then lets
 * AssignLocalIds drop repeated serial numbers and fill in ids; saving builds the JSON from the
 * lists and replaces the file. Edits change the lists first, and a shared change counter decides
 * when the throttled ones also write. Methods call one another with the lock held, so the lock has
 * to be recursive.
 */
#include "tessaran/data/LocalCache.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DataLog.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/data/RecordJson.h"
#include "tessaran/data/StringFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace tessaran {

namespace {

// Relative to the working directory of the process. The closing slash is needed because paths are
// built by plain concatenation.
const QString CacheFolder = QStringLiteral("./ConfigDatas/Temp/");
const QString CacheExtension = QStringLiteral(".qzt");

// The shared element form carries no id, so the cache adds it here; otherwise every device would
// get a new id on the next load.
QJsonObject CacheDeviceObject(const DeviceRecord &device)
{
    QJsonObject object = DeviceConfigObject(device);
    object.insert(QStringLiteral("id"), device.id);
    return object;
}

// A missing, fractional or non-numeric id is read as 0, which AssignLocalIds takes as "no id yet"
// and replaces.
DeviceRecord CacheDeviceRecord(const QJsonObject &object)
{
    DeviceRecord device = DeviceConfigRecord(object);
    device.id = WholeNumber(object.value(QStringLiteral("id")));
    return device;
}

// The ports are stored under startDeviceInfo and endDeviceInfo, so these keys differ from the
// field names; CacheConnectionRecord has to read the same keys back.
QJsonObject CacheConnectionObject(const ConnectionRecord &connection)
{
    QJsonObject object;
    object.insert(QStringLiteral("endDeviceInfo"), connection.end_device_port);
    object.insert(QStringLiteral("endId"), connection.end_device_id);
    object.insert(QStringLiteral("id"), connection.id);
    object.insert(QStringLiteral("lineType"), connection.line_type);
    object.insert(QStringLiteral("startDeviceInfo"), connection.start_device_port);
    object.insert(QStringLiteral("startId"), connection.start_device_id);
    return object;
}

ConnectionRecord CacheConnectionRecord(const QJsonObject &object)
{
    ConnectionRecord connection;
    connection.id = WholeNumber(object.value(QStringLiteral("id")));
    connection.start_device_id = WholeNumber(object.value(QStringLiteral("startId")));
    connection.end_device_id = WholeNumber(object.value(QStringLiteral("endId")));
    connection.start_device_port = object.value(QStringLiteral("startDeviceInfo")).toString();
    connection.end_device_port = object.value(QStringLiteral("endDeviceInfo")).toString();
    connection.line_type = WholeNumber(object.value(QStringLiteral("lineType")));
    return connection;
}

// A member that is present but holds no array means a damaged file.
bool IsBrokenArrayMember(const QJsonObject &object, const QString &key)
{
    return object.contains(key) && !object.value(key).isArray();
}

// Only a stored id (lower-case hex) names a cache file: nothing else leaves the folder.
bool IsStoredId(const QString &id)
{
    // Anchored at both ends, so the whole id has to match: "7f0a" passes, while "7F0a", "7f/0a"
    // and an empty id do not. Being static, the pattern is compiled once.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]+")));
    return pattern.match(id).hasMatch();
}

// The id after id; past the largest int the search goes on from 1.
int NextId(int id)
{
    return id >= std::numeric_limits<int>::max() ? 1 : id + 1;
}

} // namespace

// Swaps the user only. The lists, the valid flag and the change counter stay as they are, so
// switching users also takes a call that clears or replaces the lists.
void LocalCache::SetUser(const UserInfo_t &user)
{
    QMutexLocker locker(&m_mutex);
    m_user = user;
}

UserInfo_t LocalCache::User() const
{
    QMutexLocker locker(&m_mutex);
    return m_user;
}

QString LocalCache::LocalCacheFilePath() const
{
    QMutexLocker locker(&m_mutex);
    if (!IsStoredId(m_user.user_id))
        return QString();
    return CacheFolder + m_user.user_id + CacheExtension;
}

// The lists are not emptied first: entries from the file are placed behind those already held, and
// because AssignLocalIds keeps the last device of a serial number, the device from the file wins.
bool LocalCache::LoadLocalData(QString *errorText)
{
    QMutexLocker locker(&m_mutex);
    // Both are reset before the first exit, so a failed load leaves the data marked invalid, and a
    // file protected by an earlier load gets a new chance.
    m_localDataValid = false;
    m_protectedCachePath.clear();
    const QString path = LocalCacheFilePath();
    if (path.isEmpty()) {
        qCDebug(lcData) << "NotDevice" << "invalid user id";
        if (errorText != nullptr)
            *errorText = tr("用户标识无效,本地缓存不可用");
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcData) << "NotDevice";
        // A user without a cache file is no error: the result is true, but the valid flag stays
        // false, which is how callers tell the two apart.
        return true;
    }
    QJsonObject object;
    if (!ReadCacheObject(path, &object, errorText))
        return false;
    // The array that is intact is still taken over when the other one is damaged. The file is then
    // set aside, yet the loaded devices count as valid although the result is false.
    const bool complete = AppendCacheLists(object);
    AssignLocalIds();
    m_localDataValid = !m_localDevices.isEmpty();
    if (!complete) {
        SetAsideCacheFile(path, errorText);
        return false;
    }
    return true;
}

// A missing member passes as an empty list; only a member of the wrong type makes the result
// false. An element that is no object becomes a record with id 0 and empty texts.
bool LocalCache::AppendCacheLists(const QJsonObject &object)
{
    const QJsonValue configs = object.value(QStringLiteral("configs"));
    const QJsonValue connConfigs = object.value(QStringLiteral("connConfigs"));
    if (!configs.isArray())
        qCDebug(lcData) << "NotArray";
    const QJsonArray devices = configs.toArray();
    for (const QJsonValue &element : devices)
        m_localDevices.append(CacheDeviceRecord(element.toObject()));
    const QJsonArray connections = connConfigs.toArray();
    for (const QJsonValue &element : connections)
        m_localConnections.append(CacheConnectionRecord(element.toObject()));
    return !IsBrokenArrayMember(object, QStringLiteral("configs"))
        && !IsBrokenArrayMember(object, QStringLiteral("connConfigs"));
}

// ReadStringFile gives empty text for a file it cannot open, and empty text is no JSON object, so
// an unreadable file takes the same path as a damaged one.
bool LocalCache::ReadCacheObject(const QString &path, QJsonObject *object, QString *errorText)
{
    QJsonParseError error;
    const QJsonDocument document = ParseJsonText(ReadStringFile(path), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcData) << "ERROR" << error.errorString();
        SetAsideCacheFile(path, errorText);
        return false;
    }
    *object = document.object();
    return true;
}

// Renames the file so that the next save can write a new one under the old name. If renaming
// fails, the path is remembered instead and SaveLocalData leaves that file alone until the next
// load.
void LocalCache::SetAsideCacheFile(const QString &path, QString *errorText)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString backup = path + QLatin1Char('.') + stamp + QStringLiteral(".bad");
    // QFile::rename does not replace an existing file, so a free name is sought first. For
    // "7f.qzt" the tries are "7f.qzt.<stamp>.bad", then "7f.qzt.<stamp>-1.bad", and so on.
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n)
            + QStringLiteral(".bad");
    if (QFile::rename(path, backup)) {
        qCDebug(lcData) << "ERROR" << "damaged cache set aside:" << backup;
        if (errorText != nullptr)
            *errorText = tr("本地缓存文件[%1]已损坏,已另存为[%2],本地缓存将重新生成").arg(path, backup);
        return;
    }
    m_protectedCachePath = path;
    qCDebug(lcData) << "ERROR" << "damaged cache kept in place:" << path;
    if (errorText != nullptr)
        *errorText = tr("本地缓存文件[%1]已损坏且无法另存,本次运行不会覆盖该文件").arg(path);
}

// Two empty lists give the body {"configs":[],"connConfigs":[]}. The result puts
// {"check":"<digest>", before it and drops the body's own opening brace through mid(1). The comma
// is always right because the body has two members.
QString LocalCache::BuildCacheJson() const
{
    QJsonArray configs;
    for (const DeviceRecord &device : m_localDevices)
        configs.append(CacheDeviceObject(device));
    QJsonArray connConfigs;
    for (const ConnectionRecord &connection : m_localConnections)
        connConfigs.append(CacheConnectionObject(connection));
    QJsonObject object;
    object.insert(QStringLiteral("configs"), configs);
    object.insert(QStringLiteral("connConfigs"), connConfigs);
    // The digest covers the text without "check"; the writer orders the keys, so "check" comes
    // first and the rest of the text stays as it was digested: written once, not twice.
    const QString body = CompactJson(object);
    return QStringLiteral("{\"check\":\"") + Md5Hex(body) + QStringLiteral("\",") + body.mid(1);
}

void LocalCache::SaveLocalData()
{
    QMutexLocker locker(&m_mutex);
    qCDebug(lcData) << "SaveLocalData" << m_localDevices.size() << " id:" << m_user.user_id;
    // Reset before the checks, so a save that is refused or fails also starts the count anew and
    // the throttled callers do not retry at every further change.
    m_changeCount = 0;
    const QString path = LocalCacheFilePath();
    if (path.isEmpty() || path == m_protectedCachePath) {
        qCDebug(lcData) << "SaveError" << "cache file not written";
        return;
    }
    if (!QDir().mkpath(CacheFolder)) {
        qCDebug(lcData) << "SaveError" << CacheFolder;
        return;
    }
    if (!WriteStringFile(CacheFolder, QFileInfo(path).fileName(), BuildCacheJson()))
        qCDebug(lcData) << "SaveError" << path;
}

// With a limit of 30 the first 30 changes only raise the counter; the 31st makes it 31 and
// triggers the write. Changes counted by other methods bring that moment closer.
void LocalCache::SaveLocalDataThrottled()
{
    QMutexLocker locker(&m_mutex);
    ++m_changeCount;
    if (m_changeCount > m_saveLimit)
        SaveLocalData();
}

// Takes no lock itself; callers hold m_mutex already.
void LocalCache::CountChange()
{
    ++m_changeCount;
}

// The caller has to hold the lock, as the index is good only while the list stays unchanged. With
// repeated serial numbers the first one is found.
int LocalCache::LocalDeviceIndex(const QString &serialNumber) const
{
    for (int i = 0; i < m_localDevices.size(); ++i) {
        if (m_localDevices.at(i).device_SNcode == serialNumber)
            return i;
    }
    return -1;
}

// For a device already cached only the name and a positive id are taken over; its type, position
// and parameters stay. The change is counted but not written here, so it reaches the file with a
// later save.
void LocalCache::AddOrUpdateLocalDevice(const DeviceRecord &record)
{
    QMutexLocker locker(&m_mutex);
    if (!IsExactTypeKey(record.device_type)) {
        qCDebug(lcData) << "Insert Error" << record.device_name << ", Ignore!!";
        return;
    }
    const int index = LocalDeviceIndex(record.device_SNcode);
    if (index >= 0) {
        DeviceRecord &cached = m_localDevices[index];
        if (record.id > 0)
            cached.id = record.id;
        cached.device_name = record.device_name;
        qCDebug(lcData) << "Update  Device" << record.device_SNcode;
    } else {
        qCDebug(lcData) << "Add New Device" << record.device_name;
        DeviceRecord copy = record;
        // The cache keeps no pointer to a parameter tree, so its copy does not depend on how long
        // that tree lives.
        copy.paramRoot = nullptr;
        m_localDevices.append(copy);
    }
    CountChange();
}

void LocalCache::RemoveLocalDevice(const QString &serialNumber)
{
    QMutexLocker locker(&m_mutex);
    // One change is counted even when nothing matches, and one more for each device removed.
    // Running backwards keeps the remaining indexes right after removeAt.
    CountChange();
    for (int i = m_localDevices.size() - 1; i >= 0; --i) {
        if (m_localDevices.at(i).device_SNcode != serialNumber)
            continue;
        qCDebug(lcData) << "Delete" << m_localDevices.at(i).device_name;
        m_localDevices.removeAt(i);
        CountChange();
    }
}

// Leaves one device per serial number, the last in the list, and gives each a positive id of its
// own. Devices without a serial number share the empty one, so just the last of them stays.
// Example with different serials and ids 0, 5, 0: the search starts at 6, the last device gets 6,
// the middle one keeps 5, and the first tries 5 and 6, both taken, and gets 7, provided the
// database does not hold these ids for other devices.
void LocalCache::AssignLocalIds()
{
    QMutexLocker locker(&m_mutex);
    CountChange();
    QSet<int> usedIds;
    // Starting at 1 makes 2 the first candidate when no device has a positive id.
    int maxId = 1;
    for (const DeviceRecord &device : qAsConst(m_localDevices)) {
        if (device.id > 0) {
            usedIds.insert(device.id);
            maxId = qMax(maxId, device.id);
        }
    }
    int candidate = NextId(maxId);
    QSet<int> keptIds;
    QSet<QString> seenSerials;
    QList<DeviceRecord> kept;
    for (int i = m_localDevices.size() - 1; i >= 0; --i) {
        DeviceRecord device = m_localDevices.at(i);
        const bool keep = !seenSerials.contains(device.device_SNcode);
        // A kept device whose positive id a later kept device holds gets a new id too.
        if (device.id <= 0 || (keep && keptIds.contains(device.id))) {
            // The database is asked about each candidate that is free in the list, with the lock
            // held. Ids the devices already have are not checked against it.
            while (usedIds.contains(candidate) || !IsDeviceIdUsable(candidate, device))
                candidate = NextId(candidate);
            device.id = candidate;
        }
        usedIds.insert(device.id);
        if (keep) {
            seenSerials.insert(device.device_SNcode);
            keptIds.insert(device.id);
            kept.prepend(device);
        }
        candidate = device.id;
    }
    m_localDevices = kept;
}

// A returned record with another id means that the database has no such row, so the id is free. A
// row with the same serial number is the same device and may keep its id.
bool LocalCache::IsDeviceIdUsable(int id, const DeviceRecord &record) const
{
    const DeviceRecord stored = DataBaseOperation::GetInstance()->GetDeviceById(id);
    if (stored.id != id)
        return true;
    return stored.device_SNcode == record.device_SNcode;
}

// Works like IsDeviceIdUsable, but a connection is recognised by its two ends and line type, since
// it has no serial number.
bool LocalCache::IsConnectionIdUsable(int id, const ConnectionRecord &record) const
{
    const ConnectionRecord stored = DataBaseOperation::GetInstance()->GetConnectionById(id);
    if (stored.id != id)
        return true;
    return stored.start_device_id == record.start_device_id
        && stored.end_device_id == record.end_device_id && stored.line_type == record.line_type;
}

// Start, end and line type together identify a connection, and direction matters: 3 to 7 and 7 to
// 3 are two entries. A match takes just the ports and keeps its cached id.
void LocalCache::AddOrUpdateLocalConnection(const ConnectionRecord &record)
{
    QMutexLocker locker(&m_mutex);
    for (ConnectionRecord &cached : m_localConnections) {
        if (cached.start_device_id == record.start_device_id
            && cached.end_device_id == record.end_device_id
            && cached.line_type == record.line_type) {
            cached.start_device_port = record.start_device_port;
            cached.end_device_port = record.end_device_port;
            return;
        }
    }
    m_localConnections.append(record);
}

// Removes every entry with this id. A negative id is logged but still searched for.
void LocalCache::RemoveLocalConnection(int id)
{
    QMutexLocker locker(&m_mutex);
    if (id < 0)
        qCDebug(lcData) << "SaveError" << id;
    for (int i = m_localConnections.size() - 1; i >= 0; --i) {
        if (m_localConnections.at(i).id == id)
            m_localConnections.removeAt(i);
    }
}

void LocalCache::UpdateLocalDevicePos(const QString &serialNumber, int x, int y)
{
    QMutexLocker locker(&m_mutex);
    for (DeviceRecord &device : m_localDevices) {
        if (device.device_SNcode != serialNumber)
            continue;
        device.pos_x = x;
        device.pos_y = y;
        // May write the file in the middle of the loop; that works because saving reads the list
        // without changing it.
        SaveLocalDataThrottled();
    }
}

void LocalCache::SaveLocalDeviceParam(const QString &paramJson, const QString &serialNumber)
{
    QMutexLocker locker(&m_mutex);
    qCDebug(lcData) << "Save Device Param To Local" << serialNumber << ":" << paramJson;
    for (DeviceRecord &device : m_localDevices) {
        if (device.device_SNcode != serialNumber)
            continue;
        device.paramdata = paramJson;
        SaveLocalDataThrottled();
    }
}

void LocalCache::SetDevicePositions(const QList<DevicePosition> &positions)
{
    // The hash points into positions, which outlives it. When a serial number occurs twice, the
    // later position replaces the earlier one.
    QHash<QString, const DevicePosition *> bySerial;
    for (const DevicePosition &position : positions)
        bySerial.insert(position.serialNumber, &position);
    QMutexLocker locker(&m_mutex);
    for (DeviceRecord &device : m_localDevices) {
        const DevicePosition *position = bySerial.value(device.device_SNcode);
        if (!position)
            continue;
        device.pos_x = position->x;
        device.pos_y = position->y;
    }
}

QList<DeviceRecord> LocalCache::ApplySyncedLists(QList<DeviceRecord> devices,
                                                 const QList<ConnectionRecord> &connections)
{
    QMutexLocker locker(&m_mutex);
    QHash<QString, int> cachedBySerial;
    // Filled from the back so that the first device with a serial number ends up in the hash, the
    // same one LocalDeviceIndex finds.
    for (int i = m_localDevices.size() - 1; i >= 0; --i)
        cachedBySerial.insert(m_localDevices.at(i).device_SNcode, i);
    for (DeviceRecord &device : devices) {
        const auto found = cachedBySerial.constFind(device.device_SNcode);
        if (found == cachedBySerial.constEnd())
            continue;
        const DeviceRecord &current = m_localDevices.at(found.value());
        // Has to happen before the list is replaced below, since current refers to the old list.
        // Cached devices that the new list lacks are dropped.
        device.paramdata = current.paramdata;
        device.pos_x = current.pos_x;
        device.pos_y = current.pos_y;
    }
    m_localDevices = devices;
    AssignLocalIds();
    m_localConnections = connections;
    m_localDataValid = true;
    return m_localDevices;
}

// The valid flag stays as it was. A protected file is not overwritten here either, because the
// write goes through SaveLocalData.
void LocalCache::ClearLocalData()
{
    QMutexLocker locker(&m_mutex);
    m_localDevices.clear();
    m_localConnections.clear();
    SaveLocalData();
}

QList<DeviceRecord> LocalCache::LocalDevices() const
{
    QMutexLocker locker(&m_mutex);
    return m_localDevices;
}

QList<ConnectionRecord> LocalCache::LocalConnections() const
{
    QMutexLocker locker(&m_mutex);
    return m_localConnections;
}

// Takes the list as it is, with repeated serial numbers and missing ids; AssignLocalIds has to
// follow where unique ids are needed.
void LocalCache::SetLocalDevices(const QList<DeviceRecord> &devices)
{
    QMutexLocker locker(&m_mutex);
    m_localDevices = devices;
}

void LocalCache::SetLocalConnections(const QList<ConnectionRecord> &connections)
{
    QMutexLocker locker(&m_mutex);
    m_localConnections = connections;
}

void LocalCache::SetLocalDataValid(bool valid)
{
    QMutexLocker locker(&m_mutex);
    m_localDataValid = valid;
}

bool LocalCache::LocalDataValid() const
{
    QMutexLocker locker(&m_mutex);
    return m_localDataValid;
}

int LocalCache::ChangeCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_changeCount;
}

int LocalCache::SaveLimit() const
{
    // Needs no lock because the limit is const.
    return m_saveLimit;
}

DeviceRecord LocalCache::FindDeviceBySN(const QList<DeviceRecord> &devices,
                                        const QString &serialNumber)
{
    for (const DeviceRecord &device : devices) {
        if (device.device_SNcode == serialNumber)
            return device;
    }
    return DeviceRecord();
}

} // namespace tessaran
