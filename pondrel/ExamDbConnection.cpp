/*
 * Turns the stored settings into an open default connection and keeps a handle to it in m_db. Open
 * first loads the settings, then connects, then checks that a database was really named, and only
 * then applies the schema. Close works on the same handle.
 */
#include "pondrel/ExamDbConnection.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "pondrel/PondrelLog.h"

namespace pondrel {

bool ExamDbConnection::Open()
{
    DbSettings settings;
    bool opened = false;
    QString errorText;
    if (settings.Load()) {
        opened = DbConnector::Open(settings, QString(), errorText);
        // Looked up even after a failed open; false keeps the lookup from trying to open it again.
        m_db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    } else {
        errorText = settings.ErrorText();
    }
    const bool named = settings.IsSqlite() ? !settings.SqliteFileName().isEmpty()
                                           : !settings.Host().isEmpty() && !settings.DatabaseName().isEmpty();
    if (opened && named) {
        qCDebug(lcPondrel) << "connect db ok1";
        // An older database gets what the schema added since, such as one score row per user.
        QString upgradeError;
        // A failed upgrade is only logged, and the connection still counts as open.
        if (!DbConnector::ApplySchema(m_db, upgradeError))
            qCWarning(lcPondrel) << "database schema not brought up to date:" << upgradeError;
        return true;
    }
    qCWarning(lcPondrel) << "database connection failed:" << errorText;
    const QString notice = tr("警告：数据库连接失败");
    MessageBoxSeam::Warning(nullptr, tr("数据库连接"),
                            errorText.isEmpty() ? notice : notice + QLatin1Char('\n') + errorText,
                            QMessageBox::Close);
    return false;
}

void ExamDbConnection::Close()
{
    m_db.close();
}

} // namespace pondrel
