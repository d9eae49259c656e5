/*
 * Builds railway networks of a wanted size and stores them as database rows for scoring. BuildLine
 * fills a network, Store writes its devices, rooms and cables and returns the row ids, and
 * PassedResults turns such ids into a stored result text.
 */
#include "tests/score/NetworkRows.h"

#include "tessaran/score/WorkItem.h"
#include "tests/check/RailwayNetwork.h"
#include "tests/check/TestNetwork.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaran {

namespace NetworkRows {

namespace {

constexpr int DevicesPerRoom = 14;
// Has to equal the number of devices RailwayNetwork::Build adds per station, or BuildLine misses
// its total.
constexpr int DevicesPerStation = 14;

} // namespace

void BuildLine(TestNetwork &network, int devices)
{
    TestNetwork core;
    RailwayNetwork::Build(core, 1, 0);
    const int coreDevices = core.Devices().size() - DevicesPerStation;
    // If a one-station line had 30 devices, the core would be 16. A request for 105 then gives 89
    // / 14 = 6 stations and 5 PCs: 16 + 84 + 5 = 105. A request below the one-station size still
    // yields one station.
    const int stations = qMax(1, (devices - coreDevices) / DevicesPerStation);
    const int corePcs = qMax(0, devices - coreDevices - stations * DevicesPerStation);
    RailwayNetwork::Build(network, stations, corePcs);
}

QHash<QString, int> Store(const TestNetwork &network, const QString &userId, const QString &projectId)
{
    QHash<QString, int> ids;
    QList<ScoreFixture::SceneItem> room;
    int roomNumber = 0;
    auto flushRoom = [&] {
        ScoreFixture::AddScene(userId, projectId, QStringLiteral("1号楼"), QStringLiteral("站%1").arg(roomNumber++),
                               QString(), room);
        room.clear();
    };
    TestDatabase::Exec(QStringLiteral("BEGIN"));
    for (const TestNetwork::Device &device : network.Devices()) {
        TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, "
                                          "pos_y, paramdata, user_id, project_id) VALUES (?, ?, ?, 0, 0, ?, ?, ?)"),
                           {device.type, device.name, device.sn, network.ParamJson(device.sn), userId, projectId});
        // Read before flushRoom can run, because its insert into SceneDevice would change
        // last_insert_rowid.
        ids.insert(device.sn, TestDatabase::Column(QStringLiteral("SELECT last_insert_rowid()")).value(0).toInt());
        room << ScoreFixture::SceneItem{device.type, device.name, device.sn, QString()};
        if (room.size() == DevicesPerRoom)
            flushRoom();
    }
    // Stores the last, partly filled room: 30 devices give rooms of 14, 14 and 2.
    if (!room.isEmpty())
        flushRoom();
    for (const TestNetwork::Cable &cable : network.Cables()) {
        ScoreFixture::AddConnection(userId, projectId, ids.value(cable.snA), ids.value(cable.snB), cable.lanType,
                                    network.PortText(cable.snA, cable.a), network.PortText(cable.snB, cable.b));
    }
    TestDatabase::Exec(QStringLiteral("COMMIT"));
    return ids;
}

QString PassedResults(const QList<WorkItem> &templates, const QList<int> &ids)
{
    QJsonArray array;
    for (int i = 0; i < templates.size(); ++i) {
        QJsonArray route;
        // Routes step through the ids and wrap round. With four ids, template 0 takes positions 0,
        // 1, 2 and template 1 takes 3, 0, 1. The ids must not be empty when there are templates.
        for (int k = 0; k < 3; ++k)
            route.append(ids.at((i * 3 + k) % ids.size()));
        array.append(QJsonObject{{QStringLiteral("date"), QStringLiteral("05-06 07:08:09")},
                                 {QStringLiteral("deviceRouteID"), route},
                                 {QStringLiteral("id"), templates.at(i).id},
                                 {QStringLiteral("score"), 1.0},
                                 {QStringLiteral("weight"), static_cast<double>(templates.at(i).weight)}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson());
}

} // namespace NetworkRows

} // namespace tessaran
