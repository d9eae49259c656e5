#include "common/widgets/StartupPreload.h"

#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QFontDatabase>
#include <QImageReader>

namespace {

void LoadDatabaseDriver()
{
    DbSettings settings;
    if (settings.Load())
        DbConnector::LoadDriver(settings);
}

} // namespace

// Qt guards the driver registry, the plugin loaders and the font database itself.
StartupPreload::StartupPreload()
{
    m_threads.emplace_back(QThread::create(LoadDatabaseDriver));
    m_threads.emplace_back(QThread::create([] { QImageReader::supportedImageFormats(); }));
    m_threads.emplace_back(QThread::create([] { QFontDatabase().families(); }));
    for (const auto &thread : m_threads)
        thread->start();
}

StartupPreload::~StartupPreload()
{
    for (const auto &thread : m_threads)
        thread->wait();
}
