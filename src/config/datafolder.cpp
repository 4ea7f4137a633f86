#include "datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumetra::config {

QString DataFolder::resolve(const QString& commandLineFolder, const QString& programFolder)
{
    if (!commandLineFolder.isEmpty())
        return QDir(commandLineFolder).absolutePath();
    if (const QString home = qEnvironmentVariable("LUMETRA_HOME"); !home.isEmpty())
        return QDir(home).absolutePath();
    // A portable installation: the settings file already stands beside the programs. Otherwise the
    // programs' folder (a build folder, which a clean build deletes) holds nothing of the user's.
    if (!programFolder.isEmpty() && QFileInfo(settingsFile(programFolder)).isFile())
        return QDir(programFolder).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("lumetra"));
}

QString DataFolder::settingsFile(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("lumetra.ini"));
}

} // namespace lumetra::config
