#include "users/DbProcessThread.h"

#include "users/DataBaseOperation.h"
#include "users/UsersLog.h"

#include <QSqlDatabase>

namespace {

constexpr int kImportBatch = 500;

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

} // namespace

DbProcessThread::DbProcessThread(int op, const QString &classKey, const UserInfo_t &actor, QObject *parent)
    : QThread(parent)
    , m_op(op)
    , m_classKey(classKey)
    , m_admin(actor)
{
}

DbProcessThread::DbProcessThread(const QList<UserInfo_t> &users, int op, const UserInfo_t &actor,
                                 QObject *parent)
    : QThread(parent)
    , m_op(op)
    , m_users(users)
    , m_admin(actor)
{
}

void DbProcessThread::SetSubMode(int subMode, int deleteFlag)
{
    m_subMode = subMode;
    m_deleteFlag = deleteFlag;
}

int DbProcessThread::GetOp() const
{
    return m_op;
}

QList<UserInfo_t> DbProcessThread::Users() const
{
    return m_users;
}

QStringList DbProcessThread::ClassNames() const
{
    return m_classList;
}

QStringList DbProcessThread::Refusals() const
{
    return m_refusals;
}

void DbProcessThread::run()
{
    const long double start = DataBaseOperation::GetElapsedSeconds();
    switch (m_op) {
    case AllUsers:
        m_users.clear();
        qCDebug(lcUsers) << "here1";
        Db()->GetAllUsers(m_users);
        ApplySubMode();
        break;
    case ClassUsers:
        m_users.clear();
        if (!m_classKey.isEmpty()) {
            Db()->GetClassUsers(m_users, m_classKey);
            ApplySubMode();
        }
        break;
    case ClassList:
        Db()->GetUserClassList(m_classList);
        break;
    case LockMaintenance:
        Db()->KillTableLocks();
        break;
    case Import:
        ImportUsers();
        break;
    default:
        break;
    }
    qCDebug(lcUsers) << "Flag" << m_op << "Time:"
                     << static_cast<double>(DataBaseOperation::GetElapsedSeconds() - start);
}

void DbProcessThread::Refuse(const UserInfo_t &user, UserAdmin::Result result)
{
    if (result == UserAdmin::Result::Duplicate)
        m_refusals << Db()->DuplicateNoticeText(user);
    else
        m_refusals << tr("学号%1（%2）：%3")
                          .arg(Db()->CipherText(false, user.user_id), user.user_name, UserAdmin::ResultText(result));
}

void DbProcessThread::ApplySubMode()
{
    if (m_subMode == SubModeOffline) {
        qCDebug(lcUsers) << "here2";
        for (UserInfo_t &user : m_users) {
            const UserAdmin::Result result = m_admin.SetOffline(user.user_id);
            if (result == UserAdmin::Result::Done)
                user.user_online = false;
            else
                Refuse(user, result);
        }
    } else if (m_subMode == SubModeClearData) {
        qCDebug(lcUsers) << "here3";
        QList<UserInfo_t> kept;
        for (const UserInfo_t &user : qAsConst(m_users)) {
            const UserAdmin::Result result = m_admin.ClearData(user, m_deleteFlag == 1);
            if (result != UserAdmin::Result::Done)
                Refuse(user, result);
            if (result != UserAdmin::Result::Done || m_deleteFlag != 1)
                kept << user;
        }
        m_users = kept;
    }
}

void DbProcessThread::ImportUsers()
{
    QSqlDatabase db = DataBaseOperation::ThreadConnection();
    const int total = m_users.size();
    for (int begin = 0; begin < total; begin += kImportBatch) {
        const bool batched = db.transaction();
        const int end = qMin(total, begin + kImportBatch);
        for (int i = begin; i < end; ++i) {
            const UserAdmin::Result result = m_admin.Add(m_users[i]);
            if (result != UserAdmin::Result::Done)
                Refuse(m_users.at(i), result);
        }
        if (batched && !db.commit()) {
            db.rollback();
            m_refusals << tr("第%1至%2个用户未能保存：数据库提交失败！").arg(begin + 1).arg(end);
        }
        emit Progress(end, total);
    }
}
