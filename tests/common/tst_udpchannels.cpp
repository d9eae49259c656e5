/*
 * Sends and receives real UDP datagrams on fixed local ports. The sending cases hold the target
 * port with a catcher and compare the exact bytes; the receiving cases start a receiver thread and
 * collect what its signals deliver. Those signals are handled on the test's own thread, so nothing
 * arrives while that thread sleeps, which the queue and urgent word cases rely on. A receiver has
 * to be bound before anything is sent to it, and cases that must prove a datagram was dropped send
 * a known one after it.
 */
#include "common/CUdpSocket.h"
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/CtrlRecvThread.h"
#include "common/InstallInfoRecvThread.h"
#include "common/platform/UdpSocketOwner.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"

#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

#include <memory>
#include <thread>

namespace {


// Starts the thread and waits up to five seconds for its Bound signal. False means either that the
// wait ran out or that the thread reported a failed bind.
bool WaitBound(QThread *thread, const char *signal)
{
    QSignalSpy spy(thread, signal);
    thread->start();
    if (!spy.wait(5000))
        return false;
    return spy.first().first().toBool();
}

} // namespace

// Each case binds the ports it needs and gives them up before it ends, by Stop or by the end of a
// scope, because the next case may need the same ones.
class TestUdpChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_portsLock.Locked()); }
    void sendDataChunks_data();
    void sendDataChunks();
    void sendFrames_data();
    void sendFrames();
    void ctrlReceiver_data();
    void ctrlReceiver();
    void harlowenVariant();
    void installReceiver();
    void stopEndsThreads();
    void exclusiveBind_data();
    void exclusiveBind();
    void fullQueueDrops();
    void urgentWords_data();
    void urgentWords();
    void senderOwner_data();
    void senderOwner();
    void senderClosesAtOnce_data();
    void senderClosesAtOnce();
    void sendersUseLoopback();

private:
    // A member, so it lasts as long as the test object. initTestCase checks it before any case
    // binds one of the fixed ports.
    UdpPortsLock m_portsLock;
};

// The text is sent with a zero byte behind it and cut into pieces of 2048 bytes. 2047 bytes and
// the zero just fill one piece; 2048 bytes make 2049, so the zero travels alone in a second
// datagram. An empty text still sends its zero.
void TestUdpChannels::sendDataChunks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("0 bytes") << 0 << QList<int>{1};
    QTest::newRow("1 byte") << 1 << QList<int>{2};
    QTest::newRow("2047 bytes") << 2047 << QList<int>{2048};
    QTest::newRow("2048 bytes") << 2048 << QList<int>{2048, 1};
    QTest::newRow("4096 bytes") << 4096 << QList<int>{2048, 2048, 1};
}

void TestUdpChannels::sendDataChunks()
{
    QFETCH(int, count);
    QFETCH(QList<int>, sizes);

    // Bound before the sender starts, as UDP keeps nothing for a port that nobody holds.
    UdpCatcher catcher(UdpPorts::HarlowenFrames);
    QVERIFY(catcher.Bound());
    // The letters repeat every 26 bytes and 2048 is no multiple of 26, so full pieces begin with
    // different letters and a swap would show in the joined text.
    QByteArray text(count, '\0');
    for (int i = 0; i < count; ++i)
        text[i] = static_cast<char>('a' + i % 26);

    CUdpSocket sender;
    QCOMPARE(sender.Init(UdpPorts::HarlowenFrames, UdpPorts::TessaranControl), 0);
    const int written = sender.SendData(QStringLiteral("127.0.0.1"), text.constData(), text.size());
    // The result counts the zero byte as well.
    QCOMPARE(written, count + 1);

    const QList<QByteArray> datagrams = catcher.Collect();
    QList<int> received;
    QByteArray joined;
    for (const QByteArray &datagram : datagrams) {
        received.append(datagram.size());
        joined += datagram;
    }
    QCOMPARE(received, sizes);
    QCOMPARE(joined, text + QByteArray(1, '\0'));
}

