/*
 * Exchanges datagrams over the loopback with catchers bound to the ports of the two peers.
 * initTestCase opens one set of channels that the tests share, and the order of the slots counts:
 * announcesItself looks at the first datagram caught, before later tests empty the catcher.
 * Incoming data goes through Deliver, which proves by a marker that the channel has dealt with
 * everything before it; outgoing data is collected from the catchers and compared byte for byte.
 */
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/UdpPorts.h"
#include "tessaran/shell/CommChannels.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tessaran;

namespace {

// A frame type nobody sends: marks the end of a delivery.
constexpr int MarkerType = 0x7000;
const QString MarkerText = QStringLiteral("marker");

// The third word, at byte offset 8, holds 18 hexadecimal, which is 24, the size of this whole
// frame; the controlFrames table alters the same place to get a wrong length.
const QByteArray Ack = QByteArray::fromHex("434f4d4d" "01000000" "18000000" "02000000" "03000000" "01000000");

QByteArray Frame(qint32 type, const QByteArray &payload = CtrlFrameHeader::IntPayload(1))
{
    return CtrlFrameHeader::BuildFrame(type, 1, 3, payload);
}

} // namespace

// Tessaran's channels on real sockets: control frames and their acknowledgement, Brannock's
// texts and chat texts as the window gets them, the texts and replies to Brannock, and a
// second set of channels finding the ports taken.
class TestCommChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void announcesItself();
    void controlFrames_data();
    void controlFrames();
    void installTexts_data();
    void installTexts();
    void chatText();
    void textsToBrannock();
    void replies_data();
    void replies();
    void portsTaken();

private:
    // Sends the datagram, then a marker to the same port, and returns the emissions of the
    // spy before the marker's: the loopback keeps the datagrams in order.
    QList<QList<QVariant>> Deliver(quint16 port, const QByteArray &datagram, QSignalSpy &spy);

    // Declared first and so destroyed last: the lock outlives the catchers and channels that use
    // the ports.
    UdpPortsLock m_ports;
    std::unique_ptr<UdpCatcher> m_brannock;
    std::unique_ptr<UdpCatcher> m_harlowen;
    std::unique_ptr<CommChannels> m_channels;
};

void TestCommChannels::initTestCase()
{
    QVERIFY(m_ports.Locked());
    // The catchers are bound before the channels start, since a datagram to a port nobody listens
    // on is lost and the greeting would be missed.
    m_brannock = std::make_unique<UdpCatcher>(UdpPorts::Brannock);
    m_harlowen = std::make_unique<UdpCatcher>(UdpPorts::HarlowenFrames);
    QVERIFY(m_brannock->Bound() && m_harlowen->Bound());
    m_channels = std::make_unique<CommChannels>();
    // Connected before InitChannels, which reports a taken port while it is still running.
    QSignalSpy unavailable(m_channels.get(), &CommChannels::PortUnavailable);
    m_channels->InitChannels();
    QVERIFY(unavailable.isEmpty());
}

QList<QList<QVariant>> TestCommChannels::Deliver(quint16 port, const QByteArray &datagram, QSignalSpy &spy)
{
    const bool frames = port == UdpPorts::TessaranControl;
    const QByteArray marker = frames ? Frame(MarkerType) : MarkerText.toUtf8();
    const QVariant markerValue = frames ? QVariant(MarkerType) : QVariant(MarkerText);
    spy.clear();
    SendDatagram(port, datagram);
    SendDatagram(port, marker);
    // Only the last emission is compared, so the wait ends when the marker has come through. A
    // timeout returns one row of text instead of an empty list, or a test that expects no emission
    // would pass with a dead channel.
    if (!QTest::qWaitFor([&]() { return !spy.isEmpty() && spy.last().first() == markerValue; }, 2000))
        return {{QStringLiteral("the marker did not come through")}};
    spy.removeLast();
    return spy;
}

