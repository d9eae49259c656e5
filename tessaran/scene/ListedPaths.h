#pragma once

#include "tessaran/scene/PathSource.h"

namespace tessaran {

// A list of paths read like a search: index by index, its length read again at every step,
// as a search appending to the same list may lengthen it meanwhile.
class ListedPaths : public PathSource
{
public:
    explicit ListedPaths(const QList<QList<int>> &paths);

    bool Next(QList<int> &path) override;
    QList<int> LastPath(const PathRequest::Wanted &filter) override;
    bool LimitReached() const override;

private:
    const QList<QList<int>> &paths;
    int m_next = 0;
};

} // namespace tessaran
