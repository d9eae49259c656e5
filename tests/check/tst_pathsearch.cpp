/*
 * Checks PathSearch against ReferencePathSource, a plain search that keeps its whole path list, on
 * random graphs, random networks and a generated railway line. The first test derives from that
 * list what each mode, arrival kind and filter must hand out, and compares order as well as
 * content. The second runs the same self-check and queries twice on one scene and swaps
 * scene->pathSources in between, so a difference comes from the path source alone. The random
 * generators have fixed seeds, so the graph or network number in a failure message names the same
 * case on the next run.
 */
#include "tests/check/CheckHarness.h"
#include "tests/check/RailwayNetwork.h"
#include "tests/check/RandomNetwork.h"
#include "tests/check/ReferencePathSource.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/scene/PathSearch.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace tessaran;

namespace {

using Paths = QList<QList<int>>;

// Devices 1..n of three kinds, two of them wanted by the key "target"; cables between ids
// 0..n+1, so some end at a device without a record, some are loops and some are doubled.
void RandomGraph(QRandomGenerator &random, QList<DeviceRecord> &devices, QList<ConnectionRecord> &cables)
{
    static const QStringList types{"kind_plain", "target_one", "kind_target_two"};
    const int count = 1 + random.bounded(14);
    for (int id = 1; id <= count; ++id) {
        DeviceRecord device;
        device.id = id;
        device.device_type = types.at(random.bounded(types.size()));
        devices.append(device);
    }
    // Draws 0 to 2 * count cables, so 14 devices get at most 28 and a graph may have none at all.
    const int cableCount = random.bounded(2 * count + 1);
    for (int k = 0; k < cableCount; ++k) {
        ConnectionRecord cable;
        cable.start_device_id = random.bounded(count + 2);
        cable.end_device_id = random.bounded(count + 2);
        cables.append(cable);
    }
}

// Calls Next until it returns false, which uses the source up: a second drain needs a new source.
// The same list is passed to each call, and paths keeps a copy of its content from every round.
Paths Drain(PathSource &source)
{
    Paths paths;
    QList<int> path;
    while (source.Next(path))
        paths.append(path);
    return paths;
}

// What a search of the given mode and filter hands out, read off the whole list.
Paths Expected(const Paths &all, PathRequest::Mode mode, PathRequest::Arrival arrival,
               const PathRequest::Wanted &wanted)
{
    Paths expected;
    // Arrivals already handed out, used in FirstArrivals mode only.
    QSet<QPair<int, int>> reached;
    for (const QList<int> &path : all) {
        // The device before the last one. The index needs at least two ids in a path, so the whole
        // list must not hold a path made of the start device alone.
        const int from = path.at(path.size() - 2);
        // The filter comes before the reached set, so a refused arrival does not use up its key
        // and a later accepted path to the same device still counts as the first. An empty
        // function accepts every path.
        if (wanted && !wanted(from, path.last()))
            continue;
        if (mode == PathRequest::FirstArrivals) {
            // With ByDevice the first half of the key is 0, so all paths to one device share a
            // key. Given 1-2-5 and then 1-3-5, ByDevice keeps only the first, while ByCable has
            // the keys (2,5) and (3,5) and keeps both.
            const QPair<int, int> key(arrival == PathRequest::ByCable ? from : 0, path.last());
            if (reached.contains(key))
                continue;
            reached.insert(key);
        }
        expected.append(path);
    }
    return expected;
}

// The self-check in both modes and every query, as lines to compare.
QStringList Observe(CheckHarness &harness, const QList<RandomNetwork::Query> &queries)
{
    GraphicsScene *scene = harness.Scene();
    // Both runs must start alike: a path left by the last query of the first run could otherwise
    // show up in the lines of the second.
    scene->currentPath.clear();
    QStringList seen;
    for (bool networkMode : {true, false}) {
        scene->SetCheckMode(networkMode);
        harness.ClearStatusLines();
        // An unfinished run returns a single line. A finished one has at least two, the camera
        // states of both modes, so the size comparison tells them apart.
        if (!harness.RunSelfCheck())
            return {QStringLiteral("self-check did not finish")};
        seen << CheckHarness::AlarmDevices() << CheckHarness::AlarmTexts() << harness.StatusLines()
             << QString::fromUtf8(QJsonDocument(scene->cameraStates).toJson(QJsonDocument::Compact));
        for (const RandomNetwork::Query &query : queries) {
            harness.ClearStatusLines();
            seen << harness.Query(query.type, query.startSn, query.endParam, query.bakUp) << CheckHarness::AlarmTexts()
                 << harness.StatusLines();
            // An empty path still adds an empty string, so each query keeps its place in the list
            // and a lost path shows as a difference there.
            QStringList path;
            for (int id : qAsConst(scene->currentPath))
                path << QString::number(id);
            seen << path.join(QLatin1Char(','));
        }
    }
    return seen;
}

} // namespace

// QtTest runs each private slot as a test of its own. The class has no fields, so the tests pass
// nothing on to each other.
class tst_PathSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchMatchesTheReference();
    void consumersMatchTheReference();
    void railwayLineGivesTheAlarmsOfTheWholeSearch();
};

