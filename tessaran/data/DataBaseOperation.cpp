/*
 * Runs the SQL behind a project's users, devices, cables between devices and scene texts, and
 * copies these rows from one user to another. The public methods bind values and go through a
 * small set of runners, which use the calling thread's connection and keep the failure text per
 * thread. Row readers turn results into records by column position, so the column lists and the
 * readers must agree. Most methods limit their statements to the current user's id and project id,
 * which are copied under stateLock before any SQL runs. The same lock guards the in-memory device
 * and cable lists that SetSyncLists fills and GetConnectionPorts reads. The copy methods delete
 * the destination rows first and therefore work inside a transaction.
 */
#include "tessaran/data/DataBaseOperation.h"

#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/ScrambledLineFile.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataLog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutexLocker>
#include <QPair>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlError>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace tessaran {

namespace {

// Outcome of a lookup: a failed statement is not the same as a row that is not there.
enum class Lookup { Found, NotFound, Failed };

// ReadUser reads these by position, 0 for user_type up to 10 for reserve4, so a column added or
// moved here must be changed there too.
const QString kUserColumns = QStringLiteral(
    "user_type, user_online, reserve1, reserve2, user_id, user_name, user_password, "
    "user_projectid, user_class, reserve3, reserve4");
// ReadDevice relies on this order, 0 to 5. DeviceSelect can add paramdata behind them, which makes
// it column 6.
const QString kDeviceColumns =
    QStringLiteral("id, device_type, device_name, device_SNcode, pos_x, pos_y");
// The order ReadConnection expects. It differs from the order in ConnectionColumns, where
// line_type comes before the two ports.
const QString kConnectionColumns = QStringLiteral(
    "id, start_device_id, end_device_id, start_device_port, end_device_port, line_type");
// The owner columns of tb_common_device and tb_common_device_connection.
const QString kScope = QStringLiteral("user_id = ? AND project_id = ?");

// The failure text of the calling thread's last failed statement.
QString &LastErrorText()
{
    // Each thread has its own text, so a failure on a worker does not overwrite the reason the GUI
    // thread is about to show. Nothing clears it on success: it is meaningful only directly after
    // a call that reported failure on the same thread.
    static thread_local QString text;
    return text;
}

// Must be called while the query still holds its error, before it is run again or finished.
void NoteFailure(const QString &statement, const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    // The database's own message is preferred for callers; the combined Qt text stands in when the
    // database gave none. The log line gets the combined text in both cases.
    LastErrorText() = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    qCWarning(lcData) << "statement failed:" << statement << error.text();
}

// A Qt SQL connection may only be used by the thread it belongs to, so the query is made on the
// connection of whichever thread calls and must not be handed to another one.
QSqlQuery NewQuery()
{
    return QSqlQuery(DataBaseManager::ThreadConnection());
}

// On success the query is executed but stands before its first row, so callers need next() before
// they read a value. On failure the reason is already noted for LastStatementError.
bool Run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (ExecBound(query, statement, values))
        return true;
    NoteFailure(statement, query);
    return false;
}

// For statements whose rows are of no interest. The query is destroyed on return, which releases
// its result. True means that the statement ran, not that it matched a row.
bool RunOnce(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = NewQuery();
    return Run(query, statement, values);
}

// Runs a statement of the hot paths (the device synchronisation): prepared once per
// worker connection and run again with new values.
QSqlQuery RunPrepared(const QString &statement, const QVariantList &values, bool &executed)
{
    // A failed prepare and a failed run both end in the failure path below, so the caller has just
    // one flag to check.
    bool prepared = false;
    QSqlQuery query = DataBaseManager::PreparedStatement(statement, prepared);
    if (prepared) {
        // Values are bound by position, so the list must hold them in the order of the question
        // marks in the statement.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        executed = query.exec();
        if (executed)
            return query;
    }
    executed = false;
    NoteFailure(statement, query);
    return query;
}

// finish() ends the result of the query that the worker thread keeps for this text, so no cursor
// stays open on the connection between calls.
bool RunPreparedOnce(const QString &statement, const QVariantList &values)
{
    bool executed = false;
    RunPrepared(statement, values, executed).finish();
    return executed;
}

// Writes value only when a row was found; otherwise the caller's initial value stays. Failed and
// NotFound are kept apart because the save methods insert on NotFound and must not do so after a
// failed statement.
Lookup FirstIntPrepared(const QString &statement, const QVariantList &values, int &value)
{
    bool executed = false;
    QSqlQuery query = RunPrepared(statement, values, executed);
    if (!executed)
        return Lookup::Failed;
    const bool found = query.next();
    if (found)
        value = query.value(0).toInt();
    // The query outlives this call in the worker's store, so it is reset here, after the value was
    // read: finishing drops the current row.
    query.finish();
    return found ? Lookup::Found : Lookup::NotFound;
}

// The same contract as FirstIntPrepared for statements that are not worth keeping prepared. The
// local query goes away on return and needs no finish().
Lookup FirstInt(const QString &statement, const QVariantList &values, int &value)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return Lookup::Failed;
    if (!query.next())
        return Lookup::NotFound;
    value = query.value(0).toInt();
    return Lookup::Found;
}

// An empty result can mean a failed statement, no row, or an empty or NULL column; the caller
// cannot tell these apart from the text.
QString FirstText(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = NewQuery();
    if (Run(query, statement, values) && query.next())
        return query.value(0).toString();
    return QString();
}

// Collects the first column of every row, leaving out rows equal to excluded when exclude is set.
// The separate flag is needed because any int, 0 included, could be a value to exclude. A failed
// statement gives an empty list.
QList<int> IntColumn(const QString &statement, const QVariantList &values, int excluded,
                     bool exclude)
{
    QList<int> result;
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return result;
    while (query.next()) {
        const int value = query.value(0).toInt();
        if (!exclude || value != excluded)
            result << value;
    }
    return result;
}

// Appends to texts without clearing it, so callers who want only these rows pass an empty list.
// When the statement fails the list is unchanged.
bool TextColumn(const QString &statement, const QVariantList &values, QStringList &texts)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return false;
    while (query.next())
        texts << query.value(0).toString();
    return true;
}

// The MetaData texts of one scene table (a name of ours) for a user id and project id.
bool MetaTexts(const QString &table, const QVariantList &owner, QStringList &texts)
{
    // A table name cannot be a bound value, so it becomes part of the statement text. That is why
    // only literals or the result of SceneTable may be passed as table.
    return TextColumn(
        QStringLiteral("SELECT MetaData FROM %1 WHERE UserId = ? AND ProjectId = ?").arg(table),
        owner, texts);
}

