/*
 * Prepares one DELETE per table when the object is built, then runs the whole set for each user id
 * it is given. WorkTables fixes the tables and their order, the constructor turns each name into a
 * statement, and Erase executes them through Run. The flag m_prepared guards the set as a whole:
 * one statement that could not be prepared makes Erase refuse before it touches a row.
 */
#include "harlowen/users/UserDataEraser.h"

#include "common/platform/BoundQuery.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UsersLog.h"

#include <QSqlError>
#include <QStringList>

namespace harlowen {

namespace {

// The work tables in the order of deletion: a leading "_" names a prefixed table keyed by
// user_id, anything else a scene table keyed by UserId.
QStringList WorkTables(const QString &prefix)
{
    QStringList tables = {"_loginrecord", "_port_connection", "_parameter", "_node", "_device_connection",
                          "_device", "SceneDevice", "MapConnection", "_score", "SimuDataBak"};
    if (prefix.contains(QLatin1String("tb_iot")))
        tables << QStringLiteral("_real_data") << QStringLiteral("_mode_param");
    else
        tables << QStringLiteral("HomeMap");
    tables << QStringLiteral("_real_data") << QStringLiteral("_assess") << QStringLiteral("_bd")
           << QStringLiteral("_budget");
    return tables;
}

} // namespace

UserDataEraser::UserDataEraser(const QString &prefix)
{
    if (prefix.contains(QLatin1String("tb_zo"))) {
        // No statement is built on this path and m_userRow stays null; the cleared flag makes
        // Erase return false before it would dereference it.
        m_prepared = false;
        return;
    }
    const QSqlDatabase db = DataBaseOperation::ThreadConnection();
    const auto prepare = [&](const QString &table, const QString &column) {
        auto query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column))) {
            qCWarning(lcUsers) << "deletion not prepared:" << table << query->lastError().text();
            m_prepared = false;
        }
        return query;
    };
    m_userRow = prepare(prefix + QStringLiteral("_user"), QStringLiteral("user_id"));
    for (const QString &table : WorkTables(prefix)) {
        // With the prefix "tb_iot", "_score" becomes tb_iot_score keyed by user_id, while
        // "SceneDevice" keeps its bare name and is keyed by UserId.
        const bool prefixed = table.startsWith(QLatin1Char('_'));
        m_workRows.push_back(prepare(prefixed ? prefix + table : table,
                                     prefixed ? QStringLiteral("user_id") : QStringLiteral("UserId")));
    }
}

bool UserDataEraser::Run(QSqlQuery &query, const QString &userId)
{
    // exec() resets the bind position, so the next user's id goes to the first placeholder again.
    query.addBindValue(BindText(userId));
    if (query.exec())
        return true;
    qCWarning(lcUsers) << "statement failed:" << query.lastQuery() << query.lastError().text();
    return false;
}

bool UserDataEraser::Erase(const QString &userId, bool deleteRow)
{
    // No transaction is opened here: rows deleted before a failing statement come back only if the
    // caller rolls back.
    if (!m_prepared || (deleteRow && !Run(*m_userRow, userId)))
        return false;
    for (const std::unique_ptr<QSqlQuery> &query : m_workRows) {
        if (!Run(*query, userId))
            return false;
    }
    return true;
}

} // namespace harlowen
