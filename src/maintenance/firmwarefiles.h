#pragma once

#include "firmwarekind.h"
#include "tglobal.h"

#include <QString>

namespace lumetra::maintenance {

// The firmware files of the "Driver" folder.

// Lists the files of `folder` that match `pattern` (letters in either case), in name order, and
// keeps the first whose version (ParseVersion of the name without its extension) is strictly
// greater than every earlier one (a name without a version counts as -1). False, with `fileName`
// empty and `version` -1, when no file matches.
bool FindLatestFirmware(const QString& folder, const QString& pattern, QString& fileName, float& version);

// For each kind, finds the newest file of the firmware folder and keeps its name, path and
// version in the kind's record; a kind without a file keeps its name and path and gets version -1.
// True only when every kind has a file with a version.
bool FindFirmwareFiles(config::TGlobal& global);

// The record of one kind's firmware file.
config::TGlobal::TDriver& driverOf(config::TGlobal& global, FirmwareKind kind);
const config::TGlobal::TDriver& driverOf(const config::TGlobal& global, FirmwareKind kind);

} // namespace lumetra::maintenance
