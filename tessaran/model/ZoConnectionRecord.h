#pragma once

namespace tessaran {

// A row of the older connection table.
class ZoConnectionRecord
{
public:
    void Clear();

    int id = 0;
    int start_device_id = 0;
    int end_device_id = 0;
    int line_type = 0;
};

} // namespace tessaran
