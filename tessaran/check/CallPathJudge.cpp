/*
 * Judges candidate paths from a calling terminal and stops at the first that can carry the call.
 * Both Check forms feed CheckCandidates, which classifies the two ends of a path, compares the far
 * end's number with the dialled one and, in network mode, has ParamJudge and NetworkPathJudge pass
 * the path. When no candidate passes, warnings can go to AlarmStore. The call type and the search
 * flags are members rewritten during a check, so checks on the same object must not overlap. The
 * scene and the mode have to be set beforehand.
 */
#include "tessaran/check/CallPathJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/check/NetworkPathJudge.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/AlarmStore.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/scene/ListedPaths.h"

#include <QMutexLocker>
#include <QSet>

namespace tessaran {

using namespace CheckSupport;

namespace {

// Every device that is not a CIR is read as a console: its number sits on board 0, so a type "X"
// is looked up at "X.硬件配置.0.TEL0". The result is empty when the tree or the parameter is missing.
QString OwnNumber(const GraphicsItemDevice *item)
{
    if (IsDeviceKind(item->Record().device_type, RowCir)) {
        return Param(item->Record().paramRoot, item->Record().device_type + QStringLiteral(".号码设置.CIR号码"),
                     QStringLiteral("用户ISDN号"));
    }
    return Param(item->Record().paramRoot, item->Record().device_type + QStringLiteral(".硬件配置.0.TEL0"),
                 QStringLiteral("电话号码"));
}

} // namespace

void CallPathJudge::SetScene(GraphicsScene *callScene)
{
    scene = callScene;
}

void CallPathJudge::ForgetScene(const GraphicsScene *goneScene)
{
    // Compared first, so that a scene that has already been replaced cannot clear its successor
    // when it goes away.
    if (scene == goneScene)
        scene = nullptr;
}

void CallPathJudge::SetMode(bool networkMode)
{
    mode = networkMode;
}

// The type is 1 for CIR to CIR, 2 for console to console, 3 for CIR to console and 4 for console
// to CIR. With a result of 0 the number is left as it was, so callers pass in an empty one.
int CallPathJudge::ClassifyCall(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                                QString &number)
{
    if (!caller || !callee)
        return 0;
    const bool callerCir = IsDeviceKind(caller->Record().device_type, RowCir);
    const bool callerDd = IsDeviceKind(caller->Record().device_type, RowConsole);
    const bool calleeCir = IsDeviceKind(callee->Record().device_type, RowCir);
    const bool calleeDd = IsDeviceKind(callee->Record().device_type, RowConsole);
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
    calleeSn = callee->Record().device_SNcode;
    callerNumber = OwnNumber(caller);
}

// The key is matched as a substring of the device type, and ids without a device are passed over.
bool CallPathJudge::PathHasDeviceType(const QList<int> &path, const QString &typeKey)
{
    for (int id : path) {
        const GraphicsItemDevice *item = ParamJudge::GetInstance()->FindDevice(id);
        if (item && item->Record().device_type.contains(typeKey))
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
            if (item && item->Record().device_type.contains(typeKey))
                items.append(item);
        }
        any = any || !items.isEmpty();
        // Appended even when empty, which keeps one list per path: three paths with 2, 0 and 1
        // matching devices add lists of those sizes, and a path's index still finds its own
        // devices.
        lists.append(items);
    }
    return any;
}

void CallPathJudge::FindCirPathsWithoutEpc(ItemLists &cores, const QString &typeKey, int callerId,
                                           QList<QList<int>> &corePaths)
{
    if (!scene)
        return;
    // The found paths live in the scene and are replaced by searches, so the lock is held from the
    // start of the search until they have been read and copied.
    QMutexLocker locker(&scene->searchLock);
    scene->BeginPathSearch(callerId);
    scene->FindPaths(callerId, typeKey);
    QList<GraphicsItemDevice *> ends;
    for (const QList<int> &path : scene->foundPaths) {
        GraphicsItemDevice *end = path.isEmpty() ? nullptr : ParamJudge::GetInstance()->FindDevice(path.last());
        if (end && end->Record().device_type.contains(typeKey))
            ends.append(end);
    }
    // One list is added for the whole search, with an entry for each path that ends at a matching
    // device; a device reached by several paths appears several times.
    cores.append(ends);
    corePaths = scene->foundPaths;
}

// The core networks FindCirPathsWithoutEpc would list, for judging: the same devices, each
// once in the order the caller's paths first reach them and once more in the order they are
// last reached, so that judging them in turn passes and fails as over every path, and the
// last one to pass is the one the last passing path ends at.
void CallPathJudge::FindCirCoresAsSearched(ItemLists &cores, const QString &typeKey, int callerId)
{
    if (!scene)
        return;
    QMutexLocker locker(&scene->searchLock);
    PathRequest request;
    request.stack = {callerId};
    request.typeKey = typeKey;
    request.mode = PathRequest::FirstArrivals;
    QList<GraphicsItemDevice *> ends;
    auto addEnd = [&ends, &typeKey](const QList<int> &path) {
        GraphicsItemDevice *end = ParamJudge::GetInstance()->FindDevice(path.last());
        if (end && end->Record().device_type.contains(typeKey))
            ends.append(end);
    };
    const std::unique_ptr<PathSource> arrivals = scene->OpenPaths(request);
    QList<int> path;
    while (arrivals->Next(path))
        addEnd(path);
    request.mode = PathRequest::AllPaths;
    const std::unique_ptr<PathSource> paths = scene->OpenPaths(request);
    QSet<int> reached;
    QList<QList<int>> lastPaths;
    for (;;) {
        // Each round asks for the last path whose end has not been reached yet, so every device is
        // taken once and the loop ends when none is left. Rounds run from the latest end
        // backwards, hence the prepend. For paths ending at A, B, A the arrivals give A, B and the
        // rounds give A, then B, stored as B, A; the list becomes A, B, B, A and closes with A, as
        // the full search does.
        path = paths->LastPath([&reached](int, int deviceId) { return !reached.contains(deviceId); });
        if (path.isEmpty())
            break;
        reached.insert(path.last());
        lastPaths.prepend(path);
    }
    for (const QList<int> &last : qAsConst(lastPaths))
        addEnd(last);
    // Stays set for the rest of the check once any candidate's search has reached a device; the
    // final warning depends on it.
    m_corePathsFound = m_corePathsFound || !reached.isEmpty();
    cores.append(ends);
}

