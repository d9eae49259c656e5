// The engine object and the project model of both sides.

#include "tessaran/score/ScoreEngine.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/score/ScoreLog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaran {

// Loads the reference project and the installed one into a common model and hands out copies of
// it. Scene texts from the database say which devices stand where, device records add ids and
// parameters, and connection records become links. Init loads the reference side and gives each
// reference entry a placeholder match; ReloadInstalled loads the scored user's side, then
// AttachLinks ties the links to the entries of both sides and resets the matches. ReloadInstalled
// reads the stored user, so Init or SetUser has to come first. The recursive engine lock guards
// this state, and public operations call each other while holding it.
const QString ScoreEngine::RuleDirectory = QStringLiteral("Dunmere/Oxbel/Varto/Spec/ScoreParams/");
const QString ScoreEngine::ResultKey = QStringLiteral("work_config");
const QString ScoreEngine::DeviceWeightName = QStringLiteral("设备权重");

namespace {

// Name of the placeholder that stands as a reference entry's match until a candidate replaces it.
const QString NotInstalledName = QStringLiteral("未安装");

} // namespace

ScoreEngine *ScoreEngine::GetInstance()
{
    // Initialisation of a local static is thread-safe, so the GUI and report threads may both make
    // the first call; the one that does becomes the QObject's thread. The object is not deleted at
    // exit.
    static ScoreEngine *const instance = new ScoreEngine;
    return instance;
}

ScoreEngine::ScoreEngine(QObject *parent)
    : QObject(parent)
    , m_categories({QStringLiteral("参数"), QStringLiteral("设备"), QStringLiteral("连线"), QStringLiteral("业务")})
{
    // Table entries may share a type key, so each key is taken once. BuildSceneDevices drops scene
    // elements whose type is not in this list.
    for (const DeviceTypeEntry &entry : DeviceTypeTable) {
        if (!m_typeKeys.contains(entry.typeKey))
            m_typeKeys << entry.typeKey;
    }
    LoadRules();
    LoadWorkItems();
}

ScoreEngine::~ScoreEngine() = default;

QString ScoreEngine::LocationKey(const QString &building, const QString &firstRoom, const QString &secondRoom)
{
    // The three-argument arg() fills all places in one pass, so a "%1" inside a serial number
    // stays as it is. "B1", "R2" and "R3" give the hash of "B1_R2_R3"; a scene without any of the
    // three gives that of "__".
    const QByteArray text = QStringLiteral("%1_%2_%3").arg(building, firstRoom, secondRoom).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// The returned pointer is not null, whatever the text holds.
QSharedPointer<PortMeta> ScoreEngine::NewPortMeta(const QString &text)
{
    auto meta = QSharedPointer<PortMeta>::create();
    ParamJsonTool::GetInstance()->ParsePortMeta(text, meta.data());
    return meta;
}

// Reloads only what changed. With the same reference user and project but another scored user, the
// reference entries stay and only the stored test results are read again. The installed devices
// are not loaded here; MatchALL does that through ReloadInstalled.
bool ScoreEngine::Init(const QString &refUserId, const UserInfo_t &scoredUser)
{
    QMutexLocker locker(&m_engineLock);
    // The parameter hides the member of the same name, hence this->. refProjectId is the project
    // loaded last.
    const bool sameReference = m_refLoaded && refUserId == this->refUserId
                               && scoredUser.user_projectid == refProjectId;
    if (sameReference && scoredUser.user_id == user.user_id)
        return true;
    user = scoredUser;
    qCDebug(lcScore) << "Init" << refUserId << " -- user: " << user.user_id << user.user_projectid;
    if (!sameReference)
        LoadReference(refUserId, scoredUser.user_projectid);
    qCDebug(lcScore) << "init Size" << matches.size() << refEntries.size();
    ReadInfo();
    qCDebug(lcScore) << "init Size2" << workResults.size();
    return true;
}

// Takes no lock itself: Init calls it with the engine lock held.
void ScoreEngine::LoadReference(const QString &refUserId, const QString &projectId)
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    database->GetUserDevices(refUserId, projectId, refDevices);
    const QStringList texts = database->GetInstallDevice(refUserId);
    database->GetUserConnections(refUserId, projectId, m_refConnections);
    this->refUserId = refUserId;
    refProjectId = projectId;
    m_refLoaded = true;
    refEntries = BuildSceneDevices(texts, refDevices);
    // The types come from the scene entries, not from the database records, so a device that is
    // recorded but not placed in a scene adds none.
    m_refTypes.clear();
    for (const QList<ScoreEntry> &entries : qAsConst(refEntries)) {
        for (const ScoreEntry &entry : entries)
            m_refTypes.insert(entry.device->device_type);
    }
    refLinks = BuildLinks(m_refConnections);
    FillPlaceholderMatches();
    // Each reference entry has just been given a match, so an empty map means there are no
    // reference entries. The line is shown as HTML, which is why both ids are escaped.
    if (matches.isEmpty()) {
        emit RunInfo(tr("<font color=#ff0000>参考账号%1的工程%2中没有可比对的设备</font>")
                         .arg(PlainId(refUserId).toHtmlEscaped(), projectId.toHtmlEscaped()));
    }
}

