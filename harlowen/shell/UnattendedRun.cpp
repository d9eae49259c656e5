#include "harlowen/shell/UnattendedRun.h"

#include "harlowen/users/DialogLogin.h"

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
    if (id.isEmpty() || password.isEmpty())
        return false;
    // The login dialog's own steps, as if typed: the class binding, the online mark and the
    // last user's id go with the login. Its refusals are message boxes, written out unattended.
    DialogLogin dialog(user, request.title, request.iconPath, request.styleSheet);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("input_name"));
    auto *secret = dialog.findChild<QLineEdit *>(QStringLiteral("input_password"));
    auto *confirm = dialog.findChild<QAbstractButton *>(QStringLiteral("onok"));
    if (!name || !secret || !confirm)
        return false;
    name->setText(id);
    secret->setText(password);
    confirm->click();
    if (dialog.result() == QDialog::Accepted)
        return true;
    QTextStream(stderr) << "login refused\n";
    return false;
}

} // namespace harlowen
