/*
 * Checks how a call is judged once candidate paths are known: which device answers, whose number
 * is reported and which alarms appear. Most tests build a TestNetwork, wrap it in a
 * DetachedNetwork and pass hand-written paths straight to CallPathJudge or ParamJudge, without a
 * scene; one runs a complete query through CheckHarness. The judges and the alarm list are
 * singletons shared by the tests, so init and cleanup reset them. A network must be changed before
 * its DetachedNetwork is built, since that reads the trees once.
 */
#include "tessaran/check/CallPathJudge.h"
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/check/ParamJudge.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

namespace {

void Dispatch(TestNetwork &net)
{
    CheckNetworks::AddMobileCore(net);
    CheckNetworks::AddDispatch(net);
}

const QString Mismatch = QStringLiteral("终端设备间链路工作参数不匹配");
const QString NoNumber = QStringLiteral("该设备所拨打的电话号码可能不存在或不正确以及链路不合理等");

} // namespace

// QtTest runs the private slots in the order declared here, with init and cleanup around each test
// and each data row. A slot ending in _data fills the table for the test of the same name.
class tst_CallPathJudge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyCandidatesFailSilently();
    void sceneGoneLeavesNoSearch();
    void topologyModeTakesTheFirstOwner();
    void dialledNumberMustMatchExactly_data();
    void dialledNumberMustMatchExactly();
    void secondAttemptNamesTheNumber();
    void callerNumberIsTheCallersOwn();
    void consolesOnSubSystemsWithoutMainSystem();
    void cabRadioRefusedByTheLastCoreNetwork();
    void cabRadioCallWithoutStationThirdOnThePath();
    void cabRadiosWithoutGsmOnThePath();
};

// The detached tests need a judge without a scene, whatever the test before left in the singleton.
void tst_CallPathJudge::init()
{
    CallPathJudge::GetInstance()->SetScene(nullptr);
}

void tst_CallPathJudge::cleanup()
{
    // Mode and alarms would otherwise carry over, and tests that compare the alarm list exactly
    // would see entries of an earlier one.
    CallPathJudge::GetInstance()->SetMode(false);
    WarningInformationWidget::GetInstance()->ClearWarnings();
}

// The judge keeps the scene of its last query; a scene that goes away takes itself out,
// so a later search finds nothing instead of reading a destroyed scene.
void tst_CallPathJudge::sceneGoneLeavesNoSearch()
{
    auto *scene = new GraphicsScene(UserInfo_t(), QStringLiteral("light"), 0);
    CallPathJudge::GetInstance()->SetScene(scene);
    delete scene;
    CallPathJudge::ItemLists cores;
    QList<QList<int>> corePaths;
    CallPathJudge::GetInstance()->FindCirPathsWithoutEpc(cores, QStringLiteral("terminal_01_cir"), 1,
                                                         corePaths);
    QVERIFY(cores.isEmpty());
    QVERIFY(corePaths.isEmpty());
}

void tst_CallPathJudge::emptyCandidatesFailSilently()
{
    TestNetwork net;
    Dispatch(net);
    DetachedNetwork detached(net);
    CallPathJudge *judge = CallPathJudge::GetInstance();
    // The outputs start with marker values, so that a write by a failing check shows up in the
    // comparisons below.
    QString sn = QStringLiteral("keep");
    QString number = QStringLiteral("keep");
    QList<int> path{7};
    QList<QList<int>> none;
    // The attempt number is 2 here and in the next call, the value that makes
    // secondAttemptNamesTheNumber expect an extra alarm. With no candidate there must be none.
    QVERIFY(!judge->Check(QStringLiteral("2001"), none, sn, number, 1, 2, path));
    // An empty first candidate ends the check, although the second one leads to SN-CIR2, whose
    // number is the one dialled.
    QList<QList<int>> firstEmpty{{}, detached.Path({QStringLiteral("SN-CIR1"), QStringLiteral("SN-GSM1"), QStringLiteral("SN-CIR2")})};
    QVERIFY(!judge->Check(QStringLiteral("13900000002"), firstEmpty, sn, number, 1, 2, path));
    QCOMPARE(sn, QStringLiteral("keep"));
    QCOMPARE(number, QStringLiteral("keep"));
    QCOMPARE(path, QList<int>{7});
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList());
}

