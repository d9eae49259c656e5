/*
 * Sends the current user to two partner programs at each heartbeat and counts their answers, over
 * one text channel and one frame channel. The timer drives LocalCommCheckTimer, the receivers feed
 * the two receive slots, and Supervise compares beats with acknowledgements for each channel.
 * InitChannels prepares the sockets and therefore comes before sending. A received text can also
 * stop or start the heartbeat.
 */
#include "harlowen/shell/CommChannels.h"

#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/CtrlRecvThread.h"
#include "common/InstallInfoRecvThread.h"
#include "harlowen/shell/ShellLog.h"
#include "common/UdpPorts.h"

#include <QtEndian>

namespace harlowen {

namespace {

const QString LocalHost = QStringLiteral("127.0.0.1");
constexpr qint32 FrameParam1 = 1;
constexpr qint32 FrameParam2 = 3;

// The first four payload bytes as a little-endian int32; missing bytes count as zero.
qint32 PayloadValue(const QByteArray &data)
{
    // A short datagram gives fewer than four bytes here, or none. Payload bytes 01 00 are padded
    // to 01 00 00 00 and read as 1.
    QByteArray value = data.mid(CtrlFrameHeader::Size, 4);
    value.append(QByteArray(4 - value.size(), '\0'));
    return qFromLittleEndian<qint32>(value.constData());
}

} // namespace

CommChannels::CommChannels(QObject *parent)
    : QObject(parent)
{
    m_heartbeat.setInterval(HeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &CommChannels::LocalCommCheckTimer);
}

CommChannels::~CommChannels()
{
    // Stops the receivers while the members used by the slots still exist; the receiver objects
    // are children and go later with QObject.
    CloseChannels();
}

void CommChannels::CloseChannels()
{
    // Both pointers are null until InitChannels. They stay set after a stop, so the destructor
    // stops the receivers again after an earlier close.
    if (m_pFrameReceiver)
        m_pFrameReceiver->Stop();
    if (m_pTextReceiver)
        m_pTextReceiver->Stop();
}

void CommChannels::SetUser(const QString &storedId, const QString &userName)
{
    m_storedId = storedId;
    m_userName = userName;
}

void CommChannels::InitChannels()
{
    m_textSender.Init(UdpPorts::Brannock, UdpPorts::HarlowenTexts);
    m_frameSender.Init(UdpPorts::TessaranControl, UdpPorts::HarlowenFrames);

    m_pFrameReceiver = new CtrlRecvThread(this);
    m_pFrameReceiver->SetPort(UdpPorts::HarlowenFrames);
    m_pFrameReceiver->SetLengthLimit(FrameLengthLimit);
    connect(m_pFrameReceiver, &CtrlRecvThread::SendRecvInfo, this, &CommChannels::OnReceiveSignal);
    connect(m_pFrameReceiver, &CtrlRecvThread::sendDebugInfo, this, &CommChannels::sendDebugInfo);
    // A failed listen is only logged. Heartbeats still go out, but no acknowledgement arrives on
    // that channel, so its supervision stays idle.
    if (!m_pFrameReceiver->Listen(QThread::TimeCriticalPriority))
        qCWarning(lcHarlowenShell) << "cannot receive frames on port" << UdpPorts::HarlowenFrames;

    m_pTextReceiver = new InstallInfoRecvThread(UdpPorts::HarlowenTexts, this);
    m_pTextReceiver->SetLargeDatagramCut(LargeTextDatagram, LargeTextKeep);
    // The context object makes Qt queue a signal emitted in another thread to this object's
    // thread, so the counters need no lock.
    connect(m_pTextReceiver, &InstallInfoRecvThread::SendRecvInfo, this,
            [this](QByteArray data, int size, QString) { OnInstallReceiveSignal(data, size); });
    if (!m_pTextReceiver->Listen(QThread::NormalPriority))
        qCWarning(lcHarlowenShell) << "cannot receive texts on port" << UdpPorts::HarlowenTexts;
}

void CommChannels::SendUserText(const QString &storedId, const QString &userName)
{
    // The two-argument form replaces both marks in one pass, so a "%2" inside the id stays as it
    // is. Id 7 and name anna give "userid:7;;username:anna".
    const QString text = QStringLiteral("userid:%1;;username:%2").arg(storedId, userName);
    m_textSender.SendData(LocalHost, text.toUtf8());
}

void CommChannels::SendUserFrame(const QString &storedId, const QString &userName)
{
    const QByteArray payload = CtrlFrameHeader::UserPayload(storedId, userName);
    m_frameSender.SendFrame(LocalHost, CTRL_FRAME_USER, FrameParam1, FrameParam2, payload.constData(),
                            payload.size());
}

void CommChannels::SendCloseText()
{
    m_textSender.SendData(LocalHost, QByteArrayLiteral("system:close"));
}

void CommChannels::SendCloseFrame()
{
    const QByteArray payload = CtrlFrameHeader::IntPayload(1);
    m_frameSender.SendFrame(LocalHost, CTRL_FRAME_QUIT, FrameParam1, FrameParam2, payload.constData(),
                            payload.size());
}

void CommChannels::StartHeartbeat()
{
    // Starting an active timer again would restart its interval and delay the next beat.
    if (!m_heartbeat.isActive())
        m_heartbeat.start(HeartbeatMs);
}

void CommChannels::StopHeartbeat()
{
    if (m_heartbeat.isActive())
        m_heartbeat.stop();
}

bool CommChannels::HeartbeatActive() const
{
    return m_heartbeat.isActive();
}

int CommChannels::TextTick() const
{
    return m_textTick;
}

int CommChannels::FrameTick() const
{
    return m_frameTick;
}

int CommChannels::TextAcks() const
{
    return m_textAcks;
}

int CommChannels::FrameAcks() const
{
    return m_frameAcks;
}

void CommChannels::LocalCommCheckTimer()
{
    SendUserText(m_storedId, m_userName);
    SendUserFrame(m_storedId, m_userName);
    Supervise(m_textTick, m_textAcks, "waring:closeInstallsoftware");
    Supervise(m_frameTick, m_frameAcks, "waring:closemanagersoftware");
    emit HeartbeatSent();
}

void CommChannels::Supervise(int &tick, int &acks, const char *warning)
{
    // A partner that has not answered yet is not supervised: beats count from its first
    // acknowledgement on.
    if (acks <= 0)
        return;
    ++tick;
    // With one acknowledgement and then silence, tick reaches 62 at the 62nd beat; 62 - 1 = 61
    // exceeds 60, so the warning is logged. Both counters return to zero, which pauses supervision
    // until the next answer.
    if (tick - acks > MissedBeatLimit) {
        tick = 0;
        acks = 0;
        qCDebug(lcHarlowenShell) << warning;
    }
}

void CommChannels::OnReceiveSignal(QByteArray data, int size)
{
    // Keeps the reported size within the bytes really held, so that the header and length checks
    // below see the same data.
    size = qBound(0, size, data.size());
    data.truncate(size);
    CtrlFrameHeader header;
    if (!CtrlFrameHeader::FromBytes(data, &header)) {
        emit sendDebugInfo(QStringLiteral("网络接收数据有误长度 Recv %1").arg(size));
        return;
    }
    // The length in the header covers the whole datagram, header included; a cut or padded frame
    // is reported and dropped.
    if (header.length != size) {
        emit sendDebugInfo(QStringLiteral("网络接收数据长度** Recv %1,Real %2, 数据类型 %3**")
                               .arg(QString::number(size), QString::number(header.length),
                                    QString::number(header.type)));
        return;
    }
    const qint32 value = PayloadValue(data);
    qCDebug(lcHarlowenShell) << "frame received: type" << header.type << "param1" << header.param1 << "param2"
                             << header.param2 << "value" << value;
    // Sent frames carry 1 and 3 as their parameters; an acknowledgement has that 3 in param1,
    // together with the user type and the value 1.
    if (header.type == CTRL_FRAME_USER && value == 1 && header.param1 == FrameParam2)
        ++m_frameAcks;
}

void CommChannels::OnInstallReceiveSignal(QByteArray data, int size)
{
    if (size <= 0)
        return;
    QByteArray bytes = data.left(size);
    // The text ends at the first zero byte, so whatever follows a terminator cannot match a
    // keyword.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = QString::fromLatin1(bytes);
    qCDebug(lcHarlowenShell).noquote() << "text received:" << text;
    // The keywords are searched independently, so one text can carry several. Stop is handled
    // before start: a text with both leaves the heartbeat running.
    if (text.contains(QLatin1String("UserInfoReceived")))
        ++m_textAcks;
    if (text.contains(QLatin1String("CloseHandCheckTimer")))
        StopHeartbeat();
    if (text.contains(QLatin1String("StartCommCheckTimer")))
        StartHeartbeat();
}

} // namespace harlowen
