#pragma once

#include "tools/brannock-sim/BrannockScenario.h"
#include "common/UdpPorts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CUdpSocket;
class InstallInfoRecvThread;
class QTextStream;

// Plays Brannock's side of the UDP protocol: listens on 8788 and prints what arrives, sends
// the scenario's batches and queries to 8791. Port 8790 is Harlowen's and stays free.
class BrannockSim : public QObject
{
    Q_OBJECT

public:

    struct Options
    {
        bool reset = false;        // send "resetCountId" before the batches
        bool sendBatches = false;  // send the device and cable batches
        bool sendQueries = false;  // send the connectivity queries
        QString batchesOn;         // send the batches when a received text contains this
        QString queriesOn;         // send the queries when a received text contains this
        QString exitOn;            // end when a received text contains this
        int intervalMs = 30;       // pause between two sent messages
        int listenMs = 0;          // how long to listen after the last send; -1 without end
        int timeoutMs = 0;         // end with exit code 2 after this long (0: never)
    };

    BrannockSim(const BrannockScenario &scenario, const Options &options, QTextStream &out);
    ~BrannockSim() override;

    // Binds the listening port; false when it cannot be bound.
    bool Start();

signals:
    void Finished(int exitCode);
    // Harlowen's heartbeat ("userid:<stored id>;;username:<name>") names a user other than
    // the last one it named.
    void HeartbeatUser(const QString &userId);

private:
    void OnReceived(const QByteArray &data, int count, const QString &sender, int port);
    void Queue(const QStringList &messages);
    void SendNext();
    void ArmListenEnd();
    bool WaitsForSomething() const;

    BrannockScenario m_scenario;
    Options m_options;
    QTextStream &m_out;
    std::unique_ptr<CUdpSocket> m_pSender;
    InstallInfoRecvThread *m_pReceiver = nullptr;
    QStringList m_pending;
    bool m_sending = false;
    bool m_batchesSent = false;
    bool m_queriesSent = false;
    QString m_heartbeatUser;
};
