#pragma once

#include <QString>

namespace tessaran {

// One cable: a row of tb_common_device_connection.
struct ConnectionRecord
{
    int id = -1;
    int start_device_id = -1;
    int end_device_id = -1;
    QString start_device_port;
    QString end_device_port;
    int line_type = 0;
};

} // namespace tessaran
