#include "scene/GraphicsScene.h"

#include "check/CallPathJudge.h"
#include "check/NetworkPathJudge.h"
#include "check/ParamJudge.h"
#include "data/DataBaseOperation.h"
#include "data/DeviceTypeTable.h"
#include "model/AlarmStore.h"
#include "model/ParamJsonTool.h"
#include "model/ParamNode.h"
#include "model/PortMeta.h"
#include "params/WarningInformationWidget.h"
#include "scene/GraphicsItemDevice.h"
#include "scene/GraphicsItemLine.h"
#include "scene/SceneLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

namespace {

const DeviceTypeRow PingKinds[] = {RowPc, RowPad, RowCamWatch, RowCamWeb, RowNetServer, RowVideoServer};

QString DeviceParam(const GraphicsItemDevice *item, const QString &menu, const QString &name)
{
    if (!item || !item->paramRoot)
        return QString();
    return item->paramRoot->GetParam(item->device_type + QLatin1Char('.') + menu, name);
}

QString PingValue(const GraphicsItemDevice *item, bool conference, const QString &port)
{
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
    pathStack.append(deviceId);
}

bool GraphicsScene::SearchPath(int deviceId, const QString &typeKey)
{
    QMutexLocker locker(&searchLock);
    pathStack = {deviceId};
    foundPaths.clear();
    previousDeviceId = 0;
    FindPaths(deviceId, typeKey);
    return !foundPaths.isEmpty();
}

void GraphicsScene::FindPaths(int deviceId, const QString &typeKey)
{
    QMutexLocker locker(&searchLock);
    if (pathStack.isEmpty())
        return;
    searchCables.clear();
    for (const ConnectionRecord &cable : qAsConst(connectionRecords)) {
        const QPair<int, int> ends(cable.start_device_id, cable.end_device_id);
        searchCables[cable.start_device_id].append(ends);
        if (cable.end_device_id != cable.start_device_id)
            searchCables[cable.end_device_id].append(ends);
    }
    QHash<int, QString> types;
    for (const DeviceRecord &record : qAsConst(deviceRecords))
        types.insert(record.id, record.device_type);
    searchTargets.clear();
    for (auto type = types.constBegin(); type != types.constEnd(); ++type) {
        if (type.value().contains(typeKey))
            searchTargets.insert(type.key());
    }
    searchOnStack.clear();
    for (int id : qAsConst(pathStack))
        ++searchOnStack[id];
    searchFound.clear();
    for (const QList<int> &path : qAsConst(foundPaths))
        searchFound.insert(path);
    searchSteps = 0;
    searchStopped = false;

    SearchFrom(deviceId);

    if (searchStopped) {
        emit SendStateMessage(
            QStringLiteral("<font color = #0000ff>%1</font>")
                .arg(tr("路径搜索已检查%1个设备节点,超出上限,搜索提前结束,仅使用已找到的%2条路径")
                         .arg(QString::number(SearchStepLimit), QString::number(foundPaths.size()))));
    }
}

void GraphicsScene::SearchFrom(int deviceId)
{
    auto popTop = [this]() {
        if (pathStack.isEmpty())
            return;
        const int top = pathStack.takeLast();
        if (--searchOnStack[top] <= 0)
            searchOnStack.remove(top);
    };
    if (searchStopped || ++searchSteps > SearchStepLimit) {
        searchStopped = true;
        popTop();
        return;
    }
    QList<int> neighbours;
    const auto cables = searchCables.constFind(deviceId);
    if (cables != searchCables.constEnd()) {
        for (const QPair<int, int> &ends : cables.value()) {
            if (ends.first == deviceId && ends.second != previousDeviceId)
                neighbours.append(ends.second);
            else if (ends.second == deviceId && ends.first != previousDeviceId)
                neighbours.append(ends.first);
        }
    }
    if (neighbours.isEmpty()) {
        popTop();
        return;
    }
    for (int i = 0; i < neighbours.size(); ++i) {
        const int next = neighbours.at(i);
        if (searchOnStack.contains(next)) {
            popTop();
            return;
        }
        if (searchTargets.contains(next) && !pathStack.isEmpty()) {
            QList<int> path = pathStack;
            path.append(next);
            if (!searchFound.contains(path)) {
                searchFound.insert(path);
                foundPaths.append(path);
            }
        }
        previousDeviceId = deviceId;
        pathStack.append(next);
        ++searchOnStack[next];
        SearchFrom(next);
        if (searchStopped || i == neighbours.size() - 1) {
            popTop();
            return;
        }
    }
}

// Connectivity queries -----------------------------------------------------------------

GraphicsScene::ParsedQuery GraphicsScene::ParseQuery(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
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
    for (GraphicsItemDevice *device : deviceItems) {
        if (device->device_SNcode == snCode) {
            *item = device;
            return device->id;
        }
    }
    *item = nullptr;
    return 0;
}

void GraphicsScene::ClearQueryState()
{
    pathStack.clear();
    foundPaths.clear();
    if (!selfCheckRunning)
        alarms->ClearWarnings();
}

void GraphicsScene::ResetSearch(int startId)
{
    pathStack = {startId};
    foundPaths.clear();
}

QString GraphicsScene::AlarmName(int deviceId) const
{
    return database->GetDeviceName(deviceId);
}

QString GraphicsScene::ConnectionQuery(const QString &query)
{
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
    callAttempt = 0;
    QueryResult result;
    const bool ok = DispatchQuery(parsed, startId, startItem, result);
    lastQuery.result = ok;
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
    if (!knownType || !startItem || query.endParam.isEmpty()) {
        alarms->AddWarning(10002, startId, 0, AlarmName(startId), QString(),
                           illegal.arg(type, QString::number(startId)));
        return false;
    }
    if (type.contains(QLatin1String("call:tel"))) {
        lastQuery.kind = 1;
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
    FindPaths(callerId, typeKey);
    CallPathJudge *judge = CallPathJudge::GetInstance();
    judge->SetScene(this);
    const bool ok = judge->Check(number, foundPaths, result.endSn, result.startParam, callerId,
                                 callAttempt, currentPath);
    if (ok) {
        lastQuery.firstText = number;
        const QString text = checkMode ? tr(" 设备 %1 与 %2 连接且参数匹配！") : tr("拓扑模式: 设备 %1 与 %2 连通！");
        emit SendStateMessage(text.arg(callerSn.toHtmlEscaped(), result.endSn.toHtmlEscaped()));
    } else if (callAttempt == 2) {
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

bool GraphicsScene::CheckPing(int startId, const QString &value, const QString &bakUp, const QString &startSn,
                              const QString &typeKey, QueryResult &result, GraphicsItemDevice *startItem)
{
    const bool conference = bakUp.contains(QLatin1String("meet"));
    FindPaths(startId, conference ? TypeKey(RowPad) : typeKey);
    const QString own = PingValue(startItem, conference, QStringLiteral("FE0"));
    if (own == value) {
        result.endSn = startSn;
        result.startParam = own;
        lastQuery.firstText = own;
        return true;
    }

    ParamJudge *judge = ParamJudge::GetInstance();
    bool mismatch = false;
    QString candidate;
    const QList<QList<int>> paths = foundPaths;
    for (const QList<int> &path : paths) {
        candidate.clear();
        const GraphicsItemDevice *end = path.isEmpty() ? nullptr : judge->FindDevice(path.last());
        if (!end)
            continue;
        if (conference) {
            candidate = PingValue(end, true, QString());
        } else {
            if (path.size() < 2 || !judge->FindDevice(path.at(path.size() - 2)))
                continue;
            QString previousSide;
            QString endSide;
            database->GetConnectionPorts(path.at(path.size() - 2), end->id, previousSide, endSide);
            PortMeta port;
            if (!endSide.isEmpty())
                ParamJsonTool::GetInstance()->ParsePortMeta(endSide, &port);
            if (port.PortName.contains(QLatin1String("FE0")))
                candidate = PingValue(end, false, QStringLiteral("FE0"));
            else if (port.PortName.contains(QLatin1String("FE1")))
                candidate = PingValue(end, false, QStringLiteral("FE1"));
        }
        lastQuery.firstText = candidate;
        if (candidate.isEmpty() || candidate != value)
            continue;
        if (checkMode) {
            currentPath = path;
            if (!NetworkPathJudge::GetInstance()->CheckPath(path)) {
                mismatch = true;
                continue;
            }
        }
        result.startParam = own;
        result.endSn = end->device_SNcode;
        const QString text = checkMode ? tr(" 设备 %1 与 %2 连接且参数匹配！") : tr("拓扑模式: 设备 %1 与 %2 连通！");
        emit SendStateMessage(text.arg(startSn.toHtmlEscaped(), end->device_SNcode.toHtmlEscaped()));
        return true;
    }
    if (!mismatch) {
        const QString text = candidate.isEmpty()
                                 ? QStringLiteral("目标设备：硬件配置 - 网卡接口 - FE0 IP 地址不能为空！(提示：若通讯中未涉及该设备，可忽略该告警)")
                                 : QStringLiteral("网络连接有误或IP地址访问有误！(提示：若通讯成功，则可忽略该告警)");
        alarms->AddWarning(10002, startId, 0, AlarmName(startId), QString(), text);
    }
    alarms->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("终端设备间链路工作参数不匹配"));
    return false;
}

QString GraphicsScene::BuildQueryReply(const ParsedQuery &query, bool connected, const QueryResult &result)
{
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
