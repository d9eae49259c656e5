#ifndef INSTALLINFORECVTHREAD_H
#define INSTALLINFORECVTHREAD_H

#include <QByteArray>
#include <QString>
#include <QThread>

#include <memory>

class QUdpSocket;

// Receives raw text datagrams on one local UDP port and hands each one over, as a copy,
// with the sender's address text. Empty datagrams are read and dropped.
class InstallInfoRecvThread : public QThread
{
    Q_OBJECT

public:
    explicit InstallInfoRecvThread(int port, QObject *parent = nullptr);
    ~InstallInfoRecvThread() override;

    // Creates the socket and binds it to 127.0.0.1 and the port; false when the bind fails.
    bool OpenSocket(int port);
    // Ends the receive loop and waits for the thread.
    void Stop();

signals:
    void SendRecvInfo(QByteArray data, int count, QString sender);
    // Emitted once the socket is bound (true) or could not be bound (false).
    void Bound(bool ok);

protected:
    void run() override;

private:
    std::unique_ptr<QUdpSocket> m_pSocket;
    int m_port = 0;
};

#endif
