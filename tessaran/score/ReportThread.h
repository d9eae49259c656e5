#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/data/UserInfo.h"
#include "tessaran/model/DeviceRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

namespace tessaran {

class ParamNode;
class ScoreEngine;
class ScoreEntry;
struct ScoreLink;

// Writes the experiment report of the engine's scored user: matches the user's project
// against the reference, builds the HTML page and writes it to "./Resource/index.html".
// One object runs once; the creator reads the page and the scored user after finished().
class ReportThread : public QThread
{
    Q_OBJECT

public:
    static const QString ReportFile;
    static constexpr int FirstElementId = 910000;

    ReportThread(const QString &refUserId, const QString &refProjectId);
    ~ReportThread() override;

    void SetTitles(const QString &installedDevices, const QString &installedLinks, const QString &refDevices,
                   const QString &refLinks, const QString &installSection, const QString &standardSection);
    void SetEngine(ScoreEngine *engine, bool showDetail);

    // The page of the last run.
    QString Html() const;
    // The stored id of the user the run scored.
    QString ScoredUserId() const;

    // Page builders (the lists and the engine must be ready).
    QString BuildHtml();
    QString BuildHead() const;
    QString BuildUserSection();
    QString BuildInstallSection() const;
    QString BuildStandardSection() const;
    QString BuildScoreSection();
    QString GenerateLinkDetail() const;
    QString BuildDeviceAppendix();
    // Per template of the test part: its chain, weight and whether a stored test passed it.
    QString BuildTestAppendix() const;
    QString BuildDeviceDetail(const QString &row, const ScoreEntry &reference, const ScoreEntry &installed);
    QString BuildParamTree(const ParamNode *node, const ScoreEntry &reference, const ScoreEntry &installed);
    QString BuildLinkTable(const ScoreEntry &reference, const ScoreEntry &installed) const;
    static QString LinkDescription(const ScoreLink &link);
    static QString DisplayType(const QString &deviceType);

    void LoadData();

protected:
    void run() override;

private:
    QString BuildSection(const QString &sectionTitle, const QString &deviceTitle, const QList<DeviceRecord> &devices,
                         const QString &linkTitle, const QList<ConnectionRecord> &links) const;
    QString ScoreText();
    bool WritePage() const;

    QString refUserId;
    QString refProjectId;
    QStringList titles;
    int elementCounter = FirstElementId;
    bool showDetail = false;
    UserInfo_t user;
    QList<DeviceRecord> refDevices;
    QList<DeviceRecord> installedDevices;
    QList<ConnectionRecord> refLinks;
    QList<ConnectionRecord> installedLinks;
    ScoreEngine *engine = nullptr;
    QString html;
};

} // namespace tessaran
