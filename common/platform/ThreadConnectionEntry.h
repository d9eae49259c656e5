#ifndef THREADCONNECTIONENTRY_H
#define THREADCONNECTIONENTRY_H

#include <QString>

// A worker thread's own database connection (kept in a QThreadStorage of that thread):
// closed and removed from Qt's registry when the thread ends.
class ThreadConnectionEntry
{
public:
    explicit ThreadConnectionEntry(const QString &name);
    ~ThreadConnectionEntry();

    ThreadConnectionEntry(const ThreadConnectionEntry &) = delete;
    ThreadConnectionEntry &operator=(const ThreadConnectionEntry &) = delete;

    QString Name() const;

private:
    QString m_name;
};

#endif
