#include "scene/GraphicsScene.h"

#include "check/InstalledBoardCheck.h"
#include "check/NetworkPathJudge.h"
#include "check/ParamJudge.h"
#include "data/DataBaseOperation.h"
#include "data/DeviceTypeTable.h"
#include "model/AlarmStore.h"
#include "model/ParamNode.h"
#include "params/WarningInformationWidget.h"
#include "scene/CameraState.h"
#include "scene/ConnectionAndParamJudgeThread.h"
#include "scene/GraphicsItemDevice.h"
#include "scene/GraphicsItemLine.h"

#include <QMutexLocker>

namespace {

QString Ids(const QString &text, int first, int second)
{
    return text.arg(QString::number(first), QString::number(second));
}

} // namespace

// Start and end of a run (GUI thread) ----------------------------------------------------

void GraphicsScene::StartSelfCheck()
{
    if (checkThread && checkThread->isRunning())
        return;
    alarms->ClearWarnings();
    delete checkThread;
    selfCheckRunning = true;
    checkThread = new ConnectionAndParamJudgeThread(this);
    connect(checkThread, &QThread::finished, this, &GraphicsScene::JudgeResult);
    checkThread->start(QThread::InheritPriority);
}

bool GraphicsScene::IsSelfCheckRunning() const
{
    return selfCheckRunning;
}

void GraphicsScene::JudgeResult()
{
    if (!checkThread || sender() != checkThread)
        return;
    selfCheckRunning = false;
    if (alarms->WarningCount() != 0) {
        WarningInformationWidget *alarmWindow = WarningInformationWidget::GetInstance();
        alarmWindow->UpdateTable();
        alarmWindow->show();
    }
    checkThread->quit();
    emit SwitchControl();
}

// The run (worker thread) ------------------------------------------------------------------

void GraphicsScene::SelfCheck()
{
    storedRecords.clear();
    alarms->ClearWarnings();
    WaitParamTreesLoaded();
    {
        QMutexLocker locker(&searchLock);
        RefreshDeviceInfo();
    }
    if (!CheckBoards())
        return;
    paramJudge->ClearAuthNames();
    const bool cir = CheckCirRegister();
    const bool dd = CheckDdRegister();
    const bool camera = CheckCameraRegister();
    const bool pad = CheckPadRegister();
    if (cir && dd && camera && pad) {
        emit SendStateMessage(tr("终端注册成功！"));
    } else {
        emit SendStateMessage(tr("存在终端注册失败！"));
        alarms->AddWarning(10004, 0, 0, QString(), QString(), tr("存在终端设备注册失败！"));
    }
    paramJudge->ClearAuthNames();
}

void GraphicsScene::RefreshDeviceInfo()
{
    for (GraphicsItemDevice *item : qAsConst(deviceItems)) {
        if (!item->paramRoot)
            continue;
        const QString path = item->device_type + QStringLiteral(".设备信息");
        if (item->paramRoot->GetParam(path, QStringLiteral("SN码")).size() <= 19)
            item->paramRoot->SetParamByPath(path, QStringLiteral("SN码"), item->device_SNcode);
    }
}

bool GraphicsScene::CheckBoards()
{
    BoardCheckReset();
    bool ok = true;
    for (const DevicePortList &record : qAsConst(portRecords)) {
        if (!IsMainEquipment(record.deviceType))
            continue;
        for (const QString &endPoint : record.endPoints)
            CheckInstalledBoard(endPoint, ok, record);
        if (!ok)
            return false;
    }
    return true;
}

bool GraphicsScene::CheckCirRegister()
{
    return CheckTerminalRegister(TypeKey(RowCir), TypeKey(RowEpc));
}

bool GraphicsScene::CheckPadRegister()
{
    return CheckTerminalRegister(TypeKey(RowPad), TypeKey(RowVideoServer));
}

