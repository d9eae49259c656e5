/*
 * Tests CheckInstalledBoard, which compares the JSON text of one end point with the hardware
 * parameters stored for a device. Each data row starts from the network built by MainSystem, may
 * change it through an Edit, and lists the expected alarm texts in order. The check answers
 * through its ok argument and through the WarningInformationWidget singleton, so that list has to
 * be emptied between runs.
 */
#include "tessaran/data/DevicePortList.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/check/InstalledBoardCheck.h"
#include "tests/check/TestNetwork.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QtTest>

#include <functional>

using namespace tessaran;

using Edit = std::function<void(TestNetwork &)>;
// Lets an edit be used as a column type in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Edit)

namespace {

const QString Sn = QStringLiteral("SN-MDS9");

// A main dispatch system MDS9 with board "1" (SCU in slot 3, port FE1, port Uu1) and
// board "2" (LUU in slot 5).
void MainSystem(TestNetwork &net)
{
    net.AddDevice(QStringLiteral("device_05_mds"), QStringLiteral("MDS9"), Sn);
    net.Set(Sn, QStringLiteral("硬件配置.1"), QStringLiteral("板卡类型"), QStringLiteral("SCU"));
    net.Set(Sn, QStringLiteral("硬件配置.1"), QStringLiteral("物理槽位号"), QStringLiteral("3"));
    net.Set(Sn, QStringLiteral("硬件配置.1.FE1"), QString(), QString());
    net.Set(Sn, QStringLiteral("硬件配置.1.Uu1"), QString(), QString());
    net.Set(Sn, QStringLiteral("硬件配置.2"), QStringLiteral("板卡类型"), QStringLiteral("LUU"));
    net.Set(Sn, QStringLiteral("硬件配置.2"), QStringLiteral("物理槽位号"), QStringLiteral("5"));
}

// The three-argument arg() fills all markers in one pass, so a board type of "%1" stays as it is.
// Chained arg() calls would put the port name in its place.
QString EndPoint(const QString &board, int slot, const QString &port)
{
    return QStringLiteral("{\"BoardSlotNumber\":%1,\"BoradType\":\"%2\",\"DeviceName\":\"MDS9\","
                          "\"DeviceType\":\"device_05_mds\",\"PortName\":\"%3\",\"PortType\":\"FE\"}")
        .arg(QString::number(slot), board, port);
}

} // namespace

class tst_InstalledBoardCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void endPoint_data();
    void endPoint();
    void okIsNeverSet();
};

void tst_InstalledBoardCheck::cleanup()
{
    // QtTest calls this after every data row as well, so the alarms of one row can't be counted in
    // the next.
    WarningInformationWidget::GetInstance()->ClearWarnings();
}

