/*
 * Reads an installation from JSON and hands it out as a scene, as batch settings and as message
 * texts. Load passes the file's bytes to Parse, which fills the fields that the other methods
 * read. Device batches, cable batches and table rows all go through a BrannockScene built anew
 * from those fields, while the connectivity queries, which are no part of the scene, are turned
 * into text here.
 */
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

// All shape checks come before the first field is assigned, so a refused text changes only m_error
// and leaves an earlier scenario in place.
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
    // A missing key is accepted and reads as an empty array further down; a key that is present
    // with another type, null included, is refused. The elements themselves are not checked.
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
    m_batching.id = root.value(QStringLiteral("batchId")).toInt(1);
    // A missing or non-numeric size becomes 4, and qMax lifts 0 or a negative one to 1, so a part
    // can always take an item.
    m_batching.devicesPerPart = qMax(1, root.value(QStringLiteral("devicesPerPart")).toInt(4));
    m_batching.lansPerPart = qMax(1, root.value(QStringLiteral("lansPerPart")).toInt(4));
    m_shortLivedSender = root.value(QStringLiteral("shortLivedSender")).toBool(false);
    m_devices = root.value(QStringLiteral("devices")).toArray();
    m_cabinets = root.value(QStringLiteral("cabinets")).toArray();
    m_lans = root.value(QStringLiteral("lans")).toArray();
    m_queries = root.value(QStringLiteral("queries")).toArray();
    // The other lists are assigned, but this one is appended to, so without the clear a second
    // Parse would keep the earlier views.
    m_homeMap.clear();
    // A view may be given as an object, which is stored as compact JSON, or as a string, which is
    // taken as it stands.
    for (const QJsonValue &value : root.value(QStringLiteral("scene")).toObject().value(QStringLiteral("HomeMap")).toArray())
        m_homeMap.append(value.isObject() ? Compact(value.toObject()) : value.toString());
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

// Returns a new object on each call, so a change made to it, such as RemoveFirstCable, does not
// reach the scenario.
BrannockScene BrannockScenario::Scene() const
{
    return BrannockScene(m_devices, m_cabinets, m_lans, m_homeMap);
}

BrannockScene::Batching BrannockScenario::Batching() const
{
    return m_batching;
}

bool BrannockScenario::ShortLivedSender() const
{
    return m_shortLivedSender;
}

QStringList BrannockScenario::DeviceMessages() const
{
    return Scene().DeviceMessages(m_batching);
}

QStringList BrannockScenario::LineMessages() const
{
    return Scene().LineMessages(m_batching);
}

QStringList BrannockScenario::QueryMessages(const QString &time) const
{
    QStringList messages;
    for (const QJsonValue &value : m_queries) {
        // This is a copy, so m_queries stays unstamped and can be used for the next round; insert
        // replaces a "time" the scenario may already give.
        QJsonObject query = value.toObject();
        query.insert(QStringLiteral("time"), time);
        messages.append(Compact(query));
    }
    return messages;
}

QMap<QString, QStringList> BrannockScenario::SceneRows() const
{
    return Scene().Rows();
}

const QJsonArray &BrannockScenario::Devices() const
{
    return m_devices;
}

const QJsonArray &BrannockScenario::Lans() const
{
    return m_lans;
}
