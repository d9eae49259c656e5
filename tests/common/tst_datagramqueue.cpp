/*
 * Exercises three helpers for received datagrams: a bounded queue with two lanes, the lookup of
 * the user who owns a local UDP socket, and the shortening of text to an excerpt. The queue tests
 * play producer and consumer in one thread: Push reports through wake whether the consumer must be
 * woken, and Take reports through more whether it should go on. The socket tests parse fixed table
 * text first and then look up a real socket of this process.
 */
#include "common/DatagramQueue.h"
#include "common/PeerText.h"
#include "common/platform/UdpSocketOwner.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <QtTest>

namespace {

ReceivedDatagram Datagram(int size)
{
    ReceivedDatagram datagram;
    datagram.data = QByteArray(size, 'x');
    return datagram;
}

ReceivedDatagram Datagram(const QByteArray &data)
{
    ReceivedDatagram datagram;
    datagram.data = data;
    return datagram;
}

} // namespace

class TestDatagramQueue : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void wakesOncePerIdle();
    void urgentLane_data();
    void urgentLane();
    void socketTable_data();
    void socketTable();
    void ownSocketIsFound();
    void excerpt_data();
    void excerpt();
};

void TestDatagramQueue::limits_data()
{
    QTest::addColumn<int>("countLimit");
    QTest::addColumn<qint64>("byteLimit");
    QTest::addColumn<int>("pushes");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("kept");

    QTest::newRow("count bound") << 3 << qint64(1000) << 5 << 10 << 3;
    // Two datagrams make 20 bytes; a third would make 30 and pass the limit of 25.
    QTest::newRow("byte bound") << 100 << qint64(25) << 5 << 10 << 2;
    // A datagram larger than the byte limit is refused even by an empty queue.
    QTest::newRow("one too large") << 100 << qint64(9) << 2 << 10 << 0;
    // Empty datagrams add no bytes, so only the count limit can stop them; without it they could
    // pile up endlessly.
    QTest::newRow("empty datagrams count") << 2 << qint64(0) << 4 << 0 << 2;
}

void TestDatagramQueue::limits()
{
    QFETCH(int, countLimit);
    QFETCH(qint64, byteLimit);
    QFETCH(int, pushes);
    QFETCH(int, size);
    QFETCH(int, kept);

    DatagramQueue queue(countLimit, byteLimit);
    int accepted = 0;
    for (int i = 0; i < pushes; ++i) {
        bool wake = false;
        accepted += queue.Push(Datagram(size), wake) ? 1 : 0;
    }
    QCOMPARE(accepted, kept);
    // Reading the drop count also resets it, which is why the second call gives 0.
    QCOMPARE(queue.TakeDropped(), pushes - kept);
    QCOMPARE(queue.TakeDropped(), 0);

    // Taking makes room again.
    ReceivedDatagram taken;
    bool more = false;
    // With nothing kept there is nothing to take, and the push below is refused again because the
    // datagram itself is too large.
    QCOMPARE(queue.Take(taken, more), kept > 0);
    bool wake = false;
    QCOMPARE(queue.Push(Datagram(size), wake), kept > 0);
}

void TestDatagramQueue::wakesOncePerIdle()
{
    DatagramQueue queue(10, 1000);
    bool wake = false;
    QVERIFY(queue.Push(Datagram(1), wake));
    // Only the push that ends an idle phase asks for a wake-up; the next one finds the consumer
    // already due to run.
    QVERIFY(wake);
    QVERIFY(queue.Push(Datagram(2), wake));
    QVERIFY(!wake);

    ReceivedDatagram taken;
    bool more = false;
    QVERIFY(queue.Take(taken, more));
    QCOMPARE(taken.data.size(), 1);
    // While more is true the consumer has to keep taking, as pushes made meanwhile do not wake it.
    QVERIFY(more);
    // Still being drained: no second wake-up.
    QVERIFY(queue.Push(Datagram(3), wake));
    QVERIFY(!wake);
    QVERIFY(queue.Take(taken, more));
    QVERIFY(queue.Take(taken, more));
    QCOMPARE(taken.data.size(), 3);
    // The Take that empties the queue already clears more, so the consumer learns it is done
    // without an extra failing call.
    QVERIFY(!more);
    QVERIFY(!queue.Take(taken, more));
    QVERIFY(queue.Push(Datagram(4), wake));
    QVERIFY(wake);
}

void TestDatagramQueue::urgentLane_data()
{
    // Pushes: "o" ordinary, "u" urgent, each with its number; the order they are taken in.
    QTest::addColumn<QStringList>("pushes");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("dropped");

    // Urgent datagrams overtake waiting ordinary ones, but within a lane the order of arrival
    // holds.
    QTest::newRow("urgent first, each lane in order")
        << QStringList{"o1", "o2", "u3", "o4", "u5"} << QStringList{"u3", "u5", "o1", "o2", "o4"} << 0;
    // Lane bound 3: a full ordinary lane neither drops nor delays urgent datagrams.
    QTest::newRow("full ordinary lane")
        << QStringList{"o1", "o2", "o3", "o4", "u5"} << QStringList{"u5", "o1", "o2", "o3"} << 1;
    // The fourth urgent datagram is dropped and does not move to the ordinary lane, which still
    // has room for o5.
    QTest::newRow("full urgent lane")
        << QStringList{"u1", "u2", "u3", "u4", "o5"} << QStringList{"u1", "u2", "u3", "o5"} << 1;
}

