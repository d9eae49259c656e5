/*
 * Guards a one-way loaded flag with a mutex and wakes all waiting threads once it is set.
 */
#include "tessaran/scene/ParamLoadState.h"

#include <QMutexLocker>

namespace tessaran {

void ParamLoadState::MarkLoaded()
{
    QMutexLocker locker(&m_mutex);
    loaded = true;
    m_loadedCondition.wakeAll();
}

bool ParamLoadState::IsLoaded() const
{
    QMutexLocker locker(&m_mutex);
    return loaded;
}

void ParamLoadState::WaitLoaded() const
{
    QMutexLocker locker(&m_mutex);
    // Loops because a wait may wake spuriously.
    while (!loaded)
        m_loadedCondition.wait(&m_mutex);
}

} // namespace tessaran
