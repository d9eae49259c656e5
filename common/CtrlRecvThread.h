#pragma once

#include "common/UdpRecvThread.h"
#include "common/UdpPorts.h"

#include <QByteArray>
#include <QString>

// Receives "COMM" control frames on one local UDP port and hands each accepted frame over,
// as a copy, through SendRecvInfo. Datagrams of 20 bytes or fewer are read and dropped.
class CtrlRecvThread : public UdpRecvThread
{
    Q_OBJECT

public:
    static constexpr quint32 DefaultLengthLimit = 4096000;

    explicit CtrlRecvThread(QObject *parent = nullptr);
    ~CtrlRecvThread() override;

    // Frames whose length field is this or more are dropped (before start).
    void SetLengthLimit(quint32 limit);

signals:
    void SendRecvInfo(QByteArray data, int count);
    void sendDebugInfo(QString text);

protected:
    bool Accept(const ReceivedDatagram &datagram) override;
    void Deliver(const ReceivedDatagram &datagram) override;

private:
    void Diagnose(const QString &text);

    quint32 m_lengthLimit = DefaultLengthLimit;
};
