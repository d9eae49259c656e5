// Matching a user's project against the reference project and the total score, on real
// rows of the embedded database.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ScoreEngine.h"
#include "tessaran/score/ScoreShares.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tessaran;

using namespace ScoreFixture;

namespace {

// Both users keep their devices under the same project id, so rows are told apart by the user id
// alone and a serial number such as H1 may occur for both.
const QString Ref = QStringLiteral("a0f1");
const QString Student = QStringLiteral("b0f2");
const QString Project = QStringLiteral("default_projecId_0001");
const QString Pc = QStringLiteral("terminal_03_pc");
const QString Hub = QStringLiteral("device_03_hub");
const QString Router = QStringLiteral("device_08_route");
const QString Pad = QStringLiteral("terminal_05_pad");

// The key "<type>/设备权重" weighs the device as a whole, the other keys weigh one parameter. The PC
// parameters add up to 2 + 1 + 0 = 3, so a wrong mask alone leaves a ratio of 2/3. The hub rule
// has type 3 and looks for the reference value among all installed VLAN entries, not at the same
// position. The pad has no group and falls back to the default weight of 1.
const QByteArray MatchRules = R"({
  "terminal_03_pc": {
    "硬件配置/网卡0/FE0/IP地址": {"type": 0, "weight": 2, "isShow": 1},
    "硬件配置/网卡0/FE0/子网掩码": {"type": 0, "weight": 1, "isShow": 1},
    "设备信息/安装位置": {"type": 0, "weight": 0},
    "terminal_03_pc/设备权重": {"weight": 1}
  },
  "device_03_hub": {
    "VLAN配置/[^/]+/VLAN ID": {"type": 3, "weight": 1, "regular": "FROM_VALUE_LIST{DEV.VLAN配置.*:VLAN ID}"},
    "device_03_hub/设备权重": {"weight": 2}
  },
  "device_08_route": {
    "device_08_route/设备权重": {"weight": 0}
  }
})";

QList<Param> PcParams(const QString &ip, const QString &mask)
{
    // Stored paths use dots while the rule keys use slashes: "硬件配置.网卡0.FE0" with "IP地址" is scored
    // by "硬件配置/网卡0/FE0/IP地址". The place has weight 0 in MatchRules, so its value never moves the
    // ratio.
    return {{QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), ip},
            {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("子网掩码"), mask},
            {QStringLiteral("设备信息"), QStringLiteral("安装位置"), QStringLiteral("机房")}};
}

QList<Param> VlanParams(const QStringList &vlans)
{
    QList<Param> params;
    // Entries are numbered from 1 in list order: {"20", "10"} gives 20 under "VLAN配置.1" and 10
    // under "VLAN配置.2".
    for (int i = 0; i < vlans.size(); ++i)
        params << Param{QStringLiteral("VLAN配置.%1").arg(i + 1), QStringLiteral("VLAN ID"), vlans.at(i)};
    return params;
}

QString PcPort(const QString &name)
{
    // Only the device name varies, so the port texts of two PCs differ in nothing else.
    return PortText(QStringLiteral("terminal_03_pc"), name, QStringLiteral("网卡0"), 0, QStringLiteral("FE"),
                    QStringLiteral("FE0"));
}

QString HubPort()
{
    // Both reference links end at this one port text, so for the hub they differ only at the PC
    // end.
    return PortText(QStringLiteral("device_03_hub"), QStringLiteral("交换机1"), QStringLiteral("HUB0"), 0,
                    QStringLiteral("GE"), QStringLiteral("GE1"));
}

UserInfo_t Scored(const QString &id)
{
    UserInfo_t user;
    // The project id counts as much as the user id: Init keeps only the reference rows of one
    // project. A test that moves to another project changes it both here and in the current user
    // of the database.
    user.user_id = id;
    user.user_projectid = Project;
    return user;
}

ScoreEntry MatchOf(const QMap<ScoreEntry, ScoreEntry> &matches, const QString &sn)
{
    // The map is ordered by whole entries, and a serial number alone makes no key, so the search
    // is linear. The serial is that of the reference device; the returned entry is the installed
    // device matched to it. An unknown serial gives a default entry, which is why tests also check
    // the map size or the placeholder name.
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it) {
        if (it.key().sNumber == sn)
            return it.value();
    }
    return ScoreEntry();
}

} // namespace

