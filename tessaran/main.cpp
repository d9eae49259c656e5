/*
 * Starts the program and puts a chain of checks before the main window: single instance, database
 * connection, key text, then the user handed over on the command line. The first check that fails
 * ends the run before a window is built. Each of these exits returns 0, so the exit code does not
 * tell a refused start from a normal end.
 */
#include "tessaran/shell/AppTranslator.h"
#include "common/LocalMacAddress.h"
#include "tessaran/shell/MainWindow.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/StartupPreload.h"
#include "common/SingleInstance.h"
#include "tessaran/shell/StartUp.h"
#include "common/widgets/UnattendedAnswers.h"
#include "common/widgets/UnattendedScript.h"

#include "tessaran/data/DataBaseOperation.h"

#include <QApplication>

using namespace tessaran;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const StartupPreload preload;
    InstallUnattendedAnswers();
    UnattendedScript::Install();

    SingleInstance instance(QStringLiteral("my_brevik_id"));
    if (instance.IsRunning()) {
        instance.SendMessage(QStringLiteral("raise_window_noop"), 5000);
        MessageBoxSeam::Warning(nullptr, StartUpTitle(),
                                QCoreApplication::translate("StartUp", "警告：系统调试程序已经开启！请勿重复启动!"),
                                QMessageBox::Close);
        return 0;
    }

    AppTranslator::Load(TranslationCode(BackgroundIndexFile(1, 0)));
    InitLog(QString());
    if (!CheckDbConnect())
        return 0;
    if (!DataBaseOperation::GetInstance()->CheckKeyText())
        return 0;

    QString userId;
    QString userName;
    // Order matters: the user check runs only after parsing has succeeded, because || stops at the
    // first true operand.
    if (!ParseStartArgument(QCoreApplication::arguments(), &userId, &userName)
        || !CheckHandOffUser(userId, userName, LocalMacAddress())) {
        ShowStartFailure();
        return 0;
    }

    MainWindow window(userId);
    window.showMaximized();
    return app.exec();
}