void tst_CallPathJudge::topologyModeTakesTheFirstOwner()
{
    TestNetwork net;
    Dispatch(net);
    // SN-DD1 already has 2001, so from here on two consoles own the dialled number and the order
    // of the paths has to decide.
    net.Set(QStringLiteral("SN-DD2"), QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), QStringLiteral("2001"));
    DetachedNetwork detached(net);
    const QStringList common{QStringLiteral("SN-CIR1"), QStringLiteral("SN-GSM1"), QStringLiteral("SN-LTE1"),
                             QStringLiteral("SN-EPC1"), QStringLiteral("SN-MDS1"), QStringLiteral("SN-MDSSUB1")};
    // The path to SN-DD2 comes first, against the order of the consoles' names, so an answer of
    // SN-DD2 shows that the candidate list is followed.
    QList<QList<int>> paths{detached.Path(common + QStringList{QStringLiteral("SN-DD2")}),
                            detached.Path(common + QStringList{QStringLiteral("SN-DD1")})};
    QString sn;
    QString number;
    QList<int> path{7};
    QVERIFY(CallPathJudge::GetInstance()->Check(QStringLiteral("2001"), paths, sn, number,
                                                detached.Id(QStringLiteral("SN-CIR1")), 1, path));
    QCOMPARE(sn, QStringLiteral("SN-DD2"));
    // In this mode the check reports the device but leaves the caller's path as it was.
    QCOMPARE(path, QList<int>{7});
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList());
}

void tst_CallPathJudge::dialledNumberMustMatchExactly_data()
{
    QTest::addColumn<QString>("dialled");
    QTest::addColumn<QString>("owned");
    QTest::addColumn<bool>("result");
    // The match is an exact text comparison: no trimming and no folding of case. The last row adds
    // that an empty dialled number finds nobody, even where the owned number is empty too.
    QTest::newRow("equal") << QStringLiteral("2002") << QStringLiteral("2002") << true;
    QTest::newRow("surrounding blank") << QStringLiteral(" 2002") << QStringLiteral("2002") << false;
    QTest::newRow("case differs") << QStringLiteral("a2002") << QStringLiteral("A2002") << false;
    QTest::newRow("both empty") << QString() << QString() << false;
}

void tst_CallPathJudge::dialledNumberMustMatchExactly()
{
    QFETCH(QString, dialled);
    QFETCH(QString, owned);
    QFETCH(bool, result);
    TestNetwork net;
    Dispatch(net);
    // The row's number replaces the one of SN-DD2, the end of the single candidate path, so the
    // result depends on this one comparison.
    net.Set(QStringLiteral("SN-DD2"), QStringLiteral("硬件配置.0.TEL0"), QStringLiteral("电话号码"), owned);
    DetachedNetwork detached(net);
    QList<QList<int>> paths{detached.Path({QStringLiteral("SN-DD1"), QStringLiteral("SN-MDSSUB1"), QStringLiteral("SN-DD2")})};
    QString sn;
    QString number;
    QList<int> path;
    QCOMPARE(CallPathJudge::GetInstance()->Check(dialled, paths, sn, number, detached.Id(QStringLiteral("SN-DD1")), 1, path),
             result);
}

void tst_CallPathJudge::secondAttemptNamesTheNumber()
{
    TestNetwork net;
    Dispatch(net);
    DetachedNetwork detached(net);
    const QList<QList<int>> candidates{detached.Path({QStringLiteral("SN-DD1"), QStringLiteral("SN-MDSSUB1"), QStringLiteral("SN-DD2")})};
    QString sn;
    QString number;
    QList<int> path;
    QList<QList<int>> paths = candidates;
    // Nobody on the path owns "9". The first attempt reports just the mismatch; the second, below,
    // puts the alarm about the number in front of it.
    QVERIFY(!CallPathJudge::GetInstance()->Check(QStringLiteral("9"), paths, sn, number, 1, 1, path));
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList{Mismatch});
    // Cleared in between, so that the second comparison sees the alarms of the second attempt
    // alone.
    WarningInformationWidget::GetInstance()->ClearWarnings();
    QVERIFY(!CallPathJudge::GetInstance()->Check(QStringLiteral("9"), paths, sn, number, 1, 2, path));
    QCOMPARE(CheckHarness::AlarmTexts(), (QStringList{NoNumber, Mismatch}));
}