// The query must stand on a row selected with kUserColumns.
UserInfo_t ReadUser(const QSqlQuery &query)
{
    UserInfo_t user;
    user.user_type = query.value(0).toInt();
    user.user_online = query.value(1).toBool();
    user.reserve1 = query.value(2).toInt();
    user.reserve2 = query.value(3).toInt();
    user.user_id = query.value(4).toString();
    user.user_name = query.value(5).toString();
    user.user_password = query.value(6).toString();
    user.user_projectid = query.value(7).toString();
    user.user_class = query.value(8).toString();
    user.reserve3 = query.value(9).toString();
    user.reserve4 = query.value(10).toString();
    return user;
}

// Appends to users; a failure leaves the list as it was and is visible only through the noted
// failure text.
void ReadUsers(const QString &statement, const QVariantList &values, QList<UserInfo_t> &users)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return;
    while (query.next())
        users << ReadUser(query);
}

// Reads kDeviceColumns, followed by paramdata when withParam is set.
DeviceRecord ReadDevice(const QSqlQuery &query, bool withParam)
{
    DeviceRecord device;
    device.id = query.value(0).toInt();
    device.device_type = query.value(1).toString();
    device.device_name = query.value(2).toString();
    device.device_SNcode = query.value(3).toString();
    device.pos_x = query.value(4).toInt();
    device.pos_y = query.value(5).toInt();
    // Column 6 exists only if the statement was built by DeviceSelect with the same withParam
    // value, so the two flags must be passed alike.
    if (withParam)
        device.paramdata = query.value(6).toString();
    return device;
}

// Returns a default record both when no row matches and when the statement fails.
DeviceRecord FirstDevice(const QString &statement, const QVariantList &values, bool withParam)
{
    QSqlQuery query = NewQuery();
    if (Run(query, statement, values) && query.next())
        return ReadDevice(query, withParam);
    return DeviceRecord();
}

// Appends the rows to devices. The bool separates a project without devices, which is true with
// nothing added, from a failed statement.
bool ReadDevices(const QString &statement, const QVariantList &values, bool withParam,
                 QList<DeviceRecord> &devices)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return false;
    while (query.next())
        devices << ReadDevice(query, withParam);
    return true;
}

// For example, withParam and the condition "id = ?" give "SELECT id, device_type, device_name,
// device_SNcode, pos_x, pos_y, paramdata FROM tb_common_device WHERE id = ?". The condition goes
// into the text as it stands, so values belong in placeholders.
QString DeviceSelect(bool withParam, const QString &condition)
{
    return QStringLiteral("SELECT %1%2 FROM tb_common_device WHERE %3")
        .arg(kDeviceColumns, withParam ? QStringLiteral(", paramdata") : QString(), condition);
}

// The query must stand on a row selected with kConnectionColumns.
ConnectionRecord ReadConnection(const QSqlQuery &query)
{
    ConnectionRecord connection;
    connection.id = query.value(0).toInt();
    connection.start_device_id = query.value(1).toInt();
    connection.end_device_id = query.value(2).toInt();
    connection.start_device_port = query.value(3).toString();
    connection.end_device_port = query.value(4).toString();
    connection.line_type = query.value(5).toInt();
    return connection;
}

// Appends like ReadDevices, so clearing the list is up to the caller.
bool ReadConnections(const QString &statement, const QVariantList &values,
                     QList<ConnectionRecord> &connections)
{
    QSqlQuery query = NewQuery();
    if (!Run(query, statement, values))
        return false;
    while (query.next())
        connections << ReadConnection(query);
    return true;
}

QString ConnectionSelect(const QString &condition)
{
    return QStringLiteral("SELECT %1 FROM tb_common_device_connection WHERE %2")
        .arg(kConnectionColumns, condition);
}

// Within one user and project, type and serial together identify a device for saving. If several
// rows carry the same two, the first one the database returns is taken.
Lookup DeviceIdIn(const QString &userId, const QString &projectId, const QString &deviceType,
                  const QString &snCode, int &id)
{
    return FirstIntPrepared(QStringLiteral("SELECT id FROM tb_common_device WHERE device_type = ? AND "
                                   "device_SNcode = ? AND user_id = ? AND project_id = ?"),
                    {BindText(deviceType), BindText(snCode), BindText(userId), BindText(projectId)}, id);
}

Lookup ConnectionIdIn(const QString &userId, const QString &projectId, int deviceIdA,
                      int deviceIdB, int &id)
{
    // One statement per direction, each served by the ends index (an OR of the two
    // directions could use it for one of them only).
    const QString statement = QStringLiteral(
        "SELECT id FROM tb_common_device_connection WHERE user_id = ? AND project_id = ? AND "
        "start_device_id = ? AND end_device_id = ?");
    const Lookup forward =
        FirstIntPrepared(statement, {BindText(userId), BindText(projectId), deviceIdA, deviceIdB}, id);
    // The reverse direction is asked only after a clean miss; a hit or a failure is returned at
    // once. With a cable stored as 7 to 3, a call with 3 and 7 misses here and is found by the
    // second statement.
    if (forward != Lookup::NotFound)
        return forward;
    return FirstIntPrepared(statement, {BindText(userId), BindText(projectId), deviceIdB, deviceIdA}, id);
}

// The five leading values of both the insert and the update, in the order of their placeholders.
// Changing the order here means changing both statement texts.
QVariantList ConnectionColumns(const ConnectionRecord &connection)
{
    return {connection.start_device_id, connection.end_device_id, connection.line_type,
            BindText(connection.start_device_port), BindText(connection.end_device_port)};
}

