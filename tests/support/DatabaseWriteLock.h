#pragma once

#include <QString>

// Holds an embedded database's write lock from a connection of its own, as another
// workstation writing at the same time would, until Release() or destruction.
class DatabaseWriteLock
{
public:
    // Immediate: other connections may still read; Exclusive: they may not.
    enum class Mode { Immediate, Exclusive };

    DatabaseWriteLock(const QString &databaseFile, Mode mode);
    ~DatabaseWriteLock();
    DatabaseWriteLock(const DatabaseWriteLock &) = delete;
    DatabaseWriteLock &operator=(const DatabaseWriteLock &) = delete;

    bool IsHeld() const;
    // Rolls the lock's transaction back and closes its connection; false when no lock was
    // held or the rollback failed.
    bool Release();

private:
    QString m_connectionName;
    bool m_held = false;
};
