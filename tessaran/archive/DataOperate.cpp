#include "tessaran/archive/DataOperate.h"
#include "ui_DataOperate.h"

#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/archive/StringFile.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace tessaran {

namespace {

const QString CacheFolderName = QStringLiteral("Temp/");
const QString ArchiveExtension = QStringLiteral(".qzt");

// A JSON number that is whole and fits 32 bits; 0 for anything else.
int WholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

// The JSON object of a text: its UTF-8 bytes up to the first zero byte.
QJsonDocument ParseJsonText(const QString &text, QJsonParseError *error)
{
    QByteArray bytes = text.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QJsonDocument::fromJson(bytes, error);
}

QString CompactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonArray StringArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

QStringList TextsOf(const QJsonValue &value)
{
    QStringList texts;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        texts.append(element.toString());
    return texts;
}

QJsonObject ArchiveConfigObject(const DeviceRecord &device)
{
    QJsonObject object;
    object.insert(QStringLiteral("deviceName"), device.device_name);
    object.insert(QStringLiteral("deviceSNcode"), device.device_SNcode);
    object.insert(QStringLiteral("deviceType"), device.device_type);
    object.insert(QStringLiteral("paramData"), device.paramdata);
    object.insert(QStringLiteral("posX"), device.pos_x);
    object.insert(QStringLiteral("posY"), device.pos_y);
    return object;
}

DeviceRecord ArchiveConfigRecord(const QJsonObject &object)
{
    DeviceRecord device;
    device.device_name = object.value(QStringLiteral("deviceName")).toString();
    device.device_type = object.value(QStringLiteral("deviceType")).toString();
    device.device_SNcode = object.value(QStringLiteral("deviceSNcode")).toString();
    device.paramdata = object.value(QStringLiteral("paramData")).toString();
    device.pos_x = WholeNumber(object.value(QStringLiteral("posX")));
    device.pos_y = WholeNumber(object.value(QStringLiteral("posY")));
    return device;
}

QJsonObject CacheDeviceObject(const DeviceRecord &device)
{
    QJsonObject object = ArchiveConfigObject(device);
    object.insert(QStringLiteral("id"), device.id);
    return object;
}

DeviceRecord CacheDeviceRecord(const QJsonObject &object)
{
    DeviceRecord device = ArchiveConfigRecord(object);
    device.id = WholeNumber(object.value(QStringLiteral("id")));
    return device;
}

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

// Archive and cache file names never leave their folder.
bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String("..");
}

