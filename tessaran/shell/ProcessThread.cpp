#include "tessaran/shell/ProcessThread.h"

#include "tessaran/data/DataBaseOperation.h"

namespace tessaran {

ProcessThread::ProcessThread(int enable, int mode, const QString &classKey)
    : enable(enable)
    , mode(mode)
    , classKey(classKey)
{
}

QStringList ProcessThread::ClassList() const
{
    return classList;
}

QList<UserInfo_t> ProcessThread::UserList() const
{
    return userList;
}

int ProcessThread::TotalSeconds() const
{
    return totalSeconds;
}

void ProcessThread::run()
{
    if (enable != 1)
        return;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    totalSeconds = database->GetTotalLoginSeconds();
    database->GetUserClassList(classList);
    if (mode == AllUsers)
        database->GetAllUsers(userList);
    else if (mode == ClassUsers)
        database->GetClassUsers(userList, classKey);
}

} // namespace tessaran
