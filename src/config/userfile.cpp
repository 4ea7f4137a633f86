/*
 * Reads a whole user-named file into memory after checking by path that it exists, is a regular
 * file and fits the limit. It then opens the file without blocking and checks again on the open
 * descriptor. A final bounded read catches a file that grew in between. Each failure returns false
 * with a message naming the file.
 */
#include "userfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Opened without waiting and checked again on the open file: a FIFO put in its place since
    // the check above must not hold the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    // close() is called only when the open worked. When fd is below 0, errno from open() is still
    // intact for the message.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        error = fd < 0 ? QStringLiteral("%1 cannot be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))
                       : QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    QFile file;
    // With AutoCloseHandle the QFile owns fd and closes it when the QFile is destroyed.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // Reading one byte more than the limit detects growth since the size check. In that case bytes
    // is left holding limit + 1 bytes when false is returned.
    bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        error = QStringLiteral("%1 is too large (at most %2 bytes)").arg(path).arg(limit);
        return false;
    }
    return true;
}

} // namespace lumetra::config
