#include "shell/UnattendedRun.h"

#include "users/DataBaseOperation.h"

#include <QFile>
#include <QTextStream>

bool StdinLogin(UserInfo_t *user, const LoginRequest &)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString id = QString::fromUtf8(input.readLine()).trimmed();
    const QString password = QString::fromUtf8(input.readLine()).trimmed();
    if (id.isEmpty() || password.isEmpty())
        return false;
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    UserInfo_t candidate;
    candidate.user_id = db->CipherText(true, id);
    candidate.user_password = db->CipherText(true, password);
    const int result = db->UserLogin(&candidate);
    if (result != LoginSuccess) {
        QTextStream(stderr) << "login refused: " << result << '\n';
        return false;
    }
    *user = candidate;
    return true;
}
