/*
 * Decides from two user records alone whether an action is permitted, without reading the
 * database. Allowed settles the general cases first (setting oneself offline, an administrator as
 * actor, an administrator as target) and only then looks at the actor's type; an unknown type gets
 * nothing.
 */
#include "harlowen/users/UserRights.h"

namespace harlowen {

bool UserRights::SameClass(const UserInfo_t &actor, const UserInfo_t &target)
{
    // Two users without a class do not share one: an empty class matches nothing.
    return !actor.user_class.isEmpty() && actor.user_class == target.user_class;
}

bool UserRights::Allowed(const UserInfo_t &actor, Action action, const UserInfo_t &target)
{
    const bool self = !actor.user_id.isEmpty() && actor.user_id == target.user_id;
    if (action == SetOffline && self)
        return true;
    if (actor.user_type == UserTypeAdministrator)
        return true;
    if (target.user_type == UserTypeAdministrator)
        return false;
    switch (actor.user_type) {
    case UserTypeTeacher:
        // Teachers are not among the targets, so a teacher cannot edit even their own row; only
        // the offline rule above applies to it.
        return (target.user_type == UserTypeStudent || target.user_type == UserTypeJudge)
            && SameClass(actor, target);
    case UserTypeJudge:
    case UserTypeExperimentSpace:
        return action != Edit && action != Delete && target.user_type == UserTypeStudent
            && SameClass(actor, target);
    case UserTypeStudent:
        return action == ClearData && self;
    default:
        return false;
    }
}

bool UserRights::MayManageUsers(const UserInfo_t &actor)
{
    return actor.user_type == UserTypeAdministrator || actor.user_type == UserTypeTeacher
        || actor.user_type == UserTypeJudge || actor.user_type == UserTypeExperimentSpace;
}

} // namespace harlowen
