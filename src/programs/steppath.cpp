/*
 * Joins a step's bare page name to the images folder, refusing any name isBareFileName rejects.
 */
#include "steppath.h"

#include "uniquename.h"

#include <QDir>

namespace lumetra::programs {

QString stepPath(const QString& folder, const QString& fileName, QString& error)
{
    if (!graphics::isBareFileName(fileName)) {
        error = QStringLiteral("a step names a file of the images folder, not a path");
        return QString();
    }
    // Folder "/img" and name "a.txt" give "/img/a.txt".
    return QDir(folder).filePath(fileName);
}

} // namespace lumetra::programs
