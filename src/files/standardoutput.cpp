/*
 * Writes bytes or text to standard output and reports a failed write as an error message, not as a
 * silent loss.
 */
#include "standardoutput.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace lumetra::files {

bool writeStandardOutput(const QByteArray& bytes, QString& error)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + done, bytes.size() - done);
        // A write cut short by a signal is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes leaves no errno, so it is reported with EIO's reason.
        if (written <= 0) {
            error = QStringLiteral("standard output: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO)));
            return false;
        }
        done += written;
    }
    return true;
}

StandardOutput::StandardOutput()
{
    // Unbuffered, so a failed write is recorded on the file when the stream flushes.
    file_.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    stream_.setDevice(&file_);
}

bool StandardOutput::finish(QString& error)
{
    stream_.flush();
    // A failure can show in the file's error or in the stream's status, so both are checked.
    if (file_.error() == QFileDevice::NoError && stream_.status() == QTextStream::Ok)
        return true;
    error = QStringLiteral("standard output: %1").arg(file_.errorString());
    return false;
}

} // namespace lumetra::files
