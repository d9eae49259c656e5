#include "ParamLoadState.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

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

bool ParamLoadState::WaitLoaded(int msecs) const
{
    QMutexLocker locker(&mutex);
    const QDeadlineTimer deadline = msecs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                              : QDeadlineTimer(msecs);
    while (!loaded) {
        if (!loadedCondition.wait(&mutex, deadline))
            return loaded;
    }
    return true;
}
