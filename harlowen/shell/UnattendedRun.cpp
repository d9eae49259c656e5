/*
 * Logs in from standard input by filling and clicking a DialogLogin in code, and picks the
 * interval of the MAC check.
 */
#include "harlowen/shell/UnattendedRun.h"

#include "harlowen/users/DialogLogin.h"
#include "common/widgets/UnattendedAnswers.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTextStream>

namespace harlowen {

bool StdinLogin(UserInfo_t *user, const LoginRequest &request)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString id = QString::fromUtf8(input.readLine()).trimmed();
    const QString password = QString::fromUtf8(input.readLine()).trimmed();
    const bool refresh = QString::fromUtf8(input.readLine()).trimmed() == QLatin1String("refresh");
    // Input that ends early reads as empty lines, so it stops here before a dialog is built.
    if (id.isEmpty() || password.isEmpty())
        return false;
    // The login dialog's own steps, as if typed: the class binding, the online mark and the
    // last user's id go with the login. Its refusals are message boxes, written out unattended.
    DialogLogin dialog(user, request.title, request.iconPath, request.styleSheet);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("input_name"));
    auto *secret = dialog.findChild<QLineEdit *>(QStringLiteral("input_password"));
    auto *confirm = dialog.findChild<QAbstractButton *>(QStringLiteral("onok"));
    auto *refreshButton = dialog.findChild<QAbstractButton *>(QStringLiteral("refreshBtn"));
    // The lookup goes by object name: renaming one of these widgets in the dialog makes the
    // unattended login return false here.
    if (!name || !secret || !confirm || !refreshButton)
        return false;
    name->setText(id);
    secret->setText(password);
    if (refresh)
        refreshButton->click();
    // The dialog is not run with exec; click() calls directly connected slots before it returns,
    // so the result can be read next.
    confirm->click();
    if (dialog.result() == QDialog::Accepted)
        return true;
    QTextStream(stderr) << "login refused\n";
    return false;
}

int MacCheckInterval(int normalMs)
{
    bool ok = false;
    const int milliseconds = qEnvironmentVariableIntValue("BREVIK_UNATTENDED_MAC_CHECK_MS", &ok);
    // In an unattended run 250 gives 250, while 0, a negative number or text that is no number
    // gives normalMs.
    return IsUnattended() && ok && milliseconds > 0 ? milliseconds : normalMs;
}

} // namespace harlowen
