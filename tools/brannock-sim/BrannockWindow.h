#pragma once

#include <QString>
#include <QWidget>

class BrannockSim;
class QLabel;
class QPushButton;
class QTableWidget;

// Shows that the stand-in runs: its scenario, the user whose scene it keeps, what it
// received and sent last, and one row per connectivity test with Tessaran's answer. A button
// takes the scene's first cable out, as a student does in Brannock; two more stop and start
// Harlowen's heartbeat.
class BrannockWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BrannockWindow(const QString &scenarioPath, QWidget *parent = nullptr);

    // Follows what the stand-in receives and sends.
    void Follow(BrannockSim &sim);
    // Shows a line in place of the running state (such as another Brannock holding the port).
    void ShowStatus(const QString &text);

private:
    void ShowScene(const QString &userId, const QString &projectId, int devices, int cables);
    void AddTest(const QString &query);
    void AnswerTest(const QString &reply);

    QLabel *m_pStatus = nullptr;
    QLabel *m_pScenario = nullptr;
    QLabel *m_pUser = nullptr;
    QLabel *m_pScene = nullptr;
    QLabel *m_pReceived = nullptr;
    QLabel *m_pSent = nullptr;
    QTableWidget *m_pTests = nullptr;
    QPushButton *m_pRemoveCable = nullptr;
    QPushButton *m_pStopHeartbeat = nullptr;
    QPushButton *m_pStartHeartbeat = nullptr;
};
