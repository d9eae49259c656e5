#include "tessaran/params/UpdateThread.h"

#include "tessaran/data/LocalCache.h"
#include "tessaran/params/FirstPage.h"

namespace tessaran {

UpdateThread::UpdateThread(FirstPage *page, const QString &paramJson, bool writeCacheFile)
    : QThread(nullptr)
    , page(page)
    , paramJson(paramJson)
    , writeCacheFile(writeCacheFile)
{
}

UpdateThread::~UpdateThread()
{
    wait();
}

bool UpdateThread::Succeeded() const
{
    return succeeded;
}

void UpdateThread::run()
{
    if (!page)
        return;
    succeeded = page->SaveParamData(paramJson);
    if (writeCacheFile)
        LocalCache::GetInstance()->SaveLocalData();
}

} // namespace tessaran