bool GraphicsScene::CheckTerminalRegister(const QString &terminalKey, const QString &serverKey)
{
    bool result = true;
    for (GraphicsItemDevice *terminal : qAsConst(deviceItems)) {
        if (!terminal->device_type.contains(terminalKey))
            continue;
        QMutexLocker locker(&searchLock);
        foundPaths.clear();
        if (!SearchPath(terminal->id, serverKey))
            continue;
        const QList<QList<int>> paths = foundPaths;
        bool matched = false;
        for (const QList<int> &path : paths) {
            for (int deviceId : path) {
                const DeviceRecord server = StoredRecord(deviceId);
                if (!server.device_type.contains(serverKey))
                    continue;
                if (paramJudge->Judge(terminal->id, deviceId)) {
                    emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线且参数匹配！"), terminal->id, deviceId));
                    if (checkMode && !NetworkPathJudge::GetInstance()->CheckPath(path)) {
                        emit SendStateMessage(tr("自检后链路设备参数匹配失败！"));
                        alarms->AddWarning(10003, 0, 0, QString(), QString(),
                                           QStringLiteral("自检中手机/CIR注册成功后链路设备参数匹配失败！"));
                        return false;
                    }
                    matched = true;
                    break;
                }
                emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！"), terminal->id, path.last()));
                alarms->AddWarning(10003, terminal->id, deviceId, terminal->device_name, server.device_name,
                                   QStringLiteral("设备") + terminal->device_name + QStringLiteral("与")
                                       + server.device_name + QStringLiteral("注册参数不匹配!"));
                result = false;
            }
            if (matched)
                break;
        }
    }
    return result;
}

bool GraphicsScene::CheckCameraRegister()
{
    bool result = true;
    CameraState states;
    CameraState::Clear(cameraStates);
    const QString serverKey = TypeKey(RowNetServer);
    for (GraphicsItemDevice *camera : qAsConst(deviceItems)) {
        if (!camera->device_type.contains(TypeKey(RowCamWatch))
            && !camera->device_type.contains(TypeKey(RowCamWeb)))
            continue;
        QMutexLocker locker(&searchLock);
        foundPaths.clear();
        if (!SearchPath(camera->id, serverKey)) {
            states.Add(camera->id, camera->device_SNcode, false);
            continue;
        }
        if (!checkMode) {
            states.Add(camera->id, camera->device_SNcode, true);
            continue;
        }
        const QList<QList<int>> paths = foundPaths;
        bool accepted = false;
        for (const QList<int> &path : paths) {
            for (int deviceId : path) {
                const DeviceRecord server = StoredRecord(deviceId);
                if (!server.device_type.contains(serverKey))
                    continue;
                if (paramJudge->Judge(camera->id, deviceId)) {
                    emit SendStateMessage(Ids(tr("<font color = #00ff00>系统自检: 设备 %1与 %2存在有效连线且参数匹配！</font>"),
                                              camera->id, deviceId));
                    if (!NetworkPathJudge::GetInstance()->CheckPath(path)) {
                        emit SendStateMessage(tr("<font color = #ff0000>自检后链路设备参数匹配失败！</font>"));
                        alarms->AddWarning(10003, 0, 0, QString(), QString(),
                                           QStringLiteral("自检中摄像头链路设备参数匹配失败！"));
                        return false;
                    }
                    states.Add(camera->id, camera->device_SNcode, true);
                    accepted = true;
                    break;
                }
                states.Add(camera->id, camera->device_SNcode, false);
                emit SendStateMessage(Ids(tr("<font color = #cccc00>系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！</font>"),
                                          camera->id, path.last()));
                alarms->AddWarning(10003, camera->id, deviceId, camera->device_name, server.device_name,
                                   QStringLiteral("设备") + camera->device_name + QStringLiteral("与")
                                       + server.device_name + QStringLiteral("注册参数不匹配!"));
                result = false;
            }
            if (accepted)
                break;
            states.Add(camera->id, camera->device_SNcode, true);
        }
    }
    if (!states.IsEmpty())
        states.WriteTo(cameraStates);
    return result;
}

bool GraphicsScene::CheckDdRegister()
{
    bool result = true;
    for (int i = 0; i < deviceItems.size(); ++i) {
        GraphicsItemDevice *console = deviceItems.at(i);
        if (!console->device_type.contains(TypeKey(RowConsole)))
            continue;
        QMutexLocker locker(&searchLock);
        foundPaths.clear();
        int pathIndex = 0;
        bool connected = false;
        bool ok = false;
        if (SearchPath(console->id, TypeKey(RowMdsSub))) {
            ok = CheckDdMdsSub(i, pathIndex, connected);
            if (!ok && !connected)
                ok = CheckDdMds(i, pathIndex);
        } else {
            ok = CheckDdMds(i, pathIndex);
        }
        if (!ok) {
            alarms->AddWarning(10004, console->id, 0, console->device_name, QString(),
                               QStringLiteral("未找到与设备") + console->device_name + QStringLiteral("有效的关联设备"));
            result = false;
            continue;
        }
        if (checkMode && !NetworkPathJudge::GetInstance()->CheckPath(foundPaths.value(pathIndex))) {
            emit SendStateMessage(tr("自检后链路设备参数匹配失败"));
            alarms->AddWarning(10004, 0, 0, QString(), QString(), QStringLiteral("自检中电话注册成功后链路设备参数匹配失败"));
            return false;
        }
    }
    return result;
}

