#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/DevicePortList.h"
#include "tessaran/data/DevicePosition.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/scene/LastQueryRecord.h"
#include "tessaran/scene/LayoutSlots.h"
#include "tessaran/scene/PathSearch.h"
#include "tessaran/scene/PathSource.h"
#include "tessaran/data/UserInfo.h"

#include <QGraphicsScene>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
class QGraphicsSceneContextMenuEvent;
class QTimer;

namespace tessaran {

class ConnectionAndParamJudgeThread;
class DataBaseOperation;
class GraphicsItemDevice;
class GraphicsItemLine;
class InitDeviceThread;
class PositionSaveThread;
class ParamJudge;
class AlarmStore;

// The network topology of the current user's project: one device item per synchronised
// device and one cable item per connection, in a fixed 1250 x 850 scene.
//
// Trees of the device items are filled by their load threads after the items exist;
// every reader waits first (GraphicsItemDevice::WaitParamLoaded or WaitParamTreesLoaded).
// The path-search members are guarded by searchLock.
class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr int SceneWidth = 1250;
    static constexpr int SceneHeight = 850;
    // Free space the views keep around every device's icon and label.
    static constexpr int ViewMargin = 10;

    GraphicsScene(const UserInfo_t &user, const QString &themeName, int themeIndex);
    ~GraphicsScene() override;

    // Synchronisation
    void CenterMaster(const QStringList &deviceBatchList, const QStringList &lineBatchList);
    void StartInitDeviceThread();
    void BuildDeviceItems();
    void BuildLineItems();
    void FillPortRecords();

    // Placement
    static int LayoutRow(const QString &typeKey);
    static int RowY(int row);
    // x of slot k of m in a row of the given width.
    static int SlotX(int k, int m, double width);
    bool IsPosOccupied(int x, int y) const;
    // What the devices draw, with ViewMargin around each: icons and the labels below them,
    // which may be wider than the icons. Empty without devices.
    QRectF DevicesRect() const;
    // The scene rectangle grown to take in DevicesRect: icons reach past it by up to half
    // their size, labels below and beside them. Placement and dragging keep to the scene
    // rectangle; the views show this one (FitViews).
    QRectF DrawnRect() const;
    // Sets every view's scene rectangle to DrawnRect.
    void FitViews();
    // Scrolls the view to the devices: centred where they fit, from their left and top edges
    // where they do not.
    void ShowDevices(QGraphicsView *view) const;
    void AutoLayout();
    // Blocks until the positions being stored are written.
    void WaitForStoredPositions();
    void ResetPosition();

    // Settings from the shell
    void SetTheme(int index, const QString &name);
    void SetStarted(bool flag);
    void SetCheckMode(bool networkMode);
    void BlowupItem(GraphicsItemDevice *item);
    void ShrinkItem(GraphicsItemDevice *item);

    // Lookups
    GraphicsItemDevice *FindItemById(int deviceId) const;
    QList<GraphicsItemLine *> GetLineItems() const;
    // Blocks until every device item's parameter tree has been loaded.
    void WaitParamTreesLoaded() const;

    // Shown path
    void ShowPath(bool blink);
    void SetPathBlink(bool on);

    // Path search and connectivity queries (GraphicsScenePathSearch.cpp)
    void FindPaths(int deviceId, const QString &typeKey);
    bool SearchPath(int deviceId, const QString &typeKey);
    void BeginPathSearch(int deviceId);
    QString ConnectionQuery(const QString &query);
    // Steps a search takes before it stops with a run-information line.
    static constexpr qint64 SearchStepLimit = PathSearch::StepLimit;

    // Self-check run (GraphicsSceneSelfCheck.cpp); all but StartSelfCheck run on the worker.
    void StartSelfCheck();
    bool IsSelfCheckRunning() const;
    void SelfCheck();
    void RefreshDeviceInfo();
    bool CheckBoards();
    bool CheckCirRegister();
    bool CheckPadRegister();
    bool CheckCameraRegister();
    bool CheckDdRegister();
    bool CheckDdMdsSub(int index, int &pathIndex, bool &connected);
    bool CheckDdMds(int index, int &pathIndex);
    void JudgeLines();
    void SetLinesValid(bool valid);

    // Device dialogs
    void OpenParamDialogs();
    void ShowParamDialogs(bool show);
    void ShowAllParamDialogs(bool show);
    void PrepareParamDialogs();
    void ShowDeviceDetails(GraphicsItemDevice *item);
    QList<GraphicsItemDevice *> SelectedDeviceItems() const;

