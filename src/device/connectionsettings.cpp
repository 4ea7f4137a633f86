#include "connectionsettings.h"

#include "tglmod.h"
#include "tsa.h"

namespace lumetra::device {

void ApplyConnection(const ConnectionSettings& settings, TSA& sa, TGLMOD& glmod)
{
    sa.UseLan = glmod.UseLan = settings.UseLan;
    sa.PortNumber = glmod.PortNumber = settings.PortNumber;
    sa.PortDevice = glmod.PortDevice = settings.PortDevice;
    sa.LanAddress = glmod.LanAddress = settings.LanAddress;
    sa.LanPort = glmod.LanPort = settings.LanPort;
}

ConnectionSettings ConnectionOf(const TSA& sa)
{
    return {sa.UseLan, sa.PortNumber, sa.PortDevice, sa.LanAddress, sa.LanPort};
}

int AdjustTimeOut(bool useLan, int ms)
{
    return useLan ? ms + 2000 : ms;
}

QString OpenFailureMessage(bool useLan)
{
    return useLan ? QStringLiteral("It's not possible to open connection")
                  : QStringLiteral("Check serial port");
}

QString ConnectionIndicatorText(const ConnectionSettings& settings, bool lanActive)
{
    if (!settings.UseLan)
        return QStringLiteral("Com %1").arg(settings.PortNumber);
    return (lanActive ? QStringLiteral("Active LAN  : ") : QStringLiteral("Not Active LAN  : ")) +
           settings.LanAddress;
}

} // namespace lumetra::device
