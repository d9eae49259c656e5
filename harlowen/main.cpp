#include "common/SingleInstance.h"
#include "common/UnattendedAnswers.h"
#include "common/UnattendedScript.h"
#include "shell/LoginSeam.h"
#include "shell/MainWindow.h"
#include "shell/SessionStart.h"
#include "shell/TerminationWatch.h"
#include "shell/UnattendedRun.h"
#include "users/DialogLogin.h"

#include <QApplication>

#include <memory>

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
    LoginSeam::Set(DialogLoginRun);
    if (IsUnattended()) {
        InstallUnattendedAnswers();
        UnattendedScript::Install();
        LoginSeam::Set(StdinLogin);
    }

    auto instance = std::make_unique<SingleInstance>(SingleInstanceKey());
    if (instance->IsRunning()) {
        instance->SendMessage(QStringLiteral("raise_window_noop"), 5000);
        ShowAlreadyRunning();
        return 0;
    }

    std::unique_ptr<MainWindow> window = StartSession();
    if (!window)
        return 0;
    window->SetInstanceRelease([&instance]() { instance.reset(); });
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::Terminate, window.get(), &MainWindow::QuitApplication);
    return app.exec();
}
