/*
 * Runs one CommChannels object against loopback sockets and checks both directions of its traffic.
 * What it sends is picked up by two UdpCatcher sockets standing on the peers' ports and compared
 * byte by byte; what it receives goes in through Deliver, and the effect is read from its counters
 * and heartbeat state. The object is built once in initTestCase and shared, so counters carry over
 * from one test function to the next, and most checks compare with a value taken beforehand.
 * Deliver learns of progress from captured log lines, so the message handler and the debug
 * category must be set up before it is used.
 */
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "harlowen/shell/CommChannels.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace harlowen;

namespace {

// Reads four bytes with no bounds check, so the caller must make sure that offset + 4 does not
// pass the end.
qint32 IntAt(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// With its four-byte payload after the 20-byte header, such a frame is 24 bytes long.
QByteArray Frame(qint32 type, qint32 param1, qint32 param2, qint32 value)
{
    return CtrlFrameHeader::BuildFrame(type, param1, param2, CtrlFrameHeader::IntPayload(value));
}

QStringList &LogLines()
{
    static QStringList lines;
    return lines;
}

// Replaces the handler in use and passes nothing on, so captured messages no longer appear in the
// test output.
void CollectLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    LogLines().append(text);
}

} // namespace

// Harlowen's UDP traffic on real sockets: the heartbeat and close bytes, the counting of
// acknowledgements, the control texts from Brannock, and datagrams of any size.
class TestHarlowenChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void heartbeatBytes_data();
    void heartbeatBytes();
    void closeBytes();
    void frameAcknowledgements_data();
    void frameAcknowledgements();
    void missedTextAcknowledgements();
    void controlTexts_data();
    void controlTexts();
    void anyDatagramIsSurvived_data();
    void anyDatagramIsSurvived();
    void largeTextsReadInPart_data();
    void largeTextsReadInPart();

private:
    // Sends a datagram, then a marker to the same port, and waits until the channel has
    // logged the marker: datagrams of the loopback arrive in order, so the first one has
    // been handled too.
    bool Deliver(quint16 port, const QByteArray &datagram);

    // Declared first and so destroyed last: the channels go, then the catchers, and only then is
    // the lock on the ports given up.
    UdpPortsLock m_ports;
    std::unique_ptr<UdpCatcher> m_brannock;
    std::unique_ptr<UdpCatcher> m_tessaran;
    std::unique_ptr<CommChannels> m_channels;
};

void TestHarlowenChannels::initTestCase()
{
    QVERIFY(m_ports.Locked());
    // Deliver waits for debug lines of this category; with the category switched off, every call
    // would time out.
    QLoggingCategory::setFilterRules(QStringLiteral("brevik.harlowen.shell.debug=true"));
    qInstallMessageHandler(CollectLog);
    // The catchers take the ports that the channels send to, and must be bound before the first
    // heartbeat or close message goes out.
    m_brannock = std::make_unique<UdpCatcher>(UdpPorts::Brannock);
    m_tessaran = std::make_unique<UdpCatcher>(UdpPorts::TessaranControl);
    QVERIFY(m_brannock->Bound() && m_tessaran->Bound());
    m_channels = std::make_unique<CommChannels>();
    m_channels->InitChannels();
    // The receive threads bind in their own time: datagrams sent before are lost.
    bool bound = false;
    // Both ports have to answer within the same round, and the text port is tried only once the
    // frame port has answered. A failed Deliver takes about a second, which serves as the pause
    // between attempts and bounds the whole wait.
    for (int round = 0; round < 20 && !bound; ++round)
        bound = Deliver(UdpPorts::HarlowenFrames, QByteArray()) && Deliver(UdpPorts::HarlowenTexts, QByteArray());
    QVERIFY(bound);
}

bool TestHarlowenChannels::Deliver(quint16 port, const QByteArray &datagram)
{
    // Shared by both ports and never reset. The log list is never emptied either, so a repeated
    // number would match an old line and end the wait too early.
    static int serial = 0;
    ++serial;
    QByteArray marker;
    QString logged;
    if (port == UdpPorts::HarlowenFrames) {
        marker = Frame(CTRL_FRAME_STATE, 0, 0, serial);
        logged = QStringLiteral("value %1").arg(serial);
    } else {
        marker = "marker-" + QByteArray::number(serial);
        logged = QStringLiteral("text received: marker-%1").arg(serial);
    }
    SendDatagram(port, datagram);
    SendDatagram(port, marker);
    // False means that the marker was not logged within a second, whether it was lost or the port
    // was not yet bound.
    QDeadlineTimer deadline(1000);
    while (LogLines().filter(logged).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        // Keeps the event loop running while waiting, so calls queued to this thread are still
        // carried out.
        QTest::qWait(10);
    }
    return true;
}

