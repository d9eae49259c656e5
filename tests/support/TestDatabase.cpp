#include "tests/support/TestDatabase.h"

#include "common/platform/BoundQuery.h"
#include "tests/support/TestWorkDir.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

namespace TestDatabase {

bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName, const QString &keyText)
{
    const QString text = QStringLiteral("[Driver]\nTYPE=SQLITE\n\n[DatabaseName]\nDATABASE=%1\n\n"
                                        "[Cipher]\nKEYTEXT=%2\n")
                             .arg(databaseName, keyText);
    return dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"), text.toUtf8());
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
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

int Count(const QString &table, const QString &condition, const QVariantList &values)
{
    const QString statement = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                  .arg(table, condition.isEmpty() ? QString()
                                                                  : QStringLiteral(" WHERE ") + condition);
    const QStringList column = Column(statement, values);
    return column.isEmpty() ? -1 : column.first().toInt();
}

} // namespace TestDatabase
