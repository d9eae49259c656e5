#include "common/widgets/PixmapPreload.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// Qt 5 writes each number of the key as its bytes in memory order, low hex digit first.
template<typename Number>
QString KeyDigits(Number number)
{
    static const char digits[] = "0123456789abcdef";
    QString text;
    const auto *bytes = reinterpret_cast<const uchar *>(&number);
    for (size_t i = 0; i < sizeof(Number); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

// The pixmap type of a pixmap read from a file.
constexpr uint PixmapType = 0;

// The key under which QPixmap(fileName) keeps the file's pixmap in QPixmapCache.
QString CacheKey(const QFileInfo &file)
{
    return QLatin1String("qt_pixmap") + file.absoluteFilePath()
           + KeyDigits<uint>(uint(file.lastModified().toSecsSinceEpoch())) + KeyDigits<quint64>(quint64(file.size()))
           + KeyDigits<uint>(PixmapType);
}

} // namespace

PixmapPreload::PixmapPreload(const QStringList &paths)
{
    for (const QString &path : paths)
        m_pictures.push_back({path, QString(), QImage()});
    m_thread.reset(QThread::create([this] { Decode(); }));
    m_thread->start();
}

PixmapPreload::~PixmapPreload()
{
    m_thread->wait();
}

// The key is taken before the file is read, as QPixmap does: a file changed while it is read
// is not kept under its new key.
void PixmapPreload::Decode()
{
    for (Picture &picture : m_pictures) {
        const QFileInfo file(picture.path);
        if (!file.isFile())
            continue;
        picture.key = CacheKey(file);
        picture.image = QImageReader(picture.path).read();
    }
}

void PixmapPreload::Install()
{
    m_thread->wait();
    for (Picture &picture : m_pictures) {
        if (!picture.image.isNull())
            QPixmapCache::insert(picture.key, QPixmap::fromImage(std::move(picture.image)));
    }
    m_pictures.clear();
}
