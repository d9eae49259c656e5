/*
 * Checks the text form in which CipherText stores values: UTF-8 bytes, padded to whole blocks,
 * encrypted with AES-128-ECB and written as lower-case hex. Expected values are built by
 * ReferenceStoredForm with OpenSSL, so CRijndael is not measured against itself. Further tests pin
 * down the reverse direction, where input that is not stored text comes back unchanged and
 * trailing padding-like bytes are removed, and the way a key text of any length becomes a 16-byte
 * key.
 */
#include "tests/common/AesOracle.h"
#include "common/CRijndael.h"
#include "common/CipherText.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Longer than the 16 characters that enter the key, so the tests also show that the rest is
// ignored.
const QString KeyText49 = QStringLiteral("Kq7Zt2mWx9Lp4Rb8Vn3Hc6Yf1Dj5Gs0Ae7Tu2Qi9Ow4Ek8Pl3");

// The stored form built by hand: pad only to the next multiple of 16, bytes = length.
QString ReferenceStoredForm(const QByteArray &key, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const int remainder = bytes.size() % 16;
    // A text of 5 bytes gets 11 bytes of value 11. One of 16 bytes gets none, unlike PKCS#7, which
    // would add a whole block; that is why OpenSSL's own padding is not used.
    if (remainder)
        bytes.append(16 - remainder, char(16 - remainder));
    return QString::fromLatin1(OpenSslAes128Ecb(key, bytes).toHex());
}

QString RandomText(QRandomGenerator &random)
{
    // The ASCII characters take one byte in UTF-8 and the Chinese ones three, so byte length and
    // character count differ. No character ends in a byte from 0x01 to 0x10, which decryption
    // would strip, so every random text can survive the round trip.
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.@ ")
        + QString::fromUtf8("张三李四王五赵六班级学生教师网络通信铁路");
    // The upper bound is exclusive, which gives 1 to 39 characters and never the empty text, whose
    // handling differs.
    const int length = int(random.bounded(1, 40));
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(random.bounded(alphabet.size()))));
    return text;
}

} // namespace

class TestCipherText : public QObject
{
    Q_OBJECT

private slots:
    void emptyText();
    void storedLength_data();
    void storedLength();
    void lowerCaseHexMatchesOpenSsl();
    void randomTextsMatchOpenSsl();
    void roundTripEveryLength();
    void upperCaseDecryptsTheSame();
    void passThrough_data();
    void passThrough();
    void otherKeyGivesOtherText();
    void trailingBytesStripped_data();
    void trailingBytesStripped();
    void keyFromKeyText_data();
    void keyFromKeyText();
    void withoutKey();
};

void TestCipherText::emptyText()
{
    const CRijndael cipher(KeyText49);
    // CipherText maps empty to empty in both directions, while EncryptString underneath treats
    // zero bytes as an error. The second half of the test pins that difference.
    QCOMPARE(CipherText(cipher, true, QString()), QString());
    QCOMPARE(CipherText(cipher, false, QString()), QString());
    QString hex;
    QString error;
    QVERIFY(!cipher.EncryptString(QString(), hex, &error));
    QCOMPARE(error, QStringLiteral("Data not multiple of Block Size"));
}

void TestCipherText::storedLength_data()
{
    // The number of digits is twice the padded size: 17 bytes are padded to 32 and give 64 digits,
    // while 16 bytes stay 16 and give 32.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("digits");
    QTest::newRow("1") << 1 << 32;
    QTest::newRow("5") << 5 << 32;
    QTest::newRow("15") << 15 << 32;
    QTest::newRow("16, no padding block") << 16 << 32;
    QTest::newRow("17") << 17 << 64;
    QTest::newRow("31") << 31 << 64;
    QTest::newRow("32, no padding block") << 32 << 64;
    QTest::newRow("33") << 33 << 96;
}

void TestCipherText::storedLength()
{
    QFETCH(int, bytes);
    QFETCH(int, digits);
    const CRijndael cipher(KeyText49);
    const QString text(bytes, QLatin1Char('x'));
    const QString stored = CipherText(cipher, true, text);
    QCOMPARE(stored.size(), digits);
    // The key is rebuilt here as the first 16 characters in Latin-1, independently of how
    // CRijndael derives it.
    QCOMPARE(stored, ReferenceStoredForm(KeyText49.left(16).toLatin1(), text));
    QCOMPARE(CipherText(cipher, false, stored), text);
}

