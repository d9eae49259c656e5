#pragma once

#include <QString>

namespace tessaran {

// Where one stored device stands in the scene.
struct DevicePosition
{
    int id = -1;
    QString serialNumber;
    int x = 0;
    int y = 0;
};

} // namespace tessaran
