#include "uniquename.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::graphics {

QString UniqueName(const QString& folder, const QString& defaultName)
{
    const QFileInfo name(defaultName);
    const QString base = name.completeBaseName();
    const QString extension = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    const QDir dir(folder);
    for (int n = 1; n <= 9999; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(extension);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
    return {};
}

} // namespace lumetra::graphics
