/*
 * Runs the SQL behind login, account editing, login records and the clearing of a user's work.
 * Methods name their tables through Table, bind their values and take the connection of the
 * calling thread, so one object can serve several threads. The table prefix, the local MAC and the
 * current group are shared by those threads under one mutex. The prefix has to be set before the
 * prefixed tables are used, and the local MAC before a login that is to store it. The number
 * SaveLoginRecord returns lets SaveLogoutRecord find the same row again.
 */
#include "harlowen/users/DataBaseOperation.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "harlowen/users/UserDataEraser.h"
#include "harlowen/users/UserInserter.h"
#include "harlowen/users/UsersLog.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>
#include <QVariant>

namespace harlowen {

namespace {

// ReadUser reads these columns by position, user_id at 0 to bak_4 at 14. A column added, removed
// or moved here needs the same change there.
const QString kUserColumns = QStringLiteral(
    "user_id, user_name, user_password, user_projectid, user_class, user_type, user_online, "
    "reserve1, reserve2, reserve3, reserve4, bak_1, bak_2, bak_3, bak_4");

// A worker thread's own connection, removed from Qt's registry when the thread ends.
class ThreadConnectionEntry
{
public:
    explicit ThreadConnectionEntry(const QString &name) : m_name(name) {}
    ~ThreadConnectionEntry()
    {
        // The temporary handle is gone at the end of this statement. Qt warns that a connection is
        // still in use when it is removed while a handle to it exists.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QString Name() const { return m_name; }

private:
    QString m_name;
};

QString OpenThreadConnection()
{
    // Qt replaces a registered connection when another is added under its name, so each call takes
    // a fresh number. The first name is harlowen_thread_1.
    static QAtomicInteger<quint64> counter;
    const QString name =
        QStringLiteral("harlowen_thread_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    DbSettings settings;
    QString errorText;
    if (!settings.Load())
        errorText = settings.ErrorText();
    else
        DbConnector::Open(settings, name, errorText, DbConnector::Creation::ExistingOnly);
    if (!errorText.isEmpty())
        qCWarning(lcUsers) << "thread connection not opened:" << errorText;
    // The name is returned even when opening failed. The thread keeps that entry and does not try
    // again; its statements then fail in Run, which logs them.
    return name;
}

// Logs the statement with its placeholders and the driver's error text. The bound values, among
// them stored passwords, are not added to the line.
bool Run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (ExecBound(query, statement, values))
        return true;
    qCWarning(lcUsers) << "statement failed:" << statement << query.lastError().text();
    return false;
}

QSqlQuery NewQuery()
{
    return QSqlQuery(DataBaseOperation::ThreadConnection());
}

// The query ends with this call, so the caller learns whether the statement executed, not how many
// rows it touched. Code that needs numRowsAffected keeps a query of its own.
bool RunOnce(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = NewQuery();
    return Run(query, statement, values);
}

UserInfo_t ReadUser(const QSqlQuery &query)
{
    UserInfo_t user;
    user.user_id = query.value(0).toString();
    user.user_name = query.value(1).toString();
    user.user_password = query.value(2).toString();
    user.user_projectid = query.value(3).toString();
    user.user_class = query.value(4).toString();
    user.user_type = query.value(5).toInt();
    user.user_online = query.value(6).toInt() != 0;
    user.reserve1 = query.value(7).toInt();
    user.reserve2 = query.value(8).toInt();
    user.reserve3 = query.value(9).toString();
    user.reserve4 = query.value(10).toString();
    user.bak_1 = query.value(11).toString();
    user.bak_2 = query.value(12).toString();
    user.bak_3 = query.value(13).toString();
    user.bak_4 = query.value(14).toString();
    return user;
}

// Deletes the rows of a table (a name of ours) whose key column equals the value.
void DeleteWhere(const QString &table, const QString &column, const QVariant &value)
{
    // A placeholder can stand for a value but not for a table or column, so both names go into the
    // text and must come from the code, not from input.
    RunOnce(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {value});
}

// The column by which a table of the ZO edition names the group of a row.
QString ZoGroupColumn(const QString &name)
{
    if (name == QLatin1String("budget") || name == QLatin1String("add_budget")
        || name == QLatin1String("timebudget"))
        return name + QStringLiteral("_group");
    if (name == QLatin1String("project_manager"))
        return QStringLiteral("pro_group");
    return QStringLiteral("group_id");
}

// A statement that fails and one that finds nothing both give false; next() is not called after a
// failure.
bool HasRow(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = NewQuery();
    return Run(query, statement, values) && query.next();
}

} // namespace

QSqlDatabase DataBaseOperation::ThreadConnection()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object the default connection is used as well. The false argument
    // returns the connection as it stands, without trying to open it.
    if (!app || QThread::currentThread() == app->thread())
        return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    // Qt allows a connection to be used only in the thread that created it. QThreadStorage owns
    // the entry and deletes it when its thread ends, which runs the destructor that closes and
    // removes the connection.
    static QThreadStorage<ThreadConnectionEntry *> entries;
    if (!entries.hasLocalData())
        entries.setLocalData(new ThreadConnectionEntry(OpenThreadConnection()));
    return QSqlDatabase::database(entries.localData()->Name(), false);
}

void DataBaseOperation::SetTablePrefix(const QString &prefix)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The mutex is not recursive: calling Table or TablePrefix while this lock is held would block
    // the thread for good.
    QMutexLocker locker(&m_stateLock);
    // The prefix becomes part of the SQL text, where it cannot be bound. "tb_common" is kept; "tb
    // common", "1tb" and an empty text are replaced by an empty prefix.
    m_tablePrefix = plainName.match(prefix).hasMatch() ? prefix : QString();
    if (m_tablePrefix.isEmpty())
        qCWarning(lcUsers) << "table prefix refused:" << prefix;
}

