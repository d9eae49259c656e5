#pragma once

#include "common/StoredIdGateway.h"
#include "harlowen/users/UserInfo.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace harlowen {

// Harlowen's gateway to the database: the user table, the login records, the clearing of a
// user's work and the liveness probe; also the stored-id cipher and the scrambled one-line
// file. Tables are named by the table prefix ("tb_common"). Every statement runs on the
// calling thread's own connection (ThreadConnection) and binds all its values; a failed
// select reads as "no row". Ids and passwords are taken and compared in stored form.
// GetInstance, the cipher and the scrambled file come from common/StoredIdGateway.h.
class DataBaseOperation : public QObject, public StoredIdGateway<DataBaseOperation>
{
    Q_OBJECT

public:
    enum class AddResult { Added, EmptyId, InvalidName, Duplicate, Failed };

    // The connection of the calling thread: the default connection on the application's
    // thread, otherwise one opened for that thread alone with the settings of
    // "InitParam/dBConfig.ini" and removed when the thread ends.
    static QSqlDatabase ThreadConnection();

    // A prefix that is not a plain SQL name ([A-Za-z_][A-Za-z0-9_]*) is refused and leaves
    // the prefix empty, so that every statement fails.
    void SetTablePrefix(const QString &prefix);
    QString TablePrefix() const;
    void SetLocalMac(const QString &mac);
    QString LocalMac() const;
    // The workstation's class key, bound by the login.
    void SetCurrentGroup(const QString &group);
    QString CurrentGroup() const;

    // A user name the hand-off argument can carry: it must not contain "-".
    static bool IsValidUserName(const QString &name);
    // The one form in which the login and the edit dialog take a typed ID or password:
    // without blanks at either end.
    static QString EnteredText(const QString &typed);

    // Users ------------------------------------------------------------------------------
    // Fills the record with the row of that id; false (record untouched) when there is none.
    bool GetUserInfo(const QString &userId, UserInfo_t *user);
    // Sets reserve4 to the current time and inserts the row (user_id, user_name,
    // user_password, user_type, user_class, user_online, user_projectid, reserve1,
    // reserve4). Shows no message.
    AddResult InsertUser(UserInfo_t &user);
    // InsertUser; a duplicate id gets the notice "ID存在提示", closed after 1500 ms (shown
    // by the application's thread when called elsewhere).
    bool AddUser(UserInfo_t &user);
    static QString DuplicateNoticeTitle();
    // "当前用户Id:%1;用户名:%2已存在，请更换ID！" with the decrypted id and the name.
    QString DuplicateNoticeText(const UserInfo_t &user) const;
    // Writes the online state only: user_online, and bak_1 when the record's bak_1 is not
    // empty (a stored MAC is never cleared). False when the id is empty or the update fails.
    bool UpdateUser(const UserInfo_t &user);
    // Sets the user offline only while the row still carries the session's workstation
    // (bak_1 equal to the record's bak_1); false when another session owns the row now or
    // the update fails.
    bool EndSession(const UserInfo_t &user);
    // Writes those of user_name, user_password, user_type, user_class and user_projectid
    // that differ between the stored record and the edited one; true when nothing had to
    // change or the update executed. A new name with "-" is refused.
    bool UpdateChangedFields(const UserInfo_t &stored, const UserInfo_t &edited);
    // Login verification: a LoginResult (LoginSuccess, LoginUnknownUser,
    // LoginWrongPassword, LoginAlreadyOnline, or LoginDatabaseError when the online flag
    // could not be written). On success and on "already online" the record gets user_name,
    // user_type, user_online, user_projectid, user_class, reserve1, bak_1 and bak_2 of the
    // row; on success it is marked online with bak_1 = the local MAC (when known).
    int UserLogin(UserInfo_t *user);
    int Login(UserInfo_t *user);
    // Sets user_online of the row with that id and password to the record's flag; false
    // when there is no such row or the update fails.
    bool SetOnline(const UserInfo_t &user);
    QString GetUserClass(const QString &userId);
    void GetUserClassList(QStringList &classes);
    void GetAllUsers(QList<UserInfo_t> &users);
    void GetClassUsers(QList<UserInfo_t> &users, const QString &classKey);

    // Login records ----------------------------------------------------------------------
    // Inserts the login row; its login number, 0 when the insert failed.
    int SaveLoginRecord(const QString &time, const QString &userId);
    // Sets the logout time of the session's own login row (that login number); without
    // that row inserts a complete one with the next number.
    void SaveLogoutRecord(const QString &time, const QString &userId, int loginNumber);
    // Seconds of a monotonic high-resolution clock; only differences mean something.
    static long double GetElapsedSeconds();
    // The time text of the login records and the creation time: "yyyy-MM-dd_hh:mm:ss".
    static QString RecordTime();

    // Clearing a user's work -------------------------------------------------------------
    // Every prefix without "tb_zo": deletes the user's rows (by user_id, or UserId in the
    // scene tables) from every work table; mode 1 deletes the user row first. False, with
    // nothing done, for a "tb_zo" prefix; false at the first statement that fails.
    bool DeleteUserData(int mode, const QString &userId);
    // The ZO edition ("tb_zo" prefix only): the user's per-user rows and, by the user's role
    // in the group, the group's rows; a non-zero mode also releases the roles and deletes
    // the user row. Always false.
    bool ClearUserData(int mode, const QString &userId);
    // Deletes the users of that name in that class, and their login records by user_id.
    bool DeleteUserByName(const QString &name, const QString &classKey);
    // Removes the user's own local files: Tessaran's cache "./ConfigDatas/Temp/<id>.qzt",
    // Brannock's "./Brannock_Data/StreamingAssets/Data/lc<id>.db" and the exam paper Pondrel
    // keeps until it is stored, "./ResultRecord/ExamPaper_<id>.json". Only for a stored id
    // (lower-case hex); true when none of them is left.
    bool RemoveUserFiles(const QString &userId);
    static QString UserCacheFile(const QString &userId);
    static QString BrannockUserFile(const QString &userId);
    static QString KeptPaperFile(const QString &userId);

    // Liveness and lock maintenance ------------------------------------------------------
    // True when a select on the user table executed (an id without a row counts as alive).
    bool IsDataBaseAlive(const QString &userId);
    // SQL Server only: ends the sessions holding object locks on the table, giving one line
    // "<table>_<column>_kill ok_Pid-<session>" per ended session. Nothing on other drivers.
    // Nothing in the system starts the maintenance.
    QStringList KillLocks(const QString &column, const QString &table);
    QStringList KillTableLocks();
    // The (table, key column) pairs KillTableLocks works through, in order.
    QList<QPair<QString, QString>> LockTables() const;
    // Read mode: the file's first line; write mode: appends the text and a line end.
    static QString PlainLineFile(const QString &path, bool read, const QString &text);

private:
    friend class ProcessSingleton<DataBaseOperation>;
    DataBaseOperation() = default;

    QString Table(const QString &name) const;
    // The highest login number stored for the user; false when the user has no usable rows.
    bool HighestLoginNumber(const QString &userId, int &highest);

    mutable QMutex m_stateLock;
    QString m_tablePrefix;
    QString m_currentGroup;
    QString m_localMac;
};

} // namespace harlowen
