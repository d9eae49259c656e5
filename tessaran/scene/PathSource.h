#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tessaran {

// What a consumer of the scene's path search asks for.
//
// The search runs depth-first from the last device of `stack`, in the scene's order: a
// device's cables in list order, the cables back to `previous` skipped, and a device
// already on the path ending its parent's remaining cables. Every time it steps onto a
// device whose type key contains `typeKey`, the path so far is a found path.
//
// `wanted` names the arrivals (device stepped from, device reached) the consumer can act
// on; an unset filter wants them all. In AllPaths mode every found path of a wanted
// arrival is handed out, in search order. In FirstArrivals mode only the first path of
// each wanted arrival is (the arrival being the device alone, or the device together with
// the one stepped from, by `arrival`). A source may hand out more paths than asked for,
// never fewer and never in another order: consumers skip what they do not want.
struct PathRequest
{
    enum Mode { AllPaths, FirstArrivals };
    enum Arrival { ByDevice, ByCable };
    using Wanted = std::function<bool(int from, int device)>;

    QList<int> stack;
    int previous = 0;
    QString typeKey;
    Mode mode = AllPaths;
    Arrival arrival = ByDevice;
    Wanted wanted;
};

class PathSource
{
public:
    virtual ~PathSource() = default;

    // The next path in search order; false when there is none.
    virtual bool Next(QList<int> &path) = 0;
    // The last found path of the whole search whose arrival passes the filter (every
    // found path when unset); empty when there is none.
    virtual QList<int> LastPath(const PathRequest::Wanted &filter) = 0;
    // True when the search gave up at its step bound.
    virtual bool LimitReached() const = 0;
};

} // namespace tessaran
