#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/BrannockSim.h"
#include "tools/brannock-sim/SceneWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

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
        {QStringLiteral("scenario"), QStringLiteral("Scenario file (JSON)."), QStringLiteral("file")},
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
        {QStringLiteral("user"), QStringLiteral("Stored user id that owns the scene rows."), QStringLiteral("id")},
        {QStringLiteral("project"), QStringLiteral("Project id (default: the user's project)."),
         QStringLiteral("id")},
    });
    parser.process(app);

    BrannockScenario scenario;
    if (!parser.isSet(QStringLiteral("scenario"))) {
        out << "brannock-sim: --scenario is required" << Qt::endl;
        return 1;
    }
    if (!scenario.Load(parser.value(QStringLiteral("scenario")))) {
        out << "brannock-sim: " << scenario.ErrorText() << Qt::endl;
        return 1;
    }
    out << "scenario " << scenario.Name() << Qt::endl;

    if (parser.isSet(QStringLiteral("write-scene"))) {
        const QString userId = parser.value(QStringLiteral("user"));
        SceneWriter writer;
        if (userId.isEmpty() || !writer.Open()) {
            out << "brannock-sim: cannot store the scene rows: "
                << (userId.isEmpty() ? QStringLiteral("--user is missing") : writer.ErrorText()) << Qt::endl;
            return 1;
        }
        const QString projectId = parser.isSet(QStringLiteral("project")) ? parser.value(QStringLiteral("project"))
                                                                           : writer.ProjectOf(userId);
        if (!writer.Write(userId, projectId, scenario.SceneRows())) {
            out << "brannock-sim: cannot store the scene rows: " << writer.ErrorText() << Qt::endl;
            return 1;
        }
        out << "scene rows stored for project " << projectId << Qt::endl;
    }

    BrannockSim::Options options;
    options.reset = parser.isSet(QStringLiteral("reset"));
    options.sendBatches = parser.isSet(QStringLiteral("send-batches"));
    options.batchesOn = parser.value(QStringLiteral("batches-on"));
    options.sendQueries = parser.isSet(QStringLiteral("send-queries"));
    options.queriesOn = parser.value(QStringLiteral("queries-on"));
    options.exitOn = parser.value(QStringLiteral("exit-on"));
    options.intervalMs = qMax(0, IntOption(parser, QStringLiteral("interval-ms"), 30));
    options.listenMs = IntOption(parser, QStringLiteral("listen-ms"), 0);
    options.timeoutMs = qMax(0, IntOption(parser, QStringLiteral("timeout-ms"), 0));

    BrannockSim sim(scenario, options, out);
    QObject::connect(&sim, &BrannockSim::Finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    if (!sim.Start())
        return 1;
    return app.exec();
}
