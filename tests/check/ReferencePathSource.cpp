/*
 * Collects paths between devices by a depth-first walk over the cables and hands them out one by
 * one. The constructor copies its input and runs the whole search, so Next, LastPath and Paths
 * just read the finished foundPaths. The recursion shares pathStack and previousDeviceId; a
 * FindPaths call expects its device on top of the stack and takes that entry off before it
 * returns.
 */
#include "tests/check/ReferencePathSource.h"

namespace tessaran {

ReferencePathSource::ReferencePathSource(const QList<ConnectionRecord> &cables, const QList<DeviceRecord> &devices,
                                         const PathRequest &request)
    : cables(cables)
    , devices(devices)
    , typeKey(request.typeKey)
    , previousDeviceId(request.previous)
    , pathStack(request.stack)
{
    if (!pathStack.isEmpty())
        FindPaths(pathStack.last());
}

void ReferencePathSource::FindPaths(int deviceId)
{
    QList<int> neighbours;
    for (const ConnectionRecord &cable : qAsConst(cables)) {
        if (cable.start_device_id == deviceId && cable.end_device_id != previousDeviceId)
            neighbours.append(cable.end_device_id);
        else if (cable.end_device_id == deviceId && cable.start_device_id != previousDeviceId)
            neighbours.append(cable.start_device_id);
    }
    if (neighbours.isEmpty()) {
        pathStack.removeLast();
        return;
    }
    for (int i = 0; i < neighbours.size(); ++i) {
        const int neighbour = neighbours.at(i);
        // A neighbour already on the path ends this device's turn: with cables 1-2, 2-3, 3-1 the
        // walk 1, 2, 3 meets 1 again and steps back.
        if (pathStack.contains(neighbour)) {
            pathStack.removeLast();
            return;
        }
        QString type;
        for (const DeviceRecord &device : qAsConst(devices)) {
            if (device.id == neighbour)
                type = device.device_type;
        }
        if (type.contains(typeKey) && !pathStack.isEmpty()) {
            QList<int> path = pathStack;
            path.append(neighbour);
            if (!foundPaths.contains(path))
                foundPaths.append(path);
        }
        previousDeviceId = deviceId;
        pathStack.append(neighbour);
        FindPaths(neighbour);
        if (i == neighbours.size() - 1)
            pathStack.removeLast();
    }
}

bool ReferencePathSource::Next(QList<int> &path)
{
    if (next >= foundPaths.size())
        return false;
    path = foundPaths.at(next++);
    return true;
}

QList<int> ReferencePathSource::LastPath(const PathRequest::Wanted &filter)
{
    for (int i = foundPaths.size() - 1; i >= 0; --i) {
        // A stored path has at least two entries, a non-empty stack plus the neighbour, so size()
        // - 2 is a valid index.
        const QList<int> &path = foundPaths.at(i);
        if (!filter || filter(path.at(path.size() - 2), path.last()))
            return path;
    }
    return {};
}

bool ReferencePathSource::LimitReached() const
{
    return false;
}

const QList<QList<int>> &ReferencePathSource::Paths() const
{
    return foundPaths;
}

} // namespace tessaran
