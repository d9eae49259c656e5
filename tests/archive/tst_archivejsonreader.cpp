/*
 * Feeds JSON texts to ArchiveJsonReader and to QJsonDocument and compares the outcomes, so Qt's
 * parser is the measure of what the reader accepts, even where Qt is laxer than the JSON standard.
 * A table row carries a text and whether it counts as readable; ReadByDocument builds the expected
 * lists, and Describe turns both results into strings to compare. Two further tests read a large
 * generated archive twice with one reader and tell empty texts from null ones.
 */
#include "tessaran/archive/ArchiveJsonReader.h"
#include "tessaran/data/RecordJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tessaran;

namespace {

// The four lists in one text: texts of each list, then name, serial number, type,
// parameters and position of each config.
QString Describe(const ArchiveJsonReader::Lists &lists)
{
    // A config named N with serial S, type T and parameters P at 1,2 becomes N/S/T/P/1,2. Null and
    // empty texts look alike here, so emptyTextsAreNotNull tests them by themselves.
    QStringList parts{lists.devices.join(QLatin1Char('|')), lists.connects.join(QLatin1Char('|')),
                      lists.maps.join(QLatin1Char('|'))};
    for (const DeviceRecord &device : lists.configs) {
        parts << QStringLiteral("%1/%2/%3/%4/%5,%6")
                     .arg(device.device_name, device.device_SNcode, device.device_type, device.paramdata)
                     .arg(device.pos_x)
                     .arg(device.pos_y);
    }
    return parts.join(QStringLiteral(" ; "));
}

QStringList Texts(const QJsonValue &value)
{
    // A missing value gives an empty array and so no texts. An element that is no string keeps its
    // place as a null text: [1,"x"] gives two texts, null and x.
    QStringList texts;
    for (const QJsonValue &element : value.toArray())
        texts << element.toString();
    return texts;
}

// The lists as Qt's JSON document gives them; false when it refuses the text or the shape.
bool ReadByDocument(const QByteArray &json, ArchiveJsonReader::Lists *lists)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (const char *key : {"configs", "connects", "devices", "maps"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        // A missing list passes as empty, but one that is present must be an array; toArray alone
        // would turn null or a text into an empty list and hide the wrong shape.
        if (!value.isUndefined() && !value.isArray())
            return false;
    }
    lists->devices = Texts(object.value(QStringLiteral("devices")));
    lists->connects = Texts(object.value(QStringLiteral("connects")));
    lists->maps = Texts(object.value(QStringLiteral("maps")));
    for (const QJsonValue &element : object.value(QStringLiteral("configs")).toArray()) {
        // toObject on anything else gives an empty object, which would pass as a device without
        // values. The other lists are filled by now, so after a false return the lists must not be
        // used.
        if (!element.isObject())
            return false;
        lists->configs << DeviceConfigRecord(element.toObject());
    }
    return true;
}

} // namespace

// The archive reader against Qt's JSON document on the same texts: the same lists from every
// text the document reads, a refusal of every text it refuses.
class ArchiveJsonReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheDocument_data();
    void readsAsTheDocument();
    void readsAWrittenArchive();
    void emptyTextsAreNotNull();
};

void ArchiveJsonReaderTest::readsAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("white space everywhere") << QByteArray(" \r\n{ \"devices\" :\t[ \"a\" , \"b\" ] }\n") << true;
    QTest::newRow("escapes") << QByteArray(R"({"devices":["{\"sn\":\"A\\B\/C\"}\b\f\n\r\t"]})") << true;
    // The two surrogates form one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The escaped
    // zero is part of the text, so a reader that ends its text at a zero would lose it.
    QTest::newRow("unicode escapes and a pair")
        << QByteArray(R"({"maps":["\u673a\u623F \ud83d\ude00 \u0000"]})") << true;
    QTest::newRow("a lone surrogate") << QByteArray(R"({"maps":["\ud800x"]})") << true;
    QTest::newRow("raw control characters") << QByteArray("{\"maps\":[\"a\tb\x01\"]}") << true;
    QTest::newRow("UTF-8 text of every length") << QByteArray("{\"maps\":[\"é 机房 \xF0\x9F\x98\x80\"]}") << true;
    // Seven elements give seven texts, six of them null and the last x. The nested object has to
    // be skipped whole, with its inner brackets matched.
    QTest::newRow("elements that are no strings")
        << QByteArray(R"({"connects":[1,null,true,false,{"a":[1,{"b":"c"}]},[],"x"]})") << true;
    QTest::newRow("configs of every member kind")
        << QByteArray(R"({"configs":[{"deviceName":"交换机1","deviceSNcode":"S1","deviceType":"device_03_hub",)"
                      R"("paramData":"[{\"a\":1}]","posX":12,"posY":-7,"other":{"x":[1,2]}}]})")
        << true;
    // 2147483648 is one more than the largest 32-bit int, -2147483648 is the smallest. 1e2 and
    // 1.0E+1 are whole numbers in exponent form, 100 and 10.
    QTest::newRow("positions that are no whole 32-bit numbers")
        << QByteArray(R"({"configs":[{"posX":12.5,"posY":"3"},{"posX":2147483648,"posY":-2147483648},)"
                      R"({"posX":1e2,"posY":-0.0},{"posX":null,"posY":1.0E+1}]})")
        << true;
    QTest::newRow("config texts of another type")
        << QByteArray(R"({"configs":[{"deviceName":5,"deviceSNcode":null,"paramData":["x"]}]})") << true;
    // The escapes stand for i and X, so the names are devices and posX once decoded. Comparing the
    // raw bytes of a name would take both for unknown members.
    QTest::newRow("escaped member names") << QByteArray(R"({"dev\u0069ces":["a"],"configs":[{"pos\u0058":4}]})")
                                          << true;
    QTest::newRow("a later member of the same name")
        << QByteArray(R"({"devices":["a"],"devices":["b","c"]})") << true;
    QTest::newRow("unknown members of any kind")
        << QByteArray(R"({"version":3,"note":"x","extra":[[[]]],"flag":false,"maps":["m"]})") << true;

    QTest::newRow("no object") << QByteArray(R"(["devices"])") << false;
    QTest::newRow("empty text") << QByteArray("") << false;
    QTest::newRow("garbage after the object") << QByteArray(R"({"maps":[]} x)") << false;
    QTest::newRow("cut short") << QByteArray(R"({"maps":["abc)") << false;
    QTest::newRow("missing comma") << QByteArray(R"({"maps":["a" "b"]})") << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"maps":["a",]})") << false;
    // Standard JSON has no such escapes, but Qt drops the backslash and keeps the letter, so the
    // text is xq.
    QTest::newRow("unknown escapes stand for themselves") << QByteArray(R"({"maps":["\x\q"]})") << true;
    QTest::newRow("short unicode escape") << QByteArray(R"({"maps":["\u12"]})") << false;
    QTest::newRow("number with a leading zero") << QByteArray(R"({"configs":[{"posX":012}]})") << false;
    // Standard JSON wants a digit after the point; Qt does not, and the reader has to follow it.
    QTest::newRow("number ending in a point") << QByteArray(R"({"configs":[{"posX":1.}]})") << true;
    QTest::newRow("a minus alone") << QByteArray(R"({"configs":[{"posX":-}]})") << false;
    // The bad number sits in a member the lists don't use, so skipped values must be checked too.
    QTest::newRow("exponent without digits") << QByteArray(R"({"x":1e,"maps":[]})") << false;
    QTest::newRow("bad literal") << QByteArray(R"({"maps":[nul]})") << false;
    QTest::newRow("member that is no array") << QByteArray(R"({"devices":"a"})") << false;
    QTest::newRow("null member") << QByteArray(R"({"maps":null})") << false;
    QTest::newRow("config that is no object") << QByteArray(R"({"configs":["a"]})") << false;
    QTest::newRow("broken UTF-8") << QByteArray("{\"maps\":[\"\xE6\x9C\"]}") << false;
}