// Does not look for an existing cable of the pair; SaveConnectionIn does that first. id becomes -1
// when the insert fails.
bool InsertConnectionIn(const QString &userId, const QString &projectId,
                        const ConnectionRecord &connection, int &id)
{
    bool executed = false;
    QSqlQuery query = RunPrepared(
        QStringLiteral("INSERT INTO tb_common_device_connection (start_device_id, end_device_id, "
                       "line_type, start_device_port, end_device_port, user_id, project_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        ConnectionColumns(connection) + QVariantList{BindText(userId), BindText(projectId)}, executed);
    // The new row's id belongs to the active result, so it is read before finish() ends that
    // result.
    id = executed ? query.lastInsertId().toInt() : -1;
    query.finish();
    return executed;
}

// True means that the statement ran, even if no row had this id in the given scope.
bool UpdateConnectionIn(const QString &userId, const QString &projectId, int id,
                        const ConnectionRecord &connection)
{
    return RunPreparedOnce(
        QStringLiteral("UPDATE tb_common_device_connection SET start_device_id = ?, "
                       "end_device_id = ?, line_type = ?, start_device_port = ?, "
                       "end_device_port = ? WHERE id = ? AND user_id = ? AND project_id = ?"),
        ConnectionColumns(connection) + QVariantList{id, BindText(userId), BindText(projectId)});
}

// Keeps one row per pair of devices, whichever way the cable runs. Saving 3 to 7 when 7 to 3 is
// stored updates that row, so its direction and ports become those of the new record.
bool SaveConnectionIn(const QString &userId, const QString &projectId,
                      const ConnectionRecord &connection)
{
    int id = -1;
    const Lookup lookup = ConnectionIdIn(userId, projectId, connection.start_device_id,
                                         connection.end_device_id, id);
    // After a failed lookup it is unknown whether the pair exists, and inserting could add a
    // second row for it.
    if (lookup == Lookup::Failed)
        return false;
    if (lookup == Lookup::NotFound)
        return InsertConnectionIn(userId, projectId, connection, id);
    return UpdateConnectionIn(userId, projectId, id, connection);
}

// The scene tables by the names callers pass; the statement gets our own constant.
QString SceneTable(const QString &tableName)
{
    static const QStringList tables = {QStringLiteral("HomeMap"), QStringLiteral("MapConnection"),
                                       QStringLiteral("SceneDevice")};
    // The match is exact and case-sensitive. Any other name gives an empty string, which
    // CopyMetaData treats as a refusal.
    const int index = tables.indexOf(tableName);
    return index < 0 ? QString() : tables.at(index);
}

// Replaces the destination's rows of one table with the source's. The delete comes first, so the
// caller must have a transaction open: otherwise a failure in the later steps would leave the
// destination emptied or half filled.
bool CopyMetaRows(const QString &table, const QString &sourceUserId, const QString &projectId,
                  const QString &destUserId)
{
    if (!RunOnce(QStringLiteral("DELETE FROM %1 WHERE UserId = ? AND ProjectId = ?").arg(table),
                 {BindText(destUserId), BindText(projectId)}))
        return false;
    QStringList texts;
    if (!MetaTexts(table, {BindText(sourceUserId), BindText(projectId)}, texts))
        return false;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (UserId, ProjectId, MetaData) VALUES (?, ?, ?)").arg(table);
    for (const QString &text : texts) {
        if (!RunOnce(insert, {BindText(destUserId), BindText(projectId), BindText(text)}))
            return false;
    }
    return true;
}

// Ends the transaction of a copy: commits what succeeded, otherwise rolls everything back.
bool FinishTransaction(QSqlDatabase db, bool succeeded)
{
    if (succeeded && db.commit())
        return true;
    // Reached when a step failed and also when the commit itself failed, so the connection is not
    // left inside an open transaction in either case.
    db.rollback();
    return false;
}

using DeviceKey = QPair<QString, QString>;

// Gives both directions of a cable the same key: (7, 3) and (3, 7) both become (3, 7).
QPair<int, int> UnorderedPair(int a, int b)
{
    return a < b ? qMakePair(a, b) : qMakePair(b, a);
}

// The identity a device keeps when it is copied to another user, where its id is a different one.
DeviceKey KeyOf(const DeviceRecord &device)
{
    return qMakePair(device.device_type, device.device_SNcode);
}

} // namespace

long double GetCurrentSeconds()
{
    // Started by the first call from any thread and shared by all afterwards; C++ runs the
    // initialisation of a local static once even if threads race for it. The result is therefore
    // the time since that first call, not the time of day, and is only useful for differences:
    // 1500000000 ns gives 1.5.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<long double>(clock.nsecsElapsed()) / 1e9L;
}

// Call it on the thread whose statement failed, before running another statement there.
QString DataBaseOperation::LastStatementError()
{
    return LastErrorText();
}

// Both values are copied under one lock, so they belong to the same user even while another thread
// changes the current one. The lock is released before any statement runs, so slow SQL does not
// block the other users of stateLock.
void DataBaseOperation::ScopeValues(QString &userId, QString &projectId) const
{
    QMutexLocker locker(&stateLock);
    userId = currentUser.user_id;
    projectId = currentUser.user_projectid;
}

// The order is user id, then project id. Methods append this list to their own values, so the two
// scope placeholders must be the last in the statement and in that order.
QVariantList DataBaseOperation::BoundScope() const
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return {BindText(userId), BindText(projectId)};
}

UserInfo_t DataBaseOperation::CurrentUser() const
{
    QMutexLocker locker(&stateLock);
    return currentUser;
}

// Changes the scope of the statements that follow; a method that has already copied its scope
// finishes with the old one.
void DataBaseOperation::SetCurrentUser(const UserInfo_t &user)
{
    QMutexLocker locker(&stateLock);
    currentUser = user;
}

// Users, login records, scores -------------------------------------------------------------

UserInfo_t DataBaseOperation::GetUserInfo(const QString &userId)
{
    // The read takes place before the lock is taken. Its result becomes the current user whatever
    // it is: for an unknown id or a failed statement that is a default record, and later scoped
    // statements then use its ids.
    const UserInfo_t user = ReadUserInfo(userId);
    SetCurrentUser(user);
    return user;
}

// Reads a user without touching the current one, which is what sets it apart from GetUserInfo.
UserInfo_t DataBaseOperation::ReadUserInfo(const QString &userId)
{
    QSqlQuery query = NewQuery();
    if (Run(query, QStringLiteral("SELECT %1 FROM tb_common_user WHERE user_id = ?").arg(kUserColumns),
            {BindText(userId)})
        && query.next())
        return ReadUser(query);
    return UserInfo_t();
}

// Returns the column as it is stored; an unknown user and a failed statement both give an empty
// text.
QString DataBaseOperation::GetUserPassword(const QString &userId)
{
    return FirstText(QStringLiteral("SELECT user_password FROM tb_common_user WHERE user_id = ?"),
                     {BindText(userId)});
}

// Only whether the statement runs counts. A current user who has no row, or no user at all, still
// reports the database as alive.
bool DataBaseOperation::IsDataBaseAlive()
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    const bool alive =
        RunOnce(QStringLiteral("SELECT user_id FROM tb_common_user WHERE user_id = ?"), {BindText(userId)});
    qCDebug(lcData) << "isSucess" << (alive ? "true" : "false");
    return alive;
}

void DataBaseOperation::GetUserClassList(QStringList &classList)
{
    classList.clear();
    QStringList classes;
    TextColumn(QStringLiteral("SELECT user_class FROM tb_common_user"), {}, classes);
    // Keeps each non-empty class once, in the order of its first row: "A", "", "B", "A" gives "A",
    // "B".
    for (const QString &userClass : classes) {
        if (!userClass.isEmpty() && !classList.contains(userClass))
            classList << userClass;
    }
}

// Adds to the list it is given and does not clear it, and so does GetClassUsers; GetUserClassList,
// in contrast, starts with an empty one.
void DataBaseOperation::GetAllUsers(QList<UserInfo_t> &users)
{
    ReadUsers(QStringLiteral("SELECT %1 FROM tb_common_user").arg(kUserColumns), {}, users);
}

void DataBaseOperation::GetClassUsers(QList<UserInfo_t> &users, const QString &classKey)
{
    ReadUsers(QStringLiteral("SELECT %1 FROM tb_common_user WHERE user_class = ?").arg(kUserColumns),
              {BindText(classKey)}, users);
}

