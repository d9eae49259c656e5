/*
 * Checks how scenario JSON turns into message batches, scene rows and a project, and how two
 * writers store the latter two. The tests of parsing and splitting compare JSON and need no
 * database. The two writer tests each prepare a directory and database, add users, open a
 * SceneWriter and then write twice. They pin down opposite rules: SceneWriter replaces what a user
 * has stored for a project, while ProjectWriter keeps existing rows and adds only those that are
 * not there.
 */
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;
using namespace TestDatabase;

namespace {

// Text that does not parse to an object gives an empty one, so the field checks that follow fail
// instead of crashing.
QJsonObject Object(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// There are no members: each test builds its own BrannockScenario, so none depends on what another
// has loaded.
class TestBrannockScenario : public QObject
{
    Q_OBJECT

private slots:
    void shippedScenarios_data();
    void shippedScenarios();
    void partsSplit();
    void badScenario_data();
    void badScenario();
    void sceneRowsReplaceTheProject();
    void sceneDevicesPerLocation();
    void projectKeepsTheUsersRows();
};

void TestBrannockScenario::shippedScenarios_data()
{
    // The numbers are exact totals over all parts of a file. The variant with faults keeps the 8
    // devices and 8 lans of the plain IP network but has 1 query instead of 2.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("lans");
    QTest::addColumn<int>("queries");
    QTest::addColumn<QString>("queryType");

    QTest::newRow("station demo") << "station-demo.json" << 17 << 16 << 4 << "call:mob";
    QTest::newRow("IP network") << "ip-network.json" << 8 << 8 << 2 << "ping:pc-pc";
    QTest::newRow("IP network with faults") << "ip-network-faults.json" << 8 << 8 << 1 << "ping:pc-pc";
    QTest::newRow("dispatch network") << "dispatch-network.json" << 4 << 3 << 1 << "call:tel";
}

void TestBrannockScenario::shippedScenarios()
{
    QFETCH(QString, file);
    QFETCH(int, devices);
    QFETCH(int, lans);
    QFETCH(int, queries);
    QFETCH(QString, queryType);

    BrannockScenario scenario;
    QVERIFY2(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/") + file), qPrintable(scenario.ErrorText()));
    int deviceCount = 0;
    // -1 means that no id has been seen. The first device message sets it, and later ones, cable
    // messages included, have to carry the same id.
    int batchId = -1;
    for (const QString &message : scenario.DeviceMessages()) {
        const QJsonObject object = Object(message);
        QCOMPARE(object.value("dataType").toString(), QString("deviceInfo"));
        if (batchId < 0)
            batchId = object.value("id").toInt();
        QCOMPARE(object.value("id").toInt(), batchId);
        // Devices are spread over several messages, so only the sum can be compared: the parts of
        // the station demo have to add up to 17.
        deviceCount += object.value("metaData").toObject().value("devices").toArray().size();
        // The limit counts UTF-8 bytes, not characters, and a Chinese character usually takes
        // three.
        QVERIFY(message.toUtf8().size() < 2048);
    }
    QCOMPARE(deviceCount, devices);
    int lanCount = 0;
    for (const QString &message : scenario.LineMessages()) {
        const QJsonObject object = Object(message);
        QCOMPARE(object.value("dataType").toString(), QString("lineInfo"));
        QCOMPARE(object.value("id").toInt(), batchId);
        for (const QJsonValue &lan : object.value("metaData").toObject().value("lans").toArray()) {
            const QJsonObject c1 = lan.toObject().value("c1Meta").toObject();
            QVERIFY(!c1.value("DeviceSN").toString().isEmpty());
            // isDouble accepts any JSON number, so slot 0 passes while a missing slot or the text
            // "0" fails.
            QVERIFY(c1.value("BoardSlotNumber").isDouble());
            ++lanCount;
        }
        QVERIFY(message.toUtf8().size() < 2048);
    }
    QCOMPARE(lanCount, lans);
    const QStringList queryTexts = scenario.QueryMessages("2024-01-02 03:04:05");
    QCOMPARE(queryTexts.size(), queries);
    // Only the first query is examined. The count check above guards first(), since each row
    // expects at least one query.
    const QJsonObject query = Object(queryTexts.first());
    QCOMPARE(query.value("connection_type").toString(), queryType);
    QCOMPARE(query.value("time").toString(), QString("2024-01-02 03:04:05"));
    // value() returns an empty list for an unknown key, so a table that is missing altogether
    // fails just like one without rows.
    for (const QString &table : BrannockScene::Tables())
        QVERIFY(!scenario.SceneRows().value(table).isEmpty());
}

void TestBrannockScenario::partsSplit()
{
    BrannockScenario scenario;
    // Three devices at two per part give two messages: devices 1 and 2, then device 3. The cabinet
    // travels with the first part only.
    QVERIFY(scenario.Parse(R"({"batchId":7,"devicesPerPart":2,
        "devices":[{"sNumber":"1"},{"sNumber":"2"},{"sNumber":"3"}],
        "cabinets":[{"sNumber":"C"}]})"));
    const QStringList parts = scenario.DeviceMessages();
    QCOMPARE(parts.size(), 2);
    // Whole texts are compared, which also fixes the compact form, the alphabetical key order of
    // QJsonObject and the absence of a "cabinets" key in the second part.
    QCOMPARE(parts.at(0), QString(R"({"dataType":"deviceInfo","id":7,"metaData":{"cabinets":[{"sNumber":"C"}],"devices":[{"sNumber":"1"},{"sNumber":"2"}]}})"));
    QCOMPARE(parts.at(1), QString(R"({"dataType":"deviceInfo","id":7,"metaData":{"devices":[{"sNumber":"3"}]}})"));
    // No cables still gives one (empty) cable part, so the batch id reaches the receiver.
    QCOMPARE(scenario.LineMessages(), QStringList{R"({"dataType":"lineInfo","id":7,"metaData":{"lans":[]}})"});
}

void TestBrannockScenario::badScenario_data()
{
    // The first row breaks off in mid-array and does not parse. The others are valid JSON with the
    // wrong type at the top level, in "devices" or in "scene".
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{\"devices\": [");
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("devices not an array") << QByteArray("{\"devices\": {}}");
    QTest::newRow("scene not an object") << QByteArray("{\"scene\": []}");
}

void TestBrannockScenario::badScenario()
{
    QFETCH(QByteArray, json);
    BrannockScenario scenario;
    QVERIFY(!scenario.Parse(json));
    // A rejected scenario has to leave a reason as well, since callers print ErrorText when
    // loading fails.
    QVERIFY(!scenario.ErrorText().isEmpty());
    QVERIFY(!scenario.Load("no/such/file.json"));
}

void TestBrannockScenario::sceneRowsReplaceTheProject()
{
    TestWorkDir dir;
    QVERIFY(PrepareDatabase(dir));
    const QString user = AddUser("scene-user", "scene", 2, true, "AA:00:00:00:00:01", "p1");
    const QString other = AddUser("scene-other", "other", 2, true, "AA:00:00:00:00:02", "p1");
    // Of these three rows only the first has both the user and the project that are written below.
    // The other two show that replacing looks at both columns.
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, ?)", {user, "p1", "old"}));
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, ?)", {user, "p2", "other project"}));
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, ?)", {other, "p1", "other user"}));

