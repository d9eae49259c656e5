#include "harlowen/users/DbProcessThread.h"

#include "common/platform/DbConnector.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserSheetRow.h"
#include "harlowen/users/UsersLog.h"

#include <QSqlDatabase>

namespace harlowen {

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

DbProcessThread::DbProcessThread(const QString &workbookPath, const QString &classKey, const UserInfo_t &actor,
                                 QObject *parent)
    : QThread(parent)
    , m_op(Import)
    , m_classKey(classKey)
    , m_workbookPath(workbookPath)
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

QString DbProcessThread::ErrorText() const
{
    return m_error;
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
        if (ReadWorkbook())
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

bool DbProcessThread::ReadWorkbook()
{
    m_users.clear();
    ExcelEngine engine(m_workbookPath);
    QStringList header;
    QStringList rows;
    const bool read = engine.Open(1, false) && engine.ReadHeaderRow(header) && engine.ReadAllRows(rows);
    if (!read)
        m_error = engine.ErrorText();
    const int firstRow = engine.GetStartRow() + 1;
    engine.Close();
    if (read)
        m_error = UserSheetRow::HeaderProblem(header);
    if (!m_error.isEmpty())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        // A row of empty cells inside the used range holds no user.
        if (ExcelEngine::RowCells(rows.at(i)).join(QString()).trimmed().isEmpty())
            continue;
        UserInfo_t user;
        QString problem;
        if (UserSheetRow::FromRowText(rows.at(i), m_classKey, user, problem))
            m_users << user;
        else
            m_refusals << tr("第%1行：%2，未导入").arg(firstRow + i).arg(problem);
    }
    if (m_users.isEmpty())
        m_refusals.prepend(tr("工作簿中没有可导入的用户"));
    emit Progress(0, m_users.size());
    return true;
}

void DbProcessThread::ImportUsers()
{
    QSqlDatabase db = DataBaseOperation::ThreadConnection();
    const int total = m_users.size();
    for (int begin = 0; begin < total; begin += kImportBatch) {
        const bool batched = DbConnector::BeginWrite(db);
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

} // namespace harlowen
