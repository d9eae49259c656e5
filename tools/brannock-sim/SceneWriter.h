#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Stores and reads the scene rows of one user's project the way Brannock saves and loads its
// scene: a write replaces the project's rows in SceneDevice, MapConnection and HomeMap in
// one transaction; a read takes them in the order they were stored.
class SceneWriter
{
public:
    // Works on the connection Open() opens.
    SceneWriter();
    // Works on the named database connection, which must be open.
    explicit SceneWriter(const QString &connectionName);

    // Opens the database of the working directory's "InitParam/dBConfig.ini".
    bool Open();
    // The name of the database connection Open() opens.
    static QString ConnectionName();
    // The project id of the user's row in tb_common_user; empty when there is none.
    QString ProjectOf(const QString &userId);
    bool Write(const QString &userId, const QString &projectId, const QMap<QString, QStringList> &rows);
    bool Read(const QString &userId, const QString &projectId, QMap<QString, QStringList> &rows);
    QString ErrorText() const;

private:
    QString m_connectionName;
    QString m_error;
};
