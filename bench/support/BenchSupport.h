#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QTemporaryDir;

// What the synchronisation benchmarks share: a working directory with an embedded database,
// the benchmark user, and Brannock's batch texts.
namespace BenchSupport {

// Writes InitParam/dBConfig.ini for the embedded database of that name into the folder,
// switches into it and opens the default connection there.
bool PrepareWorkDir(const QTemporaryDir &dir, const QString &databaseName);
// Makes the benchmark user current for the database and the local cache.
void UseBenchUser(const QString &userId, const QString &projectId);
// Batch texts of 100 elements each under the key ("devices" or "lans").
QStringList Batches(const QList<QJsonObject> &elements, const QString &key);

} // namespace BenchSupport
