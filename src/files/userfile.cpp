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

QString systemReason(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

bool fail(QString& error, const QString& message)
{
    error = message;
    return false;
}

// Reads from `fd` until its end or one byte past `limit`.
bool readToEnd(int fd, const QString& name, QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(error, QStringLiteral("%1 cannot be read: %2").arg(name, systemReason(errno)));
        if (got == 0)
            break;
        if (bytes.size() + got > limit) {
            bytes.clear();
            return fail(error, QStringLiteral("%1 is too large (at most %2 bytes)").arg(name).arg(limit));
        }
        bytes.append(chunk, got);
    }
    if (empty == Empty::Refused && bytes.isEmpty())
        return fail(error, QStringLiteral("%1 is empty").arg(name));
    return true;
}

// Why what stands at `info` is no file to read or replace, or an empty string.
QString notAFile(const QFileInfo& info, const QString& path)
{
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    return {};
}

// Why `path` is no file to read, looked at before it is opened, or an empty string.
QString notReadable(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("a file name is missing");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(path);
    return notAFile(info, path);
}

// Opens `path` for reading without waiting and checks again on the open file that it is a regular
// one: a FIFO put in its place since it was looked at must not hold the program. The descriptor,
// or -1 with the reason; `size` is the open file's size.
int openRegularFile(const QString& path, QString& error, qint64* size = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(error, QStringLiteral("%1 cannot be read: %2").arg(path, systemReason(errno)));
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        fail(error, QStringLiteral("%1 is not a regular file").arg(path));
        return -1;
    }
    if (size != nullptr)
        *size = opened.st_size;
    return fd;
}

} // namespace

bool readUserFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    if (const QString why = notReadable(path); !why.isEmpty())
        return fail(error, why);
    if (const qint64 size = QFileInfo(path).size(); size > limit)
        return fail(error,
                    QStringLiteral("%1 is too large (%2 bytes; at most %3)").arg(path).arg(size).arg(limit));
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return false;
    const bool read = readToEnd(fd, path, bytes, error, limit, empty);
    ::close(fd);
    return read;
}

bool readUserFilePart(const QString& path, qint64 offset, qint64 length, QByteArray& bytes, QString& error)
{
    bytes.clear();
    if (const QString why = notReadable(path); !why.isEmpty())
        return fail(error, why);
    qint64 size = 0;
    const int fd = openRegularFile(path, error, &size);
    if (fd < 0)
        return false;
    // Never more than the file holds from `offset`, whatever length is asked.
    bytes.resize(qsizetype(qBound<qint64>(0, size - qMax<qint64>(offset, 0), qMax<qint64>(length, 0))));
    qsizetype got = 0;
    bool read = true;
    while (got < bytes.size()) {
        const ssize_t chunk =
            ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(offset + got));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            read = fail(error, QStringLiteral("%1 cannot be read: %2").arg(path, systemReason(errno)));
            break;
        }
        if (chunk == 0)
            break; // cut short since it was looked at
        got += chunk;
    }
    ::close(fd);
    bytes.resize(read ? got : 0);
    return read;
}

bool readStandardInput(QByteArray& bytes, QString& error, qint64 limit, Empty empty)
{
    return readToEnd(STDIN_FILENO, QStringLiteral("standard input"), bytes, error, limit, empty);
}

bool readUserFileOrStandardInput(const QString& path, QByteArray& bytes, QString& error, qint64 limit,
                                 Empty empty)
{
    return path == QLatin1String("-") ? readStandardInput(bytes, error, limit, empty)
                                      : readUserFile(path, bytes, error, limit, empty);
}

bool checkWritableTarget(const QString& path, QString& error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("a file name is missing"));
    const QFileInfo info(path);
    if (!info.exists()) {
        // A dangling link would be followed into a file made wherever it points.
        if (info.isSymLink())
            return fail(error, QStringLiteral("%1 is a link to nothing").arg(path));
    } else if (info.isDir()) {
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    } else if (!info.isFile()) {
        return fail(error,
                    QStringLiteral("%1 is not a regular file (a device, FIFO or socket is never replaced)")
                        .arg(path));
    }
    // The new contents go into a file beside the target first, so its folder must take one.
    const QFileInfo folder(
        QFileInfo(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath()).absolutePath());
    if (!folder.isDir())
        return fail(
            error,
            QStringLiteral("Cannot write %1: the folder %2 does not exist").arg(path, folder.filePath()));
    if (!folder.isWritable())
        return fail(
            error,
            QStringLiteral("Cannot write %1: the folder %2 cannot be written").arg(path, folder.filePath()));
    return true;
}

bool checkNotAnInput(const QString& output, const QStringList& inputs, QString& error)
{
    struct stat out {};
    if (output == QLatin1String("-") || ::stat(QFile::encodeName(output).constData(), &out) != 0)
        return true;
    for (const QString& input : inputs) {
        struct stat in {};
        if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == out.st_dev &&
            in.st_ino == out.st_ino)
            return fail(error, QStringLiteral("%1 is %2 itself: nothing was written").arg(output, input));
    }
    return true;
}

bool writeUserFile(const QString& path, const QByteArray& bytes, QString& error)
{
    if (!checkWritableTarget(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    // Looked at again just before the rename: what was put at the path meanwhile is not replaced.
    if (!checkWritableTarget(path, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool writeUserFileOrStandardOutput(const QString& path, const QByteArray& bytes, QString& error)
{
    return path == QLatin1String("-") ? writeStandardOutput(bytes, error) : writeUserFile(path, bytes, error);
}

bool removeUserFile(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.remove())
        return fail(error, QStringLiteral("%1 cannot be deleted: %2").arg(path, file.errorString()));
    return true;
}

bool renameUserFile(const QString& from, const QString& to, QString& error)
{
    const QFileInfo source(from);
    if (source.isDir() && !source.isSymLink())
        return fail(error, QStringLiteral("%1 is a folder").arg(from));
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return fail(error, QStringLiteral("%1 already exists").arg(to));
    QFile file(from);
    if (!file.rename(to))
        return fail(error, QStringLiteral("%1 cannot be renamed: %2").arg(from, file.errorString()));
    return true;
}

std::unique_ptr<QIODevice> openLogFile(const QString& path, QString& error)
{
    // A log is only ever added to, so a FIFO or a terminal (a character device) may take it; a
    // disk (a block device) or a folder never.
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            return fail(error, QStringLiteral("%1 is a folder").arg(path)), nullptr;
        if (!S_ISREG(target.st_mode) && !S_ISFIFO(target.st_mode) && !S_ISCHR(target.st_mode))
            return fail(error, QStringLiteral("%1 is not a regular file, a FIFO or a terminal").arg(path)),
                   nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: each line is on the disk as it is written, for whoever follows the log.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file->errorString())), nullptr;
    return file;
}

} // namespace lumetra::files