void tst_CallPathJudge::callerNumberIsTheCallersOwn()
{
    TestNetwork net;
    Dispatch(net);
    DetachedNetwork detached(net);
    // The path runs from the console to the cab radio, so the caller stands first and the owner of
    // the dialled number last.
    QList<QList<int>> paths{detached.Path({QStringLiteral("SN-DD2"), QStringLiteral("SN-MDSSUB1"), QStringLiteral("SN-MDS1"),
                                           QStringLiteral("SN-EPC1"), QStringLiteral("SN-LTE1"), QStringLiteral("SN-GSM1"),
                                           QStringLiteral("SN-CIR1")})};
    QString sn;
    QString number;
    QList<int> path;
    QVERIFY(CallPathJudge::GetInstance()->Check(QStringLiteral("13900000001"), paths, sn, number,
                                                detached.Id(QStringLiteral("SN-DD2")), 1, path));
    QCOMPARE(sn, QStringLiteral("SN-CIR1"));
    // The number handed back belongs to the caller SN-DD2; the dialled one, 13900000001, belongs
    // to SN-CIR1.
    QCOMPARE(number, QStringLiteral("2002"));
}

void tst_CallPathJudge::consolesOnSubSystemsWithoutMainSystem()
{
    CheckHarness harness;
    QVERIFY(harness.IsReady());
    TestNetwork net;
    Dispatch(net);
    // Entry 0 of the main system's list now names another serial number, so SN-MDS1 no longer
    // lists SN-MDSSUB1. Two consoles on the same sub system must still reach each other.
    net.Set(QStringLiteral("SN-MDS1"), QStringLiteral("分调度集.0"), QStringLiteral("对端SN码"), QStringLiteral("SN-OTHER"));
    QVERIFY(harness.Install(net));
    const QJsonObject reply = QJsonDocument::fromJson(
        harness.Query(QStringLiteral("call:tel"), QStringLiteral("SN-DD1"), QStringLiteral("2002")).toUtf8()).object();
    QVERIFY(reply.value(QStringLiteral("is_connect")).toBool());
    QCOMPARE(reply.value(QStringLiteral("end_SN")).toString(), QStringLiteral("SN-DD2"));
    // The path shown is the direct one over the shared sub system, with no detour through SN-MDS1.
    const QList<int> expected{harness.DeviceId(QStringLiteral("SN-DD1")), harness.DeviceId(QStringLiteral("SN-MDSSUB1")),
                              harness.DeviceId(QStringLiteral("SN-DD2"))};
    QCOMPARE(harness.Scene()->currentPath, expected);
}

void tst_CallPathJudge::cabRadioRefusedByTheLastCoreNetwork()
{
    TestNetwork net;
    Dispatch(net);
    // AddDevice writes nothing but the serial number into the tree, so this core network has no
    // entry for the radio. It has no cable either and takes part just through the list of cores
    // below.
    net.AddDevice(QStringLiteral("device_02_epc"), QStringLiteral("EPC2"), QStringLiteral("SN-EPC2"));
    DetachedNetwork detached(net);
    const QList<int> path = detached.Path({QStringLiteral("SN-DD2"), QStringLiteral("SN-MDSSUB1"), QStringLiteral("SN-MDS1"),
                                           QStringLiteral("SN-EPC1"), QStringLiteral("SN-LTE1"), QStringLiteral("SN-GSM1"),
                                           QStringLiteral("SN-CIR1")});
    ParamJudge *judge = ParamJudge::GetInstance();
    judge->SetPaths({path});
    GraphicsItemDevice *console = detached.Item(QStringLiteral("SN-DD2"));
    GraphicsItemDevice *radio = detached.Item(QStringLiteral("SN-CIR1"));
    // The outer list has one entry, matching the single path given to SetPaths; SN-EPC2 is put
    // last in the inner one.
    const ParamJudge::ItemLists cores{{detached.Item(QStringLiteral("SN-EPC1")), detached.Item(QStringLiteral("SN-EPC2"))}};
    const ParamJudge::ItemLists mains{{detached.Item(QStringLiteral("SN-MDS1"))}};
    const ParamJudge::ItemLists subs{{detached.Item(QStringLiteral("SN-MDSSUB1"))}};
    // The check succeeds and yet leaves an alarm: the last one is about the radio not being
    // registered, and it names no second device, hence id 0.
    QVERIFY(judge->CheckDdToCirRegistration(0, console, radio, cores, mains, subs));
    const QList<AlarmRecord> alarms = WarningInformationWidget::GetInstance()->Warnings();
    QVERIFY(!alarms.isEmpty());
    const AlarmRecord &last = alarms.last();
    QCOMPARE(last.text, QStringLiteral("设备未注册到核心网"));
    QCOMPARE(last.level, 10001);
    QCOMPARE(last.deviceAId, radio->Record().id);
    QCOMPARE(last.deviceAName, QStringLiteral("CIR1"));
    QCOMPARE(last.deviceBId, 0);
}

