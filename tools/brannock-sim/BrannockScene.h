#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// The scene Brannock keeps for one user's project: the devices and cabinets it placed, each
// with its place ("location": "buildSN", "roomFirstSN", "roomSecondSN") and cabinet
// ("parentSN"), the cables between them, and the room views. It is stored as the rows of
// SceneDevice (one per location, with its "devices" and "cabinets"), MapConnection (one per
// cable, as the cable batch carries it) and HomeMap (one per room view), and read back from
// them.
class BrannockScene
{
public:
    // How the scene is cut into the "deviceInfo" and "lineInfo" batches.
    struct Batching
    {
        int id = 1;
        int devicesPerPart = 4;
        int lansPerPart = 4;
    };

    BrannockScene() = default;
    BrannockScene(const QJsonArray &devices, const QJsonArray &cabinets, const QJsonArray &lans,
                  const QStringList &homeMap);

    // The scene the stored rows describe (tables "SceneDevice", "MapConnection", "HomeMap");
    // texts that are no JSON object are left out and counted in skipped.
    static BrannockScene FromRows(const QMap<QString, QStringList> &rows, int *skipped = nullptr);
    QMap<QString, QStringList> Rows() const;
    static QStringList Tables();

    // The device batch: every part carries the batch id, at most devicesPerPart devices, and
    // the first part the cabinets.
    QStringList DeviceMessages(const Batching &batching) const;
    // The cable batch, at most lansPerPart cables per part.
    QStringList LineMessages(const Batching &batching) const;

    // The student takes the first cable out; false when there is none.
    bool RemoveFirstCable();

    int DeviceCount() const;
    int CableCount() const;

private:
    QStringList SceneDeviceRows() const;

    QJsonArray m_devices;
    QJsonArray m_cabinets;
    QJsonArray m_lans;
    QStringList m_homeMap;
};