void TestHarlowenChannels::heartbeatBytes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("idField");
    QTest::addColumn<QByteArray>("nameField");

    const QString stored = QStringLiteral("8f14e45fceea167a5a36dedd4bea2543");
    QTest::newRow("ordinary") << stored << "alice" << stored.toLatin1() << QByteArray("alice");
    // The frame field is expected to hold the Latin-1 conversion of the name, while the text to
    // Brannock carries the same name in UTF-8.
    QTest::newRow("Chinese name") << stored << QString::fromUtf8("张三") << stored.toLatin1()
                                  << QString::fromUtf8("张三").toLatin1();
    // A field has 128 bytes: 127 characters leave room for one closing zero, 128 leave none. One
    // value that is too long empties both fields, but the text to Brannock is still expected to
    // hold both in full.
    QTest::newRow("name of 127 bytes fits") << stored << QString(127, 'n') << stored.toLatin1()
                                            << QByteArray(127, 'n');
    QTest::newRow("name of 128 bytes clears both") << stored << QString(128, 'n') << QByteArray() << QByteArray();
    QTest::newRow("id of 128 bytes clears both") << QString(128, 'a') << "bob" << QByteArray() << QByteArray();
}

void TestHarlowenChannels::heartbeatBytes()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QByteArray, idField);
    QFETCH(QByteArray, nameField);

    // Takes away what earlier tests left on the sockets, since the checks below expect exactly one
    // datagram on each.
    m_brannock->Collect(50);
    m_tessaran->Collect(50);
    m_channels->SetUser(id, name);
    QSignalSpy beats(m_channels.get(), &CommChannels::HeartbeatSent);
    // Called directly rather than through a running timer, so exactly one beat is sent.
    m_channels->LocalCommCheckTimer();
    QCOMPARE(beats.count(), 1);

    const QList<QByteArray> texts = m_brannock->Collect();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first(), QStringLiteral("userid:%1;;username:%2").arg(id, name).toUtf8() + '\0');

    const QList<QByteArray> frames = m_tessaran->Collect();
    QCOMPARE(frames.size(), 1);
    const QByteArray frame = frames.first();
    // 20 bytes of header and two fields of 128 bytes: 20 + 256 = 276. The length stored at offset
    // 8 covers the header too.
    QCOMPARE(frame.size(), 276);
    QCOMPARE(frame.left(4), QByteArray("COMM"));
    QCOMPARE(IntAt(frame, 4), qint32(CTRL_FRAME_USER));
    QCOMPARE(IntAt(frame, 8), 276);
    QCOMPARE(IntAt(frame, 12), 1);
    QCOMPARE(IntAt(frame, 16), 3);
    // Compares the whole field, padding included, so leftover bytes behind the value would fail
    // here.
    QCOMPARE(frame.mid(20, 128), idField + QByteArray(128 - idField.size(), '\0'));
    QCOMPARE(frame.mid(148, 128), nameField + QByteArray(128 - nameField.size(), '\0'));
}

void TestHarlowenChannels::closeBytes()
{
    m_brannock->Collect(50);
    m_tessaran->Collect(50);
    m_channels->SendCloseText();
    m_channels->SendCloseFrame();
    // The text has 12 characters; the length 13 takes in the literal's closing zero, which is sent
    // as well.
    QCOMPARE(m_brannock->Collect(), QList<QByteArray>{QByteArray("system:close", 13)});
    // Written out as bytes instead of built with Frame, so a change to the header layout or to the
    // type number shows up. In little-endian order: COMM, type 0x1000, length 24, then 1, 3 and
    // the value 1.
    const QByteArray quit = QByteArray::fromHex("434f4d4d" "00100000" "18000000" "01000000" "03000000" "01000000");
    QCOMPARE(m_tessaran->Collect(), QList<QByteArray>{quit});
}

