#ifndef DATAGRAMQUEUE_H
#define DATAGRAMQUEUE_H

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
// bytes: what does not fit is counted and dropped. The queue also tells the producer when
// the consumer must be woken: on the first datagram after the consumer found it empty.
class DatagramQueue
{
public:
    DatagramQueue(int countLimit, qint64 byteLimit);

    // False (and the datagram counted as dropped) when it does not fit. wake is set when
    // the consumer has to be told that datagrams wait.
    bool Push(ReceivedDatagram datagram, bool &wake);
    // The oldest datagram; false when there is none. more is set when datagrams remain;
    // when none remain, the next Push wakes the consumer again.
    bool Take(ReceivedDatagram &datagram, bool &more);
    // Datagrams dropped since the last call.
    int TakeDropped();

private:
    QMutex m_lock;
    QQueue<ReceivedDatagram> m_items;
    const int m_countLimit;
    const qint64 m_byteLimit;
    qint64 m_bytes = 0;
    int m_dropped = 0;
    bool m_consumerAwake = false;
};

#endif