void ArchiveJsonReaderTest::readsAsTheDocument()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    ArchiveJsonReader::Lists expected;
    // The column is first held against Qt itself, so a row with a wrong expectation fails here and
    // is not blamed on the reader.
    QCOMPARE(ReadByDocument(json, &expected), valid);
    ArchiveJsonReader::Lists lists;
    QCOMPARE(ArchiveJsonReader().Read(json, &lists), valid);
    if (valid)
        QCOMPARE(Describe(lists), Describe(expected));
}

// What the archive writer writes comes back whole, one reader reading several texts.
void ArchiveJsonReaderTest::readsAWrittenArchive()
{
    QJsonArray configs;
    QJsonArray devices;
    for (int i = 0; i < 300; ++i) {
        DeviceRecord device;
        device.device_name = QStringLiteral("设备%1").arg(i);
        device.device_SNcode = QStringLiteral("SN%1").arg(i);
        device.device_type = QStringLiteral("terminal_03_pc");
        // The run of i * 7 characters grows from none to 2093 at i = 299, so texts of many lengths
        // occur. The parameters are JSON inside a JSON string, which puts escaped quotes between
        // the multi-byte characters.
        device.paramdata = QStringLiteral("[{\"title\":\"网卡\",\"IP地址\":\"10.0.0.%1\",\"x\":\"%2\"}]")
                               .arg(i)
                               .arg(QString(i * 7, QChar(0x4E00 + i)));
        device.pos_x = i;
        device.pos_y = -i;
        configs.append(DeviceConfigObject(device));
        devices.append(QStringLiteral("{\"sNumber\":\"SN%1\",\"tab\":\"\t\"}").arg(i));
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("configs"), configs},
                                                      {QStringLiteral("connects"), QJsonArray()},
                                                      {QStringLiteral("devices"), devices},
                                                      {QStringLiteral("maps"), QJsonArray{QStringLiteral("{}")}}})
                                .toJson(QJsonDocument::Compact);
    ArchiveJsonReader::Lists expected;
    QVERIFY(ReadByDocument(json, &expected));
    ArchiveJsonReader reader;
    // The second round shows whether the reader carries anything over from the first; fresh lists
    // keep the first round's configs out of the count.
    for (int round = 0; round < 2; ++round) {
        ArchiveJsonReader::Lists lists;
        QVERIFY(reader.Read(json, &lists));
        QCOMPARE(lists.configs.size(), 300);
        QCOMPARE(Describe(lists), Describe(expected));
    }
}

// As the document gives them, "" is an empty text and a missing one a null text.
void ArchiveJsonReaderTest::emptyTextsAreNotNull()
{
    ArchiveJsonReader::Lists lists;
    QVERIFY(ArchiveJsonReader().Read(R"({"devices":["",1],"configs":[{"deviceName":"","paramData":""}]})", &lists));
    QCOMPARE(lists.devices.size(), 2);
    // QCOMPARE would not do here, because a null QString equals an empty one.
    QVERIFY(!lists.devices.at(0).isNull());
    QVERIFY(lists.devices.at(1).isNull());
    QCOMPARE(lists.configs.size(), 1);
    QVERIFY(!lists.configs.first().device_name.isNull());
    QVERIFY(!lists.configs.first().paramdata.isNull());
    QVERIFY(lists.configs.first().device_SNcode.isNull());
}

// A core application is enough, as no widget is made. The moc include below is needed because a
// class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ArchiveJsonReaderTest)
#include "tst_archivejsonreader.moc"