// Adds up the current user's sessions. A failed statement gives 0, the same as a user without
// records.
int DataBaseOperation::GetTotalLoginSeconds()
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    QSqlQuery query = NewQuery();
    if (!Run(query,
             QStringLiteral(
                 "SELECT login_time, logout_time FROM tb_common_loginrecord WHERE user_id = ?"),
             {BindText(userId)}))
        return 0;
    const QString format = QStringLiteral("yyyy-MM-dd_hh:mm:ss");
    qint64 total = 0;
    while (query.next()) {
        const QString loginText = query.value(0).toString();
        const QString logoutText = query.value(1).toString();
        // A record that lacks one of its two times has no length and is skipped.
        if (loginText.isEmpty() || logoutText.isEmpty())
            continue;
        // A row from 08:00:00 to 08:30:00 of the same day adds 1800. Texts that do not fit the
        // format give invalid times, for which secsTo returns 0. A logout before its login counts
        // as negative.
        total += QDateTime::fromString(loginText, format)
                     .secsTo(QDateTime::fromString(logoutText, format));
    }
    // The sum is kept in 64 bits and clamped, because converting a larger sum directly to int
    // would give a meaningless number.
    return static_cast<int>(qBound<qint64>(std::numeric_limits<int>::min(), total,
                                           std::numeric_limits<int>::max()));
}

void DataBaseOperation::UpdateScore(float score, const QString &userId)
{
    // NaN and infinity have no rounded int to store, so such a score leaves the row unchanged.
    if (!qIsFinite(score))
        return;
    QString ownId;
    QString projectId;
    ScopeValues(ownId, projectId);
    const QString statement = QStringLiteral(
        "UPDATE tb_common_user SET reserve2 = ?, reserve3 = ? WHERE user_id = ? AND "
        "user_projectid = ?");
    qCDebug(lcData) << "-------Updata Score" << statement;
    // The score is stored twice: 87.456 puts 87 into reserve2 and the text "87.456", at most six
    // significant digits, into reserve3. The user comes from the argument but the project from the
    // current user, so a user_id in another project is not updated.
    RunOnce(statement, {qRound(score), QString::number(score, 'g', 6), BindText(userId), BindText(projectId)});
}

// Returns 0 for an unknown user and for a failed statement too, which looks the same as a stored
// type 0.
int DataBaseOperation::GetUserType(const QString &userId)
{
    int type = 0;
    FirstInt(QStringLiteral("SELECT user_type FROM tb_common_user WHERE user_id = ?"),
             {BindText(userId)}, type);
    return type;
}

// Writes the same column that UpdateScore uses for the rounded score, so the later of the two
// calls decides its value. reserve3 is left alone.
void DataBaseOperation::SetUserReserve2(int value)
{
    RunOnce(QStringLiteral(
                "UPDATE tb_common_user SET reserve2 = ? WHERE user_id = ? AND user_projectid = ?"),
            QVariantList{value} + BoundScope());
}

// Devices ----------------------------------------------------------------------------------

int DataBaseOperation::GetDeviceId(const QString &deviceType, const QString &snCode)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return GetUserDeviceId(userId, projectId, deviceType, snCode);
}

// Folds a missing device and a failed statement into -1. Code that must tell them apart uses
// DeviceIdIn, as SaveDevice does.
int DataBaseOperation::GetUserDeviceId(const QString &userId, const QString &projectId, const QString &deviceType,
                                       const QString &snCode)
{
    int id = -1;
    return DeviceIdIn(userId, projectId, deviceType, snCode, id) == Lookup::Found ? id : -1;
}

// Unlike GetDeviceId, a miss gives 0 here and not -1. The type is not compared, so if two types
// share a serial, whichever row comes first is returned.
int DataBaseOperation::GetDeviceIdBySN(const QString &snCode)
{
    int id = 0;
    const Lookup lookup = FirstIntPrepared(
        QStringLiteral("SELECT id FROM tb_common_device WHERE device_SNcode = ? AND user_id = ? "
                       "AND project_id = ?"),
        QVariantList{BindText(snCode)} + BoundScope(), id);
    return lookup == Lookup::Found ? id : 0;
}

QString DataBaseOperation::GetDeviceName(int deviceId)
{
    // The scope is checked along with the id, so the id of another user's or project's device
    // gives an empty text. GetDeviceSN and GetDeviceType follow the same rule.
    return FirstText(QStringLiteral("SELECT device_name FROM tb_common_device WHERE id = ? AND "
                                    "user_id = ? AND project_id = ?"),
                     QVariantList{deviceId} + BoundScope());
}

QString DataBaseOperation::GetDeviceSN(int deviceId)
{
    return FirstText(QStringLiteral("SELECT device_SNcode FROM tb_common_device WHERE id = ? AND "
                                    "user_id = ? AND project_id = ?"),
                     QVariantList{deviceId} + BoundScope());
}

QString DataBaseOperation::GetDeviceType(int deviceId)
{
    return FirstText(QStringLiteral("SELECT device_type FROM tb_common_device WHERE id = ? AND "
                                    "user_id = ? AND project_id = ?"),
                     QVariantList{deviceId} + BoundScope());
}

DeviceRecord DataBaseOperation::GetDeviceWithParam(int deviceId)
{
    // The flag is passed twice, to the select and to the reader, and the two must agree; with
    // false, as in GetDevice, paramdata keeps its default.
    return FirstDevice(DeviceSelect(true, QStringLiteral("id = ? AND user_id = ? AND project_id = ?")),
                       QVariantList{deviceId} + BoundScope(), true);
}

DeviceRecord DataBaseOperation::GetDevice(int deviceId)
{
    return FirstDevice(DeviceSelect(false, QStringLiteral("id = ? AND user_id = ? AND project_id = ?")),
                       QVariantList{deviceId} + BoundScope(), false);
}

DeviceRecord DataBaseOperation::GetDeviceBySN(const QString &snCode)
{
    return FirstDevice(
        DeviceSelect(false, QStringLiteral("device_SNcode = ? AND user_id = ? AND project_id = ?")),
        QVariantList{BindText(snCode)} + BoundScope(), false);
}

// For a device of an explicitly named owner, independent of the current user.
DeviceRecord DataBaseOperation::GetUserDevice(int deviceId, const QString &userId,
                                              const QString &projectId)
{
    return FirstDevice(DeviceSelect(true, QStringLiteral("id = ? AND user_id = ? AND project_id = ?")),
                       {deviceId, BindText(userId), BindText(projectId)}, true);
}

// Searches by id alone, with no user or project condition, so it also finds devices outside the
// current scope.
DeviceRecord DataBaseOperation::GetDeviceById(int deviceId)
{
    return FirstDevice(DeviceSelect(false, QStringLiteral("id = ?")), {deviceId}, false);
}