// The expected bytes are written out by hand, so an error in the header code cannot hide in its
// own test. A frame is "COMM", then type, whole length and two parameters as four-byte
// little-endian numbers, then the payload. 18 00 00 00 is 24: 20 bytes of header and 4 of payload.
void TestUdpChannels::sendFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("param2");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("acknowledgement")
        << int(CTRL_FRAME_ACK) << 2 << 3 << CtrlFrameHeader::IntPayload(1)
        << QByteArray::fromHex("434f4d4d0100000018000000020000000300000001000000");
    QTest::newRow("quit")
        << int(CTRL_FRAME_QUIT) << 1 << 3 << CtrlFrameHeader::IntPayload(1)
        << QByteArray::fromHex("434f4d4d0010000018000000010000000300000001000000");

    // 14 01 00 00 is 0x114 = 276: 20 bytes of header and two fields of 128 bytes, each filled up
    // with zeros.
    const QByteArray user = QByteArray::fromHex("434f4d4d" "02100000" "14010000" "01000000" "03000000");
    QByteArray fields(256, '\0');
    fields.replace(0, 6, "a1b2c3");
    fields.replace(128, 3, "bob");
    QTest::newRow("user with 128-byte fields")
        << int(CTRL_FRAME_USER) << 1 << 3 << CtrlFrameHeader::UserPayload("a1b2c3", "bob") << user + fields;
}

void TestUdpChannels::sendFrames()
{
    QFETCH(int, type);
    QFETCH(int, param1);
    QFETCH(int, param2);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);

    UdpCatcher catcher(UdpPorts::HarlowenFrames);
    QVERIFY(catcher.Bound());
    CUdpSocket sender;
    sender.Init(UdpPorts::HarlowenFrames, UdpPorts::TessaranControl);
    const int written = sender.SendFrame(QStringLiteral("127.0.0.1"), type, param1, param2,
                                         payload.constData(), payload.size());
    QCOMPARE(written, expected.size());
    const QList<QByteArray> datagrams = catcher.Collect();
    // A frame has to arrive whole in one datagram, its header together with its payload.
    QCOMPARE(datagrams.size(), 1);
    QCOMPARE(datagrams.first().toHex(), expected.toHex());
}

// Each row changes one thing in a good 24-byte frame, so its outcome rests on that change alone.
// The length field is at offset 8.
void TestUdpChannels::ctrlReceiver_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("emitted");

    const QByteArray ack = CtrlFrameHeader::BuildFrame(CTRL_FRAME_ACK, 2, 3, CtrlFrameHeader::IntPayload(1));
    QByteArray noMagic = ack;
    noMagic.replace(0, 4, "ABCD");
    // Six new bytes replace the first six, so the magic moves to offset 2 while the length field
    // keeps its place. The next row does the same with a zero byte in front, which ends the search
    // before the magic is found.
    QByteArray magicFurther = QByteArray("xxCOMM") + ack.mid(6);
    QByteArray zeroBeforeMagic = QByteArray("x") + QByteArray(1, '\0') + QByteArray("COMM") + ack.mid(6);
    QByteArray atLimit = ack;
    atLimit.replace(8, 4, CtrlFrameHeader::IntPayload(4096000));
    QByteArray belowLimit = ack;
    belowLimit.replace(8, 4, CtrlFrameHeader::IntPayload(4095999));
    QByteArray negativeLength = ack;
    negativeLength.replace(8, 4, CtrlFrameHeader::IntPayload(-1));
    QByteArray lengthSays28 = ack;
    // 28 fits into the lowest byte of the little-endian field. The frame itself still has 24
    // bytes, so the row shows that the field is not compared with the real size.
    lengthSays28[8] = 28;

    QTest::newRow("empty datagram") << QByteArray() << false;
    QTest::newRow("1 byte") << QByteArray("C") << false;
    // A header without payload is dropped; one byte more is enough to pass.
    QTest::newRow("20-byte header only") << ack.left(20) << false;
    QTest::newRow("21 bytes") << ack.left(21) << true;
    QTest::newRow("acknowledgement") << ack << true;
    QTest::newRow("no magic") << noMagic << false;
    QTest::newRow("magic further on") << magicFurther << true;
    QTest::newRow("zero before magic") << zeroBeforeMagic << false;
    // The limit itself is already too much: 4096000 is dropped and 4095999 passes.
    QTest::newRow("length field at limit") << atLimit << false;
    QTest::newRow("length field below limit") << belowLimit << true;
    QTest::newRow("negative length field") << negativeLength << false;
    QTest::newRow("length field differs from size") << lengthSays28 << true;
}

