#pragma once

#include <QCoreApplication>
#include <QString>

// The database settings of "InitParam/dBConfig.ini", shared by the three programs.
// "Driver/TYPE" = "SQLITE" selects the embedded SQLite file "<DatabaseName/DATABASE>.db"
// in the working directory; anything else selects SQL Server through ODBC.
class DbSettings
{
    Q_DECLARE_TR_FUNCTIONS(DbSettings)

public:
    static QString DefaultIniPath();

    // Reads the file; false with ErrorText() when it is missing, unreadable or broken.
    // Absent keys take their defaults.
    bool Load(const QString &iniPath = DefaultIniPath());
    QString ErrorText() const;
    // The settings file of the last load.
    QString IniPath() const;

    bool IsSqlite() const;
    QString Host() const;
    int Port() const;
    QString DatabaseName() const;
    QString UserName() const;
    QString Password() const;

    // "DRIVER={SQL SERVER};SERVER=..;PORT=..;DATABASE=..;UID=..;PWD=..;" with values
    // brace-quoted where needed.
    QString OdbcConnectionText() const;
    // The SQLite file, relative to the working directory; empty when the database name
    // cannot be used as a plain file name.
    QString SqliteFileName() const;

    // A connection-text value as ODBC needs it: "{...}" with "}" doubled when the value
    // contains ";" or "}" or starts with "{", otherwise unchanged.
    static QString QuoteOdbcValue(const QString &value);

private:
    QString m_iniPath;
    bool m_sqlite = false;
    QString m_host;
    int m_port = 1433;
    QString m_database = QStringLiteral("SimulatorBrevikPlusX");
    QString m_user = QStringLiteral("sa");
    QString m_password;
    QString m_error;
};
