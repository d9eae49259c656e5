#ifndef USERSHEETROW_H
#define USERSHEETROW_H

#include "users/UserInfo.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The seven columns of the user management table and of the user workbooks.
class UserSheetRow
{
    Q_DECLARE_TR_FUNCTIONS(UserSheetRow)

public:
    enum Column { Number = 0, Name, Id, Password, Type, Online, Class, ColumnCount };

    // "序号", "用户名", "学号", "密码", "用户类型", "是否在线", "所属班级(团体/ID)".
    static QStringList Headers();
    // The texts a user's row shows (number from 1; the password as a mask).
    static QStringList Cells(const UserInfo_t &user, int number);
    static QString PasswordMask();
};

#endif