// A dropped datagram leaves no trace, so a sentinel follows each one. Once the sentinel is in, the
// datagram before it has been dealt with, and the list shows whether it was passed on.
void TestUdpChannels::ctrlReceiver()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, emitted);

    CtrlRecvThread thread;
    QList<QByteArray> received;
    QList<int> counts;
    // Queued with this object as context, so the lambda runs on the test's thread and the lists
    // need no lock.
    connect(&thread, &CtrlRecvThread::SendRecvInfo, this, [&](QByteArray data, int count) {
        received.append(data);
        counts.append(count);
    }, Qt::QueuedConnection);
    QVERIFY(WaitBound(&thread, SIGNAL(Bound(bool))));

    const QByteArray sentinel = CtrlFrameHeader::BuildFrame(CTRL_FRAME_STATE, 7, 7, CtrlFrameHeader::IntPayload(7));
    SendDatagram(UdpPorts::TessaranControl, datagram);
    SendDatagram(UdpPorts::TessaranControl, sentinel);
    QTRY_VERIFY(!received.isEmpty() && received.last() == sentinel);

    QList<QByteArray> expected;
    if (emitted)
        expected.append(datagram);
    expected.append(sentinel);
    QCOMPARE(received, expected);
    // The count sent along has to equal the size of the data, even where the length field says
    // otherwise.
    for (int i = 0; i < received.size(); ++i)
        QCOMPARE(counts.at(i), received.at(i).size());
    thread.Stop();
}

void TestUdpChannels::harlowenVariant()
{
    // Harlowen listens on 8787 and drops length fields of 40960 or more.
    CtrlRecvThread thread;
    // Port and limit are set before the thread is started, so that its bind and its first datagram
    // already use them.
    thread.SetPort(UdpPorts::HarlowenFrames);
    thread.SetLengthLimit(40960);
    QList<QByteArray> received;
    connect(&thread, &CtrlRecvThread::SendRecvInfo, this, [&](QByteArray data, int) { received.append(data); },
            Qt::QueuedConnection);
    QVERIFY(WaitBound(&thread, SIGNAL(Bound(bool))));

    const QByteArray ack = CtrlFrameHeader::BuildFrame(CTRL_FRAME_ACK, 2, 3, CtrlFrameHeader::IntPayload(1));
    QByteArray atLimit = ack;
    atLimit.replace(8, 4, CtrlFrameHeader::IntPayload(40960));
    QByteArray belowLimit = ack;
    belowLimit.replace(8, 4, CtrlFrameHeader::IntPayload(40959));
    SendDatagram(UdpPorts::HarlowenFrames, atLimit);
    SendDatagram(UdpPorts::HarlowenFrames, belowLimit);
    SendDatagram(UdpPorts::HarlowenFrames, ack);
    // Three are sent and two expected. The one at the limit went out first, so the arrival of the
    // later two shows that it was dropped and not merely late.
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received, QList<QByteArray>({belowLimit, ack}));
    thread.Stop();
}

// This receiver takes free text: no magic is needed and a single byte passes. Empty datagrams are
// dropped, a zero byte at the end is kept as part of the data, and the sender's address comes
// along as text.
void TestUdpChannels::installReceiver()
{
    InstallInfoRecvThread thread(UdpPorts::TessaranInstall);
    QList<QByteArray> received;
    QStringList senders;
    connect(&thread, &InstallInfoRecvThread::SendRecvInfo, this,
            [&](QByteArray data, int count, QString sender) {
                QCOMPARE(count, data.size());
                received.append(data);
                senders.append(sender);
            }, Qt::QueuedConnection);
    QVERIFY(WaitBound(&thread, SIGNAL(Bound(bool))));

    // The zero is added by hand because toUtf8() does not count one in its size.
    const QByteArray text = QString::fromUtf8("{\"dataType\":\"deviceInfo\",\"名\":1}").toUtf8() + QByteArray(1, '\0');
    SendDatagram(UdpPorts::TessaranInstall, QByteArray());
    SendDatagram(UdpPorts::TessaranInstall, text);
    SendDatagram(UdpPorts::TessaranInstall, QByteArray("x"));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received.at(0), text);
    QCOMPARE(received.at(1), QByteArray("x"));
    QCOMPARE(senders, QStringList({"127.0.0.1", "127.0.0.1"}));
    thread.Stop();
}