bool IsStoredId(const QString &id)
{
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

DataOperate::DataOperate()
    : QWidget(nullptr)
    , ui(new Ui::DataOperate)
    , m_archiveFolder(QStringLiteral("./ConfigDatas/"))
{
    ui->setupUi(this);
    setWindowTitle(tr("存档管理"));
    InitUi();
}

DataOperate::~DataOperate()
{
    delete ui;
}

void DataOperate::SetUser(const UserInfo_t &user)
{
    QMutexLocker locker(&m_localDataMutex);
    m_user = user;
}

UserInfo_t DataOperate::User() const
{
    QMutexLocker locker(&m_localDataMutex);
    return m_user;
}

QStringList &DataOperate::SceneDeviceTexts()
{
    return m_sceneDeviceTexts;
}

QStringList &DataOperate::MapConnectionTexts()
{
    return m_mapConnectionTexts;
}

QStringList &DataOperate::HomeMapTexts()
{
    return m_homeMapTexts;
}

QList<DeviceRecord> &DataOperate::Configs()
{
    return m_configs;
}

bool DataOperate::WriteArchiveFile(const QString &fileName, const QString &text) const
{
    if (!IsPlainFileName(fileName))
        return false;
    return WriteStringFile(m_archiveFolder, fileName, text);
}

QString DataOperate::ReadArchiveFile(const QString &name) const
{
    if (!IsPlainFileName(name))
        return QString();
    return ReadStringFile(m_archiveFolder + name + ArchiveExtension);
}

bool DataOperate::ConfigFileExists(const QString &relativeName) const
{
    return QFileInfo(m_archiveFolder + QLatin1Char('/') + relativeName).isFile();
}

QString DataOperate::BuildArchiveJson() const
{
    QJsonArray configs;
    for (const DeviceRecord &device : m_configs)
        configs.append(ArchiveConfigObject(device));
    QJsonObject object;
    object.insert(QStringLiteral("devices"), StringArray(m_sceneDeviceTexts));
    object.insert(QStringLiteral("connects"), StringArray(m_mapConnectionTexts));
    object.insert(QStringLiteral("maps"), StringArray(m_homeMapTexts));
    object.insert(QStringLiteral("configs"), configs);
    qCDebug(lcArchive).noquote() << QStringLiteral("save 设备:%1, 连线:%2, 地图:%3 配置:%4 ")
                              .arg(m_sceneDeviceTexts.size())
                              .arg(m_mapConnectionTexts.size())
                              .arg(m_homeMapTexts.size())
                              .arg(m_configs.size());
    return CompactJson(object);
}

bool DataOperate::ParseArchiveJson(const QString &json)
{
    if (json.isEmpty())
        return false;
    QJsonParseError error;
    const QJsonDocument document = ParseJsonText(json, &error);
    const QJsonObject object = document.object();
    m_sceneDeviceTexts = TextsOf(object.value(QStringLiteral("devices")));
    m_mapConnectionTexts = TextsOf(object.value(QStringLiteral("connects")));
    m_homeMapTexts = TextsOf(object.value(QStringLiteral("maps")));
    m_configs.clear();
    const QJsonArray configs = object.value(QStringLiteral("configs")).toArray();
    for (const QJsonValue &element : configs)
        m_configs.append(ArchiveConfigRecord(element.toObject()));
    qCDebug(lcArchive).noquote() << QStringLiteral("read 设备:%1, 连线:%2, 地图:%3 配置:%4 ")
                              .arg(m_sceneDeviceTexts.size())
                              .arg(m_mapConnectionTexts.size())
                              .arg(m_homeMapTexts.size())
                              .arg(m_configs.size());
    return error.error == QJsonParseError::NoError && document.isObject();
}

QString DataOperate::LocalCacheFilePath() const
{
    QMutexLocker locker(&m_localDataMutex);
    if (!IsStoredId(m_user.user_id))
        return QString();
    return m_archiveFolder + CacheFolderName + m_user.user_id + ArchiveExtension;
}

bool DataOperate::LoadLocalData(QString *errorText)
{
    QMutexLocker locker(&m_localDataMutex);
    m_localDataValid = false;
    m_protectedCachePath.clear();
    const QString path = LocalCacheFilePath();
    if (path.isEmpty()) {
        qCDebug(lcArchive) << "NotDevice" << "invalid user id";
        if (errorText != nullptr)
            *errorText = tr("用户标识无效,本地缓存不可用");
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcArchive) << "NotDevice";
        return true;
    }
    QJsonObject object;
    if (!ReadCacheObject(path, &object, errorText))
        return false;
    const bool complete = AppendCacheLists(object);
    AssignLocalIds();
    m_localDataValid = !m_localDevices.isEmpty();
    if (!complete) {
        SetAsideCacheFile(path, errorText);
        return false;
    }
    return true;
}

bool DataOperate::AppendCacheLists(const QJsonObject &object)
{
    const QJsonValue configs = object.value(QStringLiteral("configs"));
    const QJsonValue connConfigs = object.value(QStringLiteral("connConfigs"));
    if (!configs.isArray())
        qCDebug(lcArchive) << "NotArray";
    const QJsonArray devices = configs.toArray();
    for (const QJsonValue &element : devices)
        m_localDevices.append(CacheDeviceRecord(element.toObject()));
    const QJsonArray connections = connConfigs.toArray();
    for (const QJsonValue &element : connections)
        m_localConnections.append(CacheConnectionRecord(element.toObject()));
    return !IsBrokenArrayMember(object, QStringLiteral("configs"))
        && !IsBrokenArrayMember(object, QStringLiteral("connConfigs"));
}

