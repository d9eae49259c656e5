#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/scene/PathSource.h"

#include <QList>

namespace tessaran {

// The plain recursive path search, step by step as the scene's search is described: every
// path collected first, no pruning and no bound. It ignores what a request wants and hands
// out every found path, so a consumer fed from it sees the whole list in its order.
class ReferencePathSource : public PathSource
{
public:
    ReferencePathSource(const QList<ConnectionRecord> &cables, const QList<DeviceRecord> &devices,
                        const PathRequest &request);

    bool Next(QList<int> &path) override;
    QList<int> LastPath(const PathRequest::Wanted &filter) override;
    bool LimitReached() const override;

    const QList<QList<int>> &Paths() const;

private:
    void FindPaths(int deviceId);

    QList<ConnectionRecord> cables;
    QList<DeviceRecord> devices;
    QString typeKey;
    int previousDeviceId = 0;
    QList<int> pathStack;
    QList<QList<int>> foundPaths;
    int next = 0;
};

} // namespace tessaran
