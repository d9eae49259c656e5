/*
 * Opens named Qt SQL connections for SQLite or ODBC. Open replaces a connection of the same name,
 * tightens file access and then branches by database type. The SQLite branch switches to WAL and
 * counts the tables to decide whether to accept the file, refuse it or run ApplySchema, which
 * takes its statements from SchemaStatements and its transaction from BeginWrite. The busy timeout
 * and page limit are process-wide atomics read at each SQLite open, so a change does not reach
 * connections already open.
 */
#include "common/platform/DbConnector.h"

#include "common/platform/DbSettings.h"
#include "common/platform/OwnerOnlyFiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QUrl>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

// Prefers the database's own message and falls back to Qt's combined text when the database gave
// none.
QString ErrorOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QAtomicInt &BusyTimeout()
{
    static QAtomicInt timeout(DbConnector::BusyTimeoutMs);
    return timeout;
}

QAtomicInt &MaxPageCount()
{
    static QAtomicInt pages(0);
    return pages;
}

} // namespace

// Q_INIT_RESOURCE must be used outside any namespace, so this helper stands apart from the
// anonymous one above. It registers the embedded SQL files even when they are linked in from a
// static library, where they could otherwise be left out.
static void InitSchemaResource()
{
    Q_INIT_RESOURCE(DbSchema);
}

void DbConnector::SetBusyTimeout(int milliseconds)
{
    BusyTimeout().storeRelaxed(milliseconds);
}

void DbConnector::SetMaxPageCount(int pages)
{
    MaxPageCount().storeRelaxed(pages);
}

bool DbConnector::Open(const DbSettings &settings, const QString &connectionName,
                       QString &errorText, Creation creation)
{
    const QString name = connectionName.isEmpty()
                             ? QString::fromLatin1(QSqlDatabase::defaultConnection)
                             : connectionName;
    if (QSqlDatabase::contains(name)) {
        // The false argument fetches the connection without opening it. The temporary handle ends
        // with this statement, so it is gone when removeDatabase runs.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    const QString driver = DriverName(settings);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    if (!db.isValid()) {
        errorText = tr("数据库驱动 %1 不可用").arg(driver);
        return false;
    }
    if (!OwnerOnlyFiles::Tighten(settings, errorText))
        return false;
    return settings.IsSqlite() ? OpenSqlite(db, settings, errorText, creation)
                               : OpenOdbc(db, settings, errorText);
}

bool DbConnector::LoadDriver(const DbSettings &settings)
{
    // A connection name of its own per thread: the driver is loaded with the first connection.
    const QString name = QStringLiteral("brevik-load-driver-%1").arg(quintptr(QThread::currentThreadId()));
    // The temporary QSqlDatabase ends with this statement, so no handle is left when the name is
    // removed below. Only its validity is kept.
    const bool loaded = QSqlDatabase::addDatabase(DriverName(settings), name).isValid();
    QSqlDatabase::removeDatabase(name);
    return loaded;
}

QString DbConnector::DriverName(const DbSettings &settings)
{
    return settings.IsSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
}

bool DbConnector::CreateDatabase(const DbSettings &settings, QString &errorText)
{
    if (!settings.IsSqlite())
        return true;
    const QString name = QStringLiteral("brevik-create-database");
    const bool created = Open(settings, name, errorText, Creation::CreateMissing);
    // Closing and removing also follow a failed Open, which leaves its connection registered.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return created;
}