// Random small graphs: every mode of the search against the plain search's whole list.
void tst_PathSearch::searchMatchesTheReference()
{
    QRandomGenerator random(20261226);
    GraphicsScene scene(UserInfo_t(), QStringLiteral("light"), 0);
    const QString key = QStringLiteral("target");
    // No filter, one that looks only at the device reached, and one that looks at the cable. The
    // last can refuse and accept the same device: from 2 to 4 the sum 6 is refused, from 3 to 4
    // the sum 7 is accepted.
    const QList<PathRequest::Wanted> filters{
        {}, [](int, int device) { return device % 2 == 0; }, [](int from, int device) { return (from + device) % 3 != 0; }};
    int compared = 0;
    for (int graph = 0; graph < 800; ++graph) {
        QList<DeviceRecord> devices;
        QList<ConnectionRecord> cables;
        RandomGraph(random, devices, cables);
        PathRequest request;
        // The start id runs from 0 to the number of devices; 0 is a start without a device record.
        request.stack = {random.bounded(devices.size() + 1)};
        request.typeKey = key;
        // Built before the loops set mode, arrival and wanted, so one whole list per graph serves
        // all twelve combinations.
        const ReferencePathSource reference(cables, devices, request);
        const Paths &all = reference.Paths();
        const QByteArray label = QByteArray::number(graph);
        for (const PathRequest::Wanted &wanted : filters) {
            for (PathRequest::Mode mode : {PathRequest::AllPaths, PathRequest::FirstArrivals}) {
                for (PathRequest::Arrival arrival : {PathRequest::ByDevice, PathRequest::ByCable}) {
                    request.mode = mode;
                    request.arrival = arrival;
                    request.wanted = wanted;
                    PathSearch search(cables, devices, request);
                    QVERIFY2(Drain(search) == Expected(all, mode, arrival, wanted), label);
                    // Read after the drain, when the search has run to its end: a search cut short
                    // by its bound would not be a fair comparison.
                    QVERIFY(!search.LimitReached());
                    // LastPath gets fresh sources on both sides, because the search above is
                    // already used up.
                    ReferencePathSource lastOf(cables, devices, request);
                    QVERIFY2(PathSearch(cables, devices, request).LastPath(wanted) == lastOf.LastPath(wanted), label);
                }
            }
        }
        // The same graph goes through the scene's own SearchPath: its result tells whether a path
        // was found, foundPaths must equal the whole list in order, and pathStack must be left
        // empty.
        scene.deviceRecords = devices;
        scene.connectionRecords = cables;
        QCOMPARE(scene.SearchPath(request.stack.first(), key), !all.isEmpty());
        QVERIFY2(scene.foundPaths == all, label);
        QVERIFY(scene.pathStack.isEmpty());
        compared += all.isEmpty() ? 0 : 1;
    }
    // Graphs without a path compare empty lists and prove little, so more than 400 of the 800 must
    // have one.
    QVERIFY(compared > 400);
}

// Random small networks: the self-check's alarms, status lines and camera states and the
// replies to every query kind are those the plain search's whole lists give.
void tst_PathSearch::consumersMatchTheReference()
{
    QRandomGenerator random(7041);
    for (int network = 0; network < 200; ++network) {
        CheckHarness harness;
        QVERIFY(harness.IsReady());
        TestNetwork net;
        const QList<RandomNetwork::Query> queries = RandomNetwork::Build(net, random, 14);
        QVERIFY(harness.Install(net));
        GraphicsScene *scene = harness.Scene();
        // Loops and doubled cables, which the synchronisation does not keep, go into the
        // scene's list directly.
        QList<ConnectionRecord> &cables = scene->connectionRecords;
        // About one network in four gets a loop at a random position, both ends included. It goes
        // in before the doubling below, so the loop itself may be doubled.
        if (random.bounded(4) == 0) {
            ConnectionRecord loop;
            loop.start_device_id = loop.end_device_id = scene->deviceItems.at(random.bounded(scene->deviceItems.size()))->Record().id;
            cables.insert(random.bounded(cables.size() + 1), loop);
        }
        if (random.bounded(4) == 0)
            cables.insert(random.bounded(cables.size() + 1), cables.at(random.bounded(cables.size())));
        const QStringList product = Observe(harness, queries);
        // The function reads the scene's lists when a search is asked for, so the reference works
        // on the same cables, with the loop and the doubled cable added above.
        scene->pathSources = [scene](const PathRequest &request) {
            return std::make_unique<ReferencePathSource>(scene->connectionRecords, scene->deviceRecords, request);
        };
        const QStringList reference = Observe(harness, queries);
        scene->pathSources = nullptr;
        // Must come before the loop, which indexes both lists by the size of the first.
        QVERIFY2(product.size() == reference.size(), QByteArray::number(network));
        // Compared line by line so that a failure shows the network and both texts. The
        // two-argument arg() fills %2 and %3 in one step, so a percent sign within a text is left
        // alone.
        for (int i = 0; i < product.size(); ++i)
            QVERIFY2(product.at(i) == reference.at(i),
                     qPrintable(QStringLiteral("network %1: %2 <> %3").arg(network).arg(product.at(i), reference.at(i))));
    }
}

// The generated 300-device line: the search reaches every server the whole search reaches,
// so the self-check lists all 80 alarms, and no search meets its bound.
void tst_PathSearch::railwayLineGivesTheAlarmsOfTheWholeSearch()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    RailwayNetwork::Build(net, 20, 11);
    // The 80 alarms expected below belong to a line of this size, so a change in the generator
    // shows here first.
    QCOMPARE(net.Devices().size(), 300);
    QVERIFY(harness.Install(net));
    for (bool networkMode : {true, false}) {
        harness.Scene()->SetCheckMode(networkMode);
        harness.ClearStatusLines();
        QVERIFY(harness.RunSelfCheck());
        QCOMPARE(CheckHarness::AlarmTexts().size(), 80);
        // A search that meets its bound is recognised by the limit's digits in a status line,
        // wherever they stand in it.
        for (const QString &line : harness.StatusLines())
            QVERIFY(!line.contains(QString::number(GraphicsScene::SearchStepLimit)));
    }
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_PathSearch)
#include "tst_pathsearch.moc"