void TestUdpChannels::stopEndsThreads()
{
    CtrlRecvThread ctrl;
    InstallInfoRecvThread install(UdpPorts::TessaranInstall);
    QVERIFY(WaitBound(&ctrl, SIGNAL(Bound(bool))));
    QVERIFY(WaitBound(&install, SIGNAL(Bound(bool))));
    ctrl.Stop();
    install.Stop();
    // No wait comes between Stop and this check, so Stop itself has to return only after the
    // thread has ended.
    QVERIFY(ctrl.isFinished());
    QVERIFY(install.isFinished());

    // Both ports are free again for the next binder.
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), UdpPorts::TessaranControl));
}

void TestUdpChannels::exclusiveBind_data()
{
    QTest::addColumn<QString>("otherAddress");
    QTest::addColumn<bool>("otherFirst");

    QTest::newRow("shared 127.0.0.1 first") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("shared 0.0.0.0 first") << QStringLiteral("0.0.0.0") << true;
    QTest::newRow("shared 127.0.0.1 after") << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("shared 0.0.0.0 after") << QStringLiteral("0.0.0.0") << false;
}

void TestUdpChannels::exclusiveBind()
{
    QFETCH(QString, otherAddress);
    QFETCH(bool, otherFirst);

    // Another program asking to share the port never listens beside the receiver.
    const auto shareMode = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    QUdpSocket other;
    InstallInfoRecvThread thread(UdpPorts::TessaranInstall);
    // Connected before Listen, so a report made during the call is counted.
    QSignalSpy bound(&thread, &InstallInfoRecvThread::Bound);
    if (otherFirst) {
        QVERIFY(other.bind(QHostAddress(otherAddress), UdpPorts::TessaranInstall, shareMode));
        // Listen starts the thread and returns the result of its bind. After a failure the thread
        // ends without Stop, having reported Bound exactly once, with false.
        QVERIFY(!thread.Listen());
        QVERIFY(thread.wait(5000));
        QCOMPARE(bound.size(), 1);
        QCOMPARE(bound.first().first().toBool(), false);
    } else {
        QVERIFY(thread.Listen());
        // The receiver is first now, and the other socket's sharing flags do not get it in.
        QVERIFY(!other.bind(QHostAddress(otherAddress), UdpPorts::TessaranInstall, shareMode));
        thread.Stop();
    }
}

