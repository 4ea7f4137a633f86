/*
 * Wraps a POSIX pseudo-terminal as the simulated serial line. open makes the master, opens the
 * slave in raw mode, optionally points a symbolic link at it, and watches the master with a socket
 * notifier. readAvailable emits received with the bytes the program wrote, and write sends answers
 * back through the master. close undoes open and runs on any failure inside open and on
 * destruction, so a half-made endpoint leaves no descriptors or link behind.
 */
#include "ptyendpoint.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace lumetra::sim {

PtyEndpoint::PtyEndpoint(QObject* parent) : QObject(parent) {}

PtyEndpoint::~PtyEndpoint()
{
    close();
}

bool PtyEndpoint::open(const QString& link, QString* error)
{
    const auto fail = [&](const QString& what) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(errno)));
        close();
        return false;
    };
    // The master is non-blocking, so the read and write loops stop instead of waiting.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail(QStringLiteral("cannot make a pseudo-terminal"));
    slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail(QStringLiteral("cannot open %1").arg(slavePath_));
    termios raw{};
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    if (!link.isEmpty()) {
        // Any file already at the link path is removed first, because QFile::link will not replace
        // an existing file.
        QFile::remove(link);
        if (!QFile::link(slavePath_, link))
            return fail(QStringLiteral("cannot make the link %1").arg(link));
        link_ = link;
    }
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyEndpoint::readAvailable);
    return true;
}

void PtyEndpoint::readAvailable()
{
    QByteArray bytes;
    char buffer[4096];
    // Reads until the non-blocking master has nothing more, so one received signal carries
    // everything that has arrived.
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    if (!bytes.isEmpty())
        emit received(bytes);
}

void PtyEndpoint::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n =
            ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (errno != EINTR)
            break; // the far side is not reading: what does not fit is lost, as on a real line
    }
}

void PtyEndpoint::close()
{
    notifier_.reset();
    if (!link_.isEmpty())
        QFile::remove(link_);
    link_.clear();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // Setting the descriptors back to -1 lets a second close, such as the destructor's after a
    // failed open, leave them alone.
    slave_ = master_ = -1;
}

} // namespace lumetra::sim