void TestCommChannels::announcesItself()
{
    QVERIFY(m_brannock->WaitFor("qtOpenCmd"));
    // Nine characters and the closing zero byte, which is part of the datagram.
    QCOMPARE(m_brannock->Seen().first(), QByteArray("qtOpenCmd", 10));
}

void TestCommChannels::controlFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("acknowledged");

    QByteArray wrongLength = Frame(CTRL_FRAME_QUIT);
    // Only the length field is changed, so nothing else about this quit frame can be the reason
    // for dropping it.
    wrongLength[8] = 28;
    QTest::newRow("user frame") << Frame(CTRL_FRAME_USER, CtrlFrameHeader::UserPayload("abc", "alice"))
                                << QList<int>{CTRL_FRAME_USER} << true;
    QTest::newRow("user frame, all-zero payload") << Frame(CTRL_FRAME_USER, QByteArray(256, '\0'))
                                                  << QList<int>{CTRL_FRAME_USER} << true;
    QTest::newRow("quit frame") << Frame(CTRL_FRAME_QUIT) << QList<int>{CTRL_FRAME_QUIT} << false;
    QTest::newRow("state frame") << Frame(CTRL_FRAME_STATE) << QList<int>{CTRL_FRAME_STATE} << false;
    // A type without a known meaning is still passed on; in this table only user frames are
    // acknowledged, even with a payload of zeros.
    QTest::newRow("unknown type") << Frame(0x2000) << QList<int>{0x2000} << false;
    QTest::newRow("length field says 28") << wrongLength << QList<int>{} << false;
    QTest::newRow("header only") << Frame(CTRL_FRAME_USER, {}) << QList<int>{} << false;
    QTest::newRow("no magic") << QByteArray(64, 'x') << QList<int>{} << false;
}

void TestCommChannels::controlFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QList<int>, types);
    QFETCH(bool, acknowledged);

    // Empties the catcher, so that the later Collect sees only answers to this row.
    m_harlowen->Collect(50);
    QSignalSpy received(m_channels.get(), &CommChannels::ControlFrameReceived);
    QList<int> seen;
    for (const QList<QVariant> &arguments : Deliver(UdpPorts::TessaranControl, frame, received))
        seen.append(arguments.first().toInt());
    QCOMPARE(seen, types);
    // The marker was delivered as well, so this also shows that its type draws no acknowledgement.
    QCOMPARE(m_harlowen->Collect(100), acknowledged ? QList<QByteArray>{Ack} : QList<QByteArray>{});
}

void TestCommChannels::installTexts_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("byteCounts");

    const QByteArray batch = "{\"dataType\":\"deviceInfo\",\"id\":3,\"metaData\":{\"devices\":[]}}";
    QTest::newRow("batch part with its zero byte") << batch + '\0' << QStringList{QString::fromLatin1(batch)}
                                                   << QList<int>{batch.size()};
    QTest::newRow("no zero byte") << QByteArray("resetCountId") << QStringList{"resetCountId"} << QList<int>{12};
    // The length 23 is 12 + 1 + 10; without it the literal would end at its inner zero byte. The
    // channel stops reading there too, so 12 bytes are reported.
    QTest::newRow("text after the zero byte is not read") << QByteArray("resetCountId\0deviceInfo", 23)
                                                          << QStringList{"resetCountId"} << QList<int>{12};
    // The count is in bytes, not characters: two characters of three bytes each give 6.
    QTest::newRow("UTF-8") << QString::fromUtf8("接收").toUtf8() << QStringList{QString::fromUtf8("接收")}
                           << QList<int>{6};
    // A leading zero byte still gives an emission with an empty text, whereas a datagram without
    // bytes gives none.
    QTest::newRow("zero byte first") << QByteArray("\0abc", 4) << QStringList{QString()} << QList<int>{0};
    QTest::newRow("empty datagram") << QByteArray() << QStringList{} << QList<int>{};
}

