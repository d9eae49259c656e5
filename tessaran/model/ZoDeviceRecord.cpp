#include "model/ZoDeviceRecord.h"

ZoDeviceRecord::ZoDeviceRecord() = default;

ZoDeviceRecord::~ZoDeviceRecord() = default;