bool DataOperate::ReadCacheObject(const QString &path, QJsonObject *object, QString *errorText)
{
    QJsonParseError error;
    const QJsonDocument document = ParseJsonText(ReadStringFile(path), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcArchive) << "ERROR" << error.errorString();
        SetAsideCacheFile(path, errorText);
        return false;
    }
    *object = document.object();
    return true;
}

void DataOperate::SetAsideCacheFile(const QString &path, QString *errorText)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString backup = path + QLatin1Char('.') + stamp + QStringLiteral(".bad");
    for (int n = 1; QFileInfo::exists(backup); ++n)
        backup = path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n)
            + QStringLiteral(".bad");
    if (QFile::rename(path, backup)) {
        qCDebug(lcArchive) << "ERROR" << "damaged cache set aside:" << backup;
        if (errorText != nullptr)
            *errorText = tr("本地缓存文件[%1]已损坏,已另存为[%2],本地缓存将重新生成").arg(path, backup);
        return;
    }
    m_protectedCachePath = path;
    qCDebug(lcArchive) << "ERROR" << "damaged cache kept in place:" << path;
    if (errorText != nullptr)
        *errorText = tr("本地缓存文件[%1]已损坏且无法另存,本次运行不会覆盖该文件").arg(path);
}

QString DataOperate::BuildCacheJson() const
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

void DataOperate::SaveLocalData()
{
    QMutexLocker locker(&m_localDataMutex);
    qCDebug(lcArchive) << "SaveLocalData" << m_localDevices.size() << " id:" << m_user.user_id;
    m_changeCount = 0;
    const QString path = LocalCacheFilePath();
    if (path.isEmpty() || path == m_protectedCachePath) {
        qCDebug(lcArchive) << "SaveError" << "cache file not written";
        return;
    }
    const QString folder = m_archiveFolder + CacheFolderName;
    if (!QDir().mkpath(folder)) {
        qCDebug(lcArchive) << "SaveError" << folder;
        return;
    }
    if (!WriteStringFile(folder, QFileInfo(path).fileName(), BuildCacheJson()))
        qCDebug(lcArchive) << "SaveError" << path;
}

void DataOperate::SaveLocalDataThrottled()
{
    QMutexLocker locker(&m_localDataMutex);
    ++m_changeCount;
    if (m_changeCount > m_saveLimit)
        SaveLocalData();
}

void DataOperate::CountChange()
{
    ++m_changeCount;
}

int DataOperate::LocalDeviceIndex(const QString &serialNumber) const
{
    for (int i = 0; i < m_localDevices.size(); ++i) {
        if (m_localDevices.at(i).device_SNcode == serialNumber)
            return i;
    }
    return -1;
}

void DataOperate::AddOrUpdateLocalDevice(const DeviceRecord &record)
{
    QMutexLocker locker(&m_localDataMutex);
    if (!IsExactTypeKey(record.device_type)) {
        qCDebug(lcArchive) << "Insert Error" << record.device_name << ", Ignore!!";
        return;
    }
    const int index = LocalDeviceIndex(record.device_SNcode);
    if (index >= 0) {
        DeviceRecord &cached = m_localDevices[index];
        if (record.id > 0)
            cached.id = record.id;
        cached.device_name = record.device_name;
        qCDebug(lcArchive) << "Update  Device" << record.device_SNcode;
    } else {
        qCDebug(lcArchive) << "Add New Device" << record.device_name;
        DeviceRecord copy = record;
        copy.paramRoot = nullptr;
        m_localDevices.append(copy);
    }
    CountChange();
}

void DataOperate::RemoveLocalDevice(const QString &serialNumber)
{
    QMutexLocker locker(&m_localDataMutex);
    CountChange();
    for (int i = m_localDevices.size() - 1; i >= 0; --i) {
        if (m_localDevices.at(i).device_SNcode != serialNumber)
            continue;
        qCDebug(lcArchive) << "Delete" << m_localDevices.at(i).device_name;
        m_localDevices.removeAt(i);
        CountChange();
    }
}

