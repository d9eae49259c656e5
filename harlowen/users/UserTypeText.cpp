/*
 * Maps user types to translated words and back. FromWord searches by calling Word for each type,
 * so both directions share one table and a text is recognised only in the language currently in
 * use.
 */
#include "harlowen/users/UserTypeText.h"

#include "harlowen/users/UserInfo.h"

namespace harlowen {

QString UserTypeText::Word(int type)
{
    switch (type) {
    case UserTypeAdministrator:
        return tr("管理员");
    case UserTypeTeacher:
        return tr("教师");
    case UserTypeStudent:
        return tr("学生");
    case UserTypeJudge:
        return tr("评委");
    case UserTypeExperimentSpace:
        return tr("实验空间用户");
    default:
        return QString();
    }
}

int UserTypeText::FromWord(const QString &word, int fallback)
{
    // The loop relies on the enum values being contiguous from 0 to 4.
    for (int type = UserTypeAdministrator; type <= UserTypeExperimentSpace; ++type) {
        if (!word.isEmpty() && word == Word(type))
            return type;
    }
    return fallback;
}

QString UserTypeText::Online(bool online)
{
    return online ? tr("在线") : tr("离线");
}

} // namespace harlowen
