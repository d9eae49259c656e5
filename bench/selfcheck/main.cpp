// Times the self-check and the connectivity queries on generated railway lines of 300, 600
// and 1,200 devices, each beside its floor: a plain breadth-first reachability walk over the
// same cables from the same devices to the same kinds, measured in the same run.
// Run by hand: bench_selfcheck [devices ...] (default 300 600 1200).

#include "tests/check/CheckHarness.h"
#include "tests/check/RailwayNetwork.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

using namespace tessaran;

namespace {

// Built on first use and destroyed after main returns, which writes out whatever is still
// buffered.
QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// Stations and core PCs of a line with the given number of devices (7 core devices, 2 core
// consoles, 14 devices per station).
bool LineSize(int devices, int &stations, int &corePcs)
{
    // The 10 stands for the 9 fixed devices and at least one core PC; what the whole stations
    // leave over becomes further core PCs. 300 devices give 290 / 14 = 20 stations and 300 - 9 -
    // 280 = 11 core PCs; 1200 give 85 stations and 1 core PC. The smallest accepted size is 24, as
    // 23 leaves no station.
    stations = (devices - 10) / 14;
    corePcs = devices - 9 - 14 * stations;
    return stations > 0 && corePcs > 0;
}

// Plain reachability: whether any device of the kind is reachable from the start.
class Floor
{
public:
    // Copies the cables and types out of the scene's records, so it must be built after the
    // network is installed and does not follow later changes.
    explicit Floor(const GraphicsScene *scene)
    {
        for (const ConnectionRecord &cable : scene->connectionRecords) {
            // Each cable is entered at both ends, so the walk can cross it in either direction.
            neighbours[cable.start_device_id].append(cable.end_device_id);
            neighbours[cable.end_device_id].append(cable.start_device_id);
        }
        for (const DeviceRecord &device : scene->deviceRecords)
            types.insert(device.id, device.device_type);
    }

    // Breadth-first walk from the start. It does not stop at a match, so each call covers
    // everything connected to the start and its cost does not depend on how near the target lies.
    // The start's own type is not tested.
    bool Reaches(int start, const QStringList &keys) const
    {
        // Marking the start as seen keeps a cable leading back to it from queueing it again; the
        // same set ends the walk on rings.
        QSet<int> seen{start};
        QList<int> queue{start};
        bool found = false;
        // The queue grows during the loop and nothing is removed from it; head marks the next
        // device to expand. The size is therefore read anew on each round.
        for (int head = 0; head < queue.size(); ++head) {
            for (int next : neighbours.value(queue.at(head))) {
                if (seen.contains(next))
                    continue;
                seen.insert(next);
                queue.append(next);
                // A key matches anywhere within the type text.
                for (const QString &key : keys)
                    found = found || types.value(next).contains(key);
            }
        }
        return found;
    }

private:
    QHash<int, QList<int>> neighbours;
    QHash<int, QString> types;
};

// How many times the floor a measurement took: 5 ms over 2 ms gives "2.5x". A floor of 0 gives "-"
// instead of a division by zero.
QString Ratio(qint64 nanos, qint64 floorNanos)
{
    return floorNanos > 0 ? QString::number(double(nanos) / double(floorNanos), 'f', 1) + QLatin1Char('x')
                          : QStringLiteral("-");
}

QString Ms(qint64 nanos)
{
    return QString::number(nanos / 1e6, 'f', 2) + QStringLiteral(" ms");
}

// Counts the status lines that contain the digits of the search step limit, each line once. It
// relies on the wording of the messages: a line that drops the number is no longer counted.
int LimitLines(const QStringList &lines)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(QString::number(GraphicsScene::SearchStepLimit)) ? 1 : 0;
    return count;
}

// The terminal searches of one self-check, as reachability walks.
qint64 SelfCheckFloor(const GraphicsScene *scene, const Floor &floor)
{
    // Each entry pairs the type to start from with the types to look for. terminal_02_dd stands
    // twice because its two targets are walked separately, so each such device costs two walks.
    const QList<QPair<QString, QStringList>> kinds{
        {QStringLiteral("terminal_01_cir"), {QStringLiteral("device_02_epc")}},
        {QStringLiteral("terminal_02_dd"), {QStringLiteral("device_06_mdssub")}},
        {QStringLiteral("terminal_02_dd"), {QStringLiteral("device_05_mds")}},
        {QStringLiteral("terminal_06_camwatch"), {QStringLiteral("server_02_net")}},
        {QStringLiteral("terminal_05_pad"), {QStringLiteral("server_03_video")}}};
    QElapsedTimer timer;
    timer.start();
    int reached = 0;
    for (const auto &kind : kinds) {
        for (const GraphicsItemDevice *item : scene->deviceItems) {
            if (item->Record().device_type.contains(kind.first))
                reached += floor.Reaches(item->Record().id, kind.second) ? 1 : 0;
        }
    }
    // If no walk reached its target the floor is reported as 0, which Ratio turns into "-". The
    // time includes scanning the scene's items for matching types.
    const qint64 nanos = timer.nsecsElapsed();
    return reached > 0 ? nanos : 0;
}

// One connectivity query: type, start, end and bakUp go to the harness, while kinds serves only
// the floor's walk.
struct BenchQuery
{
    const char *label;
    QString type;
    QString start;
    QString end;
    QString bakUp;
    QStringList kinds;
};

