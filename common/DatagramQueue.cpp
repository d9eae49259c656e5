/*
 * Passes datagrams between two threads through two bounded lanes under one mutex. Push reports
 * when a wake-up is due, and the consumer then calls Take until more is false; stopping earlier
 * leaves m_consumerAwake set, and no further wake-up comes.
 */
#include "common/DatagramQueue.h"

#include <QMutexLocker>

DatagramQueue::DatagramQueue(int countLimit, qint64 byteLimit)
    : m_countLimit(countLimit)
    , m_byteLimit(byteLimit)
{
}

bool DatagramQueue::Fits(const Items &items, qint64 size) const
{
    // The bounds hold for each lane separately. With a byte limit of 100 and 90 bytes waiting, 10
    // more fit and 11 do not.
    return items.queue.size() < m_countLimit && items.bytes + size <= m_byteLimit;
}

bool DatagramQueue::Push(ReceivedDatagram datagram, bool &wake, Lane lane)
{
    QMutexLocker locker(&m_lock);
    wake = false;
    Items &items = lane == Lane::Urgent ? m_urgent : m_ordinary;
    const qint64 size = datagram.data.size();
    if (!Fits(items, size)) {
        ++m_dropped;
        return false;
    }
    items.bytes += size;
    items.queue.enqueue(std::move(datagram));
    if (!m_consumerAwake) {
        m_consumerAwake = true;
        wake = true;
    }
    return true;
}

void DatagramQueue::TakeFrom(Items &items, ReceivedDatagram &datagram)
{
    datagram = items.queue.dequeue();
    items.bytes -= datagram.data.size();
}

bool DatagramQueue::Take(ReceivedDatagram &datagram, bool &more)
{
    QMutexLocker locker(&m_lock);
    bool taken = true;
    if (!m_urgent.queue.isEmpty())
        TakeFrom(m_urgent, datagram);
    else if (!m_ordinary.queue.isEmpty())
        TakeFrom(m_ordinary, datagram);
    else
        taken = false;
    more = !m_urgent.queue.isEmpty() || !m_ordinary.queue.isEmpty();
    // Cleared under the same lock as the emptiness check, so a Push right after it sees the flag
    // down and asks for a wake-up.
    if (!more)
        m_consumerAwake = false;
    return taken;
}

int DatagramQueue::TakeDropped()
{
    QMutexLocker locker(&m_lock);
    const int dropped = m_dropped;
    m_dropped = 0;
    return dropped;
}
