/*
 * Sets up a throwaway SQLite database for the Harlowen benchmarks and supplies their users, their
 * insertion floor and a measure of how long a thread's event loop stalls. PrepareWorkDir comes
 * first: it changes the process's current directory and opens the database that
 * InsertInOneTransaction reaches through the default connection. Users and table prefix go through
 * the one shared DataBaseOperation. PauseWatch needs no database, only a running event loop in its
 * thread.
 */
#include "bench/harlowen-support/HarlowenBench.h"

#include "common/ScrambledLineFile.h"
#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "harlowen/users/DataBaseOperation.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace harlowen;

// The directory becomes current before the relative paths below are used, so nothing lands in the
// caller's directory. dir must outlive the database work, as its files go with it.
bool HarlowenBench::PrepareWorkDir(const QTemporaryDir &dir, const QString &classKey)
{
    if (!dir.isValid() || !QDir::setCurrent(dir.path()) || !QDir().mkpath(QStringLiteral("InitParam"))
        || !QDir().mkpath(QStringLiteral("ResultRecord")))
        return false;
    QFile ini(QStringLiteral("InitParam/dBConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The temporary stream flushes when this statement ends, so the text has reached the file
    // before it is closed.
    QTextStream(&ini) << "[Driver]\nTYPE=SQLITE\n[DatabaseName]\nDATABASE=bench\n[Cipher]\n"
                         "KEYTEXT=Bench7Key3Text9For4The2Users8Benchmarks5Only1Here0Ok\n";
    ini.close();
    QString key = classKey;
    ScrambledLineFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), 0, key);
    DbSettings settings;
    QString errorText;
    if (!settings.Load() || !DbConnector::CreateDatabase(settings, errorText)
        || !DbConnector::Open(settings, QString(), errorText)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(errorText));
        return false;
    }
    DataBaseOperation::GetInstance()->SetTablePrefix(QStringLiteral("tb_common"));
    return true;
}

// Numbers and names follow the index: i = 7 gives 2024000007, 学生7 and pw7, the number and password
// passed through CipherText. A count of 0 gives an empty list.
QList<UserInfo_t> HarlowenBench::Students(int count, const QString &classKey, bool online)
{
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    QList<UserInfo_t> users;
    for (int i = 0; i < count; ++i) {
        UserInfo_t user;
        user.user_id = db->CipherText(true, QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0')));
        user.user_name = QStringLiteral("学生%1").arg(i);
        user.user_password = db->CipherText(true, QStringLiteral("pw%1").arg(i));
        user.user_class = classKey;
        user.user_type = UserTypeStudent;
        user.user_online = online;
        user.bak_1 = online ? QStringLiteral("02:00:00:00:00:01") : QString();
        users << user;
    }
    return users;
}

// The time covers preparing, inserting and committing; -1 means that a step failed. The table name
// is put into the SQL text because a placeholder cannot stand for it.
qint64 HarlowenBench::InsertInOneTransaction(const QString &table, const QList<UserInfo_t> &users)
{
    QSqlDatabase db = QSqlDatabase::database();
    QElapsedTimer clock;
    clock.start();
    QSqlQuery insert(db);
    if (!db.transaction()
        || !insert.prepare(QStringLiteral("INSERT INTO %1 (user_id, user_name, user_password, user_type, "
                                          "user_class, user_online, user_projectid, reserve1, reserve4, bak_1) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(table)))
        return -1;
    for (const UserInfo_t &user : users) {
        // Values are bound by position, so their order must follow the column list above. Each
        // exec() makes the next binding start again at the first placeholder.
        for (const QVariant &value :
             {BindText(user.user_id), BindText(user.user_name), BindText(user.user_password),
              QVariant(user.user_type), BindText(user.user_class), QVariant(user.user_online ? 1 : 0),
              BindText(user.user_projectid), QVariant(user.reserve1), BindText(user.reserve4),
              BindText(user.bak_1)})
            insert.addBindValue(value);
        if (!insert.exec()) {
            db.rollback();
            return -1;
        }
    }
    return db.commit() ? clock.elapsed() : -1;
}

UserInfo_t HarlowenBench::Administrator()
{
    UserInfo_t admin;
    admin.user_id = DataBaseOperation::GetInstance()->CipherText(true, QStringLiteral("admin"));
    admin.user_type = UserTypeAdministrator;
    return admin;
}

HarlowenBench::PauseWatch::PauseWatch()
{
    // restart() returns the time since the previous tick, so a thread blocked for 250 ms shows up
    // as a gap of at least that length at the next tick.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = qMax(m_longest, m_tick.restart()); });
}

void HarlowenBench::PauseWatch::Start()
{
    // m_tick must be running before the first timeout, as restart() on an unstarted timer is
    // undefined.
    m_longest = 0;
    m_tick.start();
    m_timer.start(10);
}

// The gap includes the timer's normal interval, so about 10 ms means no stall; it is 0 until the
// first tick.
qint64 HarlowenBench::PauseWatch::LongestMs() const
{
    return m_longest;
}
