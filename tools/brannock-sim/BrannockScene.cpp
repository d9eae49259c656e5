/*
 * Converts a scene between three forms: arrays in memory, rows for the database tables, and the
 * batch texts sent over UDP. FromRows spreads each location row over the device and cabinet lists
 * and gives every item its place; Rows groups the items by that place again. DeviceMessages and
 * LineMessages both cut their items into parts through Parts. The batches leave out an item's
 * place and parent cabinet, which only the rows keep.
 */
#include "tools/brannock-sim/BrannockScene.h"

#include <QJsonDocument>

namespace {

// FromRows and SceneDeviceRows both take the fields of a place from here, so reading, comparing
// and writing a location agree on what makes it unique.
const QStringList &PlaceKeys()
{
    static const QStringList keys = {QStringLiteral("buildSN"), QStringLiteral("roomFirstSN"),
                                     QStringLiteral("roomSecondSN")};
    return keys;
}

QString Compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The output object is overwritten in either case: for broken text or a JSON array it ends up
// empty and the result is false.
bool ParseObject(const QString &text, QJsonObject &object)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    object = document.object();
    return document.isObject();
}

// What a batch reports of a device or cabinet.
QJsonArray Reported(const QJsonArray &items)
{
    QJsonArray reported;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // A field the item lacks is left out of the report, because QJsonObject drops a key whose
        // value is undefined. The rows built in SceneDeviceRows write an empty string instead.
        reported.append(QJsonObject{{QStringLiteral("deviceType"), item.value(QStringLiteral("deviceType"))},
                                    {QStringLiteral("title"), item.value(QStringLiteral("title"))},
                                    {QStringLiteral("sNumber"), item.value(QStringLiteral("sNumber"))}});
    }
    return reported;
}

// Cuts items into messages of at most perPart each, all with the same id: 10 items with perPart 4
// give parts of 4, 4 and 2. The caller must pass a perPart of at least 1; with 0 the index would
// not advance and the loop would not end for a list with items.
QStringList Parts(const QString &dataType, int id, const QString &key, const QJsonArray &items, int perPart,
                  const QJsonObject &extra)
{
    QStringList parts;
    int index = 0;
    // The body runs before the test, so an empty list still gives one message with an empty array,
    // and an emptied scene can be reported.
    do {
        QJsonArray chunk;
        for (int i = 0; i < perPart && index < items.size(); ++i, ++index)
            chunk.append(items.at(index));
        // Only while parts is still empty is this the first message, the one that carries extra.
        QJsonObject metaData = parts.isEmpty() ? extra : QJsonObject();
        metaData.insert(key, chunk);
        parts.append(Compact(QJsonObject{{QStringLiteral("dataType"), dataType},
                                         {QStringLiteral("id"), id},
                                         {QStringLiteral("metaData"), metaData}}));
    } while (index < items.size());
    return parts;
}

} // namespace

BrannockScene::BrannockScene(const QJsonArray &devices, const QJsonArray &cabinets, const QJsonArray &lans,
                             const QStringList &homeMap)
    : m_devices(devices)
    , m_cabinets(cabinets)
    , m_lans(lans)
    , m_homeMap(homeMap)
{
}

QStringList BrannockScene::Tables()
{
    return {QStringLiteral("SceneDevice"), QStringLiteral("MapConnection"), QStringLiteral("HomeMap")};
}

// Unreadable SceneDevice and MapConnection rows are dropped one by one and counted together, so
// one bad row does not cost the rest of the scene. The count is written only if the caller passed
// a pointer.
BrannockScene BrannockScene::FromRows(const QMap<QString, QStringList> &rows, int *skipped)
{
    BrannockScene scene;
    int bad = 0;
    for (const QString &text : rows.value(QStringLiteral("SceneDevice"))) {
        QJsonObject location;
        if (!ParseObject(text, location)) {
            ++bad;
            continue;
        }
        QJsonObject place;
        // toString turns a missing key into an empty string, so each place has all three keys.
        for (const QString &key : PlaceKeys())
            place.insert(key, location.value(key).toString());
        // Copies the row's place into each of its items, replacing any "location" they carry,
        // since Rows later groups by that field alone.
        auto take = [&place](const QJsonValue &members, QJsonArray &into) {
            for (const QJsonValue &value : members.toArray()) {
                QJsonObject item = value.toObject();
                item.insert(QStringLiteral("location"), place);
                into.append(item);
            }
        };
        take(location.value(QStringLiteral("devices")), scene.m_devices);
        take(location.value(QStringLiteral("cabinets")), scene.m_cabinets);
    }
    for (const QString &text : rows.value(QStringLiteral("MapConnection"))) {
        QJsonObject lan;
        if (ParseObject(text, lan))
            scene.m_lans.append(lan);
        else
            ++bad;
    }
    // These rows stay plain text and are not parsed, so they never add to the skipped count.
    scene.m_homeMap = rows.value(QStringLiteral("HomeMap"));
    if (skipped)
        *skipped = bad;
    return scene;
}

