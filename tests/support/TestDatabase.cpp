/*
 * Writes the settings file, creates the database from it, and runs bound statements on the default
 * connection. Nothing here opens that connection: a test has to do so before it calls Exec, Column
 * or Count. Failures are logged as warnings with the driver's error text, and the return value
 * tells the caller.
 */
#include "tests/support/TestDatabase.h"

#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

namespace TestDatabase {

bool WriteSqliteSettings(const TestWorkDir &dir, const QString &databaseName, const QString &keyText)
{
    // Both values go in with one arg() call, so a "%2" inside the database name is not taken for a
    // placeholder.
    const QString text = QStringLiteral("[Driver]\nTYPE=SQLITE\n\n[DatabaseName]\nDATABASE=%1\n\n"
                                        "[Cipher]\nKEYTEXT=%2\n")
                             .arg(databaseName, keyText);
    const QString ini = QStringLiteral("InitParam/dBConfig.ini");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The file comes first, since writing it also creates the folder. Both end up open to their
    // owner alone; the folder needs the execute bit as well, or nothing in it could be reached.
    return dir.writeFile(ini, text.toUtf8()) && QFile::setPermissions(dir.filePath(ini), owner)
           && QFile::setPermissions(dir.filePath(QStringLiteral("InitParam")), owner | QFileDevice::ExeOwner);
}

bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName, const QString &keyText)
{
    DbSettings settings;
    QString errorText;
    // The settings are read back from the file just written, so creation uses what a program would
    // load.
    if (!WriteSqliteSettings(dir, databaseName, keyText) || !settings.Load(dir.filePath(DbSettings::DefaultIniPath())))
        return false;
    // Settings that give no SQLite file name skip the creation and still count as success.
    if (!settings.SqliteFileName().isEmpty() && !DbConnector::CreateDatabase(settings, errorText)) {
        qWarning() << "test database not created:" << errorText;
        return false;
    }
    return true;
}

bool Exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database());
    if (ExecBound(query, statement, values))
        return true;
    qWarning() << "test statement failed:" << statement << query.lastError().text();
    return false;
}

QStringList Column(const QString &statement, const QVariantList &values)
{
    QStringList texts;
    QSqlQuery query(QSqlDatabase::database());
    if (!ExecBound(query, statement, values))
        qWarning() << "test select failed:" << statement << query.lastError().text();
    // After a failed select next() is false at once, so the caller gets an empty list, the same as
    // for a select without rows.
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

int Count(const QString &table, const QString &condition, const QVariantList &values)
{
    // Table and condition become part of the statement text; only the values are bound. Count("t",
    // "a = ?", {1}) runs "SELECT COUNT(*) FROM t WHERE a = ?" with 1 bound.
    const QString statement = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                  .arg(table, condition.isEmpty() ? QString()
                                                                  : QStringLiteral(" WHERE ") + condition);
    const QStringList column = Column(statement, values);
    // COUNT(*) gives one row even for an empty table, so an empty column can only mean failure.
    return column.isEmpty() ? -1 : column.first().toInt();
}

} // namespace TestDatabase
