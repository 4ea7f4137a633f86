/*
 * Decides where the program's own files live and checks that a path can serve as that folder.
 * resolve takes the first of four sources that yields a path. settingsFile joins a folder with the
 * INI file name, and resolve also uses that name to recognise a portable installation. check tests
 * what already stands at a path and, as its Missing argument says, accepts, creates or refuses a
 * folder that is absent.
 */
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
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("lumetra"));
}

bool DataFolder::check(const QString& folder, Missing missing, QString& error)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    // A link to nothing fails both isDir and exists, but isSymLink still holds, so it is reported
    // as something in the way rather than as a missing folder.
    if (info.exists() || info.isSymLink()) {
        error = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    switch (missing) {
    case Missing::Allowed:
        return true;
    case Missing::Created:
        // mkpath also makes any missing parent folders along the way.
        if (QDir().mkpath(folder))
            return true;
        error = QStringLiteral("%1 cannot be made").arg(folder);
        return false;
    case Missing::Refused:
        break;
    }
    error = QStringLiteral("%1 does not exist").arg(folder);
    return false;
}

QString DataFolder::settingsFile(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("lumetra.ini"));
}

} // namespace lumetra::config
