#pragma once

#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace lumetra::testing {

// A pseudo-terminal pair made by the test: the program opens the slave by its path like any serial
// device; the test plays the far end on the master.
class PtyPair {
public:
    PtyPair()
    {
        int slave = -1;
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (::openpty(&master_, &slave, name, &raw, nullptr) == 0) {
            path_ = QString::fromLocal8Bit(name);
            // Keep a slave descriptor open so the master does not see a hang-up between opens.
            slave_ = slave;
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPair()
    {
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !path_.isEmpty(); }
    QString slavePath() const { return path_; }
    int master() const { return master_; }
    void closeMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    bool send(const QByteArray& bytes) const
    {
        return ::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    }
    QByteArray receive() const
    {
        QByteArray all;
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            all.append(buffer, n);
        }
        return all;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

} // namespace lumetra::testing
