#pragma once

#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserInfo.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>

namespace harlowen {

// Stores new user rows on the calling thread's connection with one insert prepared once, for
// as many users as it is given; the user table's unique index on user_id tells a stored id
// (looked up only when an insert is refused).
class UserInserter
{
public:
    UserInserter();

    // Sets reserve4 to the current time and inserts the row; a duplicate id is refused.
    DataBaseOperation::AddResult Insert(UserInfo_t &user);

private:
    bool Found(const QString &userId);
    // The time text, read from the system clock at most once a second (reading the local
    // time consults the time zone file each time).
    QString Now();

    QElapsedTimer m_sinceNow;
    QString m_now;
    QSqlQuery m_select;
    QSqlQuery m_insert;
    bool m_prepared = false;
};

} // namespace harlowen