bool DbConnector::OpenSqlite(QSqlDatabase &db, const DbSettings &settings, QString &errorText,
                             Creation creation)
{
    const QString fileName = settings.SqliteFileName();
    if (fileName.isEmpty()) {
        errorText = tr("数据库名称 \"%1\" 不能用作文件名").arg(settings.DatabaseName());
        return false;
    }
    const QString missingText = tr("数据库连接失败: 数据库文件 %1 不存在或没有数据表").arg(fileName);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeout().loadRelaxed());
    if (creation == Creation::ExistingOnly) {
        // Opened as a URI in read-write mode, SQLite never creates the file.
        const QUrl url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileName));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        // Must come before db.open(), so that SQLite finds a file instead of creating one itself.
        if (!OwnerOnlyFiles::CreateEmpty(fileName, errorText))
            return false;
        db.setDatabaseName(fileName);
    }
    // Connect options take effect only when set before the connection is opened.
    db.setConnectOptions(options);
    if (!db.open()) {
        errorText = creation == Creation::ExistingOnly ? missingText : ErrorOf(db.lastError());
        return false;
    }
    // Stays -1 when a check fails; 0 means a database without tables. The block below ends the
    // query before the connection may be closed.
    int tableCount = -1;
    {
        QSqlQuery query(db);
        const int maxPages = MaxPageCount().loadRelaxed();
        if (maxPages > 0)
            query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(maxPages));
        // The chain stops at the first failure. A file that is not a database fails here, which
        // leaves tableCount at -1 and fills errorText.
        if (query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
            && query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
            && query.next()) {
            tableCount = query.value(0).toInt();
        } else {
            errorText = tr("无法使用数据库文件 %1: %2").arg(fileName, ErrorOf(query.lastError()));
        }
    }
    if (tableCount == 0 && creation == Creation::ExistingOnly) {
        errorText = missingText;
        db.close();
        return false;
    }
    // A count of 0 gets here only with CreateMissing, so a new file receives the schema, while a
    // file with three tables is accepted as it is. After a failed check the schema is not tried
    // and errorText keeps its reason.
    if (tableCount < 0 || (tableCount == 0 && !ApplySchema(db, errorText))) {
        db.close();
        return false;
    }
    return true;
}

bool DbConnector::OpenOdbc(QSqlDatabase &db, const DbSettings &settings, QString &errorText)
{
    db.setDatabaseName(settings.OdbcConnectionText());
    if (!db.open()) {
        errorText = ErrorOf(db.lastError());
        return false;
    }
    return true;
}

bool DbConnector::BeginWrite(QSqlDatabase db, QString *errorText)
{
    QSqlError error;
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // Qt's transaction() would send a plain BEGIN, which takes the write lock only at the
        // first write, so the statement is sent directly. Qt's commit() and rollback() still end
        // it.
        QSqlQuery begin(db);
        if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        error = begin.lastError();
    } else if (db.transaction()) {
        return true;
    } else {
        error = db.lastError();
    }
    if (errorText)
        *errorText = ErrorOf(error);
    return false;
}

bool DbConnector::ApplySchema(QSqlDatabase db, QString &errorText)
{
    const QStringList statements = SchemaStatements(db.driverName() == QLatin1String("QSQLITE"));
    if (statements.isEmpty()) {
        errorText = tr("数据库结构文件缺失");
        return false;
    }
    if (!BeginWrite(db, &errorText))
        return false;
    QString failure;
    {
        // The block destroys the query before commit(), so that no statement is still active on
        // the connection then.
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                failure = ErrorOf(query.lastError());
                break;
            }
        }
    }
    if (failure.isEmpty() && db.commit())
        return true;
    // With an empty failure text every statement ran and commit() itself failed, so the reason
    // comes from the connection. It is read before rollback(), which could replace it.
    errorText = tr("无法创建数据库结构: %1")
                    .arg(failure.isEmpty() ? ErrorOf(db.lastError()) : failure);
    db.rollback();
    return false;
}

QStringList DbConnector::SchemaStatements(bool sqlite)
{
    InitSchemaResource();
    QFile file(sqlite ? QStringLiteral(":/sql/schema-sqlite.sql")
                      : QStringLiteral(":/sql/schema-sqlserver.sql"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Comment lines are dropped before the split, since a ";" in one would cut a statement in two.
    // Only lines that start with "--" go, so the schema files must keep ";" out of trailing
    // comments, text literals and trigger bodies.
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    }
    QStringList statements;
    for (const QString &part : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        // Skips the empty piece that follows the last ";" of the file.
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}
