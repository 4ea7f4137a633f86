#pragma once

#include <QString>

namespace lumetra::device {

// The one place where the bare port numbers the operator chooses ("Com 3") meet the device paths
// of Linux. The numbering is fixed, so a number in a saved settings file always means the same
// device:
//
//   port 1 ..  100   /dev/ttyS0   .. /dev/ttyS99      on-board UARTs (COM1 is ttyS0)
//   port 101 .. 200  /dev/ttyUSB0 .. /dev/ttyUSB99    USB-serial adapters
//   port 201 .. 300  /dev/ttyACM0 .. /dev/ttyACM99    USB CDC-ACM devices
//   port 1001 ..     /dev/pts/0   ..                  pseudo-terminals (the simulated sign)
//
// Any other device (a /dev/serial/by-id link, a symbolic link made by the simulator) is reached by
// typing its path, which is always accepted as it is.
class SerialPortMap {
public:
    // Whether the number names a port of this scheme.
    static bool isPortNumber(int portNumber);
    // The device path of a port number; empty for a number outside the scheme.
    static QString devicePath(int portNumber);
    // The port number of a device path ("/dev/ttyUSB0" is 101) or of a Windows-style name ("COM3"
    // is 3, "\\.\COM12" is 12); 0 when the name has no number in this scheme.
    static int portNumber(const QString& name);
    // The device to open for a device name: a path stays as it is, a name with a number becomes the
    // path of that port (empty when the number is outside the scheme), any other name is taken
    // from /dev.
    static QString resolve(const QString& deviceName);
};

// The first run of decimal digits in the text as a number; 0 when there is none.
int NumDaVet(const QString& text);

} // namespace lumetra::device