// Each test writes rule files and database rows for a reference user and a student, then runs
// Init, which loads both sides, MatchALL, which pairs them, and GetTotalScore, which weighs the
// pairs. The rule files have to be in place before the engine is created. Matches is keyed by the
// reference devices, so its size follows the reference and not the student. sceneRows and portMeta
// call the parsing helpers directly and need no Init.
class ScoreEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void matchesByLocationTypeAndParameters();
    void totalScore_data();
    void totalScore();
    void initKeepsTheReferenceOfItsProjectOnly();
    void sceneRows();
    void portMeta_data();
    void portMeta();
    void findDevice();
    void nothingToCompareScoresZero();
    void equalCandidatesGoToTheSamePlace();

private:
    void AddTwoRoomReference();

    // Owned here; created in init() and deleted in cleanup(), so it is null between tests.
    TestWorkDir *dir = nullptr;
};

void ScoreEngineTest::init()
{
    // QtTest calls init() and cleanup() around every data row too, so each row of totalScore
    // starts with its own directory, its own database and no rows from the row before.
    dir = new TestWorkDir;
    QVERIFY(OpenDatabase(*dir, QStringLiteral("score")));
    QVERIFY(AddUser(Ref, QStringLiteral("参考"), Project, 1));
    QVERIFY(AddUser(Student, QStringLiteral("学生"), Project, 2));
    UserInfo_t current;
    current.user_id = Student;
    current.user_projectid = Project;
    // The database object is a singleton and outlives the test, so the current user has to be set
    // again each time; initKeepsTheReferenceOfItsProjectOnly leaves another project behind.
    DataBaseOperation::GetInstance()->SetCurrentUser(current);
}

void ScoreEngineTest::cleanup()
{
    delete dir;
    dir = nullptr;
}

