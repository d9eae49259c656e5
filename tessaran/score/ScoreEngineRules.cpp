// Rule files: all.json, ScoreRule.json and work.json, and the rule lookup.

#include "tessaran/score/ScoreEngine.h"

#include "tessaran/score/ScoreLog.h"
#include "tessaran/score/ScoreShares.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegExp>

namespace tessaran {

namespace {

// A file that cannot be opened leaves bytes empty, and empty input does not parse, so a false
// parsed covers both a missing file and broken JSON. The returned document is then null and its
// object() is empty, which lets callers read on without a special case.
QJsonDocument ReadJson(const QString &path, QIODevice::OpenMode mode, bool *parsed)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(mode))
        bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    *parsed = error.error == QJsonParseError::NoError;
    return document;
}

// The first key, in key order, that is a valid pattern matching the whole text.
template<typename Map>
typename Map::const_iterator FindByPattern(const Map &map, const QString &text)
{
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QRegExp pattern(it.key(), Qt::CaseSensitive, QRegExp::RegExp);
        if (pattern.isValid() && pattern.exactMatch(text))
            return it;
    }
    return map.constEnd();
}

// A missing name, or a number written as a string such as "5", counts as 0.
float NumberOrZero(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    return value.isDouble() ? static_cast<float>(value.toDouble()) : 0.0f;
}

} // namespace

void ScoreEngine::LoadRules()
{
    QMutexLocker locker(&m_engineLock);
    rules.clear();
    // The cache also holds defaults for keys that had no rule, so it must go together with the
    // rules; otherwise GetRule would keep answering from the previous load.
    m_ruleCache.clear();
    m_categoryWeights.clear();
    m_ruleProblem.clear();
    ScoreShares::Reset();

    const QString allPath = RuleDirectory + QStringLiteral("all.json");
    bool parsed = false;
    const QJsonDocument all = ReadJson(allPath, QIODevice::ReadOnly, &parsed);
    if (!parsed) {
        m_ruleProblem = allPath;
        qCWarning(lcScore) << "rule file unreadable:" << allPath;
    }
    const QJsonObject groups = all.object();
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        RuleGroup &target = rules[group.key()];
        const QJsonObject items = group.value().toObject();
        QStringList listing;
        for (auto item = items.constBegin(); item != items.constEnd(); ++item) {
            const ScoreRuleItem rule = ScoreRuleItem::FromJson(item.value().toObject());
            target.insert(item.key(), rule);
            // Passing all strings to one arg call replaces the markers in a single pass, so a
            // percent sign inside a menu or regular text is not taken for a marker.
            listing << QStringLiteral("%1: [%2,%3,%4,%5]")
                           .arg(rule.menu, QString::number(rule.type), QString::number(rule.weight),
                                rule.regular, QString::number(rule.isShow));
        }
        qCDebug(lcScore).noquote() << group.key() << listing.join(QLatin1Char(' '));
    }

    // An unreadable all.json still takes its shares from ScoreRule.json, so the total
    // keeps its range.
    const QJsonObject weights =
        ReadJson(RuleDirectory + QStringLiteral("ScoreRule.json"), QIODevice::ReadWrite, &parsed).object();
    // The weights are stored in the order of m_categories, and the indexes below depend on it:
    // param, device, link, work. A category missing from the file still appends 0, which keeps
    // later ones in place.
    for (const QString &category : qAsConst(m_categories))
        m_categoryWeights << NumberOrZero(weights, category);
    const float param = m_categoryWeights.value(0);
    const float device = m_categoryWeights.value(1);
    const float link = m_categoryWeights.value(2);
    const float work = m_categoryWeights.value(3);
    const float devicePart = param + device + link;
    // The three shares split the device part among themselves, and work is then set against their
    // sum. Weights 30, 50, 20 and 25 give shares 0.3, 0.5 and 0.2, a work part of 25 / 125 = 0.2
    // and a device part of 0.8.
    ScoreShares::paramShare = devicePart != 0.0f ? param / devicePart : 0.0f;
    ScoreShares::deviceShare = devicePart != 0.0f ? device / devicePart : 0.0f;
    ScoreShares::linkShare = devicePart != 0.0f ? link / devicePart : 0.0f;
    if (work != 0.0f) {
        ScoreShares::workPartWeight = work / (work + devicePart);
        ScoreShares::devicePartWeight = 1.0f - ScoreShares::workPartWeight;
    } else {
        ScoreShares::workPartWeight = 0.0f;
    }
    qCDebug(lcScore) << "Work" << ScoreShares::workPartWeight << " dev" << ScoreShares::devicePartWeight;
}

