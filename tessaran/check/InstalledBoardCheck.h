#pragma once

#include "tessaran/data/DevicePortList.h"

#include <QString>

namespace tessaran {

// Prepares a board scan over the installed end points of the main equipment.
void BoardCheckReset();

// Checks one installed end point against the hardware configuration of the record's
// device: a board in the slot, of the installed board type, and for "Uu" ports the port.
// Clears ok and raises an alarm for every failure; never sets ok.
void CheckInstalledBoard(const QString &endPoint, bool &ok, const DevicePortList &record);

} // namespace tessaran