QMap<QString, QStringList> BrannockScene::Rows() const
{
    QStringList cables;
    for (const QJsonValue &lan : m_lans)
        cables.append(Compact(lan.toObject()));
    return {{QStringLiteral("SceneDevice"), SceneDeviceRows()},
            {QStringLiteral("MapConnection"), cables},
            {QStringLiteral("HomeMap"), m_homeMap}};
}

QStringList BrannockScene::SceneDeviceRows() const
{
    QList<QJsonObject> locations;
    // Finds the row for an item's place or appends an empty one. Missing keys compare as empty
    // strings, so items without a location share one row. The returned reference points into
    // locations and holds only until the next append, which is why add finishes with it before
    // asking for another.
    auto locationOf = [&](const QJsonObject &item) -> QJsonObject & {
        const QJsonObject place = item.value(QStringLiteral("location")).toObject();
        for (QJsonObject &location : locations) {
            bool same = true;
            for (const QString &key : PlaceKeys())
                same = same && location.value(key).toString() == place.value(key).toString();
            if (same)
                return location;
        }
        QJsonObject location;
        for (const QString &key : PlaceKeys())
            location.insert(key, place.value(key).toString());
        location.insert(QStringLiteral("devices"), QJsonArray());
        location.insert(QStringLiteral("cabinets"), QJsonArray());
        locations.append(location);
        return locations.last();
    };
    auto add = [&](const QJsonArray &items, const QString &member) {
        for (const QJsonValue &value : items) {
            const QJsonObject item = value.toObject();
            QJsonObject &location = locationOf(item);
            // QJsonObject hands out the array by value, so the extended copy has to be inserted
            // back below or the new item would be lost.
            QJsonArray list = location.value(member).toArray();
            list.append(QJsonObject{{QStringLiteral("deviceType"), item.value(QStringLiteral("deviceType")).toString()},
                                    {QStringLiteral("title"), item.value(QStringLiteral("title")).toString()},
                                    {QStringLiteral("sNumber"), item.value(QStringLiteral("sNumber")).toString()},
                                    {QStringLiteral("parentSN"), item.value(QStringLiteral("parentSN")).toString()}});
            location.insert(member, list);
        }
    };
    // Rows come in the order their places are first met, cabinets before devices: a cabinet in
    // room A, then devices in B and A, give the rows A, B.
    add(m_cabinets, QStringLiteral("cabinets"));
    add(m_devices, QStringLiteral("devices"));
    QStringList texts;
    for (const QJsonObject &location : qAsConst(locations))
        texts.append(Compact(location));
    return texts;
}

QStringList BrannockScene::DeviceMessages(const Batching &batching) const
{
    QJsonObject extra;
    // All cabinets travel in the first part, whatever devicesPerPart says; without cabinets the
    // key is absent.
    if (!m_cabinets.isEmpty())
        extra.insert(QStringLiteral("cabinets"), Reported(m_cabinets));
    return Parts(QStringLiteral("deviceInfo"), batching.id, QStringLiteral("devices"), Reported(m_devices),
                 qMax(1, batching.devicesPerPart), extra);
}

QStringList BrannockScene::LineMessages(const Batching &batching) const
{
    // Cables are sent whole, with every field they hold, unlike devices, which Reported trims to
    // three.
    return Parts(QStringLiteral("lineInfo"), batching.id, QStringLiteral("lans"), m_lans,
                 qMax(1, batching.lansPerPart), QJsonObject());
}

int BrannockScene::DeviceCount() const
{
    return m_devices.size();
}

int BrannockScene::CableCount() const
{
    return m_lans.size();
}

// Changes only the scene in memory; storing it and sending new batches is left to the caller.
bool BrannockScene::RemoveFirstCable()
{
    if (m_lans.isEmpty())
        return false;
    m_lans.removeFirst();
    return true;
}
