#include "common/DatagramQueue.h"

#include <QMutexLocker>

DatagramQueue::DatagramQueue(int countLimit, qint64 byteLimit)
    : m_countLimit(countLimit)
    , m_byteLimit(byteLimit)
{
}

bool DatagramQueue::Push(ReceivedDatagram datagram, bool &wake)
{
    QMutexLocker locker(&m_lock);
    wake = false;
    const qint64 size = datagram.data.size();
    if (m_items.size() >= m_countLimit || m_bytes + size > m_byteLimit) {
        ++m_dropped;
        return false;
    }
    m_bytes += size;
    m_items.enqueue(std::move(datagram));
    if (!m_consumerAwake) {
        m_consumerAwake = true;
        wake = true;
    }
    return true;
}

bool DatagramQueue::Take(ReceivedDatagram &datagram, bool &more)
{
    QMutexLocker locker(&m_lock);
    const bool taken = !m_items.isEmpty();
    if (taken) {
        datagram = m_items.dequeue();
        m_bytes -= datagram.data.size();
    }
    more = !m_items.isEmpty();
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
