#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/scene/PathSource.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

namespace tessaran {

// The scene's depth-first path search, handing out its paths one at a time.
//
// It finds the paths of the plain search in the same order, but does not walk where that
// cannot matter: before stepping onto a device it asks whether a wanted arrival (in
// FirstArrivals mode: one not reached yet) can still be reached from there, by a
// breadth-first walk that follows what the search itself may follow (off the path, and a
// device's cables only up to its first cable to a device on the path) and errs only
// towards walking too much. A FirstArrivals search ends when every wanted arrival the start
// can reach has been reached.
class PathSearch : public PathSource
{
public:
    // Devices stepped onto plus devices looked at by the reachability walks.
    static constexpr qint64 StepLimit = 10000000;

    PathSearch(const QList<ConnectionRecord> &cables, const QList<DeviceRecord> &devices,
               const PathRequest &request);

    bool Next(QList<int> &path) override;
    QList<int> LastPath(const PathRequest::Wanted &filter) override;
    bool LimitReached() const override;

private:
    struct Frame
    {
        int node;
        QVector<int> children;
        int next;
    };

    int NodeOf(int deviceId);
    bool IsWanted(const PathRequest::Wanted &filter, int from, int node) const;
    bool Reached(int from, int node) const;
    void MarkReached(int from, int node);
    QVector<int> Children(int node, int parent);
    bool Step();
    // Whether a wanted arrival (unreached ones only when `fresh`) can follow stepping from
    // `from` onto `node`; counts every device it looks at as a step.
    bool CanReachWanted(int from, int node, const PathRequest::Wanted &filter, bool fresh);
    int CountReachableWanted();
    void PushNode(int from, int node);
    void PopNode();
    QList<int> CurrentPath(int node) const;
    bool LastFrom(int node, int parent, const PathRequest::Wanted &filter, QList<int> &path);

    PathRequest request;
    QVector<int> ids;
    QHash<int, int> nodeOf;
    QVector<QVector<int>> cablesOf;
    QVector<bool> target;
    QVector<int> onStack;
    QVector<int> pathNodes;
    QVector<Frame> frames;
    QVector<int> seenStamp;
    int stamp = 0;
    QVector<int> queue;
    QSet<int> reachedDevices;
    QSet<qint64> reachedCables;
    int wantedLeft = -1;
    qint64 steps = 0;
    bool limitReached = false;
};

} // namespace tessaran