bool DataBaseOperation::GetDevices(QList<DeviceRecord> &devices)
{
    // Clearing first means that a failed read leaves an empty list and not the previous devices.
    devices.clear();
    return AppendDevices(devices);
}

// The variant for callers who gather devices in a list that already has entries.
bool DataBaseOperation::AppendDevices(QList<DeviceRecord> &devices)
{
    return ReadDevices(DeviceSelect(true, kScope), BoundScope(), true, devices);
}

void DataBaseOperation::GetUserDevices(const QString &userId, const QString &projectId,
                                       QList<DeviceRecord> &devices)
{
    devices.clear();
    const QString statement = DeviceSelect(true, kScope);
    qCDebug(lcData) << "deviceSelect SQL : " << statement;
    // The result is not passed on: an empty list after this call can mean no devices or a failed
    // statement.
    ReadDevices(statement, {BindText(userId), BindText(projectId)}, true, devices);
}

// False also when the lookup failed, so it does not prove that the device is missing. SaveDevice
// uses the three-way lookup for this reason.
bool DataBaseOperation::DeviceExists(const QString &deviceType, const QString &snCode)
{
    return GetDeviceId(deviceType, snCode) != -1;
}

// Inserts or updates by type and serial. The id in the record is ignored, and a stored device
// keeps its position because UpdateDevice does not write pos_x and pos_y.
bool DataBaseOperation::SaveDevice(const DeviceRecord &device)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    int id = -1;
    const Lookup lookup = DeviceIdIn(userId, projectId, device.device_type, device.device_SNcode, id);
    if (lookup == Lookup::Failed)
        return false;
    if (lookup == Lookup::NotFound)
        return InsertDevice(device, id);
    return UpdateDevice(id, device);
}

// paramdata is not part of this insert; SaveParamData writes it. id is set to -1 when the insert
// fails.
bool DataBaseOperation::InsertDevice(const DeviceRecord &device, int &id)
{
    bool executed = false;
    QSqlQuery query = RunPrepared(
        QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, "
                       "pos_x, pos_y, user_id, project_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        QVariantList{BindText(device.device_type), BindText(device.device_name), BindText(device.device_SNcode),
                     device.pos_x, device.pos_y}
            + BoundScope(),
        executed);
    id = executed ? query.lastInsertId().toInt() : -1;
    query.finish();
    // If the database reported no usable id, the new row is looked up by type and serial. That
    // lookup can itself give -1 while the method still returns true, because the row was inserted.
    if (executed && id <= 0)
        id = GetDeviceId(device.device_type, device.device_SNcode);
    return executed;
}

// Leaves position and paramdata as stored, so a synchronisation does not undo what SaveDevicePos
// and SaveParamData wrote.
bool DataBaseOperation::UpdateDevice(int deviceId, const DeviceRecord &device)
{
    return RunPreparedOnce(
        QStringLiteral("UPDATE tb_common_device SET device_type = ?, device_name = ?, "
                       "device_SNcode = ? WHERE id = ? AND user_id = ? AND project_id = ?"),
        QVariantList{BindText(device.device_type), BindText(device.device_name), BindText(device.device_SNcode),
                     deviceId}
            + BoundScope());
}

// The insert for copies: it takes an explicit owner and carries paramdata along. It does not look
// for an existing device, which is why CopyDeviceRows clears the destination first.
bool DataBaseOperation::InsertUserDevice(const DeviceRecord &device, const QString &userId,
                                         const QString &projectId)
{
    return RunOnce(QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, "
                                  "device_SNcode, pos_x, pos_y, paramdata, user_id, project_id) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {BindText(device.device_type), BindText(device.device_name), BindText(device.device_SNcode),
                    device.pos_x, device.pos_y, BindText(device.paramdata), BindText(userId), BindText(projectId)});
}

// Reports nothing; a failure can be seen only in LastStatementError.
void DataBaseOperation::SaveDevicePos(int deviceId, int x, int y)
{
    RunOnce(QStringLiteral("UPDATE tb_common_device SET pos_x = ?, pos_y = ? WHERE id = ? AND "
                           "user_id = ? AND project_id = ?"),
            QVariantList{x, y, deviceId} + BoundScope());
}

// Saves all positions or none. One transaction also spares the database a commit per device. An
// empty list commits without a change and returns true.
bool DataBaseOperation::SaveDevicePositions(const QList<DevicePosition> &positions)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    // Starting a transaction does not go through Run or NoteFailure, so the thread's failure text
    // is passed along for the reason.
    if (!DbConnector::BeginWrite(db, &LastErrorText())) {
        return false;
    }
    // Taken once before the loop, so all positions go to the same user and project even if the
    // current user changes meanwhile.
    const QVariantList scope = BoundScope();
    for (const DevicePosition &position : positions) {
        if (!RunPreparedOnce(QStringLiteral("UPDATE tb_common_device SET pos_x = ?, pos_y = ? WHERE "
                                            "id = ? AND user_id = ? AND project_id = ?"),
                             QVariantList{position.x, position.y, position.id} + scope)) {
            // The failed statement has already noted its reason, and the rollback undoes the
            // positions written before it.
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    // Read before the rollback, which is a database operation of its own and can replace the
    // connection's last error.
    LastErrorText() = db.lastError().text();
    db.rollback();
    return false;
}

// Matches by serial only, so every device in the scope with this serial gets the text, whatever
// its type.
bool DataBaseOperation::SaveParamData(const QString &paramData, const QString &snCode)
{
    return RunOnce(QStringLiteral("UPDATE tb_common_device SET paramdata = ? WHERE device_SNcode = ? "
                                  "AND user_id = ? AND project_id = ?"),
                   QVariantList{BindText(paramData), BindText(snCode)} + BoundScope());
}

bool DataBaseOperation::DeleteDevice(int deviceId)
{
    // All three deletes take the device id followed by the scope, so one list serves them.
    const QVariantList values = QVariantList{deviceId} + BoundScope();
    // Every statement runs whatever became of the one before; each cable end by its index.
    const bool device = RunPreparedOnce(
        QStringLiteral("DELETE FROM tb_common_device WHERE id = ? AND user_id = ? AND project_id = ?"),
        values);
    const bool starts = RunPreparedOnce(
        QStringLiteral("DELETE FROM tb_common_device_connection WHERE start_device_id = ? AND "
                       "user_id = ? AND project_id = ?"),
        values);
    const bool ends = RunPreparedOnce(
        QStringLiteral("DELETE FROM tb_common_device_connection WHERE end_device_id = ? AND "
                       "user_id = ? AND project_id = ?"),
        values);
    // The results are combined only now, since a && between the calls themselves would skip the
    // later deletes after a failure. A device without cables still gives true.
    return device && starts && ends;
}

// Connections ------------------------------------------------------------------------------

int DataBaseOperation::GetConnectionId(int deviceIdA, int deviceIdB)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return GetConnectionIdForUser(userId, projectId, deviceIdA, deviceIdB);
}

