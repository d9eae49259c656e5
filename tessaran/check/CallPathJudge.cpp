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

// A list of candidates read like a search: index by index, its length read again at every
// step, as the judge's own searches may lengthen the scene's list.
class ListedPaths : public PathSource
{
public:
    explicit ListedPaths(const QList<QList<int>> &paths)
        : paths(paths)
    {
    }

    bool Next(QList<int> &path) override
    {
        if (next >= paths.size())
            return false;
        path = paths.at(next++);
        return true;
    }

    QList<int> LastPath(const PathRequest::Wanted &filter) override
    {
        for (int i = paths.size() - 1; i >= 0; --i) {
            const QList<int> &path = paths.at(i);
            if (!filter || (path.size() >= 2 && filter(path.at(path.size() - 2), path.last())))
                return path;
        }
        return {};
    }

    bool LimitReached() const override
    {
        return false;
    }

private:
    const QList<QList<int>> &paths;
    int next = 0;
};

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

bool CallPathJudge::CanCall(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee, const QString &number)
{
    QString calleeNumber;
    return ClassifyCall(caller, callee, calleeNumber) != 0 && !number.isEmpty() && calleeNumber == number;
}

bool CallPathJudge::Check(const QString &number, QList<QList<int>> &paths, QString &calleeSn,
                          QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    ListedPaths candidates(paths);
    return Check(number, candidates, calleeSn, callerNumber, callerId, attempt, outPath);
}

// Candidates are examined as they come. Those whose callee cannot take the call only
// matter through the last one of all, which names the number at the second attempt.
bool CallPathJudge::Check(const QString &number, PathSource &candidates, QString &calleeSn,
                          QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    callType = 0;
    ParamJudge *judge = ParamJudge::GetInstance();
    QList<QList<int>> listed;
    ItemLists cores;
    ItemLists mains;
    ItemLists subs;
    QList<int> path;
    while (candidates.Next(path)) {
        if (listed.isEmpty() && path.isEmpty()) {
            judge->SetPaths({path});
            return false;
        }
        listed.append(path);
        SplitPathsByType(cores, TypeKey(RowEpc), {path});
        SplitPathsByType(mains, TypeKey(RowMds), {path});
        SplitPathsByType(subs, TypeKey(RowMdsSub), {path});
        if (path.isEmpty())
            continue;
        const GraphicsItemDevice *caller = judge->FindDevice(path.first());
        const GraphicsItemDevice *callee = judge->FindDevice(path.last());
        QString calleeNumber;
        callType = ClassifyCall(caller, callee, calleeNumber);
        if (callType == 0 || calleeNumber != number || calleeNumber.isEmpty() || number.isEmpty())
            continue;
        if (!mode) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            return true;
        }
        judge->SetPaths(listed);
        if (RegistrationPasses(listed.size() - 1, path, caller, callee, cores, mains, subs)
            && NetworkPathJudge::GetInstance()->CheckPath(path)) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            outPath = path;
            return true;
        }
    }
    judge->SetPaths(listed);
    const QList<int> last = candidates.LastPath({});
    if (last.isEmpty())
        return false;
    if (attempt == 2) {
        const GraphicsItemDevice *caller = judge->FindDevice(last.first());
        if (!CanCall(caller, judge->FindDevice(last.last()), number)) {
            AlarmStore::GetInstance()->AddWarning(10001, callerId, 0, caller ? caller->device_name : QString(), QString(),
                                                  QStringLiteral("该设备所拨打的电话号码可能不存在或不正确以及链路不合理等"));
        }
    }
    AlarmStore::GetInstance()->AddWarning(10003, 0, 0, QString(), QString(), QStringLiteral("终端设备间链路工作参数不匹配"));
    return false;
}
