#pragma once

#include <QString>
#include <QStringList>

namespace lumetra::device {

// The lock file programs leave for a serial device they hold ("LCK..ttyUSB0" in one of the lock
// folders), read to tell the user who holds a busy port. Qt's serial ports and the UUCP tradition
// (minicom, cu) both write the holder's process id as text on the first line; Qt adds the
// program's name on the second.
class PortLock {
public:
    // The folders lock files are looked for in, in the order Qt's serial port uses them.
    static QStringList systemFolders();
    // "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
    static QString fileName(const QString& device);
    // "process 4242 (minicom), which holds /run/lock/LCK..ttyUSB0"; empty when no lock file of the
    // device names a process that is running.
    static QString holder(const QString& device, const QStringList& folders = systemFolders());
};

} // namespace lumetra::device