// -1 stands for no cable in either direction and also for a failed statement.
int DataBaseOperation::GetConnectionIdForUser(const QString &userId, const QString &projectId,
                                              int deviceIdA, int deviceIdB)
{
    int id = -1;
    return ConnectionIdIn(userId, projectId, deviceIdA, deviceIdB, id) == Lookup::Found ? id : -1;
}

bool DataBaseOperation::IsConnected(int deviceIdA, int deviceIdB)
{
    return GetConnectionId(deviceIdA, deviceIdB) != -1;
}

// Like GetDeviceById, this finds a cable by id without regard to user and project.
ConnectionRecord DataBaseOperation::GetConnectionById(int connectionId)
{
    QSqlQuery query = NewQuery();
    if (Run(query, ConnectionSelect(QStringLiteral("id = ?")), {connectionId}) && query.next())
        return ReadConnection(query);
    return ConnectionRecord();
}

bool DataBaseOperation::GetConnections(QList<ConnectionRecord> &connections)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return GetUserConnections(userId, projectId, connections);
}

bool DataBaseOperation::GetUserConnections(const QString &userId, const QString &projectId,
                                           QList<ConnectionRecord> &connections)
{
    // Cleared before reading, so after a failure the list is empty and the return value tells the
    // difference.
    connections.clear();
    return ReadConnections(ConnectionSelect(kScope), {BindText(userId), BindText(projectId)}, connections);
}

// Asks for both directions and joins the answers, first the devices this one leads to, then those
// leading to it. With cables 5 to 8 and 2 to 5, device 5 gives 8, 2. The 0 is unused because
// exclusion is off.
QList<int> DataBaseOperation::GetNeighbourIds(int deviceId)
{
    const QVariantList values = QVariantList{deviceId} + BoundScope();
    return IntColumn(QStringLiteral("SELECT end_device_id FROM tb_common_device_connection WHERE "
                                    "start_device_id = ? AND user_id = ? AND project_id = ?"),
                     values, 0, false)
           + IntColumn(QStringLiteral("SELECT start_device_id FROM tb_common_device_connection "
                                      "WHERE end_device_id = ? AND user_id = ? AND project_id = ?"),
                       values, 0, false);
}

// Follows cables only from start to end. With 5 to 8 and 5 to 9, device 5 and excludedId 8 give
// just 9. GetPrevDeviceIds is the mirror image against the cable direction.
QList<int> DataBaseOperation::GetNextDeviceIds(int deviceId, int excludedId)
{
    return IntColumn(QStringLiteral("SELECT end_device_id FROM tb_common_device_connection WHERE "
                                    "start_device_id = ? AND user_id = ? AND project_id = ?"),
                     QVariantList{deviceId} + BoundScope(), excludedId, true);
}

QList<int> DataBaseOperation::GetPrevDeviceIds(int deviceId, int excludedId)
{
    return IntColumn(QStringLiteral("SELECT start_device_id FROM tb_common_device_connection WHERE "
                                    "end_device_id = ? AND user_id = ? AND project_id = ?"),
                     QVariantList{deviceId} + BoundScope(), excludedId, true);
}

// Answers from the lists last given to SetSyncLists, without a statement; QueryConnectionPorts
// asks the database instead. Both ports are empty when the pair is not in the lists.
void DataBaseOperation::GetConnectionPorts(int deviceIdA, int deviceIdB, QString &portA,
                                           QString &portB)
{
    portA.clear();
    portB.clear();
    QMutexLocker locker(&stateLock);
    const auto found = m_connectionEnds.constFind(UnorderedPair(deviceIdA, deviceIdB));
    if (found == m_connectionEnds.constEnd())
        return;
    // The hash holds positions in connectionList, so this index is valid only because both are
    // replaced together. The reference points into the shared list and must not be used after the
    // lock is released.
    const ConnectionRecord &connection = connectionList.at(found.value());
    // The pair is found in either order, so the ports may have to be swapped. For a cable from 7
    // to 3, a call with 3 and 7 gives forward false: portA is the end port, which belongs to 3,
    // and portB the start port of 7.
    const bool forward = connection.start_device_id == deviceIdA;
    portA = forward ? connection.start_device_port : connection.end_device_port;
    portB = forward ? connection.end_device_port : connection.start_device_port;
}

bool DataBaseOperation::QueryConnectionPorts(int deviceIdA, int deviceIdB, QString &portA,
                                             QString &portB)
{
    const QVariantList scope = BoundScope();
    const QString statement = QStringLiteral(
        "SELECT start_device_port, end_device_port FROM tb_common_device_connection WHERE "
        "start_device_id = ? AND end_device_id = ? AND user_id = ? AND project_id = ?");
    // Tries A to B, then B to A. A miss and a failed statement both lead on to the second
    // direction.
    for (const bool forward : {true, false}) {
        QSqlQuery query = NewQuery();
        const QVariantList values = (forward ? QVariantList{deviceIdA, deviceIdB}
                                             : QVariantList{deviceIdB, deviceIdA})
                                    + scope;
        if (Run(query, statement, values) && query.next()) {
            // For the reversed row the columns are swapped, so portA still belongs to deviceIdA.
            portA = query.value(forward ? 0 : 1).toString();
            portB = query.value(forward ? 1 : 0).toString();
            return true;
        }
    }
    portA.clear();
    portB.clear();
    return false;
}

bool DataBaseOperation::SaveConnection(const ConnectionRecord &connection)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return SaveConnectionIn(userId, projectId, connection);
}

// CopyProjectConnections also uses this, on the same thread connection, so the rows it writes
// belong to that method's transaction.
bool DataBaseOperation::SaveConnectionForUser(const QString &userId, const QString &projectId,
                                              const ConnectionRecord &connection)
{
    return SaveConnectionIn(userId, projectId, connection);
}

// Inserts without looking for the pair, so it suits callers who already know that no cable joins
// the two devices; SaveConnection checks first.
bool DataBaseOperation::InsertConnection(const ConnectionRecord &connection, int &id)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return InsertConnectionIn(userId, projectId, connection, id);
}

bool DataBaseOperation::UpdateConnection(int connectionId, const ConnectionRecord &connection)
{
    QString userId;
    QString projectId;
    ScopeValues(userId, projectId);
    return UpdateConnectionIn(userId, projectId, connectionId, connection);
}

bool DataBaseOperation::DeleteConnection(int connectionId)
{
    return RunPreparedOnce(QStringLiteral("DELETE FROM tb_common_device_connection WHERE id = ? "
                                          "AND user_id = ? AND project_id = ?"),
                           QVariantList{connectionId} + BoundScope());
}

void DataBaseOperation::DeleteAllConnections()
{
    RunOnce(QStringLiteral(
                "DELETE FROM tb_common_device_connection WHERE user_id = ? AND project_id = ?"),
            BoundScope());
}

