#pragma once

#include "harlowen/users/UserInfo.h"

#include <QString>

#include <functional>

namespace harlowen {

// What the start-up hands to the login.
struct LoginRequest
{
    QString title;
    QString iconPath;
    QString styleSheet;
};

// The one login step of Harlowen's start-up.
//
// The start-up calls LoginSeam::Run once, after the database is open and the workstation's
// MAC address is stored in DataBaseOperation, with an empty user record and the window
// title, icon path and style sheet of the login dialog. The installed function runs the login
// modally and returns true only after a successful login; *user then holds the user's
// complete row, already marked online with bak_1 = this workstation's MAC address. It returns
// false when the user gives up; Harlowen then ends with 0 and *user is left as it was.
//
// The program installs the login dialog here (harlowen/main.cpp); tests install a function
// that answers for the user. Without an installed function the login fails.
class LoginSeam
{
public:
    using Function = std::function<bool(UserInfo_t *user, const LoginRequest &request)>;

    static void Set(Function function);
    static bool Run(UserInfo_t *user, const LoginRequest &request);
};

} // namespace harlowen
