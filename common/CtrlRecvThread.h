#ifndef CTRLRECVTHREAD_H
#define CTRLRECVTHREAD_H

#include "common/CtrlFrameHeader.h"

#include <QByteArray>
#include <QString>
#include <QThread>

// Receives "COMM" control frames on one local UDP port and hands each accepted frame over,
// as a copy, through SendRecvInfo. Datagrams of 20 bytes or fewer are read and dropped.
class CtrlRecvThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int DefaultPort = 8789;
    static constexpr quint32 DefaultLengthLimit = 4096000;

    explicit CtrlRecvThread(QObject *parent = nullptr);
    ~CtrlRecvThread() override;

    // Port to bind (before start).
    void SetPort(int port);
    // Frames whose length field is this or more are dropped (before start).
    void SetLengthLimit(quint32 limit);
    // Ends the receive loop and waits for the thread.
    void Stop();

signals:
    void SendRecvInfo(QByteArray data, int count);
    void sendDebugInfo(QString text);
    // Emitted once the socket is bound (true) or could not be bound (false).
    void Bound(bool ok);

protected:
    void run() override;

private:
    void HandleDatagram(const QByteArray &datagram);

    CtrlFrameHeader m_header;
    int m_port = DefaultPort;
    quint32 m_lengthLimit = DefaultLengthLimit;
};

#endif
