#pragma once

#include <QString>

namespace tessaran {

// One entry of the program-wide alarm list.
struct AlarmRecord
{
    int index = 0;
    int level = 0;
    int deviceAId = 0;
    int deviceBId = 0;
    QString deviceAName;
    QString deviceBName;
    QString text;
    QString time;
};

} // namespace tessaran
