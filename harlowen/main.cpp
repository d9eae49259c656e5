/*
 * Starts the program: installs the login step, gives way to an instance that is already running,
 * runs the login and hands over to the main window's event loop. The login function has to be in
 * place before StartSession, which returns no window when there is no session to run. Termination
 * signals change their receiver on the way, from a plain exit to a full logout.
 */
#include "common/QtTranslation.h"
#include "common/SingleInstance.h"
#include "common/widgets/StartupPreload.h"
#include "common/widgets/UnattendedAnswers.h"
#include "common/widgets/UnattendedScript.h"
#include "harlowen/shell/LoginSeam.h"
#include "harlowen/shell/MainWindow.h"
#include "harlowen/shell/SessionStart.h"
#include "harlowen/shell/TerminationWatch.h"
#include "harlowen/shell/UnattendedRun.h"
#include "harlowen/users/DialogLogin.h"

#include <QApplication>

#include <memory>

using namespace harlowen;

namespace {

bool DialogLoginRun(UserInfo_t *user, const LoginRequest &request)
{
    DialogLogin dialog(user, request.title, request.iconPath, request.styleSheet);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const StartupPreload preload;
    // Chinese until the user's look asks for English.
    QtTranslation::Load(QStringLiteral("zh_CN"));
    LoginSeam::Set(DialogLoginRun);
    // The last Set wins, so an unattended run replaces the dialog login installed just above.
    if (IsUnattended()) {
        InstallUnattendedAnswers();
        UnattendedScript::Install();
        LoginSeam::Set(StdinLogin);
    }

    // Held by pointer so that a restart can drop it early; otherwise the new process would find
    // this one running and end.
    auto instance = std::make_unique<SingleInstance>(SingleInstanceKey());
    if (instance->IsRunning()) {
        instance->SendMessage(QStringLiteral("raise_window_noop"), 5000);
        ShowAlreadyRunning();
        return 0;
    }

    // Watched from the start: a termination during the login ends the login, one that
    // arrives after it logs the user out as soon as the window exists.
    TerminationWatch termination;
    // Serves as the connection's context: deleting it after the login cuts the plain exit, which
    // would skip the logout.
    QObject *beforeSession = new QObject(&app);
    QObject::connect(&termination, &TerminationWatch::Terminate, beforeSession, []() { QCoreApplication::exit(0); });
    std::unique_ptr<MainWindow> window = StartSession();
    delete beforeSession;
    if (!window)
        return 0;
    window->SetInstanceRelease([&instance]() { instance.reset(); });
    // The event loop is not running yet, so the exit inside QuitApplication has nothing to end and
    // main returns by itself.
    if (termination.Received()) {
        window->QuitApplication();
        return 0;
    }
    QObject::connect(&termination, &TerminationWatch::Terminate, window.get(), &MainWindow::QuitApplication);
    return app.exec();
}
