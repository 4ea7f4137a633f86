#pragma once

#include "connectionsettings.h"

namespace lumetra::config {

class IniFile;

// The link as the settings file keeps it, in section "Communication": "Type" (0 serial port, any
// other value LAN), "Com", "IpAddress" and "Port". A missing file or key gives serial port 1.
device::ConnectionSettings ReadCommunicationSettings(const IniFile& ini);

} // namespace lumetra::config
