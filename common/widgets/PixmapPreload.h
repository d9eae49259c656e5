#pragma once

#include <QImage>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

// Decodes picture files on a thread of its own while the start-up goes on, and hands them to
// the application's pixmap cache under the key QPixmap(fileName) looks for, so that the style
// sheets naming these files find them decoded. A file that is missing or unreadable is left out;
// one that changes after it was read has another key and is read again where it is named.
class PixmapPreload
{
public:
    explicit PixmapPreload(const QStringList &paths);
    ~PixmapPreload();

    PixmapPreload(const PixmapPreload &) = delete;
    PixmapPreload &operator=(const PixmapPreload &) = delete;

    // Waits for the thread and puts what it decoded into the cache. On the GUI thread only.
    void Install();

private:
    struct Picture
    {
        QString path;
        QString key;
        QImage image;
    };

    void Decode();

    std::vector<Picture> m_pictures;
    std::unique_ptr<QThread> m_thread;
};