QString DataBaseOperation::TablePrefix() const
{
    QMutexLocker locker(&m_stateLock);
    return m_tablePrefix;
}

void DataBaseOperation::SetLocalMac(const QString &mac)
{
    QMutexLocker locker(&m_stateLock);
    m_localMac = mac;
}

QString DataBaseOperation::LocalMac() const
{
    QMutexLocker locker(&m_stateLock);
    return m_localMac;
}

void DataBaseOperation::SetCurrentGroup(const QString &group)
{
    QMutexLocker locker(&m_stateLock);
    m_currentGroup = group;
}

QString DataBaseOperation::CurrentGroup() const
{
    QMutexLocker locker(&m_stateLock);
    return m_currentGroup;
}

// Blanks inside the text stay: " ab c " becomes "ab c".
QString DataBaseOperation::EnteredText(const QString &typed)
{
    return typed.trimmed();
}

bool DataBaseOperation::IsValidUserName(const QString &name)
{
    return !name.contains(QLatin1Char('-'));
}

// "tb_common" and "user" give "tb_common_user". The prefix is read under the state lock on each
// call, so a changed prefix applies from the next statement built.
QString DataBaseOperation::Table(const QString &name) const
{
    return TablePrefix() + QLatin1Char('_') + name;
}

bool DataBaseOperation::GetUserInfo(const QString &userId, UserInfo_t *user)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, QStringLiteral("SELECT %1 FROM %2 WHERE user_id = ?")
                        .arg(kUserColumns, Table(QStringLiteral("user"))),
             {BindText(userId)})
        || !query.next())
        return false;
    *user = ReadUser(query);
    return true;
}

DataBaseOperation::AddResult DataBaseOperation::InsertUser(UserInfo_t &user)
{
    return UserInserter().Insert(user);
}

