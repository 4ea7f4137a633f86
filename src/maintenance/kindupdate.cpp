/*
 * Holds, for each firmware kind, its fixed status text, failure text, base time-out and settle
 * time, with LED modules as the case after the switch. The silent write sets the engine's address,
 * adjusted time-out and retries before it hands the image to FirmwareUpdate.
 */
#include "kindupdate.h"

#include "connectionsettings.h"
#include "firmwareupdate.h"
#include "tsa.h"

namespace lumetra::maintenance {

UpdateSettings updateSettingsOf(FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return {"Updating KzPower ...", "Error updating KzPower", 2000, 3000};
    // The boards and the modules share their word; the kind after it tells which failed.
    case FirmwareKind::Cpu:
        return {"Updating display ...", "Error updating cpu (displays)", 3000, 0};
    case FirmwareKind::Led:
        break;
    }
    return {"Updating led ...", "Error updating cpu (LED modules)", 2000, 8000};
}

bool updateSilent(device::TSA& sa, device::Clock& clock, FirmwareKind kind, const QByteArray& image,
                  bool wake)
{
    sa.Address = 1;
    // The kind's base time-out is adjusted for whether the link uses LAN.
    sa.TimeOut = device::AdjustTimeOut(sa.UseLan, updateSettingsOf(kind).timeOut);
    sa.Retries = 1;
    FirmwareUpdate update(sa, clock);
    if (kind == FirmwareKind::Led)
        return update.updateLedImage(image, wake);
    // The flag is true only for power boxes.
    return update.updateBoardImage(image, kind == FirmwareKind::Power);
}

} // namespace lumetra::maintenance
