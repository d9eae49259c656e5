// Connectivity tests against the work.json templates, stored results and the total score.

#include "tessaran/score/ScoreEngine.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/score/ScoreLog.h"
#include "tessaran/score/ScoreShares.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tessaran {

namespace {

// Writes what ReadResults reads back, so the key names must stay the same in both. Device records
// are left out, because they can be looked up again from the route ids.
QJsonArray ResultsJson(const QMap<int, WorkResult> &results)
{
    QJsonArray array;
    for (const WorkResult &result : results) {
        QJsonArray route;
        for (int id : result.item.route)
            route.append(id);
        QJsonObject object;
        object.insert(QStringLiteral("date"), result.item.date);
        object.insert(QStringLiteral("deviceRouteID"), route);
        object.insert(QStringLiteral("id"), result.item.id);
        object.insert(QStringLiteral("score"), static_cast<double>(result.item.score));
        object.insert(QStringLiteral("weight"), static_cast<double>(result.item.weight));
        array.append(object);
    }
    return array;
}

QString RouteText(const QList<int> &path)
{
    QStringList parts;
    for (int id : path)
        parts << QString::number(id);
    return parts.join(QLatin1Char('#'));
}

} // namespace

bool ScoreEngine::SceneDevice(int id, DeviceRecord &record) const
{
    if (!scene)
        return false;
    const GraphicsItemDevice *item = scene->FindItemById(id);
    if (!item)
        return false;
    record = item->Record();
    // The copy ends up in stored results and does not own the parameter tree, so it must not carry
    // the raw pointer along.
    record.paramRoot = nullptr;
    return true;
}

// Walks the inner template nodes (k) and the inner path devices (a) side by side, and combines the
// share of matched nodes with how well the lengths agree. The end points are not compared here;
// ComparePath has already matched them and turned the path to the template's direction.
float ScoreEngine::RouteScore(const WorkItem &item, const QList<DeviceRecord> &path) const
{
    const int nodeCount = item.nodes.size();
    const int inner = nodeCount - 2;
    // flags has one slot per inner node, so node k is recorded at k - 1. The qMax keeps the size
    // from going negative for a template with fewer than two nodes.
    QVector<bool> flags(qMax(inner, 0), false);
    int extra = 0;
    int a = 1;
    int k = 1;
    if (nodeCount > 2 && path.size() > 2) {
        for (;;) {
            const WorkNode &node = item.nodes.at(k);
            // A node with isTerm 1 takes a whole run of devices of its type, possibly none. If
            // none fits, a stays put and the next node is tried on the same device, whereas any
            // other node uses up one device whether it matches or not.
            if (node.isTerm == 1) {
                int consumed = 0;
                while (a < path.size() - 1 && path.at(a).device_type == node.deviceType) {
                    flags[k - 1] = true;
                    ++a;
                    ++consumed;
                }
                extra += consumed;
            } else {
                if (path.at(a).device_type == node.deviceType)
                    flags[k - 1] = true;
                ++a;
            }
            ++k;
            if (k >= nodeCount - 1 || a >= path.size() - 1)
                break;
        }
    }
    const float hop = inner > 0 ? static_cast<float>(std::count(flags.cbegin(), flags.cend(), true)) / inner : 0.0f;
    // A run stands for one template node, so that node is replaced by the number of devices taken.
    // Template A, S (isTerm 1), B against path A, S, S, S, B takes 3, expects 3 - 1 + 3 = 5
    // devices, and scores 0.7 + 0.3 = 1.
    const int expected = extra == 0 ? nodeCount : nodeCount - 1 + extra;
    const int actual = path.size();
    const float lengthRatio = static_cast<float>(qMin(expected, actual)) / static_cast<float>(qMax(expected, actual));
    qCDebug(lcScore) << "Score Detail temp:" << hop << "index:" << a << "size:" << actual << "===" << expected;
    // With template A, S (isTerm 1), H, B and path A, H, B, one of two inner nodes matches and the
    // lengths are 3 and 4: 0.7 * 0.5 + 0.3 * 0.75 = 0.575.
    return 0.7f * hop + 0.3f * lengthRatio;
}

