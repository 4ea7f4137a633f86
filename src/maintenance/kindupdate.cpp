#include "kindupdate.h"

#include "connectionsettings.h"
#include "firmwareupdate.h"
#include "tsa.h"

namespace lumetra::maintenance {

UpdateSettings UpdateSettingsOf(FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power: return {"Updating KzPower ...", "Error updating KzPower", 2000, 3000};
    case FirmwareKind::Cpu: return {"Updating display ...", "Error updating cpu", 3000, 0};
    case FirmwareKind::Led: break;
    }
    return {"Updating led ...", "Error updating cpu", 2000, 8000};
}

bool RunUpdate(FirmwareUpdate& update, FirmwareKind kind, const QString& path, bool wake)
{
    if (kind == FirmwareKind::Led)
        return update.FirmwareUpdateLed(path, wake);
    return update.FirmwareUpdateBoard(path, kind == FirmwareKind::Power);
}

bool UpdateSilent(device::TSA& sa, device::Clock& clock, FirmwareKind kind, const QString& path, bool wake, QString* error)
{
    sa.Address = 1;
    sa.TimeOut = device::AdjustTimeOut(sa.UseLan, UpdateSettingsOf(kind).timeOut);
    sa.Retries = 1;
    FirmwareUpdate update(sa, clock);
    const bool done = RunUpdate(update, kind, path, wake);
    if (error != nullptr)
        *error = update.error();
    return done;
}

} // namespace lumetra::maintenance
