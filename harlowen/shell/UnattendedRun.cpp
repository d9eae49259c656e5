#include "shell/UnattendedRun.h"

#include "users/DataBaseOperation.h"
#include "users/DialogLogin.h"

#include <QFile>
#include <QTextStream>

bool StdinLogin(UserInfo_t *user, const LoginRequest &)
{
    QFile input;
    return input.open(stdin, QIODevice::ReadOnly | QIODevice::Text) && LoginFromInput(input, user);
}

bool LoginFromInput(QIODevice &input, UserInfo_t *user)
{
    const QString id = QString::fromUtf8(input.readLine()).trimmed();
    const QString password = QString::fromUtf8(input.readLine()).trimmed();
    if (id.isEmpty() || password.isEmpty())
        return false;
    const QString classKey = DialogLogin::ClassKeyFor(id);
    if (classKey.isEmpty() || (id == DialogLogin::DefaultAdminWord && password == DialogLogin::DefaultAdminWord)) {
        QTextStream(stderr) << "login refused: unknown user\n";
        return false;
    }
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    UserInfo_t candidate;
    candidate.user_id = db->CipherText(true, id);
    candidate.user_password = db->CipherText(true, password);
    const int result = db->UserLogin(&candidate);
    if (result != LoginSuccess) {
        QTextStream(stderr) << "login refused: " << result << '\n';
        return false;
    }
    DialogLogin::CompleteLogin(classKey, candidate.user_id);
    *user = candidate;
    return true;
}
