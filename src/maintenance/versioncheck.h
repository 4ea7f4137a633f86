#pragma once

#include "configfwd.h"
#include "systemimage.h"

#include <QString>

namespace lumetra::maintenance {

// The version of the newest firmware file of each kind in the driver folder; -1 when no file of
// that kind was found.
struct FileVersions {
    double power = -1; // KzPower
    double cpu = -1;   // KzCpu
    double led = -1;   // GMX
};

// The versions of the firmware files the last search of the driver folder found.
FileVersions fileVersionsOf(const config::TGlobal& global);

// One flag per unit kind and one for all of them together.
struct KindFlags {
    bool all = true;
    bool power = true;
    bool displays = true;
    bool leds = true;
    bool operator==(const KindFlags&) const = default;
};

// A unit is out of date when it answered, a file of its kind was found, and its version is not
// the file's. The driver records keep their versions in single precision, so the two are
// compared in single precision: "V1.20" is up to date with a file of version 1.2f.
bool isOutOfDate(const QString& identity, double fileVersion);
double fileVersionFor(UnitKind kind, const FileVersions& files);

// Which kinds are up to date: a kind is not when one of its units is out of date.
KindFlags CheckFirmwareVersions(const SystemImage& image, const FileVersions& files);

// What the operator is told when not every kind is up to date ("Some units have not been
// updated : Power, Led").
QString notUpdatedMessage(const KindFlags& upToDate);

} // namespace lumetra::maintenance