void ScoreEngineTest::AddTwoRoomReference()
{
    // The device ids come from the database and are kept only where a connection needs them;
    // scenes refer to devices by serial number.
    const int h1 = AddDevice(Ref, Project, Hub, QStringLiteral("H1"), QStringLiteral("交换机1"),
                             VlanParams({QStringLiteral("10")}));
    const int p1 = AddDevice(Ref, Project, Pc, QStringLiteral("P1"), QStringLiteral("电脑1"),
                             PcParams(QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.0")));
    const int p2 = AddDevice(Ref, Project, Pc, QStringLiteral("P2"), QStringLiteral("电脑2"),
                             PcParams(QStringLiteral("10.0.0.2"), QStringLiteral("255.255.255.0")));
    AddDevice(Ref, Project, Router, QStringLiteral("RT1"), QStringLiteral("路由器1"));
    AddDevice(Ref, Project, Pad, QStringLiteral("PAD1"), QStringLiteral("会议终端1"));
    // The hub has two links and each PC one, so one missing link costs the hub half of its link
    // ratio and a PC all of it.
    AddConnection(Ref, Project, p1, h1, 3, PcPort(QStringLiteral("电脑1")), HubPort());
    AddConnection(Ref, Project, p2, h1, 3, PcPort(QStringLiteral("电脑2")), HubPort());
    // QVERIFY returns only from the function it stands in: a failure here is recorded for the
    // running test but leaves just this helper. The hub has a parent cabinet in the reference and
    // none in the student's scene, and its placement still counts in full.
    QVERIFY(AddScene(Ref, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                     {{Hub, QStringLiteral("交换机1"), QStringLiteral("H1"), QStringLiteral("CAB1")},
                      {Pc, QStringLiteral("电脑1"), QStringLiteral("P1"), QString()},
                      {Pc, QStringLiteral("电脑2"), QStringLiteral("P2"), QString()}}));
    QVERIFY(AddScene(Ref, Project, QStringLiteral("1号楼"), QStringLiteral("机房B"), QString(),
                     {{Router, QStringLiteral("路由器1"), QStringLiteral("RT1"), QString()},
                      {Pad, QStringLiteral("会议终端1"), QStringLiteral("PAD1"), QString()}}));
}

void ScoreEngineTest::matchesByLocationTypeAndParameters()
{
    // The shares become 2/4 for parameters and 1/4 each for placement and links, while weight 0
    // keeps connectivity tests out of the total. The hub then scores 0.5 x 1 + 0.25 x 1 + 0.25 x
    // 0.5 = 0.875.
    QVERIFY(WriteRules(*dir, MatchRules, R"({"参数": 2, "设备": 1, "连线": 1, "业务": 0})", "[]"));
    AddTwoRoomReference();
    // Room A: the switch and the PC that fits P1; room B: the PC that fits P2 (but stands
    // elsewhere), an extra video server, no pad and no router.
    const int h1 = AddDevice(Student, Project, Hub, QStringLiteral("H1"), QStringLiteral("交换机1"),
                             VlanParams({QStringLiteral("20"), QStringLiteral("10")}));
    // S1 has the address of P2 but another mask, S2 has both values of P1. The titles differ from
    // the reference on purpose of neither pair: matching has to work from type, place and
    // parameters.
    const int s1 = AddDevice(Student, Project, Pc, QStringLiteral("S1"), QStringLiteral("电脑一"),
                             PcParams(QStringLiteral("10.0.0.2"), QStringLiteral("255.255.0.0")));
    const int s2 = AddDevice(Student, Project, Pc, QStringLiteral("S2"), QStringLiteral("电脑二"),
                             PcParams(QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.0")));
    AddDevice(Student, Project, QStringLiteral("server_03_video"), QStringLiteral("VS9"), QStringLiteral("视频"));
    // The ends are swapped against the reference, where the PC comes first; the link has to be
    // recognised in either direction.
    AddConnection(Student, Project, h1, s2, 3, HubPort(), PcPort(QStringLiteral("电脑二")));
    // The same two devices are joined, but with 5 where the reference has 3, so this link counts
    // as missing for both S1 and the hub.
    AddConnection(Student, Project, s1, h1, 5, PcPort(QStringLiteral("电脑一")), HubPort());
    QVERIFY(AddScene(Student, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                     {{Hub, QStringLiteral("交换机1"), QStringLiteral("H1"), QString()},
                      {Pc, QStringLiteral("电脑二"), QStringLiteral("S2"), QString()}}));
    QVERIFY(AddScene(Student, Project, QStringLiteral("1号楼"), QStringLiteral("机房B"), QString(),
                     {{Pc, QStringLiteral("电脑一"), QStringLiteral("S1"), QString()},
                      {QStringLiteral("server_03_video"), QStringLiteral("视频"), QStringLiteral("VS9"), QString()}}));

    ScoreEngine engine;
    // Init reports success here, so the checks below do not run on a half-loaded project.
    QVERIFY(engine.Init(Ref, Scored(Student)));
    engine.MatchALL();
    const QMap<ScoreEntry, ScoreEntry> matches = engine.Matches();
    // One entry for each reference device, including the two that were not installed. The extra
    // video server adds none.
    QCOMPARE(matches.size(), 5);

    const ScoreEntry p1 = MatchOf(matches, QStringLiteral("P1"));
    // S2 stands in the right room and has equal parameters, so P1 reaches 1.0 in all three ratios
    // although its title and serial number differ.
    QCOMPARE(p1.sNumber, QStringLiteral("S2"));
    QCOMPARE(p1.score->paramRatio, 1.0f);
    QCOMPARE(p1.score->linkRatio, 1.0f);
    QCOMPARE(p1.score->sceneMatch, 1.0f);

    const ScoreEntry p2 = MatchOf(matches, QStringLiteral("P2"));
    QCOMPARE(p2.sNumber, QStringLiteral("S1"));
    // The address with weight 2 agrees and the mask with weight 1 does not: 2 / (2 + 1). The
    // quotient is no exact float, hence the tolerance.
    QVERIFY(qAbs(p2.score->paramRatio - 2.0f / 3.0f) < 1e-6f);
    QCOMPARE(p2.score->linkRatio, 0.0f);
    // S1 was the only PC left for P2 but stands in room B, so it is matched and loses the
    // placement part.
    QCOMPARE(p2.score->sceneMatch, 0.0f);
    // The reference link stays in the list, marked as unconnected, so that a missing link remains
    // visible.
    QCOMPARE(p2.links.size(), 1);
    QVERIFY(p2.links.first().unconnected);

    const ScoreEntry hub = MatchOf(matches, QStringLiteral("H1"));
    QCOMPARE(hub.sNumber, QStringLiteral("H1"));
    // VLAN 10 is the student's second entry and the reference's first; the type 3 rule finds it in
    // the list anyway.
    QCOMPARE(hub.score->paramRatio, 1.0f);
    QCOMPARE(hub.score->linkRatio, 0.5f);
    QCOMPARE(hub.links.size(), 2);
    // The student's row runs from the hub to the PC, so the PC is at the end side. The found link
    // comes first and the missing one second.
    QCOMPARE(hub.links.at(0).connection.end_device_id, s2);
    QVERIFY(hub.links.at(1).unconnected);

    QVERIFY(!MatchOf(matches, QStringLiteral("PAD1")).IsInstalled());
    // A missing device is represented by a placeholder with this name. The name also shows that
    // PAD1 really is in the map, since MatchOf would return a default entry otherwise.
    QCOMPARE(MatchOf(matches, QStringLiteral("PAD1")).device->device_name, QStringLiteral("未安装"));
    QVERIFY(!MatchOf(matches, QStringLiteral("RT1")).IsInstalled());

    // H1 2 x 0.875, P1 1 x 1, P2 1 x 1/3, PAD1 1 x 0; the router's weight 0 counts nowhere.
    QVERIFY(qAbs(engine.GetTotalScore() - (1.75f + 1.0f + 1.0f / 3.0f) / 5.0f) < 1e-5f);
}

void ScoreEngineTest::totalScore_data()
{
    QTest::addColumn<QByteArray>("allJson");
    QTest::addColumn<QByteArray>("weights");
    QTest::addColumn<QByteArray>("work");
    QTest::addColumn<QString>("results");
    QTest::addColumn<float>("expected");

    const QByteArray rules = R"({"device_03_hub": {"VLAN配置/[^/]+/VLAN ID": {"type": 0, "weight": 1},
        "device_03_hub/设备权重": {"weight": %1}}, "terminal_03_pc": {"terminal_03_pc/设备权重": {"weight": %2}}})";
    // Both numbers are filled in by one arg() call, so the text of the first cannot be taken for a
    // place marker of the second.
    auto withWeights = [&rules](const char *hub, const char *pc) {
        return QString::fromUtf8(rules).arg(QLatin1String(hub), QLatin1String(pc)).toUtf8();
    };
    // Without the fourth weight the tests have no part in the total; with it they get 1 / (2 + 1 +
    // 1 + 1) = 0.2 and the devices keep 0.8.
    const QByteArray noTests = R"({"参数": 2, "设备": 1, "连线": 1})";
    const QByteArray withTests = R"({"参数": 2, "设备": 1, "连线": 1, "业务": 1})";
    const QByteArray chain = R"([{"deviceType": "terminal_03_pc"}, {"deviceType": "device_03_hub"},
        {"deviceType": "terminal_03_pc"}])";
    // Two items of weight 2 and one of weight -4. The negative one must drop out of both the sum
    // and the divisor, which would otherwise come to 2 + 2 - 4 = 0.
    const QByteArray twoItems = R"([{"id": 1, "weight": 2, "data": %1}, {"id": 2, "weight": 2, "data": %1},
        {"id": 3, "weight": -4, "data": %1}])";
    // Templates the reference cannot hold (no router, no inner node) are no part of its tests.
    const QByteArray unrealisable = R"([{"id": 1, "weight": 2, "data": %1}, {"id": 2, "weight": 2, "data": %1},
        {"id": 4, "weight": 4, "data": [{"deviceType": "terminal_03_pc"}, {"deviceType": "device_08_route"},
        {"deviceType": "terminal_03_pc"}]}, {"id": 5, "weight": 4, "data": []}])";
    // arg() replaces every occurrence of %1, so a single call puts the chain into all items of the
    // list.
    auto items = [&chain](const QByteArray &work) { return QString::fromUtf8(work).arg(QString::fromUtf8(chain)).toUtf8(); };
    // Item 1 is half solved, item 2 has no result and counts as 0, and item 3 has a result but a
    // negative weight: (2 x 0.5 + 2 x 0) / 4 = 0.25.
    const QString halfResult = QStringLiteral(R"([{"id": 1, "weight": 2, "score": 0.5, "date": "01-02 10:00:00",
        "deviceRouteID": []}, {"id": 3, "weight": -4, "score": 1, "date": "", "deviceRouteID": []}])");

    // The switch is reproduced in full and scores 1, having no reference links to miss; the PC is
    // not installed and scores 0. That gives (1 + 0) / 2. The byte array has to be spelled out
    // because QtTest stores a plain literal as a QString.
    QTest::newRow("equal weights") << withWeights("1", "1") << noTests << QByteArray("[]") << QString() << 0.5f;
    // (3 x 1 + 1 x 0) / (3 + 1) = 0.75.
    QTest::newRow("device weights") << withWeights("3", "1") << noTests << QByteArray("[]") << QString() << 0.75f;
    // The missing PC leaves the divisor as well, so only the switch remains: 1 / 1.
    QTest::newRow("weight zero counts nowhere") << withWeights("1", "0") << noTests << QByteArray("[]") << QString()
                                                << 1.0f;
    QTest::newRow("negative weight counts nowhere")
        << withWeights("1", "-1") << noTests << QByteArray("[]") << QString() << 1.0f;
    // The device part is still 0.5, so the total is 0.8 x 0.5 + 0.2 x 0.25 = 0.45. The chain
    // counts although the reference has no connections and only one PC.
    QTest::newRow("tests part") << withWeights("1", "1") << withTests << items(twoItems) << halfResult
                                << 0.8f * 0.5f + 0.2f * 0.25f;
    // Items 4 and 5 weigh 4 each; if they counted, the tests part would sink from 2 x 0.5 / 4 to 1
    // / 12.
    QTest::newRow("unrealisable templates") << withWeights("1", "1") << withTests << items(unrealisable)
                                            << halfResult << 0.8f * 0.5f + 0.2f * 0.25f;
    // Templates without any result give 0 for the tests part, leaving 0.8 x 0.5.
    QTest::newRow("no tests stored") << withWeights("1", "1") << withTests << items(twoItems) << QString() << 0.4f;
    // Without templates, stored results are expected to give the tests part in full: 0.4 + 0.2 =
    // 0.6.
    QTest::newRow("no work items") << withWeights("1", "1") << withTests << QByteArray("[]") << halfResult
                                   << 0.8f * 0.5f + 0.2f * 1.0f;
    // The broken file leaves the default rules, where both devices weigh 1, so the device part is
    // 0.5 as in the first row.
    QTest::newRow("all.json unreadable") << QByteArray("{broken") << withTests << QByteArray("[]") << QString()
                                         << 0.4f;
    // A null byte array stands for a file that is not there; an empty one would be a file without
    // content.
    QTest::newRow("all.json missing, tests") << QByteArray() << withTests << QByteArray("[]") << halfResult
                                             << 0.8f * 0.5f + 0.2f * 1.0f;
    // All category weights are then 0, so every share of a device score is 0 and even the
    // reproduced switch earns nothing.
    QTest::newRow("no ScoreRule.json") << withWeights("1", "1") << QByteArray() << QByteArray("[]") << QString()
                                       << 0.0f;
}

