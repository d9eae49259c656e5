#ifndef DBCONNECTOR_H
#define DBCONNECTOR_H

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

    // Opens the named connection (an empty name: Qt's default connection), replacing an
    // existing one of that name. On failure the connection stays registered but closed
    // and errorText holds the reason.
    static bool Open(const DbSettings &settings, const QString &connectionName,
                     QString &errorText);

    // Runs the schema of the connection's dialect in one transaction (every statement
    // leaves existing tables alone).
    static bool ApplySchema(QSqlDatabase db, QString &errorText);

    // The statements of the embedded schema file of a dialect.
    static QStringList SchemaStatements(bool sqlite);

private:
    static bool OpenSqlite(QSqlDatabase &db, const DbSettings &settings, QString &errorText);
    static bool OpenOdbc(QSqlDatabase &db, const DbSettings &settings, QString &errorText);
};

#endif
