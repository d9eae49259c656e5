/*
 * Checks the shipped scenario files in two ways: the cable ends they name must exist in the menus
 * of the device types, and a self-check followed by the scenario's own queries must give the
 * expected alarms and answers. The first test takes its rows from the directory, so a new file is
 * covered without further work; the second has a fixed table and needs a row for it.
 * BrannockScenario loads the file, ScenarioProject turns it into devices and cables, and
 * CheckHarness runs them.
 */
#include "tools/brannock-sim/BrannockScenario.h"
#include "tests/support/BatchMetaData.h"
#include "tests/check/CheckHarness.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tests/support/RecordBuilders.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

namespace {

// Values of lanType whose cable ends are not looked up in the menus.
constexpr int FeederLine = 4;
constexpr int PowerLine = 5;

QString ScenarioPath(const QString &file)
{
    // BRANNOCK_SCENARIO_DIR has to be defined by the build as a string literal, since it is joined
    // to the slash at compile time.
    return QStringLiteral(BRANNOCK_SCENARIO_DIR "/") + file;
}

// Why a cable end does not exist in the menus of its device type; empty when it does. A board
// template ("*") holds a port when the port's board-type condition names the cabled board.
QString MissingPort(const QJsonObject &end)
{
    const QString type = end.value("DeviceType").toString();
    const QString board = end.value("BoardType").toString();
    const QString port = end.value("PortName").toString();
    ParamMenuModel menus(type);
    // Menu nodes are found by a dotted path. Type device_03_hub with board HUB0 and port FE4 gives
    // device_03_hub.硬件配置.HUB0.FE4 for the port, and the same without its last part for the board.
    ParamMenuNode *boardNode = menus.FindNode(type + QStringLiteral(".硬件配置.") + board);
    if (!boardNode)
        return QStringLiteral("%1 has no board %2").arg(type, board);
    ParamMenuNode *portNode = menus.FindNode(type + QStringLiteral(".硬件配置.") + board + QLatin1Char('.') + port);
    if (!portNode)
        return QStringLiteral("%1 board %2 has no port %3").arg(type, board, port);
    const ParamCondition &condition = portNode->condition;
    // A template stands for boards of any name, so finding the port under it does not show that
    // this board has it. Only a condition with values can rule the port out; an empty one leaves
    // it on every board.
    if (boardNode->text == QLatin1String("*") && !condition.values.isEmpty() && !condition.Contains(board))
        return QStringLiteral("%1 port %2 is not on a board %3").arg(type, port, board);
    return QString();
}

} // namespace

// The stand-in's shipped scenarios against the shipped menus and the system's own checks.
class tst_ShippedScenarios : public QObject
{
    Q_OBJECT

private slots:
    void cableEndsExistInTheMenus_data();
    void cableEndsExistInTheMenus();
    void selfCheckAndQueries_data();
    void selfCheckAndQueries();
};

void tst_ShippedScenarios::cableEndsExistInTheMenus_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(QStringLiteral(BRANNOCK_SCENARIO_DIR)).entryList({"*.json"}, QDir::Files);
    // A wrong or empty directory fails here instead of leaving the test without rows.
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void tst_ShippedScenarios::cableEndsExistInTheMenus()
{
    QFETCH(QString, file);
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(ScenarioPath(file)), qPrintable(scenario.ErrorText()));
    // Gathers the reasons for all cable ends before failing, so one run lists everything that has
    // to be corrected in a file.
    QStringList missing;
    for (const QJsonValue &value : scenario.Lans()) {
        const QJsonObject lan = value.toObject();
        const int lineType = lan.value("lanType").toInt();
        if (lineType == FeederLine || lineType == PowerLine)
            continue;
        for (const QString &key : {QStringLiteral("c1Meta"), QStringLiteral("c2Meta")}) {
            const QString why = MissingPort(lan.value(key).toObject());
            if (!why.isEmpty())
                missing.append(why);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_ShippedScenarios::selfCheckAndQueries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("alarms");
    // One answer per query, in the order in which the scenario gives its queries.
    QTest::addColumn<QList<bool>>("connected");

    QTest::newRow("station demo") << "station-demo.json" << QStringList() << QList<bool>{true, true, true, true};
    QTest::newRow("IP network") << "ip-network.json" << QStringList() << QList<bool>{true, true};
    QTest::newRow("dispatch network") << "dispatch-network.json" << QStringList() << QList<bool>{true};
    // Each of the two terminals brings its own reason followed by the refused pair, the first for
    // its GK address and the second for its name or password. Summary closes the list, and the
    // single query must answer that there is no connection.
    QTest::newRow("IP network with faults")
        << "ip-network-faults.json"
        << QStringList{QString::fromUtf8("设备:会议终端1的GK参数配置中的GK地址与设备:视频会议服务器1 ip地址不一致"
                                         "(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"),
                       QString::fromUtf8("设备会议终端1与视频会议服务器1注册参数不匹配!"),
                       QString::fromUtf8("设备会议终端2的认证用户名/认证密码与视频会议服务器1中的呼叫地址/注册密码不匹配"
                                         "(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"),
                       QString::fromUtf8("设备会议终端2与视频会议服务器1注册参数不匹配!"),
                       QString::fromUtf8("存在终端设备注册失败！")}
        << QList<bool>{false};
}

void tst_ShippedScenarios::selfCheckAndQueries()
{
    QFETCH(QString, file);
    QFETCH(QStringList, alarms);
    QFETCH(QList<bool>, connected);

    CheckHarness harness;
    QVERIFY(harness.IsReady());
    BrannockScenario scenario;
    QVERIFY2(scenario.Load(ScenarioPath(file)), qPrintable(scenario.ErrorText()));
    const ScenarioProject project(scenario);
    QList<DeviceRecord> devices;
    for (const ScenarioProject::Device &device : project.Devices()) {
        devices.append(RecordBuilders::Device(device.type, device.name, device.sn, 0, 0, device.paramJson));
    }
    // The device records, both message batches and the cable count come from the same scenario, so
    // the parts given to the harness describe one network.
    QVERIFY(harness.Install(devices, BatchMetaData(scenario.DeviceMessages()), BatchMetaData(scenario.LineMessages()),
                            project.Cables().size()));
    QVERIFY(harness.RunSelfCheck());
    QCOMPARE(harness.AlarmTexts(), alarms);

    QList<bool> answers;
    // The time is fixed, so the messages do not depend on the clock.
    for (const QString &message : scenario.QueryMessages(QStringLiteral("2026-12-26 10:00:00"))) {
        const QJsonObject query = QJsonDocument::fromJson(message.toUtf8()).object();
        const QString reply = harness.Query(query.value("connection_type").toString(), query.value("start_SN").toString(),
                                            query.value("end_param").toString(), query.value("bak_up").toString());
        const QJsonValue connect = QJsonDocument::fromJson(reply.toUtf8()).object().value("is_connect");
        // A reply that is no JSON or lacks is_connect would become false in toBool() and pass as a
        // correct "not connected" in the scenario with faults, so the type is checked first.
        QVERIFY2(connect.isBool(), qPrintable(reply));
        answers.append(connect.toBool());
    }
    // Comparing whole lists also checks the number of queries: the station demo must give exactly
    // four answers.
    QCOMPARE(answers, connected);
}

QTEST_MAIN(tst_ShippedScenarios)
#include "tst_shippedscenarios.moc"