void ScoreEngineTest::totalScore()
{
    QFETCH(QByteArray, allJson);
    QFETCH(QByteArray, weights);
    QFETCH(QByteArray, work);
    QFETCH(QString, results);
    QFETCH(float, expected);
    QVERIFY(WriteRules(*dir, allJson, weights, work));
    // The reference: a configured switch and a PC; the student reproduced the switch only.
    AddDevice(Ref, Project, Hub, QStringLiteral("H1"), QStringLiteral("交换机1"), VlanParams({QStringLiteral("10")}));
    // This PC has no parameters and no links, and the student has no counterpart for it.
    AddDevice(Ref, Project, Pc, QStringLiteral("P1"), QStringLiteral("电脑1"));
    AddDevice(Student, Project, Hub, QStringLiteral("H1"), QStringLiteral("交换机1"), VlanParams({QStringLiteral("10")}));
    for (const QString &user : {Ref, Student}) {
        QList<SceneItem> items{{Hub, QStringLiteral("交换机1"), QStringLiteral("H1"), QString()}};
        if (user == Ref)
            items << SceneItem{Pc, QStringLiteral("电脑1"), QStringLiteral("P1"), QString()};
        QVERIFY(AddScene(user, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(), items));
    }
    // No row is stored at all for an empty text, which is the case without any test results.
    if (!results.isEmpty())
        QVERIFY(AddWorkData(Student, results));

    ScoreEngine engine;
    engine.Init(Ref, Scored(Student));
    engine.MatchALL();
    const float total = engine.GetTotalScore();
    QVERIFY2(qAbs(total - expected) < 1e-5f, qPrintable(QString::number(total)));
    // The tolerance above would let a total slightly over 1 pass; this bound is exact.
    QVERIFY(total <= 1.0f);
}

