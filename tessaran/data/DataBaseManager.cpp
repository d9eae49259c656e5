/*
 * Hands out database connections and prepared statements per thread, since a Qt SQL connection may
 * only be used by the thread that created it. Connect opens the default connection and records its
 * thread and settings under a lock. That thread then gets the default connection, while another
 * thread opens its own named one from the recorded settings on first use and caches its statements
 * beside it.
 */
#include "tessaran/data/DataBaseManager.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tessaran/data/DataLog.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>

namespace tessaran {

namespace {

// What the last Connect used: the thread it ran on and its settings.
struct ConnectState
{
    // Guards the fields below, which Connect writes and worker threads read.
    QMutex lock;
    QThread *guiThread = nullptr;
    bool haveSettings = false;
    DbSettings settings;
    // The embedded database file of the default connection (absolute); empty for ODBC.
    QString embeddedFile;
};

ConnectState &State()
{
    static ConnectState state;
    return state;
}

// A worker thread's own connection and the statements prepared on it; removed from Qt's
// registry when the thread ends.
class ThreadConnectionEntry
{
public:
    explicit ThreadConnectionEntry(const QString &name) : m_name(name) {}
    ~ThreadConnectionEntry()
    {
        // The order matters: cached queries hold on to the connection, and Qt requires them gone
        // before removeDatabase. The temporary handle on the next line is released at the end of
        // its statement for the same reason.
        m_statements.clear();
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QString Name() const { return m_name; }
    QHash<QString, QSqlQuery> &Statements() { return m_statements; }

private:
    QString m_name;
    QHash<QString, QSqlQuery> m_statements;
};

QThreadStorage<ThreadConnectionEntry *> &ThreadEntries()
{
    static QThreadStorage<ThreadConnectionEntry *> entries;
    return entries;
}

// An open connection to an embedded database whose file was removed would go on writing
// into the removed file, and everything written would be lost with it: the connection is
// closed instead, so that its statements fail until a reconnection finds the file again.
void CloseIfFileRemoved(QSqlDatabase &db)
{
    QString file;
    {
        ConnectState &state = State();
        QMutexLocker locker(&state.lock);
        // Copied under the lock so that the file system is queried without holding it.
        file = state.embeddedFile;
    }
    if (file.isEmpty() || !db.isOpen() || QFileInfo::exists(file))
        return;
    qCWarning(lcData) << "database file removed:" << file;
    db.close();
}

QString NextThreadConnectionName()
{
    static QAtomicInteger<quint64> counter;
    // Connection names are shared by the whole process, so each must be unique. The counter starts
    // at 0, making the first name tessaran_thread_1; relaxed order is enough because only
    // uniqueness counts.
    return QStringLiteral("tessaran_thread_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

bool IsGuiThread(QThread *thread)
{
    ConnectState &state = State();
    QMutexLocker locker(&state.lock);
    // Once Connect has run, its calling thread counts as the GUI thread. Before that the
    // application's thread is used, and without an application object no thread qualifies.
    if (state.guiThread)
        return thread == state.guiThread;
    return QCoreApplication::instance() && thread == QCoreApplication::instance()->thread();
}

bool SettingsForThreads(DbSettings &settings, QString &errorText)
{
    ConnectState &state = State();
    {
        QMutexLocker locker(&state.lock);
        if (state.haveSettings) {
            settings = state.settings;
            return true;
        }
    }
    // Reached when Connect has not run or could not load its settings. The settings read here go
    // to the caller only and are not recorded.
    if (settings.Load())
        return true;
    errorText = settings.ErrorText();
    return false;
}

} // namespace

DataBaseManager::DataBaseManager(QObject *parent)
    : QObject(parent)
{
}

bool DataBaseManager::Connect()
{
    DbSettings settings;
    QString errorText;
    const bool loaded = settings.Load();
    {
        ConnectState &state = State();
        QMutexLocker locker(&state.lock);
        state.guiThread = QThread::currentThread();
        state.haveSettings = loaded;
        state.settings = settings;
        const bool embedded = loaded && settings.IsSqlite() && !settings.SqliteFileName().isEmpty();
        // Made absolute now, so a later change of the working directory does not make the file
        // look removed.
        state.embeddedFile = embedded ? QDir::current().absoluteFilePath(settings.SqliteFileName()) : QString();
    }
    if (!loaded) {
        errorText = settings.ErrorText();
        // Without settings a connection left from an earlier Connect must not stay in use. The
        // state lock is already released here, which also matters for the message box below: its
        // event loop may run code that takes the same non-recursive lock.
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
    } else if (DbConnector::Open(settings, QString(), errorText)) {
        return true;
    }
    MessageBoxSeam::Warning(nullptr, tr("打开数据库失败！"), errorText, QMessageBox::Cancel,
                            QMessageBox::NoButton);
    return false;
}

QSqlDatabase DataBaseManager::ThreadConnection()
{
    QThread *thread = QThread::currentThread();
    if (IsGuiThread(thread)) {
        // The false argument stops Qt from opening a closed connection again, so one closed for a
        // removed file stays closed until Connect.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        CloseIfFileRemoved(db);
        return db;
    }
    QThreadStorage<ThreadConnectionEntry *> &entries = ThreadEntries();
    if (!entries.hasLocalData()) {
        const QString name = NextThreadConnectionName();
        DbSettings settings;
        QString errorText;
        if (!SettingsForThreads(settings, errorText)
            || !DbConnector::Open(settings, name, errorText, DbConnector::Creation::ExistingOnly))
            qCWarning(lcData) << "ThreadConnection open failed:" << errorText;
        // Stored even when opening failed, so a thread tries once and its later statements fail.
        // The thread storage owns the entry and deletes it when the thread ends.
        entries.setLocalData(new ThreadConnectionEntry(name));
    }
    return QSqlDatabase::database(entries.localData()->Name(), false);
}

QSqlQuery DataBaseManager::PreparedStatement(const QString &statement, bool &prepared)
{
    // Must come before the cache is used: on a worker thread this call creates the entry that is
    // dereferenced below.
    QSqlDatabase db = ThreadConnection();
    if (IsGuiThread(QThread::currentThread())) {
        // Nothing is cached for the GUI thread, whose connection can be closed or reopened between
        // calls.
        QSqlQuery query(db);
        prepared = query.prepare(statement);
        return query;
    }
    QHash<QString, QSqlQuery> &statements = ThreadEntries().localData()->Statements();
    auto found = statements.find(statement);
    if (found == statements.end()) {
        QSqlQuery query(db);
        // A statement that fails to prepare is not cached, so the next call tries again; the
        // returned query carries the error.
        if (!query.prepare(statement)) {
            prepared = false;
            return query;
        }
        found = statements.insert(statement, query);
    }
    prepared = true;
    // The copy shares its result with the cached query. Asking for the same text again while still
    // reading the first result would therefore disturb that reading.
    return found.value();
}

} // namespace tessaran
