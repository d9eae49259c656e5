/*
 * Loads the connection settings afresh on each Connect, opens the database with them and reports a
 * failure in the log and in a timed notice. Values from SetParams or an earlier load name the
 * target in that notice when loading fails.
 */
#include "harlowen/shell/DbManager.h"

#include "common/widgets/TimedNotice.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "harlowen/shell/ShellLog.h"

namespace harlowen {

void DbManager::SetParams(const QString &server, const QString &databaseName, const QString &user,
                          const QString &password)
{
    m_server = server;
    m_databaseName = databaseName;
    m_user = user;
    m_password = password;
}

bool DbManager::Connect()
{
    DbSettings settings;
    QString errorText;
    bool open = settings.Load();
    if (open) {
        // Stored before the open attempt, so that a failure notice names the host and database
        // just tried.
        m_port = settings.Port();
        m_server = settings.Host();
        m_databaseName = settings.DatabaseName();
        m_user = settings.UserName();
        m_password = settings.Password();
        // SQLite needs just a database name, a server also a host. When one is missing, errorText
        // stays empty and the notice has no second part.
        const bool named = !m_databaseName.isEmpty() && (settings.IsSqlite() || !m_server.isEmpty());
        open = named && DbConnector::Open(settings, QString(), errorText);
    } else {
        errorText = settings.ErrorText();
    }
    if (open) {
        qCDebug(lcHarlowenShell) << "connect db ok1";
        return true;
    }
    qCWarning(lcHarlowenShell).noquote() << "database connection failed:" << errorText;
    const QString notice = tr("警告：连接主机:%1 - 数据库:%2 失败,请确认数据库配置").arg(m_server, m_databaseName);
    TimedNotice::Show(NoticeMs, tr("数据库连接"),
                      errorText.isEmpty() ? notice : notice + QLatin1Char('\n') + errorText);
    return false;
}

} // namespace harlowen
