#include "tessaran/scene/ParamLoadState.h"

#include <QMutexLocker>

namespace tessaran {

void ParamLoadState::MarkLoaded()
{
    QMutexLocker locker(&mutex);
    loaded = true;
    loadedCondition.wakeAll();
}

bool ParamLoadState::IsLoaded() const
{
    QMutexLocker locker(&mutex);
    return loaded;
}

void ParamLoadState::WaitLoaded() const
{
    QMutexLocker locker(&mutex);
    while (!loaded)
        loadedCondition.wait(&mutex);
}

} // namespace tessaran