    BrannockScenario scenario;
    QVERIFY(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/ip-network.json")));
    SceneWriter writer;
    QVERIFY2(writer.Open(), qPrintable(writer.ErrorText()));
    // The project comes from the user's own row, where AddUser put "p1". An unknown user gives an
    // empty string, not an error.
    QCOMPARE(writer.ProjectOf(user), QString("p1"));
    QVERIFY(writer.ProjectOf("nobody").isEmpty());
    QVERIFY2(writer.Write(user, "p1", scenario.SceneRows()), qPrintable(writer.ErrorText()));
    // The second write shows that rows are replaced, not appended: without that, the queries below
    // would return everything twice.
    QVERIFY2(writer.Write(user, "p1", scenario.SceneRows()), qPrintable(writer.ErrorText()));

    const QMap<QString, QStringList> rows = scenario.SceneRows();
    // The rows are read in DeviceId order and have to match the scenario's list in content and
    // sequence. For MapConnection, read without an order, only the number is compared.
    QCOMPARE(Column("SELECT MetaData FROM SceneDevice WHERE UserId = ? AND ProjectId = ? ORDER BY DeviceId", {user, "p1"}),
             rows.value("SceneDevice"));
    QCOMPARE(Column("SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = ?", {user, "p1"}).size(),
             rows.value("MapConnection").size());
    QCOMPARE(Column("SELECT MetaData FROM HomeMap WHERE UserId = ? AND ProjectId = ?", {user, "p1"}), rows.value("HomeMap"));
    QCOMPARE(Column("SELECT MetaData FROM HomeMap WHERE UserId = ? AND ProjectId = ?", {user, "p2"}), QStringList{"other project"});
    QCOMPARE(Column("SELECT MetaData FROM HomeMap WHERE UserId = ?", {other}), QStringList{"other user"});
}

void TestBrannockScenario::sceneDevicesPerLocation()
{
    BrannockScenario scenario;
    // Rows are formed by the three location serials together. C1, S1 and P2 share B1/F1/R1, while
    // P1 differs only in its building, so two rows result. P1 stands between S1 and P2 to show
    // that devices need not be adjacent to be grouped.
    QVERIFY(scenario.Parse(R"({"cabinets":[{"deviceType":"cabinet_rack","title":"C","sNumber":"C1",
            "location":{"buildSN":"B1","roomFirstSN":"F1","roomSecondSN":"R1"}}],
        "devices":[
            {"deviceType":"device_03_hub","title":"S","sNumber":"S1","parentSN":"C1","params":{"a":{"b":"c"}},
             "location":{"buildSN":"B1","roomFirstSN":"F1","roomSecondSN":"R1"}},
            {"deviceType":"terminal_03_pc","title":"P","sNumber":"P1",
             "location":{"buildSN":"B2","roomFirstSN":"F1","roomSecondSN":"R1"}},
            {"deviceType":"terminal_03_pc","title":"Q","sNumber":"P2",
             "location":{"buildSN":"B1","roomFirstSN":"F1","roomSecondSN":"R1"}}]})"));
    const QStringList rows = scenario.SceneRows().value("SceneDevice");
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = Object(rows.at(0));
    QCOMPARE(first.value("buildSN").toString(), QString("B1"));
    QCOMPARE(first.value("roomFirstSN").toString(), QString("F1"));
    QCOMPARE(first.value("roomSecondSN").toString(), QString("R1"));
    QCOMPARE(first.value("cabinets").toArray().size(), 1);
    const QJsonArray devices = first.value("devices").toArray();
    QCOMPARE(devices.size(), 2);
    // The scene row keeps parentSN but drops params and location, the latter because the row
    // itself carries it.
    QCOMPARE(devices.at(0).toObject(), Object(R"({"deviceType":"device_03_hub","title":"S","sNumber":"S1","parentSN":"C1"})"));
    QCOMPARE(devices.at(1).toObject().value("sNumber").toString(), QString("P2"));
    QCOMPARE(Object(rows.at(1)).value("buildSN").toString(), QString("B2"));
    // The batches carry only what Brannock reports of a device.
    const QJsonArray reported =
        Object(scenario.DeviceMessages().first()).value("metaData").toObject().value("devices").toArray();
    // The batch entry for the same device drops parentSN too, leaving type, title and serial
    // number.
    QCOMPARE(reported.at(0).toObject(), Object(R"({"deviceType":"device_03_hub","title":"S","sNumber":"S1"})"));
}

