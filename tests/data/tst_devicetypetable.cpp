/*
 * Checks the table that links device type keys to display names and kinds, together with the brush
 * and theme colour lists. Data rows feed the lookup functions with keys that are exact, embedded
 * in other text, wrongly capitalised, empty or unknown. Two styles of matching are kept apart:
 * kind lookups accept a key contained in a longer text, while IsExactTypeKey demands equality. A
 * loop over all pairs of rows guards the condition that makes lookups by containment unambiguous.
 * The tests share no state and can run in any order.
 */
#include "tessaran/data/DeviceTypeTable.h"

#include <QtTest>

using namespace tessaran;

class DeviceTypeTableTest : public QObject
{
    Q_OBJECT

private slots:
    void kindTest_data();
    void kindTest();
    void firstKindRow_data();
    void firstKindRow();
    void mainEquipment_data();
    void mainEquipment();
    void exactTypeKey_data();
    void exactTypeKey();
    void displayTextRow_data();
    void displayTextRow();
    void keysAndNamesDoNotContainEachOther();
    void lineBrushes();
    void themeColors_data();
    void themeColors();
};

void DeviceTypeTableTest::kindTest_data()
{
    QTest::addColumn<QString>("typeKey");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("matches");

    // The type text must contain the row's key, with case respected. "x_terminal_06_camwatch_2"
    // therefore matches, while "DEVICE_01_LTE" does not.
    QTest::newRow("camwatch is a surveillance camera") << "terminal_06_camwatch" << int(RowCamWatch) << true;
    QTest::newRow("camwatch is no smart camera") << "terminal_06_camwatch" << int(RowCamWeb) << false;
    QTest::newRow("text around the key") << "x_terminal_06_camwatch_2" << int(RowCamWatch) << true;
    QTest::newRow("capital letters") << "DEVICE_01_LTE" << int(RowLte) << false;
    QTest::newRow("empty key") << "" << int(RowLte) << false;
    // The number inside the key separates the two: "device_06_mdssub" does not contain
    // "device_05_mds".
    QTest::newRow("sub dispatch is not main dispatch") << "device_06_mdssub" << int(RowMds) << false;
    QTest::newRow("cab radio") << "terminal_01_cir" << int(RowCir) << true;
    // Rows -1 and DeviceTypeCount lie just outside the table and must give false without any
    // element being read.
    QTest::newRow("row below the table") << "device_01_lte" << -1 << false;
    QTest::newRow("row above the table") << "device_01_lte" << DeviceTypeCount << false;
}

void DeviceTypeTableTest::kindTest()
{
    QFETCH(QString, typeKey);
    QFETCH(int, row);
    QFETCH(bool, matches);
    QCOMPARE(IsDeviceKind(typeKey, row), matches);
}

void DeviceTypeTableTest::firstKindRow_data()
{
    QTest::addColumn<QString>("typeKey");
    QTest::addColumn<int>("row");

    // The result is the index of the row whose key occurs in the text, or -1. Callers have to test
    // for -1 before they index the table.
    QTest::newRow("lte") << "device_01_lte" << int(RowLte);
    QTest::newRow("video server") << "server_03_video" << int(RowVideoServer);
    QTest::newRow("prefixed router") << "abc_device_08_route_x" << int(RowRoute);
    QTest::newRow("capital letters are dropped") << "DEVICE_01_LTE" << -1;
    // An empty text contains no key. Searching the other way round, for the text inside the keys,
    // would match each row, since every string contains the empty one.
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown") << "sensor_01_temp" << -1;
}

void DeviceTypeTableTest::firstKindRow()
{
    QFETCH(QString, typeKey);
    QFETCH(int, row);
    QCOMPARE(DeviceKindRow(typeKey), row);
}

// Main equipment gets its boards and ports recorded and checked; terminals, servers and the
// plain network devices do not.
void DeviceTypeTableTest::mainEquipment_data()
{
    QTest::addColumn<QString>("typeKey");
    QTest::addColumn<bool>("main");

    QTest::newRow("main dispatch") << "device_05_mds" << true;
    QTest::newRow("sub dispatch") << "device_06_mdssub" << true;
    QTest::newRow("core network") << "device_02_epc" << true;
    QTest::newRow("base station") << "device_01_lte" << true;
    QTest::newRow("transmission") << "device_04_osn" << true;
    // A suffix does not change the answer, so numbered variants of a main device are main
    // equipment as well.
    QTest::newRow("numbered base station") << "device_01_lte_2" << true;
    QTest::newRow("switch") << "device_03_hub" << false;
    QTest::newRow("router") << "device_08_route" << false;
    QTest::newRow("gsm-r") << "device_09_gsm" << false;
    QTest::newRow("cab radio") << "terminal_01_cir" << false;
    QTest::newRow("console") << "terminal_02_dd" << false;
    QTest::newRow("video server") << "server_03_video" << false;
    QTest::newRow("empty") << "" << false;
}