bool DataBaseOperation::AddUser(UserInfo_t &user)
{
    const AddResult result = InsertUser(user);
    if (result == AddResult::Duplicate) {
        MessageBoxRequest request;
        request.icon = QMessageBox::Information;
        request.title = DuplicateNoticeTitle();
        request.text = DuplicateNoticeText(user);
        request.autoCloseMs = 1500;
        QCoreApplication *app = QCoreApplication::instance();
        // Widgets belong to the application's thread. A worker therefore queues the box and
        // returns without waiting for it; the lambda carries its own copy of the request, because
        // the local one is gone by the time it runs.
        if (app && QThread::currentThread() != app->thread())
            QMetaObject::invokeMethod(app, [request] { MessageBoxSeam::Show(request); },
                                      Qt::QueuedConnection);
        else
            MessageBoxSeam::Show(request);
    }
    return result == AddResult::Added;
}

QString DataBaseOperation::DuplicateNoticeTitle()
{
    return tr("ID存在提示");
}

QString DataBaseOperation::DuplicateNoticeText(const UserInfo_t &user) const
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the decrypted id is
    // left as it is.
    return tr("当前用户Id:%1;用户名:%2已存在，请更换ID！")
        .arg(CipherText(false, user.user_id), user.user_name);
}

// True means that the statement executed. An id without a row gives true as well, unlike in
// EndSession, which counts the rows.
bool DataBaseOperation::UpdateUser(const UserInfo_t &user)
{
    if (user.user_id.isEmpty())
        return false;
    const QString table = Table(QStringLiteral("user"));
    if (user.bak_1.isEmpty())
        return RunOnce(QStringLiteral("UPDATE %1 SET user_online = ? WHERE user_id = ?").arg(table),
                       {user.user_online ? 1 : 0, BindText(user.user_id)});
    return RunOnce(
        QStringLiteral("UPDATE %1 SET user_online = ?, bak_1 = ? WHERE user_id = ?").arg(table),
        {user.user_online ? 1 : 0, BindText(user.bak_1), BindText(user.user_id)});
}

bool DataBaseOperation::EndSession(const UserInfo_t &user)
{
    if (user.user_id.isEmpty())
        return false;
    QSqlQuery update = NewQuery();
    // Check and write are one statement, so no other login can slip in between. If the row now
    // holds MAC B and the record holds A, no row matches, the result is false and B's session
    // stays online. A NULL bak_1 equals nothing in SQL; COALESCE makes it comparable as empty
    // text.
    return Run(update,
               QStringLiteral("UPDATE %1 SET user_online = 0 WHERE user_id = ? AND COALESCE(bak_1, '') = ?")
                   .arg(Table(QStringLiteral("user"))),
               {BindText(user.user_id), BindText(user.bak_1)})
        && update.numRowsAffected() > 0;
}

bool DataBaseOperation::UpdateChangedFields(const UserInfo_t &stored, const UserInfo_t &edited)
{
    if (stored.user_id.isEmpty())
        return false;
    QStringList assignments;
    QVariantList values;
    // Columns and values are appended together, so placeholders and values keep the same order. A
    // changed name and class give "user_name = ?, user_class = ?" with two values, and the id
    // follows last for the WHERE.
    const auto change = [&](const char *column, const QVariant &before, const QVariant &after) {
        if (before != after) {
            assignments << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            values << after;
        }
    };
    // The name is tested only when it changes, so the other fields of a user whose stored name has
    // a "-" can still be edited.
    if (edited.user_name != stored.user_name && !IsValidUserName(edited.user_name))
        return false;
    change("user_name", BindText(stored.user_name), BindText(edited.user_name));
    change("user_password", BindText(stored.user_password), BindText(edited.user_password));
    change("user_type", stored.user_type, edited.user_type);
    change("user_class", BindText(stored.user_class), BindText(edited.user_class));
    change("user_projectid", BindText(stored.user_projectid), BindText(edited.user_projectid));
    // Without this return the UPDATE would have an empty SET list, which is not valid SQL.
    if (assignments.isEmpty())
        return true;
    values << BindText(stored.user_id);
    return RunOnce(QStringLiteral("UPDATE %1 SET %2 WHERE user_id = ?")
                       .arg(Table(QStringLiteral("user")), assignments.join(QStringLiteral(", "))),
                   values);
}

