#include "params/UpdateThread.h"

#include "archive/DataOperate.h"
#include "params/FirstPage.h"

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
        DataOperate::GetInstance()->SaveLocalData();
}
