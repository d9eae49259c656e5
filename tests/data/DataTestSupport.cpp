/*
 * Inserts a user row for the data tests, with fixed values for the columns they don't choose.
 */
#include "tests/data/DataTestSupport.h"

#include "tests/support/TestDatabase.h"

namespace tessaran {

namespace DataTestSupport {

bool InsertUser(const QString &userId, const QString &projectId, const QString &userClass,
                int userType, const QString &name)
{
    // An empty name falls back to the user id. The password "pw" is the one that userReads() in
    // the database tests expects back.
    return TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, "
                                             "user_projectid, user_class, user_type, user_online, reserve1) "
                                             "VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
                              {userId, name.isEmpty() ? userId : name, QStringLiteral("pw"), projectId, userClass,
                               userType});
}

} // namespace DataTestSupport

} // namespace tessaran
