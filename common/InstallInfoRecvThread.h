#pragma once

#include "common/UdpRecvThread.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Receives raw text datagrams on one local UDP port and hands each one over, as a copy,
// with the sender's address text. Empty datagrams are read and dropped.
class InstallInfoRecvThread : public UdpRecvThread
{
    Q_OBJECT

public:
    static constexpr int DefaultPort = 8730;

    explicit InstallInfoRecvThread(QObject *parent = nullptr);
    explicit InstallInfoRecvThread(int port, QObject *parent = nullptr);
    ~InstallInfoRecvThread() override;

    // Datagrams larger than largerThan bytes are handed over as their first keep bytes
    // (before start; by default only datagrams above 40960000 bytes, which UDP cannot carry).
    void SetLargeDatagramCut(qint64 largerThan, int keep);
    // Datagrams whose text (the bytes before the first zero byte) holds one of these words
    // are handed over before the others (before start).
    void SetUrgentWords(const QList<QByteArray> &words);

signals:
    void SendRecvInfo(QByteArray data, int count, QString sender);

protected:
    bool Accept(const ReceivedDatagram &datagram) override;
    bool Urgent(const ReceivedDatagram &datagram) const override;
    void Deliver(const ReceivedDatagram &datagram) override;

private:
    QList<QByteArray> m_urgentWords;
};
