#include "common/InstallInfoRecvThread.h"

InstallInfoRecvThread::InstallInfoRecvThread(QObject *parent)
    : InstallInfoRecvThread(DefaultPort, parent)
{
}

InstallInfoRecvThread::InstallInfoRecvThread(int port, QObject *parent)
    : UdpRecvThread(port, parent)
{
}

InstallInfoRecvThread::~InstallInfoRecvThread()
{
    Stop();
}

void InstallInfoRecvThread::SetLargeDatagramCut(qint64 largerThan, int keep)
{
    SetReadCut(largerThan, keep);
}

bool InstallInfoRecvThread::Accept(const ReceivedDatagram &datagram)
{
    return !datagram.data.isEmpty();
}

void InstallInfoRecvThread::Deliver(const ReceivedDatagram &datagram)
{
    emit SendRecvInfo(datagram.data, datagram.data.size(), datagram.sender.toString());
}
