/*
 * Opens a second SQLite connection, starts a transaction on it and leaves it open, which is what
 * holds the lock. The connection is named after the object's address, so several locks can live
 * side by side.
 */
#include "tests/support/DatabaseWriteLock.h"

#include <QSqlDatabase>
#include <QSqlQuery>

DatabaseWriteLock::DatabaseWriteLock(const QString &databaseFile, Mode mode)
    : m_connectionName(QStringLiteral("write_lock_%1").arg(quintptr(this), 0, 16))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(databaseFile);
    m_held = db.open()
        && QSqlQuery(db).exec(mode == Mode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                      : QStringLiteral("BEGIN IMMEDIATE"));
}

DatabaseWriteLock::~DatabaseWriteLock()
{
    Release();
}

bool DatabaseWriteLock::IsHeld() const
{
    return m_held;
}

bool DatabaseWriteLock::Release()
{
    // A second call, such as the destructor's after an explicit Release(), ends here.
    if (!QSqlDatabase::contains(m_connectionName))
        return false;
    bool released = false;
    {
        // The handle and query must go out of scope before removeDatabase(), or Qt warns that the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        released = m_held && QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_held = false;
    return released;
}