// Sends 500 datagrams more than the queue holds while the test's thread runs no event loop. The
// queue has to fill up to its limit, drop the rest and report how many, and then hand out what it
// kept in bounded shares.
void TestUdpChannels::fullQueueDrops()
{
    InstallInfoRecvThread thread(UdpPorts::TessaranInstall);
    int delivered = 0;
    int dropped = 0;
    QByteArray last;
    connect(&thread, &InstallInfoRecvThread::SendRecvInfo, this, [&](QByteArray data, int, QString) {
        ++delivered;
        last = data;
    });
    connect(&thread, &InstallInfoRecvThread::DatagramsDropped, this, [&](int count) { dropped += count; });
    QVERIFY(thread.Listen());

    // The owner's thread is busy while a flood arrives: the queue keeps its limit.
    const int sent = UdpRecvThread::QueueCountLimit + 500;
    for (int i = 0; i < sent; ++i) {
        SendDatagram(UdpPorts::TessaranInstall, QByteArray::number(i));
        // A short pause after every 50 gives the receiver time to empty the socket's buffer.
        // Without it the system might lose so many that the queue never reaches its limit.
        if (i % 50 == 49)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Lets the receiver take in the last ones; sleeping handles no events, so still nothing is
    // delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QCOMPARE(delivered, 0);

    // One turn of the event loop takes a bounded share.
    QCoreApplication::processEvents();
    QVERIFY(delivered > 0);
    // A full queue must not hold up the owner's thread in one go, so a single turn stops at
    // DeliveriesPerTurn.
    QVERIFY(delivered <= UdpRecvThread::DeliveriesPerTurn);

    // The later turns bring the rest, and the total is the limit exactly: none of the queued ones
    // is lost.
    QTRY_COMPARE(delivered, UdpRecvThread::QueueCountLimit);
    QTRY_VERIFY_WITH_TIMEOUT(dropped > 0, 3000);
    // Not an equality, because the system may lose datagrams before the receiver sees them, and
    // these are counted nowhere.
    QVERIFY(delivered + dropped <= sent);

    // Once drained, the port takes datagrams again.
    SendDatagram(UdpPorts::TessaranInstall, QByteArray("after"));
    QTRY_COMPARE(last, QByteArray("after"));
    thread.Stop();
}

// An urgent word anywhere in a text puts it ahead of the plain ones waiting, while each group
// keeps its own order: a, beta 1, b, alpha 2 comes out as beta 1, alpha 2, a, b.
void TestUdpChannels::urgentWords_data()
{
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<QList<QByteArray>>("delivered");

    QTest::newRow("a word goes ahead") << QList<QByteArray>{"a", "b", "x alpha y"}
                                       << QList<QByteArray>{"x alpha y", "a", "b"};
    QTest::newRow("urgent ones keep their order") << QList<QByteArray>{"a", "beta 1", "b", "alpha 2"}
                                                  << QList<QByteArray>{"beta 1", "alpha 2", "a", "b"};
    // The search ends at the zero byte, so this "alpha" does not count. The length of 7 is given
    // because the literal would otherwise be cut at that zero.
    QTest::newRow("a word after the zero byte") << QList<QByteArray>{"a", QByteArray("b\0alpha", 7)}
                                                << QList<QByteArray>{"a", QByteArray("b\0alpha", 7)};
    // Words are looked for in one datagram at a time: "al" and "pha" do not add up to "alpha".
    QTest::newRow("no word") << QList<QByteArray>{"al", "pha", "bet"} << QList<QByteArray>{"al", "pha", "bet"};
}

void TestUdpChannels::urgentWords()
{
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QList<QByteArray>, delivered);

    InstallInfoRecvThread thread(UdpPorts::TessaranInstall);
    // Set before Listen, so the first datagram is already sorted by them.
    thread.SetUrgentWords({"alpha", "beta"});
    QList<QByteArray> received;
    connect(&thread, &InstallInfoRecvThread::SendRecvInfo, this,
            [&](QByteArray data, int, QString) { received.append(data); });
    QVERIFY(thread.Listen());
    // The owner's thread is busy while they arrive; then it takes them in one turn.
    for (const QByteArray &datagram : sent)
        SendDatagram(UdpPorts::TessaranInstall, datagram);
    // All of them have to be waiting before the first is delivered. If "a" were handed over at
    // once, a later urgent text could no longer overtake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QCOMPARE(received.size(), 0);
    QTRY_COMPARE(received.size(), sent.size());
    QCOMPARE(received, delivered);
    thread.Stop();
}

void TestUdpChannels::senderOwner_data()
{
    QTest::addColumn<bool>("otherUser");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same user") << false << true;
    QTest::newRow("another user") << true << false;
}

