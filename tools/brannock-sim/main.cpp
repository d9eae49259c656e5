#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/BrannockSim.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

const QString DefaultScenario = QStringLiteral("scenarios/station-demo.json");

struct RowsToStore
{
    bool scene = false;
    bool project = false;
    QString projectId; // empty: the user's project
};

// Stores the scene rows and the configured project of the scenario for the user.
bool StoreRows(const BrannockScenario &scenario, const QString &userId, const RowsToStore &rows, QTextStream &out)
{
    SceneWriter writer;
    if (userId.isEmpty() || !writer.Open()) {
        out << "brannock-sim: cannot store the rows: "
            << (userId.isEmpty() ? QStringLiteral("--user is missing") : writer.ErrorText()) << Qt::endl;
        return false;
    }
    const QString projectId = rows.projectId.isEmpty() ? writer.ProjectOf(userId) : rows.projectId;
    if (rows.scene && !writer.Write(userId, projectId, scenario.SceneRows())) {
        out << "brannock-sim: cannot store the scene rows: " << writer.ErrorText() << Qt::endl;
        return false;
    }
    if (rows.scene)
        out << "scene rows stored for project " << projectId << Qt::endl;
    ProjectWriter project(SceneWriter::ConnectionName());
    if (rows.project && !project.Write(userId, projectId, ScenarioProject(scenario))) {
        out << "brannock-sim: cannot store the project: " << project.ErrorText() << Qt::endl;
        return false;
    }
    if (rows.project)
        out << "project " << projectId << " stored: " << project.AddedDevices() << " devices and "
            << project.AddedConnections() << " connections added" << Qt::endl;
    return true;
}

int IntOption(const QCommandLineParser &parser, const QString &name, int fallback)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brannock-sim"));
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the 3-D installation program: sends a scenario's device and cable batches and connectivity "
        "queries to 127.0.0.1:8791, prints what arrives on 8788, and stores the scenario's scene rows."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("scenario"),
         QStringLiteral("Scenario file (JSON). Without it the stand-in plays a whole session with the demo scenario."),
         QStringLiteral("file")},
        {QStringLiteral("reset"), QStringLiteral("Send \"resetCountId\" first.")},
        {QStringLiteral("send-batches"), QStringLiteral("Send the device and cable batches.")},
        {QStringLiteral("batches-on"), QStringLiteral("Send the batches when a received text contains this."),
         QStringLiteral("text")},
        {QStringLiteral("send-queries"), QStringLiteral("Send the connectivity queries.")},
        {QStringLiteral("queries-on"), QStringLiteral("Send the queries when a received text contains this."),
         QStringLiteral("text")},
        {QStringLiteral("exit-on"), QStringLiteral("End when a received text contains this."), QStringLiteral("text")},
        {QStringLiteral("interval-ms"), QStringLiteral("Pause between two sent messages."), QStringLiteral("ms"),
         QStringLiteral("30")},
        {QStringLiteral("listen-ms"), QStringLiteral("Listen this long after the last send (-1: until stopped)."),
         QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("timeout-ms"), QStringLiteral("End with exit code 2 after this long."), QStringLiteral("ms"),
         QStringLiteral("0")},
        {QStringLiteral("write-scene"), QStringLiteral("Store the scene rows for the user (needs --user).")},
        {QStringLiteral("write-project"),
         QStringLiteral("Store the scenario's configured devices and cables as the user's project, keeping the "
                        "rows the project already holds (needs --user).")},
        {QStringLiteral("user"), QStringLiteral("Stored user id that owns the scene rows."), QStringLiteral("id")},
        {QStringLiteral("project"), QStringLiteral("Project id (default: the user's project)."),
         QStringLiteral("id")},
    });
    parser.process(app);

    // Started without a scenario, as Harlowen's launcher starts Brannock, it plays a whole
    // session with the demo scenario: the scene rows for the user Harlowen's heartbeat names,
    // the batches once Tessaran announces itself, the queries once the system runs, the end
    // with Harlowen's "system:close".
    const bool session = !parser.isSet(QStringLiteral("scenario"));
    const QString scenarioPath = session ? QDir(QCoreApplication::applicationDirPath()).filePath(DefaultScenario)
                                         : parser.value(QStringLiteral("scenario"));
    BrannockScenario scenario;
    if (!scenario.Load(scenarioPath)) {
        out << "brannock-sim: " << scenario.ErrorText() << Qt::endl;
        return 1;
    }
    out << "scenario " << scenario.Name() << Qt::endl;

    RowsToStore rows;
    rows.scene = session || parser.isSet(QStringLiteral("write-scene"));
    rows.project = parser.isSet(QStringLiteral("write-project"));
    rows.projectId = parser.value(QStringLiteral("project"));
    const QString userId = parser.value(QStringLiteral("user"));
    if ((rows.scene || rows.project) && !session && !StoreRows(scenario, userId, rows, out))
        return 1;

    BrannockSim::Options options;
    options.reset = parser.isSet(QStringLiteral("reset"));
    options.sendBatches = session || parser.isSet(QStringLiteral("send-batches"));
    options.batchesOn = session ? QStringLiteral("qtOpenCmd") : parser.value(QStringLiteral("batches-on"));
    options.sendQueries = session || parser.isSet(QStringLiteral("send-queries"));
    options.queriesOn = session ? QStringLiteral("cmd:start") : parser.value(QStringLiteral("queries-on"));
    options.exitOn = session ? QStringLiteral("system:close") : parser.value(QStringLiteral("exit-on"));
    options.intervalMs = qMax(0, IntOption(parser, QStringLiteral("interval-ms"), 30));
    options.listenMs = session ? -1 : IntOption(parser, QStringLiteral("listen-ms"), 0);
    options.timeoutMs = qMax(0, IntOption(parser, QStringLiteral("timeout-ms"), 0));

    BrannockSim sim(scenario, options, out);
    QObject::connect(&sim, &BrannockSim::Finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    if (session) {
        QObject::connect(&sim, &BrannockSim::HeartbeatUser, &app,
                         [&](const QString &heartbeatUser) { StoreRows(scenario, heartbeatUser, rows, out); });
    }
    if (!sim.Start())
        return 1;
    return app.exec();
}