int DataBaseOperation::UserLogin(UserInfo_t *user)
{
    return Login(user);
}

// Works in three steps: look for the id, read the row by id and password, then set the online flag
// with a conditional update. Splitting the first two is what tells an unknown user from a wrong
// password.
int DataBaseOperation::Login(UserInfo_t *user)
{
    const QString table = Table(QStringLiteral("user"));
    if (!HasRow(QStringLiteral("SELECT user_id FROM %1 WHERE user_id = ?").arg(table),
                {BindText(user->user_id)}))
        return LoginUnknownUser;
    QSqlQuery query = NewQuery();
    if (!Run(query, QStringLiteral("SELECT %1 FROM %2 WHERE user_id = ? AND user_password = ?")
                        .arg(kUserColumns, table),
             {BindText(user->user_id), BindText(user->user_password)})
        || !query.next())
        return LoginWrongPassword;
    const UserInfo_t row = ReadUser(query);
    // Fields are copied one by one, so those not listed here keep what the caller put into the
    // record. This happens before the online check, so a refused caller also sees the bak_1 of the
    // session that holds the row.
    user->user_name = row.user_name;
    user->user_type = row.user_type;
    user->user_online = row.user_online;
    user->user_projectid = row.user_projectid;
    user->user_class = row.user_class;
    user->reserve1 = row.reserve1;
    user->bak_1 = row.bak_1;
    user->bak_2 = row.bak_2;
    // The read ends first: a write inside an open read fails at once, without waiting, when
    // another workstation has written meanwhile.
    query.finish();
    if (row.user_online)
        return LoginAlreadyOnline;
    // Marks the user online only if no other workstation did so since the read.
    const QString mac = LocalMac();
    QSqlQuery update = NewQuery();
    const QString statement = mac.isEmpty()
        ? QStringLiteral("UPDATE %1 SET user_online = 1 WHERE user_id = ? AND user_online = 0")
        : QStringLiteral("UPDATE %1 SET user_online = 1, bak_1 = ? WHERE user_id = ? AND user_online = 0");
    // The MAC's placeholder stands before the id's in the statement, so its value has to be added
    // first.
    QVariantList values;
    if (!mac.isEmpty())
        values << mac;
    values << BindText(user->user_id);
    if (!Run(update, statement.arg(table), values))
        return LoginDatabaseError;
    // If two workstations both read 0, the first update changes one row and sets the flag; the
    // second then finds no row with user_online = 0, changes none and is refused here.
    if (update.numRowsAffected() == 0) {
        user->user_online = true;
        return LoginAlreadyOnline;
    }
    user->user_online = true;
    if (!mac.isEmpty())
        user->bak_1 = mac;
    return LoginSuccess;
}

bool DataBaseOperation::SetOnline(const UserInfo_t &user)
{
    const QString table = Table(QStringLiteral("user"));
    const QVariantList pair = {BindText(user.user_id), BindText(user.user_password)};
    // The update alone would report success even when it matched no row, so the id and password
    // are looked up first.
    if (!HasRow(QStringLiteral("SELECT user_id FROM %1 WHERE user_id = ? AND user_password = ?").arg(table),
                pair))
        return false;
    return RunOnce(
        QStringLiteral("UPDATE %1 SET user_online = ? WHERE user_id = ? AND user_password = ?").arg(table),
        QVariantList{user.user_online ? 1 : 0} + pair);
}

QString DataBaseOperation::GetUserClass(const QString &userId)
{
    QSqlQuery query = NewQuery();
    if (Run(query, QStringLiteral("SELECT user_class FROM %1 WHERE user_id = ?")
                       .arg(Table(QStringLiteral("user"))),
            {BindText(userId)})
        && query.next())
        return query.value(0).toString();
    return QString();
}