// Builds and installs one line, then times the self-check and the queries in both modes. A size
// that fits no line, a harness that is not ready or a failed installation prints a message and
// ends this size only, so the next one still runs.
void RunLine(int devices)
{
    int stations = 0;
    int corePcs = 0;
    if (!LineSize(devices, stations, corePcs)) {
        Out() << "no line of " << devices << " devices\n";
        return;
    }
    // Local to the call, so each size works with a harness of its own.
    CheckHarness harness;
    if (!harness.IsReady()) {
        Out() << "no working directory or database\n";
        return;
    }
    TestNetwork net;
    RailwayNetwork::Build(net, stations, corePcs);
    QElapsedTimer timer;
    timer.start();
    // Everything below reads the installed scene: the floor copies its records, and the queries
    // look up its devices.
    if (!harness.Install(net)) {
        Out() << "synchronisation failed\n";
        return;
    }
    GraphicsScene *scene = harness.Scene();
    Out() << "line of " << net.Devices().size() << " devices, " << net.Cables().size() << " cables, synchronised in "
          << timer.elapsed() << " ms\n";
    const Floor floor(scene);
    // Measured once for both modes, because the walk follows cables and types only and takes no
    // account of the check mode.
    const qint64 selfCheckFloor = SelfCheckFloor(scene, floor);

    for (bool networkMode : {true, false}) {
        scene->SetCheckMode(networkMode);
        // Clearing first makes the count of searches at the bound belong to this run alone;
        // otherwise lines from the previous mode would be counted again.
        harness.ClearStatusLines();
        timer.restart();
        harness.RunSelfCheck(3600000);
        const qint64 nanos = timer.nsecsElapsed();
        Out() << "  self-check, " << (networkMode ? "network" : "topology") << " mode: " << Ms(nanos) << " (floor "
              << Ms(selfCheckFloor) << ", " << Ratio(nanos, selfCheckFloor) << "), " << CheckHarness::AlarmTexts().size()
              << " alarms, " << LimitLines(harness.StatusLines()) << " searches at the bound\n";
    }

    // The target kinds shared by the three pings; the conference and the calls list narrower ones.
    const QStringList pings{"terminal_03_pc", "terminal_05_pad", "terminal_06_camwatch", "terminal_07_camweb",
                            "server_02_net", "server_03_video"};
    const QList<BenchQuery> queries{
        {"ping PC1 -> core PC PCC1", "ping:pc-pc", "SN-PC1", "10.3.1.1", "net", pings},
        {"ping PCC1 -> PCC2 on one switch", "ping:pc-pc", "SN-PCC1", "10.3.1.2", "net", pings},
        {"ping PC1 -> camera CAM1", "ping:pc-pc", "SN-PC1", "10.2.1.1", "net", pings},
        {"conference PAD1 -> PAD2", "ping:pc-pc", "SN-PAD1", "8002", "meet", {"terminal_05_pad"}},
        {"call DDC1 -> cab radio CIR1_1", "call:mob", "SN-DDC1", "13900011", QString(), {"terminal_01_cir", "terminal_02_dd"}},
        {"call CIR1_1 -> console DD1_1", "call:tel", "SN-CIR1_1", "111", QString(), {"terminal_02_dd", "terminal_01_cir"}},
        {"call DD1_1 -> DD1_2", "call:tel", "SN-DD1_1", "112", QString(), {"terminal_02_dd", "terminal_01_cir"}},
        {"call CIR1_1 -> CIR1_2 in one station", "call:mob", "SN-CIR1_1", "13900012", QString(),
         {"terminal_01_cir", "terminal_02_dd"}},
    };
    for (bool networkMode : {true, false}) {
        scene->SetCheckMode(networkMode);
        for (const BenchQuery &query : queries) {
            QElapsedTimer floorTimer;
            // One walk per query, with the device lookup inside the measured time. The answer is
            // ignored, since only the duration is wanted.
            floorTimer.start();
            floor.Reaches(harness.DeviceId(query.start), query.kinds);
            const qint64 floorNanos = floorTimer.nsecsElapsed();
            harness.ClearStatusLines();
            timer.restart();
            const QString reply = harness.Query(query.type, query.start, query.end, query.bakUp);
            const qint64 nanos = timer.nsecsElapsed();
            // A reply that is no JSON object, or lacks the field, yields false and prints "no",
            // the same as a real refusal.
            const bool connected =
                QJsonDocument::fromJson(reply.toUtf8()).object().value(QStringLiteral("is_connect")).toBool();
            Out() << "  " << (networkMode ? "network" : "topology") << " mode, " << query.label << ": " << Ms(nanos)
                  << " (floor " << Ms(floorNanos) << ", " << Ratio(nanos, floorNanos) << "), connected "
                  << (connected ? "yes" : "no") << ", " << LimitLines(harness.StatusLines()) << " searches at the bound\n";
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede QApplication, which loads the platform plugin in its constructor; a value from
    // the caller's environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BREVIK_WORKDIR_TEMPLATE"))
        qputenv("BREVIK_WORKDIR_TEMPLATE", BREVIK_SOURCE_WORKDIR);
    // Set regardless of the caller's own rules, so that printing debug messages does not add to
    // the measured times.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QList<int> sizes;
    // Text that is no number becomes 0, which LineSize rejects, so it prints "no line of 0
    // devices" and the run goes on.
    for (int i = 1; i < app.arguments().size(); ++i)
        sizes.append(app.arguments().at(i).toInt());
    if (sizes.isEmpty())
        sizes = {300, 600, 1200};
    for (int devices : qAsConst(sizes))
        RunLine(devices);
    return 0;
}