// A helper program sends one text, either as the user running the test or as user 65534. The
// receiver passes on the first and drops the second, going by the owner of the sending socket.
void TestUdpChannels::senderOwner()
{
    QFETCH(bool, otherUser);
    QFETCH(bool, accepted);

    // Only root may start a process under another user id, so without it the row is skipped and
    // not failed.
    if (otherUser && UdpSocketOwner::CurrentUid() != 0)
        QSKIP("running a sender as another user needs root");
    // The Brannock port: a foreign sender could otherwise forge batches and queries.
    InstallInfoRecvThread thread(UdpPorts::TessaranInstall);
    QList<QByteArray> received;
    connect(&thread, &InstallInfoRecvThread::SendRecvInfo, this,
            [&](QByteArray data, int, QString) { received.append(data); });
    QVERIFY(thread.Listen());

    const QByteArray text("resetCountId from the helper");
    QString program = QStringLiteral(UDP_HOLD_SENDER);
    QStringList arguments{QString::number(UdpPorts::TessaranInstall), QString::fromLatin1(text), QStringLiteral("1500")};
    if (otherUser) {
        // setpriv changes user and group, drops the extra groups and then runs the helper, whose
        // path and arguments therefore follow its own options.
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess sender;
    sender.start(program, arguments);
    QVERIFY(sender.waitForStarted(5000));
    QVERIFY(sender.waitForFinished(10000));
    // Under the other user the helper may be unable to run at all, for instance when it cannot
    // reach its own file. Nothing was tested then, hence the skip.
    if (otherUser && sender.exitCode() != 0)
        QSKIP("the sender cannot run as another user in this tree");
    QCOMPARE(sender.exitCode(), 0);

    // A text of ours afterwards marks the end of what arrived.
    SendDatagram(UdpPorts::TessaranInstall, QByteArray("sentinel"));
    QTRY_VERIFY(!received.isEmpty() && received.last() == QByteArray("sentinel"));
    // Looked up in the whole list, since the sentinel is there in both rows.
    QCOMPARE(received.contains(text), accepted);
    thread.Stop();
}

void TestUdpChannels::senderClosesAtOnce_data()
{
    QTest::addColumn<int>("port");

    QTest::newRow("Harlowen's texts") << int(UdpPorts::HarlowenTexts);
    QTest::newRow("Tessaran's control frames") << int(UdpPorts::TessaranControl);
    QTest::newRow("Tessaran's batches and queries") << int(UdpPorts::TessaranInstall);
}

// Sends 40 datagrams from 40 short-lived sockets and expects all of them, in order, although the
// owner of a closed socket can no longer be looked up.
void TestUdpChannels::senderClosesAtOnce()
{
    QFETCH(int, port);

    // Each datagram comes from its own socket, closed right after sending: by the time the
    // receiver looks the later ones up, their sockets are gone.
    std::unique_ptr<UdpRecvThread> thread;
    QList<QByteArray> received;
    QList<QByteArray> sent;
    if (port == UdpPorts::TessaranControl) {
        auto *ctrl = new CtrlRecvThread;
        connect(ctrl, &CtrlRecvThread::SendRecvInfo, this, [&](QByteArray data, int) { received.append(data); });
        // The pointer takes over the thread only after connect, which needs the derived type for
        // its signal; Listen and Stop are called through the base class.
        thread.reset(ctrl);
        for (int i = 0; i < 40; ++i)
            sent.append(CtrlFrameHeader::BuildFrame(CTRL_FRAME_ACK, i, 3, CtrlFrameHeader::IntPayload(1)));
    } else {
        auto *texts = new InstallInfoRecvThread(port);
        connect(texts, &InstallInfoRecvThread::SendRecvInfo, this,
                [&](QByteArray data, int, QString) { received.append(data); });
        thread.reset(texts);
        for (int i = 0; i < 40; ++i)
            sent.append("UserInfoReceived " + QByteArray::number(i));
    }
    QVERIFY(thread->Listen());
    for (const QByteArray &datagram : qAsConst(sent)) {
        QUdpSocket sender;
        // Port 0 lets the system choose a free port, so each socket gets one of its own.
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), quint16(port)),
                 qint64(datagram.size()));
    }
    QTRY_COMPARE(received.size(), sent.size());
    // Equal lists mean that none was lost, doubled or moved.
    QCOMPARE(received, sent);
    thread->Stop();
}

void TestUdpChannels::sendersUseLoopback()
{
    // A plain socket serves as catcher here, because the sender's address and port are needed and
    // not just the data.
    QUdpSocket catcher;
    QVERIFY(catcher.bind(QHostAddress(QHostAddress::LocalHost), UdpPorts::HarlowenFrames));
    CUdpSocket sender;
    sender.Init(UdpPorts::HarlowenFrames, UdpPorts::TessaranControl);
    QVERIFY(sender.SendData(QStringLiteral("127.0.0.1"), QByteArray("x")) > 0);
    QTRY_VERIFY(catcher.hasPendingDatagrams());
    QHostAddress from;
    quint16 fromPort = 0;
    char buffer[8];
    QVERIFY(catcher.readDatagram(buffer, sizeof buffer, &from, &fromPort) > 0);
    QCOMPARE(from, QHostAddress(QHostAddress::LocalHost));

    // The sending socket is bound to 127.0.0.1 only.
    uint owner = 0;
    QVERIFY(UdpSocketOwner::Lookup(QHostAddress(QHostAddress::LocalHost), fromPort, owner));
    QVERIFY(!UdpSocketOwner::Lookup(QHostAddress(QStringLiteral("127.0.0.2")), fromPort, owner));
}

// No window is needed, but the core application is: its event loop delivers the receivers'
// signals.
QTEST_GUILESS_MAIN(TestUdpChannels)
#include "tst_udpchannels.moc"
#include "common/UdpPorts.h"