// An acknowledgement counts only as a user frame with param1 3 and value 1; the rows change one of
// these conditions or the frame's length.
void TestHarlowenChannels::frameAcknowledgements_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("counted");

    QTest::newRow("Tessaran's type-1 answer") << Frame(CTRL_FRAME_ACK, 2, 3, 1) << 0;
    QTest::newRow("user frame, value 1, param1 3") << Frame(CTRL_FRAME_USER, 3, 0, 1) << 1;
    QTest::newRow("user frame, value 2") << Frame(CTRL_FRAME_USER, 3, 0, 2) << 0;
    QTest::newRow("user frame, param1 1") << Frame(CTRL_FRAME_USER, 1, 3, 1) << 0;
    QTest::newRow("quit frame") << Frame(CTRL_FRAME_QUIT, 3, 3, 1) << 0;
    QByteArray lying = Frame(CTRL_FRAME_USER, 3, 0, 1);
    // Changes the low byte of the length field, so the frame claims 28 bytes while 24 are sent.
    lying[8] = 28;
    QTest::newRow("length field differs from size") << lying << 0;
    // A value shorter than four bytes is still read, here as 1. The explicit size keeps the zero
    // byte, at which the literal would otherwise end.
    QTest::newRow("payload of two bytes") << CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 3, 0, QByteArray("\x01\x00", 2))
                                          << 1;
}

void TestHarlowenChannels::frameAcknowledgements()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, counted);

    QSignalSpy debug(m_channels.get(), &CommChannels::sendDebugInfo);
    const int before = m_channels->FrameAcks();
    QVERIFY(Deliver(UdpPorts::HarlowenFrames, datagram));
    QCOMPARE(m_channels->FrameAcks() - before, counted);
    // Every row has at least 22 bytes, so reading the length at offset 8 stays in bounds. Only the
    // row with the altered length gets into this branch.
    if (datagram.size() != IntAt(datagram, 8))
        QVERIFY(!debug.isEmpty() && debug.last().first().toString().contains("Recv"));
}

void TestHarlowenChannels::missedTextAcknowledgements()
{
    m_channels->SetUser(QStringLiteral("id"), QStringLiteral("name"));
    // Needs a count of zero, so no earlier test may deliver a text acknowledgement. Qt Test runs
    // the slots in the order of their declaration, which makes the position of this one matter.
    QCOMPARE(m_channels->TextAcks(), 0);
    m_channels->LocalCommCheckTimer();
    QCOMPARE(m_channels->TextTick(), 0);

    QVERIFY(Deliver(UdpPorts::HarlowenTexts, "UserInfoReceived"));
    QCOMPARE(m_channels->TextAcks(), 1);
    // Beats are counted only after a first acknowledgement. With no further one, 61 beats raise
    // the tick to 61 and keep the count at 1; the 62nd sets both back to 0, and later beats leave
    // the tick there.
    for (int beat = 1; beat <= 61; ++beat)
        m_channels->LocalCommCheckTimer();
    QCOMPARE(m_channels->TextTick(), 61);
    QCOMPARE(m_channels->TextAcks(), 1);
    m_channels->LocalCommCheckTimer();
    QCOMPARE(m_channels->TextTick(), 0);
    QCOMPARE(m_channels->TextAcks(), 0);
    m_channels->LocalCommCheckTimer();
    QCOMPARE(m_channels->TextTick(), 0);
    // The 64 beats above have queued datagrams on both catchers; they are dropped here.
    m_brannock->Collect(50);
    m_tessaran->Collect(50);
}

void TestHarlowenChannels::controlTexts_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("runningAfter");
    QTest::addColumn<int>("acks");

    QTest::newRow("stop") << QByteArray("CloseHandCheckTimer") << true << false << 0;
    QTest::newRow("start") << QByteArray("StartCommCheckTimer") << false << true << 0;
    // The heartbeat must be running at the end, so the start may not be undone by the stop in the
    // same text.
    QTest::newRow("stop and start in one text") << QByteArray("CloseHandCheckTimer;StartCommCheckTimer") << true
                                                << true << 0;
    QTest::newRow("class query changes nothing") << QByteArray("ClassInfoQuery") << true << true << 0;
    QTest::newRow("acknowledgement with its zero byte") << QByteArray("UserInfoReceived", 17) << true << true << 1;
    // Size 21 is x, the zero byte and the 19 characters of the command. The heartbeat has to keep
    // running because reading ends at the zero.
    QTest::newRow("text after the zero byte is not read") << QByteArray("x\0CloseHandCheckTimer", 21) << true
                                                          << true << 0;
}

