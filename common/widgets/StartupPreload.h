#pragma once

#include <QThread>

#include <memory>
#include <vector>

// Loads on threads of their own, while the start-up opens the database and builds the first
// window, what that window would otherwise wait for: the database driver of the working
// directory's settings, the image format plugins and the system's fonts. Each is loaded once
// per process and shared by all threads, so the first connection opened, icon read and text
// measured find it ready. The threads start with the object and are waited for when it goes.
class StartupPreload
{
public:
    StartupPreload();
    ~StartupPreload();

    StartupPreload(const StartupPreload &) = delete;
    StartupPreload &operator=(const StartupPreload &) = delete;

private:
    std::vector<std::unique_ptr<QThread>> m_threads;
};
