#pragma once

#include "harlowen/users/UserAdmin.h"
#include "harlowen/users/UserInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

namespace harlowen {

// One database job of the user management window on a thread of its own, with that
// thread's own connection. The window reads the job's lists after finished(). Every change
// a job makes to a user is checked against the rights of the user who started it.
class DbProcessThread : public QThread
{
    Q_OBJECT

public:
    enum Op { AllUsers = 1, ClassUsers = 2, ClassList = 3, LockMaintenance = 4, Import = 5, DeleteUsers = 6 };
    enum SubMode { SubModeNone = -1, SubModeOffline = 1, SubModeClearData = 2 };

    // Ops 1 to 4 and 6; classKey is the class op 2 loads and op 6 deletes rows without an id from.
    DbProcessThread(int op, const QString &classKey, const UserInfo_t &actor, QObject *parent = nullptr);
    // Op 5: reads the users of the workbook's first sheet (rows as UserSheetRow gives them,
    // classKey as their class) and stores them.
    DbProcessThread(const QString &workbookPath, const QString &classKey, const UserInfo_t &actor,
                    QObject *parent = nullptr);

    // What ops 1 and 2 do with the loaded users: 1 set every one offline, 2 clear every one's
    // data (deleteFlag non-zero: delete the users too). Set before start().
    void SetSubMode(int subMode, int deleteFlag);
    // Op 6: the users to delete, each by its stored id, or by its name when it has none. Set
    // before start(); afterwards Users() lists the ones deleted.
    void SetUsers(const QList<UserInfo_t> &users);

    int GetOp() const;
    QList<UserInfo_t> Users() const;
    QStringList ClassNames() const;
    // One line per user the job left alone: refused by the rights, duplicate id, a failed
    // statement.
    QStringList Refusals() const;
    // Op 5: why the workbook could not be read (empty when it was).
    QString ErrorText() const;

signals:
    // Import progress, every few hundred users and at the end.
    void Progress(int done, int total);

protected:
    void run() override;

private:
    void ApplySubMode();
    void SetAllOffline();
    void ClearAllData();
    void DeleteListed();
    // Runs the work in one transaction of this thread's connection; false when it could not
    // be committed (then nothing of it is kept). Without a transaction each statement stands
    // on its own.
    bool InOneTransaction(const std::function<void()> &work);
    void RefuseUncommitted(int count);
    bool ReadWorkbook();
    void ImportUsers();
    void Refuse(const UserInfo_t &user, UserAdmin::Result result);

    int m_op;
    QString m_classKey;
    int m_subMode = 0;
    int m_deleteFlag = 0;
    QList<UserInfo_t> m_users;
    QStringList m_classList;
    QStringList m_refusals;
    QString m_workbookPath;
    QString m_error;
    UserAdmin m_admin;
};

} // namespace harlowen
