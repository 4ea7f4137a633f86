#pragma once

#include "linktiming.h"

#include <QString>

namespace lumetra::device {

class TSA;
class TGLMOD;

// How the PC reaches the installation; both engines always hold the same settings.
struct ConnectionSettings {
    bool UseLan = false;
    int PortNumber = 1;
    QString PortDevice; // a typed device path; when set it wins over PortNumber
    QString LanAddress;
    int LanPort = 0;
    // As the engines start; the settings file and the command line give LinkTiming::recommended()
    // unless told otherwise.
    LinkTiming timing;

    bool operator==(const ConnectionSettings&) const = default;
    // Whether both lead to the same sign by the same way, however they time their exchanges.
    bool reachesSameSign(const ConnectionSettings& other) const;
};

// The serial port the user typed: a port number of SerialPortMap's scheme ("3", "101") or a device
// path ("/dev/ttyAMA0", "/dev/serial/by-id/..."), which is kept as typed. False with a message that
// names the text when it is neither (a number outside the scheme, "COM1", "-1").
bool parseSerialPort(const QString& text, ConnectionSettings& settings, QString& error);
// A TCP port, 1..65535; false with a message that names the text otherwise.
bool parseLanPort(const QString& text, ConnectionSettings& settings, QString& error);
// The sign's LAN address: an IPv4 or IPv6 address or a host name ("sign-3.local"); false with a
// message that names the text otherwise (empty, spaces, control characters, "300.1.2.3").
bool parseLanAddress(const QString& text, ConnectionSettings& settings, QString& error);

// Copies the settings to both engines.
void applyConnection(const ConnectionSettings& settings, TSA& sa, TGLMOD& glmod);
// The settings the display engine holds.
ConnectionSettings connectionOf(const TSA& sa);

// A reply time-out for the link in use: the LAN adds 2000 ms.
int AdjustTimeOut(bool useLan, int ms);

// The message shown when the link cannot be opened.
QString openFailureMessage(bool useLan);
// The same, with the reason the link gives when it knows one ("Check serial port: ... is used by
// another program").
QString openFailureText(bool useLan, const QString& reason);

// The connection panel of the status bar.
QString connectionIndicatorText(const ConnectionSettings& settings, bool lanActive);

} // namespace lumetra::device
