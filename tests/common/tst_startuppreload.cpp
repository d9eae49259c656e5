// The start-up preload: the image format plugins and the database driver of the working
// directory's settings are loaded by its threads, and no connection is left behind. Each case
// looks at what this process has mapped, so they run in this order. (The font database has no
// outside sign of having been read.)

#include "common/widgets/StartupPreload.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool Mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Loads and waits: the threads are waited for when the object goes.
void RunPreload()
{
    const StartupPreload preload;
}

} // namespace

class StartupPreloadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutSettingsNoDriver();
    void loadsTheDriverOfTheSettings_data();
    void loadsTheDriverOfTheSettings();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

void StartupPreloadTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void StartupPreloadTest::cleanup()
{
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

void StartupPreloadTest::withoutSettingsNoDriver()
{
    RunPreload();
    QVERIFY(Mapped("imageformats/libq"));
    QVERIFY(!Mapped("sqldrivers/"));
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
}

void StartupPreloadTest::loadsTheDriverOfTheSettings_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("plugin");
    QTest::newRow("embedded") << QByteArray("SQLITE") << QByteArray("sqldrivers/libqsqlite");
    QTest::newRow("SQL Server") << QByteArray("SQLSERVER") << QByteArray("sqldrivers/libqsqlodbc");
}

void StartupPreloadTest::loadsTheDriverOfTheSettings()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, plugin);
    QVERIFY(QDir().mkpath(QStringLiteral("InitParam")));
    QFile ini(QStringLiteral("InitParam/dBConfig.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Driver]\nTYPE=" + type + "\n\n[DatabaseName]\nDATABASE=Preload\n");
    ini.close();
    QVERIFY(!Mapped(plugin));
    RunPreload();
    QVERIFY(Mapped(plugin));
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
}

QTEST_MAIN(StartupPreloadTest)
#include "tst_startuppreload.moc"