void ScoreEngine::LoadWorkItems()
{
    QMutexLocker locker(&m_engineLock);
    workItems.clear();
    bool parsed = false;
    const QJsonDocument document =
        ReadJson(RuleDirectory + QStringLiteral("work.json"), QIODevice::ReadOnly, &parsed);
    // The list was cleared above, so a bad file leaves no templates and ComparePath then finds
    // nothing to match.
    if (!parsed || !document.isArray())
        return;
    const QJsonArray items = document.array();
    for (const QJsonValue &value : items) {
        const QJsonObject object = value.toObject();
        WorkItem item;
        item.id = object.value(QLatin1String("id")).toInt();
        item.weight = static_cast<float>(object.value(QLatin1String("weight")).toDouble());
        const QJsonArray nodes = object.value(QLatin1String("data")).toArray();
        for (const QJsonValue &nodeValue : nodes) {
            const QJsonObject nodeObject = nodeValue.toObject();
            WorkNode node;
            node.deviceType = nodeObject.value(QLatin1String("deviceType")).toString();
            node.isTerm = nodeObject.value(QLatin1String("isTerm")).toInt();
            const QJsonArray menus = nodeObject.value(QLatin1String("showMenu")).toArray();
            for (const QJsonValue &menu : menus)
                node.showMenu << menu.toString();
            item.nodes << node;
        }
        workItems << item;
    }
}

// Looks for the group first and then for the item inside that one group, each by literal key
// before pattern. If the chosen group lacks the item, the default rule is returned; other groups
// that would match are not tried.
ScoreRuleItem ScoreEngine::GetRule(const QString &group, const QString &menuPath,
                                   const QString &paramName) const
{
    QMutexLocker locker(&m_engineLock);
    const QString key = menuPath + QLatin1Char('/') + paramName;
    // The line feed keeps the two parts apart: without it, group "ab" with key "c/x" and group "a"
    // with key "bc/x" would share one cache entry.
    const QString cacheKey = group + QLatin1Char('\n') + key;
    const auto cached = m_ruleCache.constFind(cacheKey);
    if (cached != m_ruleCache.constEnd())
        return cached.value();
    ScoreRuleItem rule = ScoreRuleItem::Default();
    auto groupIt = rules.constFind(group);
    if (groupIt == rules.constEnd())
        groupIt = FindByPattern(rules, group);
    if (groupIt != rules.constEnd()) {
        const RuleGroup &items = groupIt.value();
        auto ruleIt = items.constFind(key);
        // The literal lookup has to come first because a key with pattern characters need not
        // match itself: "Port (1)/x" read as a pattern matches "Port 1/x" instead.
        if (ruleIt == items.constEnd())
            ruleIt = FindByPattern(items, key);
        if (ruleIt != items.constEnd())
            rule = ruleIt.value();
    }
    // Defaults are cached as well, since a miss is the costliest case: it has tried every key of a
    // map as a pattern.
    m_ruleCache.insert(cacheKey, rule);
    return rule;
}

// Empty after a load in which all.json parsed; problems with the other two rule files are not
// recorded here.
QString ScoreEngine::RuleFileProblem() const
{
    QMutexLocker locker(&m_engineLock);
    return m_ruleProblem;
}

QList<WorkItem> ScoreEngine::WorkItems() const
{
    QMutexLocker locker(&m_engineLock);
    return workItems;
}

QStringList ScoreEngine::Categories() const
{
    return m_categories;
}

QList<float> ScoreEngine::CategoryWeights() const
{
    QMutexLocker locker(&m_engineLock);
    return m_categoryWeights;
}

} // namespace tessaran
