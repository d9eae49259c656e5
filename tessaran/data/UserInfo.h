#pragma once

#include <QString>

namespace tessaran {

// One row of tb_common_user as Tessaran reads it.
struct UserInfo_t
{
    int user_type = 0;
    bool user_online = false;
    int reserve1 = 0;
    int reserve2 = 0;
    QString user_id;
    QString user_name;
    QString user_password;
    QString user_projectid;
    QString user_class;
    QString reserve3;
    QString reserve4;
};

} // namespace tessaran