void TestBrannockScenario::projectKeepsTheUsersRows()
{
    TestWorkDir dir;
    QVERIFY(PrepareDatabase(dir));
    const QString user = AddUser("project-user", "project", 2, true, "AA:00:00:00:00:03", "p1");
    BrannockScenario scenario;
    QVERIFY(scenario.Load(QStringLiteral(BRANNOCK_SCENARIO_DIR "/ip-network.json")));
    const ScenarioProject project(scenario);
    QCOMPARE(project.Devices().size(), 8);
    // One fewer than the 8 lans that the line messages carry for the same file, so the two counts
    // are not interchangeable.
    QCOMPARE(project.Cables().size(), 7);
    // The index relies on the device order in the scenario file, and the serial check below
    // catches a change of that order.
    const ScenarioProject::Device pc1 = project.Devices().at(6);
    QCOMPARE(pc1.sn, QString("SN-PC1"));
    QVERIFY(pc1.paramJson.contains(QString::fromUtf8("192.168.1.10")));

    SceneWriter writer;
    QVERIFY2(writer.Open(), qPrintable(writer.ErrorText()));
    // The user already has a device with the serial of PC1 but with parameters of their own, which
    // the write must leave alone.
    QVERIFY(Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, paramdata, user_id, project_id) "
                 "VALUES ('terminal_03_pc', 'mine', 'SN-PC1', 'my work', ?, 'p1')", {user}));
    // ProjectWriter is handed the SceneWriter's connection by name, so that writer has to be open
    // first.
    ProjectWriter rows(SceneWriter::ConnectionName());
    QVERIFY2(rows.Write(user, "p1", project), qPrintable(rows.ErrorText()));
    // Of 8 project devices one serial is already there, so 7 are added. No cable existed before,
    // so all 7 are.
    QCOMPARE(rows.AddedDevices(), 7);
    QCOMPARE(rows.AddedConnections(), 7);
    QVERIFY2(rows.Write(user, "p1", project), qPrintable(rows.ErrorText()));
    // The counters describe the latest Write only. A second run finds everything in place and adds
    // nothing.
    QCOMPARE(rows.AddedDevices(), 0);
    QCOMPARE(rows.AddedConnections(), 0);
    QCOMPARE(Column("SELECT paramdata FROM tb_common_device WHERE device_SNcode = 'SN-PC1'", {}), QStringList{"my work"});
    // 7 added devices plus the user's own make 8, so PC1 was not inserted a second time.
    QCOMPARE(Column("SELECT COUNT(*) FROM tb_common_device WHERE user_id = ?", {user}), QStringList{"8"});
    // The port is stored as JSON text and compared literally, so key order, spacing and the key
    // BoradType have to stay exactly as written here.
    QCOMPARE(Column("SELECT start_device_port FROM tb_common_device_connection WHERE user_id = ? ORDER BY id LIMIT 1",
                    {user}),
             QStringList{QString::fromUtf8("{\"BoardSlotNumber\":0,\"BoradType\":\"网卡0\",\"DeviceName\":\"会议终端1\","
                                           "\"DeviceType\":\"terminal_05_pad\",\"PortName\":\"FE0\",\"PortType\":\"FE\"}")});
}

QTEST_MAIN(TestBrannockScenario)
#include "tst_brannockscenario.moc"