// Scores a tested path against each template whose end types fit, in either direction, and stores
// the best one through StoreResult. A single id that is not in the scene drops the whole test.
// firstRun is true for the outer call and false for the reversed repeat, which ends the recursion
// after one step.
void ScoreEngine::ComparePath(const QList<int> &path, bool firstRun)
{
    // The lock stays held through StoreResult, SaveData, WorkDataToJson and the recursive call,
    // some of which take it again on the same thread, so m_engineLock has to be recursive.
    QMutexLocker locker(&m_engineLock);
    QList<DeviceRecord> devices;
    qCDebug(lcScore) << "ComparePath" << RouteText(path);
    for (int id : path) {
        DeviceRecord record;
        if (!SceneDevice(id, record)) {
            qCDebug(lcScore) << "device not in the scene:" << id;
            return;
        }
        devices << record;
    }
    if (devices.isEmpty())
        return;
    const DeviceRecord start = devices.first();
    const DeviceRecord end = devices.last();
    const bool sameType = start.device_type == end.device_type;
    qCDebug(lcScore).noquote() << QStringLiteral("StartDev: %1 (%2) -- EndDev: %3(%4)")
                                      .arg(start.device_name, QString::number(start.id), end.device_name,
                                           QString::number(end.id));
    // This also ends the test for a path of one device, where start and end are the same record.
    if (start.device_SNcode == end.device_SNcode) {
        qCDebug(lcScore) << "Ping Same Device";
        return;
    }
    float best = 0.0f;
    int bestIndex = -1;
    for (int i = 0; i < workItems.size(); ++i) {
        const WorkItem &item = workItems.at(i);
        if (item.nodes.size() < 2) {
            qCDebug(lcScore) << "Config ERROR" << item.id;
            continue;
        }
        const QString first = item.nodes.first().deviceType;
        const QString last = item.nodes.last().deviceType;
        QList<DeviceRecord> oriented = devices;
        // Only the copy used for scoring is turned round; the stored route and devices keep the
        // order in which the path was tested.
        if (first == end.device_type && last == start.device_type) {
            std::reverse(oriented.begin(), oriented.end());
        } else if (!(first == start.device_type && last == end.device_type)) {
            qCDebug(lcScore) << "not Match Config" << item.id;
            continue;
        }
        // A template without inner nodes says nothing about the path.
        if (item.nodes.size() == 2)
            continue;
        const float score = RouteScore(item, oriented);
        // The comparison is strict, so of two templates with equal scores the one earlier in
        // work.json wins.
        if (score > best) {
            best = score;
            bestIndex = i;
            workItems[i].route = path;
        } else {
            qCDebug(lcScore) << "Mathched Less Score" << item.id << score;
        }
        qCDebug(lcScore) << "ScoreMax" << best;
    }
    if (bestIndex < 0) {
        qCDebug(lcScore) << "NOt Find Link";
        return;
    }
    WorkItem &winner = workItems[bestIndex];
    qCDebug(lcScore) << "Add info" << start.device_name << end.device_name << "Match Link" << winner.id;
    winner.score = best;
    winner.date = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd hh:mm:ss"));
    winner.route = path;
    StoreResult(winner, devices);
    // With equal end types the check above fits in both directions but always takes the reversed
    // one, so the other needs its own run. For a path S, H, P, S and the same template, the first
    // run compares S, P, H, S and gets 0.3; the repeat gets 1 and replaces it.
    if (sameType && firstRun) {
        qCDebug(lcScore) << "---------First";
        QList<int> reversed = path;
        std::reverse(reversed.begin(), reversed.end());
        ComparePath(reversed, false);
    }
}

