/*
 * Checks how a text is stored by WriteStringFile and recovered by ReadStringFile. The stored form
 * is a big-endian 32-bit byte count followed by UTF-16BE text, and bytes that do not fit this form
 * are read as GBK. The _data functions fill the tables that the test functions of the same name
 * compare row by row. The files are named by relative paths, so the folder held in m_work has to
 * be the current directory while the tests run.
 */
#include "tessaran/data/StringFile.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace tessaran;

class StringFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesSerialisedText_data();
    void writesSerialisedText();
    void readsText_data();
    void readsText();
    void missingFileReadsEmptyAndIsNotCreated();
    void shorterTextLeavesNoOldBytes();
    void writeIntoMissingFolderFails();
    void roundTripsChineseText();

private:
    // Made once in initTestCase and shared by the tests, so f.qzt from an earlier test or row may
    // still be there when the next one starts.
    std::unique_ptr<TestWorkDir> m_work;
};

void StringFileTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
}

static QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

static QByteArray Gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

void StringFileTest::writesSerialisedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("null text") << QString() << Hex("ffffffff");
    QTest::newRow("empty text") << QString(QLatin1String("")) << Hex("00000000");
    // The count is in bytes, not characters: two characters at two bytes each give 4.
    QTest::newRow("ab") << QStringLiteral("ab") << Hex("0000000400610062");
    QTest::newRow("chinese") << QString::fromUtf8("中") << Hex("000000024e2d");
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80")
                                    << Hex("00000004d83dde00");
}

void StringFileTest::writesSerialisedText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QVERIFY(WriteStringFile(QStringLiteral("./"), QStringLiteral("f.qzt"), text));
    QFile file(QStringLiteral("./f.qzt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void StringFileTest::readsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("null text") << Hex("ffffffff") << QString();
    QTest::newRow("empty text") << Hex("00000000") << QString();
    QTest::newRow("ab") << Hex("0000000400610062") << QStringLiteral("ab");
    QTest::newRow("trailing bytes ignored") << Hex("00000004006100620063")
                                            << QStringLiteral("ab");
    // The 10 bytes hold a, CR, LF, b, CR; the pair goes and the last CR, with no LF after it,
    // stays.
    QTest::newRow("CR LF removed from string file")
        << Hex("0000000a0061000d000a0062000d") << QStringLiteral("ab\r");
    // Three bytes cannot be whole UTF-16 units, so the four header bytes become text too: 4 + 3 =
    // 7 characters. The explicit length keeps the leading NULs, and the split literal ends the hex
    // escape before abc.
    QTest::newRow("odd count read as GBK")
        << Hex("00000003616263") << QString::fromLatin1("\0\0\0\x03" "abc", 7);
    QTest::newRow("count beyond file read as GBK")
        << Hex("0000000800610062") << QString::fromLatin1("\0\0\0\x08\0a\0b", 8);
    QTest::newRow("short header read as GBK") << QByteArray("ab") << QStringLiteral("ab");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("GBK plain text")
        << Gbk(QString::fromUtf8("存档\r\n数据")) << QString::fromUtf8("存档数据");
    QTest::newRow("lone CR and LF stay")
        << QByteArray("a\rb\nc\r\n\rd") << QStringLiteral("a\rb\nc\rd");
    QTest::newRow("LF CR is no pair") << QByteArray("a\n\rb") << QStringLiteral("a\n\rb");
}

void StringFileTest::readsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QVERIFY(m_work->writeFile(QStringLiteral("f.qzt"), bytes));
    QCOMPARE(ReadStringFile(QStringLiteral("./f.qzt")), text);
}

void StringFileTest::missingFileReadsEmptyAndIsNotCreated()
{
    QCOMPARE(ReadStringFile(QStringLiteral("./nothing.qzt")), QString());
    QVERIFY(!QFileInfo::exists(QStringLiteral("./nothing.qzt")));
}

void StringFileTest::shorterTextLeavesNoOldBytes()
{
    // The long text takes 4 + 500 * 2 = 1004 bytes and the short one 4 + 2 * 2 = 8, so a write
    // that did not truncate would leave the size at 1004.
    QVERIFY(WriteStringFile(QStringLiteral("./"), QStringLiteral("f.qzt"),
                            QString(500, QLatin1Char('x'))));
    QVERIFY(WriteStringFile(QStringLiteral("./"), QStringLiteral("f.qzt"), QStringLiteral("ab")));
    QCOMPARE(QFileInfo(QStringLiteral("./f.qzt")).size(), qint64(8));
    QCOMPARE(ReadStringFile(QStringLiteral("./f.qzt")), QStringLiteral("ab"));
}

void StringFileTest::writeIntoMissingFolderFails()
{
    QVERIFY(!WriteStringFile(QStringLiteral("./missing/"), QStringLiteral("f.qzt"),
                             QStringLiteral("ab")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("./missing")));
}

void StringFileTest::roundTripsChineseText()
{
    // The lone CR at the end survives the reading, which takes out CR LF pairs only.
    const QString text = QString::fromUtf8("qztsave存档{\"a\":\"设备\"}\r");
    QVERIFY(WriteStringFile(QStringLiteral("."), QStringLiteral("/g.qzt"), text));
    QCOMPARE(ReadStringFile(QStringLiteral("./g.qzt")), text);
}

QTEST_GUILESS_MAIN(StringFileTest)
#include "tst_stringfile.moc"