// Afterwards the map's keys are the full set of reference entries, matched or not. The keys are
// copies made before any link is attached, so AttachLinks has to build the map again.
void ScoreEngine::FillPlaceholderMatches()
{
    matches.clear();
    const ScoreEntry placeholder = ScoreEntry::Placeholder(NotInstalledName);
    for (const QList<ScoreEntry> &entries : qAsConst(refEntries)) {
        for (const ScoreEntry &entry : entries) {
            if (!matches.contains(entry))
                matches.insert(entry, placeholder);
        }
    }
}

void ScoreEngine::ReloadInstalled()
{
    QMutexLocker locker(&m_engineLock);
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    const QStringList texts = database->GetInstallDevice(user.user_id);
    QList<DeviceRecord> records;
    database->GetUserDevices(user.user_id, user.user_projectid, records);
    // The entries get device records of their own, so the local list may go out of scope.
    installedEntries = BuildSceneDevices(texts, records);
    database->GetUserConnections(user.user_id, user.user_projectid, m_installedConnections);
    installedLinks = BuildLinks(m_installedConnections);
    // Needs the entries and links of both sides, so it follows both builds. It also throws away
    // the matches of the previous run.
    AttachLinks();
    ReadInfo();
}

// The scene text decides which entries exist. An element without a database record still becomes
// an entry, with id -1 and a bare tree, while a record that no scene text names gives none.
ScoreEngine::EntryMap ScoreEngine::BuildSceneDevices(const QStringList &metaTexts,
                                                     const QList<DeviceRecord> &records) const
{
    EntryMap result;
    ParamJsonTool *jsonTool = ParamJsonTool::GetInstance();
    // The first record of each serial number.
    QHash<QString, int> recordBySerial;
    // Runs backwards because insert() overwrites: if records 0 and 2 share a serial number, 2 is
    // stored first and then replaced by 0.
    for (int i = records.size() - 1; i >= 0; --i)
        recordBySerial.insert(records.at(i).device_SNcode, i);
    for (const QString &text : metaTexts) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject meta = document.object();
        const QString key = LocationKey(meta.value(QLatin1String("buildSN")).toString(),
                                        meta.value(QLatin1String("roomFirstSN")).toString(),
                                        meta.value(QLatin1String("roomSecondSN")).toString());
        // Several texts for one location append to the same list. A scene without usable devices
        // still leaves its key with an empty list.
        QList<ScoreEntry> &entries = result[key];
        for (const QString &arrayName : {QStringLiteral("devices"), QStringLiteral("cabinets")}) {
            const bool mounted = arrayName == QLatin1String("devices");
            const QJsonArray elements = meta.value(arrayName).toArray();
            for (const QJsonValue &value : elements) {
                const QJsonObject element = value.toObject();
                const QString type = element.value(QLatin1String("deviceType")).toString();
                if (type.isEmpty() || !m_typeKeys.contains(type))
                    continue;
                ScoreEntry entry;
                entry.device = QSharedPointer<DeviceRecord>::create();
                entry.tree = QSharedPointer<ParamNode>::create();
                entry.tree->name = type;
                // A raw pointer into the tree that entry.tree owns; it is valid only while a
                // holder of that shared pointer lives.
                entry.device->paramRoot = entry.tree.data();
                entry.device->id = -1;
                entry.device->device_type = type;
                entry.device->device_name = element.value(QLatin1String("title")).toString();
                entry.device->device_SNcode = element.value(QLatin1String("sNumber")).toString();
                entry.sNumber = entry.device->device_SNcode;
                entry.parentSN = element.value(QLatin1String("parentSN")).toString();
                entry.locationKey = key;
                // The matching compares sceneKey to tell whether two devices stand in the same
                // place.
                entry.sceneKey = key;
                const int recordIndex = recordBySerial.value(entry.sNumber, -1);
                const bool found = recordIndex >= 0;
                if (found) {
                    const DeviceRecord &record = records.at(recordIndex);
                    entry.device->paramdata = record.paramdata;
                    entry.device->id = record.id;
                    // Data of size 4 or less, such as "{}" or "null", is not parsed; the tree then
                    // keeps just its type name.
                    if (record.paramdata.size() > 4)
                        jsonTool->LoadParamJson(record.paramdata, entry.tree.data());
                }
                if (mounted && (!found || entry.device->id < 0))
                    qCDebug(lcScore) << "Not find" << entry.sNumber;
                entries << entry;
            }
        }
    }
    return result;
}

QList<ScoreLink> ScoreEngine::BuildLinks(const QList<ConnectionRecord> &connections) const
{
    QList<ScoreLink> links;
    links.reserve(connections.size());
    for (const ConnectionRecord &connection : connections) {
        ScoreLink link;
        link.connection = connection;
        link.startMeta = NewPortMeta(connection.start_device_port);
        link.endMeta = NewPortMeta(connection.end_device_port);
        link.unconnected = false;
        links << link;
    }
    return links;
}

