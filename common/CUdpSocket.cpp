/*
 * Sends byte buffers as UDP datagrams to the port given to Init, which must come before the first
 * send. SendData adds a closing zero byte and SendFrame has CtrlFrameHeader build the frame; both
 * then hand the buffer to SendChunks, which splits and writes it.
 */
#include "common/CUdpSocket.h"

#include "common/CtrlFrameHeader.h"

#include <QHostAddress>
#include <QUdpSocket>

CUdpSocket::CUdpSocket() = default;

CUdpSocket::~CUdpSocket()
{
    if (m_pSocket)
        m_pSocket->close();
}

int CUdpSocket::Init(int destPort, int secondPort)
{
    m_destPort = destPort;
    m_secondPort = secondPort;
    m_pSocket = std::make_unique<QUdpSocket>();
    // All peers run on this workstation: nothing is sent from a socket other hosts reach.
    m_pSocket->bind(QHostAddress(QHostAddress::LocalHost), 0);
    return 0;
}

int CUdpSocket::SendData(const QString &host, const char *data, int count)
{
    // Null data or a count of 0 or less still sends one datagram, holding just the zero byte.
    QByteArray buffer(data && count > 0 ? QByteArray(data, count) : QByteArray());
    buffer.append('\0');
    return SendChunks(host, buffer);
}

int CUdpSocket::SendData(const QString &host, const QByteArray &data)
{
    return SendData(host, data.constData(), data.size());
}

int CUdpSocket::SendFrame(const QString &host, qint32 type, qint32 param1, qint32 param2,
                          const char *payload, int count)
{
    const QByteArray body = payload && count > 0 ? QByteArray(payload, count) : QByteArray();
    return SendChunks(host, CtrlFrameHeader::BuildFrame(type, param1, param2, body));
}

int CUdpSocket::SendChunks(const QString &host, const QByteArray &buffer)
{
    // Without Init there is no socket, and nothing is sent.
    if (!m_pSocket)
        return -1;
    // QHostAddress parses numeric addresses and does not look up host names.
    const QHostAddress address(host);
    const quint16 port = static_cast<quint16>(m_destPort);
    int total = 0;
    // A buffer of 5000 bytes leaves as datagrams of 2048, 2048 and 904 bytes.
    for (int offset = 0; offset < buffer.size(); offset += ChunkSize) {
        const int length = qMin(ChunkSize, buffer.size() - offset);
        const qint64 written = m_pSocket->writeDatagram(buffer.constData() + offset, length, address, port);
        total += written < 0 ? -1 : static_cast<int>(written);
    }
    return total;
}
