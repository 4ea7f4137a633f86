#include "standardoutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumetra::files {

namespace {

bool Failed(QString& error, int number)
{
    error = QStringLiteral("standard output: %1").arg(QString::fromLocal8Bit(std::strerror(number != 0 ? number : EIO)));
    return false;
}

} // namespace

bool WriteStandardOutput(const QByteArray& bytes, QString& error)
{
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) != static_cast<size_t>(bytes.size()))
        return Failed(error, errno);
    return FlushStandardOutput(error);
}

bool FlushStandardOutput(QString& error)
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return Failed(error, errno);
    return true;
}

} // namespace lumetra::files
