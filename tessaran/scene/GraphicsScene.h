#ifndef GRAPHICSSCENE_H
#define GRAPHICSSCENE_H

#include "ConnectionRecord.h"
#include "DevicePortList.h"
#include "DeviceRecord.h"
#include "LastQueryRecord.h"
#include "UserInfo.h"

#include <QGraphicsScene>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

class ConnectionAndParamJudgeThread;
class DataBaseOperation;
class GraphicsItemDevice;
class GraphicsItemLine;
class InitDeviceThread;
class ParamJudge;
class QGraphicsSceneContextMenuEvent;
class QTimer;
class WarningInformationWidget;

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
    void AutoLayout();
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
    WarningInformationWidget *alarms = nullptr;
    ParamJudge *paramJudge = nullptr;
    ConnectionAndParamJudgeThread *checkThread = nullptr;
    InitDeviceThread *syncThread = nullptr;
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

signals:
    void SendStateMessage(QString text);
    void SwitchControl();

public slots:
    void InitDeviceFinished();
    void UpdateDevicePos();
    void UpdateLine();
    void LinkDynShow();
    void ClearAllDevice();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    // Free slot of the type's row: true with its position, false with the row's last slot.
    bool PlaceInRow(const QString &typeKey, const QList<int> &rowCounts, QPoint *position) const;
    static QList<int> CountRows(const QStringList &typeKeys);
    void StorePosition(const DeviceRecord &record, int x, int y);
    static QPixmap DeviceIcon(const QString &typeKey);
    void DestroyAllItems();
    void RunDeviceMenu(GraphicsItemDevice *item, const QPoint &screenPos);
};

#endif