// Keeps one result per template id and owner. If the scored user is the logged-in one, or nobody
// is logged in, the results in memory are updated and saved; otherwise the owner's results are
// read from the database, changed and written back, and workResults stays as it is.
void ScoreEngine::StoreResult(const WorkItem &item, const QList<DeviceRecord> &devices)
{
    // A test belongs to the user of this Tessaran, also while another user's report is open.
    const bool scoredIsLogin = m_loginUser.user_id.isEmpty() || m_loginUser.user_id == user.user_id;
    const QString owner = scoredIsLogin ? user.user_id : m_loginUser.user_id;
    QMap<int, WorkResult> ownerResults = scoredIsLogin ? workResults : ReadResults(owner);
    const auto stored = ownerResults.constFind(item.id);
    // Only a strictly better stored score blocks the update, so repeating a test with the same
    // score refreshes its date and route.
    if (stored != ownerResults.constEnd() && stored->item.score > item.score) {
        qCDebug(lcScore) << "返回不覆盖" << "---------";
        return;
    }
    WorkResult result;
    result.item = item;
    // The template nodes are not part of the saved form, so a result in memory matches one read
    // back by dropping them.
    result.item.nodes.clear();
    result.devices = devices;
    ownerResults.insert(item.id, result);
    // This must come before SaveData, which returns without writing while the flag is false.
    saveEnabled = true;
    if (scoredIsLogin) {
        workResults = ownerResults;
        SaveData();
        return;
    }
    const QString text = QString::fromUtf8(QJsonDocument(ResultsJson(ownerResults)).toJson(QJsonDocument::Indented));
    DataBaseOperation::GetInstance()->SaveWorkData(text, owner, ResultKey);
}

QString ScoreEngine::WorkDataToJson() const
{
    QMutexLocker locker(&m_engineLock);
    return QString::fromUtf8(QJsonDocument(ResultsJson(workResults)).toJson(QJsonDocument::Indented));
}

void ScoreEngine::SaveData()
{
    QMutexLocker locker(&m_engineLock);
    if (!saveEnabled) {
        qCDebug(lcScore) << "NotSave ping ";
        return;
    }
    const QString text = WorkDataToJson();
    qCDebug(lcScore) << "Saving..." << "SaveData " << text;
    DataBaseOperation::GetInstance()->SaveWorkData(text, user.user_id, ResultKey);
    qCDebug(lcScore) << "SaveData Finished";
}

// Results are keyed by template id, so a later entry with the same id replaces an earlier one.
// Reading stops at the first text that is not valid JSON, and what was read before it is kept.
// Both callers here already hold m_engineLock.
QMap<int, WorkResult> ScoreEngine::ReadResults(const QString &userId) const
{
    QMap<int, WorkResult> results;
    const QStringList texts = DataBaseOperation::GetInstance()->GetOrDeleteWorkData(userId, ResultKey, true);
    // Devices are looked up only for the user being scored; for others the results carry just the
    // route ids, which is enough to write them back.
    const bool withDevices = userId == user.user_id;
    for (const QString &text : texts) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            break;
        const QJsonArray array = document.array();
        for (const QJsonValue &value : array) {
            const QJsonObject object = value.toObject();
            WorkResult result;
            result.item.id = object.value(QLatin1String("id")).toInt();
            result.item.score = static_cast<float>(object.value(QLatin1String("score")).toDouble());
            result.item.weight = static_cast<float>(object.value(QLatin1String("weight")).toDouble());
            result.item.date = object.value(QLatin1String("date")).toString();
            const QJsonArray route = object.value(QLatin1String("deviceRouteID")).toArray();
            for (const QJsonValue &id : route) {
                result.item.route << id.toInt();
                if (!withDevices)
                    continue;
                const ScoreEntry entry = FindDevice(QString::number(id.toInt()));
                if (entry.IsInstalled())
                    result.devices << *entry.device;
            }
            results.insert(result.item.id, result);
            qCDebug(lcScore) << "ReadInfo from DataBase" << result.item.id << result.item.date;
        }
    }
    return results;
}

void ScoreEngine::ReadInfo()
{
    QMutexLocker locker(&m_engineLock);
    workResults = ReadResults(user.user_id);
}

// Looks the devices up again from the stored route ids. Ids without an installed device are
// skipped, so devices can be shorter than route and the two must not be paired by index.
void ScoreEngine::RebuildResultDevices()
{
    for (WorkResult &result : workResults) {
        result.devices.clear();
        for (int id : qAsConst(result.item.route)) {
            const ScoreEntry entry = FindDevice(QString::number(id));
            if (entry.IsInstalled())
                result.devices << *entry.device;
        }
    }
}

