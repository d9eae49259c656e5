/*
 * Stores one parameter JSON through the page on a worker thread and keeps the result for reading
 * once the thread has ended.
 */
#include "tessaran/params/UpdateThread.h"

#include "tessaran/data/LocalCache.h"
#include "tessaran/params/FirstPage.h"

namespace tessaran {

UpdateThread::UpdateThread(FirstPage *page, const QString &paramJson, bool writeCacheFile)
    : QThread(nullptr)
    , page(page)
    , paramJson(paramJson)
    , m_writeCacheFile(writeCacheFile)
{
}

UpdateThread::~UpdateThread()
{
    // Blocks until run has returned, because run still uses the members.
    wait();
}

bool UpdateThread::Succeeded() const
{
    return m_succeeded;
}

void UpdateThread::run()
{
    if (!page)
        return;
    m_succeeded = page->SaveParamData(paramJson);
    if (m_writeCacheFile)
        LocalCache::GetInstance()->SaveLocalData();
}

} // namespace tessaran
