/*
 * Enumerates device paths through a cable graph depth-first, one path per call. The constructor
 * maps device ids to dense node indices and opens the first frame from the request's stack; Next
 * then works an explicit frame stack, while LastPath walks the same graph backwards by recursion.
 * Both ask a breadth-first look-ahead before descending. The walks share the stamp array, the
 * queue and the step count, so reaching the limit in one also ends the other.
 */
#include "tessaran/scene/PathSearch.h"

namespace tessaran {

namespace {

// Packs an ordered pair of nodes, the one stepped from in the upper 32 bits, so that 1 to 2 and 2
// to 1 stay distinct: (1, 2) gives 4294967298.
qint64 ArrivalKey(int from, int node)
{
    return (qint64(from) << 32) | quint32(node);
}

} // namespace

PathSearch::PathSearch(const QList<ConnectionRecord> &cables, const QList<DeviceRecord> &devices,
                       const PathRequest &pathRequest)
    : m_request(pathRequest)
{
    for (const ConnectionRecord &cable : cables) {
        const int a = NodeOf(cable.start_device_id);
        const int b = NodeOf(cable.end_device_id);
        m_cablesOf[a].append(b);
        // A cable from a device to itself is listed once.
        if (a != b)
            m_cablesOf[b].append(a);
    }
    QHash<int, QString> types;
    for (const DeviceRecord &device : devices) {
        NodeOf(device.id);
        types.insert(device.id, device.device_type);
    }
    // Stack ids that no cable or device names get a node too; otherwise the value() lookups below
    // would fall back to 0, which is a real node.
    for (int id : qAsConst(m_request.stack))
        NodeOf(id);
    for (int node = 0; node < m_ids.size(); ++node)
        m_target[node] = types.value(m_ids.at(node)).contains(m_request.typeKey);
    // Without a start device no frame exists, so Next reports the end at once.
    if (m_request.stack.isEmpty())
        return;
    for (int id : qAsConst(m_request.stack)) {
        m_pathNodes.append(m_nodeOf.value(id));
        // A count rather than a flag: a device that stands twice in the stack stays on the path
        // when one of its entries is popped.
        ++m_onStack[m_pathNodes.last()];
    }
    const int top = m_pathNodes.last();
    // -1 equals no node, so an unknown previous device skips no cable.
    const int parent = m_nodeOf.value(m_request.previous, -1);
    m_frames.append({top, Children(top, parent), 0});
    if (m_request.mode == PathRequest::FirstArrivals)
        m_wantedLeft = CountReachableWanted();
}

// Hands out the next free index for a new id and grows the per-node arrays together, so that one
// index is valid in each of them.
int PathSearch::NodeOf(int deviceId)
{
    const auto found = m_nodeOf.constFind(deviceId);
    if (found != m_nodeOf.constEnd())
        return found.value();
    const int node = m_ids.size();
    m_nodeOf.insert(deviceId, node);
    m_ids.append(deviceId);
    m_cablesOf.append(QVector<int>());
    m_target.append(false);
    m_onStack.append(0);
    m_seenStamp.append(0);
    return node;
}

bool PathSearch::IsWanted(const PathRequest::Wanted &filter, int from, int node) const
{
    return !filter || filter(m_ids.at(from), m_ids.at(node));
}

bool PathSearch::Reached(int from, int node) const
{
    if (m_request.arrival == PathRequest::ByCable)
        return m_reachedCables.contains(ArrivalKey(from, node));
    return m_reachedDevices.contains(node);
}

void PathSearch::MarkReached(int from, int node)
{
    if (m_request.arrival == PathRequest::ByCable)
        m_reachedCables.insert(ArrivalKey(from, node));
    else
        m_reachedDevices.insert(node);
}

// The devices the search may step onto from `node`: its cables in order, those back to the
// parent skipped, up to the first cable to a device on the path; a device cabled twice
// counts once, as the second walk would only find the first one's paths again.
QVector<int> PathSearch::Children(int node, int parent)
{
    QVector<int> children;
    // A new stamp invalidates the old marks without clearing the array.
    ++m_stamp;
    for (int other : qAsConst(m_cablesOf[node])) {
        // Tested before the path check, because the parent is normally on the path itself and
        // would end the list. With cables p, x, q, y, parent p and q on the path, only x is
        // returned.
        if (other == parent)
            continue;
        if (m_onStack.at(other) > 0)
            break;
        if (m_seenStamp.at(other) == m_stamp)
            continue;
        m_seenStamp[other] = m_stamp;
        children.append(other);
    }
    return children;
}

bool PathSearch::Step()
{
    // The flag is never reset: call 10000001 sets it, and from then on each call returns false.
    if (++m_steps > StepLimit)
        m_limitReached = true;
    return !m_limitReached;
}

// Breadth-first from `node` as entered from `from`. Below `node` it neither skips the cable
// back to a device's parent nor cuts at devices put on the path below `node`, so it finds a
// superset of what the depth-first search can reach; cables back to `node` are skipped, as
// the search either skips them (the parent) or cuts there.
bool PathSearch::CanReachWanted(int from, int node, const PathRequest::Wanted &filter, bool fresh)
{
    ++m_stamp;
    m_queue.clear();
    m_queue.append(node);
    m_seenStamp[node] = m_stamp;
    for (int head = 0; head < m_queue.size(); ++head) {
        const int current = m_queue.at(head);
        if (!Step())
            return false;
        for (int other : qAsConst(m_cablesOf[current])) {
            if (current == node ? other == from : other == node)
                continue;
            // A device's cable to itself ends its list here as well, since the search has the
            // device on the path by the time it reads its cables.
            if (m_onStack.at(other) > 0 || other == current)
                break;
            // Checked before the seen mark, because filter and cable arrivals depend on the device
            // stepped from: a device already seen through one neighbour can still be a wanted
            // arrival through another.
            if (m_target.at(other) && IsWanted(filter, current, other) && !(fresh && Reached(current, other)))
                return true;
            if (m_seenStamp.at(other) == m_stamp)
                continue;
            m_seenStamp[other] = m_stamp;
            m_queue.append(other);
        }
    }
    return false;
}

// Counts distinct arrivals with the same kind of walk, or returns -1 at the step limit. As the
// walk covers a superset, the count can be too high but not too low; too high only makes Next
// search until its frames run out.
int PathSearch::CountReachableWanted()
{
    const int start = m_pathNodes.last();
    const int from = m_nodeOf.value(m_request.previous, -1);
    QSet<qint64> arrivals;
    ++m_stamp;
    m_queue.clear();
    m_queue.append(start);
    m_seenStamp[start] = m_stamp;
    for (int head = 0; head < m_queue.size(); ++head) {
        const int current = m_queue.at(head);
        if (!Step())
            return -1;
        for (int other : qAsConst(m_cablesOf[current])) {
            if (current == start ? other == from : other == start)
                continue;
            if ((m_onStack.at(other) > 0 && other != start) || other == current)
                break;
            if (m_target.at(other) && IsWanted(m_request.wanted, current, other))
                arrivals.insert(m_request.arrival == PathRequest::ByCable ? ArrivalKey(current, other) : other);
            if (m_seenStamp.at(other) == m_stamp)
                continue;
            m_seenStamp[other] = m_stamp;
            m_queue.append(other);
        }
    }
    return arrivals.size();
}

void PathSearch::PushNode(int from, int node)
{
    ++m_onStack[node];
    m_pathNodes.append(node);
    // The node is already marked as on the path, so Children stops at a cable from the node to
    // itself.
    m_frames.append({node, Children(node, from), 0});
}

// Leaves m_frames alone, as LastFrom puts nodes on the path without frames; Next removes the frame
// itself.
void PathSearch::PopNode()
{
    --m_onStack[m_pathNodes.takeLast()];
}

QList<int> PathSearch::CurrentPath(int node) const
{
    QList<int> path;
    path.reserve(m_pathNodes.size() + 1);
    for (int onPath : m_pathNodes)
        path.append(m_ids.at(onPath));
    path.append(m_ids.at(node));
    return path;
}

bool PathSearch::Next(QList<int> &path)
{
    const bool firstArrivals = m_request.mode == PathRequest::FirstArrivals;
    while (!m_frames.isEmpty()) {
        if (m_limitReached || (firstArrivals && m_wantedLeft == 0)) {
            // Unwinds everything, so later calls return false straight away.
            while (!m_frames.isEmpty()) {
                m_frames.removeLast();
                PopNode();
            }
            return false;
        }
        Frame &frame = m_frames.last();
        if (frame.next >= frame.children.size()) {
            m_frames.removeLast();
            PopNode();
            continue;
        }
        const int from = frame.node;
        // Both values are copied out and the frame advanced before PushNode, whose append may move
        // the frames and leave the reference dangling.
        const int node = frame.children.at(frame.next++);
        bool found = false;
        if (m_target.at(node) && IsWanted(m_request.wanted, from, node)) {
            found = !firstArrivals || !Reached(from, node);
            if (found && firstArrivals) {
                MarkReached(from, node);
                --m_wantedLeft;
            }
        }
        // Taken before the push, or the device would appear twice at the end of the path.
        if (found)
            path = CurrentPath(node);
        // Runs after MarkReached, so the arrival just found no longer justifies a descent. The
        // push happens before returning, which lets the next call continue below the found device.
        if (CanReachWanted(from, node, m_request.wanted, firstArrivals) && Step())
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
    for (int k = children.size() - 1; k >= 0 && !m_limitReached; --k) {
        const int child = children.at(k);
        if (CanReachWanted(node, child, filter, false) && Step()) {
            ++m_onStack[child];
            m_pathNodes.append(child);
            const bool found = LastFrom(child, node, filter, path);
            PopNode();
            if (found)
                return true;
        }
        if (m_target.at(child) && IsWanted(filter, node, child)) {
            path = CurrentPath(child);
            return true;
        }
    }
    return false;
}

QList<int> PathSearch::LastPath(const PathRequest::Wanted &filter)
{
    if (m_request.stack.isEmpty())
        return {};
    // Next may be halfway through its search, so its path is set aside and put back afterwards;
    // its frames are not touched.
    const QVector<int> savedStack = m_onStack;
    const QVector<int> savedPath = m_pathNodes;
    m_onStack.fill(0);
    m_pathNodes.clear();
    for (int id : qAsConst(m_request.stack)) {
        m_pathNodes.append(m_nodeOf.value(id));
        ++m_onStack[m_pathNodes.last()];
    }
    QList<int> path;
    // After the limit a found path is dropped too, because a look-ahead that was cut short may
    // have hidden a later one.
    if (!LastFrom(m_pathNodes.last(), m_nodeOf.value(m_request.previous, -1), filter, path) || m_limitReached)
        path.clear();
    m_onStack = savedStack;
    m_pathNodes = savedPath;
    return path;
}

bool PathSearch::LimitReached() const
{
    return m_limitReached;
}

} // namespace tessaran
