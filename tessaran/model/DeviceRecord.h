#pragma once

#include <QString>

namespace tessaran {

class ParamNode;

// One placed device: a row of tb_common_device plus its parameter tree (not owned).
struct DeviceRecord
{
    int id = -1;
    QString device_type;
    QString device_name;
    QString device_SNcode;
    int pos_x = 0;
    int pos_y = 0;
    QString paramdata;
    ParamNode *paramRoot = nullptr;
};

} // namespace tessaran
