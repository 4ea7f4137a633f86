#include "steppath.h"

#include <QDir>

namespace lumetra::programs {

bool IsBareFileName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    // A drive ("C:x.bmp") reads from elsewhere on the platform that has drives.
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QChar(0)) &&
           !QDir::isAbsolutePath(fileName) && !(fileName.size() >= 2 && fileName[1] == QLatin1Char(':'));
}

QString StepPath(const QString& folder, const QString& fileName, QString& error)
{
    if (!IsBareFileName(fileName)) {
        error = QStringLiteral("Step %1: a step names a file of the images folder, not a path").arg(fileName);
        return QString();
    }
    return QDir(folder).filePath(fileName);
}

} // namespace lumetra::programs