void ScoreEngineTest::initKeepsTheReferenceOfItsProjectOnly()
{
    QVERIFY(WriteRules(*dir, MatchRules, R"({"参数": 2, "设备": 1, "连线": 1})", "[]"));
    AddTwoRoomReference();
    const QString other = QStringLiteral("other_project");
    AddDevice(Ref, other, Pc, QStringLiteral("Q1"), QStringLiteral("电脑9"));
    QVERIFY(AddScene(Ref, other, QStringLiteral("2号楼"), QStringLiteral("机房C"), QString(),
                     {{Pc, QStringLiteral("电脑9"), QStringLiteral("Q1"), QString()}}));
    ScoreEngine engine;
    engine.Init(Ref, Scored(Student));
    // Q1 belongs to the same reference user but to the other project and must not be counted. The
    // keys are there after Init already, before any matching.
    QCOMPARE(engine.Matches().size(), 5);

    UserInfo_t current;
    current.user_id = Student;
    current.user_projectid = other;
    DataBaseOperation::GetInstance()->SetCurrentUser(current);
    UserInfo_t elsewhere = Scored(Student);
    elsewhere.user_projectid = other;
    // The second Init on the same engine has to replace the five devices of the first project, not
    // add to them.
    engine.Init(Ref, elsewhere);
    QCOMPARE(engine.Matches().size(), 1);
    QCOMPARE(engine.Matches().firstKey().sNumber, QStringLiteral("Q1"));
}

