/*
 * Ties a named QSqlDatabase connection to an object's lifetime: the constructor only records the
 * name, the destructor closes and unregisters it.
 */
#include "common/platform/ThreadConnectionEntry.h"

#include <QSqlDatabase>

ThreadConnectionEntry::ThreadConnectionEntry(const QString &name)
    : m_name(name)
{
}

ThreadConnectionEntry::~ThreadConnectionEntry()
{
    // Passing false avoids opening the connection just to close it; the temporary handle is gone
    // before removeDatabase runs.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QString ThreadConnectionEntry::Name() const
{
    return m_name;
}
