#include "common/widgets/StartupPreload.h"

#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QFontDatabase>
#include <QGuiApplication>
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
    // The application's font first: the first widget waits for it instead of reading the font
    // configuration a second time beside this thread.
    m_threads.emplace_back(QThread::create([] {
        QGuiApplication::font();
        QFontDatabase().families();
    }));
    for (const auto &thread : m_threads)
        thread->start();
}

StartupPreload::~StartupPreload()
{
    for (const auto &thread : m_threads)
        thread->wait();
}