void DeviceTypeTableTest::mainEquipment()
{
    QFETCH(QString, typeKey);
    QFETCH(bool, main);
    QCOMPARE(IsMainEquipment(typeKey), main);
}

void DeviceTypeTableTest::exactTypeKey_data()
{
    QTest::addColumn<QString>("typeKey");
    QTest::addColumn<bool>("exact");

    // The counterpart to the kind lookup: "terminal_04_onu_2" contains a valid key but is not
    // equal to one, so it is refused here.
    QTest::newRow("equal") << "terminal_04_onu" << true;
    QTest::newRow("longer") << "terminal_04_onu_2" << false;
    QTest::newRow("case") << "Terminal_04_onu" << false;
    QTest::newRow("empty") << "" << false;
}

void DeviceTypeTableTest::exactTypeKey()
{
    QFETCH(QString, typeKey);
    QFETCH(bool, exact);
    QCOMPARE(IsExactTypeKey(typeKey), exact);
}

void DeviceTypeTableTest::displayTextRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typeKey");

    // Several names share characters, such as the monitoring server and the surveillance camera,
    // so the whole name has to decide.
    QTest::newRow("monitoring server") << QString::fromUtf8("监控服务器") << "server_02_net";
    QTest::newRow("video server") << QString::fromUtf8("视频服务器") << "server_03_video";
    QTest::newRow("surveillance camera") << QString::fromUtf8("监控摄像头") << "terminal_06_camwatch";
    QTest::newRow("sub dispatch") << QString::fromUtf8("分调度系统") << "device_06_mdssub";
    // Blanks around the name must not prevent the match.
    QTest::newRow("button text around the name") << QString::fromUtf8(" 路由器 ") << "device_08_route";
}

void DeviceTypeTableTest::displayTextRow()
{
    QFETCH(QString, text);
    QFETCH(QString, typeKey);
    const int row = RowOfDisplayText(text);
    // Stops the test before a result of -1 could be used as an index in the next line.
    QVERIFY(row >= 0);
    QCOMPARE(DeviceTypeTable[row].typeKey, typeKey);
}

void DeviceTypeTableTest::keysAndNamesDoNotContainEachOther()
{
    // Both orders of each pair are visited, so containment is found in either direction. Equal
    // entries fail too, and so does an empty one. If one key contained another, the order of the
    // rows would decide which kind a device is.
    for (int a = 0; a < DeviceTypeCount; ++a) {
        for (int b = 0; b < DeviceTypeCount; ++b) {
            if (a == b)
                continue;
            QVERIFY2(!DeviceTypeTable[a].typeKey.contains(DeviceTypeTable[b].typeKey),
                     qPrintable(DeviceTypeTable[a].typeKey));
            QVERIFY2(!DeviceTypeTable[a].displayName.contains(DeviceTypeTable[b].displayName),
                     qPrintable(DeviceTypeTable[a].displayName));
        }
    }
}

void DeviceTypeTableTest::lineBrushes()
{
    QCOMPARE(LineBrushCount, 18);
    QCOMPARE(LineBrushes[0].color(), QColor(Qt::red));
    QCOMPARE(LineBrushes[5].color(), QColor(Qt::black));
    // Two indexes share one colour, so an index cannot be recovered from the colour of a line.
    QCOMPARE(LineBrushes[4].color(), LineBrushes[8].color());
    for (const QBrush &brush : LineBrushes)
        QCOMPARE(brush.style(), Qt::SolidPattern);
}

void DeviceTypeTableTest::themeColors_data()
{
    QTest::addColumn<int>("themeIndex");
    QTest::addColumn<QColor>("color");

    QTest::newRow("0") << 0 << QColor(Qt::black);
    QTest::newRow("1") << 1 << QColor(Qt::white);
    QTest::newRow("2") << 2 << QColor(Qt::yellow);
    QTest::newRow("3") << 3 << QColor(Qt::green);
    QTest::newRow("4") << 4 << QColor(Qt::gray);
    QTest::newRow("5") << 5 << QColor(Qt::lightGray);
    // Indexes outside the table are clamped to its ends: 6 and 1000 give the light gray of index
    // 5, and -1 gives the black of index 0.
    QTest::newRow("6 takes the last colour") << 6 << QColor(Qt::lightGray);
    QTest::newRow("far above") << 1000 << QColor(Qt::lightGray);
    QTest::newRow("negative takes the first") << -1 << QColor(Qt::black);
}

void DeviceTypeTableTest::themeColors()
{
    QFETCH(int, themeIndex);
    QFETCH(QColor, color);
    QCOMPARE(ThemeColor(themeIndex), color);
    // Only indexes inside the array may be compared with it directly; the clamped rows would read
    // past its ends.
    if (themeIndex >= 0 && themeIndex < ThemeColorCount)
        QCOMPARE(ThemeColors[themeIndex], color);
}

// No application object is created, so the code tested here must work without an event loop or
// widgets.
QTEST_APPLESS_MAIN(DeviceTypeTableTest)
#include "tst_devicetypetable.moc"
