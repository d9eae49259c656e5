#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// One installation as Brannock would report it: devices, cabinets and cables sent as
// "deviceInfo" and "lineInfo" batches, connectivity queries, and the scene rows Brannock
// stores for the user's project. A device may name its place ("location": "buildSN",
// "roomFirstSN", "roomSecondSN"), its cabinet ("parentSN") and its configured parameters
// ("params": {"node.path": {"parameter": "value"}}); only the three keys Brannock reports
// travel in the batches.
class BrannockScenario
{
public:
    // Reads a scenario file; false with ErrorText() when it is missing or malformed.
    bool Load(const QString &path);
    // Reads a scenario from JSON text.
    bool Parse(const QByteArray &json);
    QString ErrorText() const;

    QString Name() const;
    // The device batch: every part carries the batch id, at most devicesPerPart devices, and
    // the first part the cabinets.
    QStringList DeviceMessages() const;
    // The cable batch, at most lansPerPart cables per part.
    QStringList LineMessages() const;
    // The connectivity queries, each stamped with the given time.
    QStringList QueryMessages(const QString &time) const;
    // Scene rows per table ("SceneDevice", "MapConnection", "HomeMap"), as stored texts: one
    // SceneDevice row per location with its "devices" and "cabinets".
    QMap<QString, QStringList> SceneRows() const;
    const QJsonArray &Devices() const;
    const QJsonArray &Lans() const;

    static QStringList SceneTables();

private:
    QStringList SceneDeviceRows() const;
    static QJsonArray Reported(const QJsonArray &items);
    static QStringList Parts(const QString &dataType, int id, const QString &key, const QJsonArray &items,
                             int perPart, const QJsonObject &extra);

    QString m_error;
    QString m_name;
    int m_batchId = 1;
    int m_devicesPerPart = 4;
    int m_lansPerPart = 4;
    QJsonArray m_devices;
    QJsonArray m_cabinets;
    QJsonArray m_lans;
    QJsonArray m_queries;
    QJsonObject m_scene;
};
