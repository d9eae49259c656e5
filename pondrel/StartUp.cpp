/*
 * Takes the program from process start to an accepted user: it picks the language, splits the
 * hand-off argument and asks the database about the user. LoadLanguage turns the look index into
 * installed translations and comes first, so that later warnings can appear in that language.
 * ParseStartArgument then yields the id and name that CheckHandOffUser needs. Refusals are
 * reported through one warning box helper and a false result; ending the program is left to the
 * caller.
 */
#include "pondrel/StartUp.h"

#include "common/QtTranslation.h"
#include "common/widgets/MessageBoxSeam.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/PondrelLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace pondrel {

namespace {

constexpr int LookCount = 6;
constexpr int EnglishLook = 5;

void WarnClose(const QString &text)
{
    MessageBoxSeam::Warning(nullptr, StartUpTitle(), text, QMessageBox::Close, QMessageBox::Close);
}

void WarnNoUser()
{
    WarnClose(QCoreApplication::translate("pondrel::StartUp", "警告：未接收到用户信息，请从系统平台登录后进入考试！"));
}

} // namespace

QString StartUpTitle()
{
    return QCoreApplication::translate("pondrel::StartUp", "考试系统");
}

int LookIndex()
{
    QFile file(QStringLiteral("ResultRecord/bkCount.dat"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // An empty first line or one that is no number makes toInt() give 0, which is not the English
    // look.
    return QString::fromUtf8(file.readLine()).trimmed().toInt();
}

bool IsEnglishLook(int lookIndex)
{
    // Indexes 5 and 11 both leave 5. For -1 the remainder is -1, as C++ keeps the sign of the
    // dividend.
    return lookIndex % LookCount == EnglishLook;
}

QString EnglishFilePath()
{
    return QStringLiteral("./Resource/pondrel_EN_US.qm");
}

bool LoadLanguage(int lookIndex, QTranslator &translator)
{
    const bool english = IsEnglishLook(lookIndex);
    // The order matters: the translator is installed only after its file was loaded. Qt keeps just
    // the pointer, so the caller's translator must outlive its use.
    const bool loaded = english && translator.load(EnglishFilePath()) && QCoreApplication::installTranslator(&translator);
    if (english && !loaded)
        qCWarning(lcPondrel).noquote() << "no English texts in" << EnglishFilePath();
    QtTranslation::Load(loaded ? QStringLiteral("en_US") : QStringLiteral("zh_CN"));
    return loaded || !english;
}

bool ParseStartArgument(const QStringList &arguments, QString &userId, QString &userName)
{
    if (arguments.isEmpty()) {
        WarnNoUser();
        return false;
    }
    // Keeping empty parts holds the positions fixed: "-17-a-b" still gives the id "17" at index 1,
    // with an empty name.
    const QStringList parts = arguments.last().split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 3) {
        qCDebug(lcPondrel).noquote() << "argsList" << arguments.join(QStringLiteral(", "));
        qCDebug(lcPondrel).noquote() << "userList:" << parts.join(QStringLiteral(", "));
        WarnNoUser();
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
    WarnClose(QCoreApplication::translate("pondrel::StartUp", "警告：未接收到有效的登录用户，考试系统无法启动！"));
    return false;
}

} // namespace pondrel
