#pragma once

#include "harlowen/users/UserInfo.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace harlowen {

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

    // A workbook row as the workbook reader delivers it (ExcelEngine::RowText). Fills the
    // record of a user to import (cells trimmed, id and password encrypted, type by the
    // words it contains, offline, the class key as class when the row reaches the class
    // column). False with the problem when the row cannot be imported.
    static bool FromRowText(const QString &rowText, const QString &classKey, UserInfo_t &user,
                            QString &problem);
    // Why a workbook's header row is not the seven column titles (in Chinese or as
    // translated); empty when it is.
    static QString HeaderProblem(const QStringList &header);
    // The type of an imported type cell: the first of "教师", "学生", "管理员", "实验空间用户" it
    // contains; a student otherwise.
    static int ImportedType(const QString &cell);
};

} // namespace harlowen
