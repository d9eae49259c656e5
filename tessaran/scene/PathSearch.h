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
               const PathRequest &m_request);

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

    PathRequest m_request;
    QVector<int> m_ids;
    QHash<int, int> m_nodeOf;
    QVector<QVector<int>> m_cablesOf;
    QVector<bool> m_target;
    QVector<int> m_onStack;
    QVector<int> m_pathNodes;
    QVector<Frame> m_frames;
    QVector<int> m_seenStamp;
    int m_stamp = 0;
    QVector<int> m_queue;
    QSet<int> m_reachedDevices;
    QSet<qint64> m_reachedCables;
    int m_wantedLeft = -1;
    qint64 m_steps = 0;
    bool m_limitReached = false;
};

} // namespace tessaran