void TestHarlowenChannels::controlTexts()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, runningBefore);
    QFETCH(bool, runningAfter);
    QFETCH(int, acks);

    const int before = m_channels->TextAcks();
    runningBefore ? m_channels->StartHeartbeat() : m_channels->StopHeartbeat();
    QVERIFY(Deliver(UdpPorts::HarlowenTexts, datagram));
    QCOMPARE(m_channels->HeartbeatActive(), runningAfter);
    QCOMPARE(m_channels->TextAcks() - before, acks);
    // Leaves no heartbeat running for the rows and functions that follow.
    m_channels->StopHeartbeat();
}

void TestHarlowenChannels::anyDatagramIsSurvived_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("datagram");

    for (int port : {UdpPorts::HarlowenFrames, UdpPorts::HarlowenTexts}) {
        // The port goes into the row names to tell the two sets of rows apart.
        const QByteArray tag = QByteArray::number(port);
        QTest::newRow(tag + " empty") << port << QByteArray();
        QTest::newRow(tag + " one byte") << port << QByteArray("C");
        QTest::newRow(tag + " header only") << port << CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 3, 0, {});
        QTest::newRow(tag + " 21 zero bytes") << port << QByteArray(21, '\0');
        QTest::newRow(tag + " no magic") << port << QByteArray(64, 'x');
        // Without the changed length this frame would count as an acknowledgement. The four bytes
        // set the length to 0x7fffffff, the largest positive qint32, against 24 bytes sent.
        QByteArray huge = Frame(CTRL_FRAME_USER, 3, 0, 1);
        huge[8] = '\xff';
        huge[9] = '\xff';
        huge[10] = '\xff';
        huge[11] = '\x7f';
        QTest::newRow(tag + " length field too large") << port << huge;
        QTest::newRow(tag + " 60000 bytes") << port << QByteArray(60000, '\x01');
    }
}

void TestHarlowenChannels::anyDatagramIsSurvived()
{
    QFETCH(int, port);
    QFETCH(QByteArray, datagram);

    const int frameAcks = m_channels->FrameAcks();
    const int textAcks = m_channels->TextAcks();
    QVERIFY(Deliver(static_cast<quint16>(port), datagram));
    // Surviving is not enough: none of these datagrams may be taken for an acknowledgement on
    // either port.
    QCOMPARE(m_channels->FrameAcks(), frameAcks);
    QCOMPARE(m_channels->TextAcks(), textAcks);
}

void TestHarlowenChannels::largeTextsReadInPart_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("acks");

    const QByteArray ack("UserInfoReceived");
    const int largest = int(CommChannels::LargeTextDatagram);
    const int keep = CommChannels::LargeTextKeep;
    // The filler is shortened by the 16 characters of the acknowledgement, so the datagram is
    // exactly at the limit and its last bytes must still be read.
    QTest::newRow("at the size limit: read whole") << QByteArray(largest - ack.size(), 'x') + ack << 1;
    QTest::newRow("over it: the rest is lost") << QByteArray(largest + 1 - ack.size(), 'x') + ack << 0;
    // The acknowledgement ends exactly at the last byte kept; the filler behind it only pushes the
    // datagram over the limit.
    QTest::newRow("over it: the first bytes count") << QByteArray(keep - ack.size(), 'x') + ack
                                                           + QByteArray(largest, 'x')
                                                    << 1;
    // One more byte of filler moves the final letter of the acknowledgement out of the kept part,
    // and the cut word must not count.
    QTest::newRow("over it: just past the first bytes") << QByteArray(keep - ack.size() + 1, 'x') + ack
                                                                + QByteArray(largest, 'x')
                                                        << 0;
}

void TestHarlowenChannels::largeTextsReadInPart()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, acks);

    const int before = m_channels->TextAcks();
    QVERIFY(Deliver(UdpPorts::HarlowenTexts, datagram));
    QCOMPARE(m_channels->TextAcks() - before, acks);
}

// Provides a QCoreApplication: the tests need an event loop but no display.
QTEST_GUILESS_MAIN(TestHarlowenChannels)
#include "tst_harlowen_channels.moc"
#include "common/UdpPorts.h"
