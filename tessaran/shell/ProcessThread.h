#pragma once

#include "tessaran/data/UserInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

namespace tessaran {

// Loads what the users page needs: the current user's experiment seconds, the classes and
// the users in scope (mode 1 all users, mode 2 the users of one class). The results stay in
// the object for the GUI thread to read after finished(). The job's statements run on the
// thread's own database connection.
class ProcessThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int AllUsers = 1;
    static constexpr int ClassUsers = 2;

    ProcessThread(int enable, int mode, const QString &classKey);

    QStringList ClassList() const;
    QList<UserInfo_t> UserList() const;
    int TotalSeconds() const;

protected:
    void run() override;

private:
    int m_enable = 0;
    QStringList m_classList;
    QList<UserInfo_t> m_userList;
    int mode = 0;
    QString m_classKey;
    int m_totalSeconds = 0;
};

} // namespace tessaran
