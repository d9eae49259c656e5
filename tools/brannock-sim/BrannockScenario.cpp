#include "tools/brannock-sim/BrannockScenario.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QString Compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

bool BrannockScenario::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the scenario %1: %2").arg(path, file.errorString());
        return false;
    }
    return Parse(file.readAll());
}

bool BrannockScenario::Parse(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_error = QStringLiteral("the scenario is no JSON object: %1 at offset %2")
                      .arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    const QJsonObject root = document.object();
    const QStringList arrays = {QStringLiteral("devices"), QStringLiteral("cabinets"), QStringLiteral("lans"),
                                QStringLiteral("queries")};
    for (const QString &key : arrays) {
        if (root.contains(key) && !root.value(key).isArray()) {
            m_error = QStringLiteral("\"%1\" must be an array").arg(key);
            return false;
        }
    }
    if (root.contains(QStringLiteral("scene")) && !root.value(QStringLiteral("scene")).isObject()) {
        m_error = QStringLiteral("\"scene\" must be an object");
        return false;
    }
    m_name = root.value(QStringLiteral("name")).toString();
    m_batchId = root.value(QStringLiteral("batchId")).toInt(1);
    m_devicesPerPart = qMax(1, root.value(QStringLiteral("devicesPerPart")).toInt(4));
    m_lansPerPart = qMax(1, root.value(QStringLiteral("lansPerPart")).toInt(4));
    m_devices = root.value(QStringLiteral("devices")).toArray();
    m_cabinets = root.value(QStringLiteral("cabinets")).toArray();
    m_lans = root.value(QStringLiteral("lans")).toArray();
    m_queries = root.value(QStringLiteral("queries")).toArray();
    m_scene = root.value(QStringLiteral("scene")).toObject();
    m_error.clear();
    return true;
}

QString BrannockScenario::ErrorText() const
{
    return m_error;
}

QString BrannockScenario::Name() const
{
    return m_name;
}

QStringList BrannockScenario::Parts(const QString &dataType, int id, const QString &key, const QJsonArray &items,
                                    int perPart, const QJsonObject &extra)
{
    QStringList parts;
    int index = 0;
    do {
        QJsonArray chunk;
        for (int i = 0; i < perPart && index < items.size(); ++i, ++index)
            chunk.append(items.at(index));
        QJsonObject metaData = parts.isEmpty() ? extra : QJsonObject();
        metaData.insert(key, chunk);
        QJsonObject message;
        message.insert(QStringLiteral("dataType"), dataType);
        message.insert(QStringLiteral("id"), id);
        message.insert(QStringLiteral("metaData"), metaData);
        parts.append(Compact(message));
    } while (index < items.size());
    return parts;
}

QStringList BrannockScenario::DeviceMessages() const
{
    QJsonObject extra;
    if (!m_cabinets.isEmpty())
        extra.insert(QStringLiteral("cabinets"), Reported(m_cabinets));
    return Parts(QStringLiteral("deviceInfo"), m_batchId, QStringLiteral("devices"), Reported(m_devices),
                 m_devicesPerPart, extra);
}

QStringList BrannockScenario::LineMessages() const
{
    return Parts(QStringLiteral("lineInfo"), m_batchId, QStringLiteral("lans"), m_lans, m_lansPerPart,
                 QJsonObject());
}

QStringList BrannockScenario::QueryMessages(const QString &time) const
{
    QStringList messages;
    for (const QJsonValue &value : m_queries) {
        QJsonObject query = value.toObject();
        query.insert(QStringLiteral("time"), time);
        messages.append(Compact(query));
    }
    return messages;
}

QStringList BrannockScenario::SceneTables()
{
    return {QStringLiteral("SceneDevice"), QStringLiteral("MapConnection"), QStringLiteral("HomeMap")};
}

QMap<QString, QStringList> BrannockScenario::SceneRows() const
{
    QMap<QString, QStringList> rows;
    rows.insert(QStringLiteral("SceneDevice"), SceneDeviceRows());
    for (const QString &table : {QStringLiteral("MapConnection"), QStringLiteral("HomeMap")}) {
        QStringList texts;
        for (const QJsonValue &value : m_scene.value(table).toArray())
            texts.append(value.isObject() ? Compact(value.toObject()) : value.toString());
        rows.insert(table, texts);
    }
    return rows;
}

const QJsonArray &BrannockScenario::Devices() const
{
    return m_devices;
}

const QJsonArray &BrannockScenario::Lans() const
{
    return m_lans;
}

QStringList BrannockScenario::SceneDeviceRows() const
{
    const QStringList placeKeys = {QStringLiteral("buildSN"), QStringLiteral("roomFirstSN"),
                                   QStringLiteral("roomSecondSN")};
    QList<QJsonObject> locations;
    auto locationOf = [&](const QJsonObject &item) -> QJsonObject & {
        const QJsonObject place = item.value(QStringLiteral("location")).toObject();
        for (QJsonObject &location : locations) {
            bool same = true;
            for (const QString &key : placeKeys)
                same = same && location.value(key).toString() == place.value(key).toString();
            if (same)
                return location;
        }
        QJsonObject location;
        for (const QString &key : placeKeys)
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
            QJsonArray list = location.value(member).toArray();
            list.append(QJsonObject{{QStringLiteral("deviceType"), item.value(QStringLiteral("deviceType")).toString()},
                                    {QStringLiteral("title"), item.value(QStringLiteral("title")).toString()},
                                    {QStringLiteral("sNumber"), item.value(QStringLiteral("sNumber")).toString()},
                                    {QStringLiteral("parentSN"), item.value(QStringLiteral("parentSN")).toString()}});
            location.insert(member, list);
        }
    };
    add(m_cabinets, QStringLiteral("cabinets"));
    add(m_devices, QStringLiteral("devices"));
    QStringList texts;
    for (const QJsonObject &location : qAsConst(locations))
        texts.append(Compact(location));
    return texts;
}

QJsonArray BrannockScenario::Reported(const QJsonArray &items)
{
    QJsonArray reported;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        reported.append(QJsonObject{{QStringLiteral("deviceType"), item.value(QStringLiteral("deviceType"))},
                                    {QStringLiteral("title"), item.value(QStringLiteral("title"))},
                                    {QStringLiteral("sNumber"), item.value(QStringLiteral("sNumber"))}});
    }
    return reported;
}
