/*
 * Saves device positions on a thread of its own, to the database and then to the local cache. The
 * outcome and error text are written by run without a lock, so read them after the thread has
 * finished.
 */
#include "tessaran/scene/PositionSaveThread.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"

namespace tessaran {

PositionSaveThread::PositionSaveThread(const QList<DevicePosition> &positions)
    : QThread(nullptr)
    , m_positions(positions)
{
}

bool PositionSaveThread::Succeeded() const
{
    return m_succeeded;
}

QString PositionSaveThread::FailureText() const
{
    return m_failureText;
}

void PositionSaveThread::run()
{
    m_succeeded = DataBaseOperation::GetInstance()->SaveDevicePositions(m_positions);
    if (!m_succeeded)
        m_failureText = DataBaseOperation::LastStatementError();
    // The cache is updated and saved even if the database refused the rows.
    LocalCache *cache = LocalCache::GetInstance();
    cache->SetDevicePositions(m_positions);
    cache->SaveLocalData();
}

} // namespace tessaran
