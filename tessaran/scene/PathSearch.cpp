#include "tessaran/scene/PathSearch.h"

namespace tessaran {

namespace {

qint64 ArrivalKey(int from, int node)
{
    return (qint64(from) << 32) | quint32(node);
}

} // namespace

PathSearch::PathSearch(const QList<ConnectionRecord> &cables, const QList<DeviceRecord> &devices,
                       const PathRequest &pathRequest)
    : request(pathRequest)
{
    for (const ConnectionRecord &cable : cables) {
        const int a = NodeOf(cable.start_device_id);
        const int b = NodeOf(cable.end_device_id);
        cablesOf[a].append(b);
        if (a != b)
            cablesOf[b].append(a);
    }
    QHash<int, QString> types;
    for (const DeviceRecord &device : devices) {
        NodeOf(device.id);
        types.insert(device.id, device.device_type);
    }
    for (int id : qAsConst(request.stack))
        NodeOf(id);
    for (int node = 0; node < ids.size(); ++node)
        target[node] = types.value(ids.at(node)).contains(request.typeKey);
    if (request.stack.isEmpty())
        return;
    for (int id : qAsConst(request.stack)) {
        pathNodes.append(nodeOf.value(id));
        ++onStack[pathNodes.last()];
    }
    const int top = pathNodes.last();
    const int parent = nodeOf.value(request.previous, -1);
    frames.append({top, Children(top, parent), 0});
    if (request.mode == PathRequest::FirstArrivals)
        wantedLeft = CountReachableWanted();
}

int PathSearch::NodeOf(int deviceId)
{
    const auto found = nodeOf.constFind(deviceId);
    if (found != nodeOf.constEnd())
        return found.value();
    const int node = ids.size();
    nodeOf.insert(deviceId, node);
    ids.append(deviceId);
    cablesOf.append(QVector<int>());
    target.append(false);
    onStack.append(0);
    seenStamp.append(0);
    return node;
}

bool PathSearch::IsWanted(const PathRequest::Wanted &filter, int from, int node) const
{
    return !filter || filter(ids.at(from), ids.at(node));
}

bool PathSearch::Reached(int from, int node) const
{
    if (request.arrival == PathRequest::ByCable)
        return reachedCables.contains(ArrivalKey(from, node));
    return reachedDevices.contains(node);
}

void PathSearch::MarkReached(int from, int node)
{
    if (request.arrival == PathRequest::ByCable)
        reachedCables.insert(ArrivalKey(from, node));
    else
        reachedDevices.insert(node);
}

// The devices the search may step onto from `node`: its cables in order, those back to the
// parent skipped, up to the first cable to a device on the path; a device cabled twice
// counts once, as the second walk would only find the first one's paths again.
QVector<int> PathSearch::Children(int node, int parent)
{
    QVector<int> children;
    ++stamp;
    for (int other : qAsConst(cablesOf[node])) {
        if (other == parent)
            continue;
        if (onStack.at(other) > 0)
            break;
        if (seenStamp.at(other) == stamp)
            continue;
        seenStamp[other] = stamp;
        children.append(other);
    }
    return children;
}

bool PathSearch::Step()
{
    if (++steps > StepLimit)
        limitReached = true;
    return !limitReached;
}

// Breadth-first from `node` as entered from `from`. Below `node` it neither skips the cable
// back to a device's parent nor cuts at devices put on the path below `node`, so it finds a
// superset of what the depth-first search can reach; cables back to `node` are skipped, as
// the search either skips them (the parent) or cuts there.
bool PathSearch::CanReachWanted(int from, int node, const PathRequest::Wanted &filter, bool fresh)
{
    ++stamp;
    queue.clear();
    queue.append(node);
    seenStamp[node] = stamp;
    for (int head = 0; head < queue.size(); ++head) {
        const int current = queue.at(head);
        if (!Step())
            return false;
        for (int other : qAsConst(cablesOf[current])) {
            if (current == node ? other == from : other == node)
                continue;
            if (onStack.at(other) > 0 || other == current)
                break;
            if (target.at(other) && IsWanted(filter, current, other) && !(fresh && Reached(current, other)))
                return true;
            if (seenStamp.at(other) == stamp)
                continue;
            seenStamp[other] = stamp;
            queue.append(other);
        }
    }
    return false;
}

int PathSearch::CountReachableWanted()
{
    const int start = pathNodes.last();
    const int from = nodeOf.value(request.previous, -1);
    QSet<qint64> arrivals;
    ++stamp;
    queue.clear();
    queue.append(start);
    seenStamp[start] = stamp;
    for (int head = 0; head < queue.size(); ++head) {
        const int current = queue.at(head);
        if (!Step())
            return -1;
        for (int other : qAsConst(cablesOf[current])) {
            if (current == start ? other == from : other == start)
                continue;
            if ((onStack.at(other) > 0 && other != start) || other == current)
                break;
            if (target.at(other) && IsWanted(request.wanted, current, other))
                arrivals.insert(request.arrival == PathRequest::ByCable ? ArrivalKey(current, other) : other);
            if (seenStamp.at(other) == stamp)
                continue;
            seenStamp[other] = stamp;
            queue.append(other);
        }
    }
    return arrivals.size();
}

void PathSearch::PushNode(int from, int node)
{
    ++onStack[node];
    pathNodes.append(node);
    frames.append({node, Children(node, from), 0});
}

void PathSearch::PopNode()
{
    --onStack[pathNodes.takeLast()];
}

QList<int> PathSearch::CurrentPath(int node) const
{
    QList<int> path;
    path.reserve(pathNodes.size() + 1);
    for (int onPath : pathNodes)
        path.append(ids.at(onPath));
    path.append(ids.at(node));
    return path;
}

bool PathSearch::Next(QList<int> &path)
{
    const bool firstArrivals = request.mode == PathRequest::FirstArrivals;
    while (!frames.isEmpty()) {
        if (limitReached || (firstArrivals && wantedLeft == 0)) {
            while (!frames.isEmpty()) {
                frames.removeLast();
                PopNode();
            }
            return false;
        }
        Frame &frame = frames.last();
        if (frame.next >= frame.children.size()) {
            frames.removeLast();
            PopNode();
            continue;
        }
        const int from = frame.node;
        const int node = frame.children.at(frame.next++);
        bool found = false;
        if (target.at(node) && IsWanted(request.wanted, from, node)) {
            found = !firstArrivals || !Reached(from, node);
            if (found && firstArrivals) {
                MarkReached(from, node);
                --wantedLeft;
            }
        }
        if (found)
            path = CurrentPath(node);
        if (CanReachWanted(from, node, request.wanted, firstArrivals) && Step())
            PushNode(from, node);
        if (found)
            return true;
    }
    return false;
}

// The last found path is the first one of the search walked backwards: the last cable
// first, and a device's own path after every path below it.
bool PathSearch::LastFrom(int node, int parent, const PathRequest::Wanted &filter, QList<int> &path)
{
    const QVector<int> children = Children(node, parent);
    for (int k = children.size() - 1; k >= 0 && !limitReached; --k) {
        const int child = children.at(k);
        if (CanReachWanted(node, child, filter, false) && Step()) {
            ++onStack[child];
            pathNodes.append(child);
            const bool found = LastFrom(child, node, filter, path);
            PopNode();
            if (found)
                return true;
        }
        if (target.at(child) && IsWanted(filter, node, child)) {
            path = CurrentPath(child);
            return true;
        }
    }
    return false;
}

QList<int> PathSearch::LastPath(const PathRequest::Wanted &filter)
{
    if (request.stack.isEmpty())
        return {};
    const QVector<int> savedStack = onStack;
    const QVector<int> savedPath = pathNodes;
    onStack.fill(0);
    pathNodes.clear();
    for (int id : qAsConst(request.stack)) {
        pathNodes.append(nodeOf.value(id));
        ++onStack[pathNodes.last()];
    }
    QList<int> path;
    if (!LastFrom(pathNodes.last(), nodeOf.value(request.previous, -1), filter, path) || limitReached)
        path.clear();
    onStack = savedStack;
    pathNodes = savedPath;
    return path;
}

bool PathSearch::LimitReached() const
{
    return limitReached;
}

} // namespace tessaran
