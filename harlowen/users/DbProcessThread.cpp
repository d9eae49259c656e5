/*
 * Carries out one user-management database job per object, off the window's thread. run() picks
 * the job from m_op, and the jobs share m_users as input and result: a load fills it, a delete
 * replaces it with the users that are gone, an import leaves the rows it read. Jobs that change
 * users do so inside InOneTransaction() and look at its result before reporting a change as made.
 * Users left out are explained as text in m_refusals, an unreadable workbook in m_error.
 */
#include "harlowen/users/DbProcessThread.h"

#include "common/platform/DbConnector.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserDataEraser.h"
#include "harlowen/users/UserInserter.h"
#include "harlowen/users/UserSheetRow.h"
#include "harlowen/users/UsersLog.h"

#include <QSqlDatabase>
#include <QSqlError>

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

void DbProcessThread::SetUsers(const QList<UserInfo_t> &users)
{
    m_users = users;
}

int DbProcessThread::GetOp() const
{
    return m_op;
}

// Takes no lock, so it must not be called while run() is filling the list. After an import the
// list holds the users read from the sheet, including those that were then refused.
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
        // Without a class key the list stays empty and the sub mode is not applied, so an offline
        // or clear request touches nobody.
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
        // An unreadable workbook stops here. A readable one without users goes on, and the import
        // then has nothing to add.
        if (ReadWorkbook())
            ImportUsers();
        break;
    case DeleteUsers:
        DeleteListed();
        break;
    default:
        break;
    }
    qCDebug(lcUsers) << "Flag" << m_op << "Time:"
                     << static_cast<double>(DataBaseOperation::GetElapsedSeconds() - start);
}

// user_id is in its stored form, so CipherText(false, ...) turns it back into the plain id for the
// line shown to the user.
void DbProcessThread::Refuse(const UserInfo_t &user, UserAdmin::Result result)
{
    if (result == UserAdmin::Result::Duplicate)
        m_refusals << Db()->DuplicateNoticeText(user);
    else
        m_refusals << tr("学号%1（%2）：%3")
                          .arg(Db()->CipherText(false, user.user_id), user.user_name, UserAdmin::ResultText(result));
}

// Has to be called on the job's own thread, because the connection it takes is that of the calling
// thread. The work is finished before this returns, so the lambdas may capture locals by
// reference.
bool DbProcessThread::InOneTransaction(const std::function<void()> &work)
{
    QSqlDatabase db = DataBaseOperation::ThreadConnection();
    const bool opened = DbConnector::BeginWrite(db);
    work();
    // With no transaction open there is nothing to commit: the statements already stand on their
    // own and the result is true.
    if (!opened || db.commit())
        return true;
    qCWarning(lcUsers) << "commit failed:" << db.lastError().text();
    db.rollback();
    return false;
}

void DbProcessThread::RefuseUncommitted(int count)
{
    if (count > 0)
        m_refusals << tr("数据库提交失败，%1个用户的更改未保存！").arg(count);
}

// A sub mode of 0 or -1 matches neither branch and leaves a plain load.
void DbProcessThread::ApplySubMode()
{
    if (m_subMode == SubModeOffline)
        SetAllOffline();
    else if (m_subMode == SubModeClearData)
        ClearAllData();
}

void DbProcessThread::SetAllOffline()
{
    qCDebug(lcUsers) << "here2";
    // Positions are collected first and the flags changed only after the commit, so a rolled-back
    // job leaves each user with the online state that was loaded.
    QList<int> changed;
    const bool committed = InOneTransaction([&] {
        for (int i = 0; i < m_users.size(); ++i) {
            const UserAdmin::Result result = m_admin.SetOffline(m_users.at(i).user_id);
            if (result == UserAdmin::Result::Done)
                changed << i;
            else
                Refuse(m_users.at(i), result);
        }
    });
    if (!committed) {
        RefuseUncommitted(changed.size());
        return;
    }
    for (int i : qAsConst(changed))
        m_users[i].user_online = false;
}

void DbProcessThread::ClearAllData()
{
    qCDebug(lcUsers) << "here3";
    // Only the value 1 deletes the users. Both 0 and the window's idle value -1 keep them.
    const bool deleteRows = m_deleteFlag == 1;
    QList<UserInfo_t> kept;
    const bool committed = InOneTransaction([&] {
        UserDataEraser eraser(Db()->TablePrefix());
        for (const UserInfo_t &user : qAsConst(m_users)) {
            const UserAdmin::Result result = m_admin.ClearData(user, deleteRows, eraser);
            if (result != UserAdmin::Result::Done)
                Refuse(user, result);
            // kept becomes the list of users that still exist: with deletion on only the refused
            // ones stay, with it off everybody does.
            if (result != UserAdmin::Result::Done || !deleteRows)
                kept << user;
        }
    });
    if (!committed) {
        RefuseUncommitted(m_users.size());
        return;
    }
    m_users = kept;
}

void DbProcessThread::DeleteListed()
{
    QList<UserInfo_t> deleted;
    const bool committed = InOneTransaction([&] {
        UserDataEraser eraser(Db()->TablePrefix());
        for (const UserInfo_t &user : qAsConst(m_users)) {
            // A user without a stored id is deleted by name within m_classKey. The eraser is used
            // only for users that have an id.
            const UserAdmin::Result result = user.user_id.isEmpty()
                ? m_admin.DeleteByName(user.user_name, m_classKey)
                : m_admin.Delete(user.user_id, eraser);
            // NotFound counts as deleted: the user is not in the database any more, so the window
            // should drop the row as well.
            if (result == UserAdmin::Result::Done || result == UserAdmin::Result::NotFound)
                deleted << user;
            else
                Refuse(user, result);
        }
    });
    if (!committed) {
        RefuseUncommitted(deleted.size());
        // After a rollback nobody was deleted, and an empty list makes the window keep its rows.
        deleted.clear();
    }
    m_users = deleted;
}

bool DbProcessThread::ReadWorkbook()
{
    m_users.clear();
    ExcelEngine engine(m_workbookPath);
    QStringList header;
    QStringList rows;
    // The chain stops at the first step that fails, and the error text is fetched before the
    // engine is closed.
    const bool read = engine.Open(1, false) && engine.ReadHeaderRow(header) && engine.ReadAllRows(rows);
    if (!read)
        m_error = engine.ErrorText();
    // rows.at(0) is the line below the header, so refusals can name the sheet's own row: with a
    // start row of 1, index 3 is reported as row 5. Skipped blank rows do not shift this count.
    const int firstRow = engine.GetStartRow() + 1;
    engine.Close();
    if (read)
        m_error = UserSheetRow::HeaderProblem(header);
    if (!m_error.isEmpty())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        // A row of empty cells inside the used range holds no user.
        if (ExcelEngine::RowIsBlank(rows.at(i)))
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
    const int total = m_users.size();
    int added = 0;
    const bool committed = InOneTransaction([&] {
        UserInserter inserter;
        for (int i = 0; i < total; ++i) {
            const UserAdmin::Result result = m_admin.Add(m_users[i], inserter);
            if (result == UserAdmin::Result::Done)
                ++added;
            else
                Refuse(m_users.at(i), result);
            // Reports whole batches only: 1200 users give signals at 500 and 1000, and the closing
            // one below brings 1200, after a failed commit too.
            if ((i + 1) % kImportBatch == 0)
                emit Progress(i + 1, total);
        }
    });
    // Counts just the users that would have been added, since each refused one already has its own
    // line.
    if (!committed)
        RefuseUncommitted(added);
    emit Progress(total, total);
}

} // namespace harlowen
