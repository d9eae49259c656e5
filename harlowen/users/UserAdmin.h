#pragma once

#include "harlowen/users/UserInfo.h"
#include "harlowen/users/UserRights.h"

#include <QCoreApplication>
#include <QString>

namespace harlowen {

class UserDataEraser;
class UserInserter;

// The user operations of the user dialogs and jobs, each checked against the rights of the
// logged-in user (the actor) before anything is written.
class UserAdmin
{
    Q_DECLARE_TR_FUNCTIONS(UserAdmin)

public:
    enum class Result { Done, NotAllowed, NotFound, EmptyId, InvalidName, Duplicate, Failed };

    explicit UserAdmin(const UserInfo_t &actor);

    const UserInfo_t &Actor() const;
    bool Allowed(UserRights::Action action, const UserInfo_t &target) const;

    // Stores a new user (reserve4 becomes the creation time).
    Result Add(UserInfo_t &record) const;
    // The same with statements prepared once for many users.
    Result Add(UserInfo_t &record, UserInserter &inserter) const;
    // Writes the fields that differ between the stored row and the edited record.
    Result Edit(const UserInfo_t &stored, const UserInfo_t &edited) const;
    // Deletes the user row with all of the user's work.
    Result Delete(const QString &userId) const;
    Result Delete(const QString &userId, UserDataEraser &eraser) const;
    // Whether Delete would be allowed: Done, NotAllowed, EmptyId or NotFound; nothing written.
    Result MayDelete(const QString &userId) const;
    // Deletes the users of that name in the class (rows without an id).
    Result DeleteByName(const QString &name, const QString &classKey) const;
    Result SetOffline(const QString &userId) const;
    // Clears the user's work; deleteRow also deletes the user row (rights of a deletion).
    Result ClearData(const UserInfo_t &target, bool deleteRow) const;
    // The same with the deletions prepared once for many users.
    Result ClearData(const UserInfo_t &target, bool deleteRow, UserDataEraser &eraser) const;
    // A student's own work, in the database and the student's own local files.
    Result ClearOwnData() const;

    // The message that tells the user why an operation was refused (empty for Done).
    static QString ResultText(Result result);

private:
    // Reads the row of the id into target: Done, EmptyId or NotFound.
    static Result Find(const QString &userId, UserInfo_t &target);

    UserInfo_t m_actor;
};

} // namespace harlowen
