#pragma once

#include "tessaran/model/DeviceRecord.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/score/DeviceScore.h"
#include "tessaran/score/ScoreLink.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace tessaran {

// One device of the reference or the installed project. Copies share the device record,
// its parameter tree and the score record. Entries are equal (and ordered) by serial number.
class ScoreEntry
{
public:
    // An entry without serial number standing for "no device": a record with id 0 and the
    // given name, no tree, a zero score.
    static ScoreEntry Placeholder(const QString &deviceName);

    bool operator<(const ScoreEntry &other) const { return sNumber < other.sNumber; }
    bool operator==(const ScoreEntry &other) const { return sNumber == other.sNumber; }

    bool IsInstalled() const { return !sNumber.isEmpty(); }
    ParamNode *Root() const { return device ? device->paramRoot : nullptr; }

    // The device score from the sub-scores and the shares, stored into the score record;
    // 0 (and a new zero record) when the entry has none yet.
    float ComputeScore();

    QSharedPointer<DeviceRecord> device;
    // Owns device->paramRoot.
    QSharedPointer<ParamNode> tree;
    QString locationKey;
    QString sNumber;
    QString parentSN;
    QString sceneKey;
    QList<ScoreLink> links;
    QSharedPointer<DeviceScore> score;
};

} // namespace tessaran