bool GraphicsScene::CheckDdMdsSub(int index, int &pathIndex, bool &connected)
{
    QMutexLocker locker(&searchLock);
    const GraphicsItemDevice *console = deviceItems.at(index);
    const QList<QList<int>> paths = foundPaths;
    for (int j = 0; j < paths.size(); ++j) {
        for (int deviceId : paths.at(j)) {
            const DeviceRecord server = StoredRecord(deviceId);
            if (!server.device_type.contains(TypeKey(RowMdsSub)))
                continue;
            if (paramJudge->Judge(console->id, deviceId)) {
                pathIndex = j;
                emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线且参数匹配！"), console->id, paths.at(j).last()));
                if (checkMode && !NetworkPathJudge::GetInstance()->CheckPath(paths.at(j))) {
                    emit SendStateMessage(tr("自检后链路设备参数匹配失败"));
                    alarms->AddWarning(10004, 0, 0, QString(), QString(),
                                       QStringLiteral("自检中电话注册成功后链路设备参数匹配失败"));
                    return false;
                }
                return true;
            }
            connected = database->IsConnected(console->id, deviceId);
            emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！"), console->id, deviceId));
            alarms->AddWarning(10001, console->id, deviceId, console->device_name, server.device_name,
                               QStringLiteral("设备 ") + console->device_name + QStringLiteral(" 与 ") + server.device_name
                                   + QStringLiteral(" 注册参数不匹配!(提示：如有注册成功的MDS则可忽略告警)"));
            if (connected)
                return false;
        }
    }
    return false;
}

bool GraphicsScene::CheckDdMds(int index, int &pathIndex)
{
    QMutexLocker locker(&searchLock);
    const GraphicsItemDevice *console = deviceItems.at(index);
    if (!SearchPath(console->id, TypeKey(RowMds)))
        return false;
    const QList<QList<int>> paths = foundPaths;
    for (int j = 0; j < paths.size(); ++j) {
        for (int deviceId : paths.at(j)) {
            const DeviceRecord server = StoredRecord(deviceId);
            if (!server.device_type.contains(TypeKey(RowMds)))
                continue;
            if (paramJudge->Judge(console->id, deviceId)) {
                pathIndex = j;
                emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线且参数匹配！"), console->id, paths.at(j).last()));
                return true;
            }
            const bool connected = database->IsConnected(console->id, deviceId);
            emit SendStateMessage(Ids(tr("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！"), console->id, deviceId));
            alarms->AddWarning(10003, console->id, deviceId, console->device_name, server.device_name,
                               QStringLiteral("设备 ") + console->device_name + QStringLiteral(" 与 ") + server.device_name
                                   + QStringLiteral(" 注册参数不匹配!"));
            if (connected)
                return false;
        }
    }
    return false;
}

void GraphicsScene::JudgeLines()
{
    for (GraphicsItemLine *line : qAsConst(lineItems)) {
        if (line->endA && line->endB)
            line->valid = paramJudge->Judge(line->endA->id, line->endB->id);
    }
    RequestRepaint();
}

void GraphicsScene::SetLinesValid(bool valid)
{
    for (GraphicsItemLine *line : qAsConst(lineItems))
        line->valid = valid;
    RequestRepaint();
}

DeviceRecord GraphicsScene::StoredRecord(int deviceId)
{
    const auto found = storedRecords.constFind(deviceId);
    if (found != storedRecords.constEnd())
        return found.value();
    const DeviceRecord record = database->GetDeviceWithParam(deviceId);
    storedRecords.insert(deviceId, record);
    return record;
}

void GraphicsScene::RequestRepaint()
{
    QMetaObject::invokeMethod(this, [this]() { update(); }, Qt::QueuedConnection);
}
