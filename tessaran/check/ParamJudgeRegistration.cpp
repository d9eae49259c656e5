/*
 * Decides whether the two ends of a call are registered with the servers they need, and raises
 * alarms for what it finds missing. Each check wraps the ends in Side values, tries candidate
 * servers with Judge and keeps the accepting server in the Side, so that later steps can judge
 * server against server or station against server. Candidate lists and the path are picked by the
 * same index i. When coreOnPath is false, candidate core paths are walked until one passes the
 * link, station-to-core and station-to-GSM tests. The result is separate from the alarms: a check
 * can raise one and still return true.
 */
#include "tessaran/check/ParamJudge.h"

#include "tessaran/check/CheckSupport.h"
#include "tessaran/check/NetworkPathJudge.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/AlarmStore.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/ListedPaths.h"

#include <QMutexLocker>

namespace tessaran {

using namespace CheckSupport;

namespace {

// An index outside the lists gives an empty list, so the loops over it run zero times and the
// terminal simply stays unregistered.
const ParamJudge::ItemList ListAt(const ParamJudge::ItemLists &lists, int i)
{
    return (i >= 0 && i < lists.size()) ? lists.at(i) : ParamJudge::ItemList();
}

// Accepts null, so a FindDevice result can be passed in unchecked.
bool IsStation(const GraphicsItemDevice *item)
{
    return item && IsDeviceKind(item->Record().device_type, RowLte);
}

// Takes the ids of the two ends. The text itself says the alarm may be ignored if another link
// matches, which suits the path checks: they raise it for one candidate and go on to the next.
const QString LinkMismatch =
    QStringLiteral("设备:%1和设备:%2链路工作参数不匹配（若存在匹配的链路则可以忽略该告警）");

} // namespace

const QList<int> ParamJudge::PathAt(int i) const
{
    // The lock covers only the copy taken here; callers then work on their own list. An index out
    // of range yields an empty path.
    QMutexLocker locker(&m_lock);
    return paths.value(i);
}

void ParamJudge::AlarmFor(int level, const GraphicsItemDevice *device, const QString &text)
{
    const int id = device ? device->Record().id : 0;
    const QString name = device ? device->Record().device_name : QString();
    // The two-argument arg() fills both places in one pass, so a device name that itself contains
    // %1 or %2 is left as it is. A null device is reported with id 0 and an empty name.
    alarms->AddWarning(level, id, 0, name, QString(), text.arg(QString::number(id), name));
}

// Both devices must be non-null. The alarm is filed under the callee, while the text names the
// caller in %1 and %2 and the callee in %3 and %4.
void ParamJudge::AlarmForPair(int level, const GraphicsItemDevice *caller,
                              const GraphicsItemDevice *callee, const QString &text)
{
    alarms->AddWarning(level, callee->Record().id, 0, callee->Record().device_name, QString(),
                       text.arg(QString::number(caller->Record().id), caller->Record().device_name,
                                QString::number(callee->Record().id), callee->Record().device_name));
}

// The loop has no early exit, so when several servers accept the terminal the last one in the list
// is kept. It only ever sets registered; a caller that wants a fresh answer must clear the Side
// first.
void ParamJudge::RegisterDirect(Side &side, const ItemList &servers)
{
    for (const GraphicsItemDevice *server : servers) {
        if (Judge(server->Record().id, side.terminal->Record().id)) {
            side.registered = true;
            side.server = server;
        }
    }
}

// Needs side.server to be set already, because the mains are judged against that server and not
// against the terminal. An accepting main replaces side.server, so the mains after it are judged
// against that main.
void ParamJudge::RegisterAtMain(Side &side, const ItemList &mains)
{
    for (const GraphicsItemDevice *main : mains) {
        if (Judge(main->Record().id, side.server->Record().id)) {
            side.server = main;
            side.atMain = true;
        }
    }
}

void ParamJudge::RegisterConsole(Side &side, const ItemList &subs, const ItemList &mains)
{
    RegisterDirect(side, subs);
    if (side.registered)
        RegisterAtMain(side, mains);
    if (side.atMain)
        return;
    // The terminal may have reached a sub that no main accepts. Without this reset that earlier
    // hit would survive the direct attempt below and be copied into atMain although no main had
    // accepted the terminal.
    side.registered = false;
    side.server = nullptr;
    RegisterDirect(side, mains);
    side.atMain = side.registered;
}

bool ParamJudge::CheckDdRegistration(int i, const GraphicsItemDevice *caller,
                                     const GraphicsItemDevice *callee, const ItemLists &mainLists,
                                     const ItemLists &subLists)
{
    Side a{caller};
    Side b{callee};
    for (const GraphicsItemDevice *sub : ListAt(subLists, i)) {
        for (Side *side : {&a, &b}) {
            if (Judge(sub->Record().id, side->terminal->Record().id)) {
                side->registered = true;
                side->server = sub;
            }
        }
    }
    // Raised before the mains are tried, so a terminal that registers directly with a main still
    // gets this alarm; the text says it can be ignored in that case.
    const QString subHint = QStringLiteral(
        "设备 %1: %2 注册到MDSSUB等网络设备失败或链路不存在相关设备（提示：如存在已注册的MDS设备可忽略告警）");
    if (!a.registered)
        AlarmFor(10001, caller, subHint);
    if (!b.registered)
        AlarmFor(10001, callee, subHint);

    // Remembers the state after the subs, because the loop below also sets registered. If a
    // terminal on no sub is accepted by main 1, main 2 must still be judged against the terminal;
    // reading registered live would switch to judging it against main 1.
    const bool onSubA = a.registered;
    const bool onSubB = b.registered;
    for (const GraphicsItemDevice *main : ListAt(mainLists, i)) {
        for (Side *side : {&a, &b}) {
            const bool onSub = side == &a ? onSubA : onSubB;
            const GraphicsItemDevice *judged = onSub ? side->server : side->terminal;
            if (Judge(main->Record().id, judged->Record().id)) {
                side->server = main;
                side->atMain = true;
                side->registered = true;
            }
        }
    }
    // Two ends that both sit on subs pass even when neither sub is accepted by a main. If just one
    // end reached a main, the next test fails the call without a further alarm.
    if (onSubA && onSubB && !a.atMain && !b.atMain)
        return true;
    if (!a.atMain || !b.atMain)
        return false;
    // Ends on the same main need no link between servers. Otherwise the callee's server is passed
    // to Judge first, the order the other server-to-server tests here also keep.
    if (a.server == b.server || Judge(b.server->Record().id, a.server->Record().id))
        return true;
    AlarmForPair(10002, caller, callee,
                 QStringLiteral("设备 %1: %2 和 %3：%4注册到MDS等网络设备失败或链路不存在相关设备"));
    return false;
}

bool ParamJudge::CheckCirToDdRegistration(int i, const GraphicsItemDevice *caller,
                                          const GraphicsItemDevice *callee, const ItemLists &coreLists,
                                          const ItemLists &mainLists, const ItemLists &subLists)
{
    Side console{callee};
    RegisterConsole(console, ListAt(subLists, i), ListAt(mainLists, i));
    Side radio{caller};
    RegisterDirect(radio, ListAt(coreLists, i));

    const QString mdsFailed = QStringLiteral("设备 %1: %2 注册到MDS等网络设备失败或链路不存在相关设备");
    // From here on both server pointers are dereferenced, so this exit must come first: registered
    // guarantees radio.server and atMain guarantees console.server.
    if (!radio.registered || !console.atMain) {
        if (!radio.registered)
            AlarmFor(10002, caller, QStringLiteral("设备 %1: %2 注册到EPC等网络设备失败或者链路不存在相关设备-8"));
        if (!console.atMain)
            AlarmFor(10002, callee, mdsFailed);
        return false;
    }
    const QList<int> path = PathAt(i);
    // The caller is the radio end, so its station is expected third from the start of the path; a
    // path of two entries or fewer has none.
    const GraphicsItemDevice *station = path.size() > 2 ? FindDevice(path.at(2)) : nullptr;
    const QString noStation = QStringLiteral("未发现与设备 %1: %2 连接的基站");
    const QString mdsRefused = QStringLiteral("设备 %1: %2 注册到MDS设备失败");
    const QString lteFailed = QStringLiteral("设备 %1: %2 连接LTE失败或注册到EPC失败");
    if (!IsStation(station)) {
        AlarmFor(10003, caller, noStation);
        // The outcome is already false without a station; the servers are judged only to decide
        // whether the callee gets an alarm as well.
        if (!Judge(console.server->Record().id, radio.server->Record().id))
            AlarmFor(10003, callee, mdsRefused);
        AlarmFor(10003, caller, lteFailed);
        return false;
    }
    // Both links are judged before either is reported, so one call can raise both alarms.
    const bool r1 = Judge(radio.server->Record().id, station->Record().id);
    const bool r2 = Judge(console.server->Record().id, radio.server->Record().id);
    if (!r2)
        AlarmFor(10003, callee, mdsRefused);
    if (!r1)
        AlarmFor(10003, caller, lteFailed);
    return r1 && r2;
}

bool ParamJudge::CheckDdToCirRegistration(int i, const GraphicsItemDevice *caller,
                                          const GraphicsItemDevice *callee, const ItemLists &coreLists,
                                          const ItemLists &mainLists, const ItemLists &subLists)
{
    Side radio{callee};
    const ItemList cores = ListAt(coreLists, i);
    for (int k = 0; k < cores.size(); ++k) {
        if (Judge(cores.at(k)->Record().id, callee->Record().id)) {
            radio.registered = true;
            radio.server = cores.at(k);
        } else if (k == cores.size() - 1) {
            AlarmFor(10001, callee, QStringLiteral("设备未注册到核心网"));
        }
    }
    Side console{caller};
    RegisterConsole(console, ListAt(subLists, i), ListAt(mainLists, i));

    const QString epcFailed = QStringLiteral("设备 %1: %2 注册到EPC等网络设备失败或链路不存在相关设备-10");
    if (!console.atMain || !radio.registered) {
        if (!console.atMain)
            AlarmFor(10002, caller, QStringLiteral("设备 %1: %2 注册到MDS等网络设备失败或者链路不存在相关设备"));
        if (!radio.registered)
            AlarmFor(10002, callee, epcFailed);
        return false;
    }
    const QList<int> path = PathAt(i);
    // Mirror of the opposite direction: the radio end is now the callee, so the station is counted
    // from the end. In a path of 6 entries it is index 3.
    const GraphicsItemDevice *station = path.size() >= 3 ? FindDevice(path.at(path.size() - 3)) : nullptr;
    const QString mdsRefused = QStringLiteral("设备 %1: %2 注册到MDS设备失败");
    const QString lteFailed = QStringLiteral("设备 %1: %2 连接LTE失败或注册到EPC失败");
    if (!IsStation(station)) {
        AlarmFor(10003, callee, QStringLiteral("未发现与设备 %1: %2 连接的基站"));
        if (!Judge(radio.server->Record().id, console.server->Record().id))
            AlarmFor(10003, caller, mdsRefused);
        AlarmFor(10003, callee, lteFailed);
        return false;
    }
    const bool r1 = Judge(radio.server->Record().id, station->Record().id);
    const bool r2 = Judge(radio.server->Record().id, console.server->Record().id);
    if (!r2)
        AlarmFor(10003, caller, mdsRefused);
    if (!r1)
        AlarmFor(10003, callee, lteFailed);
    return r1 && r2;
}

// Only the first station that the core accepts is examined; if none of the GSM devices accept it,
// later stations are not tried. That last case returns false without an alarm of its own, and the
// caller reports the pair instead.
bool ParamJudge::StationPasses(const GraphicsItemDevice *core, const QList<int> &stations,
                               const QList<int> &gsms, const QString &noStationText)
{
    const GraphicsItemDevice *station = nullptr;
    for (int id : stations) {
        if (Judge(core->Record().id, id)) {
            station = FindDevice(id);
            break;
        }
    }
    if (!station) {
        AlarmFor(10003, core, noStationText);
        return false;
    }
    if (gsms.isEmpty()) {
        AlarmFor(10003, station, QStringLiteral("未发现与基站 %1:%2连接的GSM-R"));
        return false;
    }
    for (int id : gsms) {
        if (Judge(station->Record().id, id))
            return true;
    }
    return false;
}

bool ParamJudge::CheckCirPath(int i, bool coreOnPath, const GraphicsItemDevice *caller,
                              const GraphicsItemDevice *callee, const ItemLists &coreLists,
                              const QList<QList<int>> &corePaths)
{
    // The given paths serve whatever core is asked for, hence the unused id; paths ending at
    // another core are skipped during the search. The list is captured by reference, which holds
    // because the factory is used only within this call.
    return CheckCirPathSearched(i, coreOnPath, caller, callee, coreLists,
                        [&corePaths](int) { return std::make_unique<ListedPaths>(corePaths); });
}

bool ParamJudge::CheckCirPathSearched(int i, bool coreOnPath, const GraphicsItemDevice *caller,
                                      const GraphicsItemDevice *callee, const ItemLists &coreLists,
                                      const CorePaths &corePathsTo)
{
    Side a{caller};
    Side b{callee};
    // With the core on the path only the cores of path i count; otherwise the lists of all paths
    // are searched, and the last accepting core is kept for each end.
    const ItemLists examined = coreOnPath ? ItemLists{ListAt(coreLists, i)} : coreLists;
    for (const ItemList &cores : examined) {
        for (const GraphicsItemDevice *core : cores) {
            for (Side *side : {&a, &b}) {
                if (Judge(core->Record().id, side->terminal->Record().id)) {
                    side->registered = true;
                    side->server = core;
                }
            }
        }
    }
    if (!a.registered || !b.registered) {
        if (!a.registered)
            AlarmFor(10002, caller, QStringLiteral("设备 %1: %2 注册到EPC等网络设备失败或者链路不存在相关设备-3"));
        if (!b.registered)
            AlarmFor(10002, callee, QStringLiteral("设备 %1: %2 注册到EPC等网络设备失败或链路不存在相关设备-4"));
        return false;
    }
    if (coreOnPath) {
        const QList<int> path = PathAt(i);
        QList<int> stations;
        QList<int> gsms;
        FilterPathByType(TypeKey(RowLte), path, stations);
        FilterPathByType(TypeKey(RowGsm), path, gsms);
        if (stations.isEmpty()) {
            AlarmFor(10003, b.server, QStringLiteral("未发现与终端通信设备 %1: %2 连接的基站"));
            return false;
        }
        // Both ends are evaluated into variables before they are combined, so a failure on the
        // callee's side does not suppress the alarms for the caller's side.
        const bool calleeSide = StationPasses(
            b.server, stations, gsms, QStringLiteral("未发现与终端通信设备 %1: %2 连接并能正常工作的基站"));
        const bool callerSide = StationPasses(
            a.server, stations, gsms, QStringLiteral("未发现与起始通信设备 %1: %2 连接并能正常工作的基站"));
        if (calleeSide && callerSide && (a.server == b.server || Judge(b.server->Record().id, a.server->Record().id)))
            return true;
        AlarmForPair(10002, caller, callee,
                     QStringLiteral("设备 %1: %2 和 %3：%4注册到EPC等网络设备失败或链路不存在相关设备-5"));
        return false;
    }
    // Off the path, both ends must share one core, since a single candidate path leading to that
    // core is what gets tested below.
    if (a.server->Record().id != b.server->Record().id)
        return false;
    const std::unique_ptr<PathSource> corePaths = corePathsTo(a.server->Record().id);
    QList<int> path;
    while (corePaths->Next(path)) {
        if (path.isEmpty())
            continue;
        const DeviceRecord end = DataBaseOperation::GetInstance()->GetDeviceWithParam(path.last());
        if (end.id != a.server->Record().id || end.id != b.server->Record().id)
            continue;
        // A failed candidate raises its alarm and the search moves on, so alarms from rejected
        // paths remain even when a later path makes the call succeed.
        if (!NetworkPathJudge::GetInstance()->CheckPath(path)) {
            alarms->AddWarning(10001, caller->Record().id, 0, caller->Record().device_name, QString(),
                               LinkMismatch.arg(QString::number(caller->Record().id), QString::number(callee->Record().id)));
            continue;
        }
        if (CheckLteEpcOnPath(path) && CheckLteGsmOnPath(path))
            return true;
    }
    return false;
}

// The path must end at an EPC device. One station accepted by it is enough; each station rejected
// before that raises an alarm.
bool ParamJudge::CheckLteEpcOnPath(const QList<int> &path)
{
    if (path.isEmpty())
        return false;
    const GraphicsItemDevice *last = FindDevice(path.last());
    if (!last || !IsDeviceKind(last->Record().device_type, RowEpc))
        return false;
    for (int id : path) {
        const GraphicsItemDevice *station = FindDevice(id);
        if (!IsStation(station))
            continue;
        if (Judge(last->Record().id, station->Record().id))
            return true;
        Alarm(10001, station, last, LinkMismatch.arg(QString::number(station->Record().id), QString::number(last->Record().id)));
    }
    return false;
}

// Pairs the latest GSM device seen with the latest station seen, in path order. For G1, S1, G2, S2
// the pairs judged are G1-S1, G2-S1 and G2-S2, stopping at the first that passes; G1-S2 is not
// tried.
bool ParamJudge::CheckLteGsmOnPath(const QList<int> &path)
{
    const GraphicsItemDevice *gsm = nullptr;
    const GraphicsItemDevice *station = nullptr;
    for (int id : path) {
        const GraphicsItemDevice *item = FindDevice(id);
        if (item && IsDeviceKind(item->Record().device_type, RowGsm))
            gsm = item;
        else if (IsStation(item))
            station = item;
        if (!gsm || !station)
            continue;
        if (Judge(gsm->Record().id, station->Record().id))
            return true;
        Alarm(10001, gsm, station, LinkMismatch.arg(QString::number(gsm->Record().id), QString::number(station->Record().id)));
    }
    return false;
}

// Appends in path order without clearing ids, so the caller must pass an empty list to get only
// this path's devices.
bool ParamJudge::FilterPathByType(const QString &typeKey, const QList<int> &path, QList<int> &ids) const
{
    bool any = false;
    for (int id : path) {
        const GraphicsItemDevice *item = FindDevice(id);
        if (item && item->Record().device_type.contains(typeKey)) {
            ids.append(id);
            any = true;
        }
    }
    return any;
}

} // namespace tessaran