void TestCipherText::lowerCaseHexMatchesOpenSsl()
{
    const CRijndael cipher(KeyText49);
    const QString stored = CipherText(cipher, true, QStringLiteral("20180001"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(stored).hasMatch());
    // The padding bytes hold the padding length: 8 bytes of value 8.
    const QByteArray plain = OpenSslAes128Ecb(KeyText49.left(16).toLatin1(),
                                              QByteArray::fromHex(stored.toLatin1()), false);
    QCOMPARE(plain, QByteArray("20180001") + QByteArray(8, '\x08'));
}

void TestCipherText::randomTextsMatchOpenSsl()
{
    // The fixed seed repeats the same 400 texts in every run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    const CRijndael cipher(KeyText49);
    const QByteArray key = KeyText49.left(16).toLatin1();
    for (int run = 0; run < 400; ++run) {
        const QString text = RandomText(random);
        const QString stored = CipherText(cipher, true, text);
        QCOMPARE(stored, ReferenceStoredForm(key, text));
        QCOMPARE(CipherText(cipher, false, stored), text);
    }
}

void TestCipherText::roundTripEveryLength()
{
    const CRijndael cipher(KeyText49);
    const QString source = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // The source has 62 ASCII characters, so the lengths cross the block borders at 16, 32 and 48
    // and use every padding length from 0 to 15.
    for (int length = 1; length <= source.size(); ++length) {
        const QString text = source.left(length);
        QCOMPARE(CipherText(cipher, false, CipherText(cipher, true, text)), text);
    }
}

void TestCipherText::upperCaseDecryptsTheSame()
{
    const CRijndael cipher(KeyText49);
    const QString text = QString::fromUtf8("李老师-teacher");
    const QString stored = CipherText(cipher, true, text);
    // Guards the test itself: if the stored text held no letters, upper case would change nothing
    // and the next check would prove nothing.
    QVERIFY(stored != stored.toUpper());
    QCOMPARE(CipherText(cipher, false, stored.toUpper()), text);
}

void TestCipherText::passThrough_data()
{
    // None of these inputs is hex for whole 16-byte blocks, so decryption must hand them back as
    // they are. The two long rows lie just beside a valid size: 30 digits are 15 bytes and 34
    // digits are 17.
    QTest::addColumn<QString>("input");
    QTest::newRow("login name") << QStringLiteral("zhangsan");
    QTest::newRow("admin") << QStringLiteral("admin");
    QTest::newRow("digits, 4 bytes") << QStringLiteral("20180001");
    QTest::newRow("30 hex digits") << QStringLiteral("0123456789abcdef0123456789abcd");
    QTest::newRow("34 hex digits") << QStringLiteral("0123456789abcdef0123456789abcdef01");
    QTest::newRow("Chinese") << QString::fromUtf8("张三");
    QTest::newRow("no hex digit") << QStringLiteral("xyz-qrs");
}

void TestCipherText::passThrough()
{
    QFETCH(QString, input);
    const CRijndael cipher(KeyText49);
    QCOMPARE(CipherText(cipher, false, input), input);
}

void TestCipherText::otherKeyGivesOtherText()
{
    const CRijndael cipher(KeyText49);
    const CRijndael other(QStringLiteral("AnotherKeyText16"));
    const QString stored = CipherText(other, true, QStringLiteral("student07"));
    const QString decrypted = CipherText(cipher, false, stored);
    // Text stored under another key has a valid shape, so it does not pass through like a plain
    // name: the result is neither the stored text nor the original one.
    QVERIFY(decrypted != stored);
    QVERIFY(decrypted != QStringLiteral("student07"));
}

void TestCipherText::trailingBytesStripped_data()
{
    // After decryption, bytes from 0x01 to 0x10 are removed from the end until another byte
    // appears. "abc" with a tab is padded with twelve bytes of 0x0c, and the tab, 0x09, goes along
    // with them. The 16-byte row has no padding at all and still loses its line feed. 0x11 lies
    // just outside the range, and an inner tab is shielded by the "b" after it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab") << QStringLiteral("abc\t") << QStringLiteral("abc");
    QTest::newRow("line feed, 16 bytes") << QStringLiteral("abcdefghijklmno\n")
                                         << QStringLiteral("abcdefghijklmno");
    QTest::newRow("0x10 and 0x01") << QStringLiteral("abc\x10\x01") << QStringLiteral("abc");
    QTest::newRow("0x11 kept") << QStringLiteral("abc\x11") << QStringLiteral("abc\x11");
    QTest::newRow("inner tab kept") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
    QTest::newRow("only control bytes") << QStringLiteral("\t\n\r") << QString();
}

void TestCipherText::trailingBytesStripped()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const CRijndael cipher(KeyText49);
    QCOMPARE(CipherText(cipher, false, CipherText(cipher, true, text)), expected);
}

void TestCipherText::keyFromKeyText_data()
{
    // A short key text is repeated until 16 bytes are full: "abcde" three times and then "a". A
    // long one is cut after 16.
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("5 characters, repeated") << QStringLiteral("abcde")
                                            << QByteArray("abcdeabcdeabcdea");
    QTest::newRow("16 characters") << QStringLiteral("0123456789ABCDEF")
                                   << QByteArray("0123456789ABCDEF");
    QTest::newRow("49 characters, first 16") << KeyText49 << KeyText49.left(16).toLatin1();
    QTest::newRow("1 character") << QStringLiteral("Z") << QByteArray(16, 'Z');
}

void TestCipherText::keyFromKeyText()
{
    QFETCH(QString, keyText);
    QFETCH(QByteArray, key);
    const CRijndael cipher(keyText);
    QCOMPARE(CipherText(cipher, true, QStringLiteral("user-id-42")),
             ReferenceStoredForm(key, QStringLiteral("user-id-42")));
}

void TestCipherText::withoutKey()
{
    // The braces matter: with round ones this line would declare a function that returns a
    // CRijndael.
    const CRijndael cipher{QString()};
    // Without a key, encryption returns nothing rather than the readable text, and decryption
    // returns its input unchanged.
    QCOMPARE(CipherText(cipher, true, QStringLiteral("secret")), QString());
    const QString stored = CipherText(CRijndael(KeyText49), true, QStringLiteral("secret"));
    QCOMPARE(CipherText(cipher, false, stored), stored);
}

QTEST_GUILESS_MAIN(TestCipherText)
#include "tst_ciphertext.moc"
