#pragma once

#include "common/DatagramQueue.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSemaphore>
#include <QThread>

class QUdpSocket;

// The receive loop of the UDP input ports. The thread binds its port on 127.0.0.1
// exclusively, reads every datagram as soon as it arrives, drops datagrams whose sender
// socket belongs to another OS user (a sender socket already closed is let through), keeps
// what its subclass accepts in a bounded queue, the datagrams it marks urgent ahead of the
// others. The owner's thread takes a bounded number of datagrams per turn of its event loop
// and hands each one to the subclass's Deliver.
class UdpRecvThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int QueueCountLimit = 2048;
    static constexpr qint64 QueueByteLimit = 8 * 1024 * 1024;
    static constexpr int DeliveriesPerTurn = 64;
    static constexpr int TurnBudgetMs = 20;

    ~UdpRecvThread() override;

    // Port to bind (before the thread starts).
    void SetPort(int port);
    int Port() const;
    // Starts the thread and waits until its port is bound; false when the bind failed
    // (the thread has then ended).
    bool Listen(QThread::Priority priority = QThread::InheritPriority);
    // Ends the receive loop and waits for the thread.
    void Stop();

signals:
    // Emitted once the socket is bound (true) or could not be bound (false).
    void Bound(bool ok);
    // At most once a second while datagrams are dropped because the queue is full: how
    // many since the last report.
    void DatagramsDropped(int count);

protected:
    UdpRecvThread(int port, QObject *parent);

    void run() override;
    // Receive thread: whether the datagram goes to the owner.
    virtual bool Accept(const ReceivedDatagram &datagram) = 0;
    // Receive thread: whether an accepted datagram goes ahead of the ordinary ones.
    virtual bool Urgent(const ReceivedDatagram &datagram) const;
    // Owner's thread: hands one accepted datagram over.
    virtual void Deliver(const ReceivedDatagram &datagram) = 0;
    // Receive thread: diagnostics are limited to a few a second; false when this one is
    // over the limit.
    bool DiagnosticAllowed();
    // Datagrams reported larger than largerThan bytes are read as their first keep bytes.
    void SetReadCut(qint64 largerThan, int keep);

private:
    struct SenderVerdict
    {
        bool allowed = false;
        qint64 checkedAt = 0;
    };

    void ReadDatagram(QUdpSocket &socket);
    bool SenderAllowed(const ReceivedDatagram &datagram);
    void ReportBound(bool ok);
    void ReportDrops();
    void DrainQueue();

    int m_port = 0;
    qint64 m_cutAbove = 40960000;
    int m_cutKeep = 4096;
    DatagramQueue m_queue;
    QSemaphore m_bindDone;
    bool m_boundOk = false;
    uint m_uid = 0;
    QElapsedTimer m_clock;
    qint64 m_lastDropReport = 0;
    qint64 m_diagnosticWindow = 0;
    int m_diagnosticsInWindow = 0;
    QHash<quint64, SenderVerdict> m_senders;
};
