#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DbSettings;

// Opens database connections with the settings of dBConfig.ini: QSQLITE on a file of the
// working directory (WAL, busy timeout, schema applied to a new file) or QODBC with the
// SQL Server connection text. Used by the three programs and the setup tool.
class DbConnector
{
    Q_DECLARE_TR_FUNCTIONS(DbConnector)

public:
    static constexpr int BusyTimeoutMs = 5000;

    // Whether an embedded database file may be created. Only the working-directory setup
    // creates one; the programs need the file with its tables.
    enum class Creation { CreateMissing, ExistingOnly };

    // Opens the named connection (an empty name: Qt's default connection), replacing an
    // existing one of that name. The settings and the database are made owner-only first;
    // one of another owner that others can read is refused. On failure the connection
    // stays registered but closed and errorText holds the reason.
    static bool Open(const DbSettings &settings, const QString &connectionName,
                     QString &errorText, Creation creation = Creation::ExistingOnly);
    // Loads the driver plugin of the settings' database without connecting, so that a later
    // Open() finds it loaded; callable from any thread. False when the driver is missing.
    static bool LoadDriver(const DbSettings &settings);
    // What the working-directory setup does for an embedded database: creates the file with
    // its schema when it is missing. Nothing to do for SQL Server.
    static bool CreateDatabase(const DbSettings &settings, QString &errorText);
    // The SQLite busy timeout of connections opened afterwards (tests shorten it).
    static void SetBusyTimeout(int milliseconds);
    // A size limit in pages for SQLite connections opened afterwards (0: none); tests
    // simulate a full disk with it.
    static void SetMaxPageCount(int pages);

    // Starts a transaction that writes: on SQLite as a writer at once ("BEGIN IMMEDIATE"), so
    // that a busy database is waited for up to the busy timeout instead of failing when the
    // transaction's first write follows a read; on ODBC a plain transaction. Ended with the
    // connection's commit() or rollback(). False with errorText (when given) on failure.
    static bool BeginWrite(QSqlDatabase db, QString *errorText = nullptr);

    // Runs the schema of the connection's dialect in one transaction (every statement
    // leaves existing tables alone).
    static bool ApplySchema(QSqlDatabase db, QString &errorText);

    // The statements of the embedded schema file of a dialect.
    static QStringList SchemaStatements(bool sqlite);

private:
    static QString DriverName(const DbSettings &settings);
    static bool OpenSqlite(QSqlDatabase &db, const DbSettings &settings, QString &errorText,
                           Creation creation);
    static bool OpenOdbc(QSqlDatabase &db, const DbSettings &settings, QString &errorText);
};
