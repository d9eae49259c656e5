/*
 * Resets a connection record to the zeros a new one starts with.
 */
#include "tessaran/model/ZoConnectionRecord.h"

namespace tessaran {

void ZoConnectionRecord::Clear()
{
    id = 0;
    start_device_id = 0;
    end_device_id = 0;
    line_type = 0;
}

} // namespace tessaran
