/*
 * Checks the byte layout of control frames: building them, filling the user payload, parsing a
 * received datagram and finding the magic text. Each test takes its rows from the function of the
 * same name ending in _data, which Qt Test calls first. The build rows compare against literal
 * bytes, while the parse rows start from a frame made by BuildFrame, so a change to the building
 * side shows up in the parse test as well.
 */
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"

#include <QtTest>

class TestCtrlFrameHeader : public QObject
{
    Q_OBJECT

private slots:
    void buildFrame_data();
    void buildFrame();
    void userPayload_data();
    void userPayload();
    void parseFrame_data();
    void parseFrame();
    void magicText_data();
    void magicText();
};

void TestCtrlFrameHeader::buildFrame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("param2");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    // A frame is the magic text, then type, total length, param1 and param2 as little-endian
    // 32-bit numbers, then the payload. Here 20 header bytes plus 4 payload bytes make 24, written
    // 18000000.
    QTest::newRow("ack") << int(CTRL_FRAME_ACK) << 2 << 3 << CtrlFrameHeader::IntPayload(1)
                         << QByteArray::fromHex("434f4d4d" "01000000" "18000000" "02000000" "03000000" "01000000");
    QTest::newRow("quit") << int(CTRL_FRAME_QUIT) << 1 << 3 << CtrlFrameHeader::IntPayload(1)
                          << QByteArray::fromHex("434f4d4d" "00100000" "18000000" "01000000" "03000000" "01000000");
    // Negative numbers are written as two's complement: -2 becomes feffffff.
    QTest::newRow("state negative") << int(CTRL_FRAME_STATE) << -1 << 0 << CtrlFrameHeader::IntPayload(-2)
                                    << QByteArray::fromHex("434f4d4d" "01100000" "18000000" "ffffffff" "00000000" "feffffff");
    // The length counts the header too, so a frame without payload says 20 (hex 14), not 0.
    QTest::newRow("empty payload") << int(CTRL_FRAME_USER) << 0 << 0 << QByteArray()
                                   << QByteArray::fromHex("434f4d4d" "02100000" "14000000" "00000000" "00000000");
}

void TestCtrlFrameHeader::buildFrame()
{
    QFETCH(int, type);
    QFETCH(int, param1);
    QFETCH(int, param2);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);
    QCOMPARE(CtrlFrameHeader::BuildFrame(type, param1, param2, payload).toHex(), expected.toHex());
}

void TestCtrlFrameHeader::userPayload_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("filled");

    QTest::newRow("short") << "3f9a0c" << "alice" << true;
    // Each text has 128 bytes to itself, so 127 is the longest that still leaves a zero byte
    // behind it.
    QTest::newRow("127 bytes each") << QString(127, 'i') << QString(127, 'n') << true;
    // One text that is too long leaves the whole payload zero, even the half whose text would fit.
    QTest::newRow("id of 128") << QString(128, 'i') << "bob" << false;
    QTest::newRow("name of 128") << "3f9a" << QString(128, 'n') << false;
    QTest::newRow("empty") << QString() << QString() << true;
}

void TestCtrlFrameHeader::userPayload()
{
    QFETCH(QString, userId);
    QFETCH(QString, userName);
    QFETCH(bool, filled);

    const QByteArray payload = CtrlFrameHeader::UserPayload(userId, userName);
    QCOMPARE(payload.size(), 256);
    QByteArray expected(256, '\0');
    if (filled) {
        // Each replacement swaps equally many bytes, so the buffer stays at 256 and the name stays
        // at offset 128.
        expected.replace(0, userId.size(), userId.toLatin1());
        expected.replace(128, userName.size(), userName.toLatin1());
    }
    QCOMPARE(payload.toHex(), expected.toHex());
    const QByteArray frame = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, payload);
    QCOMPARE(frame.size(), 276);
    // Offset 8 holds the length: 276 is hex 114, so the low byte 14 comes first and 01 second.
    QCOMPARE(frame.mid(8, 4).toHex(), QByteArray("14010000"));
}

void TestCtrlFrameHeader::parseFrame_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("type");

    const QByteArray ack = CtrlFrameHeader::BuildFrame(CTRL_FRAME_ACK, 2, 3, CtrlFrameHeader::IntPayload(1));
    QByteArray lengthSays28 = ack;
    // Changes the low byte of the length field only; ack keeps its 24, since QByteArray copies on
    // write.
    lengthSays28[8] = 28;
    QTest::newRow("ack") << ack << true << int(CTRL_FRAME_ACK);
    QTest::newRow("length field 28 on 24 bytes") << lengthSays28 << false << 0;
    QTest::newRow("cut header") << ack.left(19) << false << 0;
    // The length field still says 24 here, so this is a cut frame and not one with an empty
    // payload.
    QTest::newRow("header only") << ack.left(20) << false << 0;
    QTest::newRow("trailing byte") << ack + QByteArray(1, '\0') << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestCtrlFrameHeader::parseFrame()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, accepted);
    QFETCH(int, type);

    CtrlFrameHeader header;
    QCOMPARE(CtrlFrameHeader::ParseFrame(datagram, &header), accepted);
    if (accepted) {
        QCOMPARE(header.type, type);
        QCOMPARE(header.length, datagram.size());
    }
}

void TestCtrlFrameHeader::magicText_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("found");

    QTest::newRow("at start") << QByteArray("COMM") + QByteArray(16, '\1') << true;
    QTest::newRow("further on") << QByteArray("xyCOMM") + QByteArray(14, '\1') << true;
    // A zero byte ends the search, so text behind it does not count.
    QTest::newRow("after a zero") << QByteArray("xy") + QByteArray(1, '\0') + QByteArray("COMM") << false;
    // The text starts at offset 18, which puts only its first two characters within the 20 bytes
    // searched.
    QTest::newRow("beyond 20 bytes") << QByteArray(18, 'x') + QByteArray("COMM") << false;
    QTest::newRow("lower case") << QByteArray("comm") + QByteArray(16, '\1') << false;
}

void TestCtrlFrameHeader::magicText()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, found);
    QCOMPARE(CtrlFrameHeader::HasMagicText(head), found);
}

QTEST_APPLESS_MAIN(TestCtrlFrameHeader)
#include "tst_ctrlframeheader.moc"
