/*
 * Names files for a folder and checks names typed or read from files. uniqueName numbers a default
 * name until it finds one not on disk, isBareFileName accepts only a plain name with no folder or
 * drive part, and noFileNameMessage words the refusal of any other.
 */
#include "uniquename.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::graphics {

QString uniqueName(const QString& folder, const QString& defaultName)
{
    const QFileInfo name(defaultName);
    const QString base = name.completeBaseName();
    // The dot is added only when there is a suffix, so "pic.bmp" gives "pic_1.bmp" and "pic" gives
    // "pic_1".
    const QString extension = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    const QDir dir(folder);
    for (int n = 1; n <= 9999; ++n) {
        QString candidate = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(extension);
        // Each candidate is tested as a path inside the folder, but only the bare name is
        // returned.
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
    return {};
}

bool isBareFileName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    // A drive ("C:x.bmp") reads from elsewhere on the platform that has drives.
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) &&
           !fileName.contains(QChar(0)) && !QDir::isAbsolutePath(fileName) &&
           !(fileName.size() >= 2 && fileName[1] == QLatin1Char(':'));
}

QString noFileNameMessage(const QString& typed)
{
    return QStringLiteral("Choose another name\r\n\"%1\" is no file name: a name without a folder is needed.")
        .arg(typed);
}

} // namespace lumetra::graphics