void ScoreEngine::ClearWorkData()
{
    QMutexLocker locker(&m_engineLock);
    workResults.clear();
}

QString ScoreEngine::LookupText(const QString &serial) const
{
    QMutexLocker locker(&m_engineLock);
    return anchorIds.value(serial, QStringLiteral("100001"));
}

void ScoreEngine::SetAnchor(const QString &serial, const QString &anchor)
{
    QMutexLocker locker(&m_engineLock);
    anchorIds.insert(serial, anchor);
}

// True if the template has at least one inner node and each of its device types occurs in
// m_refTypes. GetTotalScore uses this to leave templates that cannot be tested out of the work
// weight.
bool ScoreEngine::IsRealisable(const WorkItem &item) const
{
    QMutexLocker locker(&m_engineLock);
    if (item.nodes.size() <= 2)
        return false;
    for (const WorkNode &node : item.nodes) {
        if (!m_refTypes.contains(node.deviceType))
            return false;
    }
    return true;
}

// Combines the weighted device average with the weighted work results and returns a value from 0
// to 1. Without any matches the result is 0, even if work results exist.
float ScoreEngine::GetTotalScore()
{
    QMutexLocker locker(&m_engineLock);
    if (matches.isEmpty())
        return 0.0f;
    float weightSum = 0.0f;
    float scoreSum = 0.0f;
    for (auto it = matches.begin(); it != matches.end(); ++it) {
        const QString type = it.key().device->device_type;
        const float weight = GetRule(type, type, DeviceWeightName).weight;
        if (weight <= 0.0f)
            continue;
        // The weight is added before the installed check, so a missing device lowers the average.
        // With weights 2 and 1 and only the first installed at 0.9, the device part is 1.8 / 3 =
        // 0.6.
        weightSum += weight;
        // The copy shares its score record with the entry in matches, so the total that
        // ComputeScore writes is visible there too.
        ScoreEntry installed = it.value();
        if (!installed.IsInstalled())
            continue;
        const float score = installed.ComputeScore();
        scoreSum += score * weight;
        qCDebug(lcScore).noquote() << installed.device->device_name << ": score" << score
                                   << QStringLiteral(" (%1,%2,%3)")
                                          .arg(installed.score->linkRatio)
                                          .arg(installed.score->paramRatio)
                                          .arg(installed.score->sceneMatch)
                                   << "weight" << weight;
    }
    const float devicePart = weightSum != 0.0f ? scoreSum / weightSum : scoreSum;
    float workScore = 0.0f;
    for (const WorkResult &result : qAsConst(workResults)) {
        if (result.item.weight <= 0.0f)
            continue;
        workScore += result.item.score * result.item.weight;
        qCDebug(lcScore) << "workScore" << result.item.id << result.item.score;
    }
    float workWeight = 0.0f;
    // The divisor comes from the templates, not from the results, so a link not yet tested counts
    // as 0. One result of 0.8 with weight 2, out of two realisable templates of weight 2, gives
    // 1.6 / 4 = 0.4.
    for (const WorkItem &item : qAsConst(workItems)) {
        if (item.weight > 0.0f && IsRealisable(item))
            workWeight += item.weight;
    }
    const float workPart = workScore / (workWeight > 0.0f ? workWeight : 1.0f);
    // Each part is capped before weighting, so a surplus in one cannot make up for the other.
    // Parts 0.6 and 0.4 with weights 0.8 and 0.2 give 0.48 + 0.08 = 0.56.
    const float total = qMin(devicePart, 1.0f) * ScoreShares::devicePartWeight
                        + qMin(workPart, 1.0f) * ScoreShares::workPartWeight;
    qCDebug(lcScore) << "device:" << devicePart << " work:" << workPart << ScoreShares::devicePartWeight
                     << ScoreShares::workPartWeight;
    return qBound(0.0f, total, 1.0f);
}

} // namespace tessaran
