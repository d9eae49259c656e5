/*
 * Builds small device networks, spoils selected parameters in them, and checks both the verdict
 * ParamJudge gives for a pair of devices and the alarms it leaves behind. A table row carries an
 * Edit that fills a TestNetwork; the helpers run it, turn the result into a DetachedNetwork, look
 * up the two device ids by serial number and call Judge. Alarms and remembered pad user names live
 * in singletons that outlast a single test, so cleanup() empties both between rows. Expected alarm
 * lists are compared whole, so the number of alarms and their order matter as much as their
 * wording.
 */
#include "tests/check/CheckHarness.h"
#include "tests/check/CheckNetworks.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/model/ParamNode.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QtTest>

#include <functional>

using namespace tessaran;

using Edit = std::function<void(TestNetwork &)>;
// Qt Test keeps table cells as QVariant values, so the function type has to be registered before
// addColumn<Edit> and QFETCH(Edit, ...) can use it.
Q_DECLARE_METATYPE(Edit)

namespace {

// Runs Judge on a network built by the edit and returns its verdict.
bool JudgeIn(const Edit &build, const QString &snA, const QString &snB)
{
    // Old alarms go first so that those present afterwards come from this one call. They are
    // deliberately still there on return, because judge() reads them once it has the verdict; by
    // then the network itself has been destroyed.
    WarningInformationWidget::GetInstance()->ClearWarnings();
    TestNetwork net;
    build(net);
    DetachedNetwork detached(net);
    return ParamJudge::GetInstance()->Judge(detached.Id(snA), detached.Id(snB));
}

// Runs Judge on a network built by the edit and returns "level A B" per alarm, A and B
// the device names the alarm carries ("-" for none); an id that does not belong to its
// name is shown as "?".
QStringList JudgeAlarmDevices(const Edit &build, const QString &snA, const QString &snB)
{
    // The verdict is dropped here. The alarm devices are collected before the function returns,
    // while the detached network and its ids still exist.
    WarningInformationWidget::GetInstance()->ClearWarnings();
    TestNetwork net;
    build(net);
    DetachedNetwork detached(net);
    ParamJudge::GetInstance()->Judge(detached.Id(snA), detached.Id(snB));
    return CheckHarness::AlarmDevices();
}

// Returns a deferred edit: nothing is built until a test row runs. The fault is captured by value
// because the returned function is stored in the table and outlives the argument. It is applied
// after the base network so that its values override the consistent ones, and it is tested first
// because calling an empty std::function throws.
Edit Mobile(const Edit &fault = Edit())
{
    return [fault](TestNetwork &net) {
        CheckNetworks::AddMobileCore(net);
        if (fault)
            fault(net);
    };
}

// Puts the dispatch devices on top of the mobile core, so rows using it can judge a core device
// such as SN-EPC1 against a dispatch system such as SN-MDS1.
Edit Dispatch(const Edit &fault = Edit())
{
    return [fault](TestNetwork &net) {
        CheckNetworks::AddMobileCore(net);
        CheckNetworks::AddDispatch(net);
        if (fault)
            fault(net);
    };
}

Edit Ip(const Edit &fault = Edit())
{
    return [fault](TestNetwork &net) {
        CheckNetworks::AddIpNetwork(net);
        if (fault)
            fault(net);
    };
}

Edit Epon(const Edit &fault = Edit())
{
    return [fault](TestNetwork &net) {
        CheckNetworks::AddEponNetwork(net);
        if (fault)
            fault(net);
    };
}

// Two main dispatch systems MDS1 and MDS2 with consistent NO.7 and NO.1 directions.
void TwoMainSystems(TestNetwork &net)
{
    for (int i = 1; i <= 2; ++i)
        net.AddDevice(QStringLiteral("device_05_mds"), QStringLiteral("MDS%1").arg(i), QStringLiteral("SN-MDS%1").arg(i));
    for (int i = 1; i <= 2; ++i) {
        const QString sn = QStringLiteral("SN-MDS%1").arg(i);
        // 3 - i swaps 1 and 2, which makes the two systems mirror images: MDS1 gets OPC 1 and DPC
        // 2 with peer SN-MDS2, while MDS2 gets OPC 2 and DPC 1 with peer SN-MDS1. One side's own
        // point therefore equals the other side's destination point.
        const QString peer = QStringLiteral("SN-MDS%1").arg(3 - i);
        const QString own = QString::number(i);
        const QString other = QString::number(3 - i);
        const QString no7 = QStringLiteral("局向配置.NO7局向.0");
        net.Set(sn, no7, QStringLiteral("对端SN码"), peer);
        net.Set(sn, no7, QStringLiteral("源信令点编码OPC"), own);
        net.Set(sn, no7, QStringLiteral("目的信令点编码DPC"), other);
        net.Set(sn, no7, QStringLiteral("本局主控选路方式"), QStringLiteral("主控"));
        net.Set(sn, no7, QStringLiteral("对局主控选路方式"), QStringLiteral("主控"));
        net.Set(sn, no7 + QStringLiteral(".信令链路"), QStringLiteral("信令类型"), QStringLiteral("64K"));
        // Both systems get the same three links and circuits: SLC 0, 1, 2 for receiving and for
        // sending, and CIC 10, 11, 12. Rows rely on these numbers, for instance by adding a
        // circuit at index 3 to make the counts 4 and 3.
        for (int k = 0; k < 3; ++k) {
            net.Set(sn, no7 + QStringLiteral(".信令链路.%1").arg(k), QStringLiteral("信令链路编码接收SLC"), QString::number(k));
            net.Set(sn, no7 + QStringLiteral(".信令链路.%1").arg(k), QStringLiteral("信令链路编码发送SLC"), QString::number(k));
            net.Set(sn, no7 + QStringLiteral(".用户话路.%1").arg(k), QStringLiteral("CIC值"), QString::number(10 + k));
        }
        const QString no1 = QStringLiteral("局向配置.NO1局向.0");
        net.Set(sn, no1, QStringLiteral("对端SN码"), peer);
        net.Set(sn, no1, QStringLiteral("本端信令点"), own);
        net.Set(sn, no1, QStringLiteral("对端信令点"), other);
        // These four settings are equal on both sides, unlike the signalling points above, which
        // are crossed. A row breaks the agreement by changing one of them to 2 on a single system.
        for (const QString &param : {QStringLiteral("收主叫号码标志"), QStringLiteral("汇接方式"), QStringLiteral("业务类型"),
                                     QStringLiteral("出入方式")})
            net.Set(sn, no1, param, QStringLiteral("1"));
        net.Set(sn, no1 + QStringLiteral(".MFC话路.0"), QStringLiteral("信令序号"), QStringLiteral("7"));
    }
}

Edit Mains(const Edit &fault = Edit())
{
    return [fault](TestNetwork &net) {
        TwoMainSystems(net);
        if (fault)
            fault(net);
    };
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. Renaming one of a pair without the other leaves the test without
// its table.
class tst_ParamJudge : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void judge_data();
    void judge();
    void alarmLevelsAndDevices_data();
    void alarmLevelsAndDevices();
    void unknownDeviceIsConsistent();
    void authNamesKeepOneEntryPerPad();
    void ipToNumber_data();
    void ipToNumber();
};

// Qt Test calls this after each test function and each table row, also when the row failed.
// Without it, user names remembered from one row could count as duplicates in the next, and alarms
// would leak into tests that do not clear them at the start.
void tst_ParamJudge::cleanup()
{
    WarningInformationWidget::GetInstance()->ClearWarnings();
    ParamJudge::GetInstance()->ClearAuthNames();
}

// Cells are streamed in the order of the addColumn calls and must have exactly those types, which
// is why literals are wrapped in QStringLiteral or QStringList. The faults are kept small, so an
// expected alarm can be traced to the parameter that was changed.
void tst_ParamJudge::judge_data()
{
    QTest::addColumn<Edit>("build");
    QTest::addColumn<QString>("snA");
    QTest::addColumn<QString>("snB");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("alarms");

    // Copies its four strings into the edit, since the edit runs long after the temporaries passed
    // here are gone.
    auto set = [](const QString &sn, const QString &node, const QString &param, const QString &value) {
        return Edit([=](TestNetwork &net) { net.Set(sn, node, param, value); });
    };

    // A pair of device kinds that has no comparison counts as consistent and raises nothing.
    QTest::newRow("pair without a check") << Ip() << QStringLiteral("SN-HUB1") << QStringLiteral("SN-R1") << true << QStringList();
    QTest::newRow("radio and core in order") << Mobile() << QStringLiteral("SN-CIR1") << QStringLiteral("SN-EPC1") << true << QStringList();
    // The arguments are swapped, yet the alarm still speaks about CIR1 first: the check orders the
    // devices by role. Only the ISDN is wrong here, so one mismatching number is enough to fail
    // the pair, and the matching IMSI stays silent.
    QTest::newRow("core first reaches the radio check")
        << Mobile(set("SN-CIR1", "号码设置.CIR号码", "用户ISDN号", "1"))
        << QStringLiteral("SN-EPC1") << QStringLiteral("SN-CIR1") << false
        << QStringList{"设备CIR1的用户ISDN号 - 设备EPC1的用户ISDN不匹配!！(提示：通讯路径上如有与设备CIR1匹配的中心管理设备则可忽略告警)"};
    QTest::newRow("neither IMSI nor ISDN listed")
        << Mobile([](TestNetwork &net) {
               net.Set("SN-CIR1", "号码设置.CIR号码", "用户IMSI号", "9");
               net.Set("SN-CIR1", "号码设置.CIR号码", "用户ISDN号", "9");
           })
        << QStringLiteral("SN-CIR1") << QStringLiteral("SN-EPC1") << false
        << QStringList{"设备CIR1的用户IMSI号 - 设备EPC1的用户IMSI不匹配!！(提示：通讯路径上如有与设备CIR1匹配的中心管理设备则可忽略告警)",
                       "设备CIR1的用户ISDN号 - 设备EPC1的用户ISDN不匹配!！(提示：通讯路径上如有与设备CIR1匹配的中心管理设备则可忽略告警)"};
    // An empty number gives a single alarm about the missing value, in place of the separate
    // mismatch alarms of the row above.
    QTest::newRow("radio without IMSI")
        << Mobile(set("SN-CIR1", "号码设置.CIR号码", "用户IMSI号", "")) << QStringLiteral("SN-CIR1") << QStringLiteral("SN-EPC1") << false
        << QStringList{"设备CIR1的用户IMSI或者用户ISDN为空"};
    QTest::newRow("GSM-R listed by the base station") << Mobile() << QStringLiteral("SN-GSM1") << QStringLiteral("SN-LTE1") << true << QStringList();
    // Entry 1 of the base station set gets a name but no serial, and the GSM-R device's own serial
    // is emptied. This combination is expected to pass without an alarm.
    QTest::newRow("GSM-R without serial and entry without one")
        << Mobile([](TestNetwork &net) {
               net.Set("SN-GSM1", "设备信息", "SN码", "");
               net.Set("SN-LTE1", "基站集.1", "基站名称", "x");
           })
        << QStringLiteral("SN-GSM1") << QStringLiteral("SN-LTE1") << true << QStringList();
    QTest::newRow("GSM-R not in the base station set")
        << Mobile(set("SN-LTE1", "基站集.0", "基站SN码", "SN-X")) << QStringLiteral("SN-LTE1") << QStringLiteral("SN-GSM1") << false
        << QStringList{"设备:GSM1 在设备:LTE1的基站集中不存在(提示：若无关联可忽略)"};
    // A failure between base station and core raises two alarms: first the detailed cause, naming
    // the device whose list lacks the peer, then a summary that the pair is not connected. The
    // summary starts with LTE1 even though EPC1 is the first argument.
    QTest::newRow("core lists no link to the base station")
        << Mobile(set("SN-EPC1", "BSC链路.0", "对端SN码", "SN-X")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-LTE1") << false
        << QStringList{"EPC1 局向配置信息中不含对端设备 LTE1的SN码：SN-LTE1(提示：若无关联可忽略-5)",
                       "LTE1和EPC1逻辑层不通(提示：若两设备无关联可忽略该告警)"};
    QTest::newRow("base station lists no direction to the core")
        << Mobile(set("SN-LTE1", "局向配置.0", "对端SN码", "SN-X")) << QStringLiteral("SN-LTE1") << QStringLiteral("SN-EPC1") << false
        << QStringList{"LTE1 局向配置信息中不含对端设备 EPC1的SN码：SN-EPC1(提示：若无关联可忽略-6)",
                       "LTE1和EPC1逻辑层不通(提示：若两设备无关联可忽略该告警)"};
    // The matching direction sits behind two foreign entries, with gaps at 1 and from 3 to 12. The
    // search must therefore neither stop at the first missing index nor settle for the first
    // entry. Removing entry 0 beforehand drops its old link values, and entry 13 receives a full
    // set of addresses, ports and points so that the later comparisons succeed too.
    QTest::newRow("matched direction among entries 0, 2 and 13")
        << Mobile([](TestNetwork &net) {
               net.Remove("SN-LTE1", "局向配置.0");
               net.Set("SN-LTE1", "局向配置.0", "对端SN码", "SN-OTHER");
               net.Set("SN-LTE1", "局向配置.2", "对端SN码", "SN-OTHER2");
               net.Set("SN-LTE1", "局向配置.13", "对端SN码", "SN-EPC1");
               net.Set("SN-LTE1", "局向配置.13", "本端IP地址", "10.1.1.2");
               net.Set("SN-LTE1", "局向配置.13", "本端SCTP端口号", "36413");
               net.Set("SN-LTE1", "局向配置.13", "对端IP地址", "10.1.1.1");
               net.Set("SN-LTE1", "局向配置.13", "对端SCTP端口号", "36412");
               net.Set("SN-LTE1", "局向配置.13", "SCTP承载协议类型", "S1-AP");
               net.Set("SN-LTE1", "局向配置.13", "本端信令点", "2001");
               net.Set("SN-LTE1", "局向配置.13", "对端信令点", "1001");
           })
        << QStringLiteral("SN-LTE1") << QStringLiteral("SN-EPC1") << true << QStringList();
    QTest::newRow("PLMN differs")
        << Mobile(set("SN-EPC1", "本局信息.PLMN信息", "移动网络码", "21")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-LTE1") << false
        << QStringList{"LTE1 和 EPC1之间移动国家/网络码不一致", "LTE1和EPC1逻辑层不通(提示：若两设备无关联可忽略该告警)"};

    QTest::newRow("sub and main in either order")
        << Dispatch(set("SN-MDS1", "分调度集.0", "对端SN码", "x")) << QStringLiteral("SN-MDSSUB1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"MDS1的分调度集中没有MDSSUB1的SN码(提示：如果不是对应MDSSUB1的管理设备，该告警可忽略)"};
    QTest::newRow("console without number")
        << Dispatch(set("SN-DD1", "硬件配置.0.TEL0", "电话号码", "")) << QStringLiteral("SN-DD1") << QStringLiteral("SN-MDSSUB1") << false
        << QStringList{"设备DD1的电话号码为空"};
    // This row and the next one but one overwrite the same console entry. DD1 fails as soon as the
    // entry no longer holds its number, whereas DD2 still passes, so the two consoles are not
    // looked up in the same place.
    QTest::newRow("2B+D console looks in the console configuration")
        << Dispatch(set("SN-MDSSUB1", "调度台配置.0", "调度台号码", "2999")) << QStringLiteral("SN-MDSSUB1") << QStringLiteral("SN-DD1") << false
        << QStringList{"MDSSUB1调度台配置/硬件配置中没有配置对应调度台DD1的号码/用户号码(提示:若与两设备无联系，可忽略该告警！"};
    QTest::newRow("other console looks in the port user numbers")
        << Dispatch(set("SN-MDSSUB1", "调度台配置.0", "调度台号码", "2002")) << QStringLiteral("SN-DD2") << QStringLiteral("SN-MDSSUB1") << true << QStringList();
    // No fault is injected: the plain dispatch network already fails this pair, because DD1's
    // number is not found in the configuration of MDS1.
    QTest::newRow("console against the main system")
        << Dispatch() << QStringLiteral("SN-DD1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"MDS1调度台配置/硬件配置中没有配置对应调度台号码/用户号码"};
    QTest::newRow("mobile direction main and core") << Dispatch() << QStringLiteral("SN-MDS1") << QStringLiteral("SN-EPC1") << true << QStringList();
    QTest::newRow("mobile direction missing on the second device")
        << Dispatch(set("SN-MDS1", "局向配置.移动局向.0", "对端SN码", "x")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"MDS1 局向配置信息中不含对端设备 EPC1的SN码：SN-EPC1(提示：若无关联可忽略-4)"};
    // An association needs different roles at its two ends, so making EPC1 a server as well as
    // MDS1 must raise the alarm.
    QTest::newRow("both ends server")
        << Dispatch(set("SN-EPC1", "局向配置.0", "偶联的应用属性", "服务端")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"EPC1.局向配置.0 和 MDS1.局向配置.0 偶联的应用属性不匹配"};
    QTest::newRow("local port differs from peer port")
        << Dispatch(set("SN-EPC1", "局向配置.0", "本端SCTP端口号", "9")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"EPC1.局向配置 和 MDS1.局向配置 本端/对端地址不相符"};
    // The local point of one side is compared with the peer point of the other: EPC1 now says 9
    // while MDS1 expects 1001, and the alarm prints both values.
    QTest::newRow("signalling point")
        << Dispatch(set("SN-EPC1", "局向配置.0", "本端信令点", "9")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"EPC1.局向配置本端信令点-9 和 MDS1.局向配置 对端信令点-1001不相符"};
    // Entries 0 to 9 point to a serial that matches no device and entry 10 alone points to MDS1,
    // so the alarm must name 10 and not 1 or 0. This edit gives entry 10 just a serial and a
    // protocol, yet one alarm is expected: the differing protocol, SUA against M3UA, ends the
    // comparison before ports and points are looked at.
    QTest::newRow("direction entry 10 among 0 to 10")
        << Dispatch([](TestNetwork &net) {
               for (int i = 1; i <= 10; ++i)
                   net.Set("SN-EPC1", QStringLiteral("局向配置.%1").arg(i), "对端SN码", "SN-NONE");
               net.Set("SN-EPC1", "局向配置.0", "对端SN码", "SN-NONE");
               net.Set("SN-EPC1", "局向配置.10", "对端SN码", "SN-MDS1");
               net.Set("SN-EPC1", "局向配置.10", "SCTP承载协议类型", "SUA");
           })
        << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1") << false
        << QStringList{"EPC1.局向配置.10-协议SUA 和 MDS1.局向配置.0-协议M3UA SCTP承载协议类型不一致"};
    // The same id may be passed twice. The pair is then judged like two cores, and fails because
    // EPC1 lists no direction to itself.
    QTest::newRow("core with itself") << Mobile() << QStringLiteral("SN-EPC1") << QStringLiteral("SN-EPC1") << false
                                      << QStringList{"EPC1 局向配置信息中不含对端设备 EPC1的SN码：SN-EPC1(提示：若无关联可忽略-3)"};

    QTest::newRow("main systems agree") << Mains() << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << true << QStringList();
    // MDS1 receives on 0, 1, 2 while MDS2 now sends on 5, 1, 5, so links 0 and 2 are reported and
    // link 1 is not. The comparison goes on after the first difference, and the NO.1 direction is
    // still checked after NO.7 has failed, which yields the third alarm.
    QTest::newRow("SLC lists differ at 0 and 2")
        << Mains([](TestNetwork &net) {
               net.Set("SN-MDS2", "局向配置.NO7局向.0.信令链路.0", "信令链路编码发送SLC", "5");
               net.Set("SN-MDS2", "局向配置.NO7局向.0.信令链路.2", "信令链路编码发送SLC", "5");
               net.Set("SN-MDS1", "局向配置.NO1局向.0", "业务类型", "2");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << false
        << QStringList{"device_05_mds.局向配置.NO7局向.0.信令链路.0:信令链路编码接收SLC 和device_05_mds.局向配置.NO7局向.0.信令链路.0:信令链路编码发送SLC  不一致",
                       "device_05_mds.局向配置.NO7局向.0.信令链路.2:信令链路编码接收SLC 和device_05_mds.局向配置.NO7局向.0.信令链路.2:信令链路编码发送SLC  不一致",
                       "MDS1.局向配置.NO1.0-业务类型 和 MDS2.局向配置.NO1.0-业务类型 不一致"};
    // With 3 circuits against 4, one alarm about the count is expected, written with * in place of
    // an index, and no alarm for single circuits.
    QTest::newRow("CIC counts differ")
        << Mains([](TestNetwork &net) {
               net.Set("SN-MDS2", "局向配置.NO7局向.0.用户话路.3", "CIC值", "13");
               net.Remove("SN-MDS1", "局向配置.NO1局向");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << false
        << QStringList{"device_05_mds.局向配置.NO7局向.0.用户话路.*:CIC值 和 device_05_mds.局向配置.NO7局向.0.用户话路.*:CIC值 用户话路数目 不一致",
                       "MDS1 局向配置-NO1局向中不含对端设备 MDS2的SN码：SN-MDS2"};
    // The one row where a true verdict comes with an alarm: a missing NO.7 direction is reported,
    // but an agreeing NO.1 direction still makes the pair consistent. Although both sides lack
    // NO.7, only the first device is named.
    QTest::newRow("only NO.1 directions")
        << Mains([](TestNetwork &net) {
               net.Remove("SN-MDS1", "局向配置.NO7局向");
               net.Remove("SN-MDS2", "局向配置.NO7局向");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << true
        << QStringList{"MDS1 局向配置(NO7局向)信息中不含对端设备 MDS2的SN码：SN-MDS2 (提示：如NO1局向中各参数匹配，则该告警可忽略)"};
    // MDS1's OPC becomes 9 while MDS2's DPC is still 1. The NO.1 direction is missing on the
    // second device only, and the alarm names that device as the one lacking the entry.
    QTest::newRow("opc against dpc")
        << Mains([](TestNetwork &net) {
               net.Set("SN-MDS1", "局向配置.NO7局向.0", "源信令点编码OPC", "9");
               net.Remove("SN-MDS2", "局向配置.NO1局向");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << false
        << QStringList{"MDS1.局向配置.NO7.0-源信令点编码OPC 和 MDS2.局向配置.NO7.0-目的信令点编码DPC 不一致",
                       "MDS2 局向配置-NO1局向中不含对端设备 MDS1的SN码：SN-MDS1"};

    // Like the direction row with entry 13: the camera's entry follows two foreign ones and
    // several gaps, and its address and mask have to be read from that same entry 12.
    QTest::newRow("camera registered in entry 12 of 1, 3 and 12")
        << Epon([](TestNetwork &net) {
               net.Remove("SN-NET1", "添加监控.0");
               net.Set("SN-NET1", "添加监控.1", "监控SN码", "SN-X");
               net.Set("SN-NET1", "添加监控.3", "监控SN码", "SN-Y");
               net.Set("SN-NET1", "添加监控.12", "监控SN码", "SN-CAM1");
               net.Set("SN-NET1", "添加监控.12", "IP地址", "10.2.0.11");
               net.Set("SN-NET1", "添加监控.12", "子网掩码", "255.255.255.0");
           })
        << QStringLiteral("SN-NET1") << QStringLiteral("SN-CAM1") << true << QStringList();
    QTest::newRow("camera mask differs")
        << Epon(set("SN-NET1", "添加监控.0", "子网掩码", "255.255.0.0")) << QStringLiteral("SN-CAM1") << QStringLiteral("SN-NET1") << false
        << QStringList{"设备CAM1的ip/子网掩码 与NET1中的ip/子网掩码 不匹配(提示：若该设备已经在其它监控服务器中注册，则可忽略该告警)"};
    QTest::newRow("camera not registered")
        << Epon(set("SN-NET1", "添加监控.1", "监控SN码", "x")) << QStringLiteral("SN-CAM2") << QStringLiteral("SN-NET1") << false
        << QStringList{"设备CAM2的SN码在NET1中的 添加监控 中不存在(提示：若该设备已经在其它监控服务器中注册，则可忽略该告警)"};
    QTest::newRow("pad with wrong GK address")
        << Ip(set("SN-PAD1", "GK参数设置", "GK地址", "1.1.1.1")) << QStringLiteral("SN-V1") << QStringLiteral("SN-PAD1") << false
        << QStringList{"设备:PAD1的GK参数配置中的GK地址与设备:V1 ip地址不一致(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"};
    // The GK address may equal the address of another port of the server; it is not tied to the
    // first one.
    QTest::newRow("pad GK address on the second port") << Ip(set("SN-PAD1", "GK参数设置", "GK地址", "192.168.2.21"))
                                                       << QStringLiteral("SN-PAD1") << QStringLiteral("SN-V1") << true << QStringList();
    // Registration and login are checked independently. Without an entry for the pad's serial both
    // alarms appear, while the next row keeps the entry, changes the password and gets only the
    // second.
    QTest::newRow("pad not registered")
        << Ip(set("SN-V1", "添加会场.0", "会场SN码", "x")) << QStringLiteral("SN-PAD1") << QStringLiteral("SN-V1") << false
        << QStringList{"设备PAD1的SN码在V1中的 添加会场 中不存在(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)",
                       "设备PAD1的认证用户名/认证密码与V1中的呼叫地址/注册密码不匹配(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"};
    QTest::newRow("pad password differs")
        << Ip(set("SN-V1", "添加会场.0", "注册密码", "x")) << QStringLiteral("SN-PAD1") << QStringLiteral("SN-V1") << false
        << QStringList{"设备PAD1的认证用户名/认证密码与V1中的呼叫地址/注册密码不匹配(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)"};
    // A device name may itself contain %2. If the message were filled by chained arg() calls, a
    // later call would replace the %2 inside the name already inserted, so the expected text keeps
    // CIR%2 intact in both places. IMSI 7 is unlisted and the ISDN is listed, which leaves one
    // alarm.
    QTest::newRow("device name with a placeholder")
        << Mobile([](TestNetwork &net) {
               net.AddDevice("terminal_01_cir", "CIR%2", "SN-CIRX");
               net.Set("SN-CIRX", "号码设置.CIR号码", "用户IMSI号", "7");
               net.Set("SN-CIRX", "号码设置.CIR号码", "用户ISDN号", "13900000001");
           })
        << QStringLiteral("SN-CIRX") << QStringLiteral("SN-EPC1") << false
        << QStringList{"设备CIR%2的用户IMSI号 - 设备EPC1的用户IMSI不匹配!！(提示：通讯路径上如有与设备CIR%2匹配的中心管理设备则可忽略告警)"};
}

// The verdict is compared first because that call also produces the alarms. QCOMPARE leaves the
// function on failure, so a wrong verdict hides any difference in the texts.
void tst_ParamJudge::judge()
{
    QFETCH(Edit, build);
    QFETCH(QString, snA);
    QFETCH(QString, snB);
    QFETCH(bool, result);
    QFETCH(QStringList, alarms);
    QCOMPARE(JudgeIn(build, snA, snB), result);
    QCOMPARE(CheckHarness::AlarmTexts(), alarms);
}

// Covers what the texts cannot show: the level of an alarm and the devices attached to it. The
// order of the two names is part of the expectation, and it does not always follow the order in
// the message.
void tst_ParamJudge::alarmLevelsAndDevices_data()
{
    QTest::addColumn<Edit>("build");
    QTest::addColumn<QString>("snA");
    QTest::addColumn<QString>("snB");
    QTest::addColumn<QStringList>("alarms");

    auto set = [](const QString &sn, const QString &node, const QString &param, const QString &value) {
        return Edit([=](TestNetwork &net) { net.Set(sn, node, param, value); });
    };

    QTest::newRow("radio numbers not listed")
        << Mobile([](TestNetwork &net) {
               net.Set("SN-CIR1", "号码设置.CIR号码", "用户IMSI号", "9");
               net.Set("SN-CIR1", "号码设置.CIR号码", "用户ISDN号", "9");
           })
        << QStringLiteral("SN-EPC1") << QStringLiteral("SN-CIR1") << QStringList{"10001 CIR1 EPC1", "10001 CIR1 EPC1"};
    // The alarm concerns a single device, so its second place is empty and shown as a dash.
    QTest::newRow("radio without numbers")
        << Mobile(set("SN-CIR1", "号码设置.CIR号码", "用户ISDN号", "")) << QStringLiteral("SN-CIR1") << QStringLiteral("SN-EPC1")
        << QStringList{"10001 CIR1 -"};
    QTest::newRow("sub system missing in the main set")
        << Dispatch(set("SN-MDS1", "分调度集.0", "对端SN码", "x")) << QStringLiteral("SN-MDSSUB1") << QStringLiteral("SN-MDS1")
        << QStringList{"10002 MDS1 MDSSUB1"};
    QTest::newRow("console without number")
        << Dispatch(set("SN-DD1", "硬件配置.0.TEL0", "电话号码", "")) << QStringLiteral("SN-MDSSUB1") << QStringLiteral("SN-DD1")
        << QStringList{"10001 DD1 -"};
    QTest::newRow("console number not configured")
        << Dispatch() << QStringLiteral("SN-DD1") << QStringLiteral("SN-MDS1") << QStringList{"10001 MDS1 -"};
    QTest::newRow("GSM-R not in the base station set")
        << Mobile(set("SN-LTE1", "基站集.0", "基站SN码", "SN-X")) << QStringLiteral("SN-GSM1") << QStringLiteral("SN-LTE1")
        << QStringList{"10001 GSM1 LTE1"};
    // The two alarms carry different levels and opposite device orders: the cause starts with
    // EPC1, whose list is incomplete, and the summary with LTE1.
    QTest::newRow("core lists no link to the base station")
        << Mobile(set("SN-EPC1", "BSC链路.0", "对端SN码", "SN-X")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-LTE1")
        << QStringList{"10001 EPC1 LTE1", "10002 LTE1 EPC1"};
    QTest::newRow("swapped SCTP ports")
        << Mobile(set("SN-LTE1", "局向配置.0", "本端SCTP端口号", "1")) << QStringLiteral("SN-LTE1") << QStringLiteral("SN-EPC1")
        << QStringList{"10001 LTE1 EPC1", "10002 LTE1 EPC1"};
    // The devices follow the argument order, EPC1 then MDS1, although the message for this fault
    // begins with MDS1.
    QTest::newRow("mobile direction missing on the second device")
        << Dispatch(set("SN-MDS1", "局向配置.移动局向.0", "对端SN码", "x")) << QStringLiteral("SN-EPC1") << QStringLiteral("SN-MDS1")
        << QStringList{"10001 EPC1 MDS1"};
    // A differing NO.7 link has level 10003 and a differing NO.1 parameter 10001. The next two
    // rows add the missing directions: 10004 for NO.1 and 10001 for NO.7.
    QTest::newRow("NO.7 element and NO.1 parameter")
        << Mains([](TestNetwork &net) {
               net.Set("SN-MDS2", "局向配置.NO7局向.0.信令链路.0", "信令链路编码发送SLC", "5");
               net.Set("SN-MDS1", "局向配置.NO1局向.0", "业务类型", "2");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << QStringList{"10003 MDS1 MDS2", "10001 MDS1 MDS2"};
    QTest::newRow("NO.7 point and NO.1 missing on the second device")
        << Mains([](TestNetwork &net) {
               net.Set("SN-MDS1", "局向配置.NO7局向.0", "源信令点编码OPC", "9");
               net.Remove("SN-MDS2", "局向配置.NO1局向");
           })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << QStringList{"10003 MDS1 MDS2", "10004 MDS1 MDS2"};
    QTest::newRow("NO.7 missing, NO.1 agrees")
        << Mains([](TestNetwork &net) { net.Remove("SN-MDS1", "局向配置.NO7局向"); })
        << QStringLiteral("SN-MDS1") << QStringLiteral("SN-MDS2") << QStringList{"10001 MDS1 MDS2"};
    QTest::newRow("camera not registered")
        << Epon(set("SN-NET1", "添加监控.1", "监控SN码", "x")) << QStringLiteral("SN-NET1") << QStringLiteral("SN-CAM2")
        << QStringList{"10001 CAM2 NET1"};
    QTest::newRow("pad not registered")
        << Ip(set("SN-V1", "添加会场.0", "会场SN码", "x")) << QStringLiteral("SN-V1") << QStringLiteral("SN-PAD1")
        << QStringList{"10001 PAD1 V1", "10001 PAD1 V1"};
}

void tst_ParamJudge::alarmLevelsAndDevices()
{
    QFETCH(Edit, build);
    QFETCH(QString, snA);
    QFETCH(QString, snB);
    QFETCH(QStringList, alarms);
    QCOMPARE(JudgeAlarmDevices(build, snA, snB), alarms);
}

// CIR1 is given an empty number on purpose: against a known core this raises an alarm, so silence
// here proves that an unknown id on either side ends the judgement early with true. The test does
// not clear the alarms itself and relies on cleanup() having emptied them.
void tst_ParamJudge::unknownDeviceIsConsistent()
{
    TestNetwork net;
    CheckNetworks::AddMobileCore(net);
    net.Set(QStringLiteral("SN-CIR1"), QStringLiteral("号码设置.CIR号码"), QStringLiteral("用户ISDN号"), QString());
    DetachedNetwork detached(net);
    QVERIFY(ParamJudge::GetInstance()->Judge(detached.Id(QStringLiteral("SN-CIR1")), 999));
    QVERIFY(ParamJudge::GetInstance()->Judge(0, detached.Id(QStringLiteral("SN-EPC1"))));
    QVERIFY(!ParamJudge::GetInstance()->FindDevice(999));
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList());
}

// Judge remembers pad user names between calls, so the order of the calls below matters. V2
// registers PAD1 with the same call address and password as the pad uses, which lets PAD1 pass
// against two servers.
void tst_ParamJudge::authNamesKeepOneEntryPerPad()
{
    TestNetwork net;
    CheckNetworks::AddIpNetwork(net);
    net.AddDevice(QStringLiteral("server_03_video"), QStringLiteral("V2"), QStringLiteral("SN-V2"));
    net.Set(QStringLiteral("SN-V2"), QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), QStringLiteral("192.168.2.20"));
    net.Set(QStringLiteral("SN-V2"), QStringLiteral("添加会场.0"), QStringLiteral("会场SN码"), QStringLiteral("SN-PAD1"));
    net.Set(QStringLiteral("SN-V2"), QStringLiteral("添加会场.0"), QStringLiteral("呼叫地址"), QStringLiteral("8001"));
    net.Set(QStringLiteral("SN-V2"), QStringLiteral("添加会场.0"), QStringLiteral("注册密码"), QStringLiteral("pw8001"));
    DetachedNetwork detached(net);
    ParamJudge *judge = ParamJudge::GetInstance();
    const int pad1 = detached.Id(QStringLiteral("SN-PAD1"));
    QVERIFY(judge->Judge(pad1, detached.Id(QStringLiteral("SN-V1"))));
    QVERIFY(judge->Judge(pad1, detached.Id(QStringLiteral("SN-V2"))));
    QVERIFY(judge->Judge(detached.Id(QStringLiteral("SN-PAD2")), detached.Id(QStringLiteral("SN-V1"))));
    // Three judgements leave two entries: judging PAD1 a second time neither adds an entry nor
    // counts as a duplicate of itself.
    QCOMPARE(judge->AuthNames().size(), 2);
    QCOMPARE(CheckHarness::AlarmTexts(), QStringList());

    // Changes the parameter in the detached device directly, since that is what Judge looks at
    // from here on. This path starts with the device type, unlike the paths given to
    // TestNetwork::Set.
    detached.Item(QStringLiteral("SN-PAD2"))->Record().paramRoot->SetParamByPath(
        QStringLiteral("terminal_05_pad.GK参数设置"), QStringLiteral("认证用户名"), QStringLiteral("8001"));
    QVERIFY(!judge->Judge(detached.Id(QStringLiteral("SN-PAD2")), detached.Id(QStringLiteral("SN-V1"))));
    // PAD1 already holds 8001, so PAD2 is refused. The text is searched for rather than compared
    // with the whole list, because the changed name can raise further alarms against V1. The
    // refused name must not add an entry, so the size stays at 2.
    QVERIFY(CheckHarness::AlarmTexts().contains(QStringLiteral("设备:PAD2认证用户名重复")));
    QCOMPARE(judge->AuthNames().size(), 2);
}

void tst_ParamJudge::ipToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    // The result is in network byte order: in memory its bytes read 1, 2, 3, 4 on any host.
    // Building the expected value with qToBigEndian keeps the row independent of the machine's
    // endianness.
    QTest::newRow("dotted") << QStringLiteral("1.2.3.4") << qToBigEndian<quint32>(0x01020304);
    // Parts are read in base 10 whatever their leading zeros: 010 gives 10 (0x0A), not the octal
    // 8, and 09, which is not valid octal, is accepted.
    QTest::newRow("leading zero is decimal") << QStringLiteral("09.1.1.010") << qToBigEndian<quint32>(0x0901010A);
    QTest::newRow("all zero") << QStringLiteral("0.0.0.0") << quint32(0);
    QTest::newRow("part above 255") << QStringLiteral("1.2.3.256") << quint32(0xFFFFFFFF);
    QTest::newRow("three parts") << QStringLiteral("1.2.3") << quint32(0xFFFFFFFF);
    QTest::newRow("hexadecimal") << QStringLiteral("0x1.2.3.4") << quint32(0xFFFFFFFF);
    // Qt also treats digits of other scripts as digits, so this row demands that only ASCII ones
    // are accepted.
    QTest::newRow("full-width digit") << QString::fromUtf8("１.2.3.4") << quint32(0xFFFFFFFF);
    QTest::newRow("empty") << QString() << quint32(0xFFFFFFFF);
}

void tst_ParamJudge::ipToNumber()
{
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QCOMPARE(ParamJudge::IpToNumber(text), value);
}

// Supplies main() with an application object and runs the slots. The moc output has to be included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ParamJudge)
#include "tst_paramjudge.moc"
