/*
 * Tests how the cipher key text is read from an INI file and how it is judged usable. The reading
 * tests write a small file into the work folder and compare the returned text, with an empty
 * string standing for every kind of absence. The checking test needs no file and looks at the
 * verdict and its message.
 */
#include "common/CipherKeyText.h"

#include "tests/support/TestWorkDir.h"

#include <QtTest>

class TestCipherKeyText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void missingFile();
    void check_data();
    void check();

private:
    // The tests give the same relative path to writeFile and to the reader, so both have to
    // resolve it against this folder.
    TestWorkDir m_dir;
};

void TestCipherKeyText::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestCipherKeyText::read_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key text") << QByteArray("[Cipher]\nKEYTEXT=Ab3dEf6hIj9kLm2n\n")
                              << QStringLiteral("Ab3dEf6hIj9kLm2n");
    QTest::newRow("empty") << QByteArray("[Cipher]\nKEYTEXT=\n") << QString();
    QTest::newRow("no key") << QByteArray("[Driver]\nTYPE=SQLITE\n") << QString();
    // A reader built on QSettings sees an unquoted value with commas as a string list, and the
    // plain string of such a list is empty. This row demands the text back whole.
    QTest::newRow("with commas") << QByteArray("[Cipher]\nKEYTEXT=ab,cd,ef\n")
                                 << QStringLiteral("ab,cd,ef");
    QTest::newRow("CRLF") << QByteArray("[Cipher]\r\nKEYTEXT=xyz123\r\n")
                          << QStringLiteral("xyz123");
    // The section header lacks its closing bracket, so the KEYTEXT line below it must not be
    // picked up.
    QTest::newRow("broken file") << QByteArray("[Cipher\nKEYTEXT=xyz\n\x01\x02") << QString();
}

void TestCipherKeyText::read()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    // One file per row: the settings reader keeps a cached copy of a file whose size and
    // time stamp did not change, which rows written within one second can share.
    const QString path = QStringLiteral("InitParam/%1.ini").arg(QTest::currentDataTag());
    QVERIFY(m_dir.writeFile(path, ini));
    QCOMPARE(ReadCipherKeyText(path), expected);
}

void TestCipherKeyText::missingFile()
{
    QCOMPARE(ReadCipherKeyText(QStringLiteral("InitParam/none.ini")), QString());
    // Reading must leave no file behind, not even an empty one.
    QVERIFY(!QFile::exists(QStringLiteral("InitParam/none.ini")));
}

void TestCipherKeyText::check_data()
{
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character") << QStringLiteral("x") << true;
    QTest::newRow("49 characters") << QString(49, QLatin1Char('k')) << true;
}

void TestCipherKeyText::check()
{
    QFETCH(QString, keyText);
    QFETCH(bool, usable);
    // The old content shows that a usable key text clears the message instead of leaving it as it
    // was.
    QString message = QStringLiteral("stale");
    QCOMPARE(CheckCipherKeyText(keyText, message), usable);
    if (usable) {
        QVERIFY(message.isEmpty());
    } else {
        QVERIFY(message.contains(QStringLiteral("Cipher/KEYTEXT")));
        QVERIFY(message.contains(QStringLiteral("InitParam/dBConfig.ini")));
    }
}

QTEST_GUILESS_MAIN(TestCipherKeyText)
#include "tst_cipherkeytext.moc"
