#pragma once

#include <QMetaType>
#include <QString>

namespace harlowen {

// One row of the user table as Harlowen reads it. user_id and user_password hold the
// stored (cipher) form; reserve2/reserve3 the score written by Tessaran, reserve4 the
// creation time, bak_1 the MAC address of the workstation of the last login.
struct UserInfo_t
{
    QString user_id;
    QString user_name;
    QString user_password;
    QString user_projectid;
    QString user_class;
    int user_type = 0;
    bool user_online = false;
    int reserve1 = 0;
    int reserve2 = 0;
    QString reserve3;
    QString reserve4;
    QString bak_1;
    QString bak_2;
    QString bak_3;
    QString bak_4;
};

// User types as the whole system uses them.
enum UserType {
    UserTypeAdministrator = 0,
    UserTypeTeacher = 1,
    UserTypeStudent = 2,
    UserTypeJudge = 3,
    UserTypeExperimentSpace = 4
};

// Result codes of a login attempt.
enum LoginResult {
    LoginSuccess = 0,
    LoginUnknownUser = 1,
    LoginWrongPassword = 2,
    LoginDatabaseError = 3,
    LoginAlreadyOnline = 4,
    LoginOtherError = 5,
    LoginTeacherTerminalError = 6,
    LoginTeacherOffline = 9
};

} // namespace harlowen

Q_DECLARE_METATYPE(harlowen::UserInfo_t)
