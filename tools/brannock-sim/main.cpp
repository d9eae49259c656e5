/*
 * Starts the simulator from the command line, with a window or on the console. The arguments lead
 * to one of two modes: a named scenario does just what its options ask, while a start without one
 * plays a session with fixed triggers. Rows asked for by option are stored before the simulator
 * exists, and a failure there ends the program. The simulator's Finished signal ends the event
 * loop and supplies the exit code.
 */
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/BrannockSim.h"
#include "tools/brannock-sim/BrannockWindow.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"
#include "common/UdpPorts.h"
#include "common/widgets/UnattendedScript.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// Relative to the directory of the program, to which main joins it, and not to the working
// directory.
const QString DefaultScenario = QStringLiteral("scenarios/station-demo.json");
// Kept with its dashes for the comparison with the raw arguments; the parser wants the bare name,
// so its entry starts two characters further on.
const char *const NoWindowOption = "--no-window";
// Time the window keeps showing that the port is taken before the program ends.
constexpr int NoticeMs = 3000;

// What StoreRows has to write. The two flags are independent, so either kind of rows can be stored
// alone or both in one run.
struct RowsToStore
{
    bool scene = false;
    bool project = false;
    QString projectId; // empty: the user's project
};

// Stores the scene rows and the configured project of the scenario for the user.
bool StoreRows(const BrannockScenario &scenario, const QString &userId, const RowsToStore &rows, QTextStream &out)
{
    // Opens the connection that ProjectWriter uses further down under the same name, so it has to
    // be opened even when only the project is stored.
    SceneWriter writer;
    // The user id is tested first, so a missing one is reported without opening the database. The
    // message below repeats the test to tell the two causes apart.
    if (userId.isEmpty() || !writer.Open()) {
        out << "brannock-sim: cannot store the rows: "
            << (userId.isEmpty() ? QStringLiteral("--user is missing") : writer.ErrorText()) << Qt::endl;
        return false;
    }
    const QString projectId = rows.projectId.isEmpty() ? writer.ProjectOf(userId) : rows.projectId;
    // The scene rows and the project are written in separate transactions: when the project fails
    // afterwards, the scene rows stay stored.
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

// The option has to be known before the application object exists.
bool Windowed(int argc, char *argv[])
{
    // Starts at 1 because argv[0] is the program. Only the exact text counts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], NoWindowOption) == 0)
            return false;
    }
    return true;
}

// Falls back when the text is not a whole number: with fallback 30, "12" gives 12, while "abc" and
// an empty text give 30.
int IntOption(const QCommandLineParser &parser, const QString &name, int fallback)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool windowed = Windowed(argc, argv);
    // QApplication needs a display to start, which a console run may not have, so that run gets
    // the plain core application.
    std::unique_ptr<QCoreApplication> app(windowed ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("brannock-sim"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the 3-D installation program: sends a scenario's device and cable batches and connectivity "
        "queries to 127.0.0.1:8791, prints what arrives on 8788, acknowledges Harlowen's heartbeat on 8790, and "
        "keeps the scene in the scene rows. A window shows what it does."));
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
        {QString::fromLatin1(NoWindowOption + 2), QStringLiteral("Run without the window (on a console only).")},
    });
    // Ends the program itself for the help option and for an unknown one. That is why the option
    // for running without a window is declared above, although Windowed has already acted on it.
    parser.process(*app);

    // Started without a scenario, as Harlowen's launcher starts Brannock, it plays a whole
    // session with the demo scenario: the stored scene of the user Harlowen's heartbeat names
    // (the demo's when he has none), the batches whenever Tessaran announces itself or
    // reloads, the queries whenever the system starts, the end with Harlowen's "system:close".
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
    // A session stores nothing at this point, as its user is known only from the heartbeat. The
    // option for writing the project therefore has an effect only together with a scenario.
    if ((rows.scene || rows.project) && !session && !StoreRows(scenario, userId, rows, out))
        return 1;

    BrannockSim::Options options;
    options.reset = parser.isSet(QStringLiteral("reset"));
    options.sendBatches = session || parser.isSet(QStringLiteral("send-batches"));
    // In a session this trigger and the two below are fixed, and the matching command line options
    // are ignored.
    options.batchesOn = session ? QStringLiteral("qtOpenCmd") : parser.value(QStringLiteral("batches-on"));
    options.sendQueries = session || parser.isSet(QStringLiteral("send-queries"));
    options.queriesOn = session ? QStringLiteral("cmd:start") : parser.value(QStringLiteral("queries-on"));
    options.exitOn = session ? QStringLiteral("system:close") : parser.value(QStringLiteral("exit-on"));
    // A negative pause becomes 0, as does a negative timeout below. The listening time is passed
    // on unclamped, because -1 has its own meaning there.
    options.intervalMs = qMax(0, IntOption(parser, QStringLiteral("interval-ms"), 30));
    options.listenMs = session ? -1 : IntOption(parser, QStringLiteral("listen-ms"), 0);
    options.timeoutMs = qMax(0, IntOption(parser, QStringLiteral("timeout-ms"), 0));
    options.followHeartbeat = session;
    options.userId = userId;
    options.projectId = rows.projectId;

    BrannockSim sim(scenario, options, out);
    // Queued, because an exit requested before the event loop runs has no effect. If the signal
    // comes while Start is still working, the call waits and is delivered once exec has begun.
    QObject::connect(&sim, &BrannockSim::Finished, app.get(), &QCoreApplication::exit, Qt::QueuedConnection);
    // Declared after the application and the simulator, so it is destroyed before both; widgets
    // must not outlive the QApplication.
    std::unique_ptr<BrannockWindow> window;
    if (windowed) {
        UnattendedScript::Install();
        window = std::make_unique<BrannockWindow>(scenarioPath);
        // Connected before Start, so the window also shows what the simulator reports while it is
        // starting.
        window->Follow(sim);
        window->show();
    }
    // A false result is taken to mean that the port is in use. The console run ends at once with
    // exit code 1, while the windowed one goes on to the event loop so that the notice can be
    // seen.
    if (!sim.Start()) {
        const QString running =
            QCoreApplication::translate("main", "Another Brannock is already running: port %1 is taken. This one ends.")
                .arg(UdpPorts::Brannock);
        err << "brannock-sim: " << running << Qt::endl;
        if (!window)
            return 1;
        window->ShowStatus(running);
        // Ends the loop with the same exit code 1 as the console run. Capturing app by reference
        // works because exec returns before main leaves its scope.
        QTimer::singleShot(NoticeMs, app.get(), [&app]() { app->exit(1); });
    } else if (window) {
        window->ShowStatus(QCoreApplication::translate("main", "Listening on port %1").arg(UdpPorts::Brannock));
    }
    return app->exec();
}
