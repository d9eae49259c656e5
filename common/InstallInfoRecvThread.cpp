#include "common/InstallInfoRecvThread.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {

constexpr int WaitMs = 50;

} // namespace

InstallInfoRecvThread::InstallInfoRecvThread(int port, QObject *parent)
    : QThread(parent)
    , m_port(port)
{
}

InstallInfoRecvThread::~InstallInfoRecvThread()
{
    Stop();
}

bool InstallInfoRecvThread::OpenSocket(int port)
{
    m_pSocket = std::make_unique<QUdpSocket>();
    return m_pSocket->bind(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port),
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

void InstallInfoRecvThread::Stop()
{
    requestInterruption();
    wait();
}

void InstallInfoRecvThread::run()
{
    const bool bound = OpenSocket(m_port);
    emit Bound(bound);
    if (!bound) {
        m_pSocket.reset();
        return;
    }
    QUdpSocket &socket = *m_pSocket;
    while (!isInterruptionRequested() && socket.state() == QAbstractSocket::BoundState) {
        if (!socket.hasPendingDatagrams()) {
            socket.waitForReadyRead(WaitMs);
            continue;
        }
        const qint64 size = socket.pendingDatagramSize();
        QByteArray datagram(static_cast<int>(qMax<qint64>(size, 0)), '\0');
        QHostAddress sender;
        const qint64 read = socket.readDatagram(datagram.data(), datagram.size(), &sender);
        if (read <= 0)
            continue;
        datagram.resize(static_cast<int>(read));
        emit SendRecvInfo(datagram, datagram.size(), sender.toString());
    }
    m_pSocket.reset();
}
