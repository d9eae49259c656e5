#pragma once

#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/BrannockScene.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CUdpSocket;
class InstallInfoRecvThread;
class QTextStream;

// Plays Brannock's side of the UDP protocol: listens on 8788 and prints what arrives,
// acknowledges Harlowen's heartbeat on 8790, and sends the scene it keeps and the
// scenario's connectivity tests to Tessaran's 8791. The scene starts as the scenario's; a
// user's stored scene replaces it, and "reload:reload" reads it again from the database.
// Each sending of the scene is a new batch, with the next batch id.
class BrannockSim : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool reset = false;        // send "resetCountId" before the batches
        bool sendBatches = false;  // send the device and cable batches
        bool sendQueries = false;  // send the connectivity queries
        QString batchesOn;         // send the batches whenever a received text contains this
        QString queriesOn;         // send the queries whenever a received text contains this
        QString exitOn;            // end when a received text contains this
        bool followHeartbeat = false; // the user Harlowen's heartbeat names opens his stored scene
        QString userId;            // the scene's owner; empty: the user the heartbeat names
        QString projectId;         // empty: the owner's project
        int intervalMs = 30;       // pause between two sent messages
        int listenMs = 0;          // how long to listen after the last send; -1 without end
        int timeoutMs = 0;         // end with exit code 2 after this long (0: never)
    };

    static const QString ReloadText;
    static const QString HeartbeatAcknowledgement;
    static const QString StopHeartbeatText;
    static const QString StartHeartbeatText;

    BrannockSim(const BrannockScenario &scenario, const Options &options, QTextStream &out);
    ~BrannockSim() override;

    // Binds the listening port; false when it cannot be bound (another Brannock holds it).
    bool Start();
    const BrannockScenario &Scenario() const;
    // As a student does in Brannock: takes the scene's first cable out, stores the scene and
    // sends its batches again.
    void RemoveFirstCable();
    // A text to Harlowen's port 8790 (such as "CloseHandCheckTimer", which stops Harlowen's
    // heartbeat, and "StartCommCheckTimer", which starts it again).
    void SendToHarlowen(const QString &text);

signals:
    void Finished(int exitCode);
    void Received(const QString &text);
    void Sent(const QString &text);
    // The scene's owner, project, device and cable count changed.
    void SceneChanged(const QString &userId, const QString &projectId, int devices, int cables);
    // A connectivity test went out; Tessaran answered one.
    void TestSent(const QString &query);
    void TestAnswered(const QString &reply);

private:
    void OnReceived(const QByteArray &data, int count, const QString &sender);
    void OnHeartbeat(const QString &userId);
    // The owner's stored scene, or the scenario's stored for him when he has no devices yet.
    void OpenUserScene(const QString &userId);
    bool ReloadScene();
    bool StoreScene();
    void SetScene(const BrannockScene &scene, const QString &userId, const QString &projectId);
    // The scene's batches; each sending is a new batch, its id one above the last one's.
    QStringList Batches();
    QStringList Queries();
    void Queue(const QStringList &messages);
    void SendNext();
    void Send(quint16 port, const QString &text);
    void ArmListenEnd();
    bool WaitsForSomething() const;

    BrannockScenario m_scenario;
    Options m_options;
    QTextStream &m_out;
    BrannockScene m_scene;
    QString m_sceneUser;
    QString m_sceneProject;
    std::unique_ptr<CUdpSocket> m_pTessaranSender;
    std::unique_ptr<CUdpSocket> m_pHarlowenSender;
    InstallInfoRecvThread *m_pReceiver = nullptr;
    QStringList m_pending;
    bool m_sending = false;
    QString m_heartbeatUser;
    QString m_lastQueryTime;
    int m_scenesSent = 0;
};