void TestCommChannels::installTexts()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, byteCounts);

    QSignalSpy received(m_channels.get(), &CommChannels::InstallTextReceived);
    QStringList seenTexts;
    QList<int> seenCounts;
    for (const QList<QVariant> &arguments : Deliver(UdpPorts::TessaranInstall, datagram, received)) {
        // value() returns an invalid QVariant for a missing argument, so the one-item row Deliver
        // returns on a timeout ends in a failed comparison, not an access out of range.
        seenTexts.append(arguments.value(0).toString());
        seenCounts.append(arguments.value(1).toInt());
        QCOMPARE(arguments.value(2).toString(), QString("127.0.0.1"));
    }
    QCOMPARE(seenTexts, texts);
    QCOMPARE(seenCounts, byteCounts);
}

void TestCommChannels::chatText()
{
    QSignalSpy received(m_channels.get(), &CommChannels::ChatTextReceived);
    const QList<QList<QVariant>> emitted = Deliver(UdpPorts::TessaranChat, "0123456789", received);
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first(), (QList<QVariant>{QString("0123456789"), QString("127.0.0.1")}));
}

void TestCommChannels::textsToBrannock()
{
    m_brannock->Collect(50);
    QCOMPARE(m_channels->SendToBrannock(QStringLiteral("cmd:start")), 10);
    // The result counts bytes with the closing zero: 9 + 1 here, because the one Chinese character
    // takes three bytes in UTF-8.
    QCOMPARE(m_channels->SendToBrannock(QString::fromUtf8("{\"名\":1}")), 10);
    QCOMPARE(m_brannock->Collect(), (QList<QByteArray>{QByteArray("cmd:start", 10),
                                                       QString::fromUtf8("{\"名\":1}").toUtf8() + '\0'}));
}

void TestCommChannels::replies_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("sent");

    QTest::newRow("IPv4 sender") << "127.0.0.1" << true;
    // The mapped form carries an IPv4 address and is answered there; ::1 carries none, so no reply
    // is sent.
    QTest::newRow("IPv4-mapped sender") << "::ffff:127.0.0.1" << true;
    QTest::newRow("IPv6 sender") << "::1" << false;
    QTest::newRow("no address") << "" << false;
    QTest::newRow("not an address") << "brannock" << false;
}

void TestCommChannels::replies()
{
    QFETCH(QString, sender);
    QFETCH(bool, sent);

    m_brannock->Collect(50);
    const QString reply = QStringLiteral("{\"is_connect\":false,\"time\":\"t\"}");
    QCOMPARE(m_channels->SendReply(sender, reply), sent);
    QCOMPARE(m_brannock->Collect(100), sent ? QList<QByteArray>{reply.toUtf8() + '\0'} : QList<QByteArray>{});
}

void TestCommChannels::portsTaken()
{
    m_brannock->Collect(50);
    CommChannels second;
    QSignalSpy unavailable(&second, &CommChannels::PortUnavailable);
    // The first set still holds the ports, so this one cannot have them; the comparison below also
    // fixes the order in which they are reported.
    second.InitChannels();
    QList<int> ports;
    for (const QList<QVariant> &arguments : qAsConst(unavailable))
        ports.append(arguments.first().toInt());
    QCOMPARE(ports, (QList<int>{UdpPorts::TessaranChat, UdpPorts::TessaranControl, UdpPorts::TessaranInstall}));
    // Nobody would hear Brannock's batches: it is not invited to send them.
    QVERIFY(m_brannock->Collect(200).isEmpty());
    // The first channels still hear.
    QSignalSpy received(m_channels.get(), &CommChannels::ChatTextReceived);
    QCOMPARE(Deliver(UdpPorts::TessaranChat, "still here", received).size(), 1);
}

QTEST_GUILESS_MAIN(TestCommChannels)
#include "tst_commchannels.moc"