void DataBaseOperation::SetSyncLists(const QList<DeviceRecord> &devices,
                                     const QList<ConnectionRecord> &connections)
{
    // The last connection of a pair gives its end-point texts.
    QHash<QPair<int, int>, int> ends;
    // Built before the lock is taken, so other threads wait only for the assignments. With 3 to 7
    // at index 0 and 7 to 3 at index 1, both map to (3, 7) and the hash keeps 1.
    for (int i = 0; i < connections.size(); ++i)
        ends.insert(UnorderedPair(connections.at(i).start_device_id, connections.at(i).end_device_id), i);
    QMutexLocker locker(&stateLock);
    // All three members change under one lock, so a reader never meets a hash whose indexes belong
    // to a different list.
    deviceList = devices;
    connectionList = connections;
    m_connectionEnds = std::move(ends);
}

// Scene tables and work data ---------------------------------------------------------------

void DataBaseOperation::GetSceneDeviceData(QStringList &texts)
{
    texts.clear();
    // The result is dropped here and in the next two methods: a failed statement leaves the list
    // empty, as if there were no rows.
    MetaTexts(QStringLiteral("SceneDevice"), BoundScope(), texts);
}

void DataBaseOperation::GetMapConnectionData(QStringList &texts)
{
    texts.clear();
    MetaTexts(QStringLiteral("MapConnection"), BoundScope(), texts);
}

void DataBaseOperation::GetHomeMapData(QStringList &texts)
{
    texts.clear();
    MetaTexts(QStringLiteral("HomeMap"), BoundScope(), texts);
}

// Reads another user's rows within the current user's project; ownId is filled only because
// ScopeValues returns both values. GetUserMapConnectionData does the same for its table.
QStringList DataBaseOperation::GetInstallDevice(const QString &userId)
{
    QString ownId;
    QString projectId;
    ScopeValues(ownId, projectId);
    QStringList texts;
    MetaTexts(QStringLiteral("SceneDevice"), {BindText(userId), BindText(projectId)}, texts);
    qCDebug(lcData) << "GetInstallDevice user: " << userId << "projectID" << projectId << " size"
             << texts.size();
    return texts;
}

QStringList DataBaseOperation::GetUserMapConnectionData(const QString &userId)
{
    QString ownId;
    QString projectId;
    ScopeValues(ownId, projectId);
    QStringList texts;
    MetaTexts(QStringLiteral("MapConnection"), {BindText(userId), BindText(projectId)}, texts);
    return texts;
}

bool DataBaseOperation::SaveWorkData(const QString &text, const QString &userId,
                                     const QString &projectKey)
{
    int count = 0;
    // COUNT(*) returns a row even for an empty table, so anything but Found means that the
    // statement failed, and nothing is written.
    if (FirstInt(QStringLiteral(
                     "SELECT COUNT(*) FROM MapConnection WHERE UserId = ? AND ProjectId = ?"),
                 {BindText(userId), BindText(projectKey)}, count)
        != Lookup::Found)
        return false;
    if (count < 1) {
        qCDebug(lcData) << "insert work Data";
        return RunOnce(
            QStringLiteral("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, ?)"),
            {BindText(userId), BindText(projectKey), BindText(text)});
    }
    qCDebug(lcData) << "Update work Data";
    // If the user and project have several rows, all of them get the text.
    return RunOnce(
        QStringLiteral("UPDATE MapConnection SET MetaData = ? WHERE UserId = ? AND ProjectId = ?"),
        {BindText(text), BindText(userId), BindText(projectKey)});
}

// read chooses between two different operations: true returns the stored texts, false deletes
// them. The delete returns an empty list whether or not it succeeded.
QStringList DataBaseOperation::GetOrDeleteWorkData(const QString &userId,
                                                   const QString &projectKey, bool read)
{
    QStringList texts;
    if (!read) {
        RunOnce(QStringLiteral("DELETE FROM MapConnection WHERE UserId = ? AND ProjectId = ?"),
                {BindText(userId), BindText(projectKey)});
        qCDebug(lcData) << "delete workConfig";
        return texts;
    }
    MetaTexts(QStringLiteral("MapConnection"), {BindText(userId), BindText(projectKey)}, texts);
    for (const QString &text : qAsConst(texts))
        qCDebug(lcData) << "database workData Str" << text;
    return texts;
}

// Statement runners ------------------------------------------------------------------------

QSqlQuery DataBaseOperation::ExecScopedQuery(const QString &statement, const QVariantList &values,
                                             bool &executed)
{
    return ExecQuery(statement, values, executed, true);
}

// With scoped set, a WHERE clause for the current user is added at the end, so the statement must
// not have one of its own, nor an ORDER BY or anything else that has to follow WHERE.
QSqlQuery DataBaseOperation::ExecQuery(const QString &statement, const QVariantList &values,
                                       bool &executed, bool scoped)
{
    QString text = statement;
    QVariantList bound = values;
    if (scoped) {
        // Keeps the table name from running into the WHERE that follows.
        if (!text.endsWith(QLatin1Char(' ')))
            text += QLatin1Char(' ');
        // The table families name their owner columns differently. "SELECT id FROM
        // tb_common_device" gets user_id and project_id, "SELECT MetaData FROM HomeMap" gets
        // UserId and ProjectId. The test also matches tb_common_device_connection, which has the
        // same owner columns.
        text += statement.contains(QLatin1String("tb_common_device"))
                    ? QStringLiteral("WHERE ") + kScope
                    : QStringLiteral("WHERE UserId = ? AND ProjectId = ?");
        // The scope goes last, because its placeholders stand behind those of the statement.
        bound += BoundScope();
    }
    QSqlQuery query = NewQuery();
    executed = Run(query, text, bound);
    return query;
}

// Project copies ---------------------------------------------------------------------------

bool DataBaseOperation::CopyMetaData(const QString &sourceUserId, const QString &projectId,
                                     const QString &destUserId, const QString &tableName)
{
    const QString table = SceneTable(tableName);
    // An unknown table is refused before a transaction is opened, so there is nothing to undo.
    if (table.isEmpty())
        return false;
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!DbConnector::BeginWrite(db))
        return false;
    return FinishTransaction(db, CopyMetaRows(table, sourceUserId, projectId, destUserId));
}

bool DataBaseOperation::CopyProjectDevices(const QString &sourceUserId, const QString &projectId,
                                           const QString &destUserId)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!DbConnector::BeginWrite(db))
        return false;
    return FinishTransaction(db, CopyDeviceRows(sourceUserId, projectId, destUserId));
}

