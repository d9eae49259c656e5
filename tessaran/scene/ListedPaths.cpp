/*
 * Serves an existing list of paths through the PathSource interface; it holds a reference, so the
 * list must outlive it.
 */
#include "tessaran/scene/ListedPaths.h"

namespace tessaran {

ListedPaths::ListedPaths(const QList<QList<int>> &paths)
    : paths(paths)
{
}

bool ListedPaths::Next(QList<int> &path)
{
    if (m_next >= paths.size())
        return false;
    path = paths.at(m_next++);
    return true;
}

QList<int> ListedPaths::LastPath(const PathRequest::Wanted &filter)
{
    for (int i = paths.size() - 1; i >= 0; --i) {
        const QList<int> &path = paths.at(i);
        // With a filter, paths of fewer than two entries are passed over.
        if (!filter || (path.size() >= 2 && filter(path.at(path.size() - 2), path.last())))
            return path;
    }
    return {};
}

bool ListedPaths::LimitReached() const
{
    return false;
}

} // namespace tessaran