void tst_InstalledBoardCheck::endPoint_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("endPoint");
    QTest::addColumn<QStringList>("alarms");

    const Edit none = [](TestNetwork &) {};
    QTest::newRow("board, type and port present") << none << EndPoint("SCU", 3, "FE1") << QStringList();
    // FE7 is as absent as Uu7 in the next row, but only the Uu name leads to an alarm.
    QTest::newRow("missing port without Uu") << none << EndPoint("SCU", 3, "FE7") << QStringList();
    QTest::newRow("missing Uu port") << none << EndPoint("SCU", 3, "Uu7")
                                     << QStringList{QStringLiteral("设备MDS9[ Uu7] 端口不存在 ")};
    QTest::newRow("board type differs")
        << none << EndPoint("LUU", 3, "FE1")
        << QStringList{QStringLiteral("设备MDS9 板卡类型[SCU]与前端安装板卡类型[LUU]不一致 ")};
    // Board 1 does have a Uu1, but in slot 3. Ports are looked up on the board of the given slot,
    // so the port is reported too, and the board type found is empty.
    QTest::newRow("no board in the slot")
        << none << EndPoint("SCU", 4, "Uu1")
        << QStringList{QStringLiteral("设备MDS9 缺少槽位号为4的板卡,请在设备菜单参数配置.硬件配置中添加相关硬件信息! "),
                       QStringLiteral("设备MDS9 板卡类型[]与前端安装板卡类型[SCU]不一致 "),
                       QStringLiteral("设备MDS9[ Uu1] 端口不存在 ")};
    // Board 2 is found at slot 0 because "x" reads as 0. It has no FE1, which raises nothing, as
    // with FE7 above.
    QTest::newRow("slot that is no number counts as 0")
        << Edit([](TestNetwork &net) { net.Set(Sn, QStringLiteral("硬件配置.2"), QStringLiteral("物理槽位号"), QStringLiteral("x")); })
        << EndPoint("LUU", 0, "FE1") << QStringList();
    // Boards 1 and 2 both claim slot 3. Board 1 is used, so its SCU is compared with LUU.
    QTest::newRow("two boards in one slot: first name wins")
        << Edit([](TestNetwork &net) { net.Set(Sn, QStringLiteral("硬件配置.2"), QStringLiteral("物理槽位号"), QStringLiteral("3")); })
        << EndPoint("LUU", 3, "FE1")
        << QStringList{QStringLiteral("设备MDS9 板卡类型[SCU]与前端安装板卡类型[LUU]不一致 ")};
    // The type read from the end point must reach the alarm text unchanged, even when it looks
    // like an arg() marker.
    QTest::newRow("installed board type holding a placeholder")
        << none << EndPoint("%1", 3, "FE1")
        << QStringList{QStringLiteral("设备MDS9 板卡类型[SCU]与前端安装板卡类型[%1]不一致 ")};
    // Unreadable text gives slot -1 and stops after the slot alarm, without the type and port
    // alarms that follow for slot 4.
    QTest::newRow("broken end point text")
        << none << QStringLiteral("{not json")
        << QStringList{QStringLiteral("设备MDS9 缺少槽位号为-1的板卡,请在设备菜单参数配置.硬件配置中添加相关硬件信息! ")};
}

void tst_InstalledBoardCheck::endPoint()
{
    QFETCH(Edit, edit);
    QFETCH(QString, endPoint);
    QFETCH(QStringList, alarms);
    TestNetwork net;
    MainSystem(net);
    // Runs after MainSystem so that it can overwrite its values, and before the detached copy is
    // built from the result.
    edit(net);
    DetachedNetwork detached(net);
    const GraphicsItemDevice *item = detached.Item(Sn);
    DevicePortList record;
    record.deviceId = item->Record().id;
    record.deviceType = item->Record().device_type;
    record.deviceName = item->Record().device_name;
    record.endPoints = QStringList(endPoint);
    record.deviceRecord.id = item->Record().id;
    record.deviceRecord.device_type = item->Record().device_type;
    record.deviceRecord.paramRoot = item->Record().paramRoot;

    // Has to start as true: the check lowers the flag on an alarm but doesn't raise it.
    bool ok = true;
    BoardCheckReset();
    CheckInstalledBoard(endPoint, ok, record);
    QCOMPARE(ok, alarms.isEmpty());
    QStringList texts;
    for (const AlarmRecord &alarm : WarningInformationWidget::GetInstance()->Warnings()) {
        texts.append(alarm.text);
        QCOMPARE(alarm.level, 10003);
        QCOMPARE(alarm.deviceAId, item->Record().id);
        QCOMPARE(alarm.deviceBId, 0);
        QCOMPARE(alarm.deviceAName, QStringLiteral("MDS9"));
    }
    QCOMPARE(texts, alarms);
}

// A matching end point leaves a false flag false, so a caller can pass one flag through several
// checks and keep an earlier failure.
void tst_InstalledBoardCheck::okIsNeverSet()
{
    TestNetwork net;
    MainSystem(net);
    DetachedNetwork detached(net);
    DevicePortList record;
    record.deviceType = QStringLiteral("device_05_mds");
    record.deviceName = QStringLiteral("MDS9");
    record.deviceRecord.paramRoot = detached.Item(Sn)->Record().paramRoot;
    bool ok = false;
    CheckInstalledBoard(EndPoint(QStringLiteral("SCU"), 3, QStringLiteral("FE1")), ok, record);
    QVERIFY(!ok);
    QCOMPARE(WarningInformationWidget::GetInstance()->WarningCount(), 0);
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_InstalledBoardCheck)
#include "tst_installedboardcheck.moc"