void TestDatagramQueue::urgentLane()
{
    QFETCH(QStringList, pushes);
    QFETCH(QStringList, taken);
    QFETCH(int, dropped);

    DatagramQueue queue(3, 1000);
    for (const QString &push : pushes) {
        bool wake = false;
        queue.Push(Datagram(push.toLatin1()), wake,
                   push.startsWith('u') ? DatagramQueue::Lane::Urgent : DatagramQueue::Lane::Ordinary);
    }
    // The results of Push were ignored above, so this count is what shows the refusals of both
    // lanes.
    QCOMPARE(queue.TakeDropped(), dropped);
    QStringList order;
    ReceivedDatagram datagram;
    bool more = true;
    // Stops as soon as more is false, without a Take on the empty queue; the wake-up checked below
    // therefore depends on the last successful Take alone.
    while (more && queue.Take(datagram, more))
        order.append(QString::fromLatin1(datagram.data));
    QCOMPARE(order, taken);
    QVERIFY(!more);

    // Empty again: the next push of either lane wakes the consumer.
    bool wake = false;
    QVERIFY(queue.Push(Datagram(1), wake, DatagramQueue::Lane::Urgent));
    QVERIFY(wake);
}

void TestDatagramQueue::socketTable_data()
{
    const QByteArray udp =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n"
        "  12: 0100007F:2255 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 4711 2 0000000000000000 0\n"
        "  13: 00000000:9C40 00000000:0000 07 00000000:00000000 00:00000000 00000000    33        0 4712 2 0000000000000000 0\n"
        "  14: 0200007F:9C41 00000000:0000 07 00000000:00000000 00:00000000 00000000     7        0 4713 2 0000000000000000 0\n";
    // An IPv6 address is printed as four 32-bit words, each reversed by itself; the second row is
    // therefore ::ffff:127.0.0.1.
    const QByteArray udp6 =
        "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n"
        "   3: 00000000000000000000000000000000:A000 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000   44        0 99 2 0000000000000000 0\n"
        "   4: 0000000000000000FFFF00000100007F:A001 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000   55        0 98 2 0000000000000000 0\n";
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("found");
    QTest::addColumn<uint>("uid");

    QTest::newRow("bound to 127.0.0.1") << udp << false << 0x2255 << true << 1000u;
    QTest::newRow("bound to every address") << udp << false << 0x9C40 << true << 33u;
    QTest::newRow("another loopback address") << udp << false << 0x9C41 << false << 0u;
    QTest::newRow("port not listed") << udp << false << 0x1234 << false << 0u;
    QTest::newRow("dual-stack any") << udp6 << true << 0xA000 << true << 44u;
    QTest::newRow("IPv4-mapped loopback") << udp6 << true << 0xA001 << true << 55u;
    // Cuts just behind the first line break, leaving the column titles and no row.
    QTest::newRow("header only") << udp.left(udp.indexOf('\n') + 1) << false << 0x2255 << false << 0u;
    // Lines that do not parse must lead to "not found", not to a uid made from leftovers.
    QTest::newRow("garbage") << QByteArray("x\n1: zz:yy\n\n") << false << 0x2255 << false << 0u;
}

void TestDatagramQueue::socketTable()
{
    QFETCH(QByteArray, table);
    QFETCH(bool, ipv6);
    QFETCH(int, port);
    QFETCH(bool, found);
    QFETCH(uint, uid);

    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        QSKIP("the table rows are written as a little-endian kernel prints them");
    uint owner = 0;
    const quint32 loopback = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
    QCOMPARE(UdpSocketOwner::FindInTable(table, ipv6, loopback, static_cast<quint16>(port), owner), found);
    if (found)
        QCOMPARE(owner, uid);
}

void TestDatagramQueue::ownSocketIsFound()
{
    QUdpSocket socket;
    // Port 0 lets the system pick a free port, so the test does not collide with a port in use.
    QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
    uint owner = 0;
    QVERIFY(UdpSocketOwner::Lookup(QHostAddress(QHostAddress::LocalHost), socket.localPort(), owner));
    QCOMPARE(owner, UdpSocketOwner::CurrentUid());
    // Read before close(), which resets the socket's local port to 0.
    const quint16 port = socket.localPort();
    socket.close();
    QVERIFY(!UdpSocketOwner::Lookup(QHostAddress(QHostAddress::LocalHost), port, owner));
}

void TestDatagramQueue::excerpt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("512 characters") << QString(512, 'a') << QString(512, 'a');
    // Text over 512 characters is cut there and followed by its full length, so a reader of the
    // excerpt sees how much there was.
    QTest::newRow("513 characters") << QString(513, 'a') << QString(512, 'a') + QStringLiteral(" …[513]");
}

void TestDatagramQueue::excerpt()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PeerText::Excerpt(text), expected);
    // The overload for bytes must agree with the one for QString; with these ASCII texts, bytes
    // and characters count the same.
    QCOMPARE(PeerText::Excerpt(text.toUtf8()), expected);
}

QTEST_GUILESS_MAIN(TestDatagramQueue)
#include "tst_datagramqueue.moc"
