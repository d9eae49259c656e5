#pragma once

#include "harlowen/users/UserInfo.h"

namespace harlowen {

// Who may do what to whose account. An administrator manages everyone; a teacher manages
// the students and judges of the teacher's own class; a judge or experiment-space user may
// add students of their own class, set them offline and clear their data; a student only
// clears their own data. Only an administrator touches an administrator's row, and anyone
// may set themselves offline.
class UserRights
{
public:
    enum Action { Create, Edit, Delete, SetOffline, ClearData };

    // target: the stored row, or for Create the record to be stored.
    static bool Allowed(const UserInfo_t &actor, Action action, const UserInfo_t &target);
    // The user management window is for everyone but students.
    static bool MayManageUsers(const UserInfo_t &actor);

private:
    static bool SameClass(const UserInfo_t &actor, const UserInfo_t &target);
};

} // namespace harlowen
