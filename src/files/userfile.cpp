#include "userfile.h"

#include "standardoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra::files {

namespace {

QString SystemReason(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool Fail(QString& error, const QString& message)
{
    error = message;
    return false;
}

// Reads from `fd` until its end or one byte past `limit`.
bool ReadToEnd(int fd, const QString& name, QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(error, QStringLiteral("%1 cannot be read: %2").arg(name, SystemReason(errno)));
        if (got == 0)
            break;
        if (bytes.size() + got > limit) {
            bytes.clear();
            return Fail(error, QStringLiteral("%1 is too large (at most %2 bytes)").arg(name).arg(limit));
        }
        bytes.append(chunk, got);
    }
    if (empty == Empty::Refused && bytes.isEmpty())
        return Fail(error, QStringLiteral("%1 is empty").arg(name));
    return true;
}

// Why what stands at `info` is no file to read or replace, or an empty string.
QString NotAFile(const QFileInfo& info, const QString& path)
{
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    return {};
}

} // namespace

bool ReadUserFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    if (path.isEmpty())
        return Fail(error, QStringLiteral("a file name is missing"));
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(error, QStringLiteral("%1 does not exist").arg(path));
    if (const QString why = NotAFile(info, path); !why.isEmpty())
        return Fail(error, why);
    if (info.size() > limit)
        return Fail(
            error,
            QStringLiteral("%1 is too large (%2 bytes; at most %3)").arg(path).arg(info.size()).arg(limit));
    // Opened without waiting and checked again on the open file: a FIFO put in its place since the
    // check above must not hold the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, QStringLiteral("%1 cannot be read: %2").arg(path, SystemReason(errno)));
    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    const bool read = regular && ReadToEnd(fd, path, bytes, error, limit, empty);
    ::close(fd);
    if (!regular)
        return Fail(error, QStringLiteral("%1 is not a regular file").arg(path));
    return read;
}

bool ReadStandardInput(QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    return ReadToEnd(STDIN_FILENO, QStringLiteral("standard input"), bytes, error, limit, empty);
}

bool ReadUserFileOrStandardInput(const QString& path, QByteArray& bytes, QString& error, qint64 limit,
                                 Empty empty)
{
    return path == QLatin1String("-") ? ReadStandardInput(bytes, error, limit, empty)
                                      : ReadUserFile(path, bytes, error, limit, empty);
}

bool CheckWritableTarget(const QString& path, QString& error)
{
    if (path.isEmpty())
        return Fail(error, QStringLiteral("a file name is missing"));
    const QFileInfo info(path);
    if (!info.exists()) {
        // A dangling link would be followed into a file made wherever it points.
        if (info.isSymLink())
            return Fail(error, QStringLiteral("%1 is a link to nothing").arg(path));
    } else if (info.isDir()) {
        return Fail(error, QStringLiteral("%1 is a folder").arg(path));
    } else if (!info.isFile()) {
        return Fail(error,
                    QStringLiteral("%1 is not a regular file (a device, FIFO or socket is never replaced)")
                        .arg(path));
    }
    // The new contents go into a file beside the target first, so its folder must take one.
    const QFileInfo folder(
        QFileInfo(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath()).absolutePath());
    if (!folder.isDir())
        return Fail(
            error,
            QStringLiteral("Cannot write %1: the folder %2 does not exist").arg(path, folder.filePath()));
    if (!folder.isWritable())
        return Fail(
            error,
            QStringLiteral("Cannot write %1: the folder %2 cannot be written").arg(path, folder.filePath()));
    return true;
}

bool CheckNotAnInput(const QString& output, const QStringList& inputs, QString& error)
{
    struct stat out {};
    if (output == QLatin1String("-") || ::stat(QFile::encodeName(output).constData(), &out) != 0)
        return true;
    for (const QString& input : inputs) {
        struct stat in {};
        if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == out.st_dev &&
            in.st_ino == out.st_ino)
            return Fail(error, QStringLiteral("%1 is %2 itself: nothing was written").arg(output, input));
    }
    return true;
}

bool WriteUserFile(const QString& path, const QByteArray& bytes, QString& error)
{
    if (!CheckWritableTarget(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Looked at again just before the rename: what was put at the path meanwhile is not replaced.
    if (!CheckWritableTarget(path, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return Fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool WriteUserFileOrStandardOutput(const QString& path, const QByteArray& bytes, QString& error)
{
    return path == QLatin1String("-") ? WriteStandardOutput(bytes, error) : WriteUserFile(path, bytes, error);
}

bool RemoveUserFile(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return Fail(error, QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.remove())
        return Fail(error, QStringLiteral("%1 cannot be deleted: %2").arg(path, file.errorString()));
    return true;
}

bool RenameUserFile(const QString& from, const QString& to, QString& error)
{
    const QFileInfo source(from);
    if (source.isDir() && !source.isSymLink())
        return Fail(error, QStringLiteral("%1 is a folder").arg(from));
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return Fail(error, QStringLiteral("%1 already exists").arg(to));
    QFile file(from);
    if (!file.rename(to))
        return Fail(error, QStringLiteral("%1 cannot be renamed: %2").arg(from, file.errorString()));
    return true;
}

std::unique_ptr<QIODevice> OpenLogFile(const QString& path, QString& error)
{
    // A log is only ever added to, so a FIFO or a terminal (a character device) may take it; a
    // disk (a block device) or a folder never.
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            return Fail(error, QStringLiteral("%1 is a folder").arg(path)), nullptr;
        if (!S_ISREG(target.st_mode) && !S_ISFIFO(target.st_mode) && !S_ISCHR(target.st_mode))
            return Fail(error, QStringLiteral("%1 is not a regular file, a FIFO or a terminal").arg(path)),
                   nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: each line is on the disk as it is written, for whoever follows the log.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return Fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file->errorString())), nullptr;
    return file;
}

} // namespace lumetra::files