void ScoreEngineTest::sceneRows()
{
    QVERIFY(WriteRules(*dir, "{}", "{}", "[]"));
    const ScoreEngine engine;
    // Only P1 has a stored record; the other devices are known from the scene texts alone.
    DeviceRecord stored;
    stored.id = 41;
    stored.device_SNcode = QStringLiteral("P1");
    stored.paramdata = ParamJson(Pc, PcParams(QStringLiteral("10.0.0.1"), QStringLiteral("255.0.0.0")));
    // The parameters come from the stored record and the place from here, joined by serial number.
    // The rack and the device without a type must yield no entry, while a device in the "cabinets"
    // list counts like any other.
    const QString roomA = QStringLiteral(R"({"buildSN": "1号楼", "roomFirstSN": "机房A", "roomSecondSN": "",
        "devices": [{"deviceType": "terminal_03_pc", "title": "电脑1", "sNumber": "P1", "parentSN": "CAB1"},
                    {"deviceType": "cabinet_rack", "title": "机柜", "sNumber": "CAB1"},
                    {"deviceType": "", "title": "无类型", "sNumber": "X"}],
        "cabinets": [{"deviceType": "device_03_hub", "title": "交换机", "sNumber": "H1"}]})");
    // The missing roomSecondSN is read like an empty one, so this text leads to the same key as
    // the first and its device is appended to the same list.
    const QString roomAgain = QStringLiteral(R"({"buildSN": "1号楼", "roomFirstSN": "机房A",
        "devices": [{"deviceType": "terminal_03_pc", "title": "电脑2", "sNumber": "P2"}]})");
    const QString empty = QStringLiteral(R"({"buildSN": "2号楼", "roomFirstSN": "", "roomSecondSN": ""})");
    // The second text is valid JSON but no object and the third is no JSON; neither may stop the
    // texts after it from being read.
    const ScoreEngine::EntryMap rooms =
        engine.BuildSceneDevices({roomA, QStringLiteral("[1, 2]"), QStringLiteral("not json"), roomAgain, empty},
                                 {stored});
    QCOMPARE(rooms.size(), 2);
    const QString keyA = ScoreEngine::LocationKey(QStringLiteral("1号楼"), QStringLiteral("机房A"), QString());
    const QList<ScoreEntry> entries = rooms.value(keyA);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).sNumber, QStringLiteral("P1"));
    QCOMPARE(entries.at(0).parentSN, QStringLiteral("CAB1"));
    QCOMPARE(entries.at(0).device->id, 41);
    // Parameter paths start with the device type, because that is the name of the root node.
    QCOMPARE(entries.at(0).Root()->GetParam(Pc + QStringLiteral(".硬件配置.网卡0.FE0"), QStringLiteral("IP地址")),
             QStringLiteral("10.0.0.1"));
    QCOMPARE(entries.at(1).sNumber, QStringLiteral("H1"));
    // Without a stored record the id stays -1, but the entry still has a parameter tree whose root
    // carries the type.
    QCOMPARE(entries.at(1).device->id, -1);
    QCOMPARE(entries.at(1).Root()->name, Hub);
    QCOMPARE(entries.at(2).device->device_name, QStringLiteral("电脑2"));
    QCOMPARE(entries.at(2).sceneKey, keyA);
    // value() gives an empty list for an absent key too, so this says only that a room without
    // devices holds no entries.
    QVERIFY(rooms.value(ScoreEngine::LocationKey(QStringLiteral("2号楼"), QString(), QString())).isEmpty());
}

