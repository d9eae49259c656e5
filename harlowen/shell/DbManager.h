#pragma once

#include "common/ProcessSingleton.h"

#include <QCoreApplication>
#include <QString>

namespace harlowen {

// Opens Harlowen's one database connection, Qt's default connection, from the settings of
// "InitParam/dBConfig.ini" (embedded SQLite or SQL Server through the ODBC driver "SQL SERVER").
class DbManager : public ProcessSingleton<DbManager>
{
    Q_DECLARE_TR_FUNCTIONS(DbManager)

public:
    static constexpr int NoticeMs = 3000;

    // The server and database named in the failure notice when the settings file cannot
    // be read.
    void SetParams(const QString &server, const QString &databaseName, const QString &user,
                   const QString &password);
    // Replaces the default connection by a new one built from the file's current content.
    // False after a notice of 3000 ms when it does not open.
    bool Connect();

private:
    friend class ProcessSingleton<DbManager>;
    DbManager() = default;

    int m_port = 1433;
    QString m_server;
    QString m_databaseName = QStringLiteral("SimulatorBrevikPlusX");
    QString m_user = QStringLiteral("sa");
    QString m_password;
};

} // namespace harlowen
