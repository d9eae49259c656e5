/*
 * Runs the start-up checks in sequence and enters the event loop only when all have passed. Each
 * check uses what earlier steps prepared: the user comes from the argument, and the database is
 * connected before it is queried. A refused start returns 0, so the exit code does not tell it
 * from a normal end.
 */
#include "common/LocalMacAddress.h"
#include "common/widgets/StartupPreload.h"
#include "common/widgets/UnattendedAnswers.h"
#include "common/widgets/UnattendedScript.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/MainWindow.h"
#include "pondrel/StartUp.h"

#include <QApplication>
#include <QTranslator>

using namespace pondrel;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const StartupPreload preload;
    // Chinese unless Harlowen's look asks for English.
    QTranslator translator;
    // Must precede ParseStartArgument, which can already show a translated warning.
    LoadLanguage(LookIndex(), translator);
    InstallUnattendedAnswers();
    UnattendedScript::Install();

    QString userId;
    QString userName;
    if (!ParseStartArgument(QCoreApplication::arguments(), userId, userName))
        return 0;

    MainWindow window;
    window.SetUser(userId, userName);
    if (!window.ConnectDatabase())
        return 0;
    if (!DatabaseOperation::GetInstance()->CheckKeyText())
        return 0;
    if (!CheckHandOffUser(userId, userName, LocalMacAddress()))
        return 0;
    if (!window.InitByAccountType())
        return 0;
    window.show();
    return app.exec();
}
