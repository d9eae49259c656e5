#include "harlowen/users/UserSheetRow.h"

#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserTypeText.h"

#include <QList>
#include <QPair>

namespace harlowen {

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

int UserSheetRow::ImportedType(const QString &cell)
{
    static const QList<QPair<QString, int>> words = {{QString::fromUtf8("教师"), UserTypeTeacher},
                                                     {QString::fromUtf8("学生"), UserTypeStudent},
                                                     {QString::fromUtf8("管理员"), UserTypeAdministrator},
                                                     {QString::fromUtf8("实验空间用户"), UserTypeExperimentSpace}};
    for (const auto &word : words) {
        if (cell.contains(word.first))
            return word.second;
    }
    return UserTypeStudent;
}

bool UserSheetRow::FromRowText(const QString &rowText, const QString &classKey, UserInfo_t &user,
                               QString &problem)
{
    problem.clear();
    QStringList cells = rowText.split(QLatin1Char('+'));
    for (QString &cell : cells)
        cell = cell.replace(QStringLiteral("^^"), QStringLiteral("+")).trimmed();
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    user = UserInfo_t();
    user.user_id = db->CipherText(true, cells.value(Id));
    if (user.user_id.isEmpty())
        return false;
    user.user_name = cells.value(Name);
    if (cells.value(Password).isEmpty()) {
        problem = tr("密码为空");
        return false;
    }
    if (!DataBaseOperation::IsValidUserName(user.user_name)) {
        problem = tr("用户名不能包含“-”");
        return false;
    }
    user.user_password = db->CipherText(true, cells.value(Password));
    user.user_type = ImportedType(cells.value(Type));
    user.user_online = false;
    user.user_class = cells.size() > Class ? classKey : QString();
    user.user_projectid = QStringLiteral("default_projecId_0001");
    return true;
}

} // namespace harlowen