void ScoreEngineTest::portMeta_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("key");

    const QString board = QStringLiteral(R"({"DeviceType": "device_04_osn", "BoradType": "EFS", "PortType": "FE",
        "BoardSlotNumber": 3, "PortName": "%1"})");
    // Unless the name ends in 0, all its zeros are dropped and not just leading ones: "GE0/0/1"
    // becomes "GE//1". A name ending in 0 stays whole, so port 10 does not turn into port 1.
    QTest::newRow("zeros removed") << board.arg(QStringLiteral("GE0/0/1")) << "GE//1" << 3 << "device_04_osn.EFS.FE";
    QTest::newRow("ends in zero") << board.arg(QStringLiteral("GE0/0/10")) << "GE0/0/10" << 3 << "device_04_osn.EFS.FE";
    QTest::newRow("P01") << board.arg(QStringLiteral("P01")) << "P1" << 3 << "device_04_osn.EFS.FE";
    QTest::newRow("P0 stays") << board.arg(QStringLiteral("P0")) << "P0" << 3 << "device_04_osn.EFS.FE";
    // Text that cannot be parsed gives empty parts joined by two dots, and slot -1.
    QTest::newRow("not json") << "FE0" << "" << -1 << "..";
    // A slot given as text is not converted and counts as absent; the device type of the same
    // object is still read.
    QTest::newRow("mistyped slot") << QStringLiteral(R"({"DeviceType": "x", "BoardSlotNumber": "2"})") << "" << -1
                                   << "x..";
}

void ScoreEngineTest::portMeta()
{
    QFETCH(QString, text);
    QFETCH(QString, portName);
    QFETCH(int, slot);
    QFETCH(QString, key);
    const QSharedPointer<PortMeta> meta = ScoreEngine::NewPortMeta(text);
    QCOMPARE(meta->PortName, portName);
    QCOMPARE(meta->BoardSlotNumber, slot);
    QCOMPARE(ScoreEngine::PortMetaKey(meta.data()), key);
}

void ScoreEngineTest::findDevice()
{
    QVERIFY(WriteRules(*dir, "{}", "{}", "[]"));
    // The serial number is made of digits so that it could be taken for an id; in the new database
    // this first device has a different id.
    const int id = AddDevice(Student, Project, Pc, QStringLiteral("12"), QStringLiteral("电脑1"));
    QVERIFY(AddScene(Student, Project, QStringLiteral("1号楼"), QString(), QString(),
                     {{Pc, QStringLiteral("电脑1"), QStringLiteral("12"), QString()}}));
    ScoreEngine engine;
    engine.Init(Ref, Scored(Student));
    engine.MatchALL();
    // The same device is found by its database id and by its serial number. The reference user has
    // no devices here, so the search does not depend on a match.
    QCOMPARE(engine.FindDevice(QString::number(id)).sNumber, QStringLiteral("12"));
    QCOMPARE(engine.FindDevice(QStringLiteral("12")).device->id, id);
    const ScoreEntry none = engine.FindDevice(QStringLiteral("PC-9"));
    QVERIFY(!none.IsInstalled());
    // A failed search gives a placeholder called "NULL", which differs from the name used for a
    // device that is not installed.
    QCOMPARE(none.device->device_name, QStringLiteral("NULL"));
}

