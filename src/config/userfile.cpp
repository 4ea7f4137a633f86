#include "userfile.h"

#include <QFile>
#include <QFileInfo>

namespace lumetra::config {

bool ReadUserFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    if (info.size() > limit) {
        error = QStringLiteral("%1 is too large (%2 bytes; at most %3)").arg(path).arg(info.size()).arg(limit);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        error = QStringLiteral("%1 is too large (at most %2 bytes)").arg(path).arg(limit);
        return false;
    }
    return true;
}

} // namespace lumetra::config