// Deletes the destination's devices before it inserts, so it needs a transaction opened by the
// caller, as CopyProjectDevices and CopyProject do. Ids are not copied, and a copied device is
// found again by type and serial.
bool DataBaseOperation::CopyDeviceRows(const QString &sourceUserId, const QString &projectId,
                                       const QString &destUserId)
{
    QList<DeviceRecord> devices;
    bool succeeded =
        RunOnce(QStringLiteral("DELETE FROM tb_common_device WHERE user_id = ? AND project_id = ?"),
                {BindText(destUserId), BindText(projectId)})
        && ReadDevices(DeviceSelect(true, kScope),
                       {BindText(sourceUserId), BindText(projectId)}, true, devices);
    for (int i = 0; succeeded && i < devices.size(); ++i)
        succeeded = InsertUserDevice(devices.at(i), destUserId, projectId);
    return succeeded;
}

// Copies the scene tables and devices as one unit. It calls the row helpers and not CopyMetaData
// or CopyProjectDevices, because those begin and end transactions of their own. Cables are not
// included; CopyProjectConnections copies them.
bool DataBaseOperation::CopyProject(const QString &sourceUserId, const QString &projectId,
                                    const QString &destUserId)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!DbConnector::BeginWrite(db))
        return false;
    bool succeeded = true;
    for (const char *table : {"HomeMap", "MapConnection", "SceneDevice"})
        succeeded = succeeded && CopyMetaRows(QLatin1String(table), sourceUserId, projectId, destUserId);
    return FinishTransaction(db, succeeded && CopyDeviceRows(sourceUserId, projectId, destUserId));
}

// Needs the destination's devices to be in place, so it belongs after CopyProject or
// CopyProjectDevices.
bool DataBaseOperation::CopyProjectConnections(const QString &sourceUserId,
                                               const QString &projectId,
                                               const QString &destUserId)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!DbConnector::BeginWrite(db))
        return false;
    QList<ConnectionRecord> connections;
    QList<DeviceRecord> sourceDevices;
    QList<DeviceRecord> destDevices;
    // The chain stops at the first failure, leaving the later lists empty; the cable loop is then
    // skipped and the delete rolled back.
    bool succeeded =
        RunOnce(QStringLiteral(
                    "DELETE FROM tb_common_device_connection WHERE user_id = ? AND project_id = ?"),
                {BindText(destUserId), BindText(projectId)})
        && ReadConnections(ConnectionSelect(kScope), {BindText(sourceUserId), BindText(projectId)}, connections)
        && ReadDevices(DeviceSelect(false, kScope), {BindText(sourceUserId), BindText(projectId)}, false,
                       sourceDevices)
        && ReadDevices(DeviceSelect(false, kScope), {BindText(destUserId), BindText(projectId)}, false,
                       destDevices);
    // A cable joins the destination's own copies of its two devices, found by type and serial.
    QHash<int, DeviceKey> sourceKeys;
    for (const DeviceRecord &device : qAsConst(sourceDevices))
        sourceKeys.insert(device.id, KeyOf(device));
    QHash<DeviceKey, int> destIds;
    // If two destination devices share type and serial, the later one read is used for the cables.
    for (const DeviceRecord &device : qAsConst(destDevices))
        destIds.insert(KeyOf(device), device.id);
    for (int i = 0; succeeded && i < connections.size(); ++i) {
        ConnectionRecord copy = connections.at(i);
        // Each end must be a source device that has a copy at the destination. One cable that
        // cannot be mapped fails the whole copy, so no project ends up with part of its cables.
        succeeded = sourceKeys.contains(copy.start_device_id)
                    && sourceKeys.contains(copy.end_device_id)
                    && destIds.contains(sourceKeys.value(copy.start_device_id))
                    && destIds.contains(sourceKeys.value(copy.end_device_id));
        if (!succeeded)
            break;
        // For example, if source devices 12 and 15 have the copies 40 and 41, a cable from 12 to
        // 15 becomes one from 40 to 41 with its ports and line type unchanged.
        copy.start_device_id = destIds.value(sourceKeys.value(copy.start_device_id));
        copy.end_device_id = destIds.value(sourceKeys.value(copy.end_device_id));
        // Saving goes by pair, so two source cables between the same devices end up as one row
        // with the values of the later one.
        succeeded = SaveConnectionForUser(destUserId, projectId, copy);
    }
    return FinishTransaction(db, succeeded);
}

// Stored-id cipher and scrambled one-line file ---------------------------------------------

bool DataBaseOperation::CheckKeyText() const
{
    QString message;
    // The text itself is checked first, because the comparison with the stored ids needs a usable
    // key. Each of the two failures shows its own warning.
    if (!KeyTextUsable(message)) {
        MessageBoxSeam::Warning(nullptr, tr("提示"), message);
        return false;
    }
    if (KeyTextMatchesUsers())
        return true;
    MessageBoxSeam::Warning(nullptr, tr("提示"),
                            tr("密钥文本与数据库不匹配: 用户表中没有一个用户编号能用 \"Cipher/KEYTEXT\" "
                               "(InitParam/dBConfig.ini) 解密,请使用创建该数据库时的密钥文本"));
    return false;
}

// Tries to decrypt the stored user ids and accepts the key as soon as one gives readable text. It
// returns false only if at least one id could be judged and none was readable; a failed statement
// or a table without such ids gives true.
bool DataBaseOperation::KeyTextMatchesUsers() const
{
    QStringList storedIds;
    if (!TextColumn(QStringLiteral("SELECT user_id FROM tb_common_user WHERE user_id <> ''"), {},
                    storedIds))
        return true;
    // Only ids in the stored form (lower-case hex of whole blocks) can tell.
    static const QRegularExpression cipherForm(QStringLiteral("^(?:[0-9a-f]{32})+$"));
    bool judged = false;
    for (const QString &storedId : qAsConst(storedIds)) {
        // The form is one or more groups of 32 hex digits, 16 bytes each. An id such as "user01"
        // does not fit and says nothing about the key.
        if (!cipherForm.match(storedId).hasMatch())
            continue;
        judged = true;
        // Under a wrong key every stored id decrypts to bytes without meaning.
        const QString plain = CipherText(false, storedId);
        // Readable means not empty, different from the stored text, and made of printable
        // characters only. The replacement character is ruled out by name, since it is what
        // decoders put in place of bytes that are not valid text.
        const bool printable = !plain.isEmpty() && plain != storedId
                               && std::all_of(plain.cbegin(), plain.cend(), [](QChar c) {
                                      return c.isPrint() && c != QChar::ReplacementCharacter;
                                  });
        if (printable)
            return true;
    }
    return !judged;
}

QByteArray DataBaseOperation::ToUtf8Bytes(const QString &text) const
{
    // The leading :: selects the global function. Without it the name would mean this member,
    // which would call itself without end; the same holds for the next two methods.
    return ::ToUtf8Bytes(text);
}

QString DataBaseOperation::FromUtf8Bytes(const QByteArray &bytes) const
{
    return ::FromUtf8Bytes(bytes);
}

QString DataBaseOperation::XorScramble(const QString &text, quint8 mask) const
{
    return ::XorScramble(text, mask);
}

} // namespace tessaran
