#pragma once

#include <QString>

namespace tessaran {

class ParamNode;

// A row of the older device table, and the device handed to the parameter dialog.
// The tree pointer is not owned.
class ZoDeviceRecord
{
public:
    ZoDeviceRecord();
    ~ZoDeviceRecord();

    int id = 0;
    int scene_iden = 0;
    int scene_area = 0;
    int scene_occasian = 0;
    int scene_location = 0;
    int group_iden = 0;
    int device_iden = 0;
    int device_level = 0;
    int device_class = 0;
    int device_item = 0;
    int device_code = 0;
    int device_lay = 0;
    QString device_type;
    QString device_name;
    QString device_SNCode;
    QString paramdata;
    double pos_x = 0.0;
    double pos_y = 0.0;
    ParamNode *root = nullptr;
};

} // namespace tessaran
