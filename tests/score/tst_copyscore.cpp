// An exact copy of the reference project scores in full: at every size of the generated
// railway line, and with parallel cables between two devices.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/check/TestNetwork.h"
#include "tests/score/NetworkRows.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"

#include <QtTest>

using namespace tessaran;
using namespace tessaran::ScoreFixture;

namespace {

// Both users work in the same project id, so their rows are told apart by user id alone.
const QString Ref = QStringLiteral("c0f1");
const QString Student = QStringLiteral("d0f2");
const QString Project = QStringLiteral("default_projecId_0001");

// The user whose project is scored, used both as the database's current user and as the second
// argument of Init.
UserInfo_t Scored()
{
    UserInfo_t user;
    user.user_id = Student;
    user.user_projectid = Project;
    return user;
}

} // namespace

class CopyScoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void identicalLineScoresFull_data();
    void identicalLineScoresFull();
    void parallelCablesFindTheirPartners();

private:
    TestWorkDir *dir = nullptr;
};

// The database must be open before users are added. The reference is stored with type 1 and the
// student with type 2.
void CopyScoreTest::init()
{
    dir = new TestWorkDir;
    QVERIFY(OpenDatabase(*dir, QStringLiteral("copy")));
    QVERIFY(AddUser(Ref, QStringLiteral("参考"), Project, 1));
    QVERIFY(AddUser(Student, QStringLiteral("学生"), Project, 2));
    DataBaseOperation::GetInstance()->SetCurrentUser(Scored());
}

void CopyScoreTest::cleanup()
{
    delete dir;
    dir = nullptr;
}

void CopyScoreTest::identicalLineScoresFull_data()
{
    QTest::addColumn<int>("devices");
    QTest::newRow("300 devices") << 300;
    QTest::newRow("5000 devices") << 5000;
}

// Stores the same generated network for both users and expects each device to match its own copy.
// The order matters: devices first, then the passed connectivity results, then Init, which must
// find them all.
void CopyScoreTest::identicalLineScoresFull()
{
    QFETCH(int, devices);
    TestNetwork network;
    NetworkRows::BuildLine(network, devices);
    // The later count of matches relies on the builder producing exactly the requested number of
    // devices.
    QCOMPARE(network.Devices().size(), devices);
    NetworkRows::Store(network, Ref, Project);
    // Only the student's ids are kept, because the passed results are written for the student's
    // devices.
    const QHash<QString, int> installed = NetworkRows::Store(network, Student, Project);
    ScoreEngine engine;
    // The engine's template list is already available before Init, and the results are made from
    // it. Without them the connectivity part would keep the total below 100.
    QVERIFY(AddWorkData(Student, NetworkRows::PassedResults(engine.WorkItems(), installed.values())));
    engine.Init(Ref, Scored());
    engine.MatchALL();
    const QMap<ScoreEntry, ScoreEntry> matches = engine.Matches();
    QCOMPARE(matches.size(), devices);
    // Deviations are collected and the first ten printed, so a failure at 5000 devices shows a
    // pattern and not just one case.
    QStringList wrong;
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it) {
        ScoreEntry match = it.value();
        // Checks the serial number as well as the score, since similar devices on the line could
        // be swapped and still score in full. There is no tolerance: 0.9999 is reported.
        if (match.sNumber != it.key().sNumber || match.ComputeScore() < 1.0f)
            wrong << QStringLiteral("%1 -> %2 (%3)").arg(it.key().sNumber, match.sNumber).arg(match.ComputeScore());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QStringLiteral("; "))));
    // The total is compared as a text with one decimal, so 99.96 still passes while 99.94 gives
    // "99.9" and fails.
    QCOMPARE(QString::number(engine.GetTotalScore() * 100.0f, 'f', 1), QStringLiteral("100.0"));
}

// Both cables join H1 and R1 and differ just in the port name. Pairing cables by their end devices
// alone could assign one student cable to both reference cables.
void CopyScoreTest::parallelCablesFindTheirPartners()
{
    const QString hub = QStringLiteral("device_03_hub");
    const QString router = QStringLiteral("device_08_route");
    // Both users get identical rows, but the ids returned by AddDevice belong to each user's own
    // devices and must be used for that user's cables.
    for (const QString &user : {Ref, Student}) {
        const int h = AddDevice(user, Project, hub, QStringLiteral("H1"), QStringLiteral("交换机1"));
        const int r = AddDevice(user, Project, router, QStringLiteral("R1"), QStringLiteral("路由器1"));
        for (const QString &port : {QStringLiteral("GE0/0/1"), QStringLiteral("GE0/0/2")}) {
            QVERIFY(AddConnection(user, Project, h, r, 3,
                                  PortText(hub, QStringLiteral("交换机1"), QStringLiteral("HUB0"), 0, QStringLiteral("GE"), port),
                                  PortText(router, QStringLiteral("路由器1"), QStringLiteral("路由器端口"), 0,
                                           QStringLiteral("GE"), port)) > 0);
        }
        QVERIFY(AddScene(user, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                         {{hub, QStringLiteral("交换机1"), QStringLiteral("H1"), QString()},
                          {router, QStringLiteral("路由器1"), QStringLiteral("R1"), QString()}}));
    }
    ScoreEngine engine;
    engine.Init(Ref, Scored());
    engine.MatchALL();
    const QMap<ScoreEntry, ScoreEntry> matches = engine.Matches();
    QCOMPARE(matches.size(), 2);
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it) {
        QCOMPARE(it.value().score->linkRatio, 1.0f);
        QCOMPARE(it.value().links.size(), 2);
        // A full ratio and two links would also result from counting one cable twice; differing
        // connection ids rule that out.
        QVERIFY(it.value().links.at(0).connection.id != it.value().links.at(1).connection.id);
    }
}

// Nothing here opens a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(CopyScoreTest)
#include "tst_copyscore.moc"
