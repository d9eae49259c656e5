/*
 * Defines the record's defaulted constructor and destructor out of line.
 */
#include "ZoDeviceRecord.h"

ZoDeviceRecord::ZoDeviceRecord() = default;

ZoDeviceRecord::~ZoDeviceRecord() = default;
