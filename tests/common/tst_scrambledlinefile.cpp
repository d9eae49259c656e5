/*
 * Tests a one-line file whose text is scrambled by XOR with 0x0F over its UTF-8 bytes. The byte
 * conversions and the scrambling are tried by themselves first, then the file function, which
 * writes in mode 0 and reads in the other modes used here. Most file cases go through WriteKey and
 * ReadKey and share one key file, removed before each case. Where the exact form on disk matters,
 * the raw bytes are compared too.
 */
#include "common/ScrambledLineFile.h"

#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QtTest>

namespace {

const QString KeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadKey(const QString &path = KeyFile)
{
    QString unused;
    return ScrambledLineFile(path, 1, unused);
}

bool WriteKey(const QString &key, const QString &path = KeyFile)
{
    // Works on a copy, because writing replaces the text passed in by its scrambled form.
    QString text = key;
    bool ok = false;
    ScrambledLineFile(path, 0, text, &ok);
    return ok;
}

} // namespace

class TestScrambledLineFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void utf8Bytes();
    void fromUtf8Bytes_data();
    void fromUtf8Bytes();
    void scrambleTwice_data();
    void scrambleTwice();
    void maskByteCutsText();
    void roundTrip_data();
    void roundTrip();
    void fileFormat();
    void writeReplacesText();
    void readLeavesTextAlone();
    void readFiles_data();
    void readFiles();
    void secondWriteReplaces();
    void missingFileNotCreated();
    void unreadableBackNotWritten_data();
    void unreadableBackNotWritten();
    void unwritablePathFails();

private:
    // Made in initTestCase and deleted in cleanupTestCase. readFiles writes through it and reads
    // by the relative KeyFile, so both have to mean the same folder.
    TestWorkDir *m_dir = nullptr;
};

void TestScrambledLineFile::initTestCase()
{
    m_dir = new TestWorkDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(QStringLiteral("ResultRecord")));
}

void TestScrambledLineFile::cleanupTestCase()
{
    delete m_dir;
    m_dir = nullptr;
}

// Runs before each table row as well, so no row can read a key that an earlier one left.
void TestScrambledLineFile::init()
{
    QFile::remove(KeyFile);
    QVERIFY(!QFile::exists(KeyFile));
}

void TestScrambledLineFile::utf8Bytes()
{
    QCOMPARE(ToUtf8Bytes(QString()), QByteArray());
    QCOMPARE(ToUtf8Bytes(QString::fromUtf8("班a")), QByteArray("\xe7\x8f\xad" "a"));
    QCOMPARE(ScrambleMask, quint8(0x0F));
}

void TestScrambledLineFile::fromUtf8Bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("class1") << QStringLiteral("class1");
    // The length is given because the constructor would otherwise stop at the zero byte itself and
    // never pass on "cd".
    QTest::newRow("cut at zero") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
    QTest::newRow("leading zero") << QByteArray("\0cd", 3) << QString();
    // The literal is split because "b" is a hex digit and would be drawn into the escape. The lone
    // 0xFF becomes the replacement character U+FFFD.
    QTest::newRow("malformed") << QByteArray("a\xff" "b") << QString::fromUtf8("a\xef\xbf\xbd" "b");
}

void TestScrambledLineFile::fromUtf8Bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(FromUtf8Bytes(bytes), expected);
}

void TestScrambledLineFile::scrambleTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("Class-2023_A");
    QTest::newRow("chinese") << QString::fromUtf8("通信工程2021级1班");
    QTest::newRow("full-width punctuation") << QString::fromUtf8("（甲）、乙：丙");
}

// XOR with the same mask undoes itself: 'a' is 0x61, becomes 0x6E ('n'), and then 0x61 again.
void TestScrambledLineFile::scrambleTwice()
{
    QFETCH(QString, text);
    const QString scrambled = XorScramble(text, ScrambleMask);
    QCOMPARE(scrambled.isEmpty(), text.isEmpty());
    if (!text.isEmpty())
        QVERIFY(scrambled != text);
    QCOMPARE(XorScramble(scrambled, ScrambleMask), text);
}

// 0x0F XOR 0x0F is 0, and a zero byte ends the text, so "cd" is lost and only the scrambled "ab"
// is left.
void TestScrambledLineFile::maskByteCutsText()
{
    const QString text = QStringLiteral("ab\x0f" "cd");
    QCOMPARE(XorScramble(text, ScrambleMask), XorScramble(QStringLiteral("ab"), ScrambleMask));
}

void TestScrambledLineFile::roundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("ascii") << QStringLiteral("Class2023A");
    QTest::newRow("chinese") << QString::fromUtf8("铁路通信2班");
    QTest::newRow("mixed with blanks") << QString::fromUtf8("GSM-R 实验 班 01");
    QTest::newRow("empty") << QString();
}

void TestScrambledLineFile::roundTrip()
{
    QFETCH(QString, key);
    QVERIFY(WriteKey(key));
    QCOMPARE(ReadKey(), key);
}

