#include "pondrel/StartUp.h"

#include "common/widgets/MessageBoxSeam.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/PondrelLog.h"

namespace pondrel {

namespace {

void WarnClose(const QString &text)
{
    MessageBoxSeam::Warning(nullptr, StartUpTitle(), text, QMessageBox::Close, QMessageBox::Close);
}

} // namespace

QString StartUpTitle()
{
    return QStringLiteral("考试系统");
}

bool ParseStartArgument(const QStringList &arguments, QString &userId, QString &userName)
{
    if (arguments.isEmpty()) {
        WarnClose(QStringLiteral("警告：未接收到用户信息，请从系统平台登录后进入考试！"));
        return false;
    }
    const QStringList parts = arguments.last().split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 3) {
        qCDebug(lcPondrel).noquote() << "argsList" << arguments.join(QStringLiteral(", "));
        qCDebug(lcPondrel).noquote() << "userList:" << parts.join(QStringLiteral(", "));
        WarnClose(QStringLiteral("警告：未接收到用户信息，请从系统平台登录后进入考试！"));
        return false;
    }
    userName = parts.at(0);
    userId = parts.at(1);
    return true;
}

bool CheckHandOffUser(const QString &userId, const QString &userName, const QString &macAddress)
{
    if (DatabaseOperation::GetInstance()->IsHandOffUserOnline(userId, userName, macAddress))
        return true;
    WarnClose(QStringLiteral("警告：未接收到有效的登录用户，考试系统无法启动！"));
    return false;
}

} // namespace pondrel