void tst_CallPathJudge::cabRadioCallWithoutStationThirdOnThePath()
{
    TestNetwork net;
    Dispatch(net);
    DetachedNetwork detached(net);
    // SN-LTE1 and SN-GSM1 have changed places compared with the usual order CIR1, GSM1, LTE1. The
    // third device is therefore not a base station, although one is on the path.
    const QList<int> path = detached.Path({QStringLiteral("SN-CIR1"), QStringLiteral("SN-LTE1"), QStringLiteral("SN-GSM1"),
                                           QStringLiteral("SN-EPC1"), QStringLiteral("SN-MDS1"), QStringLiteral("SN-MDSSUB1"),
                                           QStringLiteral("SN-DD2")});
    ParamJudge *judge = ParamJudge::GetInstance();
    judge->SetPaths({path});
    GraphicsItemDevice *radio = detached.Item(QStringLiteral("SN-CIR1"));
    const ParamJudge::ItemLists cores{{detached.Item(QStringLiteral("SN-EPC1"))}};
    const ParamJudge::ItemLists mains{{detached.Item(QStringLiteral("SN-MDS1"))}};
    const ParamJudge::ItemLists subs{{detached.Item(QStringLiteral("SN-MDSSUB1"))}};
    QVERIFY(!judge->CheckCirToDdRegistration(0, radio, detached.Item(QStringLiteral("SN-DD2")), cores, mains, subs));
    const QString radioId = QString::number(radio->Record().id);
    // The missing station is reported first and the failed registration after it; both alarms
    // carry the radio as their device.
    QCOMPARE(CheckHarness::AlarmTexts(), (QStringList{QStringLiteral("未发现与设备 %1: CIR1 连接的基站").arg(radioId),
                                        QStringLiteral("设备 %1: CIR1 连接LTE失败或注册到EPC失败").arg(radioId)}));
    for (const AlarmRecord &alarm : WarningInformationWidget::GetInstance()->Warnings()) {
        QCOMPARE(alarm.level, 10003);
        QCOMPARE(alarm.deviceAId, radio->Record().id);
    }
}

void tst_CallPathJudge::cabRadiosWithoutGsmOnThePath()
{
    TestNetwork net;
    CheckNetworks::AddMobileCore(net);
    DetachedNetwork detached(net);
    ParamJudge *judge = ParamJudge::GetInstance();
    // The station follows the first radio directly, with no SN-GSM1 between them or anywhere else
    // on the path.
    judge->SetPaths({detached.Path({QStringLiteral("SN-CIR1"), QStringLiteral("SN-LTE1"), QStringLiteral("SN-EPC1"),
                                    QStringLiteral("SN-CIR2")})});
    GraphicsItemDevice *caller = detached.Item(QStringLiteral("SN-CIR1"));
    GraphicsItemDevice *callee = detached.Item(QStringLiteral("SN-CIR2"));
    const int station = detached.Id(QStringLiteral("SN-LTE1"));
    QVERIFY(!judge->CheckCirPath(0, true, caller, callee, {{detached.Item(QStringLiteral("SN-EPC1"))}}, {}));
    QCOMPARE(CheckHarness::AlarmTexts(),
             (QStringList{QStringLiteral("未发现与基站 %1:LTE1连接的GSM-R").arg(station),
                          QStringLiteral("设备 %1: CIR1 和 %2：CIR2注册到EPC等网络设备失败或链路不存在相关设备-5")
                              .arg(QString::number(caller->Record().id), QString::number(callee->Record().id))}));
    // The first alarm belongs to the station. The second names both radios in its text, but its
    // record carries just the callee, with 0 for the other device.
    const QList<AlarmRecord> alarms = WarningInformationWidget::GetInstance()->Warnings();
    QCOMPARE(alarms.at(0).level, 10003);
    QCOMPARE(alarms.at(0).deviceAId, station);
    QCOMPARE(alarms.at(1).level, 10002);
    QCOMPARE(alarms.at(1).deviceAId, callee->Record().id);
    QCOMPARE(alarms.at(1).deviceBId, 0);
}

// The test class with its Q_OBJECT macro is declared in a .cpp, so the moc output must be included
// at the end of the same file; without it the class would not link.
QTEST_MAIN(tst_CallPathJudge)
#include "tst_callpathjudge.moc"
