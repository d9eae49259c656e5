/*
 * Receives text datagrams, sorts out urgent ones by their words and emits each non-empty one with
 * its size and sender. The port, cut and words are set up before the thread starts.
 */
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

void InstallInfoRecvThread::SetUrgentWords(const QList<QByteArray> &words)
{
    m_urgentWords = words;
}

bool InstallInfoRecvThread::Urgent(const ReceivedDatagram &datagram) const
{
    const int zero = datagram.data.indexOf('\0');
    // Wraps the datagram's bytes without copying, so text must not outlive datagram. For "AB", a
    // zero byte and "CD", only "AB" is searched.
    const QByteArray text =
        QByteArray::fromRawData(datagram.data.constData(), zero < 0 ? datagram.data.size() : zero);
    for (const QByteArray &word : m_urgentWords) {
        if (text.contains(word))
            return true;
    }
    return false;
}

bool InstallInfoRecvThread::Accept(const ReceivedDatagram &datagram)
{
    // A datagram that starts with a zero byte is not empty and is still delivered.
    return !datagram.data.isEmpty();
}

void InstallInfoRecvThread::Deliver(const ReceivedDatagram &datagram)
{
    emit SendRecvInfo(datagram.data, datagram.data.size(), datagram.sender.toString());
}
