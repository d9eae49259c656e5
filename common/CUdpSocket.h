#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QUdpSocket;

// Sender of raw text messages and "COMM" frames to one local UDP port.
class CUdpSocket
{
public:
    static constexpr int ChunkSize = 2048;

    CUdpSocket();
    virtual ~CUdpSocket();

    CUdpSocket(const CUdpSocket &) = delete;
    CUdpSocket &operator=(const CUdpSocket &) = delete;

    // Stores the destination port (and a second port kept for the peer's bookkeeping) and
    // creates the sending socket, bound to 127.0.0.1 and a free port. Returns 0.
    int Init(int destPort, int secondPort);
    // Sends the bytes followed by one zero byte, in datagrams of at most 2048 bytes.
    // Returns the sum of the write results (-1 for each failed write).
    int SendData(const QString &host, const char *data, int count);
    int SendData(const QString &host, const QByteArray &data);
    // Sends one "COMM" frame (header + payload, no closing zero), chunked like SendData.
    int SendFrame(const QString &host, qint32 type, qint32 param1, qint32 param2,
                  const char *payload, int count);

private:
    int SendChunks(const QString &host, const QByteArray &buffer);

    std::unique_ptr<QUdpSocket> m_pSocket;
    int m_destPort = 0;
    int m_secondPort = 0;
};
