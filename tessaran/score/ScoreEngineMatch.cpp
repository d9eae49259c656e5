// Matching the installed project against the reference: candidates, parameters, cables.

#include "tessaran/score/ScoreEngine.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/score/ScoreLog.h"
#include "tessaran/score/ScoreShares.h"

#include <QSet>

namespace tessaran {

namespace {

// Above this total weight the parameter ratio is taken as broken rules and counts 0.
constexpr float MaxTotalWeight = 100000.0f;

// The sums of a whole tree are kept on its root and only ever added to by CompareParams. Without
// this reset a reference tried against three candidates would carry the weights of all three
// comparisons.
void ClearSums(ParamNode *root)
{
    if (!root)
        return;
    root->matchedScore = 0.0f;
    root->totalWeight = 0.0f;
}

void CopySums(const ParamNode *from, ParamNode *to)
{
    if (!from || !to)
        return;
    to->matchedScore = from->matchedScore;
    to->totalWeight = from->totalWeight;
}

// How well a candidate fits a reference entry beyond its score: same place, same serial number.
int Affinity(const ScoreEntry &reference, const ScoreEntry &candidate)
{
    // Below the 0 to 3 of a real candidate, so a placeholder loses to any installed device.
    if (!candidate.IsInstalled())
        return -1;
    // The place outweighs the serial number: same place with another serial number gives 2, the
    // same serial number elsewhere gives 1, both give 3.
    return (candidate.sceneKey == reference.sceneKey ? 2 : 0) + (candidate.sNumber == reference.sNumber ? 1 : 0);
}

// The sum of both parts of Affinity; it has to change along with them.
constexpr int HighestAffinity = 3;

} // namespace

// Searches greedily in the order of the map keys: each reference picks the best device that no
// other reference holds. Only after all choices are made does FinishPair score the pairs for good,
// with the place included.
void ScoreEngine::MatchALL()
{
    QMutexLocker locker(&m_engineLock);
    qCDebug(lcScore) << "MatchALL: dev" << matches.size();
    // Replaces the installed entries and resets the matches, so the pool and the list of
    // references must be built after it.
    ReloadInstalled();
    CandidatePool pool;
    for (const QList<ScoreEntry> &entries : qAsConst(installedEntries)) {
        for (const ScoreEntry &entry : entries) {
            // Both indexes refer to positions in pool.entries, which only grows here and is not
            // reordered later, so they stay valid.
            const int index = pool.entries.size();
            pool.entries << entry;
            pool.byType[entry.device->device_type] << index;
            if (!pool.bySerial.contains(entry.sNumber))
                pool.bySerial.insert(entry.sNumber, index);
        }
    }
    if (pool.entries.isEmpty()) {
        emit RunInfo(tr("<font color=#ff0000>用户%1没有可比对的安装设备</font>")
                         .arg(PlainId(user.user_id).toHtmlEscaped()));
    }
    QSet<QString> taken;
    // A copy of the keys, because the loops below write to the map.
    const QList<ScoreEntry> references = matches.keys();
    for (const ScoreEntry &reference : references)
        SearchCandidate(reference, pool, taken);
    // Another search for references still on their placeholder. The taken set carries over, so a
    // device held by another reference is not taken away.
    for (const ScoreEntry &reference : references) {
        if (!matches.value(reference).IsInstalled())
            SearchCandidate(reference, pool, taken);
    }
    for (const ScoreEntry &reference : references) {
        if (matches.value(reference).IsInstalled())
            FinishPair(reference);
    }
    RebuildResultDevices();
    qCDebug(lcScore) << "Size" << workResults.size();
}

// The score at which SearchCandidate stops after trying the twin.
float ScoreEngine::FullDeviceScore()
{
    return ScoreShares::linkShare + ScoreShares::paramShare + ScoreShares::deviceShare;
}

// The share of the weight that was matched: 30 of 40 gives 0.75. No tree, a negative total or one
// above MaxTotalWeight gives 0. The zero total is handled first, which also keeps it out of the
// division.
float ScoreEngine::ParamRatio(const ParamNode *root) const
{
    // A reference device without a weighted parameter has nothing to reproduce, like one
    // without cables.
    if (root && root->totalWeight == 0.0f)
        return 1.0f;
    if (!root || root->totalWeight < 0.0f || root->totalWeight > MaxTotalWeight)
        return 0.0f;
    return qBound(0.0f, root->matchedScore / root->totalWeight, 1.0f);
}

// Scores the candidate even if it is then refused, which leaves the reference's score and root
// sums at the values of the last candidate tried. The best score so far is therefore read from the
// match, and FinishPair scores the chosen pair again.
bool ScoreEngine::TryCandidate(ScoreEntry &current, ScoreEntry &candidate, QSet<QString> &taken)
{
    ScoreEntry match = matches.value(current);
    // With no device matched yet the best is -1, so even a candidate scoring 0 is accepted.
    const float best = match.IsInstalled() ? match.ComputeScore() : -1.0f;
    ScorePair(current, candidate, false, nullptr);
    const float score = current.ComputeScore();
    // Equal scores go to the candidate that stands where the reference device stands (and
    // carries its serial number); otherwise to the later one.
    if (best > score || (best == score && Affinity(current, candidate) < Affinity(current, match)))
        return false;
    CopySums(current.Root(), candidate.Root());
    // Releases the old match so that later references can use it. This comes before the insert
    // below: if both carry the same serial number, it must end up taken.
    taken.remove(match.sNumber);
    matches.insert(current, candidate);
    taken.insert(candidate.sNumber);
    qCDebug(lcScore) << "matched ----" << current.sNumber << "000000" << candidate.sNumber
                     << candidate.ComputeScore();
    return true;
}

void ScoreEngine::SearchCandidate(const ScoreEntry &reference, CandidatePool &pool, QSet<QString> &taken)
{
    // The copy shares its score and tree with the map key, so what ScorePair writes through it
    // reaches the key.
    ScoreEntry current = reference;
    qCDebug(lcScore) << "Matching--------------" << current.sNumber << "  start----------";
    // The device of the same serial number in the same place, scoring all there is to score,
    // cannot be displaced by any other candidate: the search ends with it.
    const int twin = pool.bySerial.value(current.sNumber, -1);
    if (twin >= 0 && !taken.contains(current.sNumber)) {
        ScoreEntry &candidate = pool.entries[twin];
        if (candidate.device->device_type == current.device->device_type
            && Affinity(current, candidate) == HighestAffinity && TryCandidate(current, candidate, taken)
            && current.ComputeScore() >= FullDeviceScore()) {
            return;
        }
    }
    // Goes in pool order, so of equally good candidates the last one stays. A type without
    // installed devices gives an empty list and the placeholder remains.
    for (int index : pool.byType.value(current.device->device_type)) {
        ScoreEntry &candidate = pool.entries[index];
        if (!taken.contains(candidate.sNumber))
            TryCandidate(current, candidate, taken);
    }
}

// Pairs cables greedily in link order and uses each installed cable once. The aligned list gets
// one item per reference cable at the same index: with partners for the first and third of three,
// the count is 2 and the second item is a default ScoreLink.
int ScoreEngine::CountLinkPartners(const ScoreEntry &reference, const ScoreEntry &installed,
                                   QList<ScoreLink> *aligned) const
{
    int count = 0;
    // Cables are told apart by their connection id: parallel cables join the same devices.
    QSet<int> used;
    for (const ScoreLink &link : reference.links) {
        const ScoreLink *partner = nullptr;
        if (installed.IsInstalled()) {
            for (const ScoreLink &candidate : installed.links) {
                if (candidate.connection.id < 0)
                    continue;
                if (!used.contains(candidate.connection.id) && LinkMatch(link, candidate)) {
                    partner = &candidate;
                    break;
                }
            }
        }
        if (partner) {
            ++count;
            used.insert(partner->connection.id);
        }
        if (aligned)
            *aligned << (partner ? *partner : ScoreLink());
    }
    return count;
}

// Works on copies and writes the result back to the map. Unlike the search, it lets the place
// count and collects the aligned cables.
void ScoreEngine::FinishPair(ScoreEntry reference)
{
    ScoreEntry installed = matches.value(reference);
    if (reference.device->id < 0) {
        reference.device->id = DataBaseOperation::GetInstance()->GetUserDeviceId(
            user.user_id, user.user_projectid, reference.device->device_type, reference.sNumber);
    }
    QList<ScoreLink> aligned;
    ScorePair(reference, installed, true, &aligned);
    // From here on, link i of the installed entry belongs to link i of the reference, and
    // installed cables without a counterpart drop out. A reference without cables gives an empty
    // list, and the installed entry then keeps its own links.
    if (!aligned.isEmpty())
        installed.links = aligned;
    // The new score object and links exist only in the local copy until this insert.
    matches.insert(reference, installed);
}

// Both entries need their score objects: the reference's comes from AttachLinks, the installed one
// is created here.
void ScoreEngine::ScorePair(ScoreEntry &reference, ScoreEntry &installed, bool placeCounts,
                            QList<ScoreLink> *aligned) const
{
    ClearSums(reference.Root());
    CompareParams(reference.Root(), installed.Root(), reference, installed);
    // CompareParams also added to the installed root, which was not cleared and may hold sums from
    // earlier trials. The copy replaces them with those of this pair.
    CopySums(reference.Root(), installed.Root());
    // A new object for each scoring, so a copy already stored in the matches keeps its own values
    // when the pool entry is scored again.
    installed.score = QSharedPointer<DeviceScore>::create();
    const float paramRatio = ParamRatio(reference.Root());
    // Devices in different rooms get 1 during the search, where the place only breaks ties, and 0
    // in the final pass.
    const float sceneMatch = !placeCounts || reference.sceneKey == installed.sceneKey ? 1.0f : 0.0f;
    const int partners = CountLinkPartners(reference, installed, aligned);
    // A reference without cables has nothing to connect and counts as full, which also avoids a
    // division by zero. The casts matter: 2 of 3 as integers would give 0.
    const float linkRatio = reference.links.isEmpty()
                                ? 1.0f
                                : static_cast<float>(partners) / static_cast<float>(reference.links.size());
    for (DeviceScore *score : {reference.score.data(), installed.score.data()}) {
        score->paramRatio = paramRatio;
        score->sceneMatch = sceneMatch;
        score->linkRatio = linkRatio;
    }
}

float ScoreEngine::ScoreParam(const ScoreRuleItem &rule, const QString &referenceValue,
                              const QString &installedValue, const ParamNode *installedRoot) const
{
    if (rule.weight <= 0.0f)
        return 0.0f;
    // Type 3 ignores the installed value passed in and looks for the reference value among those
    // the installed tree lists for the rule. With weight 5 and the values 10 and 20, a reference
    // value of 20 scores 5 and one of 30 scores 0.
    if (rule.type == 3) {
        QStringList values;
        if (installedRoot)
            installedRoot->GetValueList(rule.regular, values);
        return values.contains(referenceValue) ? rule.weight : 0.0f;
    }
    if (rule.type > 3)
        return 0.0f;
    return rule.Evaluate(referenceValue, installedValue);
}

// Walks the reference tree recursively, so parameters found only in the installed tree do not
// affect the score. The sums go to the roots of both trees, not to the node being visited.
bool ScoreEngine::CompareParams(ParamNode *referenceNode, ParamNode *installedRoot, const ScoreEntry &reference,
                                const ScoreEntry &installed) const
{
    if (!referenceNode)
        return true;
    const QString type = reference.device->device_type;
    // With type "X1", full path "X1.System" and name "Clock", the lookup path becomes
    // "X1.System.Clock" and the menu path "System/Clock". The first finds the installed value, the
    // second the rule.
    QString lookupPath = referenceNode->fullPath + QLatin1Char('.') + referenceNode->name;
    const int firstDot = lookupPath.indexOf(QLatin1Char('.'));
    lookupPath = type + lookupPath.mid(firstDot);
    QString menuPath = referenceNode->fullPath;
    menuPath.remove(type);
    if (menuPath.startsWith(QLatin1Char('.')))
        menuPath.remove(0, 1);
    menuPath.replace(QLatin1Char('.'), QLatin1Char('/'));
    menuPath = menuPath.isEmpty() ? referenceNode->name : menuPath + QLatin1Char('/') + referenceNode->name;

    ParamNode *referenceRoot = reference.Root();
    ParamNode *installedTree = installed.Root();
    for (auto it = referenceNode->params.constBegin(); it != referenceNode->params.constEnd(); ++it) {
        const ScoreRuleItem rule = GetRule(type, menuPath, it.key());
        if (rule.weight <= 0.0f)
            continue;
        // The weight is added before the value is looked at, so a parameter that the installed
        // device lacks can still lower the ratio.
        if (referenceRoot)
            referenceRoot->totalWeight += rule.weight;
        if (installedTree)
            installedTree->totalWeight += rule.weight;
        const QString installedValue = installedRoot ? installedRoot->GetParam(lookupPath, it.key()) : QString();
        const float score = ScoreParam(rule, it.value(), installedValue, installedTree);
        if (referenceRoot)
            referenceRoot->matchedScore += score;
        if (installedTree)
            installedTree->matchedScore += score;
    }
    for (ParamNode *child : qAsConst(referenceNode->children))
        CompareParams(child, installedRoot, reference, installed);
    return true;
}

QString ScoreEngine::PortMetaKey(const PortMeta *meta)
{
    // The same text as for a meta whose three fields are empty, so the two compare as equal.
    if (!meta)
        return QStringLiteral("..");
    return QStringLiteral("%1.%2.%3").arg(meta->DeviceType, meta->BoardType, meta->PortType);
}

// Compares the kinds of the ports and the line type, not the devices' ids. A cable laid from B to
// A matches a reference from A to B, since direction does not count.
bool ScoreEngine::LinkMatch(const ScoreLink &reference, const ScoreLink &installed)
{
    // A negative id means there is no stored connection; without this test, two such links could
    // match through their equal keys.
    if (reference.connection.id < 0 || installed.connection.id < 0)
        return false;
    const QString referenceStart = PortMetaKey(reference.startMeta.data());
    const QString referenceEnd = PortMetaKey(reference.endMeta.data());
    const QString installedStart = PortMetaKey(installed.startMeta.data());
    const QString installedEnd = PortMetaKey(installed.endMeta.data());
    const bool straight = referenceStart == installedStart && referenceEnd == installedEnd;
    const bool crossed = referenceStart == installedEnd && referenceEnd == installedStart;
    return reference.connection.line_type == installed.connection.line_type && (straight || crossed);
}

} // namespace tessaran
