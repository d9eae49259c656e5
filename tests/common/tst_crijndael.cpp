/*
 * Tests CRijndael at the level of bytes: single blocks, whole buffers in ECB, CBC and CFB, and the
 * error messages. Published vectors and OpenSSL supply expected results where they exist; for the
 * other key and block sizes, round trips and properties of the mode take their place. An object
 * has to be given a key by MakeKey before use, and in the chaining modes it carries state from one
 * call to the next, so the tests use a separate object for each direction there.
 */
#include "tests/common/AesOracle.h"
#include "common/CRijndael.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtTest>

namespace {

QByteArray Hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// The output has the size of the input, since the cipher adds no padding. A refused call gives an
// empty array, which then fails the caller's comparison with non-empty data. The cipher is taken
// by plain reference because chaining modes advance its state.
QByteArray EncryptWith(CRijndael &cipher, const QByteArray &plain, int mode)
{
    QByteArray out(plain.size(), '\0');
    if (!cipher.Encrypt(plain.constData(), out.data(), plain.size(), mode))
        return QByteArray();
    return out;
}

QByteArray DecryptWith(CRijndael &cipher, const QByteArray &encrypted, int mode)
{
    QByteArray out(encrypted.size(), '\0');
    if (!cipher.Decrypt(encrypted.constData(), out.data(), encrypted.size(), mode))
        return QByteArray();
    return out;
}

QByteArray RandomBytes(QRandomGenerator &random, int count)
{
    QByteArray bytes(count, '\0');
    // The bound 256 is exclusive, so every byte value from 0 to 255 can occur, including zero
    // bytes that would cut a C string short.
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestCRijndael : public QObject
{
    Q_OBJECT

private slots:
    void blockVectors_data();
    void blockVectors();
    void rounds_data();
    void rounds();
    void roundTripAllSizes_data();
    void roundTripAllSizes();
    void chainModes_data();
    void chainModes();
    void chainCarriesOverCalls();
    void makeKeyErrors_data();
    void makeKeyErrors();
    void uninitialisedFails();
    void lengthNotMultiple_data();
    void lengthNotMultiple();
    void matchesOpenSslEcb();
};

void TestCRijndael::blockVectors_data()
{
    // There are no columns for the sizes: blockVectors takes the key length from the key and the
    // block size from the plaintext, so the plaintext of a row must be exactly one block long.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("FIPS-197 B, AES-128")
        << Hex("2b7e151628aed2a6abf7158809cf4f3c") << Hex("3243f6a8885a308d313198a2e0370734")
        << Hex("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("FIPS-197 C.1, AES-128")
        << Hex("000102030405060708090a0b0c0d0e0f") << Hex("00112233445566778899aabbccddeeff")
        << Hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("FIPS-197 C.2, AES-192")
        << Hex("000102030405060708090a0b0c0d0e0f1011121314151617")
        << Hex("00112233445566778899aabbccddeeff") << Hex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("FIPS-197 C.3, AES-256")
        << Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << Hex("00112233445566778899aabbccddeeff") << Hex("8ea2b7ca516745bfeafc49904b496089");

    // Rijndael with longer keys and blocks: key and plaintext from the digits of e and pi.
    const QByteArray eKey =
        Hex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
    const QByteArray piText =
        Hex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    QTest::newRow("block 16, key 24") << eKey.left(24) << piText.left(16)
                                      << Hex("f9fb29aefc384a250340d833b87ebc00");
    QTest::newRow("block 16, key 32") << eKey << piText.left(16)
                                      << Hex("1a6e6c2c662e7da6501ffb62bc9e93f3");
    // Blocks of 24 and 32 bytes belong to Rijndael but not to AES, which fixes the block at 16
    // bytes, so the AES code of OpenSSL cannot serve as a reference for these rows.
    QTest::newRow("block 24, key 16")
        << eKey.left(16) << piText.left(24)
        << Hex("b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a");
    QTest::newRow("block 32, key 16")
        << eKey.left(16) << piText
        << Hex("7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19");
    QTest::newRow("block 32, key 32")
        << eKey << piText
        << Hex("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
}

void TestCRijndael::blockVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, expected);

    CRijndael cipher;
    QString error;
    // The chaining vector can be left null because single blocks are encrypted without chaining.
    QVERIFY2(cipher.MakeKey(key.constData(), nullptr, key.size(), plain.size(), &error),
             qPrintable(error));
    QByteArray out(plain.size(), '\0');
    QVERIFY(cipher.EncryptBlock(plain.constData(), out.data()));
    // Comparing hex keeps a failure message readable; the raw bytes are mostly not printable.
    QCOMPARE(out.toHex(), expected.toHex());
    QByteArray back(plain.size(), '\0');
    QVERIFY(cipher.DecryptBlock(out.constData(), back.data()));
    // Decrypting on the same object shows that one MakeKey call prepares both directions.
    QCOMPARE(back.toHex(), plain.toHex());
}

void TestCRijndael::rounds_data()
{
    // The number of rounds depends on the larger of the two sizes: its count of 4-byte words plus
    // 6. For key 16 and block 24 that is 24 / 4 + 6 = 12; for 32 on either side it is 14.
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("rounds");
    QTest::newRow("16/16") << 16 << 16 << 10;
    QTest::newRow("16/24") << 16 << 24 << 12;
    QTest::newRow("16/32") << 16 << 32 << 14;
    QTest::newRow("24/16") << 24 << 16 << 12;
    QTest::newRow("24/24") << 24 << 24 << 12;
    QTest::newRow("24/32") << 24 << 32 << 14;
    QTest::newRow("32/16") << 32 << 16 << 14;
    QTest::newRow("32/24") << 32 << 24 << 14;
    QTest::newRow("32/32") << 32 << 32 << 14;
}

void TestCRijndael::rounds()
{
    QFETCH(int, keyLength);
    QFETCH(int, blockSize);
    QFETCH(int, rounds);
    const QByteArray key(keyLength, 'k');
    CRijndael cipher;
    QVERIFY(cipher.MakeKey(key.constData(), nullptr, keyLength, blockSize));
    QCOMPARE(cipher.Rounds(), rounds);
    QCOMPARE(cipher.KeyLength(), keyLength);
    QCOMPARE(cipher.BlockSize(), blockSize);
}

void TestCRijndael::roundTripAllSizes_data()
{
    // Borrows the nine size pairs. The rounds column comes along but is not fetched by the
    // round-trip test.
    rounds_data();
}

void TestCRijndael::roundTripAllSizes()
{
    QFETCH(int, keyLength);
    QFETCH(int, blockSize);
    // The seed follows from the sizes, for example 1624 for key 16 and block 24, so each row has
    // its own data and still repeats it in every run.
    QRandomGenerator random(quint32(keyLength * 100 + blockSize));
    const QByteArray key = RandomBytes(random, keyLength);
    const QByteArray plain = RandomBytes(random, blockSize * 5);
    CRijndael cipher;
    QVERIFY(cipher.MakeKey(key.constData(), nullptr, keyLength, blockSize));
    const QByteArray encrypted = EncryptWith(cipher, plain, CRijndael::ECB);
    QCOMPARE(encrypted.size(), plain.size());
    QVERIFY(encrypted != plain);
    // ECB: equal blocks give equal cipher blocks, different ones differ.
    const QByteArray twice = plain.left(blockSize) + plain.left(blockSize);
    // The same object has already encrypted five blocks. Getting the same first cipher block again
    // shows that ECB keeps nothing from earlier calls.
    const QByteArray encryptedTwice = EncryptWith(cipher, twice, CRijndael::ECB);
    QCOMPARE(encryptedTwice.left(blockSize), encryptedTwice.mid(blockSize));
    QCOMPARE(encryptedTwice.left(blockSize), encrypted.left(blockSize));
    QCOMPARE(DecryptWith(cipher, encrypted, CRijndael::ECB), plain);

    // Another key of the same shape gives other cipher text.
    QByteArray otherKey = key;
    // Flips the lowest bit of the first key byte, the smallest possible change, which has to be
    // enough to alter the cipher text.
    otherKey[0] = char(otherKey.at(0) ^ 1);
    CRijndael other;
    QVERIFY(other.MakeKey(otherKey.constData(), nullptr, keyLength, blockSize));
    QVERIFY(EncryptWith(other, plain, CRijndael::ECB) != encrypted);
}

void TestCRijndael::chainModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("expected");
    // NIST SP 800-38A, F.2.1 and F.3.13 (first two blocks).
    QTest::newRow("CBC") << int(CRijndael::CBC)
                         << Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    QTest::newRow("CFB") << int(CRijndael::CFB)
                         << Hex("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b");
}

void TestCRijndael::chainModes()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, expected);
    const QByteArray key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = Hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");

    // The lengths are left out, which has to mean a 16-byte key and a 16-byte block for these
    // vectors to match.
    CRijndael encryptor;
    QVERIFY(encryptor.MakeKey(key.constData(), iv.constData()));
    QCOMPARE(EncryptWith(encryptor, plain, mode).toHex(), expected.toHex());

    // A fresh object starts again from the initial vector, whereas the encryptor's chain has
    // already moved on. It decrypts the published cipher text, not the output above, so a mistake
    // made alike in both directions cannot cancel itself out.
    CRijndael decryptor;
    QVERIFY(decryptor.MakeKey(key.constData(), iv.constData()));
    QCOMPARE(DecryptWith(decryptor, expected, mode).toHex(), plain.toHex());
}

