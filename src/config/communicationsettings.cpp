#include "communicationsettings.h"

#include "inifile.h"

namespace lumetra::config {

device::ConnectionSettings ReadCommunicationSettings(const IniFile& ini)
{
    device::ConnectionSettings settings;
    settings.UseLan = ini.intValue("Communication", "Type", 0) != 0;
    settings.PortNumber = ini.intValue("Communication", "Com", 1);
    settings.PortDevice = ini.value("Communication", "Device");
    settings.LanAddress = ini.value("Communication", "IpAddress");
    settings.LanPort = ini.intValue("Communication", "Port", 0);
    return settings;
}

void WriteCommunicationSettings(IniFile& ini, const device::ConnectionSettings& settings)
{
    ini.setInt("Communication", "Type", settings.UseLan ? 1 : 0);
    ini.setInt("Communication", "Com", settings.PortNumber);
    ini.setValue("Communication", "Device", settings.PortDevice);
    ini.setValue("Communication", "IpAddress", settings.LanAddress);
    ini.setInt("Communication", "Port", settings.LanPort);
}

} // namespace lumetra::config
