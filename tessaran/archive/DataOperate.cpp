/*
 * Holds the current archive in four lists and converts them to and from JSON, with file access
 * confined to one folder. Building reads the lists that callers fill through the returned
 * references; parsing replaces all four together. Neither direction touches files: callers pass
 * the text on to the read and write methods. Device, connection and user operations go straight to
 * the shared LocalCache, so this window keeps no second copy of that data.
 */
#include "tessaran/archive/DataOperate.h"
#include "ui_DataOperate.h"

#include "tessaran/archive/ArchiveJsonReader.h"
#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/data/RecordJson.h"
#include "tessaran/data/StringFile.h"

#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace tessaran {

namespace {

const QString ArchiveExtension = QStringLiteral(".qzt");

// Compact JSON of one array element, as the whole document would write it.
QByteArray ElementJson(const QJsonValue &value)
{
    // The value is wrapped in an array to get Qt's own quoting and escaping, then the outer
    // brackets are cut off: the text a becomes ["a"] and returns as "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void AppendStringArray(QByteArray *json, const QStringList &texts)
{
    json->append('[');
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            json->append(',');
        json->append(ElementJson(texts.at(i)));
    }
    json->append(']');
}

// Archive file names never leave their folder.
bool IsPlainFileName(const QString &name)
{
    // Without separators a name cannot point into another folder, and ".." would name the parent
    // itself.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String("..");
}

} // namespace

// The widgets are not built here but through EnsureUi when the window is shown, so the instance
// can serve its data operations without ever being displayed.
DataOperate::DataOperate()
    : QWidget(nullptr)
    , ui(new Ui::DataOperate)
    , m_archiveFolder(QStringLiteral("./ConfigDatas/"))
    , m_localCache(LocalCache::GetInstance())
{
    setWindowTitle(tr("存档管理"));
    MakeArchiveFolder();
}

DataOperate::~DataOperate()
{
    // Frees only the structure of widget pointers; the widgets themselves are children of this
    // window and go with it.
    delete ui;
}

void DataOperate::changeEvent(QEvent *event)
{
    // A language change can arrive before the window was first shown, when there are no widgets to
    // retranslate yet. The title is set in code, so it is renewed in either case.
    if (event->type() == QEvent::LanguageChange) {
        if (m_uiReady)
            ui->retranslateUi(this);
        setWindowTitle(tr("存档管理"));
    }
    QWidget::changeEvent(event);
}

void DataOperate::showEvent(QShowEvent *event)
{
    // The widgets must exist before the base class handles the event.
    EnsureUi();
    QWidget::showEvent(event);
}

void DataOperate::SetUser(const UserInfo_t &user)
{
    m_localCache->SetUser(user);
}

UserInfo_t DataOperate::User() const
{
    return m_localCache->User();
}

// Returns the list itself, not a copy: changes made through the reference go into the next
// BuildArchiveJsonUtf8, and a parse replaces the contents under it.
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
    // The name is used as given, extension included, whereas ReadArchiveFile adds ".qzt" itself.
    if (!IsPlainFileName(fileName))
        return false;
    return WriteStringFile(m_archiveFolder, fileName, text);
}

bool DataOperate::WriteArchiveFile(const QString &fileName, const QList<QByteArray> &utf8Parts) const
{
    if (!IsPlainFileName(fileName))
        return false;
    return WriteStringFileUtf8(m_archiveFolder, fileName, utf8Parts);
}

QString DataOperate::ReadArchiveFile(const QString &name) const
{
    // A refused name gives a null text without any file being opened.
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
    return QString::fromUtf8(BuildArchiveJsonUtf8());
}

// Written element by element, keys in the order a JSON object sorts them, so that only the
// text itself is held.
QByteArray DataOperate::BuildArchiveJsonUtf8() const
{
    // With all lists empty the result is {"configs":[],"connects":[],"devices":[],"maps":[]}, so
    // the four members are present even without content, as arrays.
    QByteArray json("{\"configs\":[");
    for (int i = 0; i < m_configs.size(); ++i) {
        if (i > 0)
            json.append(',');
        json.append(QJsonDocument(DeviceConfigObject(m_configs.at(i))).toJson(QJsonDocument::Compact));
    }
    json.append("],\"connects\":");
    AppendStringArray(&json, m_mapConnectionTexts);
    json.append(",\"devices\":");
    AppendStringArray(&json, m_sceneDeviceTexts);
    json.append(",\"maps\":");
    AppendStringArray(&json, m_homeMapTexts);
    json.append('}');
    qCDebug(lcArchive).noquote() << QStringLiteral("save 设备:%1, 连线:%2, 地图:%3 配置:%4 ")
                              .arg(m_sceneDeviceTexts.size())
                              .arg(m_mapConnectionTexts.size())
                              .arg(m_homeMapTexts.size())
                              .arg(m_configs.size());
    return json;
}

