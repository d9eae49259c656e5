#ifndef DATATESTSUPPORT_H
#define DATATESTSUPPORT_H

#include "MessageBoxSeam.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TestWorkDir;

// Small helpers for the data tests: settings files, raw statements on the GUI thread's
// connection and a recorder for message boxes.
namespace DataTestSupport {

// Writes InitParam/dBConfig.ini for the embedded SQLite database of that name.
bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName,
                       const QString &keyText = QString());

// Runs a statement with bound values on the default connection; false when it fails.
bool Exec(const QString &statement, const QVariantList &values = {});
// First column of every row of a select on the default connection.
QStringList Column(const QString &statement, const QVariantList &values = {});
int Count(const QString &table, const QString &condition = QString(),
          const QVariantList &values = {});

bool InsertUser(const QString &userId, const QString &projectId, const QString &userClass = QString(),
                int userType = 2, const QString &name = QString());

// Records the message boxes shown while it lives and answers each with Cancel.
class BoxRecorder
{
public:
    BoxRecorder();
    ~BoxRecorder();
    QList<MessageBoxRequest> boxes() const;

private:
    struct Shared;
    Shared *m_shared;
};

} // namespace DataTestSupport

#endif