// Empties the caller's list first, so a failed select leaves it empty. Each class appears once, in
// the order in which the rows first bring it; empty classes are left out.
void DataBaseOperation::GetUserClassList(QStringList &classes)
{
    classes.clear();
    QSqlQuery query = NewQuery();
    if (!Run(query, QStringLiteral("SELECT user_class FROM %1").arg(Table(QStringLiteral("user"))), {}))
        return;
    while (query.next()) {
        const QString userClass = query.value(0).toString();
        if (!userClass.isEmpty() && !classes.contains(userClass))
            classes << userClass;
    }
}

// Appends to the list without clearing it, as GetClassUsers does too. A caller that reuses a list
// has to empty it itself.
void DataBaseOperation::GetAllUsers(QList<UserInfo_t> &users)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, QStringLiteral("SELECT %1 FROM %2").arg(kUserColumns, Table(QStringLiteral("user"))),
             {}))
        return;
    while (query.next())
        users << ReadUser(query);
}

void DataBaseOperation::GetClassUsers(QList<UserInfo_t> &users, const QString &classKey)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, QStringLiteral("SELECT %1 FROM %2 WHERE user_class = ?")
                        .arg(kUserColumns, Table(QStringLiteral("user"))),
             {BindText(classKey)}))
        return;
    while (query.next())
        users << ReadUser(query);
}

int DataBaseOperation::SaveLoginRecord(const QString &time, const QString &userId)
{
    int highest = 0;
    // Numbers run per user: without earlier rows the login gets 1, after a highest number of 4 it
    // gets 5. As used numbers start at 1, the 0 returned on failure cannot be mistaken for one.
    const int next = HighestLoginNumber(userId, highest) ? highest + 1 : 1;
    const bool inserted = RunOnce(QStringLiteral("INSERT INTO %1 (login_num, login_time, user_id) VALUES (?, ?, ?)")
                                      .arg(Table(QStringLiteral("loginrecord"))),
                                  {next, BindText(time), BindText(userId)});
    return inserted ? next : 0;
}

void DataBaseOperation::SaveLogoutRecord(const QString &time, const QString &userId, int loginNumber)
{
    const QString table = Table(QStringLiteral("loginrecord"));
    // A number of 0, as from a failed SaveLoginRecord, matches no login of this session, so the
    // update is skipped and a complete row is inserted below.
    if (loginNumber > 0) {
        QSqlQuery update = NewQuery();
        if (Run(update, QStringLiteral("UPDATE %1 SET logout_time = ? WHERE user_id = ? AND login_num = ?").arg(table),
                {BindText(time), BindText(userId), loginNumber})
            && update.numRowsAffected() > 0)
            return;
    }
    int highest = 0;
    const int next = HighestLoginNumber(userId, highest) ? highest + 1 : 1;
    // The login time is not known here, so the new row carries the logout time in both columns.
    RunOnce(QStringLiteral("INSERT INTO %1 (login_num, login_time, logout_time, user_id) VALUES (?, ?, ?, ?)")
                .arg(table),
            {next, BindText(time), BindText(time), BindText(userId)});
}

bool DataBaseOperation::HighestLoginNumber(const QString &userId, int &highest)
{
    QSqlQuery query = NewQuery();
    // MAX over no rows still returns one row, holding NULL. The isNull test is therefore what
    // recognises a user without records; next() alone would succeed and the value would read as 0.
    if (!Run(query, QStringLiteral("SELECT MAX(login_num) FROM %1 WHERE user_id = ?")
                        .arg(Table(QStringLiteral("loginrecord"))),
             {BindText(userId)})
        || !query.next() || query.value(0).isNull())
        return false;
    // A negative stored number counts as 0.
    highest = qMax(0, query.value(0).toInt());
    return true;
}

long double DataBaseOperation::GetElapsedSeconds()
{
    // The clock starts once, at the first call, and C++ makes that start thread-safe. Later calls
    // measure from that moment, so 1,500,000,000 ns give 1.5.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<long double>(clock.nsecsElapsed()) / 1e9L;
}

QString DataBaseOperation::RecordTime()
{
    // This is local time, and hh without an am/pm mark counts 24 hours. All parts have a fixed
    // width, so sorting the texts sorts them by clock time.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
}