// Relies on callType having just been set for this same path. The index is the path's position in
// the list given to the judge and in cores, mains and subs alike.
bool CallPathJudge::RegistrationPasses(int index, const QList<int> &path, const GraphicsItemDevice *caller,
                                       const GraphicsItemDevice *callee, const ItemLists &cores,
                                       const ItemLists &mains, const ItemLists &subs)
{
    ParamJudge *judge = ParamJudge::GetInstance();
    switch (callType) {
    case 1:
        // A path that already runs through a core network is judged by the devices on it.
        // Otherwise the core networks reachable from the caller are searched for separately.
        if (PathHasDeviceType(path, TypeKey(RowEpc)))
            return judge->CheckCirPath(index, true, caller, callee, cores, {});
        if (m_searching) {
            ItemLists pathCores;
            FindCirCoresAsSearched(pathCores, TypeKey(RowEpc), caller->Record().id);
            GraphicsScene *callScene = scene;
            const int callerId = caller->Record().id;
            // The judge gets a function instead of a path list, so paths to a core network are
            // opened only for the core it asks about. The scene is not null here, because
            // m_searching is set only with one.
            return judge->CheckCirPathSearched(index, false, caller, callee, pathCores, [callScene, callerId](int coreId) {
                PathRequest request;
                request.stack = {callerId};
                request.typeKey = TypeKey(RowEpc);
                request.wanted = [coreId](int, int deviceId) { return deviceId == coreId; };
                return callScene->OpenPaths(request);
            });
        }
        {
            ItemLists pathCores;
            QList<QList<int>> corePaths;
            FindCirPathsWithoutEpc(pathCores, TypeKey(RowEpc), caller->Record().id, corePaths);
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
    // An empty number is refused explicitly, since a callee without a configured number would
    // otherwise equal it.
    return ClassifyCall(caller, callee, calleeNumber) != 0 && !number.isEmpty() && calleeNumber == number;
}

bool CallPathJudge::Check(const QString &number, QList<QList<int>> &paths, QString &calleeSn,
                          QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    ListedPaths candidates(paths);
    // Passing false makes core networks come from the full path list, not from the searched form.
    return CheckCandidates(number, candidates, false, calleeSn, callerNumber, callerId, attempt, outPath);
}

// Candidates are examined as they come. Those whose callee cannot take the call only
// matter through the last one of all, which names the number at the second attempt.
bool CallPathJudge::Check(const QString &number, PathSource &candidates, QString &calleeSn,
                          QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    return CheckCandidates(number, candidates, true, calleeSn, callerNumber, callerId, attempt, outPath);
}

bool CallPathJudge::CheckCandidates(const QString &number, PathSource &candidates, bool searched, QString &calleeSn,
                                    QString &callerNumber, int callerId, int attempt, QList<int> &outPath)
{
    callType = 0;
    m_searching = searched && scene;
    m_corePathsFound = false;
    ParamJudge *judge = ParamJudge::GetInstance();
    QList<QList<int>> listed;
    ItemLists cores;
    ItemLists mains;
    ItemLists subs;
    QList<int> path;
    while (candidates.Next(path)) {
        // An empty first candidate means there is nothing to judge: the check fails without a
        // warning. A later empty one is kept in the lists, to hold the indexes in step, and merely
        // skipped.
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
        // Outside network mode the matching number is enough. outPath is left untouched and the
        // judge receives no paths.
        if (!mode) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            return true;
        }
        // The judge must hold the paths up to and including this one before the registration
        // check, which refers to the current path by its index. The network path check runs only
        // if registration passes.
        judge->SetPaths(listed);
        if (RegistrationPasses(listed.size() - 1, path, caller, callee, cores, mains, subs)
            && NetworkPathJudge::GetInstance()->CheckPath(path)) {
            FillCalleeInfo(caller, callee, calleeSn, callerNumber);
            outPath = path;
            return true;
        }
    }
    judge->SetPaths(listed);
    // The empty filter accepts any end, so this is the last candidate of all; without one the
    // check fails silently.
    const QList<int> last = candidates.LastPath({});
    if (last.isEmpty())
        return false;
    if (attempt == 2) {
        // The core networks' paths come after every candidate and take no call.
        const GraphicsItemDevice *caller = judge->FindDevice(last.first());
        if (m_corePathsFound || !CanCall(caller, judge->FindDevice(last.last()), number)) {
            AlarmStore::GetInstance()->AddWarning(10001, callerId, 0, caller ? caller->Record().device_name : QString(), QString(),
                                                  QStringLiteral("该设备所拨打的电话号码可能不存在或不正确以及链路不合理等"));
        }
    }
    // Raised at every failed attempt that had candidates, so a second attempt can leave both
    // warnings.
    AlarmStore::GetInstance()->AddWarning(10003, 0, 0, QString(), QString(), QStringLiteral("终端设备间链路工作参数不匹配"));
    return false;
}

} // namespace tessaran
