/*
 * Gives device records default construction and destruction; root is not deleted here.
 */
#include "tessaran/model/ZoDeviceRecord.h"

namespace tessaran {

ZoDeviceRecord::ZoDeviceRecord() = default;

ZoDeviceRecord::~ZoDeviceRecord() = default;

} // namespace tessaran
