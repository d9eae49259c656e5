/*
 * Answers connectivity queries that arrive as JSON text, by searching the scene's connections for
 * paths from a start device. ConnectionQuery parses the text, finds the start device by serial
 * number, has DispatchQuery try one target kind after another, and builds the JSON reply from the
 * QueryResult. CheckPing takes paths from a PathSource itself, while CheckCallTel hands them to
 * CallPathJudge. The working state lives in members such as pathStack, foundPaths,
 * previousDeviceId and callAttempt, so ConnectionQuery holds searchLock throughout and resets them
 * before it starts.
 */
#include "tessaran/scene/GraphicsScene.h"

#include "tessaran/check/CallPathJudge.h"
#include "tessaran/check/NetworkPathJudge.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/AlarmStore.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/model/PortMeta.h"
#include "tessaran/params/WarningInformationWidget.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/PathSearch.h"
#include "tessaran/scene/SceneLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

namespace tessaran {

namespace {

// A search's paths, counted as they are handed out.
class CountedPaths : public PathSource
{
public:
    // Keeps only a reference, so the wrapped search has to outlive this object; CheckCallTel
    // declares the search first for that reason.
    explicit CountedPaths(PathSource &search)
        : m_search(search)
    {
    }

    bool Next(QList<int> &path) override
    {
        const bool found = m_search.Next(path);
        m_count += found ? 1 : 0;
        return found;
    }

    QList<int> LastPath(const PathRequest::Wanted &filter) override
    {
        return m_search.LastPath(filter);
    }

    bool LimitReached() const override
    {
        return m_search.LimitReached();
    }

