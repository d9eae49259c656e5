/*
 * Builds and runs the topology scene: a worker thread fetches devices and connections, and its
 * finished signal leads to InitDeviceFinished, which creates the device items, then the cable
 * items between them, then hands the devices to the parameter judge. deviceItems, itemRecords and
 * deviceRecords run in parallel, so one index names the same device in all three. Devices without
 * a place get a slot in the row of their type, and new places are written by a second thread.
 * DestroyAllItems is the counterpart that takes everything down, and it first waits for the
 * threads that still read or fill the items. Path display, theme, dialogs and the device menu work
 * on these same lists.
 */
#include "tessaran/scene/GraphicsScene.h"

#include "tessaran/check/CallPathJudge.h"
#include "tessaran/scene/ConnectionAndParamJudgeThread.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/DeviceDetails.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/InitDeviceThread.h"
#include "tessaran/scene/LayoutSlots.h"
#include "tessaran/scene/PositionSaveThread.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/scene/ParamLoadState.h"
#include "tessaran/model/AlarmStore.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/params/ShowParamDialog.h"
#include "tessaran/scene/TransferParamThread.h"

#include <QAction>
#include <QGraphicsView>
#include <QGraphicsSceneContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <memory>

namespace tessaran {

namespace {

// Rows are numbered 0 to 4. Values in RowOfTableRow must stay below this count, because CountRows
// uses them as indexes into a list of this length.
constexpr int RowCount = 5;

// Layout row of each row of the device-type table.
constexpr int RowOfTableRow[DeviceTypeCount] = {
    2, // RowLte
    2, // RowEpc
    1, // RowHub
    2, // RowOsn
    3, // RowMds
    3, // RowMdsSub
    1, // RowEpon
    2, // RowRoute
    4, // RowGsm
    4, // RowMonitor
    4, // RowCir
    4, // RowConsole
    0, // RowPc
    0, // RowOnu
    0, // RowPad
    0, // RowCamWatch
    0, // RowCamWeb
    0, // RowNetServer
    0, // RowVideoServer
};

} // namespace

GraphicsScene::GraphicsScene(const UserInfo_t &user, const QString &themeName, int themeIndex)
    : QGraphicsScene(nullptr)
{
    setSceneRect(0, 0, SceneWidth, SceneHeight);
    database = DataBaseOperation::GetInstance();
    this->user = user;
    alarms = AlarmStore::GetInstance();
    paramJudge = ParamJudge::GetInstance();
    SetCheckMode(true);
    pathShown = false;
    // Clamped because the index comes from the caller; with n theme colours, -1 becomes 0 and n
    // becomes n - 1.
    this->themeIndex = qBound(0, themeIndex, ThemeColorCount - 1);
    this->themeName = themeName;
    // Created but not started; SetPathBlink starts and stops it. Being a child of the scene, it is
    // still alive when the destructor reaches DestroyAllItems.
    blinkTimer = new QTimer(this);
    connect(blinkTimer, &QTimer::timeout, this, &GraphicsScene::LinkDynShow);
}

GraphicsScene::~GraphicsScene()
{
    // A QThread must not be destroyed while it runs, so each thread is waited for before it is
    // deleted.
    if (positionThread) {
        positionThread->wait();
        delete positionThread;
    }
    if (syncThread) {
        syncThread->wait();
        delete syncThread;
    }
    // Has to come before checkThread is deleted, since DestroyAllItems waits on that thread while
    // it may still be reading the items.
    DestroyAllItems();
    delete checkThread;
    CallPathJudge::GetInstance()->ForgetScene(this);
}

// Synchronisation ---------------------------------------------------------------------

void GraphicsScene::CenterMaster(const QStringList &deviceBatchList,
                                 const QStringList &lineBatchList)
{
    // Both cases are refused with a message instead of waiting: StartInitDeviceThread would delete
    // a running syncThread, and DestroyAllItems would block the window until the self-check ended.
    if (syncThread && syncThread->isRunning()) {
        emit SendStateMessage(tr("同步任务正在进行,请稍后..."));
        return;
    }
    if (checkThread && checkThread->isRunning()) {
        emit SendStateMessage(tr("系统自检正在进行,请稍后..."));
        return;
    }
    DestroyAllItems();
    deviceBatches = deviceBatchList;
    lineBatches = lineBatchList;
    StartInitDeviceThread();
    update();
}

void GraphicsScene::StartInitDeviceThread()
{
    emit SendStateMessage(tr("集中网管启动,同步设备/连线任务,请稍后...\n"));
    syncStartTime = static_cast<double>(GetCurrentSeconds());
    // Deletes the thread of the previous run, or nothing on the first. There is no check here that
    // it has ended, so a caller other than CenterMaster has to make sure of that.
    delete syncThread;
    syncThread = new InitDeviceThread(deviceBatches, lineBatches);
    connect(syncThread, &QThread::finished, this, &GraphicsScene::InitDeviceFinished);
    syncThread->start(QThread::InheritPriority);
}

void GraphicsScene::InitDeviceFinished()
{
    // Drops a finished signal that was still queued from a thread replaced in the meantime; its
    // results must not be mixed with the current run.
    if (!syncThread || sender() != syncThread)
        return;
    // Taken before the items are built, so that the closing message can give both times: started
    // at 100, thread done at 103 and positions stored at 107 shows 7s/3s.
    const double threadEnd = static_cast<double>(GetCurrentSeconds());
    // On failure the tools are still released through SwitchControl. The failure text is escaped
    // because it is placed inside a font tag.
    if (!syncThread->Succeeded()) {
        emit SendStateMessage(
            QStringLiteral("<font color = #ff0000>%1</font>")
                .arg(tr("集中网管失败: %1,未做任何修改!")
                         .arg(syncThread->FailureText().toHtmlEscaped())));
        update();
        emit SwitchControl();
        syncThread->quit();
        return;
    }
    deviceRecords = syncThread->syncedDevices;
    connectionRecords = syncThread->syncedConnections;
    portRecords = syncThread->portRecords;

    // The order matters: cables look up their ends among the device items, and the port records
    // take their device record from them.
    BuildDeviceItems();
    BuildLineItems();
    FillPortRecords();
    paramJudge->SetDevices(deviceItems);
    update();
    syncThread->quit();

    // The tools come back once the positions of the placed devices are stored.
    AfterPositionsStored([this, threadEnd]() {
        emit SwitchControl();
        const double end = static_cast<double>(GetCurrentSeconds());
        emit SendStateMessage(tr("完成集中网管!同步设备数: %1，连接: %2,耗时:%3s/%4s")
                                  .arg(deviceRecords.size())
                                  .arg(connectionRecords.size())
                                  .arg(end - syncStartTime)
                                  .arg(threadEnd - syncStartTime));
    });
}

QPixmap GraphicsScene::DeviceIcon(const QString &typeKey)
{
    // The key becomes part of a file name, so only exact type keys are let through; others give a
    // null pixmap. The path is relative to the working directory.
    if (!IsExactTypeKey(typeKey))
        return QPixmap();
    return QPixmap(QStringLiteral("Resource/deviceIcon/") + typeKey + QStringLiteral(".png"));
}

void GraphicsScene::BuildDeviceItems()
{
    deviceItems.clear();
    itemRecords.clear();
    QStringList types;
    for (const DeviceRecord &record : qAsConst(deviceRecords))
        types.append(record.device_type);
    // The slots of a row depend on how many devices it holds, so all types are counted before the
    // first device is placed.
    LayoutSlots layout = NewLayoutSlots(CountRows(types));
    QList<DevicePosition> placed;
    QHash<QString, QPixmap> icons;

    for (const DeviceRecord &record : qAsConst(deviceRecords)) {
        QPoint position(record.pos_x, record.pos_y);
        // A zero in either coordinate means the device has no place yet: (0, 300) is laid out
        // anew, (40, 300) is kept. When FirstFree returns false the item is still created, but its
        // position is not queued for storing.
        if ((record.pos_x == 0 || record.pos_y == 0)
            && layout.FirstFree(LayoutRow(record.device_type), &position))
            placed.append(DevicePosition{record.id, record.device_SNcode, position.x(), position.y()});

        // The tree belongs to the scene: DestroyAllItems deletes it after the item. Until the
        // loader has run it holds just the device name.
        auto *root = new ParamNode;
        root->name = record.device_name;
        DeviceRecord itemRecord = record;
        itemRecord.paramRoot = root;

        // Shared by loader and item, because the loader deletes itself when finished and the item
        // therefore cannot wait on the thread object.
        const auto loadState = QSharedPointer<ParamLoadState>::create();
        if (TransferParamThread::HasParameters(2, record.paramdata)) {
            auto *loader = new TransferParamThread(2, record.paramdata, root, loadState);
            connect(loader, &QThread::finished, loader, &QObject::deleteLater);
            loader->start(QThread::InheritPriority);
        } else {
            // Nothing to load: a thread of its own would only mark the tree loaded.
            loadState->MarkLoaded();
        }

        // Each type's icon is read from disk once per build and reused for further devices of that
        // type. A null pixmap is cached too.
        auto icon = icons.find(record.device_type);
        if (icon == icons.end())
            icon = icons.insert(record.device_type, DeviceIcon(record.device_type));
        auto *item = new GraphicsItemDevice(position.x(), position.y(), itemRecord, icon.value(),
                                            themeIndex);
        item->SetLoadState(loadState);
        addItem(item);
        // Done for devices with stored positions as well, so that the slots offered to later
        // devices take them into account.
        layout.Occupy(item->sceneBoundingRect());
        deviceItems.append(item);
        // The copy in itemRecords carries no tree pointer, so code using that list cannot reach a
        // tree that may still be loading.
        DeviceRecord plainRecord = record;
        plainRecord.paramRoot = nullptr;
        itemRecords.append(plainRecord);

        connect(item, &GraphicsItemDevice::SendUpdateDevicePos, this,
                &GraphicsScene::UpdateDevicePos);
        connect(item, &GraphicsItemDevice::SendUpdateLine, this, &GraphicsScene::UpdateLine);
    }
    StorePositions(placed);
    FitViews();
}

void GraphicsScene::BuildLineItems()
{
    lineItems.clear();
    QHash<int, GraphicsItemDevice *> itemOfId;
    // The last item of an id, as a walk over all items would find it.
    for (int i = 0; i < itemRecords.size(); ++i)
        itemOfId.insert(itemRecords.at(i).id, deviceItems.at(i));
    for (int c = 0; c < connectionRecords.size(); ++c) {
        // The cable item receives a pointer into connectionRecords. The list must not be resized
        // or replaced while cable items exist, which is why DestroyAllItems deletes the cables
        // before clearing it.
        ConnectionRecord *record = &connectionRecords[c];
        GraphicsItemDevice *start = itemOfId.value(record->start_device_id);
        GraphicsItemDevice *end = itemOfId.value(record->end_device_id);
        // A connection with an end outside the scene gets no item, so indexes in lineItems do not
        // match those in connectionRecords.
        if (!start || !end)
            continue;
        auto *line = new GraphicsItemLine(start, end, record);
        addItem(line);
        lineItems.append(line);
    }
}

void GraphicsScene::FillPortRecords()
{
    // Filled from the back so that the first item of a repeated id wins, as in FindItemById. With
    // id 7 at indexes 2 and 5 the port gets item 2, whereas BuildLineItems would pick item 5.
    QHash<int, const GraphicsItemDevice *> itemOfId;
    for (int i = deviceItems.size() - 1; i >= 0; --i)
        itemOfId.insert(deviceItems.at(i)->Record().id, deviceItems.at(i));
    for (DevicePortList &port : portRecords) {
        const GraphicsItemDevice *item = itemOfId.value(port.deviceId);
        if (item)
            port.deviceRecord = item->Record();
    }
}

// Placement ---------------------------------------------------------------------------

int GraphicsScene::LayoutRow(const QString &typeKey)
{
    // A type the table does not know comes back negative and goes to row 0, so every key yields a
    // usable row.
    const int tableRow = DeviceKindRow(typeKey);
    return tableRow < 0 ? 0 : RowOfTableRow[tableRow];
}

int GraphicsScene::RowY(int row)
{
    // Rows 0 to 4 lie at 100, 250, 400, 550 and 700, inside the scene height of 850.
    return 150 * row + 100;
}

int GraphicsScene::SlotX(int k, int m, double width)
{
    // Computed in double, so nothing is lost before the final cast: slot 1 of 4 in width 1250 is
    // 312.5 + 40.5 = 353, and slot 0 is 40. m must not be zero.
    return static_cast<int>(k * width / m + 40.5);
}

QList<int> GraphicsScene::CountRows(const QStringList &typeKeys)
{
    QList<int> counts;
    for (int row = 0; row < RowCount; ++row)
        counts.append(0);
    for (const QString &type : typeKeys)
        ++counts[LayoutRow(type)];
    return counts;
}

LayoutSlots GraphicsScene::NewLayoutSlots(const QList<int> &rowCounts) const
{
    QVector<int> rowY;
    for (int row = 0; row < RowCount; ++row)
        rowY.append(RowY(row));
    return LayoutSlots(rowCounts, sceneRect().width(), rowY, &GraphicsScene::SlotX);
}

bool GraphicsScene::IsPosOccupied(int x, int y) const
{
    // Any visible item counts, cables included, not just devices.
    return itemAt(QPointF(x, y), QTransform()) != nullptr;
}

QRectF GraphicsScene::DevicesRect() const
{
    // Starts as a null rectangle, which a union ignores, so the result does not stretch to the
    // scene origin.
    QRectF devices;
    for (const GraphicsItemDevice *item : deviceItems)
        devices |= item->mapRectToScene(item->DrawnRect()).adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    return devices;
}

QRectF GraphicsScene::DrawnRect() const
{
    return sceneRect() | DevicesRect();
}

void GraphicsScene::FitViews()
{
    // Needs to run after every change to the place or size of a device, as the views do not follow
    // DrawnRect by themselves.
    const QRectF drawn = DrawnRect();
    for (QGraphicsView *view : views())
        view->setSceneRect(drawn);
}

void GraphicsScene::ShowDevices(QGraphicsView *view) const
{
    const QRectF devices = DevicesRect();
    if (devices.isEmpty())
        return;
    // Measured in scene units, so the zoom of the view is accounted for. Devices starting at x 0
    // and 2000 wide with 800 visible give a centre of 400, which puts their left edge at the left
    // of the view.
    const QSizeF visible = view->mapToScene(view->viewport()->rect()).boundingRect().size();
    // Centred where the devices fit across or down, otherwise from their left or top edge.
    const qreal x = devices.width() <= visible.width() ? devices.center().x() : devices.left() + visible.width() / 2;
    const qreal y = devices.height() <= visible.height() ? devices.center().y() : devices.top() + visible.height() / 2;
    view->centerOn(x, y);
}

void GraphicsScene::StorePosition(const DeviceRecord &record, int x, int y)
{
    database->SaveDevicePos(record.id, x, y);
    LocalCache::GetInstance()->UpdateLocalDevicePos(record.device_SNcode, x, y);
}

void GraphicsScene::StorePositions(const QList<DevicePosition> &positions)
{
    // With nothing to store the previous thread stays in place, and AfterPositionsStored then
    // refers to that one.
    if (positions.isEmpty())
        return;
    // The earlier run is finished first, which keeps the writes in order but blocks the caller for
    // that time.
    if (positionThread) {
        positionThread->wait();
        delete positionThread;
    }
    // Positions of one run, in one transaction, away from the window thread.
    positionThread = new PositionSaveThread(positions);
    connect(positionThread, &QThread::finished, this, [this]() {
        if (positionThread && !positionThread->Succeeded())
            emit SendStateMessage(QStringLiteral("<font color=#ff0000>%1</font>")
                                      .arg(tr("设备位置保存失败: %1")
                                               .arg(positionThread->FailureText().toHtmlEscaped())));
    });
    positionThread->start(QThread::InheritPriority);
}

void GraphicsScene::UpdateDevicePos()
{
    // The item that sent the signal identifies the moved device. A sender that is no device item
    // casts to null, is not found in the list and ends the call.
    auto *item = qobject_cast<GraphicsItemDevice *>(sender());
    const int index = deviceItems.indexOf(item);
    if (index < 0)
        return;
    // Rebuilds the points of the shown path, which still describe the device's old place.
    if (pathShown)
        ShowPath(false);
    // The cast cuts off fractions, so 312.8 is stored as 312. The item itself keeps its exact
    // position, and the coordinates in deviceRecords stay as synchronised.
    const int x = static_cast<int>(item->pos().x());
    const int y = static_cast<int>(item->pos().y());
    StorePosition(deviceRecords.at(index), x, y);
    FitViews();
}

void GraphicsScene::UpdateLine()
{
    for (GraphicsItemLine *line : qAsConst(lineItems))
        line->UpdatePosition();
    update();
}

void GraphicsScene::AutoLayout()
{
    for (GraphicsItemDevice *item : qAsConst(deviceItems))
        item->setPos(0, 0);
    UpdateLine();

    QStringList types;
    for (int i = 0; i < deviceItems.size(); ++i)
        types.append(deviceRecords.at(i).device_type);
    // A fresh layout with no slot taken: unlike BuildDeviceItems, this ignores stored positions
    // and places every device again in list order.
    LayoutSlots layout = NewLayoutSlots(CountRows(types));
    QList<DevicePosition> placed;
    for (int i = 0; i < deviceItems.size(); ++i) {
        GraphicsItemDevice *item = deviceItems.at(i);
        QPoint position;
        if (layout.FirstFree(LayoutRow(item->Record().device_type), &position))
            placed.append(DevicePosition{deviceRecords.at(i).id, deviceRecords.at(i).device_SNcode,
                                         position.x(), position.y()});
        item->setPos(position);
        layout.Occupy(item->sceneBoundingRect());
    }
    StorePositions(placed);
    UpdateLine();
    FitViews();
}

void GraphicsScene::ResetPosition()
{
    AutoLayout();
    update();
    AfterPositionsStored([this]() { emit SwitchControl(); });
}

void GraphicsScene::AfterPositionsStored(const std::function<void()> &done)
{
    if (!positionThread) {
        done();
        return;
    }
    // Shared, not captured by value, because connect keeps its own copy of the lambda and both
    // copies must see the same flag.
    auto called = std::make_shared<bool>(false);
    auto once = [done, called]() {
        if (*called)
            return;
        *called = true;
        done();
    };
    // Connected before isFinished is tested: in the opposite order a thread ending in between
    // would never trigger done. If both routes fire, the flag lets done run once. The signal comes
    // from the worker, so the connected call is queued to the scene's thread.
    connect(positionThread, &QThread::finished, this, once);
    if (positionThread->isFinished())
        once();
}

void GraphicsScene::WaitForStoredPositions()
{
    // Only the writing is awaited. Handlers queued by AfterPositionsStored still run later, once
    // the scene's thread is back in its event loop.
    if (positionThread)
        positionThread->wait();
}

void GraphicsScene::LinkDynShow()
{
    // Runs on each timeout of blinkTimer and advances all cables, not just those of the path, so
    // their counters move together.
    for (GraphicsItemLine *line : qAsConst(lineItems))
        line->BlinkTick();
    update();
}

// Clearing ----------------------------------------------------------------------------

void GraphicsScene::DestroyAllItems()
{
    // A running self-check reads the items and their trees until it ends.
    if (checkThread)
        checkThread->wait();
    // The judge is given an empty list before the items go, so that it is not left with pointers
    // to deleted ones.
    if (paramJudge)
        paramJudge->SetDevices({});
    // Must precede clearing pathLines, because it walks that list to set the cables back to
    // steady.
    SetPathBlink(false);
    pathLines.clear();
    // Cables go before devices, since each holds pointers to its two end items.
    for (GraphicsItemLine *line : qAsConst(lineItems)) {
        removeItem(line);
        delete line;
    }
    lineItems.clear();
    for (GraphicsItemDevice *item : qAsConst(deviceItems)) {
        // The dialog is closed down and the loader awaited before the tree is deleted; a loader
        // still running would write into freed memory. The root is fetched while the item exists,
        // because the record belongs to the item.
        item->DestroyParamDlg();
        item->WaitParamLoaded();
        ParamNode *root = item->Record().paramRoot;
        removeItem(item);
        delete item;
        delete root;
    }
    deviceItems.clear();
    itemRecords.clear();
    deviceRecords.clear();
    connectionRecords.clear();
    portRecords.clear();
}

void GraphicsScene::ClearAllDevice()
{
    DestroyAllItems();
    update();
}

// Settings ----------------------------------------------------------------------------

void GraphicsScene::SetTheme(int index, const QString &name)
{
    themeIndex = qBound(0, index, ThemeColorCount - 1);
    themeName = name;
    for (GraphicsItemDevice *item : qAsConst(deviceItems)) {
        item->SetThemeIndex(themeIndex);
        if (item->paramDialog)
            item->paramDialog->SetTheme(name);
    }
}

void GraphicsScene::SetStarted(bool flag)
{
    started = flag;
    update();
}

void GraphicsScene::SetCheckMode(bool networkMode)
{
    // Also registers this scene with the shared judge; the destructor takes that back with
    // ForgetScene.
    checkMode = networkMode;
    CallPathJudge::GetInstance()->SetScene(this);
    CallPathJudge::GetInstance()->SetMode(networkMode);
}

void GraphicsScene::BlowupItem(GraphicsItemDevice *item)
{
    if (!item)
        return;
    // The changed size can push the device beyond the area the views show, hence the refit, here
    // and in ShrinkItem.
    item->Blowup();
    FitViews();
}

void GraphicsScene::ShrinkItem(GraphicsItemDevice *item)
{
    if (!item)
        return;
    item->Shrink();
    FitViews();
}

// Lookups -----------------------------------------------------------------------------

GraphicsItemDevice *GraphicsScene::FindItemById(int deviceId) const
{
    // The first match wins when an id occurs twice; an unknown id gives null, which callers have
    // to test.
    for (int i = 0; i < itemRecords.size(); ++i) {
        if (itemRecords.at(i).id == deviceId)
            return deviceItems.value(i);
    }
    return nullptr;
}

QList<GraphicsItemLine *> GraphicsScene::GetLineItems() const
{
    return lineItems;
}

void GraphicsScene::WaitParamTreesLoaded() const
{
    for (const GraphicsItemDevice *item : qAsConst(deviceItems))
        item->WaitParamLoaded();
}

// Shown path --------------------------------------------------------------------------

void GraphicsScene::ShowPath(bool blink)
{
    // The lock is recursive, so a search that already holds it on this thread can call ShowPath.
    QMutexLocker locker(&searchLock);
    pathPoints.clear();
    // Cables of the former path are forgotten without a change of state. To show a different path,
    // call SetPathBlink(false) first, while pathLines still names them.
    pathLines.clear();
    if (blink)
        SetPathBlink(true);
    // Takes neighbouring pairs: the path 3, 8, 5 gives 3-8 and 8-5. A path of fewer than two ids
    // shows nothing, and pairs with an id not in the scene are skipped.
    for (int i = 0; i + 1 < currentPath.size(); ++i) {
        GraphicsItemDevice *from = FindItemById(currentPath.at(i));
        GraphicsItemDevice *to = FindItemById(currentPath.at(i + 1));
        if (!from || !to)
            continue;
        for (GraphicsItemLine *line : qAsConst(lineItems)) {
            const bool forward = line->endA == from && line->endB == to;
            const bool backward = line->endA == to && line->endB == from;
            if (!forward && !backward)
                continue;
            // Set whatever the value of blink, which only decides whether the timer is started
            // here.
            line->state = GraphicsItemLine::StateBlinking;
            line->UpdatePosition();
            QList<QPointF> points{line->line.p1(), line->routePoints[1], line->routePoints[2],
                                  line->line.p2()};
            // The cable was drawn against the direction of the path, so its four points are turned
            // round and pathPoints reads from start to end. Only the first cable between two
            // devices is used, even if several join them.
            if (line->endA == to)
                std::reverse(points.begin(), points.end());
            pathPoints.append(points);
            pathLines.append(line);
            break;
        }
    }
}

void GraphicsScene::SetPathBlink(bool on)
{
    if (!blinkTimer)
        return;
    // Acts only when the timer changes state. Turning it on while it runs leaves the cables
    // untouched, and so does turning it off while it is stopped.
    if (on && !blinkTimer->isActive()) {
        blinkTimer->start(500);
        for (GraphicsItemLine *line : qAsConst(pathLines)) {
            line->state = GraphicsItemLine::StateBlinking;
            line->update();
        }
    } else if (!on && blinkTimer->isActive()) {
        blinkTimer->stop();
        for (GraphicsItemLine *line : qAsConst(pathLines)) {
            line->state = GraphicsItemLine::StateSteady;
            line->update();
        }
    }
}

// Device dialogs and menu -------------------------------------------------------------

QList<GraphicsItemDevice *> GraphicsScene::SelectedDeviceItems() const
{
    QList<GraphicsItemDevice *> devices;
    for (QGraphicsItem *item : selectedItems()) {
        // The type test is what makes the static_cast valid; other selected items are left out.
        if (item->type() == GraphicsItemDevice::Type)
            devices.append(static_cast<GraphicsItemDevice *>(item));
    }
    return devices;
}

void GraphicsScene::OpenParamDialogs()
{
    ShowParamDialogs(true);
}

void GraphicsScene::ShowParamDialogs(bool show)
{
    for (GraphicsItemDevice *item : SelectedDeviceItems())
        item->ShowParamDlg(show, themeName);
}

void GraphicsScene::ShowAllParamDialogs(bool show)
{
    for (GraphicsItemDevice *item : qAsConst(deviceItems))
        item->ShowParamDlg(show, themeName);
}

void GraphicsScene::PrepareParamDialogs()
{
    for (GraphicsItemDevice *item : qAsConst(deviceItems))
        item->CreateParamDlg();
}

void GraphicsScene::ShowDeviceDetails(GraphicsItemDevice *item)
{
    if (!item)
        return;
    // The window has no parent and no pointer to it is kept, so deletion on close is what frees
    // it. Several can be open at once.
    auto *details = new DeviceDetails(item, themeIndex, nullptr);
    details->setAttribute(Qt::WA_DeleteOnClose);
    details->show();
}

void GraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    SelectPressedDevice(event->scenePos());
    // Guarded pointers, because each menu runs its own event loop, during which the scene may be
    // cleared and the remaining devices deleted.
    QList<QPointer<GraphicsItemDevice>> devices;
    for (GraphicsItemDevice *item : SelectedDeviceItems())
        devices.append(item);
    // Menus open one after another, one for each selected device. The base class handler is not
    // called, so items receive no context menu event of their own.
    for (const QPointer<GraphicsItemDevice> &device : qAsConst(devices)) {
        if (device)
            RunDeviceMenu(device, event->screenPos());
    }
}

