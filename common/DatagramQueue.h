#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QQueue>

// One datagram as received, with its sender.
struct ReceivedDatagram
{
    QByteArray data;
    QHostAddress sender;
    quint16 senderPort = 0;
};

// Hand-over between a receive thread and its owner's thread, bounded in datagrams and
// bytes: what does not fit is counted and dropped. Urgent datagrams wait in a lane of their
// own, with the same bounds, and are taken before every ordinary one, so that a flood of
// ordinary datagrams neither crowds them out nor keeps them waiting. The queue also tells
// the producer when the consumer must be woken: on the first datagram after the consumer
// found it empty.
class DatagramQueue
{
public:
    enum class Lane { Ordinary, Urgent };

    DatagramQueue(int countLimit, qint64 byteLimit);

    // False (and the datagram counted as dropped) when it does not fit its lane. wake is set
    // when the consumer has to be told that datagrams wait.
    bool Push(ReceivedDatagram datagram, bool &wake, Lane lane = Lane::Ordinary);
    // The oldest urgent datagram, else the oldest ordinary one; false when there is none.
    // more is set when datagrams remain; when none remain, the next Push wakes the consumer
    // again.
    bool Take(ReceivedDatagram &datagram, bool &more);
    // Datagrams dropped since the last call.
    int TakeDropped();

private:
    struct Items
    {
        QQueue<ReceivedDatagram> queue;
        qint64 bytes = 0;
    };

    bool Fits(const Items &items, qint64 size) const;
    static void TakeFrom(Items &items, ReceivedDatagram &datagram);

    QMutex m_lock;
    Items m_ordinary;
    Items m_urgent;
    const int m_countLimit;
    const qint64 m_byteLimit;
    int m_dropped = 0;
    bool m_consumerAwake = false;
};
