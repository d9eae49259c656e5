/*
 * Checks a handed-off user against the first matching row of tb_common_user.
 */
#include "common/HandOffUser.h"

#include "common/platform/BoundQuery.h"

#include <QSqlQuery>
#include <QVariant>

bool IsHandOffUserOnline(const QSqlDatabase &db, const QString &userId, const QString &userName,
                         const QString &macAddress)
{
    if (userId.isEmpty() || macAddress.isEmpty())
        return false;
    QSqlQuery query(db);
    if (!ExecBound(query, QStringLiteral("SELECT user_name, user_online, bak_1 FROM tb_common_user WHERE user_id = ?"),
                   {userId})
        || !query.next())
        return false;
    // The name must match exactly, including case. A NULL bak_1 reads as an empty text and cannot
    // equal the address, which is not empty here.
    return query.value(0).toString() == userName && query.value(1).toInt() == 1
           && query.value(2).toString().compare(macAddress, Qt::CaseInsensitive) == 0;
}