// A press on a device outside the selection makes that device the selection.
void GraphicsScene::SelectPressedDevice(const QPointF &scenePos)
{
    // The topmost item comes first. The press may hit a child of a device, so the parents are
    // followed until a device is found.
    const QList<QGraphicsItem *> pressed = items(scenePos);
    QGraphicsItem *item = pressed.isEmpty() ? nullptr : pressed.first();
    while (item && item->type() != GraphicsItemDevice::Type)
        item = item->parentItem();
    // A press on empty space or on a device already selected leaves a multiple selection as it is.
    if (!item || item->isSelected())
        return;
    clearSelection();
    item->setSelected(true);
}

void GraphicsScene::RunDeviceMenu(GraphicsItemDevice *item, const QPoint &screenPos)
{
    QPointer<GraphicsItemDevice> guard(item);
    QMenu menu;
    QAction *configure = nullptr;
    // Without a user id the entry is missing and configure stays null.
    if (!user.user_id.isEmpty())
        configure = menu.addAction(QIcon(QStringLiteral("./Resource/progIcon/menuicon/refresh.png")),
                                   QObject::tr("参数配置"));
    QAction *enlarge = menu.addAction(QIcon(QStringLiteral("./Resource/progIcon/menuicon/zoomin.png")),
                                      QObject::tr("放大图元"));
    QAction *shrink = menu.addAction(QIcon(QStringLiteral("./Resource/progIcon/menuicon/zoomout.png")),
                                     QObject::tr("缩小图元"));
    QAction *details = menu.addAction(
        QIcon(QStringLiteral("./Resource/progIcon/menuicon/devicedetails.png")),
        QObject::tr("设备介绍"));
    QAction *chosen = menu.exec(screenPos);
    // A dismissed menu returns null. Leaving here also prevents null from matching a null
    // configure below.
    if (!chosen || !guard)
        return;
    // This entry opens the dialogs of the whole selection; the other three act on the one device
    // the menu was opened for.
    if (chosen == configure)
        OpenParamDialogs();
    else if (chosen == enlarge)
        BlowupItem(guard);
    else if (chosen == shrink)
        ShrinkItem(guard);
    else if (chosen == details)
        ShowDeviceDetails(guard);
}

} // namespace tessaran