    // CheckCallTel reads this after CallPathJudge has drawn its paths, since the judge does not
    // report how many it took.
    int Count() const
    {
        return m_count;
    }

private:
    PathSource &m_search;
    int m_count = 0;
};

// Target kinds of a ping query in the order they are tried. The first kind that succeeds ends the
// query, so the order decides which device is reported.
const DeviceTypeRow PingKinds[] = {RowPc, RowPad, RowCamWatch, RowCamWeb, RowNetServer, RowVideoServer};

QString DeviceParam(const GraphicsItemDevice *item, const QString &menu, const QString &name)
{
    // A missing item or a device without a parameter tree gives an empty string, which CheckPing
    // never accepts as a match.
    if (!item || !item->Record().paramRoot)
        return QString();
    return item->Record().paramRoot->GetParam(item->Record().device_type + QLatin1Char('.') + menu, name);
}

QString PingValue(const GraphicsItemDevice *item, bool conference, const QString &port)
{
    // A conference is matched by user name, not by network port, so port is ignored here and may
    // be empty.
    if (conference)
        return DeviceParam(item, QStringLiteral("GK参数设置"), QStringLiteral("认证用户名"));
    return DeviceParam(item, QStringLiteral("硬件配置.网卡0.") + port, QStringLiteral("IP地址"));
}

} // namespace

// Path search --------------------------------------------------------------------------

void GraphicsScene::BeginPathSearch(int deviceId)
{
    QMutexLocker locker(&searchLock);
    previousDeviceId = 0;
    // Appends rather than replaces, so devices already on the stack stay beneath deviceId, and
    // FindPaths finds deviceId on top as it requires.
    pathStack.append(deviceId);
}

bool GraphicsScene::SearchPath(int deviceId, const QString &typeKey)
{
    // FindPaths locks searchLock again on the same thread, so the mutex has to be a recursive one.
    QMutexLocker locker(&searchLock);
    pathStack = {deviceId};
    foundPaths.clear();
    previousDeviceId = 0;
    FindPaths(deviceId, typeKey);
    return !foundPaths.isEmpty();
}

// Every path, in search order, from deviceId on top of pathStack; appended to foundPaths
// unless listed already. pathStack loses its top, as after the plain recursive search.
void GraphicsScene::FindPaths(int deviceId, const QString &typeKey)
{
    QMutexLocker locker(&searchLock);
    // On a mismatch nothing is searched, and the stack keeps its top instead of losing it as it
    // does at the end.
    if (pathStack.isEmpty() || pathStack.last() != deviceId)
        return;
    PathRequest request;
    request.stack = pathStack;
    request.previous = previousDeviceId;
    request.typeKey = typeKey;
    const std::unique_ptr<PathSource> paths = OpenPaths(request);
    // Seeded with the paths already listed, so repeats are dropped both against earlier searches
    // and within this one, without scanning the list for each path.
    QSet<QList<int>> listed(foundPaths.cbegin(), foundPaths.cend());
    QList<int> path;
    int count = 0;
    while (paths->Next(path)) {
        ++count;
        if (!listed.contains(path)) {
            listed.insert(path);
            foundPaths.append(path);
        }
    }
    pathStack.removeLast();
    ReportSearchLimit(*paths, count);
}

std::unique_ptr<PathSource> GraphicsScene::OpenPaths(const PathRequest &request)
{
    // A factory set in pathSources replaces the built-in search for both overloads, since the
    // other one also ends here.
    if (pathSources)
        return pathSources(request);
    return std::make_unique<PathSearch>(connectionRecords, deviceRecords, request);
}

std::unique_ptr<PathSource> GraphicsScene::OpenPaths(int startId, const QString &typeKey, PathRequest::Mode mode,
                                                     const PathRequest::Wanted &wanted)
{
    PathRequest request;
    request.stack = {startId};
    request.typeKey = typeKey;
    request.mode = mode;
    request.wanted = wanted;
    return OpenPaths(request);
}

void GraphicsScene::ReportSearchLimit(const PathSource &paths, int examined)
{
    if (!paths.LimitReached())
        return;
    // The first number is the fixed SearchStepLimit, the second the number of paths the caller has
    // taken so far.
    emit SendStateMessage(
        QStringLiteral("<font color = #0000ff>%1</font>")
            .arg(tr("路径搜索已检查%1个设备节点,超出上限,搜索提前结束,仅使用已找到的%2条路径")
                     .arg(QString::number(SearchStepLimit), QString::number(examined))));
}

// Connectivity queries -----------------------------------------------------------------

GraphicsScene::ParsedQuery GraphicsScene::ParseQuery(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Unreadable text is only logged: the object is then empty, all fields come out as empty
    // strings, and DispatchQuery turns the query down as an unknown type.
    if (document.isNull())
        qCDebug(lcScene).noquote() << QStringLiteral("===> please check the string ") + text;
    const QJsonObject object = document.object();
    ParsedQuery query;
    query.time = object.value(QStringLiteral("time")).toString();
    query.connectionType = object.value(QStringLiteral("connection_type")).toString();
    query.endParam = object.value(QStringLiteral("end_param")).toString();
    query.startSn = object.value(QStringLiteral("start_SN")).toString();
    const QString bakUp = object.value(QStringLiteral("bak_up")).toString();
    if (bakUp.contains(QLatin1String("meet")) || bakUp.contains(QLatin1String("net")))
        query.bakUp = bakUp;
    return query;
}

int GraphicsScene::FindDeviceBySN(const QString &snCode, GraphicsItemDevice **item) const
{
    // The first device with this serial number wins. Without a match the id is 0 and *item is
    // null, which makes DispatchQuery refuse the query.
    for (GraphicsItemDevice *device : deviceItems) {
        if (device->Record().device_SNcode == snCode) {
            *item = device;
            return device->Record().id;
        }
    }
    *item = nullptr;
    return 0;
}

void GraphicsScene::ClearQueryState()
{
    pathStack.clear();
    foundPaths.clear();
    // The self-check files its warnings in the same store, so a query must not wipe them while a
    // run is in progress.
    if (!m_selfCheckRunning)
        alarms->ClearWarnings();
}

// Every target kind of a query starts a search of its own: nothing of the previous one,
// not even the device it stepped from last, carries over.
void GraphicsScene::ResetSearch(int startId)
{
    pathStack = {startId};
    foundPaths.clear();
    previousDeviceId = 0;
}

QString GraphicsScene::AlarmName(int deviceId) const
{
    return database->GetDeviceName(deviceId);
}

QString GraphicsScene::ConnectionQuery(const QString &query)
{
    // Held for the whole query, because the self-check's worker thread uses foundPaths as well and
    // would disturb a search half done.
    QMutexLocker locker(&searchLock);
    WaitParamTreesLoaded();
    previousDeviceId = 0;
    lastQuery = LastQueryRecord();
    const ParsedQuery parsed = ParseQuery(query);
    lastQuery.secondText = parsed.endParam;
    GraphicsItemDevice *startItem = nullptr;
    const int startId = FindDeviceBySN(parsed.startSn, &startItem);

    ClearQueryState();
    pathStack = {startId};
    // CheckCallTel counts up from here and warns only on its second try, so a leftover value would
    // shift that warning.
    callAttempt = 0;
    QueryResult result;
    const bool ok = DispatchQuery(parsed, startId, startItem, result);
    lastQuery.result = ok;
    // Drops warnings filed by kinds that failed before one succeeded: a ping that fails for RowPc
    // and then succeeds for RowPad would otherwise still open the alarm window.
    if (ok)
        ClearQueryState();
    if (alarms->WarningCount() != 0) {
        WarningInformationWidget *alarmWindow = WarningInformationWidget::GetInstance();
        alarmWindow->UpdateTable();
        alarmWindow->show();
    }
    const QString reply = BuildQueryReply(parsed, ok, result);
    if (ok) {
        for (GraphicsItemLine *line : qAsConst(pathLines)) {
            line->state = GraphicsItemLine::StateSteady;
            line->update();
        }
        ShowPath(true);
        pathShown = true;
        emit ConnectivityTestPassed(result.path);
    }
    return reply;
}

bool GraphicsScene::DispatchQuery(const ParsedQuery &query, int startId, GraphicsItemDevice *startItem,
                                  QueryResult &result)
{
    const QString type = query.connectionType;
    const QString illegal = QStringLiteral("查询类型:%1 起始设备：%2 为非法查询信息");
    const bool knownType = type.contains(QLatin1String("call:tel")) || type.contains(QLatin1String("call:mob"))
                           || type.contains(QLatin1String("ping:pc-pc"));
    // CheckPing depends on the refusal of an empty end parameter, because a start device without
    // an address would otherwise equal it.
    if (!knownType || !startItem || query.endParam.isEmpty()) {
        alarms->AddWarning(10002, startId, 0, AlarmName(startId), QString(),
                           illegal.arg(type, QString::number(startId)));
        return false;
    }
    if (type.contains(QLatin1String("call:tel"))) {
        lastQuery.kind = 1;
        // A call:tel query tries consoles first and CIRs second; call:mob below uses the opposite
        // order.
        if (CheckCallTel(startId, query.endParam, query.startSn, TypeKey(RowConsole), result))
            return true;
        ResetSearch(startId);
        return CheckCallTel(startId, query.endParam, query.startSn, TypeKey(RowCir), result);
    }
    if (type.contains(QLatin1String("call:mob"))) {
        lastQuery.kind = 2;
        if (CheckCallMob(startId, query.endParam, query.startSn, TypeKey(RowCir), result))
            return true;
        ResetSearch(startId);
        return CheckCallMob(startId, query.endParam, query.startSn, TypeKey(RowConsole), result);
    }
    lastQuery.kind = 3;
    bool first = true;
    for (DeviceTypeRow kind : PingKinds) {
        if (!first)
            ResetSearch(startId);
        first = false;
        if (CheckPing(startId, query.endParam, query.bakUp, query.startSn, TypeKey(kind), result, startItem))
            return true;
    }
    return false;
}

bool GraphicsScene::CheckCallTel(int callerId, const QString &number, const QString &callerSn,
                                 const QString &typeKey, QueryResult &result)
{
    ++callAttempt;
    previousDeviceId = 0;
    ParamJudge *items = ParamJudge::GetInstance();
    const GraphicsItemDevice *caller = items->FindDevice(callerId);
    // The filter judges only the device reached, not the one before it. It holds number by
    // reference, so the search must not outlive this call.
    const std::unique_ptr<PathSource> search =
        OpenPaths(callerId, typeKey, PathRequest::AllPaths, [items, caller, &number](int, int calleeId) {
            return CallPathJudge::CanCall(caller, items->FindDevice(calleeId), number);
        });
    pathStack.clear();
    CountedPaths candidates(*search);
    CallPathJudge *judge = CallPathJudge::GetInstance();
    judge->SetScene(this);
    // The judge pulls paths from candidates as it needs them; on success currentPath is read back
    // as the accepted path.
    const bool ok = judge->Check(number, candidates, result.endSn, result.startParam, callerId, callAttempt,
                                 currentPath);
    ReportSearchLimit(*search, candidates.Count());
    if (ok) {
        result.path = currentPath;
        lastQuery.firstText = number;
        const QString text = checkMode ? tr(" 设备 %1 与 %2 连接且参数匹配！") : tr("拓扑模式: 设备 %1 与 %2 连通！");
        // One arg call fills both placeholders, so a percent sign and digit inside the first
        // serial number cannot be taken for the second placeholder.
        emit SendStateMessage(text.arg(callerSn.toHtmlEscaped(), result.endSn.toHtmlEscaped()));
    } else if (callAttempt == 2) {
        // After the first failure DispatchQuery still tries the other target kind, so only the
        // second failure is final and worth a warning.
        alarms->AddWarning(10004, callerId, 0, AlarmName(callerId), QString(),
                           QStringLiteral("不存在与该设备连通的电话或手机"));
    }
    return ok;
}

bool GraphicsScene::CheckCallMob(int callerId, const QString &number, const QString &callerSn,
                                 const QString &typeKey, QueryResult &result)
{
    return CheckCallTel(callerId, number, callerSn, typeKey, result);
}

// Works out which value a device offers when it is reached from fromId. If examined is not set,
// the pair could not be looked at and CheckPing skips the path; if it is set with an empty value,
// the device was looked at but offers nothing to compare.
GraphicsScene::PingCandidate GraphicsScene::PingCandidateOf(int fromId, int deviceId, bool conference)
{
    ParamJudge *judge = ParamJudge::GetInstance();
    const GraphicsItemDevice *end = judge->FindDevice(deviceId);
    PingCandidate candidate;
    if (!end)
        return candidate;
    if (conference) {
        candidate.examined = true;
        candidate.value = PingValue(end, true, QString());
        return candidate;
    }
    if (!judge->FindDevice(fromId))
        return candidate;
    candidate.examined = true;
    QString fromSide;
    QString endSide;
    // The port on the end device's side of the cable decides which address counts: a cable in its
    // FE1 yields the IP stored under 硬件配置.网卡0.FE1. Without port text, or with another port name,
    // the value stays empty.
    database->GetConnectionPorts(fromId, deviceId, fromSide, endSide);
    PortMeta port;
    if (!endSide.isEmpty())
        ParamJsonTool::GetInstance()->ParsePortMeta(endSide, &port);
    if (port.PortName.contains(QLatin1String("FE0")))
        candidate.value = PingValue(end, false, QStringLiteral("FE0"));
    else if (port.PortName.contains(QLatin1String("FE1")))
        candidate.value = PingValue(end, false, QStringLiteral("FE1"));
    return candidate;
}

bool GraphicsScene::CheckPing(int startId, const QString &value, const QString &bakUp, const QString &startSn,
                              const QString &typeKey, QueryResult &result, GraphicsItemDevice *startItem)
{
    const bool conference = bakUp.contains(QLatin1String("meet"));
    const QString own = PingValue(startItem, conference, QStringLiteral("FE0"));
    if (own == value) {
        result.endSn = startSn;
        result.startParam = own;
        result.path = {startId};
        lastQuery.firstText = own;
        return true;
    }

    // The address a path offers depends on the end device's port on the cable it arrives by.
    QHash<QPair<int, int>, PingCandidate> candidates;
    // The search filter, the loop and the closing lookups ask about the same arrivals, so each
    // pair is worked out once and kept.
    auto candidateOf = [&](int fromId, int deviceId) {
        const QPair<int, int> arrival(fromId, deviceId);
        auto found = candidates.find(arrival);
        if (found == candidates.end())
            found = candidates.insert(arrival, PingCandidateOf(fromId, deviceId, conference));
        return found.value();
    };
    auto arrivalOf = [](const QList<int> &path) {
        // For the path 4, 9, 12 the arrival is (9, 12). A path of one device has no predecessor
        // and gets -1; an empty path must not be passed.
        return QPair<int, int>(path.size() < 2 ? -1 : path.at(path.size() - 2), path.last());
    };
    PathRequest request;
    request.stack = {startId};
    // A conference query looks for pads, whatever kind the caller passed.
    request.typeKey = conference ? TypeKey(RowPad) : typeKey;
    // A device can offer one address at FE0 and another at FE1, so arrivals over different cables
    // have to be told apart.
    request.arrival = PathRequest::ByCable;
    request.wanted = [&](int fromId, int deviceId) {
        const PingCandidate candidate = candidateOf(fromId, deviceId);
        return candidate.examined && !candidate.value.isEmpty() && candidate.value == value;
    };
    const std::unique_ptr<PathSource> paths = OpenPaths(request);
    pathStack.clear();

    bool mismatch = false;
    int examined = 0;
    QList<int> path;
    while (paths->Next(path)) {
        ++examined;
        const QPair<int, int> arrival = arrivalOf(path);
        const PingCandidate candidate = candidateOf(arrival.first, arrival.second);
        if (!candidate.examined)
            continue;
        lastQuery.firstText = candidate.value;
        if (candidate.value.isEmpty() || candidate.value != value)
            continue;
        if (checkMode) {
            currentPath = path;
            // A path can lead to the right address and still fail the network check; the next path
            // is then tried, and mismatch remembers that the address was found.
            if (!NetworkPathJudge::GetInstance()->CheckPath(path)) {
                mismatch = true;
                continue;
            }
        }
        // PingCandidateOf has already found this device, or examined would not be set, so end is
        // used without a null test.
        const GraphicsItemDevice *end = ParamJudge::GetInstance()->FindDevice(arrival.second);
        result.startParam = own;
        result.endSn = end->Record().device_SNcode;
        result.path = path;
        const QString text = checkMode ? tr(" 设备 %1 与 %2 连接且参数匹配！") : tr("拓扑模式: 设备 %1 与 %2 连通！");
        emit SendStateMessage(text.arg(startSn.toHtmlEscaped(), end->Record().device_SNcode.toHtmlEscaped()));
        ReportSearchLimit(*paths, examined);
        return true;
    }
    // The source is asked for a path whose arrival could be examined, and that value replaces the
    // one the loop noted in lastQuery.
    const QList<int> lastExamined = paths->LastPath([&](int fromId, int deviceId) { return candidateOf(fromId, deviceId).examined; });
    if (!lastExamined.isEmpty())
        lastQuery.firstText = candidateOf(arrivalOf(lastExamined).first, lastExamined.last()).value;
    // If an address matched and only the network check failed, a hint about the address would
    // mislead, so just the general warning below is filed.
    if (!mismatch) {
        const QList<int> last = paths->LastPath({});
        const QString candidate = last.isEmpty() ? QString() : candidateOf(arrivalOf(last).first, last.last()).value;
        // Finding no path at all also counts as an empty candidate and gives the message about the
        // FE0 address.
        const QString text = candidate.isEmpty()
                                 ? QStringLiteral("目标设备：硬件配置 - 网卡接口 - FE0 IP 地址不能为空！(提示：若通讯中未涉及该设备，可忽略该告警)")
                                 : QStringLiteral("网络连接有误或IP地址访问有误！(提示：若通讯成功，则可忽略该告警)");
        alarms->AddWarning(10002, startId, 0, AlarmName(startId), QString(), text);
    }
    ReportSearchLimit(*paths, examined);
    alarms->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("终端设备间链路工作参数不匹配"));
    return false;
}

QString GraphicsScene::BuildQueryReply(const ParsedQuery &query, bool connected, const QueryResult &result)
{
    // After a failed ping end_SN and start_param are empty, because CheckPing fills the result
    // only on success.
    QJsonObject reply;
    reply.insert(QStringLiteral("bak_up"), query.bakUp);
    reply.insert(QStringLiteral("connection_type"), query.connectionType);
    reply.insert(QStringLiteral("end_SN"), result.endSn);
    reply.insert(QStringLiteral("is_connect"), connected);
    reply.insert(QStringLiteral("start_SN"), query.startSn);
    reply.insert(QStringLiteral("start_param"), result.startParam);
    reply.insert(QStringLiteral("time"), query.time);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace tessaran
