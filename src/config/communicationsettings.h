#pragma once

#include "connectionsettings.h"

#include <QList>
#include <QString>

namespace lumetra::config {

class IniFile;

// A value of the settings file that failed its check, and what is used in its place.
struct ReplacedSetting {
    QString key;         // "Com", in section "Communication"
    QString found;       // the value as the file holds it
    QString why;         // the check's sentence ("\"-1\" is not a serial port: ...")
    QString usedInstead; // "port 1 (/dev/ttyS0)"

    // "[Communication] Com=-1: WHY"
    QString problem() const;
    // The problem and "; used instead: port 1 (/dev/ttyS0)"
    QString text() const;
    bool operator==(const ReplacedSetting&) const = default;
};

// The link as the settings file keeps it, in section "Communication": "Type" (0 serial port, any
// other whole number LAN), "Com", "IpAddress" and "Port", and "Device" for a device path the user
// typed, which is opened as typed (its "Com" is the port number it had, for the sign's other
// tools); "ReplyTiming" (quiet or frame), "LanPacing" (fixed or wire) and "AdapterBuffer" (the
// bytes the LAN adapter holds) time the exchanges, the recommended timing when missing. A missing file or key
// gives serial port 1. The one reading and writing of the section.
//
// Every value passes the checks the Setup dialog and the command line's --serial and --lan apply:
// one that fails is replaced by its default and listed in `replaced`. On the LAN an address or a
// port that is missing or failed is listed too: the link cannot be opened without it.
device::ConnectionSettings readCommunicationSettings(const IniFile& ini,
                                                     QList<ReplacedSetting>* replaced = nullptr);
void writeCommunicationSettings(IniFile& ini, const device::ConnectionSettings& settings);

// The message that lists the values of the settings file at `path` that were replaced.
QString replacedSettingsMessage(const QString& path, const QList<ReplacedSetting>& replaced);

} // namespace lumetra::config
