#include "users/UserSheetRow.h"

#include "users/DataBaseOperation.h"
#include "users/UserTypeText.h"

QStringList UserSheetRow::Headers()
{
    return {tr("序号"), tr("用户名"), tr("学号"), tr("密码"), tr("用户类型"), tr("是否在线"), tr("所属班级(团体/ID)")};
}

QStringList UserSheetRow::Cells(const UserInfo_t &user, int number)
{
    return {QString::number(number),
            user.user_name,
            DataBaseOperation::GetInstance()->CipherText(false, user.user_id),
            PasswordMask(),
            UserTypeText::Word(user.user_type),
            UserTypeText::Online(user.user_online),
            user.user_class};
}

QString UserSheetRow::PasswordMask()
{
    return QStringLiteral("******");
}
