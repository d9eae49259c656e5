/*
 * Checks in a worker thread whether the installed boards are in order and whether terminals match
 * the servers they reach, and reports through state messages and alarms. StartSelfCheck creates
 * the thread, whose finished signal brings JudgeResult into the GUI thread. SelfCheck tests the
 * boards and, only if they pass, goes on to CIRs, consoles, cameras and pads. These checks take
 * paths from OpenPaths, ask paramJudge about each terminal and server pair, and in check mode have
 * NetworkPathJudge test an accepted path. They take searchLock per terminal, while m_storedRecords
 * and m_reportedPairs serve one run.
 */
#include "tessaran/scene/GraphicsScene.h"

#include "tessaran/check/InstalledBoardCheck.h"
#include "tessaran/check/NetworkPathJudge.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/AlarmStore.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/params/WarningInformationWidget.h"
#include "tessaran/scene/CameraState.h"
#include "tessaran/scene/ConnectionAndParamJudgeThread.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"

#include <QMutexLocker>

namespace tessaran {

namespace {

QString Ids(const QString &text, int first, int second)
{
    return text.arg(QString::number(first), QString::number(second));
}

} // namespace

// Start and end of a run (GUI thread) ----------------------------------------------------

void GraphicsScene::StartSelfCheck()
{
    // A second start during a run is ignored. This also ensures that the thread deleted below has
    // stopped, since destroying a running QThread is fatal.
    if (checkThread && checkThread->isRunning())
        return;
    alarms->ClearWarnings();
    delete checkThread;
    // Set before the thread starts, so that ClearQueryState spares the warnings from the first
    // moment of the run.
    m_selfCheckRunning = true;
    checkThread = new ConnectionAndParamJudgeThread(this);
    // The worker emits finished while the scene lives in the GUI thread, so the slot is queued
    // there and may touch widgets.
    connect(checkThread, &QThread::finished, this, &GraphicsScene::JudgeResult);
    checkThread->start(QThread::InheritPriority);
}

bool GraphicsScene::IsSelfCheckRunning() const
{
    return m_selfCheckRunning;
}

void GraphicsScene::JudgeResult()
{
    // Ignores a call that does not come from the current thread object, such as a late signal from
    // one already replaced.
    if (!checkThread || sender() != checkThread)
        return;
    m_selfCheckRunning = false;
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
    // Records cached by an earlier run may be out of date, and pairs reported then have to be
    // reported again.
    m_storedRecords.clear();
    m_reportedPairs.clear();
    alarms->ClearWarnings();
    WaitParamTreesLoaded();
    {
        QMutexLocker locker(&searchLock);
        RefreshDeviceInfo();
    }
    if (!CheckBoards())
        return;
    paramJudge->ClearAuthNames();
    // Each result gets its own variable, because joining the calls with && would skip the
    // remaining checks after the first failure.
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
    // JudgeLines uses the same paramJudge, so the names are cleared after the run as well as
    // before it.
    paramJudge->ClearAuthNames();
}

void GraphicsScene::RefreshDeviceInfo()
{
    for (GraphicsItemDevice *item : qAsConst(deviceItems)) {
        if (!item->Record().paramRoot)
            continue;
        const QString path = item->Record().device_type + QStringLiteral(".设备信息");
        // A stored code of 19 characters or fewer, an empty one included, is replaced by the code
        // in the device record; one of 20 or more stays.
        if (item->Record().paramRoot->GetParam(path, QStringLiteral("SN码")).size() <= 19)
            item->Record().paramRoot->SetParamByPath(path, QStringLiteral("SN码"), item->Record().device_SNcode);
    }
}

bool GraphicsScene::CheckBoards()
{
    BoardCheckReset();
    bool ok = true;
    for (const DevicePortList &record : qAsConst(portRecords)) {
        if (!IsMainEquipment(record.deviceType))
            continue;
        // ok is tested only after this loop, so all end points of a failing device are checked,
        // but the devices after it are not.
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

// The self-check's judgements look only at the servers a terminal's paths reach, in the
// order the search first reaches them (a server on a later path was reached, and judged,
// before), so each search hands out only the first path to every server.
bool GraphicsScene::CheckTerminalRegister(const QString &terminalKey, const QString &serverKey)
{
    // Only a refusal or a failed network check makes this false. A terminal whose search yields no
    // path is not judged and leaves it unchanged.
    bool result = true;
    for (GraphicsItemDevice *terminal : qAsConst(deviceItems)) {
        if (!terminal->Record().device_type.contains(terminalKey))
            continue;
        // Taken anew for each terminal, so a query waiting for the lock can get in between two of
        // them.
        QMutexLocker locker(&searchLock);
        foundPaths.clear();
        const std::unique_ptr<PathSource> paths = OpenPaths(terminal->Record().id, serverKey, PathRequest::FirstArrivals);
        bool matched = false;
        int examined = 0;
        QList<int> path;
        while (!matched && paths->Next(path)) {
            ++examined;
            // The whole path is scanned, not just its end, so a server of this kind lying on the
            // way is judged as well.
            for (int deviceId : qAsConst(path)) {
                const DeviceRecord server = StoredRecord(deviceId);
                if (!server.device_type.contains(serverKey))
                    continue;
                if (paramJudge->Judge(terminal->Record().id, deviceId)) {
                    EmitPairState(tr("系统自检: 设备 %1与 %2存在有效连线且参数匹配！"), terminal->Record().id, deviceId, deviceId, true);
                    // A failure here ends the check for all remaining terminals, whereas a
                    // parameter mismatch below lets the search go on.
                    if (checkMode && !NetworkPathJudge::GetInstance()->CheckPath(path)) {
                        emit SendStateMessage(tr("自检后链路设备参数匹配失败！"));
                        alarms->AddWarning(10003, 0, 0, QString(), QString(),
                                           QStringLiteral("自检中手机/CIR注册成功后链路设备参数匹配失败！"));
                        return false;
                    }
                    matched = true;
                    break;
                }
                // The pair is remembered by the judged server, while the text shows the last
                // device of the path.
                EmitPairState(tr("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！"), terminal->Record().id, deviceId, path.last(), false);
                alarms->AddWarning(10003, terminal->Record().id, deviceId, terminal->Record().device_name, server.device_name,
                                   QStringLiteral("设备") + terminal->Record().device_name + QStringLiteral("与")
                                       + server.device_name + QStringLiteral("注册参数不匹配!"));
                // This sticks: a terminal refused by one server and accepted by the next still
                // makes the whole check return false.
                result = false;
            }
        }
        ReportSearchLimit(*paths, examined);
    }
    return result;
}

bool GraphicsScene::CheckCameraRegister()
{
    bool result = true;
    CameraState states;
    // New states are gathered locally and written at the end, so an early return leaves none of
    // this run's states in cameraStates.
    CameraState::Clear(cameraStates);
    const QString serverKey = TypeKey(RowNetServer);
    for (GraphicsItemDevice *camera : qAsConst(deviceItems)) {
        if (!camera->Record().device_type.contains(TypeKey(RowCamWatch))
            && !camera->Record().device_type.contains(TypeKey(RowCamWeb)))
            continue;
        QMutexLocker locker(&searchLock);
        foundPaths.clear();
        const std::unique_ptr<PathSource> paths = OpenPaths(camera->Record().id, serverKey, PathRequest::FirstArrivals);
        QList<int> path;
        int examined = 0;
        bool accepted = false;
        while (!accepted && paths->Next(path)) {
            ++examined;
            // Outside check mode a path alone is enough for the state true, and no parameters are
            // judged.
            if (!checkMode) {
                states.Add(camera->Record().id, camera->Record().device_SNcode, true);
                break;
            }
            for (int deviceId : qAsConst(path)) {
                const DeviceRecord server = StoredRecord(deviceId);
                if (!server.device_type.contains(serverKey))
                    continue;
                if (paramJudge->Judge(camera->Record().id, deviceId)) {
                    EmitPairState(tr("<font color = #00ff00>系统自检: 设备 %1与 %2存在有效连线且参数匹配！</font>"),
                                  camera->Record().id, deviceId, deviceId, true);
                    // checkMode needs no test here, because the other case has already left the
                    // loop above.
                    if (!NetworkPathJudge::GetInstance()->CheckPath(path)) {
                        emit SendStateMessage(tr("<font color = #ff0000>自检后链路设备参数匹配失败！</font>"));
                        alarms->AddWarning(10003, 0, 0, QString(), QString(),
                                           QStringLiteral("自检中摄像头链路设备参数匹配失败！"));
                        return false;
                    }
                    states.Add(camera->Record().id, camera->Record().device_SNcode, true);
                    accepted = true;
                    break;
                }
                states.Add(camera->Record().id, camera->Record().device_SNcode, false);
                EmitPairState(tr("<font color = #cccc00>系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！</font>"),
                              camera->Record().id, deviceId, path.last(), false);
                alarms->AddWarning(10003, camera->Record().id, deviceId, camera->Record().device_name, server.device_name,
                                   QStringLiteral("设备") + camera->Record().device_name + QStringLiteral("与")
                                       + server.device_name + QStringLiteral("注册参数不匹配!"));
                result = false;
            }
            if (!accepted)
                states.Add(camera->Record().id, camera->Record().device_SNcode, true);
        }
        // A camera with no path to a server is recorded as false, but that does not change the
        // result of the check.
        if (examined == 0)
            states.Add(camera->Record().id, camera->Record().device_SNcode, false);
        ReportSearchLimit(*paths, examined);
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
        if (!console->Record().device_type.contains(TypeKey(RowConsole)))
            continue;
        // Held until the network check below is done, because pathIndex points into foundPaths,
        // which any other search would replace.
        QMutexLocker locker(&searchLock);
        int pathIndex = 0;
        bool connected = false;
        bool ok = CheckDdMdsSub(i, pathIndex, connected);
        // Main dispatch servers are tried only if the sub servers brought no success and the last
        // one that refused was not connected to the console.
        if (!ok && !connected)
            ok = CheckDdMds(i, pathIndex);
        // Unlike in CheckTerminalRegister, a console with no path to a server counts as a failure
        // here.
        if (!ok) {
            alarms->AddWarning(10004, console->Record().id, 0, console->Record().device_name, QString(),
                               QStringLiteral("未找到与设备") + console->Record().device_name + QStringLiteral("有效的关联设备"));
            result = false;
            continue;
        }
        // CheckDdServer runs the network check only for sub dispatch servers, so for a main one
        // this is where its path is tested.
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
    // Passing the address of connected selects the sub server rules in CheckDdServer; the null
    // pointer in CheckDdMds selects the others.
    return CheckDdServer(index, TypeKey(RowMdsSub), pathIndex, &connected);
}

bool GraphicsScene::CheckDdMds(int index, int &pathIndex)
{
    return CheckDdServer(index, TypeKey(RowMds), pathIndex, nullptr);
}

// A console against the dispatch servers of one kind on its paths, which are listed in
// foundPaths as examined: sub dispatch servers when `connected` is given (the refusal is a
// hint, and the accepting path must pass the network check), main dispatch servers when not.
bool GraphicsScene::CheckDdServer(int index, const QString &serverKey, int &pathIndex, bool *connected)
{
    QMutexLocker locker(&searchLock);
    const GraphicsItemDevice *console = deviceItems.at(index);
    const bool sub = connected != nullptr;
    foundPaths.clear();
    const std::unique_ptr<PathSource> paths = OpenPaths(console->Record().id, serverKey, PathRequest::FirstArrivals);
    QList<int> path;
    bool decided = false;
    bool ok = false;
    while (!decided && paths->Next(path)) {
        foundPaths.append(path);
        for (int deviceId : qAsConst(path)) {
            const DeviceRecord server = StoredRecord(deviceId);
            if (!server.device_type.contains(serverKey))
                continue;
            if (paramJudge->Judge(console->Record().id, deviceId)) {
                // The accepting path is the one just appended: when the third path is accepted,
                // the index is 2.
                pathIndex = foundPaths.size() - 1;
                EmitPairState(tr("系统自检: 设备 %1与 %2存在有效连线且参数匹配！"), console->Record().id, deviceId, path.last(), true);
                // Evaluated from left to right, so CheckPath runs only for sub servers in check
                // mode. If it fails, the search still ends, as decided is set either way.
                ok = !sub || !checkMode || NetworkPathJudge::GetInstance()->CheckPath(path);
                if (!ok) {
                    emit SendStateMessage(tr("自检后链路设备参数匹配失败"));
                    alarms->AddWarning(10004, 0, 0, QString(), QString(),
                                       QStringLiteral("自检中电话注册成功后链路设备参数匹配失败"));
                }
                decided = true;
                break;
            }
            const bool cabled = database->IsConnected(console->Record().id, deviceId);
            // Overwritten at each refusal, so the caller sees the state of the last server that
            // refused.
            if (sub)
                *connected = cabled;
            EmitPairState(tr("系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！"), console->Record().id, deviceId, deviceId, false);
            const QString text = sub ? QStringLiteral(" 注册参数不匹配!(提示：如有注册成功的MDS则可忽略告警)")
                                     : QStringLiteral(" 注册参数不匹配!");
            alarms->AddWarning(sub ? 10001 : 10003, console->Record().id, deviceId, console->Record().device_name, server.device_name,
                               QStringLiteral("设备 ") + console->Record().device_name + QStringLiteral(" 与 ")
                                   + server.device_name + text);
            // Once a server that the database reports as connected to the console has refused it,
            // the remaining paths are not tried.
            if (cabled) {
                decided = true;
                break;
            }
        }
    }
    // foundPaths was emptied above and grew by one per path, so its size is the number examined.
    ReportSearchLimit(*paths, foundPaths.size());
    return ok;
}

void GraphicsScene::EmitPairState(const QString &text, int terminalId, int serverId, int shownId, bool matched)
{
    // The outcome is part of the key, so terminal 3 and server 7 can be reported once as 3:7:0 and
    // once as 3:7:1 in a run. shownId is left out, so another path to the same server adds no
    // second message.
    const QString pair = QStringLiteral("%1:%2:%3").arg(terminalId).arg(serverId).arg(matched ? 1 : 0);
    if (m_reportedPairs.contains(pair))
        return;
    m_reportedPairs.insert(pair);
    emit SendStateMessage(Ids(text, terminalId, shownId));
}

void GraphicsScene::JudgeLines()
{
    for (GraphicsItemLine *line : qAsConst(lineItems)) {
        // A line that lacks a device at either end cannot be judged and keeps its previous flag.
        if (line->endA && line->endB)
            line->valid = paramJudge->Judge(line->endA->Record().id, line->endB->Record().id);
    }
    RequestRepaint();
}

void GraphicsScene::SetLinesValid(bool valid)
{
    // Also covers lines with a missing end, which JudgeLines passes over.
    for (GraphicsItemLine *line : qAsConst(lineItems))
        line->valid = valid;
    RequestRepaint();
}

DeviceRecord GraphicsScene::StoredRecord(int deviceId)
{
    // Paths of different terminals often share devices, so each record is read once and reused.
    // SelfCheck empties the cache, so a change made during a run may show only in the next.
    const auto found = m_storedRecords.constFind(deviceId);
    if (found != m_storedRecords.constEnd())
        return found.value();
    const DeviceRecord record = database->GetDeviceWithParam(deviceId);
    m_storedRecords.insert(deviceId, record);
    return record;
}

void GraphicsScene::RequestRepaint()
{
    // Queued so that update() runs in the scene's own thread, which lets code in another thread
    // ask for a repaint.
    QMetaObject::invokeMethod(this, [this]() { update(); }, Qt::QueuedConnection);
}

} // namespace tessaran
