// Times the scoring of a generated railway line copied exactly from a reference project of the
// same size, for each size given (default 300 1200 5000): the matching (MatchALL), the whole
// report run (matching, rows and page) and, as the floor, reading the rows of both projects,
// which every run must do. The copy has passed every shipped connectivity-test template, so
// it must score 100.
// Run by hand: bench_score [devices...]

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/check/TestNetwork.h"
#include "tests/score/NetworkRows.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cmath>

using namespace tessaran;

namespace {

// Both users, their stored rows and the report thread share this project id, so the floor reads
// the same project that the engine is set up to score.
const QString Project = QStringLiteral("default_projecId_0001");

// The stream is built on first use and keeps its text in a buffer, so a line may not appear until
// flush() or the end of the program.
QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// One size's result: the three times are in milliseconds, the score is in percent.
struct Figures
{
    // Taken from the built network rather than from the requested size; the growth exponent is
    // computed from it.
    int devices = 0;
    qint64 floor = 0;
    qint64 matching = 0;
    qint64 report = 0;
    float score = 0.0f;
};

// Reads the device, cable and installed-device rows of each user and drops them. The lists live
// inside the loop, so the second user starts with empty ones.
qint64 ReadBothProjects(const QString &reference, const QString &student)
{
    QElapsedTimer timer;
    timer.start();
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    for (const QString &user : {reference, student}) {
        QList<DeviceRecord> devices;
        QList<ConnectionRecord> connections;
        database->GetUserDevices(user, Project, devices);
        database->GetUserConnections(user, Project, connections);
        database->GetInstallDevice(user);
    }
    return timer.elapsed();
}

// Stores one network under two users, prepares the engine, then times floor, matching and report
// in that order. All storing and Init happen before the first timer starts and count in none of
// the figures.
Figures Measure(int size)
{
    // The size is part of the id, so 300 gives "5eed300a" and "5eed300b" and different sizes in
    // one run use different users.
    const QString reference = QStringLiteral("5eed%1a").arg(size);
    const QString student = QStringLiteral("5eed%1b").arg(size);
    TestNetwork network;
    NetworkRows::BuildLine(network, size);
    ScoreFixture::AddUser(reference, QStringLiteral("参考"), Project, 1);
    ScoreFixture::AddUser(student, QStringLiteral("学生"), Project, 2);
    NetworkRows::Store(network, reference, Project);
    const QHash<QString, int> installed = NetworkRows::Store(network, student, Project);
    ScoreEngine engine;
    // The passed results are built from the values that storing the student's copy returned, so
    // this must follow that Store call.
    ScoreFixture::AddWorkData(student, NetworkRows::PassedResults(engine.WorkItems(), installed.values()));
    UserInfo_t scored;
    scored.user_id = student;
    scored.user_projectid = Project;
    // The logged-in user of the same project: the scene rows are read in its project.
    DataBaseOperation::GetInstance()->SetCurrentUser(scored);
    engine.Init(reference, scored);

    Figures figures;
    figures.devices = network.Devices().size();
    figures.floor = ReadBothProjects(reference, student);
    QElapsedTimer timer;
    timer.start();
    engine.MatchALL();
    figures.matching = timer.elapsed();
    // Covers building the thread object, starting it and waiting for its end. Without wait() the
    // score would be read, and the local engine destroyed, while the thread may still be running.
    timer.restart();
    ReportThread report(reference, Project);
    report.SetEngine(&engine, true);
    report.start();
    report.wait();
    figures.report = timer.elapsed();
    figures.score = engine.GetTotalScore() * 100.0f;
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; a
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BREVIK_WORKDIR_TEMPLATE"))
        qputenv("BREVIK_WORKDIR_TEMPLATE", BREVIK_SOURCE_WORKDIR);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    QList<int> sizes;
    // Text that is no number converts to 0, so it runs as size 30, like any size below 30.
    for (const QString &argument : app.arguments().mid(1))
        sizes << qMax(30, argument.toInt());
    if (sizes.isEmpty())
        sizes = {300, 1200, 5000};

    TestWorkDir dir;
    if (!dir.isValid() || !ScoreFixture::OpenDatabase(dir, QStringLiteral("bench"))) {
        Out() << "no working directory or database\n";
        return 1;
    }
    QList<Figures> all;
    for (int size : qAsConst(sizes)) {
        const Figures figures = Measure(size);
        all << figures;
        Out() << "score-bench: " << figures.devices << " devices, matching " << figures.matching << " ms, report "
              << figures.report << " ms, copy score " << QString::number(figures.score, 'f', 1)
              << " (floor: reading both projects " << figures.floor << " ms)\n";
        Out().flush();
    }
    // Compares only the last two sizes, 1200 and 5000 by default.
    if (all.size() >= 2) {
        const Figures &small = all.at(all.size() - 2);
        const Figures &large = all.last();
        // The exponent is log(time ratio) / log(device ratio): with four times the devices, 100 ms
        // growing to 400 ms gives 1.00 and to 1600 ms gives 2.00. Times of 0 ms count as 1, since
        // the logarithm needs a positive ratio.
        const double sizeRatio = std::log(static_cast<double>(large.devices) / small.devices);
        auto exponent = [sizeRatio](qint64 a, qint64 b) {
            return std::log(static_cast<double>(qMax<qint64>(b, 1)) / qMax<qint64>(a, 1)) / sizeRatio;
        };
        Out() << "score-bench: growth exponent " << small.devices << " to " << large.devices << " devices: matching "
              << QString::number(exponent(small.matching, large.matching), 'f', 2) << ", report "
              << QString::number(exponent(small.report, large.report), 'f', 2) << "\n";
    }
    return 0;
}
