#pragma once

#include "firmwarekind.h"

#include <QString>

namespace lumetra::device {
class Clock;
class TSA;
} // namespace lumetra::device

namespace lumetra::maintenance {

class FirmwareUpdate;

// What is fixed for writing one kind of unit from the program.
struct UpdateSettings {
    const char* status;  // while it is written: "Updating KzPower ..."
    const char* failure; // when it was not: "Error updating KzPower"
    int timeOut;         // the link's base reply time-out meanwhile, ms (before the LAN's extra)
    int settleMs;        // the units' restart before they are identified again
};

UpdateSettings UpdateSettingsOf(FirmwareKind kind);

// Writes the kind's firmware file into every unit of the kind (the LED modules woken first when
// `wake`), on a link that is open.
bool RunUpdate(FirmwareUpdate& update, FirmwareKind kind, const QString& path, bool wake);

// The silent form the system update uses: the kind's file written with the link set to address 1,
// the kind's time-out and one try, nothing shown but the progress bar. A path that names no file of
// the kind fails the update. `error` receives why the file was refused.
bool UpdateSilent(device::TSA& sa, device::Clock& clock, FirmwareKind kind, const QString& path, bool wake,
                  QString* error = nullptr);

} // namespace lumetra::maintenance
