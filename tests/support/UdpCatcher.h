#pragma once

#include <QByteArray>
#include <QList>
#include <QUdpSocket>

// A socket bound to 127.0.0.1 and a fixed port that collects the datagrams sent there.
class UdpCatcher
{
public:
    explicit UdpCatcher(quint16 port);

    bool Bound() const;
    // Datagrams that arrive until none has come for the quiet time (the event loop keeps running).
    QList<QByteArray> Collect(int quietMs = 300);
    // Waits until a datagram containing the text arrives after the one the last wait matched.
    bool WaitFor(const QByteArray &text, int timeoutMs = 5000);
    // Every datagram read so far.
    QList<QByteArray> Seen() const;

private:
    void ReadPending();

    QUdpSocket m_socket;
    bool m_bound = false;
    QList<QByteArray> m_seen;
    int m_waitIndex = 0;
};

// Sends one datagram to 127.0.0.1 and the port.
void SendDatagram(quint16 port, const QByteArray &datagram);
