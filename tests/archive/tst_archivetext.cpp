/*
 * Checks the archive text, which is a fixed prefix, the MD5 digest of the JSON and the JSON
 * itself, joined without separators. The first tests compare digests and built or checked texts
 * with fixed expectations; the last two take an archive through a file, once as plain GBK text and
 * once in the form WriteStringFile writes. Those two use the work directory that initTestCase sets
 * up and m_work holds for the whole run.
 */
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/data/RecordJson.h"
#include "tessaran/data/StringFile.h"
#include "tests/support/TestWorkDir.h"

#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace tessaran;

// Lets the enum travel in a QVariant, which addColumn and QFETCH need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ArchiveCheck)

class ArchiveTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void md5OfUtf8Bytes_data();
    void md5OfUtf8Bytes();
    void makesArchiveText();
    void checksArchiveText_data();
    void checksArchiveText();
    void plainTextArchiveWithWindowsLineEnds();
    void archiveStringFileBytes();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void ArchiveTextTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
}

// The digest is written out instead of computed, so a mistake in Md5Hex cannot hide in both sides
// of a comparison. A change to Json needs a new JsonMd5.
static const char Json[] = "{\"configs\":[],\"connects\":[],\"devices\":[],\"maps\":[]}";
static const char JsonMd5[] = "07ae39e0856ed86ddc9e2949d77e205d";

void ArchiveTextTest::md5OfUtf8Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("ab") << QStringLiteral("ab") << QStringLiteral("187ef4436122d1cc2f40dc2b92f0eba0");
    // The digest depends on the encoding: these two characters are six bytes in UTF-8, and their
    // GBK or UTF-16 bytes would give another one.
    QTest::newRow("chinese as UTF-8") << QString::fromUtf8("设备")
                                      << QStringLiteral("f55f17362872c3cc83e6199e618c93d2");
}

void ArchiveTextTest::md5OfUtf8Bytes()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(Md5Hex(text), digest);
}

void ArchiveTextTest::makesArchiveText()
{
    const QString json = QString::fromLatin1(Json);
    QCOMPARE(MakeArchiveText(json),
             QStringLiteral("qztsaveSimulatorBrevikPlusX") + QLatin1String(JsonMd5) + json);
}

void ArchiveTextTest::checksArchiveText_data()
{
    const QString prefix = QStringLiteral("qztsaveSimulatorBrevikPlusX");
    const QString json = QString::fromLatin1(Json);
    const QString digest = QLatin1String(JsonMd5);
    QTest::addColumn<QString>("text");
    QTest::addColumn<ArchiveCheck>("outcome");
    QTest::addColumn<QString>("json");
    QTest::newRow("valid") << prefix + digest + json << ArchiveCheck::Valid << json;
    QTest::newRow("valid empty json") << prefix + Md5Hex(QString()) << ArchiveCheck::Valid
                                      << QString();
    // The prefix is judged before the digest: here digest and JSON match, yet the outcome is
    // BadPrefix.
    QTest::newRow("prefix in other case") << QStringLiteral("QZTSAVESimulatorBrevikPlusX") + digest + json
                                          << ArchiveCheck::BadPrefix << QString();
    QTest::newRow("other database name") << QStringLiteral("qztsaveOtherDatabase") + digest + json
                                         << ArchiveCheck::BadPrefix << QString();
    QTest::newRow("empty text") << QString() << ArchiveCheck::BadPrefix << QString();
    // The digest is compared with its case, so the same value in capitals does not count.
    QTest::newRow("upper-case digest") << prefix + digest.toUpper() + json
                                       << ArchiveCheck::BadDigest << QString();
    QTest::newRow("changed json") << prefix + digest + json + QLatin1Char(' ')
                                  << ArchiveCheck::BadDigest << QString();
    QTest::newRow("digest cut short") << prefix + digest.left(20) << ArchiveCheck::BadDigest
                                      << QString();
    QTest::newRow("prefix alone") << prefix << ArchiveCheck::BadDigest << QString();
}

void ArchiveTextTest::checksArchiveText()
{
    QFETCH(QString, text);
    QFETCH(ArchiveCheck, outcome);
    QFETCH(QString, json);
    // The starting text shows that a refusal leaves the output alone, while the valid empty JSON
    // must replace it with an empty text.
    QString part = QStringLiteral("untouched");
    QCOMPARE(CheckArchiveText(text, &part), outcome);
    QCOMPARE(part, outcome == ArchiveCheck::Valid ? json : QStringLiteral("untouched"));
}

void ArchiveTextTest::plainTextArchiveWithWindowsLineEnds()
{
    const QString json = QString::fromUtf8("{\"devices\":[\"设备\"],\"maps\":[]}");
    QString written = MakeArchiveText(json);
    // The last ten characters are "maps":[]}, so the first line end lands inside the JSON, behind
    // the comma. The digest was made without line ends and matches only if ReadStringFile takes
    // both out and decodes the GBK bytes to the same text.
    written.insert(written.size() - 10, QStringLiteral("\r\n"));
    written.append(QStringLiteral("\r\n"));
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/plain.qzt"),
                           QTextCodec::codecForName("GBK")->fromUnicode(written)));
    QString part;
    QCOMPARE(CheckArchiveText(ReadStringFile(QStringLiteral("./ConfigDatas/plain.qzt")), &part),
             ArchiveCheck::Valid);
    QCOMPARE(part, json);
}

void ArchiveTextTest::archiveStringFileBytes()
{
    const QString text = MakeArchiveText(QStringLiteral("{}"));
    QVERIFY(WriteStringFile(QStringLiteral("./"), QStringLiteral("a.qzt"), text));
    QFile file(QStringLiteral("./a.qzt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the byte count of the text as a big-endian 32-bit number: 27 prefix, 32
    // digest and 2 JSON characters at two bytes each are 122, or 0x7a. With the four bytes of the
    // count the file has 126.
    QCOMPARE(bytes.left(4), QByteArray::fromHex("0000007a"));
    // Seven UTF-16 characters, high byte first: qztsave.
    QCOMPARE(bytes.mid(4, 14), QByteArray::fromHex("0071007a00740073006100760065"));
    QCOMPARE(bytes.size(), 4 + 2 * (27 + 32 + 2));
    QCOMPARE(ReadStringFile(QStringLiteral("./a.qzt")), text);
}

QTEST_GUILESS_MAIN(ArchiveTextTest)
#include "tst_archivetext.moc"
