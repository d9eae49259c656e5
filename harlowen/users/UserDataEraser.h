#pragma once

#include <QSqlQuery>
#include <QString>

#include <memory>
#include <vector>

namespace harlowen {

// Deletes users' rows from every work table of an edition other than ZO on the calling
// thread's connection, each deletion prepared once for as many users as it is given.
class UserDataEraser
{
public:
    // The tables of the prefix ("tb_iot" adds the IOT edition's, any other prefix HomeMap);
    // a "tb_zo" prefix erases nothing.
    explicit UserDataEraser(const QString &prefix);

    // Deletes the user's rows (with the user row first when deleteRow is set); false at the
    // first statement that fails.
    bool Erase(const QString &userId, bool deleteRow);

private:
    bool Run(QSqlQuery &query, const QString &userId);

    std::unique_ptr<QSqlQuery> m_userRow;
    std::vector<std::unique_ptr<QSqlQuery>> m_workRows;
    bool m_prepared = true;
};

} // namespace harlowen
