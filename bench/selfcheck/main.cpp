// Times one self-check run, one ping query and one call query on a generated railway
// network of 300 devices. Run by hand: bench_selfcheck [stations] [core PCs].

#include "tests/check/CheckHarness.h"
#include "scene/GraphicsItemDevice.h"
#include "scene/GraphicsScene.h"
#include "tests/check/RailwayNetwork.h"
#include "tests/check/TestNetwork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QTextStream>

namespace {

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

int LimitLines(const QStringList &lines)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(QString::number(GraphicsScene::SearchStepLimit)) ? 1 : 0;
    return count;
}

void TimeSearches(GraphicsScene *scene)
{
    const QList<QPair<QString, QString>> kinds{{QStringLiteral("terminal_01_cir"), QStringLiteral("device_02_epc")},
                                               {QStringLiteral("terminal_02_dd"), QStringLiteral("device_06_mdssub")},
                                               {QStringLiteral("terminal_06_camwatch"), QStringLiteral("server_02_net")},
                                               {QStringLiteral("terminal_05_pad"), QStringLiteral("server_03_video")}};
    for (const auto &kind : kinds) {
        qint64 longest = 0;
        int searches = 0;
        int paths = 0;
        for (GraphicsItemDevice *item : scene->deviceItems) {
            if (!item->device_type.contains(kind.first))
                continue;
            QElapsedTimer timer;
            timer.start();
            QMutexLocker locker(&scene->searchLock);
            scene->SearchPath(item->id, kind.second);
            longest = qMax(longest, timer.elapsed());
            paths = qMax(paths, scene->foundPaths.size());
            ++searches;
        }
        Out() << "  search " << kind.first << " -> " << kind.second << ": " << searches << " searches, longest "
              << longest << " ms, most paths " << paths << "\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BREVIK_WORKDIR_TEMPLATE"))
        qputenv("BREVIK_WORKDIR_TEMPLATE", BREVIK_SOURCE_WORKDIR);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int stations = args.size() > 1 ? args.at(1).toInt() : 20;
    const int corePcs = args.size() > 2 ? args.at(2).toInt() : 11;

    CheckHarness harness;
    if (!harness.IsReady()) {
        Out() << "no working directory or database\n";
        return 1;
    }
    TestNetwork net;
    RailwayNetwork::Build(net, stations, corePcs);
    QElapsedTimer timer;
    timer.start();
    if (!harness.Install(net)) {
        Out() << "synchronisation failed\n";
        return 1;
    }
    Out() << "devices " << net.Devices().size() << ", cables " << net.Cables().size() << ", synchronised in "
          << timer.elapsed() << " ms\n";
    TimeSearches(harness.Scene());

    for (bool networkMode : {true, false}) {
        harness.Scene()->SetCheckMode(networkMode);
        harness.ClearStatusLines();
        timer.restart();
        harness.RunSelfCheck(3600000);
        Out() << "self-check (" << (networkMode ? "network" : "topology") << " mode): " << timer.elapsed()
              << " ms, " << harness.AlarmTexts().size() << " alarms, " << LimitLines(harness.StatusLines())
              << " bounded searches\n";
    }
    harness.Scene()->SetCheckMode(true);

    auto query = [&](const char *label, const QString &type, const QString &start, const QString &end) {
        harness.ClearStatusLines();
        timer.restart();
        const QString reply = harness.Query(type, start, end);
        const bool connected = QJsonDocument::fromJson(reply.toUtf8()).object().value(QStringLiteral("is_connect")).toBool();
        Out() << label << ": " << timer.elapsed() << " ms, connected " << (connected ? "yes" : "no") << ", "
              << LimitLines(harness.StatusLines()) << " bounded searches\n";
    };
    query("ping query PC1 -> PCC1", QStringLiteral("ping:pc-pc"), QStringLiteral("SN-PC1"), QStringLiteral("10.3.1.1"));
    query("call query DDC1 -> CIR1_1", QStringLiteral("call:mob"), QStringLiteral("SN-DDC1"), QStringLiteral("13900011"));
    return 0;
}