void TestCRijndael::chainCarriesOverCalls()
{
    const QByteArray key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = Hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    CRijndael whole;
    QVERIFY(whole.MakeKey(key.constData(), iv.constData()));
    const QByteArray inOne = EncryptWith(whole, plain, CRijndael::CBC);

    // The second call has to continue from the last cipher block of the first. Were the chain set
    // back to the initial vector, the second 16 bytes would differ from those of the single call.
    CRijndael split;
    QVERIFY(split.MakeKey(key.constData(), iv.constData()));
    const QByteArray first = EncryptWith(split, plain.left(16), CRijndael::CBC);
    const QByteArray second = EncryptWith(split, plain.mid(16), CRijndael::CBC);
    QCOMPARE(first + second, inOne);
}

void TestCRijndael::makeKeyErrors_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<QString>("message");
    // The rows fix the order of the checks: key pointer, key length, block size. With lengths 7
    // and 7 and no key the message is still "Empty key", and with 8 and 8 it names the key length.
    // A string literal streamed into a row is stored as a QString, which fits the column type.
    QTest::newRow("no key") << false << 16 << 16 << "Empty key";
    QTest::newRow("no key, bad lengths") << false << 7 << 7 << "Empty key";
    QTest::newRow("key 20") << true << 20 << 16 << "Incorrect key length";
    QTest::newRow("key 0") << true << 0 << 16 << "Incorrect key length";
    QTest::newRow("key and block bad") << true << 8 << 8 << "Incorrect key length";
    QTest::newRow("block 8") << true << 16 << 8 << "Incorrect block length";
    QTest::newRow("block 64") << true << 32 << 64 << "Incorrect block length";
}

