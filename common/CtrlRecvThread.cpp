#include "common/CtrlRecvThread.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {

constexpr int WaitMs = 50;
constexpr int LargeDatagram = 40960;

} // namespace

CtrlRecvThread::CtrlRecvThread(QObject *parent)
    : QThread(parent)
{
}

CtrlRecvThread::~CtrlRecvThread()
{
    Stop();
}

void CtrlRecvThread::SetPort(int port)
{
    m_port = port;
}

void CtrlRecvThread::SetLengthLimit(quint32 limit)
{
    m_lengthLimit = limit;
}

void CtrlRecvThread::Stop()
{
    requestInterruption();
    wait();
}

void CtrlRecvThread::run()
{
    QUdpSocket socket;
    const bool bound = socket.bind(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(m_port),
                                   QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    emit Bound(bound);
    if (!bound)
        return;
    while (!isInterruptionRequested() && socket.state() == QAbstractSocket::BoundState) {
        if (!socket.hasPendingDatagrams()) {
            socket.waitForReadyRead(WaitMs);
            continue;
        }
        const qint64 size = socket.pendingDatagramSize();
        QByteArray datagram(static_cast<int>(qMax<qint64>(size, 0)), '\0');
        const qint64 read = socket.readDatagram(datagram.data(), datagram.size());
        if (read < 0)
            continue;
        datagram.resize(static_cast<int>(read));
        if (datagram.size() > CtrlFrameHeader::Size)
            HandleDatagram(datagram);
    }
}

void CtrlRecvThread::HandleDatagram(const QByteArray &datagram)
{
    if (datagram.size() > LargeDatagram)
        emit sendDebugInfo(QStringLiteral("**网络接收数据长度 %1**").arg(datagram.size()));
    CtrlFrameHeader::FromBytes(datagram, &m_header);
    if (!CtrlFrameHeader::HasMagicText(datagram)) {
        emit sendDebugInfo(QStringLiteral("**网络接收通讯头匹配**通讯头:%1 %2")
                               .arg(QString::fromLatin1(datagram.left(CtrlFrameHeader::Size)),
                                    QString::fromUtf8(datagram)));
        return;
    }
    const quint32 length = static_cast<quint32>(m_header.length);
    if (length < m_lengthLimit) {
        emit SendRecvInfo(datagram, datagram.size());
        return;
    }
    emit sendDebugInfo(QStringLiteral("**网络接收通讯数据头 %1**").arg(length));
}
