/*
 * Filters control datagrams by size, magic text and length field in Accept, and emits those that
 * pass from Deliver. Rejected magic or length is reported only when DiagnosticAllowed permits.
 */
#include "common/CtrlRecvThread.h"

#include "common/CtrlFrameHeader.h"
#include "common/PeerText.h"
#include "common/UdpPorts.h"

namespace {

constexpr int LargeDatagram = 40960;

} // namespace

CtrlRecvThread::CtrlRecvThread(QObject *parent)
    : UdpRecvThread(UdpPorts::TessaranControl, parent)
{
}

CtrlRecvThread::~CtrlRecvThread()
{
    // Must happen here: once this destructor has finished, the Accept and Deliver overrides can no
    // longer be called.
    Stop();
}

void CtrlRecvThread::SetLengthLimit(quint32 limit)
{
    m_lengthLimit = limit;
}

void CtrlRecvThread::Diagnose(const QString &text)
{
    if (DiagnosticAllowed())
        emit sendDebugInfo(text);
}

bool CtrlRecvThread::Accept(const ReceivedDatagram &datagram)
{
    const QByteArray &data = datagram.data;
    if (data.size() <= CtrlFrameHeader::Size)
        return false;
    // Size alone is only reported; the datagram still goes through the checks below.
    if (data.size() > LargeDatagram)
        Diagnose(QStringLiteral("**网络接收数据长度 %1**").arg(data.size()));
    if (!CtrlFrameHeader::HasMagicText(data)) {
        Diagnose(QStringLiteral("**网络接收通讯头匹配**通讯头:%1 %2")
                     .arg(QString::fromLatin1(data.left(CtrlFrameHeader::Size)), PeerText::Excerpt(data)));
        return false;
    }
    CtrlFrameHeader header;
    CtrlFrameHeader::FromBytes(data, &header);
    // As unsigned, a negative length field becomes huge (-1 gives 4294967295) and fails the
    // default limit.
    const quint32 length = static_cast<quint32>(header.length);
    if (length < m_lengthLimit)
        return true;
    Diagnose(QStringLiteral("**网络接收通讯数据头 %1**").arg(length));
    return false;
}

void CtrlRecvThread::Deliver(const ReceivedDatagram &datagram)
{
    emit SendRecvInfo(datagram.data, datagram.data.size());
}
