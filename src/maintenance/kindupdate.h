#pragma once

#include "devicefwd.h"
#include "firmwarekind.h"

#include <QByteArray>
#include <QString>

namespace lumetra::maintenance {

// What is fixed for writing one kind of unit from the program.
struct UpdateSettings {
    const char* status;  // while it is written: "Updating KzPower ..."
    const char* failure; // when it was not: "Error updating KzPower"
    int timeOut;         // the link's base reply time-out meanwhile, ms (before the LAN's extra)
    int settleMs;        // the units' restart before they are identified again
};

UpdateSettings updateSettingsOf(FirmwareKind kind);

// The silent form the system update uses: the kind's image (FirmwareUpdate::LoadImage) written into
// every unit of the kind with the link set to address 1, the kind's time-out and one try, nothing
// shown but the progress bar; the LED modules woken first when `wake`.
bool updateSilent(device::TSA& sa, device::Clock& clock, FirmwareKind kind, const QByteArray& image,
                  bool wake);

} // namespace lumetra::maintenance
