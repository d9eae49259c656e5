#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class TestWorkDir;

// Settings and raw statements for tests on the embedded database; statements run on the
// default connection and bind their values.
namespace TestDatabase {

// Writes InitParam/dBConfig.ini for the embedded SQLite database of that name.
bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName, const QString &keyText = QString());
// Runs a statement; false (and a warning "test statement failed") when it fails.
bool Exec(const QString &statement, const QVariantList &values = {});
// First column of every row of a select.
QStringList Column(const QString &statement, const QVariantList &values = {});
// Rows of a table, optionally under a condition; -1 when the select fails.
int Count(const QString &table, const QString &condition = QString(), const QVariantList &values = {});

} // namespace TestDatabase
