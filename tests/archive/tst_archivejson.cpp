/*
 * Checks how DataOperate turns its four lists into archive JSON and back, and how it names and
 * guards archive files. The lists live in a singleton, so init empties them before each test and
 * FillLists puts in known content where a test needs it. Describe flattens all four into one line,
 * which lets a single comparison cover the whole state. The parse tests fill the lists first, so
 * an emptied list is the parser's work and not just the starting state.
 */
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/StringFile.h"
#include "tests/support/TestWorkDir.h"

#include <QFileInfo>
#include <QtTest>

#include <memory>

using namespace tessaran;

class ArchiveJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buildsCompactSortedJson();
    void buildsEmptyArchive();
    void parsesArchiveJson_data();
    void parsesArchiveJson();
    void emptyTextKeepsLists();
    void roundTripsThroughArchiveFile();
    void refusesNamesOutsideTheFolder();
    void configFileExists();

private:
    static void FillLists();
    static QString Describe();
    std::unique_ptr<TestWorkDir> m_work;
};

void ArchiveJsonTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
}

// The home maps stay empty to cover an empty array. The id 9 is there to show that it isn't
// archived: after parsing it comes back as -1.
void ArchiveJsonTest::FillLists()
{
    DataOperate *data = DataOperate::GetInstance();
    data->SceneDeviceTexts() = QStringList{QStringLiteral("{\"loc\":1}")};
    data->MapConnectionTexts() = QStringList{QStringLiteral("c1"), QString::fromUtf8("连线")};
    data->HomeMapTexts() = QStringList();
    DeviceRecord device;
    device.id = 9;
    device.device_type = QStringLiteral("device_01_lte");
    device.device_name = QString::fromUtf8("基站");
    device.device_SNcode = QStringLiteral("SN1");
    device.pos_x = 10;
    device.pos_y = -20;
    device.paramdata = QStringLiteral("{\"a\":1}");
    data->Configs() = QList<DeviceRecord>{device};
}

// Lists as one line: devices | connects | maps | configs.
QString ArchiveJsonTest::Describe()
{
    DataOperate *data = DataOperate::GetInstance();
    QStringList configs;
    // The first arg fills %1, the call with three texts fills %2 to %4, and the rest follow in
    // order.
    for (const DeviceRecord &d : data->Configs())
        configs << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                       .arg(d.id)
                       .arg(d.device_type, d.device_name, d.device_SNcode)
                       .arg(d.pos_x)
                       .arg(d.pos_y)
                       .arg(d.paramdata);
    // Four empty lists give " |  |  | ", just the three separators. A list with one empty text
    // looks the same as an empty list.
    return QStringList{data->SceneDeviceTexts().join(QLatin1Char(';')),
                       data->MapConnectionTexts().join(QLatin1Char(';')),
                       data->HomeMapTexts().join(QLatin1Char(';')), configs.join(QLatin1Char(';'))}
        .join(QStringLiteral(" | "));
}

// Also called directly by the round trip, to drop the lists between writing and reading.
void ArchiveJsonTest::init()
{
    DataOperate *data = DataOperate::GetInstance();
    data->SceneDeviceTexts().clear();
    data->MapConnectionTexts().clear();
    data->HomeMapTexts().clear();
    data->Configs().clear();
}

void ArchiveJsonTest::buildsCompactSortedJson()
{
    FillLists();
    // QJsonObject keeps its keys sorted, hence "configs" first and "posY" last. The parameters are
    // stored as a text and not as a nested object, so their quotes are escaped. The record's id
    // doesn't appear.
    QCOMPARE(DataOperate::GetInstance()->BuildArchiveJson(),
             QString::fromUtf8("{\"configs\":[{\"deviceName\":\"基站\",\"deviceSNcode\":\"SN1\","
                               "\"deviceType\":\"device_01_lte\",\"paramData\":\"{\\\"a\\\":1}\","
                               "\"posX\":10,\"posY\":-20}],\"connects\":[\"c1\",\"连线\"],"
                               "\"devices\":[\"{\\\"loc\\\":1}\"],\"maps\":[]}"));
}

void ArchiveJsonTest::buildsEmptyArchive()
{
    // Empty lists are still written as empty arrays; no key is left out.
    QCOMPARE(DataOperate::GetInstance()->BuildArchiveJson(),
             QStringLiteral("{\"configs\":[],\"connects\":[],\"devices\":[],\"maps\":[]}"));
}