// "ab" is 61 62 and becomes 6E 6D; the three bytes E7 8F AD become E8 80 A2. The line end is added
// after scrambling and stays plain.
void TestScrambledLineFile::fileFormat()
{
    QVERIFY(WriteKey(QStringLiteral("ab")));
    QCOMPARE(ReadBytes(KeyFile), QByteArray("\x6e\x6d\r\n"));
    QVERIFY(WriteKey(QString::fromUtf8("班")));
    QCOMPARE(ReadBytes(KeyFile), QByteArray("\xe8\x80\xa2\r\n"));
}

// Writing returns an empty string even on success, so the flag alone tells the outcome.
void TestScrambledLineFile::writeReplacesText()
{
    QString text = QStringLiteral("ab");
    bool ok = false;
    QCOMPARE(ScrambledLineFile(KeyFile, 0, text, &ok), QString());
    QVERIFY(ok);
    QCOMPARE(text, QStringLiteral("nm"));
}

void TestScrambledLineFile::readLeavesTextAlone()
{
    QVERIFY(WriteKey(QStringLiteral("key")));
    QString text = QStringLiteral("untouched");
    bool ok = false;
    // Mode 7 reads just as mode 1 does.
    QCOMPARE(ScrambledLineFile(KeyFile, 7, text, &ok), QStringLiteral("key"));
    QVERIFY(ok);
    QCOMPARE(text, QStringLiteral("untouched"));
}

void TestScrambledLineFile::readFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CRLF") << QByteArray("nm\r\n") << QStringLiteral("ab");
    QTest::newRow("LF") << QByteArray("nm\n") << QStringLiteral("ab");
    QTest::newRow("no line end") << QByteArray("nm") << QStringLiteral("ab");
    QTest::newRow("first line empty") << QByteArray("\r\nnm\r\n") << QString();
    QTest::newRow("only first line") << QByteArray("nm\r\nlmk\r\n") << QStringLiteral("ab");
    QTest::newRow("empty file") << QByteArray() << QString();
    // CF 80 unscrambles to C0 8F, which is not valid UTF-8: each byte becomes one U+FFFD, and the
    // read still counts as a success.
    QTest::newRow("unscrambles to malformed UTF-8")
        << QByteArray("n\xcf\x80\r\n") << QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd");
}

void TestScrambledLineFile::readFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QVERIFY(m_dir->writeFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), content));
    QString unused;
    bool ok = false;
    QCOMPARE(ScrambledLineFile(KeyFile, 1, unused, &ok), expected);
    QVERIFY(ok);
}

// The long key comes first, so bytes left over from it would show behind the short one. 'B' is
// 0x42 and is stored as 0x4D, 'M'.
void TestScrambledLineFile::secondWriteReplaces()
{
    QVERIFY(WriteKey(QString::fromUtf8("第一个很长的班级名称ABCDEFG")));
    QVERIFY(WriteKey(QStringLiteral("B")));
    QCOMPARE(ReadBytes(KeyFile), QByteArray("M\r\n"));
    QCOMPARE(ReadKey(), QStringLiteral("B"));
}

void TestScrambledLineFile::missingFileNotCreated()
{
    QString unused;
    // Starts as true, so the false below has to be set by the call.
    bool ok = true;
    QCOMPARE(ScrambledLineFile(QStringLiteral("ResultRecord/none.dat"), 1, unused, &ok), QString());
    QVERIFY(!ok);
    QVERIFY(!QFile::exists(QStringLiteral("ResultRecord/none.dat")));
}

// Keys that would not come back unchanged: 0x0F turns into a zero byte, 0x05 into 0x0A, which ends
// the line early, and the bytes CF 80 of the last key into the malformed C0 8F.
void TestScrambledLineFile::unreadableBackNotWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("byte equal to the mask") << QStringLiteral("ab\x0f" "cd");
    QTest::newRow("scrambles to a line feed") << QStringLiteral("ab\x05" "cd");
    QTest::newRow("scrambles to malformed UTF-8") << QString::fromUtf8("π");
}

// A refused key has to leave the former file byte for byte, so an old key is written first and its
// bytes are kept for comparison.
void TestScrambledLineFile::unreadableBackNotWritten()
{
    QFETCH(QString, key);
    QVERIFY(WriteKey(QStringLiteral("old")));
    const QByteArray before = ReadBytes(KeyFile);
    QVERIFY(!WriteKey(key));
    QCOMPARE(ReadBytes(KeyFile), before);
    QCOMPARE(ReadKey(), QStringLiteral("old"));
}

void TestScrambledLineFile::unwritablePathFails()
{
    QString text = QStringLiteral("ab");
    bool ok = true;
    QCOMPARE(ScrambledLineFile(QStringLiteral("NoSuchFolder/key.dat"), 0, text, &ok), QString());
    QVERIFY(!ok);
    // The text is scrambled even though the file could not be opened, so a caller cannot use it as
    // the plain key after a failure.
    QCOMPARE(text, QStringLiteral("nm"));
    QVERIFY(!QFile::exists(QStringLiteral("NoSuchFolder/key.dat")));
}

QTEST_GUILESS_MAIN(TestScrambledLineFile)
#include "tst_scrambledlinefile.moc"
