#pragma once

#include "tools/brannock-sim/BrannockScene.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// One installation as Brannock would report it: devices, cabinets and cables sent as
// "deviceInfo" and "lineInfo" batches, connectivity queries, and the scene Brannock stores
// for the user's project. A device may name its place ("location": "buildSN",
// "roomFirstSN", "roomSecondSN"), its cabinet ("parentSN") and its configured parameters
// ("params": {"node.path": {"parameter": "value"}}); only the three keys Brannock reports
// travel in the batches. "shortLivedSender": true makes the stand-in send every message
// from a socket of its own that it closes at once.
class BrannockScenario
{
public:
    // Reads a scenario file; false with ErrorText() when it is missing or malformed.
    bool Load(const QString &path);
    // Reads a scenario from JSON text.
    bool Parse(const QByteArray &json);
    QString ErrorText() const;

    QString Name() const;
    // The installation as Brannock keeps it, and how it is cut into batches.
    BrannockScene Scene() const;
    BrannockScene::Batching Batching() const;
    bool ShortLivedSender() const;
    // The scene's device and cable batches.
    QStringList DeviceMessages() const;
    QStringList LineMessages() const;
    // The connectivity queries, each stamped with the given time.
    QStringList QueryMessages(const QString &time) const;
    // The scene's rows per table ("SceneDevice", "MapConnection", "HomeMap").
    QMap<QString, QStringList> SceneRows() const;
    const QJsonArray &Devices() const;
    const QJsonArray &Lans() const;

private:

    QString m_error;
    QString m_name;
    BrannockScene::Batching m_batching;
    bool m_shortLivedSender = false;
    QJsonArray m_devices;
    QJsonArray m_cabinets;
    QJsonArray m_lans;
    QJsonArray m_queries;
    QStringList m_homeMap;
};
