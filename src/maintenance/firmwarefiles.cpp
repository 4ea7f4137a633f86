/*
 * Finds the newest firmware file of each kind in the driver folder and keeps its name, path and
 * version in the global settings. driverOf maps each kind to its record there.
 */
#include "firmwarefiles.h"

#include "firmwarekind.h"
#include "identity.h"
#include "tglobal.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::maintenance {

namespace {

bool findFor(const QString& folder, FirmwareKind kind, config::TGlobal::TDriver& driver)
{
    QString fileName;
    // Version stays -1 when nothing matches, and the record's old name and path are then left
    // untouched.
    float version = -1;
    if (FindLatestFirmware(folder, QLatin1String(formatOf(kind).searchPattern), fileName, version)) {
        driver.FileName = fileName;
        driver.Path = QDir(folder).filePath(fileName);
    }
    driver.Version = version;
    return version != -1;
}

} // namespace

bool FindLatestFirmware(const QString& folder, const QString& pattern, QString& fileName, float& version)
{
    fileName.clear();
    version = -1;
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    double best = 0;
    for (const QString& name : names) {
        const double found = device::ParseVersion(QFileInfo(name).completeBaseName());
        // The first listed name is always taken, so starting best at 0 never blocks it. Later
        // names replace it only with a strictly higher version, so a tie keeps the earlier name in
        // name order.
        if (fileName.isEmpty() || found > best) {
            fileName = name;
            best = found;
        }
    }
    if (fileName.isEmpty())
        return false;
    version = float(best);
    return true;
}

bool FindFirmwareFiles(config::TGlobal& global)
{
    config::TGlobal::TPercorsi& p = global.Percorsi;
    // Each kind is searched in its own statement, so all three records are updated even when one
    // search fails.
    const bool power = findFor(p.DriverFolder, FirmwareKind::Power, p.Power);
    const bool cpu = findFor(p.DriverFolder, FirmwareKind::Cpu, p.Cpu);
    const bool led = findFor(p.DriverFolder, FirmwareKind::Led, p.Gmx);
    return power && cpu && led;
}

config::TGlobal::TDriver& driverOf(config::TGlobal& global, FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return global.Percorsi.Power;
    case FirmwareKind::Cpu:
        return global.Percorsi.Cpu;
    case FirmwareKind::Led:
        break;
    }
    // Led, and any value outside the three cases, lands on the Gmx record.
    return global.Percorsi.Gmx;
}

const config::TGlobal::TDriver& driverOf(const config::TGlobal& global, FirmwareKind kind)
{
    // The const_cast only serves to pick the record; the result goes back as a const reference and
    // nothing is written.
    return driverOf(const_cast<config::TGlobal&>(global), kind);
}

} // namespace lumetra::maintenance
