/*
 * Carries out changes to user records on behalf of one acting user and reports each outcome as a
 * Result, which ResultText turns into a message. Operations that take an ID first load the stored
 * record through Find, so rights are judged on what the database holds. The rights check comes
 * before the write. Deletion by ID ends in ClearData, which leaves the removal to a
 * UserDataEraser; the overloads without an inserter or eraser make one for the single call.
 */
#include "harlowen/users/UserAdmin.h"

#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserDataEraser.h"
#include "harlowen/users/UserInserter.h"

#include <QList>

namespace harlowen {

namespace {

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

} // namespace

UserAdmin::UserAdmin(const UserInfo_t &actor)
    : m_actor(actor)
{
}

const UserInfo_t &UserAdmin::Actor() const
{
    return m_actor;
}

bool UserAdmin::Allowed(UserRights::Action action, const UserInfo_t &target) const
{
    return UserRights::Allowed(m_actor, action, target);
}

UserAdmin::Result UserAdmin::Add(UserInfo_t &record) const
{
    UserInserter inserter;
    return Add(record, inserter);
}

// Rights are checked on the record as it is to be stored, before the inserter sees it. The caller
// owns the inserter, so one can serve several calls.
UserAdmin::Result UserAdmin::Add(UserInfo_t &record, UserInserter &inserter) const
{
    if (!Allowed(UserRights::Create, record))
        return Result::NotAllowed;
    switch (inserter.Insert(record)) {
    case DataBaseOperation::AddResult::Added:
        return Result::Done;
    case DataBaseOperation::AddResult::EmptyId:
        return Result::EmptyId;
    case DataBaseOperation::AddResult::InvalidName:
        return Result::InvalidName;
    case DataBaseOperation::AddResult::Duplicate:
        return Result::Duplicate;
    case DataBaseOperation::AddResult::Failed:
        break;
    }
    return Result::Failed;
}

UserAdmin::Result UserAdmin::Edit(const UserInfo_t &stored, const UserInfo_t &edited) const
{
    // Both versions must pass: checking only the stored one would let the actor turn a permitted
    // user into one outside their rights.
    if (!Allowed(UserRights::Edit, stored) || !Allowed(UserRights::Edit, edited))
        return Result::NotAllowed;
    // The name is checked only when it changes, so a record whose stored name breaks the rule can
    // still have its other fields edited.
    if (edited.user_name != stored.user_name && !DataBaseOperation::IsValidUserName(edited.user_name))
        return Result::InvalidName;
    return Db()->UpdateChangedFields(stored, edited) ? Result::Done : Result::Failed;
}

UserAdmin::Result UserAdmin::Find(const QString &userId, UserInfo_t &target)
{
    if (userId.isEmpty())
        return Result::EmptyId;
    return Db()->GetUserInfo(userId, &target) ? Result::Done : Result::NotFound;
}

UserAdmin::Result UserAdmin::Delete(const QString &userId) const
{
    UserDataEraser eraser(Db()->TablePrefix());
    return Delete(userId, eraser);
}

UserAdmin::Result UserAdmin::Delete(const QString &userId, UserDataEraser &eraser) const
{
    UserInfo_t target;
    const Result found = Find(userId, target);
    // ClearData makes the rights check, with deleteRow true selecting the Delete right.
    return found == Result::Done ? ClearData(target, true, eraser) : found;
}

// Makes the same lookup and rights check as Delete but changes nothing, so a caller can sort out
// refusals beforehand.
UserAdmin::Result UserAdmin::MayDelete(const QString &userId) const
{
    UserInfo_t target;
    const Result found = Find(userId, target);
    if (found != Result::Done)
        return found;
    return Allowed(UserRights::Delete, target) ? Result::Done : Result::NotAllowed;
}

UserAdmin::Result UserAdmin::DeleteByName(const QString &name, const QString &classKey) const
{
    QList<UserInfo_t> users;
    Db()->GetClassUsers(users, classKey);
    bool found = false;
    for (const UserInfo_t &user : users) {
        if (user.user_name != name)
            continue;
        found = true;
        // The deletion below goes by name and class, not by ID, so it cannot spare one namesake.
        // With two users of that name and one of them refused, neither is deleted.
        if (!Allowed(UserRights::Delete, user))
            return Result::NotAllowed;
    }
    if (!found)
        return Result::NotFound;
    Db()->DeleteUserByName(name, classKey);
    return Result::Done;
}

UserAdmin::Result UserAdmin::SetOffline(const QString &userId) const
{
    UserInfo_t target;
    const Result found = Find(userId, target);
    if (found != Result::Done)
        return found;
    if (!Allowed(UserRights::SetOffline, target))
        return Result::NotAllowed;
    // The target was just read from the database, so writing it back changes these two fields and
    // keeps the other values as loaded.
    target.user_online = false;
    target.bak_1.clear();
    return Db()->UpdateUser(target) ? Result::Done : Result::Failed;
}

UserAdmin::Result UserAdmin::ClearData(const UserInfo_t &target, bool deleteRow) const
{
    UserDataEraser eraser(Db()->TablePrefix());
    return ClearData(target, deleteRow, eraser);
}

UserAdmin::Result UserAdmin::ClearData(const UserInfo_t &target, bool deleteRow, UserDataEraser &eraser) const
{
    if (!Allowed(deleteRow ? UserRights::Delete : UserRights::ClearData, target))
        return Result::NotAllowed;
    return eraser.Erase(target.user_id, deleteRow) ? Result::Done : Result::Failed;
}

UserAdmin::Result UserAdmin::ClearOwnData() const
{
    if (!Allowed(UserRights::ClearData, m_actor))
        return Result::NotAllowed;
    Db()->ClearUserData(0, m_actor.user_id);
    Db()->DeleteUserData(0, m_actor.user_id);
    return Db()->RemoveUserFiles(m_actor.user_id) ? Result::Done : Result::Failed;
}

// Done gives an empty string, so a caller can take an empty text as success. Failed leaves the
// switch for the database message at the end.
QString UserAdmin::ResultText(Result result)
{
    switch (result) {
    case Result::Done:
        return QString();
    case Result::NotAllowed:
        return tr("权限不足：不能操作该用户！");
    case Result::NotFound:
        return tr("用户不存在！");
    case Result::EmptyId:
        return tr("学号为空，请输入学号！");
    case Result::InvalidName:
        return tr("用户名不能包含“-”，请更换用户名！");
    case Result::Duplicate:
        return tr("学号已存在，请更换学号！");
    case Result::Failed:
        break;
    }
    return tr("数据库操作失败，请检查数据库连接！");
}

} // namespace harlowen
