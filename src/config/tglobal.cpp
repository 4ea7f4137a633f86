/*
 * Derives every path in TGlobal from the data folder given to the constructor. The settings and
 * system INI files sit at the folder's top, and the three firmware images sit in its Driver
 * subfolder, each with the version number set here.
 */
#include "tglobal.h"

#include "datafolder.h"

#include <QDir>

namespace lumetra::config {

namespace {

TGlobal::TDriver driver(const QString& folder, const QString& fileName, float version)
{
    const QString path = QDir(folder).filePath(fileName);
    // Path and LastPath both start at the delivered file.
    return {fileName, path, path, version};
}

} // namespace

TGlobal::TGlobal(const QString& dataFolder)
    : DataFolder(dataFolder), SettingsFile(DataFolder::settingsFile(dataFolder)),
      SystemFile(QDir(dataFolder).filePath(QStringLiteral("System.ini")))
{
    Percorsi.DriverFolder = QDir(dataFolder).filePath(QStringLiteral("Driver"));
    Percorsi.Power = driver(Percorsi.DriverFolder, QStringLiteral("KzPower.s19"), 1.09f);
    Percorsi.Cpu = driver(Percorsi.DriverFolder, QStringLiteral("KzCpu.s19"), 1.14f);
    Percorsi.Gmx = driver(Percorsi.DriverFolder, QStringLiteral("GMX210.s19"), 2.05f);
}

} // namespace lumetra::config