void DataOperate::AssignLocalIds()
{
    QMutexLocker locker(&m_localDataMutex);
    CountChange();
    QSet<int> usedIds;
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

bool DataOperate::IsDeviceIdUsable(int id, const DeviceRecord &record) const
{
    const DeviceRecord stored = DataBaseOperation::GetInstance()->GetDeviceById(id);
    if (stored.id != id)
        return true;
    return stored.device_SNcode == record.device_SNcode;
}

bool DataOperate::IsConnectionIdUsable(int id, const ConnectionRecord &record) const
{
    const ConnectionRecord stored = DataBaseOperation::GetInstance()->GetConnectionById(id);
    if (stored.id != id)
        return true;
    return stored.start_device_id == record.start_device_id
        && stored.end_device_id == record.end_device_id && stored.line_type == record.line_type;
}

void DataOperate::AddOrUpdateLocalConnection(const ConnectionRecord &record)
{
    QMutexLocker locker(&m_localDataMutex);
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

void DataOperate::RemoveLocalConnection(int id)
{
    QMutexLocker locker(&m_localDataMutex);
    if (id < 0)
        qCDebug(lcArchive) << "SaveError" << id;
    for (int i = m_localConnections.size() - 1; i >= 0; --i) {
        if (m_localConnections.at(i).id == id)
            m_localConnections.removeAt(i);
    }
}

void DataOperate::UpdateLocalDevicePos(const QString &serialNumber, int x, int y)
{
    QMutexLocker locker(&m_localDataMutex);
    for (DeviceRecord &device : m_localDevices) {
        if (device.device_SNcode != serialNumber)
            continue;
        device.pos_x = x;
        device.pos_y = y;
        SaveLocalDataThrottled();
    }
}

void DataOperate::SaveLocalDeviceParam(const QString &paramJson, const QString &serialNumber)
{
    QMutexLocker locker(&m_localDataMutex);
    qCDebug(lcArchive) << "Save Device Param To Local" << serialNumber << ":" << paramJson;
    for (DeviceRecord &device : m_localDevices) {
        if (device.device_SNcode != serialNumber)
            continue;
        device.paramdata = paramJson;
        SaveLocalDataThrottled();
    }
}

void DataOperate::ClearLocalData()
{
    QMutexLocker locker(&m_localDataMutex);
    m_localDevices.clear();
    m_localConnections.clear();
    qCDebug(lcArchive) << "Clear All Info" << m_user.user_id;
    SaveLocalData();
}

void DataOperate::NotifyReload()
{
    emit ClearCache();
    qCDebug(lcArchive) << "1111";
    emit SendUDP(QStringLiteral("reload:reload"));
    close();
}

QList<DeviceRecord> &DataOperate::LocalDevices()
{
    return m_localDevices;
}

QList<ConnectionRecord> &DataOperate::LocalConnections()
{
    return m_localConnections;
}

QRecursiveMutex *DataOperate::LocalDataMutex()
{
    return &m_localDataMutex;
}

void DataOperate::SetLocalDataValid(bool valid)
{
    QMutexLocker locker(&m_localDataMutex);
    m_localDataValid = valid;
}

bool DataOperate::LocalDataValid() const
{
    QMutexLocker locker(&m_localDataMutex);
    return m_localDataValid;
}

int DataOperate::ChangeCount() const
{
    QMutexLocker locker(&m_localDataMutex);
    return m_changeCount;
}

int DataOperate::SaveLimit() const
{
    return m_saveLimit;
}

DeviceRecord DataOperate::FindDeviceBySN(const QList<DeviceRecord> &devices,
                                         const QString &serialNumber)
{
    for (const DeviceRecord &device : devices) {
        if (device.device_SNcode == serialNumber)
            return device;
    }
    return DeviceRecord();
}

} // namespace tessaran
