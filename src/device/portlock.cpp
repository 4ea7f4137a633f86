/*
 * Names the process that holds a serial device by reading its lock file in each folder in turn.
 * The first line must be the id of a running process. Its name then comes from /proc, else from
 * the lock file's second line, else only the number is given. Each file is read up to a byte
 * limit.
 */
#include "portlock.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace lumetra::device {

namespace {

// A lock file and the process files are a few bytes: the first `limit` are all that is read.
QByteArray readSmallFile(const QString& path, qsizetype limit = 256)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(limit, '\0');
    const ssize_t n = ::read(fd, bytes.data(), static_cast<size_t>(limit));
    ::close(fd);
    // A failed read returns -1, so a failed read and an empty file both give an empty array.
    bytes.resize(n > 0 ? n : 0);
    return bytes;
}

bool isRunning(qint64 pid)
{
    // Signal 0 only checks the process. EPERM means the process exists under another user, so it
    // still counts as running.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The program's name as the system knows it, else the first word of its command line.
QString ProgramName(qint64 pid)
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QByteArray comm = readSmallFile(proc + QStringLiteral("comm")).trimmed();
    if (!comm.isEmpty())
        return QString::fromLocal8Bit(comm);
    const QByteArray command = readSmallFile(proc + QStringLiteral("cmdline"));
    // cmdline separates its arguments with NUL bytes. dirName keeps the last component of the
    // first one, e.g. /usr/bin/minicom gives minicom.
    return QDir(QString::fromLocal8Bit(command.left(command.indexOf('\0')))).dirName();
}

} // namespace

QStringList PortLock::systemFolders()
{
    return {
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

QString PortLock::fileName(const QString& device)
{
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    // Slashes left after the /dev/ prefix become underscores, so the lock stays a single file name
    // in the folder.
    return QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString PortLock::holder(const QString& device, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName(device));
        const QList<QByteArray> lines = readSmallFile(path).split('\n');
        bool number = false;
        const qint64 pid = lines.value(0).trimmed().toLongLong(&number);
        // A missing or non-numeric first line, or a stale lock whose process has ended, moves on
        // to the next folder.
        if (!number || !isRunning(pid))
            continue;
        QString program = ProgramName(pid);
        if (program.isEmpty())
            program = QString::fromLocal8Bit(lines.value(1).trimmed());
        const QString process = program.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                                  : QStringLiteral("process %1 (%2)").arg(pid).arg(program);
        return QStringLiteral("%1, which holds %2").arg(process, path);
    }
    return {};
}

} // namespace lumetra::device
