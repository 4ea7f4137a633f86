#pragma once

#include "connectionsettings.h"

namespace lumetra::config {

class IniFile;

// The link as the settings file keeps it, in section "Communication": "Type" (0 serial port, any
// other value LAN), "Com", "IpAddress" and "Port", and "Device" for a device path the user typed,
// which is opened as typed (its "Com" is the port number it had, for the sign's other tools). A
// missing file or key gives serial port 1. The one reading and writing of the section.
device::ConnectionSettings ReadCommunicationSettings(const IniFile& ini);
void WriteCommunicationSettings(IniFile& ini, const device::ConnectionSettings& settings);

} // namespace lumetra::config
