#include "tessaran/score/ScoreEntry.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/score/ScoreShares.h"

namespace tessaran {

ScoreEntry ScoreEntry::Placeholder(const QString &deviceName)
{
    ScoreEntry entry;
    entry.device = QSharedPointer<DeviceRecord>::create();
    entry.device->id = 0;
    entry.device->device_name = deviceName;
    entry.score = QSharedPointer<DeviceScore>::create();
    return entry;
}

float ScoreEntry::ComputeScore()
{
    if (!score) {
        score = QSharedPointer<DeviceScore>::create();
        return 0.0f;
    }
    const QString type = device ? device->device_type : QString();
    if (type.contains(PbxTypeKey())) {
        score->linkRatio = 1.0f;
        score->paramRatio = 1.0f;
        score->sceneMatch = 1.0f;
    } else if (IsDeviceKind(type, RowCir)) {
        score->sceneMatch = 1.0f;
    }
    // Link 0.5, param 0.8 and scene 1 with shares 0.2, 0.3 and 0.5 give 0.1 + 0.24 + 0.5 = 0.84.
    score->total = score->linkRatio * ScoreShares::linkShare + score->paramRatio * ScoreShares::paramShare
                   + score->sceneMatch * ScoreShares::deviceShare;
    return score->total;
}

} // namespace tessaran