bool DataOperate::ParseArchiveJson(const QString &json)
{
    return ParseArchiveJsonUtf8(json.toUtf8());
}

bool DataOperate::ParseArchiveJsonUtf8(const QByteArray &json)
{
    if (json.isEmpty())
        return false;
    // The JSON ends at the first zero byte, if there is one; whatever follows is ignored. The
    // shortened array is only a view into json, which is enough because Read finishes before json
    // can go away.
    const int zero = json.indexOf('\0');
    ArchiveJsonReader::Lists lists;
    const bool shaped =
        ArchiveJsonReader().Read(zero < 0 ? json : QByteArray::fromRawData(json.constData(), zero), &lists);
    // A failed read may have filled some lists already. Dropping them all keeps parts of a broken
    // archive from being mixed with the rest.
    if (!shaped)
        lists = ArchiveJsonReader::Lists();
    // Reached on failure too, so the former project's lists do not survive a refused text; only an
    // empty text leaves them alone.
    m_sceneDeviceTexts = std::move(lists.devices);
    m_mapConnectionTexts = std::move(lists.connects);
    m_homeMapTexts = std::move(lists.maps);
    m_configs = std::move(lists.configs);
    qCDebug(lcArchive).noquote() << QStringLiteral("read 设备:%1, 连线:%2, 地图:%3 配置:%4 ")
                              .arg(m_sceneDeviceTexts.size())
                              .arg(m_mapConnectionTexts.size())
                              .arg(m_homeMapTexts.size())
                              .arg(m_configs.size());
    return shaped;
}

bool DataOperate::LoadLocalData(QString *errorText)
{
    // LocalCache fills errorText; like the other forwarding methods below, this one adds no check
    // or state of its own.
    return m_localCache->LoadLocalData(errorText);
}

void DataOperate::SaveLocalData()
{
    m_localCache->SaveLocalData();
}

void DataOperate::SaveLocalDataThrottled()
{
    m_localCache->SaveLocalDataThrottled();
}

void DataOperate::AddOrUpdateLocalDevice(const DeviceRecord &record)
{
    m_localCache->AddOrUpdateLocalDevice(record);
}

void DataOperate::RemoveLocalDevice(const QString &serialNumber)
{
    m_localCache->RemoveLocalDevice(serialNumber);
}

void DataOperate::AssignLocalIds()
{
    m_localCache->AssignLocalIds();
}

bool DataOperate::IsDeviceIdUsable(int id, const DeviceRecord &record) const
{
    return m_localCache->IsDeviceIdUsable(id, record);
}

void DataOperate::AddOrUpdateLocalConnection(const ConnectionRecord &record)
{
    m_localCache->AddOrUpdateLocalConnection(record);
}

void DataOperate::RemoveLocalConnection(int id)
{
    m_localCache->RemoveLocalConnection(id);
}

void DataOperate::UpdateLocalDevicePos(const QString &serialNumber, int x, int y)
{
    m_localCache->UpdateLocalDevicePos(serialNumber, x, y);
}

void DataOperate::SaveLocalDeviceParam(const QString &paramJson, const QString &serialNumber)
{
    m_localCache->SaveLocalDeviceParam(paramJson, serialNumber);
}

void DataOperate::ClearLocalData()
{
    m_localCache->ClearLocalData();
}

QList<DeviceRecord> DataOperate::LocalDevices() const
{
    return m_localCache->LocalDevices();
}

QList<ConnectionRecord> DataOperate::LocalConnections() const
{
    return m_localCache->LocalConnections();
}

void DataOperate::SetLocalDataValid(bool valid)
{
    m_localCache->SetLocalDataValid(valid);
}

void DataOperate::NotifyReload()
{
    // ClearCache goes out before the reload text, so directly connected receivers have dropped
    // their cached state when the reload is announced. The window closes last.
    emit ClearCache();
    qCDebug(lcArchive) << "1111";
    emit SendUDP(QStringLiteral("reload:reload"));
    close();
}

} // namespace tessaran
