#include "communicationsettings.h"

#include "inifile.h"

namespace lumetra::config {

device::ConnectionSettings ReadCommunicationSettings(const IniFile& ini)
{
    device::ConnectionSettings settings;
    settings.UseLan = ini.intValue("Communication", "Type", 0) != 0;
    settings.PortNumber = ini.intValue("Communication", "Com", 1);
    settings.LanAddress = ini.value("Communication", "IpAddress");
    settings.LanPort = ini.intValue("Communication", "Port", 0);
    return settings;
}

} // namespace lumetra::config
