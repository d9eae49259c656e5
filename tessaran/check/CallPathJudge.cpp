#include "check/CallPathJudge.h"

#include "check/CheckSupport.h"
#include "check/NetworkPathJudge.h"
#include "check/ParamJudge.h"
#include "data/DeviceTypeTable.h"
#include "model/AlarmStore.h"
#include "scene/GraphicsItemDevice.h"
#include "scene/GraphicsScene.h"

#include <QMutexLocker>

using namespace CheckSupport;

namespace {

QString OwnNumber(const GraphicsItemDevice *item)
{
    if (IsDeviceKind(item->device_type, RowCir)) {
        return Param(item->paramRoot, item->device_type + QStringLiteral(".号码设置.CIR号码"),
                     QStringLiteral("用户ISDN号"));
    }
    return Param(item->paramRoot, item->device_type + QStringLiteral(".硬件配置.0.TEL0"),
                 QStringLiteral("电话号码"));
}

} // namespace

CallPathJudge *CallPathJudge::GetInstance()
{
    static CallPathJudge *const instance = new CallPathJudge();
    return instance;
}

void CallPathJudge::SetScene(GraphicsScene *callScene)
{
    scene = callScene;
}

void CallPathJudge::ForgetScene(const GraphicsScene *goneScene)
{
    if (scene == goneScene)
        scene = nullptr;
}

void CallPathJudge::SetMode(bool networkMode)
{
    mode = networkMode;
}

int CallPathJudge::ClassifyCall(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                                QString &number)
{
    if (!caller || !callee)
        return 0;
    const bool callerCir = IsDeviceKind(caller->device_type, RowCir);
    const bool callerDd = IsDeviceKind(caller->device_type, RowConsole);
    const bool calleeCir = IsDeviceKind(callee->device_type, RowCir);
    const bool calleeDd = IsDeviceKind(callee->device_type, RowConsole);
    int type = 0;
    if (callerCir && calleeCir)
        type = 1;
    else if (callerDd && calleeDd)
        type = 2;
    else if (callerCir && calleeDd)
        type = 3;
    else if (callerDd && calleeCir)
        type = 4;
    if (type != 0)
        number = OwnNumber(callee);
    return type;
}

void CallPathJudge::FillCalleeInfo(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                                   QString &calleeSn, QString &callerNumber) const
{
    if (!caller || !callee)
        return;
    calleeSn = callee->device_SNcode;
    callerNumber = OwnNumber(caller);
}

bool CallPathJudge::PathHasDeviceType(const QList<int> &path, const QString &typeKey)
{
    for (int id : path) {
        const GraphicsItemDevice *item = ParamJudge::GetInstance()->FindDevice(id);
        if (item && item->device_type.contains(typeKey))
            return true;
    }
    return false;
}

bool CallPathJudge::SplitPathsByType(ItemLists &lists, const QString &typeKey, const QList<QList<int>> &paths)
{
    bool any = false;
    for (const QList<int> &path : paths) {
        QList<GraphicsItemDevice *> items;
        for (int id : path) {
            GraphicsItemDevice *item = ParamJudge::GetInstance()->FindDevice(id);
            if (item && item->device_type.contains(typeKey))
                items.append(item);
        }
        any = any || !items.isEmpty();
        lists.append(items);
    }
    return any;
}

void CallPathJudge::FindCirPathsWithoutEpc(ItemLists &cores, const QString &typeKey, int callerId,
                                           QList<QList<int>> &corePaths)
{
    if (!scene)
        return;
    QMutexLocker locker(&scene->searchLock);
    scene->BeginPathSearch(callerId);
    scene->FindPaths(callerId, typeKey);
    QList<GraphicsItemDevice *> ends;
    for (const QList<int> &path : scene->foundPaths) {
        GraphicsItemDevice *end = path.isEmpty() ? nullptr : ParamJudge::GetInstance()->FindDevice(path.last());
        if (end && end->device_type.contains(typeKey))
            ends.append(end);
    }
    cores.append(ends);
    corePaths = scene->foundPaths;
}

bool CallPathJudge::RegistrationPasses(int index, const QList<int> &path, const GraphicsItemDevice *caller,
                                       const GraphicsItemDevice *callee, const ItemLists &cores,
                                       const ItemLists &mains, const ItemLists &subs)
{
    ParamJudge *judge = ParamJudge::GetInstance();
    switch (callType) {
    case 1:
        if (PathHasDeviceType(path, TypeKey(RowEpc)))
            return judge->CheckCirPath(index, true, caller, callee, cores, {});
        {
            ItemLists pathCores;
            QList<QList<int>> corePaths;
            FindCirPathsWithoutEpc(pathCores, TypeKey(RowEpc), caller->id, corePaths);
            return judge->CheckCirPath(index, false, caller, callee, pathCores, corePaths);
        }
    case 2:
        return judge->CheckDdRegistration(index, caller, callee, mains, subs);
    case 3:
        return judge->CheckCirToDdRegistration(index, caller, callee, cores, mains, subs);
    case 4:
        return judge->CheckDdToCirRegistration(index, caller, callee, cores, mains, subs);
    default:
        return false;
    }
}

bool CallPathJudge::Check(const QString &number, QList<QList<int>> &paths, QString &calleeSn,
                          QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    callType = 0;
    ParamJudge *judge = ParamJudge::GetInstance();
    judge->SetPaths(paths);
    if (paths.isEmpty() || paths.first().isEmpty())
        return false;
    ItemLists cores;
    ItemLists mains;
    ItemLists subs;
    SplitPathsByType(cores, TypeKey(RowEpc), paths);
    SplitPathsByType(mains, TypeKey(RowMds), paths);
    SplitPathsByType(subs, TypeKey(RowMdsSub), paths);

    AlarmStore *alarms = AlarmStore::GetInstance();
    for (int i = 0; i < paths.size(); ++i) {
        const QList<int> path = paths.at(i);
        if (path.isEmpty())
            continue;
        const GraphicsItemDevice *caller = judge->FindDevice(path.first());
        const GraphicsItemDevice *callee = judge->FindDevice(path.last());
        QString calleeNumber;
        callType = ClassifyCall(caller, callee, calleeNumber);
        if (callType == 0 || calleeNumber != number || calleeNumber.isEmpty() || number.isEmpty()) {
            if (i == paths.size() - 1 && attempt == 2) {
                alarms->AddWarning(10001, callerId, 0, caller ? caller->device_name : QString(), QString(),
                                   QStringLiteral("该设备所拨打的电话号码可能不存在或不正确以及链路不合理等"));
            }
            continue;
        }
        if (!mode) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            return true;
        }
        if (RegistrationPasses(i, path, caller, callee, cores, mains, subs)
            && NetworkPathJudge::GetInstance()->CheckPath(path)) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            outPath = path;
            return true;
        }
    }
    alarms->AddWarning(10003, 0, 0, QString(), QString(), QStringLiteral("终端设备间链路工作参数不匹配"));
    return false;
}