void ArchiveJsonTest::parsesArchiveJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("lists");
    // A complete archive: two devices are joined by ";", and the record's id is -1 because the
    // JSON holds none.
    QTest::newRow("whole numbers")
        << QStringLiteral("{\"configs\":[{\"deviceName\":\"n\",\"deviceSNcode\":\"s\","
                          "\"deviceType\":\"t\",\"paramData\":\"p\",\"posX\":12,\"posY\":-3}],"
                          "\"connects\":[\"c\"],\"devices\":[\"d1\",\"d2\"],\"maps\":[\"m\"]}")
        << QStringLiteral("d1;d2 | c | m | -1,t,n,s,12,-3,p");
    // 12.5 becomes 0 and is not cut to 12, while the valid posY beside it is kept. Absent members
    // give empty texts and lists.
    QTest::newRow("fraction gives 0") << QStringLiteral("{\"configs\":[{\"posX\":12.5,\"posY\":7}]}")
                                      << QStringLiteral(" |  |  | -1,,,,0,7,");
    // The number is 2 to the power of 32, which doesn't fit a 32-bit int; it becomes 0 instead of
    // wrapping.
    QTest::newRow("too large gives 0") << QStringLiteral("{\"configs\":[{\"posX\":4294967296}]}")
                                       << QStringLiteral(" |  |  | -1,,,,0,0,");
    QTest::newRow("text number gives 0") << QStringLiteral("{\"configs\":[{\"posX\":\"5\"}]}")
                                         << QStringLiteral(" |  |  | -1,,,,0,0,");
    // Elements that are no text turn into empty ones but keep their place: three elements in,
    // three out, joined as ";x;".
    QTest::newRow("non-string elements") << QStringLiteral("{\"devices\":[5,\"x\",null]}")
                                         << QStringLiteral(";x; |  |  | ");
    QTest::newRow("not JSON empties") << QStringLiteral("{broken") << QStringLiteral(" |  |  | ");
    QTest::newRow("array root empties") << QStringLiteral("[1,2]") << QStringLiteral(" |  |  | ");
    // One member of the wrong type discards everything, even the valid "devices" beside it. An
    // absent member does no such harm.
    QTest::newRow("member of the wrong type empties")
        << QStringLiteral("{\"configs\":5,\"devices\":[\"d\"]}") << QStringLiteral(" |  |  | ");
    // The same holds one level down: the 7 also discards the valid first record and the maps.
    QTest::newRow("config element not an object empties")
        << QStringLiteral("{\"configs\":[{},7],\"maps\":[\"m\"]}") << QStringLiteral(" |  |  | ");
    // What follows the zero character is ignored, so the garbage doesn't make the JSON invalid.
    QTest::newRow("zero character ends the text")
        << QStringLiteral("{\"maps\":[\"m\"]}") + QChar(0) + QStringLiteral("garbage")
        << QStringLiteral(" |  | m | ");
}

void ArchiveJsonTest::parsesArchiveJson()
{
    QFETCH(QString, json);
    QFETCH(QString, lists);
    FillLists();
    DataOperate::GetInstance()->ParseArchiveJson(json);
    QCOMPARE(Describe(), lists);
}

// An empty text means no change, unlike broken JSON, which empties the lists.
void ArchiveJsonTest::emptyTextKeepsLists()
{
    FillLists();
    const QString before = Describe();
    DataOperate::GetInstance()->ParseArchiveJson(QString());
    QCOMPARE(Describe(), before);
}

void ArchiveJsonTest::roundTripsThroughArchiveFile()
{
    QVERIFY(QDir().mkpath(QStringLiteral("ConfigDatas")));
    DataOperate *data = DataOperate::GetInstance();
    FillLists();
    // Written under the full name "abc.qzt" but read back below as "abc": reading adds the
    // extension itself.
    QVERIFY(data->WriteArchiveFile(QStringLiteral("abc.qzt"), MakeArchiveText(data->BuildArchiveJson())));
    QVERIFY(QFileInfo::exists(QStringLiteral("./ConfigDatas/abc.qzt")));
    // Empties the lists, so what Describe shows at the end can only come from the file.
    init();
    QString json;
    QCOMPARE(CheckArchiveText(data->ReadArchiveFile(QStringLiteral("abc")), &json), ArchiveCheck::Valid);
    data->ParseArchiveJson(json);
    // Everything returns as filled except the id, which was 9 and is now -1.
    QCOMPARE(Describe(), QString::fromUtf8("{\"loc\":1} | c1;连线 |  | -1,device_01_lte,基站,SN1,10,-20,{\"a\":1}"));
}

void ArchiveJsonTest::refusesNamesOutsideTheFolder()
{
    QVERIFY(QDir().mkpath(QStringLiteral("ConfigDatas")));
    // The file really exists one level above the archive folder, so an empty result below means
    // the name was refused and not that nothing was found.
    QVERIFY(WriteStringFile(QStringLiteral("./"), QStringLiteral("outside.qzt"), QStringLiteral("x")));
    DataOperate *data = DataOperate::GetInstance();
    QVERIFY(!data->WriteArchiveFile(QStringLiteral("../evil.qzt"), QStringLiteral("x")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("./evil.qzt")));
    QCOMPARE(data->ReadArchiveFile(QStringLiteral("../outside")), QString());
    // The backslash form is refused too, on platforms where it is no path separator as well.
    QCOMPARE(data->ReadArchiveFile(QStringLiteral("..\\outside")), QString());
}

void ArchiveJsonTest::configFileExists()
{
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/a.qzt"), QByteArray("x")));
    QVERIFY(QDir().mkpath(QStringLiteral("ConfigDatas/Temp")));
    DataOperate *data = DataOperate::GetInstance();
    QVERIFY(data->ConfigFileExists(QStringLiteral("a.qzt")));
    QVERIFY(!data->ConfigFileExists(QStringLiteral("b.qzt")));
    // "Temp" exists in the folder but is a directory, and only files count.
    QVERIFY(!data->ConfigFileExists(QStringLiteral("Temp")));
}

QTEST_MAIN(ArchiveJsonTest)
#include "tst_archivejson.moc"
