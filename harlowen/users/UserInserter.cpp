/*
 * Inserts user rows with one prepared statement and finds out about duplicates only after the
 * database has refused a row. Insert checks the record, stamps it with Now, binds it and executes;
 * on failure Found decides between Duplicate and Failed. Both queries belong to the connection of
 * the constructing thread, so an object has to be used on that thread.
 */
#include "harlowen/users/UserInserter.h"

#include "common/platform/BoundQuery.h"
#include "harlowen/users/UsersLog.h"

#include <QSqlError>
#include <QVariant>

namespace harlowen {

UserInserter::UserInserter()
    : m_select(DataBaseOperation::ThreadConnection())
    , m_insert(DataBaseOperation::ThreadConnection())
{
    const QString table = DataBaseOperation::GetInstance()->TablePrefix() + QStringLiteral("_user");
    // The && stops at the first failure: if the lookup cannot be prepared, the insert is not tried
    // and its error text in the log is empty.
    m_prepared = m_select.prepare(QStringLiteral("SELECT user_id FROM %1 WHERE user_id = ?").arg(table))
        && m_insert.prepare(QStringLiteral("INSERT INTO %1 (user_id, user_name, user_password, user_type, "
                                           "user_class, user_online, user_projectid, reserve1, reserve4) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(table));
    if (!m_prepared)
        qCWarning(lcUsers) << "user insert not prepared:" << m_select.lastError().text()
                           << m_insert.lastError().text();
}

bool UserInserter::Found(const QString &userId)
{
    m_select.addBindValue(BindText(userId));
    // A lookup that fails counts as not found, so Insert then reports Failed, not Duplicate.
    const bool found = m_select.exec() && m_select.next();
    m_select.finish();
    return found;
}

QString UserInserter::Now()
{
    // The first call finds the timer invalid and reads the clock. A call 999 ms later reuses the
    // text, one at 1000 ms reads it again.
    if (!m_sinceNow.isValid() || m_sinceNow.elapsed() >= 1000) {
        m_now = DataBaseOperation::RecordTime();
        m_sinceNow.start();
    }
    return m_now;
}

DataBaseOperation::AddResult UserInserter::Insert(UserInfo_t &user)
{
    using AddResult = DataBaseOperation::AddResult;
    if (user.user_id.isEmpty())
        return AddResult::EmptyId;
    user.reserve4 = Now();
    if (!DataBaseOperation::IsValidUserName(user.user_name))
        return AddResult::InvalidName;
    if (!m_prepared)
        return AddResult::Failed;
    // Values are bound by position, so their order has to match the column list of the INSERT in
    // the constructor.
    for (const QVariant &value :
         {BindText(user.user_id), BindText(user.user_name), BindText(user.user_password), QVariant(user.user_type),
          BindText(user.user_class), QVariant(user.user_online ? 1 : 0), BindText(user.user_projectid),
          QVariant(user.reserve1), BindText(user.reserve4)})
        m_insert.addBindValue(value);
    if (m_insert.exec())
        return AddResult::Added;
    // The unique index on user_id refuses an id that is stored already; the transaction
    // goes on without the refused row.
    if (Found(user.user_id))
        return AddResult::Duplicate;
    qCWarning(lcUsers) << "user insert failed:" << m_insert.lastError().text();
    return AddResult::Failed;
}

} // namespace harlowen
