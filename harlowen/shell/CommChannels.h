#pragma once

#include "common/CUdpSocket.h"
#include "common/UdpPorts.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class CtrlRecvThread;
class InstallInfoRecvThread;

namespace harlowen {

// Harlowen's UDP traffic on this workstation: the one-second heartbeat to Brannock (text on
// 8788) and Tessaran (0x1002 frame on 8789), the close messages, the acknowledgement counting
// and the control texts that Brannock sends to 8790.
class CommChannels : public QObject
{
    Q_OBJECT

public:
    static constexpr int HeartbeatMs = 1000;
    static constexpr int MissedBeatLimit = 60;
    static constexpr quint32 FrameLengthLimit = 40960;
    // Texts above this size are read as their first LargeTextKeep bytes.
    static constexpr qint64 LargeTextDatagram = 40960;
    static constexpr int LargeTextKeep = 4096;

    explicit CommChannels(QObject *parent = nullptr);
    ~CommChannels() override;

    // The user named by the heartbeat: stored id and name.
    void SetUser(const QString &storedId, const QString &userName);
    // Creates the senders and starts the two receive threads.
    void InitChannels();
    // Stops the receive threads, so that their ports are free for a new instance.
    void CloseChannels();

    void SendUserText(const QString &storedId, const QString &userName);
    void SendUserFrame(const QString &storedId, const QString &userName);
    void SendCloseText();
    void SendCloseFrame();

    void StartHeartbeat();
    void StopHeartbeat();
    bool HeartbeatActive() const;

    int TextTick() const;
    int FrameTick() const;
    int TextAcks() const;
    int FrameAcks() const;

public slots:
    // One heartbeat: both messages, then the supervision of the acknowledgements.
    void LocalCommCheckTimer();
    // A datagram from the frame input (8787).
    void OnReceiveSignal(QByteArray data, int size);
    // A datagram from Brannock's text input (8790).
    void OnInstallReceiveSignal(QByteArray data, int size);

signals:
    void sendDebugInfo(QString text);
    // After each heartbeat.
    void HeartbeatSent();

private:
    static void Supervise(int &tick, int &acks, const char *warning);

    CUdpSocket m_textSender;
    CUdpSocket m_frameSender;
    CtrlRecvThread *m_pFrameReceiver = nullptr;
    InstallInfoRecvThread *m_pTextReceiver = nullptr;
    QTimer m_heartbeat;
    QString m_storedId;
    QString m_userName;
    int m_textTick = 0;
    int m_frameTick = 0;
    int m_textAcks = 0;
    int m_frameAcks = 0;
};

} // namespace harlowen
