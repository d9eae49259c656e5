#pragma once

#include "common/CUdpSocket.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tessaran {

// Tessaran's UDP traffic on this workstation: Harlowen's control frames (8789), Brannock's
// batches and connectivity queries (8791) and chat texts (8859) coming in; the
// acknowledgements to Harlowen (8787) and the texts and replies to Brannock (8788) going out.
// Frames are checked and user frames acknowledged here; what the window acts on arrives
// through the signals.
class CommChannels : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 AckParam1 = 2;
    static constexpr qint32 AckParam2 = 3;

    explicit CommChannels(QObject *parent = nullptr);

    // Creates the senders and starts the three receive threads; once Brannock's port 8791
    // listens, announces "qtOpenCmd" to Brannock, which answers with its batches at once.
    void InitChannels();

    // A raw text to Brannock on 127.0.0.1; the sum of the write results.
    int SendToBrannock(const QString &text);
    // A reply to the IPv4 address of a query's sender text, on Brannock's port; false when
    // the sender text holds no IPv4 address.
    bool SendReply(const QString &sender, const QString &reply);

signals:
    // A well-formed frame from Harlowen, after a user frame has been acknowledged.
    void ControlFrameReceived(int type);
    // A text from Brannock: the bytes up to the first zero byte as UTF-8, their number, and
    // the sender address text as received.
    void InstallTextReceived(QString text, int byteCount, QString sender);
    // A chat text and its sender's IPv4 address (empty when it has none).
    void ChatTextReceived(QString text, QString sender);
    // The port could not be bound: that channel stays deaf for this run.
    void PortUnavailable(int port);
    // Datagrams dropped on the port because its queue was full, since the last report.
    void DatagramsDropped(int port, int count);

private:
    void ReadControlFrame(const QByteArray &data, int count);
    void ReadInstallText(const QByteArray &data, int count, const QString &sender);
    void ReadChatText(const QByteArray &data, int count, const QString &sender);

    // Aimed at the chat port; nothing sends through it.
    CUdpSocket m_chatSender;
    CUdpSocket m_ctrlSender;
    CUdpSocket m_brannockSender;
};

} // namespace tessaran
