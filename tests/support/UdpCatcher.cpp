/*
 * Reads datagrams into one growing list that Collect, WaitFor and Seen share. The socket is only
 * read inside Collect and WaitFor, so Seen() shows nothing that arrived since the last of them.
 * Tests check Bound() first, as a port already taken leaves the socket unbound.
 */
#include "tests/support/UdpCatcher.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTest>

UdpCatcher::UdpCatcher(quint16 port)
{
    m_bound = m_socket.bind(QHostAddress(QHostAddress::LocalHost), port);
}

bool UdpCatcher::Bound() const
{
    return m_bound;
}

void UdpCatcher::ReadPending()
{
    while (m_socket.hasPendingDatagrams()) {
        // The pending size is -1 on error; the clamp keeps the buffer size from going negative.
        QByteArray datagram(static_cast<int>(qMax<qint64>(m_socket.pendingDatagramSize(), 0)), '\0');
        const qint64 read = m_socket.readDatagram(datagram.data(), datagram.size());
        datagram.resize(static_cast<int>(qMax<qint64>(read, 0)));
        m_seen.append(datagram);
    }
}

QList<QByteArray> UdpCatcher::Collect(int quietMs)
{
    // What earlier calls read is left out, but datagrams still waiting in the socket are included.
    const int before = m_seen.size();
    QDeadlineTimer quiet(quietMs);
    while (!quiet.hasExpired()) {
        const int count = m_seen.size();
        QTest::qWait(20);
        ReadPending();
        // Each arrival restarts the quiet time: with 300 ms, a datagram seen at 200 ms moves the
        // end to about 500 ms.
        if (m_seen.size() != count)
            quiet.setRemainingTime(quietMs);
    }
    return m_seen.mid(before);
}

bool UdpCatcher::WaitFor(const QByteArray &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        ReadPending();
        // The index survives between calls and passes over datagrams that do not match. With A, B,
        // A received, waiting for A twice matches the first and the third; a later wait for B does
        // not find the second.
        for (; m_waitIndex < m_seen.size(); ++m_waitIndex) {
            if (m_seen.at(m_waitIndex).contains(text)) {
                ++m_waitIndex;
                return true;
            }
        }
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

QList<QByteArray> UdpCatcher::Seen() const
{
    return m_seen;
}

void SendDatagram(quint16 port, const QByteArray &datagram)
{
    // Receivers accept a datagram only while its sender socket still exists: one socket
    // serves the whole test program.
    static QUdpSocket *const socket = new QUdpSocket;
    socket->writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
}