void ScoreEngineTest::nothingToCompareScoresZero()
{
    QVERIFY(WriteRules(*dir, MatchRules, R"({"参数": 2, "设备": 1, "连线": 1, "业务": 1})", "[]"));
    ScoreEngine engine;
    // The spy is attached before Init so that no line is missed, and its count is read after
    // GetTotalScore for the same reason.
    QSignalSpy lines(&engine, &ScoreEngine::RunInfo);
    // No rows exist for this reference user. The total has to be 0 and not the result of dividing
    // by a weight sum of 0.
    engine.Init(QStringLiteral("ffff"), Scored(Student));
    engine.MatchALL();
    QCOMPARE(engine.GetTotalScore(), 0.0f);
    QCOMPARE(lines.count(), 2);
    QVERIFY(lines.at(0).at(0).toString().contains(QStringLiteral("没有可比对的设备")));
    QVERIFY(lines.at(1).at(0).toString().contains(QStringLiteral("没有可比对的安装设备")));
}

void ScoreEngineTest::equalCandidatesGoToTheSamePlace()
{
    QVERIFY(WriteRules(*dir, MatchRules, R"({"参数": 2, "设备": 1, "连线": 1})", "[]"));
    // All four PCs get the same values, so the parameters cannot decide between the candidates and
    // only the room can.
    const QList<Param> same = PcParams(QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.0"));
    for (const QString &room : {QStringLiteral("A"), QStringLiteral("B")}) {
        AddDevice(Ref, Project, Pc, QStringLiteral("P") + room, QStringLiteral("电脑"), same);
        AddDevice(Student, Project, Pc, QStringLiteral("S") + room, QStringLiteral("电脑"), same);
        // A device whose parameters carry no weight has nothing to reproduce.
        AddDevice(Ref, Project, Router, QStringLiteral("R") + room, QStringLiteral("路由器"));
        AddDevice(Student, Project, Router, QStringLiteral("T") + room, QStringLiteral("路由器"));
        QVERIFY(AddScene(Ref, Project, QStringLiteral("1号楼"), room, QString(),
                         {{Pc, QStringLiteral("电脑"), QStringLiteral("P") + room, QString()},
                          {Router, QStringLiteral("路由器"), QStringLiteral("R") + room, QString()}}));
        QVERIFY(AddScene(Student, Project, QStringLiteral("1号楼"), room, QString(),
                         {{Pc, QStringLiteral("电脑"), QStringLiteral("S") + room, QString()},
                          {Router, QStringLiteral("路由器"), QStringLiteral("T") + room, QString()}}));
    }
    ScoreEngine engine;
    engine.Init(Ref, Scored(Student));
    engine.MatchALL();
    const QMap<ScoreEntry, ScoreEntry> matches = engine.Matches();
    QCOMPARE(MatchOf(matches, QStringLiteral("PA")).sNumber, QStringLiteral("SA"));
    QCOMPARE(MatchOf(matches, QStringLiteral("PB")).sNumber, QStringLiteral("SB"));
    QCOMPARE(MatchOf(matches, QStringLiteral("RA")).sNumber, QStringLiteral("TA"));
    // With no weighted parameter the ratio is 1 and not 0 / 0.
    QCOMPARE(MatchOf(matches, QStringLiteral("RB")).score->paramRatio, 1.0f);
    QCOMPARE(MatchOf(matches, QStringLiteral("RB")).score->sceneMatch, 1.0f);
}

// This main function creates no GUI application, so the tests here can use scene rows from the
// database but no widgets.
QTEST_GUILESS_MAIN(ScoreEngineTest)
#include "tst_scoreengine.moc"
