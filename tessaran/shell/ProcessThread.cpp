/*
 * The constructor fixes the job, run() carries it out on the worker thread, and the getters return
 * what it stored. No lock guards the members, which is why they must not be read while the thread
 * runs.
 */
#include "tessaran/shell/ProcessThread.h"

#include "tessaran/data/DataBaseOperation.h"

namespace tessaran {

ProcessThread::ProcessThread(int enable, int mode, const QString &classKey)
    : m_enable(enable)
    , mode(mode)
    , m_classKey(classKey)
{
}

QStringList ProcessThread::ClassList() const
{
    return m_classList;
}

QList<UserInfo_t> ProcessThread::UserList() const
{
    return m_userList;
}

int ProcessThread::TotalSeconds() const
{
    return m_totalSeconds;
}

void ProcessThread::run()
{
    // Any other value ends the thread with its results still empty.
    if (m_enable != 1)
        return;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    m_totalSeconds = database->GetTotalLoginSeconds();
    database->GetUserClassList(m_classList);
    if (mode == AllUsers)
        database->GetAllUsers(m_userList);
    else if (mode == ClassUsers)
        database->GetClassUsers(m_userList, m_classKey);
}

} // namespace tessaran
