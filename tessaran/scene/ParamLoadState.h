#pragma once

#include <QMutex>
#include <QWaitCondition>

namespace tessaran {

// Whether a device's parameter tree has been filled by its load thread.
// The load thread marks it loaded when it is done; readers wait for it before
// they touch the tree.
class ParamLoadState
{
public:
    ParamLoadState() = default;
    ParamLoadState(const ParamLoadState &) = delete;
    ParamLoadState &operator=(const ParamLoadState &) = delete;

    void MarkLoaded();
    bool IsLoaded() const;
    // Blocks until the tree is loaded.
    void WaitLoaded() const;

private:
    mutable QMutex m_mutex;
    mutable QWaitCondition m_loadedCondition;
    bool loaded = false;
};

} // namespace tessaran