bool DataBaseOperation::DeleteUserData(int mode, const QString &userId)
{
    // Only mode 1 deletes the user row here, whereas ClearUserData does so for every non-zero
    // mode; a mode of 2 is treated differently by the two.
    return UserDataEraser(TablePrefix()).Erase(userId, mode == 1);
}

// The order matters: the user's own rows go first, then the group's rows by role, and the user row
// last, because its pro_group is what leads to the group.
bool DataBaseOperation::ClearUserData(int mode, const QString &userId)
{
    // An empty id would be "contained" in every role text of a group.
    if (!TablePrefix().contains(QLatin1String("tb_zo")) || userId.isEmpty())
        return false;
    const QVariant id = BindText(userId);
    for (const char *name : {"check_answer", "install", "msg_record", "node", "package", "parameter",
                             "random_task", "record_slots", "task_control", "time", "time_record",
                             "warning"})
        DeleteWhere(Table(QLatin1String(name)), QStringLiteral("user_id"), id);

    // Two query objects are needed, since the user's row is still read after the group select has
    // run. If either select fails or finds no row, the role part is skipped and the steps around
    // it still take place.
    QSqlQuery user = NewQuery();
    QSqlQuery group = NewQuery();
    if (Run(user, QStringLiteral("SELECT pro_group FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("user"))),
            {id})
        && user.next()
        && Run(group, QStringLiteral("SELECT group_leader, group_software_engineer, group_hardware_engineer "
                                     "FROM %1 WHERE group_id = ?")
                          .arg(Table(QStringLiteral("group"))),
               {user.value(0).toInt()})
        && group.next()) {
        const int groupNumber = user.value(0).toInt();
        const QString leader = group.value(0).toString();
        const QString software = group.value(1).toString();
        const QString hardware = group.value(2).toString();
        // The condition is fixed text appended after the placeholder. For the prefix "tb_zo",
        // budget with the hardware condition becomes "DELETE FROM tb_zo_budget WHERE budget_group
        // = ? AND budget_type IN (3, 4)".
        const auto byGroup = [&](const QString &name, const QString &typeCondition = QString()) {
            RunOnce(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3")
                        .arg(Table(name), ZoGroupColumn(name), typeCondition),
                    {groupNumber});
        };
        // These tables are cleared by user id, not by group: the rows go of whoever the group
        // names as software engineer, also when it is the leader or the hardware engineer who is
        // being cleared.
        const auto softwareRows = [&] {
            DeleteWhere(Table(QStringLiteral("node")), QStringLiteral("user_id"), BindText(software));
            DeleteWhere(Table(QStringLiteral("parameter")), QStringLiteral("user_id"), BindText(software));
        };
        // With mode 0 the group row stays as it is: the work is cleared but the roles remain
        // assigned.
        const auto releaseRoles = [&](const QString &assignments) {
            if (mode != 0)
                RunOnce(QStringLiteral("UPDATE %1 SET %2 WHERE group_id = ?")
                            .arg(Table(QStringLiteral("group")), assignments),
                        {groupNumber});
        };
        // The first match decides. A user entered both as leader and as hardware engineer is
        // handled as leader, which covers the whole group and, with a non-zero mode, releases all
        // three roles.
        if (leader.contains(userId)) {
            for (const char *name : {"budget", "add_budget", "check_answer", "device", "device_connection",
                                     "install", "package", "project_manager", "random_task", "record_slots",
                                     "task_control", "time", "time_record", "timebudget", "warning"})
                byGroup(QLatin1String(name));
            softwareRows();
            releaseRoles(QStringLiteral("group_leader = NULL, group_hardware_engineer = NULL, "
                                        "group_software_engineer = NULL, group_project = NULL, "
                                        "group_use_project = NULL, group_pro_schedule = NULL"));
        } else if (hardware.contains(userId)) {
            byGroup(QStringLiteral("budget"), QStringLiteral(" AND budget_type IN (3, 4)"));
            byGroup(QStringLiteral("add_budget"), QStringLiteral(" AND add_budget_type IN (3, 4)"));
            for (const char *name : {"install", "device", "device_connection"})
                byGroup(QLatin1String(name));
            softwareRows();
            releaseRoles(QStringLiteral("group_hardware_engineer = ''"));
        } else if (software.contains(userId)) {
            byGroup(QStringLiteral("budget"), QStringLiteral(" AND budget_type IN (5, 6, 7)"));
            byGroup(QStringLiteral("add_budget"), QStringLiteral(" AND add_budget_type IN (5, 6, 7)"));
            releaseRoles(QStringLiteral("group_software_engineer = ''"));
        }
    }
    if (mode != 0)
        DeleteWhere(Table(QStringLiteral("user")), QStringLiteral("user_id"), id);
    return false;
}

bool DataBaseOperation::DeleteUserByName(const QString &name, const QString &classKey)
{
    const QString users = Table(QStringLiteral("user"));
    QSqlQuery query = NewQuery();
    if (Run(query, QStringLiteral("SELECT user_id FROM %1 WHERE user_name = ? AND user_class = ?").arg(users),
            {BindText(name), BindText(classKey)})) {
        // The login records know the user by id only, and the ids are found through the user rows.
        // So the records have to go before the user rows are deleted. Several users can share name
        // and class; each id is handled.
        while (query.next())
            DeleteWhere(Table(QStringLiteral("loginrecord")), QStringLiteral("user_id"),
                        BindText(query.value(0).toString()));
    }
    RunOnce(QStringLiteral("DELETE FROM %1 WHERE user_name = ? AND user_class = ?").arg(users),
            {BindText(name), BindText(classKey)});
    return true;
}

// Like the two paths below, this one is relative to the working directory of the process. The id
// goes into the name as given; RemoveUserFiles checks its form before it builds a path.
QString DataBaseOperation::UserCacheFile(const QString &userId)
{
    return QStringLiteral("./ConfigDatas/Temp/%1.qzt").arg(userId);
}

QString DataBaseOperation::BrannockUserFile(const QString &userId)
{
    return QStringLiteral("./Brannock_Data/StreamingAssets/Data/lc%1.db").arg(userId);
}

QString DataBaseOperation::KeptPaperFile(const QString &userId)
{
    return QStringLiteral("./ResultRecord/ExamPaper_%1.json").arg(userId);
}

bool DataBaseOperation::RemoveUserFiles(const QString &userId)
{
    // Digits and a to f leave no room for a dot or a slash, so the id cannot lead out of the
    // folders. "a3f0" passes; "A3F0", "../a" and an empty id are refused.
    static const QRegularExpression storedId(QStringLiteral("^[0-9a-f]+$"));
    if (!storedId.match(userId).hasMatch())
        return false;
    bool removed = true;
    for (const QString &path : {UserCacheFile(userId), BrannockUserFile(userId), KeptPaperFile(userId)}) {
        QFile file(path);
        // A file that does not exist counts as removed. A failure is remembered but does not stop
        // the loop, so the remaining files are still tried.
        if (file.exists() && !file.remove()) {
            qCWarning(lcUsers) << "cannot remove" << path << file.errorString();
            removed = false;
        }
    }
    return removed;
}

bool DataBaseOperation::IsDataBaseAlive(const QString &userId)
{
    // No row is fetched: RunOnce tells whether the statement executed, and that alone is the
    // answer.
    return RunOnce(QStringLiteral("SELECT user_id FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("user"))),
                   {BindText(userId)});
}

QStringList DataBaseOperation::KillLocks(const QString &column, const QString &table)
{
    QStringList lines;
    QSqlDatabase db = ThreadConnection();
    // The lock view and the KILL command used below belong to SQL Server, which is reached here
    // through the ODBC driver.
    if (db.driverName() != QLatin1String("QODBC"))
        return lines;
    QSqlQuery query(db);
    // @@SPID is the session of this connection; it is left out because SQL Server does not let a
    // session kill itself.
    if (!Run(query, QStringLiteral("SELECT DISTINCT request_session_id FROM sys.dm_tran_locks "
                                   "WHERE resource_type = 'OBJECT' AND resource_database_id = DB_ID() "
                                   "AND resource_associated_entity_id = OBJECT_ID(?) "
                                   "AND request_session_id <> @@SPID"),
             {BindText(table)}))
        return lines;
    // The session numbers are collected first, so that no rows are still being fetched when the
    // KILL statements run on the same connection.
    QList<int> sessions;
    while (query.next()) {
        bool isNumber = false;
        const int session = query.value(0).toInt(&isNumber);
        if (isNumber && session >= 1)
            sessions << session;
    }
    for (int session : sessions) {
        QSqlQuery kill(db);
        // KILL does not accept a variable, so the server builds the command text itself from a
        // bound INT. The longest INT text has 11 characters, which with "KILL " makes 16 and fits
        // into the 32.
        if (!Run(kill, QStringLiteral("DECLARE @session INT = ?; DECLARE @command NVARCHAR(32) = "
                                      "N'KILL ' + CAST(@session AS NVARCHAR(12)); EXEC (@command);"),
                 {session}))
            continue;
        // The column serves this line only: tb_common_user, id and session 57 give
        // "tb_common_user_id_kill ok_Pid-57". A session whose KILL failed gets no line.
        const QString line = QStringLiteral("%1_%2_kill ok_Pid-%3").arg(table, column).arg(session);
        qCDebug(lcUsers) << line;
        lines << line;
    }
    return lines;
}

QList<QPair<QString, QString>> DataBaseOperation::LockTables() const
{
    const QString prefix = TablePrefix();
    const QString id = QStringLiteral("id");
    // These two tables, like HomeMap below, carry no prefix; the names passed to add get it
    // through Table.
    QList<QPair<QString, QString>> tables = {
        {QStringLiteral("MapConnection"), QStringLiteral("ConnectionId")},
        {QStringLiteral("SceneDevice"), QStringLiteral("DeviceId")}};
    const auto add = [&](const QStringList &names) {
        for (const QString &name : names)
            tables.append({Table(name), id});
    };
    add({QStringLiteral("code"), QStringLiteral("constract"), QStringLiteral("device"),
         QStringLiteral("device_connection")});
    // A "tb_zo" prefix ends with the six pairs collected so far. A prefix such as "tb_common" goes
    // on to twenty, with HomeMap among them.
    if (prefix.contains(QLatin1String("tb_zo")))
        return tables;
    add({QStringLiteral("port_connection"), QStringLiteral("parameter"), QStringLiteral("node"),
         QStringLiteral("examlib"), QStringLiteral("loginrecord"), QStringLiteral("score"),
         QStringLiteral("user")});
    if (prefix.contains(QLatin1String("tb_iot")))
        add({QStringLiteral("real_data"), QStringLiteral("mode_param")});
    else
        tables.append({QStringLiteral("HomeMap"), id});
    add({QStringLiteral("project"), QStringLiteral("real_data"), QStringLiteral("assess"),
         QStringLiteral("bd"), QStringLiteral("budget"), QStringLiteral("iden")});
    return tables;
}

QStringList DataBaseOperation::KillTableLocks()
{
    QStringList lines;
    for (const auto &table : LockTables())
        lines << KillLocks(table.second, table.first);
    return lines;
}

QString DataBaseOperation::PlainLineFile(const QString &path, bool read, const QString &text)
{
    QFile file(path);
    // Reading gives the first line and writing appends at the end, so a second write does not
    // change what a read returns. An empty result can mean an empty first line or a file that
    // could not be opened.
    if (read) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        return stream.readLine();
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // The stream buffers its text and flushes it when it is destroyed at the end of this
        // block, while the file is still open.
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text << '\n';
    }
    return QString();
}

} // namespace harlowen
