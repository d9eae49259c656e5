#pragma once

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

namespace pondrel {

// Pondrel's connection to the shared database, opened as the default connection with the
// settings of "InitParam/dBConfig.ini".
class ExamDbConnection
{
    Q_DECLARE_TR_FUNCTIONS(pondrel::ExamDbConnection)

public:
    // False, after the warning "数据库连接", when the settings cannot be read, the server
    // or database name is empty, or the database does not open.
    bool Open();
    void Close();

private:
    QSqlDatabase m_db;
};

} // namespace pondrel
