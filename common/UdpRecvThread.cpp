/*
 * Moves datagrams from a UDP socket on the receive thread to the owner's thread through m_queue.
 * Listen starts run, which binds, reports the result and then loops over ReadDatagram, where the
 * sender check, Accept and Urgent decide what is pushed. A push that sets wake posts DrainQueue to
 * the owner's thread, which calls Deliver. The port and the read cut are plain fields read by the
 * receive thread, so set them before Listen.
 */
#include "common/UdpRecvThread.h"

#include "common/platform/UdpSocketOwner.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {

constexpr int WaitMs = 50;
constexpr int ReadsPerPass = 256;
constexpr qint64 SenderCheckMs = 1000;
constexpr int SenderCacheLimit = 4096;
constexpr int DiagnosticsPerSecond = 10;

} // namespace

UdpRecvThread::UdpRecvThread(int port, QObject *parent)
    : QThread(parent)
    , m_port(port)
    , m_queue(QueueCountLimit, QueueByteLimit)
{
}

UdpRecvThread::~UdpRecvThread()
{
    Stop();
}

void UdpRecvThread::SetPort(int port)
{
    m_port = port;
}

int UdpRecvThread::Port() const
{
    return m_port;
}

void UdpRecvThread::SetReadCut(qint64 largerThan, int keep)
{
    m_cutAbove = largerThan;
    m_cutKeep = keep;
}

bool UdpRecvThread::Listen(QThread::Priority priority)
{
    start(priority);
    // Blocks until ReportBound releases the semaphore. m_boundOk is written before that release,
    // so it can be read here without a lock.
    m_bindDone.acquire();
    return m_boundOk;
}

void UdpRecvThread::Stop()
{
    requestInterruption();
    wait();
}

void UdpRecvThread::ReportBound(bool ok)
{
    m_boundOk = ok;
    m_bindDone.release();
    emit Bound(ok);
}

void UdpRecvThread::run()
{
    m_uid = UdpSocketOwner::CurrentUid();
    m_senders.clear();
    m_clock.start();
    QUdpSocket socket;
    // Exclusive: no other socket, of this user or another, can listen beside this one.
    ReportBound(socket.bind(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(m_port),
                            QUdpSocket::DontShareAddress));
    if (socket.state() != QAbstractSocket::BoundState)
        return;
    while (!isInterruptionRequested() && socket.state() == QAbstractSocket::BoundState) {
        // The 50 ms wait limits how long a quiet port delays Stop and the drop report; the cap of
        // 256 reads does the same on a busy one.
        if (socket.hasPendingDatagrams() || socket.waitForReadyRead(WaitMs)) {
            for (int i = 0; i < ReadsPerPass && socket.hasPendingDatagrams(); ++i)
                ReadDatagram(socket);
        }
        ReportDrops();
    }
}

void UdpRecvThread::ReadDatagram(QUdpSocket &socket)
{
    const qint64 pending = qMax<qint64>(socket.pendingDatagramSize(), 0);
    // A cut datagram loses its tail, since one read consumes the whole datagram. With a cut of
    // 1000 and a keep of 100, 1200 pending bytes are read as 100.
    const qint64 size = pending > m_cutAbove ? m_cutKeep : pending;
    ReceivedDatagram datagram;
    datagram.data.resize(static_cast<int>(size));
    const qint64 read = socket.readDatagram(datagram.data.data(), size, &datagram.sender,
                                            &datagram.senderPort);
    if (read < 0)
        return;
    datagram.data.resize(static_cast<int>(read));
    if (!SenderAllowed(datagram) || !Accept(datagram))
        return;
    // The lane is chosen first because Push takes the datagram by move.
    const DatagramQueue::Lane lane = Urgent(datagram) ? DatagramQueue::Lane::Urgent : DatagramQueue::Lane::Ordinary;
    bool wake = false;
    if (m_queue.Push(std::move(datagram), wake, lane) && wake)
        QMetaObject::invokeMethod(this, [this]() { DrainQueue(); }, Qt::QueuedConnection);
}

bool UdpRecvThread::Urgent(const ReceivedDatagram &) const
{
    return false;
}

bool UdpRecvThread::SenderAllowed(const ReceivedDatagram &datagram)
{
    bool isIpv4 = false;
    const quint32 ipv4 = datagram.sender.toIPv4Address(&isIpv4);
    if (!isIpv4)
        return false;
    const quint64 key = (static_cast<quint64>(ipv4) << 16) | datagram.senderPort;
    const qint64 now = m_clock.elapsed();
    const auto verdict = m_senders.constFind(key);
    // A verdict is reused for less than a second, because the port may pass to a socket of another
    // user.
    if (verdict != m_senders.constEnd() && now - verdict->checkedAt < SenderCheckMs)
        return verdict->allowed;
    uint owner = 0;
    // A sender that closed its socket right after sending is no longer listed: it is let
    // through, and not remembered, since another socket may take its port.
    if (!UdpSocketOwner::Lookup(datagram.sender, datagram.senderPort, owner)) {
        m_senders.remove(key);
        return true;
    }
    // Emptying the whole cache at 4096 entries bounds its memory; the cost is a new lookup for
    // each sender still active.
    if (m_senders.size() >= SenderCacheLimit)
        m_senders.clear();
    m_senders.insert(key, SenderVerdict{owner == m_uid, now});
    return owner == m_uid;
}

bool UdpRecvThread::DiagnosticAllowed()
{
    const qint64 now = m_clock.elapsed();
    if (now - m_diagnosticWindow >= 1000) {
        m_diagnosticWindow = now;
        m_diagnosticsInWindow = 0;
    }
    // The first ten calls of a window return true, the eleventh and later ones false until 1000 ms
    // have passed.
    return ++m_diagnosticsInWindow <= DiagnosticsPerSecond;
}

void UdpRecvThread::ReportDrops()
{
    const qint64 now = m_clock.elapsed();
    if (now - m_lastDropReport < 1000)
        return;
    m_lastDropReport = now;
    const int dropped = m_queue.TakeDropped();
    if (dropped > 0)
        emit DatagramsDropped(dropped);
}

void UdpRecvThread::DrainQueue()
{
    QElapsedTimer turn;
    turn.start();
    for (int i = 0; i < DeliveriesPerTurn && turn.elapsed() < TurnBudgetMs; ++i) {
        ReceivedDatagram datagram;
        bool more = false;
        if (m_queue.Take(datagram, more))
            Deliver(datagram);
        // No further turn is posted here; the next one comes from a push that sets wake.
        if (!more)
            return;
    }
    // The rest waits for the next turn, after the events that came in meanwhile.
    QMetaObject::invokeMethod(this, [this]() { DrainQueue(); }, Qt::QueuedConnection);
}
