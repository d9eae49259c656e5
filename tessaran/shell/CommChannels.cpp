/*
 * Connects three receiving UDP ports and the senders to signals the window can use. InitChannels
 * creates the receivers, joins them to the Read functions and starts listening; those functions
 * trim each datagram to its valid bytes, decode it and emit. Control frames are also checked and,
 * for user frames, acknowledged before the signal. Replies go the other way through SendToBrannock
 * and SendReply.
 */
#include "tessaran/shell/CommChannels.h"

#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/CtrlRecvThread.h"
#include "common/InstallInfoRecvThread.h"
#include "common/UdpPorts.h"

#include <QHostAddress>

namespace tessaran {

namespace {

const QString LocalHost = QStringLiteral("127.0.0.1");

// Text of a datagram: the bytes up to the first zero byte.
QByteArray TextBytes(const QByteArray &data, int count)
{
    // Only the first count bytes belong to the datagram: "abc", a zero byte and "xyz" with count 7
    // give "abc", and with count 2 give "ab". A negative count gives an empty text.
    const QByteArray bytes = data.left(qMax(0, count));
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The dotted IPv4 form of a sender address text (also of an IPv4-mapped IPv6 text); empty
// when it has none.
QString Ipv4Text(const QString &sender)
{
    bool isIPv4 = false;
    const quint32 address = QHostAddress(sender).toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(address).toString() : QString();
}

} // namespace

CommChannels::CommChannels(QObject *parent)
    : QObject(parent)
{
}

// Meant to be called once, with the signals already connected: PortUnavailable is emitted inside
// this call, and a second call would create three more receivers for the same ports.
void CommChannels::InitChannels()
{
    m_chatSender.Init(UdpPorts::TessaranChat, UdpPorts::TessaranControl);
    m_ctrlSender.Init(UdpPorts::HarlowenFrames, UdpPorts::TessaranControl);
    m_brannockSender.Init(UdpPorts::Brannock, UdpPorts::TessaranControl);

    auto *chatThread = new InstallInfoRecvThread(UdpPorts::TessaranChat, this);
    auto *ctrlThread = new CtrlRecvThread(this);
    ctrlThread->SetPort(UdpPorts::TessaranControl);
    auto *installThread = new InstallInfoRecvThread(UdpPorts::TessaranInstall, this);
    // What the window acts on (queries, batches, the batch reset) goes ahead of other texts.
    installThread->SetUrgentWords({QByteArrayLiteral("connection_type"), QByteArrayLiteral("deviceInfo"),
                                   QByteArrayLiteral("lineInfo"), QByteArrayLiteral("resetCountId")});
    connect(chatThread, &InstallInfoRecvThread::SendRecvInfo, this, &CommChannels::ReadChatText);
    connect(ctrlThread, &CtrlRecvThread::SendRecvInfo, this, &CommChannels::ReadControlFrame);
    connect(installThread, &InstallInfoRecvThread::SendRecvInfo, this, &CommChannels::ReadInstallText);
    bool installListening = false;
    for (UdpRecvThread *receiver : {static_cast<UdpRecvThread *>(chatThread),
                                    static_cast<UdpRecvThread *>(ctrlThread),
                                    static_cast<UdpRecvThread *>(installThread)}) {
        // The port is copied into the lambda so that a report of dropped datagrams names the
        // channel it came from.
        const int port = receiver->Port();
        connect(receiver, &UdpRecvThread::DatagramsDropped, this,
                [this, port](int count) { emit DatagramsDropped(port, count); });
        const bool listening = receiver->Listen();
        if (!listening)
            emit PortUnavailable(port);
        if (receiver == installThread)
            installListening = listening;
    }
    // Sent only after the loop, when the install port is known to listen; Brannock answers at
    // once, and without a listener its batches would be lost.
    if (installListening)
        SendToBrannock(QStringLiteral("qtOpenCmd"));
}

int CommChannels::SendToBrannock(const QString &text)
{
    return m_brannockSender.SendData(LocalHost, text.toUtf8());
}

bool CommChannels::SendReply(const QString &sender, const QString &reply)
{
    const QString host = Ipv4Text(sender);
    if (host.isEmpty())
        return false;
    m_brannockSender.SendData(host, reply.toUtf8());
    return true;
}

void CommChannels::ReadControlFrame(const QByteArray &data, int count)
{
    CtrlFrameHeader header;
    // A frame that does not parse is dropped silently, with neither an acknowledgement nor a
    // signal.
    if (!CtrlFrameHeader::ParseFrame(data.left(qMax(0, count)), &header))
        return;
    if (header.type == CTRL_FRAME_USER) {
        const QByteArray payload = CtrlFrameHeader::IntPayload(1);
        m_ctrlSender.SendFrame(LocalHost, CTRL_FRAME_ACK, AckParam1, AckParam2, payload.constData(),
                               payload.size());
    }
    emit ControlFrameReceived(header.type);
}

void CommChannels::ReadInstallText(const QByteArray &data, int count, const QString &sender)
{
    if (count <= 0)
        return;
    const QByteArray bytes = TextBytes(data, count);
    // The number passed on counts UTF-8 bytes before the first zero byte, not characters. The
    // sender stays as received because SendReply extracts the IPv4 address itself.
    emit InstallTextReceived(QString::fromUtf8(bytes), bytes.size(), sender);
}

void CommChannels::ReadChatText(const QByteArray &data, int count, const QString &sender)
{
    if (count <= 0)
        return;
    emit ChatTextReceived(QString::fromUtf8(TextBytes(data, count)), Ipv4Text(sender));
}

} // namespace tessaran
