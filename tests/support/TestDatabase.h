#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class TestWorkDir;

// Settings and raw statements for tests on the embedded database; statements run on the
// default connection and bind their values.
namespace TestDatabase {

// Writes InitParam/dBConfig.ini for the embedded SQLite database of that name and, as the
// working-directory setup does, creates that database with its schema when it is missing.
bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName, const QString &keyText = QString());
// Writes the settings alone; the database file is left as it is.
bool WriteSqliteSettings(const TestWorkDir &dir, const QString &databaseName, const QString &keyText = QString());
// Runs a statement; false (and a warning "test statement failed") when it fails.
bool Exec(const QString &statement, const QVariantList &values = {});
// First column of every row of a select.
QStringList Column(const QString &statement, const QVariantList &values = {});
// Rows of a table, optionally under a condition; -1 when the select fails.
int Count(const QString &table, const QString &condition = QString(), const QVariantList &values = {});

} // namespace TestDatabase
