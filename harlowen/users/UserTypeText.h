#pragma once

#include <QCoreApplication>
#include <QString>

namespace harlowen {

// The words by which the user dialogs show and read user types: 0 "管理员", 1 "教师",
// 2 "学生", 3 "评委", 4 "实验空间用户".
class UserTypeText
{
    Q_DECLARE_TR_FUNCTIONS(UserTypeText)

public:
    // Empty for a type outside 0 to 4.
    static QString Word(int type);
    // The type whose word equals the text; fallback when there is none.
    static int FromWord(const QString &word, int fallback);
    static QString Online(bool online);
};

} // namespace harlowen
