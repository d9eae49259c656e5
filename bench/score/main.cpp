// Times the scoring of a 300-device project (the self-check benchmark's railway line) against
// a reference project of the same size with 50 stored connectivity-test results: the matching
// (MatchALL) and the whole report run (matching, rows and page).
// Run by hand: bench_score [rounds] (default 5).

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/check/RailwayNetwork.h"
#include "tests/check/TestNetwork.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace tessaran;

namespace {

const QString Project = QStringLiteral("default_projecId_0001");
const QString Reference = QStringLiteral("5eed0001");
const QString Student = QStringLiteral("5eed0002");
constexpr int DevicesPerRoom = 14;
constexpr int StoredResults = 50;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

// Device rows, cables and one SceneDevice row per room of 14 devices; the ids by serial number.
QHash<QString, int> StoreProject(const TestNetwork &network, const QString &userId)
{
    QHash<QString, int> ids;
    QList<ScoreFixture::SceneItem> room;
    int roomNumber = 0;
    auto flushRoom = [&] {
        ScoreFixture::AddScene(userId, Project, QStringLiteral("1号楼"), QStringLiteral("站%1").arg(roomNumber++),
                               QString(), room);
        room.clear();
    };
    for (const TestNetwork::Device &device : network.Devices()) {
        TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, "
                                          "pos_y, paramdata, user_id, project_id) VALUES (?, ?, ?, 0, 0, ?, ?, ?)"),
                           {device.type, device.name, device.sn, network.ParamJson(device.sn), userId, Project});
        ids.insert(device.sn, TestDatabase::Column(QStringLiteral("SELECT last_insert_rowid()")).value(0).toInt());
        room << ScoreFixture::SceneItem{device.type, device.name, device.sn, QString()};
        if (room.size() == DevicesPerRoom)
            flushRoom();
    }
    if (!room.isEmpty())
        flushRoom();
    for (const TestNetwork::Cable &cable : network.Cables()) {
        ScoreFixture::AddConnection(userId, Project, ids.value(cable.snA), ids.value(cable.snB), cable.lanType,
                                    network.PortText(cable.snA, cable.a), network.PortText(cable.snB, cable.b));
    }
    return ids;
}

// Fifty results on routes of three installed devices each.
QString Results(const QList<int> &ids)
{
    QJsonArray array;
    for (int i = 0; i < StoredResults; ++i) {
        QJsonArray route;
        for (int k = 0; k < 3; ++k)
            route.append(ids.at((i * 3 + k) % ids.size()));
        array.append(QJsonObject{{QStringLiteral("date"), QStringLiteral("05-06 07:08:09")},
                                 {QStringLiteral("deviceRouteID"), route},
                                 {QStringLiteral("id"), i + 1},
                                 {QStringLiteral("score"), 0.8},
                                 {QStringLiteral("weight"), 1}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson());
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
    const int rounds = app.arguments().size() > 1 ? qMax(1, app.arguments().at(1).toInt()) : 5;

    TestWorkDir dir;
    if (!dir.isValid() || !ScoreFixture::OpenDatabase(dir, QStringLiteral("bench"))) {
        Out() << "no working directory or database\n";
        return 1;
    }
    TestNetwork network;
    RailwayNetwork::Build(network, 20, 11);
    ScoreFixture::AddUser(Reference, QStringLiteral("参考"), Project, 1);
    ScoreFixture::AddUser(Student, QStringLiteral("学生"), Project, 2);
    StoreProject(network, Reference);
    const QHash<QString, int> installed = StoreProject(network, Student);
    ScoreFixture::AddWorkData(Student, Results(installed.values()));
    UserInfo_t student;
    student.user_id = Student;
    student.user_projectid = Project;
    DataBaseOperation::GetInstance()->SetCurrentUser(student);

    ScoreEngine *engine = ScoreEngine::GetInstance();
    engine->Init(Reference, student);
    Out() << network.Devices().size() << " devices, " << network.Cables().size() << " cables, "
          << engine->Matches().size() << " reference devices, " << StoredResults << " stored results\n";
    qint64 matchBest = -1;
    qint64 reportBest = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        engine->MatchALL();
        const qint64 match = timer.elapsed();
        timer.restart();
        ReportThread report(Reference, Project);
        report.SetEngine(engine, true);
        report.start();
        report.wait();
        const qint64 whole = timer.elapsed();
        matchBest = matchBest < 0 ? match : qMin(matchBest, match);
        reportBest = reportBest < 0 ? whole : qMin(reportBest, whole);
        Out() << "round " << round + 1 << ": MatchALL " << match << " ms, report run (MatchALL + page) " << whole
              << " ms, page " << report.Html().size() << " characters, total "
              << QString::number(engine->GetTotalScore() * 100.0f, 'f', 1) << "\n";
    }
    Out() << "best: MatchALL " << matchBest << " ms, report run " << reportBest << " ms\n";
    return 0;
}
