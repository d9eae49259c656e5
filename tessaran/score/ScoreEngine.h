#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/data/UserInfo.h"
#include "tessaran/score/ScoreEntry.h"
#include "tessaran/score/ScoreLink.h"
#include "tessaran/score/ScoreRuleItem.h"
#include "tessaran/score/WorkItem.h"
#include "tessaran/score/WorkResult.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tessaran {

class ParamNode;

// Scores a user's project against the reference project: devices matched by location,
// type and serial number, their parameters by the rules of all.json, their cables and
// placement, and the successful connectivity tests by the templates of work.json.
//
// The GUI thread and the report thread share the engine; every operation takes Lock(),
// and a caller that reads the model (Matches, WorkResults) holds it for as long.
class ScoreEngine : public QObject
{
    Q_OBJECT

public:
    using EntryMap = QMap<QString, QList<ScoreEntry>>;
    using RuleGroup = QMap<QString, ScoreRuleItem>;

    static const QString RuleDirectory;
    static const QString ResultKey;
    static const QString DeviceWeightName;

    static ScoreEngine *GetInstance();

    // Reads the rule files of the working directory's rule folder.
    explicit ScoreEngine(QObject *parent = nullptr);
    ~ScoreEngine() override;

    // Rule files
    void LoadRules();
    void LoadWorkItems();
    ScoreRuleItem GetRule(const QString &group, const QString &menuPath, const QString &paramName) const;
    // Empty when all.json was read; otherwise why the rules could not be read.
    QString RuleFileProblem() const;
    QList<WorkItem> WorkItems() const;
    QStringList Categories() const;
    QList<float> CategoryWeights() const;

    // Project model
    bool Init(const QString &refUserId, const UserInfo_t &scoredUser);
    void ReloadInstalled();
    EntryMap BuildSceneDevices(const QStringList &metaTexts, const QList<DeviceRecord> &records) const;
    QList<ScoreLink> BuildLinks(const QList<ConnectionRecord> &connections) const;
    void AttachLinks();
    ScoreEntry FindDevice(const QString &idOrSerial) const;
    static QString LocationKey(const QString &building, const QString &firstRoom, const QString &secondRoom);
    static QSharedPointer<PortMeta> NewPortMeta(const QString &text);

    // Matching
    void MatchALL();
    bool CompareParams(ParamNode *referenceNode, ParamNode *installedRoot, const ScoreEntry &reference,
                       const ScoreEntry &installed) const;
    // Score of one parameter as the matching gives it (type 3 reads the installed tree).
    float ScoreParam(const ScoreRuleItem &rule, const QString &referenceValue, const QString &installedValue,
                     const ParamNode *installedRoot) const;
    static bool LinkMatch(const ScoreLink &reference, const ScoreLink &installed);
    static QString PortMetaKey(const PortMeta *meta);

    // Total score and connectivity tests
    void ComparePath(const QList<int> &path, bool firstRun);
    float GetTotalScore();
    // True when the reference project holds a device of every type of the template's chain
    // and the chain has inner nodes: only such templates count in the test part.
    bool IsRealisable(const WorkItem &item) const;
    QString WorkDataToJson() const;
    void SaveData();
    void ReadInfo();
    void ClearWorkData();
    QString LookupText(const QString &serial) const;
    void SetAnchor(const QString &serial, const QString &anchor);

    // Where the path devices of connectivity tests are looked up.
    void SetScene(GraphicsScene *scene);
    // The scored user before any Init.
    void SetUser(const UserInfo_t &scoredUser);
    // The user of this Tessaran: connectivity tests are stored under this user.
    void SetLoginUser(const UserInfo_t &loginUser);

    UserInfo_t User() const;
    QString RefUserId() const;
    QMap<ScoreEntry, ScoreEntry> Matches() const;
    QMap<int, WorkResult> WorkResults() const;
    EntryMap RefEntries() const;
    EntryMap InstalledEntries() const;
    QRecursiveMutex &Lock() const;

signals:
    // A line for the run-information pane (already HTML).
    void RunInfo(const QString &text);

private:
    struct RouteMatch
    {
        float score = 0.0f;
        int extra = 0;
    };

    void LoadReference(const QString &refUserId, const QString &projectId);
    void FillPlaceholderMatches();
    // The installed entries of a matching run, with their indexes by device type (in pool
    // order) and by serial number (the first entry of each).
    struct CandidatePool
    {
        QList<ScoreEntry> entries;
        QHash<QString, QList<int>> byType;
        QHash<QString, int> bySerial;
    };

    void SearchCandidate(const ScoreEntry &reference, CandidatePool &pool, QSet<QString> &taken);
    // Makes the candidate the reference's match when it scores at least as well; true if so.
    bool TryCandidate(ScoreEntry &current, ScoreEntry &candidate, QSet<QString> &taken);
    static float FullDeviceScore();
    void FinishPair(ScoreEntry reference);
    float ParamRatio(const ParamNode *root) const;
    // Sub-scores of a pair; the place counts only in the final pass, which also aligns the links.
    void ScorePair(ScoreEntry &reference, ScoreEntry &installed, bool placeCounts, QList<ScoreLink> *aligned) const;
    int CountLinkPartners(const ScoreEntry &reference, const ScoreEntry &installed,
                          QList<ScoreLink> *aligned) const;
    void RebuildResultDevices();
    bool SceneDevice(int id, DeviceRecord &record) const;
    float RouteScore(const WorkItem &item, const QList<DeviceRecord> &path) const;
    QMap<int, WorkResult> ReadResults(const QString &userId) const;
    void StoreResult(const WorkItem &item, const QList<DeviceRecord> &devices);
    QString PlainId(const QString &storedId) const;

    UserInfo_t user;
    UserInfo_t m_loginUser;
    EntryMap refEntries;
    EntryMap installedEntries;
    QList<ConnectionRecord> m_refConnections;
    QList<ConnectionRecord> m_installedConnections;
    QList<ScoreLink> refLinks;
    QList<ScoreLink> installedLinks;
    QList<DeviceRecord> refDevices;
    QSet<QString> m_refTypes;
    QMap<ScoreEntry, ScoreEntry> matches;
    QStringList m_typeKeys;
    QMap<QString, RuleGroup> rules;
    // Lookups already answered, by group, "\n" and rule key.
    mutable QHash<QString, ScoreRuleItem> m_ruleCache;
    QString refUserId;
    QString refProjectId;
    bool m_refLoaded = false;
    QStringList m_categories;
    QList<float> m_categoryWeights;
    QList<WorkItem> workItems;
    QMap<int, WorkResult> workResults;
    QMap<QString, QString> anchorIds;
    bool saveEnabled = false;
    QString m_ruleProblem;
    QPointer<GraphicsScene> scene;
    mutable QRecursiveMutex m_engineLock;
};

} // namespace tessaran
