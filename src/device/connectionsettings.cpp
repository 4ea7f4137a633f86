/*
 * Turns the connection fields the user types into ConnectionSettings, copies the settings to both
 * engines and builds the time-out, failure and status-bar texts from them. Each parse function
 * writes only its own fields and only on success; on failure it leaves the settings untouched and
 * fills error. reachesSameSign compares everything but the timing.
 */
#include "connectionsettings.h"

#include "serialportmap.h"
#include "tglmod.h"
#include "tsa.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace lumetra::device {

bool parseSerialPort(const QString& text, ConnectionSettings& settings, QString& error)
{
    const QString port = text.trimmed();
    // A leading '/' marks a device path, taken as typed without checking that it exists;
    // PortNumber becomes whatever SerialPortMap gives for that path.
    if (port.startsWith(QLatin1Char('/'))) {
        settings.PortDevice = port;
        settings.PortNumber = SerialPortMap::portNumber(port);
        return true;
    }
    bool number = false;
    const int value = port.toInt(&number);
    if (!number || !SerialPortMap::isPortNumber(value)) {
        error =
            QStringLiteral("\"%1\" is not a serial port: give a port number (1-300, or 1001 and above for a "
                           "pseudo-terminal) or a device path such as /dev/ttyUSB0")
                .arg(port);
        return false;
    }
    // Clearing the path is needed because a set PortDevice wins over PortNumber.
    settings.PortDevice.clear();
    settings.PortNumber = value;
    return true;
}

bool parseLanPort(const QString& text, ConnectionSettings& settings, QString& error)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    // toInt fails on empty or non-numeric text, so "" and "80a" are refused along with 0 and
    // 65536.
    if (!number || value < 1 || value > 65535) {
        error = QStringLiteral("\"%1\" is not a TCP port (1-65535)").arg(text.trimmed());
        return false;
    }
    settings.LanPort = value;
    return true;
}

bool parseLanAddress(const QString& text, ConnectionSettings& settings, QString& error)
{
    const QString address = text.trimmed();
    // A host name: dot-separated labels of letters, digits and inner hyphens, the last not all
    // digits (so that "300.1.2.3" is no name either).
    static const QRegularExpression hostName(
        QStringLiteral("^(?=.{1,253}\\.?$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*"
                       "(?![0-9]+\\.?$)[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.?$"));
    // IP literals are tried first; the expression then accepts names of at most 253 characters, an
    // optional trailing dot and labels of 1..63 characters that start and end with a letter or
    // digit. Empty text fails both and gets its own message.
    if (QHostAddress().setAddress(address) || hostName.match(address).hasMatch()) {
        settings.LanAddress = address;
        return true;
    }
    error = address.isEmpty()
                ? QStringLiteral("the LAN address is empty: give the sign's IP address or host name")
                : QStringLiteral("\"%1\" is not an IP address or a host name").arg(address);
    return false;
}

bool ConnectionSettings::reachesSameSign(const ConnectionSettings& other) const
{
    ConnectionSettings same = other;
    // Copying this side's timing into the copy lets the defaulted == ignore timing alone.
    same.timing = timing;
    return same == *this;
}

void applyConnection(const ConnectionSettings& settings, TSA& sa, TGLMOD& glmod)
{
    // Chained assignments give both engines the same value for every field, which connectionOf
    // relies on when it reads the display engine only.
    sa.timing = glmod.timing = settings.timing;
    sa.UseLan = glmod.UseLan = settings.UseLan;
    sa.PortNumber = glmod.PortNumber = settings.PortNumber;
    sa.PortDevice = glmod.PortDevice = settings.PortDevice;
    sa.LanAddress = glmod.LanAddress = settings.LanAddress;
    sa.LanPort = glmod.LanPort = settings.LanPort;
}

ConnectionSettings connectionOf(const TSA& sa)
{
    // The braces follow ConnectionSettings' member order, so reordering its members must be
    // mirrored here.
    return {sa.UseLan, sa.PortNumber, sa.PortDevice, sa.LanAddress, sa.LanPort, sa.timing};
}

int AdjustTimeOut(bool useLan, int ms)
{
    // Example: 1500 ms on a serial link stays 1500; on the LAN it becomes 3500.
    return useLan ? ms + 2000 : ms;
}

QString openFailureMessage(bool useLan)
{
    return useLan ? QStringLiteral("It's not possible to open connection")
                  : QStringLiteral("Check serial port");
}

QString openFailureText(bool useLan, const QString& reason)
{
    // An empty reason gives the bare message, with no trailing colon.
    return reason.isEmpty() ? openFailureMessage(useLan)
                            : openFailureMessage(useLan) + QStringLiteral(": ") + reason;
}

QString connectionIndicatorText(const ConnectionSettings& settings, bool lanActive)
{
    // A serial link shows "Com 3" for a port number, or "Com " followed by the device path when
    // one is set.
    if (!settings.UseLan)
        return settings.PortDevice.isEmpty() ? QStringLiteral("Com %1").arg(settings.PortNumber)
                                             : QStringLiteral("Com ") + settings.PortDevice;
    // With the port: two signs on one address are told apart.
    return (lanActive ? QStringLiteral("Active LAN  : ") : QStringLiteral("Not Active LAN  : ")) +
           settings.LanAddress + QLatin1Char(':') + QString::number(settings.LanPort);
}

} // namespace lumetra::device
