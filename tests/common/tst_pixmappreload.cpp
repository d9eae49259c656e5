// The pixmap preload: a decoded picture is what QPixmap(fileName) then finds in the cache, for as
// long as the file keeps its time and size. Each case rewrites a preloaded file with another
// colour of the same size: a picture served from the cache still shows the first colour.

#include "common/widgets/PixmapPreload.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Picture = QStringLiteral("pictures/start.bmp");

// An uncompressed picture: every colour gives a file of the same size.
bool WritePicture(const QString &path, const QColor &colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

// Gives the file its former modification time back, as if it had not changed.
bool SetModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QColor Shown(const QString &path)
{
    const QPixmap pixmap(path);
    return pixmap.isNull() ? QColor() : QColor(pixmap.toImage().pixel(0, 0));
}

} // namespace

class PixmapPreloadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void servedUntilTheFileChanges_data();
    void servedUntilTheFileChanges();
    void unreadableFilesAreLeftOut_data();
    void unreadableFilesAreLeftOut();
    void notInstalledIsNotServed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
    QDateTime m_written;
};

void PixmapPreloadTest::init()
{
    QPixmapCache::clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QDir().mkpath(QStringLiteral("pictures")));
    QVERIFY(WritePicture(Picture, Qt::red));
    m_written = QFileInfo(Picture).lastModified();
}

void PixmapPreloadTest::cleanup()
{
    QPixmapCache::clear();
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

void PixmapPreloadTest::servedUntilTheFileChanges_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("timeShift");
    QTest::addColumn<QColor>("shown");

    // The style sheets name their pictures relative to the working directory.
    QTest::newRow("named as the sheets do") << QStringLiteral("./") + Picture << 0 << QColor(Qt::red);
    QTest::newRow("named by the folder alone") << Picture << 0 << QColor(Qt::red);
    QTest::newRow("written again later") << Picture << 60 << QColor(Qt::blue);
    QTest::newRow("an older file put in its place") << Picture << -3600 << QColor(Qt::blue);
}

void PixmapPreloadTest::servedUntilTheFileChanges()
{
    QFETCH(QString, named);
    QFETCH(int, timeShift);
    QFETCH(QColor, shown);

    PixmapPreload preload({named});
    preload.Install();
    QVERIFY(WritePicture(Picture, Qt::blue));
    QVERIFY(SetModified(Picture, m_written.addSecs(timeShift)));
    QCOMPARE(Shown(QDir::current().absoluteFilePath(Picture)), shown);
    QCOMPARE(Shown(named), shown);
}

void PixmapPreloadTest::unreadableFilesAreLeftOut_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("missing") << QStringLiteral("pictures/missing.png") << QByteArray();
    QTest::newRow("broken") << QStringLiteral("pictures/broken.png") << QByteArray("\x89PNG\r\n\x1a\n broken");
    QTest::newRow("empty") << QStringLiteral("pictures/empty.png") << QByteArray("");
    QTest::newRow("a folder") << QStringLiteral("pictures") << QByteArray();
}

// The readable picture beside them is still served.
void PixmapPreloadTest::unreadableFilesAreLeftOut()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    PixmapPreload preload({path, Picture});
    preload.Install();
    QVERIFY(QPixmap(path).isNull());
    QVERIFY(WritePicture(Picture, Qt::blue));
    QVERIFY(SetModified(Picture, m_written));
    QCOMPARE(Shown(Picture), QColor(Qt::red));
}

// Without Install the pictures go with the object, and the file is read where it is named.
void PixmapPreloadTest::notInstalledIsNotServed()
{
    {
        const PixmapPreload preload({Picture});
    }
    QVERIFY(WritePicture(Picture, Qt::blue));
    QVERIFY(SetModified(Picture, m_written));
    QCOMPARE(Shown(Picture), QColor(Qt::blue));
}

QTEST_MAIN(PixmapPreloadTest)
#include "tst_pixmappreload.moc"