void TestCRijndael::makeKeyErrors()
{
    QFETCH(bool, withKey);
    QFETCH(int, keyLength);
    QFETCH(int, blockSize);
    QFETCH(QString, message);
    // As long as the longest valid key, so a row may claim any accepted key length without reading
    // past the end.
    const QByteArray key(32, 'k');
    CRijndael cipher;
    QString error;
    QVERIFY(!cipher.MakeKey(withKey ? key.constData() : nullptr, nullptr, keyLength, blockSize,
                            &error));
    QCOMPARE(error, message);
    char block[16] = {};
    char out[16];
    // After a failed MakeKey the object must stay unusable, not work with a half-prepared key.
    QVERIFY(!cipher.EncryptBlock(block, out, &error));
    QCOMPARE(error, QStringLiteral("Object not Initialized"));
}

void TestCRijndael::uninitialisedFails()
{
    CRijndael plain;
    // An empty key text has to leave the object in the same state as the default constructor. The
    // braces keep this from being read as a function declaration.
    CRijndael emptyKeyText{QString()};
    for (CRijndael *cipher : {&plain, &emptyKeyText}) {
        char in[32] = {};
        char out[32];
        QString error;
        QVERIFY(!cipher->EncryptBlock(in, out, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
        // The message is cleared before each call, so text left by the previous one cannot satisfy
        // the next comparison.
        error.clear();
        QVERIFY(!cipher->DecryptBlock(in, out, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
        error.clear();
        QVERIFY(!cipher->Encrypt(in, out, 16, CRijndael::ECB, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
        error.clear();
        // A length of 0 is an error of its own, so this message shows that the missing key is
        // checked before the length.
        QVERIFY(!cipher->Decrypt(in, out, 0, CRijndael::CBC, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
        QString text;
        error.clear();
        QVERIFY(!cipher->EncryptString(QStringLiteral("abc"), text, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
        error.clear();
        // The text is valid hex for exactly one 16-byte block, which leaves the missing key as the
        // reason for the refusal.
        QVERIFY(!cipher->DecryptString(QString(32, QLatin1Char('a')), text, &error));
        QCOMPARE(error, QStringLiteral("Object not Initialized"));
    }
}

void TestCRijndael::lengthNotMultiple_data()
{
    // What counts is the block size in force, not 16: with 24-byte blocks, 16 bytes are refused,
    // and 48 bytes do not fit 32-byte blocks. Zero is refused although it is a multiple, and so is
    // -16, whose remainder by 16 is also 0, so a test of the remainder alone would not be enough.
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("mode");
    QTest::newRow("ECB empty") << 16 << 0 << int(CRijndael::ECB);
    QTest::newRow("ECB 15") << 16 << 15 << int(CRijndael::ECB);
    QTest::newRow("CBC 17") << 16 << 17 << int(CRijndael::CBC);
    QTest::newRow("CFB 24 in 16") << 16 << 24 << int(CRijndael::CFB);
    QTest::newRow("ECB 16 in 24") << 24 << 16 << int(CRijndael::ECB);
    QTest::newRow("CBC 48 in 32") << 32 << 48 << int(CRijndael::CBC);
    QTest::newRow("negative") << 16 << -16 << int(CRijndael::ECB);
}

void TestCRijndael::lengthNotMultiple()
{
    QFETCH(int, blockSize);
    QFETCH(int, length);
    QFETCH(int, mode);
    const QByteArray key(16, 'k');
    CRijndael cipher;
    QVERIFY(cipher.MakeKey(key.constData(), nullptr, 16, blockSize));
    // 64 bytes cover the longest length in the table, 48.
    char in[64] = {};
    char out[64];
    QString error;
    QVERIFY(!cipher.Encrypt(in, out, length, mode, &error));
    QCOMPARE(error, QStringLiteral("Data not multiple of Block Size"));
    error.clear();
    QVERIFY(!cipher.Decrypt(in, out, length, mode, &error));
    QCOMPARE(error, QStringLiteral("Data not multiple of Block Size"));
}

void TestCRijndael::matchesOpenSslEcb()
{
    QRandomGenerator random(20240607);
    for (int run = 0; run < 300; ++run) {
        const QByteArray key = RandomBytes(random, 16);
        // The upper bound is exclusive, so the plaintext has 1 to 8 blocks, that is 16 to 128
        // bytes, and is never empty.
        const QByteArray plain = RandomBytes(random, 16 * int(random.bounded(1, 9)));
        CRijndael cipher;
        QVERIFY(cipher.MakeKey(key.constData(), nullptr));
        const QByteArray ours = EncryptWith(cipher, plain, CRijndael::ECB);
        QCOMPARE(ours.toHex(), OpenSslAes128Ecb(key, plain).toHex());
        // Also catches a case the line above would miss: if both ciphers refused, two empty
        // results would compare equal, but the empty text cannot decrypt to the non-empty
        // plaintext.
        QCOMPARE(DecryptWith(cipher, ours, CRijndael::ECB), plain);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCRijndael)
#include "tst_crijndael.moc"