namespace {

// The links of each device id, in link order.
QHash<int, QList<ScoreLink>> LinksByDevice(const QList<ScoreLink> &links)
{
    QHash<int, QList<ScoreLink>> result;
    for (const ScoreLink &link : links) {
        // A cable between devices 7 and 9 is listed under both, so it counts in the link ratio of
        // each.
        result[link.connection.start_device_id] << link;
        // A cable that starts and ends at one device is listed once; otherwise it would count
        // twice for that device.
        if (link.connection.end_device_id != link.connection.start_device_id)
            result[link.connection.end_device_id] << link;
    }
    return result;
}

} // namespace

// Resets the matches to placeholders, so it has to run before the search for candidates and not
// after it.
void ScoreEngine::AttachLinks()
{
    QMutexLocker locker(&m_engineLock);
    const ScoreEntry placeholder = ScoreEntry::Placeholder(NotInstalledName);
    matches.clear();
    const QHash<int, QList<ScoreLink>> refByDevice = LinksByDevice(refLinks);
    const QHash<int, QList<ScoreLink>> installedByDevice = LinksByDevice(installedLinks);
    for (QList<ScoreEntry> &entries : refEntries) {
        for (ScoreEntry &entry : entries) {
            // The links must be set before the entry is inserted, since the map key is a copy. An
            // id that no cable names gives an empty list.
            entry.links = refByDevice.value(entry.device->id);
            if (!matches.contains(entry)) {
                // A fresh score object drops the results of the last run. The map key shares it by
                // pointer, which lets ScorePair write scores although map keys are constant.
                entry.score = QSharedPointer<DeviceScore>::create();
                matches.insert(entry, placeholder);
            }
        }
    }
    for (QList<ScoreEntry> &entries : installedEntries) {
        for (ScoreEntry &entry : entries)
            entry.links = installedByDevice.value(entry.device->id);
    }
}

// A decimal text is tried as id and as serial number: "007" finds id 7 or serial "007", whichever
// entry comes first. Without a hit the result is a placeholder named "NULL" whose score pointer is
// null and must not be dereferenced.
ScoreEntry ScoreEngine::FindDevice(const QString &idOrSerial) const
{
    QMutexLocker locker(&m_engineLock);
    bool isNumber = false;
    const int id = idOrSerial.toInt(&isNumber, 10);
    const int wanted = isNumber ? id : 0;
    for (const QList<ScoreEntry> &entries : installedEntries) {
        for (const ScoreEntry &entry : entries) {
            if (entry.device->id == wanted || entry.sNumber == idOrSerial)
                return entry;
        }
    }
    ScoreEntry none = ScoreEntry::Placeholder(QStringLiteral("NULL"));
    none.score.reset();
    return none;
}

void ScoreEngine::SetScene(GraphicsScene *scene)
{
    QMutexLocker locker(&m_engineLock);
    // Held through a QPointer: the engine does not own the scene, and the pointer turns null when
    // the scene is deleted.
    this->scene = scene;
}

// Loads nothing. Before the first Init no reference is loaded, so that Init still does its full
// work even for this same user.
void ScoreEngine::SetUser(const UserInfo_t &scoredUser)
{
    QMutexLocker locker(&m_engineLock);
    user = scoredUser;
}

void ScoreEngine::SetLoginUser(const UserInfo_t &loginUser)
{
    QMutexLocker locker(&m_engineLock);
    m_loginUser = loginUser;
}

UserInfo_t ScoreEngine::User() const
{
    QMutexLocker locker(&m_engineLock);
    return user;
}

QString ScoreEngine::RefUserId() const
{
    QMutexLocker locker(&m_engineLock);
    return refUserId;
}

// The copied entries still share their device, tree and score objects with the engine. A caller
// therefore holds Lock() while reading them, or a matching run could change them midway.
QMap<ScoreEntry, ScoreEntry> ScoreEngine::Matches() const
{
    QMutexLocker locker(&m_engineLock);
    return matches;
}

QMap<int, WorkResult> ScoreEngine::WorkResults() const
{
    QMutexLocker locker(&m_engineLock);
    return workResults;
}

ScoreEngine::EntryMap ScoreEngine::RefEntries() const
{
    QMutexLocker locker(&m_engineLock);
    return refEntries;
}

ScoreEngine::EntryMap ScoreEngine::InstalledEntries() const
{
    QMutexLocker locker(&m_engineLock);
    return installedEntries;
}

// The mutex is recursive, so a thread that holds it can still call the accessors, which lock it
// again.
QRecursiveMutex &ScoreEngine::Lock() const
{
    return m_engineLock;
}

QString ScoreEngine::PlainId(const QString &storedId) const
{
    return DataBaseOperation::GetInstance()->CipherText(false, storedId);
}

} // namespace tessaran
