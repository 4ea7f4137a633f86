#pragma once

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

    bool operator==(const ConnectionSettings&) const = default;
};

// Copies the settings to both engines.
void ApplyConnection(const ConnectionSettings& settings, TSA& sa, TGLMOD& glmod);
// The settings the display engine holds.
ConnectionSettings ConnectionOf(const TSA& sa);

// A reply time-out for the link in use: the LAN adds 2000 ms.
int AdjustTimeOut(bool useLan, int ms);

// The message shown when the link cannot be opened.
QString OpenFailureMessage(bool useLan);

// The connection panel of the status bar.
QString ConnectionIndicatorText(const ConnectionSettings& settings, bool lanActive);

} // namespace lumetra::device