    int previousDeviceId = 0;
    int callAttempt = 0;
    int themeIndex = 0;
    QString themeName;
    QList<int> pathStack;
    QList<QList<int>> foundPaths;
    QList<int> currentPath;
    QList<QPointF> pathPoints;
    QJsonObject cameraStates;
    QList<DeviceRecord> deviceRecords;
    QList<ConnectionRecord> connectionRecords;
    QList<DevicePortList> portRecords;
    QList<DeviceRecord> itemRecords;
    QList<GraphicsItemLine *> lineItems;
    QList<GraphicsItemLine *> pathLines;
    AlarmStore *alarms = nullptr;
    ParamJudge *paramJudge = nullptr;
    ConnectionAndParamJudgeThread *checkThread = nullptr;
    InitDeviceThread *syncThread = nullptr;
    PositionSaveThread *positionThread = nullptr;
    bool started = false;
    bool checkMode = true;
    QList<GraphicsItemDevice *> deviceItems;
    UserInfo_t user;
    DataBaseOperation *database = nullptr;
    bool pathShown = false;
    QTimer *blinkTimer = nullptr;
    double syncStartTime = 0.0;
    QStringList deviceBatches;
    QStringList lineBatches;

    // Guards previousDeviceId, callAttempt, pathStack, foundPaths and currentPath.
    QRecursiveMutex searchLock;
    // The connectivity query handled last.
    LastQueryRecord lastQuery;
    // Opens the scene's searches; unset, a PathSearch over the scene's lists.
    std::function<std::unique_ptr<PathSource>(const PathRequest &)> pathSources;
    std::unique_ptr<PathSource> OpenPaths(const PathRequest &request);

signals:
    void SendStateMessage(QString text);
    void SwitchControl();
    // A connectivity query succeeded along the path of device ids.
    void ConnectivityTestPassed(const QList<int> &path);

public slots:
    void InitDeviceFinished();
    void UpdateDevicePos();
    void UpdateLine();
    void LinkDynShow();
    void ClearAllDevice();
    void JudgeResult();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    // Free slot of the type's row: true with its position, false with the row's last slot.
    // The layout slots of rows holding these numbers of devices, none taken yet.
    LayoutSlots NewLayoutSlots(const QList<int> &rowCounts) const;
    static QList<int> CountRows(const QStringList &typeKeys);
    void StorePosition(const DeviceRecord &record, int x, int y);
    // Stores the positions of many devices in one transaction on a thread of its own.
    void StorePositions(const QList<DevicePosition> &positions);
    // Runs done once the positions last handed to StorePositions are stored (at once when
    // none are being stored).
    void AfterPositionsStored(const std::function<void()> &done);
    static QPixmap DeviceIcon(const QString &typeKey);
    void DestroyAllItems();
    void SelectPressedDevice(const QPointF &scenePos);
    void RunDeviceMenu(GraphicsItemDevice *item, const QPoint &screenPos);

    // Connectivity queries (GraphicsScenePathSearch.cpp)
    struct ParsedQuery
    {
        QString time;
        QString connectionType;
        QString endParam;
        QString startSn;
        QString bakUp;
    };
    struct QueryResult
    {
        QString startParam;
        QString endSn;
        // Device ids of the path that answered the query.
        QList<int> path;
    };
    struct PingCandidate
    {
        bool examined = false;
        QString value;
    };
    std::unique_ptr<PathSource> OpenPaths(int startId, const QString &typeKey, PathRequest::Mode mode,
                                          const PathRequest::Wanted &wanted = {});
    void ReportSearchLimit(const PathSource &paths, int examined);
    // The address (or conference user name) a ping path arriving from fromId offers.
    PingCandidate PingCandidateOf(int fromId, int deviceId, bool conference);
    static ParsedQuery ParseQuery(const QString &text);
    int FindDeviceBySN(const QString &snCode, GraphicsItemDevice **item) const;
    void ClearQueryState();
    void ResetSearch(int startId);
    bool DispatchQuery(const ParsedQuery &query, int startId, GraphicsItemDevice *startItem,
                       QueryResult &result);
    bool CheckCallTel(int callerId, const QString &number, const QString &callerSn,
                      const QString &typeKey, QueryResult &result);
    bool CheckCallMob(int callerId, const QString &number, const QString &callerSn,
                      const QString &typeKey, QueryResult &result);
    bool CheckPing(int startId, const QString &value, const QString &bakUp, const QString &startSn,
                   const QString &typeKey, QueryResult &result, GraphicsItemDevice *startItem);
    static QString BuildQueryReply(const ParsedQuery &query, bool connected, const QueryResult &result);
    QString AlarmName(int deviceId) const;

    // Self-check run (GraphicsSceneSelfCheck.cpp)
    bool CheckTerminalRegister(const QString &terminalKey, const QString &serverKey);
    // One status line per terminal, judged server and result in a run.
    void EmitPairState(const QString &text, int terminalId, int serverId, int shownId, bool matched);
    bool CheckDdServer(int index, const QString &serverKey, int &pathIndex, bool *connected);
    // The stored record of a device, read once per self-check run.
    DeviceRecord StoredRecord(int deviceId);
    void RequestRepaint();

    // Pairs of terminal, server and result whose status line this run has shown.
    QSet<QString> m_reportedPairs;
    bool m_selfCheckRunning = false;
    QHash<int, DeviceRecord> m_storedRecords;
};

} // namespace tessaran
