/*
 * Reads the Communication section into a device::ConnectionSettings and writes it back, checking
 * each value with the device parsers. A Reader wraps the IniFile and, when a list was passed,
 * records each rejected value with the text found, the reason and what is used instead. Keys are
 * read in a fixed order: Type first, because the address and port rules and the later messages
 * depend on UseLan; then Com and Device, IpAddress, Port and the link timing.
 * replacedSettingsMessage turns the collected list into the text shown to the user.
 */
#include "communicationsettings.h"

#include "inifile.h"
#include "serialportmap.h"

namespace lumetra::config {

namespace {

constexpr const char* Section = "Communication";

// What a serial port of the settings stands for, as the replacement names it.
QString serialPortText(const device::ConnectionSettings& settings)
{
    // A typed device path names itself; otherwise the port number is shown with the path
    // SerialPortMap gives for it.
    if (!settings.PortDevice.isEmpty())
        return settings.PortDevice;
    return QStringLiteral("port %1 (%2)")
        .arg(settings.PortNumber)
        .arg(device::SerialPortMap::devicePath(settings.PortNumber));
}

class Reader {
public:
    Reader(const IniFile& ini, QList<ReplacedSetting>* replaced) : ini_(ini), replaced_(replaced) {}

    bool has(const char* key) const { return ini_.hasKey(Section, key); }
    QString text(const char* key) const { return ini_.value(Section, key); }
    void replace(const char* key, const QString& why, const QString& usedInstead)
    {
        // Without a list nothing is recorded, though callers still use the replacement value. The
        // found value is read again from the file, so it is the key's raw text.
        if (replaced_ != nullptr)
            replaced_->append({QString::fromLatin1(key), text(key), why, usedInstead});
    }

private:
    const IniFile& ini_;
    QList<ReplacedSetting>* replaced_;
};

// A whole number, as the settings file writes them.
bool wholeNumber(const QString& text, int& value)
{
    bool ok = false;
    // Surrounding spaces are allowed, as in " 1 "; on failure QString::toInt sets value to 0.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// "ReplyTiming" (quiet, frame), "LanPacing" (fixed, wire) and "AdapterBuffer" (bytes); a missing key
// keeps the recommended value.
void readLinkTiming(Reader& file, device::LinkTiming& timing)
{
    QString error;
    // Each key is parsed straight into its timing field, which starts from
    // LinkTiming::recommended(); the text named as used instead is that field after the failed
    // parse.
    if (file.has("ReplyTiming") && !device::parseReplyTiming(file.text("ReplyTiming"), timing.replies, error))
        file.replace("ReplyTiming", error, device::replyTimingWord(timing.replies));
    if (file.has("LanPacing") && !device::parseLanPacing(file.text("LanPacing"), timing.lanPacing, error))
        file.replace("LanPacing", error, device::lanPacingWord(timing.lanPacing));
    if (file.has("AdapterBuffer") &&
        !device::parseAdapterBuffer(file.text("AdapterBuffer"), timing.adapterBuffer, error))
        file.replace("AdapterBuffer", error, QString::number(timing.adapterBuffer));
}

} // namespace

QString ReplacedSetting::problem() const
{
    // Key Com found as -1 gives "[Communication] Com=-1: " followed by the reason.
    return QStringLiteral("[%1] %2=%3: %4").arg(QString::fromLatin1(Section), key, found, why);
}

QString ReplacedSetting::text() const
{
    return problem() + QStringLiteral("; used instead: ") + usedInstead;
}

device::ConnectionSettings readCommunicationSettings(const IniFile& ini, QList<ReplacedSetting>* replaced)
{
    Reader file(ini, replaced);
    device::ConnectionSettings settings;
    settings.timing = device::LinkTiming::recommended();
    QString error;

    // A Type that is not a whole number leaves UseLan at its default; any whole number other than
    // 0, such as 2, selects the LAN.
    if (int type = 0; file.has("Type")) {
        if (wholeNumber(file.text("Type"), type))
            settings.UseLan = type != 0;
        else
            file.replace("Type",
                         QStringLiteral("\"%1\" is not a whole number (0 for the serial port, 1 for the LAN)")
                             .arg(file.text("Type").trimmed()),
                         QStringLiteral("0 (the serial port)"));
    }

    // A typed device wins over the port number, which then only follows it.
    device::ConnectionSettings serial = settings;
    QString comError;
    // Com is parsed into the copy so that an accepted typed Device is not overwritten by it; a
    // missing Com counts as valid and keeps the copy's values.
    const bool comOk = !file.has("Com") || device::parseSerialPort(file.text("Com"), serial, comError);
    bool typedDevice = false;
    if (const QString typed = file.text("Device").trimmed(); !typed.isEmpty()) {
        // A Device must start with '/' and also pass parseSerialPort; "COM3" is rejected without
        // being parsed, and the port from Com is used instead.
        typedDevice = typed.startsWith(QLatin1Char('/')) && device::parseSerialPort(typed, settings, error);
        if (!typedDevice)
            file.replace("Device",
                         QStringLiteral("\"%1\" is not a device path (one starts with /)").arg(typed),
                         QStringLiteral("the port of Com, ") + serialPortText(serial));
    }
    // A bad Com is listed only when Com is actually used; under an accepted Device it is dropped
    // without an entry.
    if (!typedDevice) {
        if (!comOk)
            file.replace("Com", comError, serialPortText(serial));
        settings.PortNumber = serial.PortNumber;
        settings.PortDevice = serial.PortDevice;
    }

    const QString noLink = QStringLiteral("the LAN is not connected until Setup gives one");
    // An address is parsed only when it is not blank; a blank one is no fault on the serial port
    // but is listed on the LAN.
    if (const QString address = file.text("IpAddress"); !address.trimmed().isEmpty()) {
        if (!device::parseLanAddress(address, settings, error))
            file.replace("IpAddress", error,
                         settings.UseLan ? QStringLiteral("no address: ") + noLink
                                         : QStringLiteral("no address"));
    } else if (settings.UseLan) {
        file.replace("IpAddress", QStringLiteral("the LAN needs the sign's address"),
                     QStringLiteral("no address: ") + noLink);
    }

    // Port 0 stands for "no port" while the link is the serial port.
    int port = 0;
    // A missing Port is listed only on the LAN.
    if (!file.has("Port")) {
        if (settings.UseLan)
            file.replace("Port", QStringLiteral("the LAN needs the sign's TCP port (1-65535)"),
                         QStringLiteral("no port: ") + noLink);
    } else if (!(wholeNumber(file.text("Port"), port) && port == 0 && !settings.UseLan) &&
               !device::parseLanPort(file.text("Port"), settings, error)) {
        file.replace("Port", error,
                     settings.UseLan ? QStringLiteral("no port: ") + noLink : QStringLiteral("0 (no port)"));
    }
    readLinkTiming(file, settings.timing);
    return settings;
}

void writeCommunicationSettings(IniFile& ini, const device::ConnectionSettings& settings)
{
    // Every key is written each time, Com and Device together, so the file holds both the port
    // number and the typed path, the latter empty when PortDevice is.
    ini.setInt(Section, "Type", settings.UseLan ? 1 : 0);
    ini.setInt(Section, "Com", settings.PortNumber);
    ini.setValue(Section, "Device", settings.PortDevice);
    ini.setValue(Section, "IpAddress", settings.LanAddress);
    ini.setInt(Section, "Port", settings.LanPort);
    ini.setValue(Section, "ReplyTiming", device::replyTimingWord(settings.timing.replies));
    ini.setValue(Section, "LanPacing", device::lanPacingWord(settings.timing.lanPacing));
    ini.setInt(Section, "AdapterBuffer", settings.timing.adapterBuffer);
}

QString replacedSettingsMessage(const QString& path, const QList<ReplacedSetting>& replaced)
{
    QString text =
        QStringLiteral("These connection values of the settings file %1 cannot be used:").arg(path);
    // One line per replaced value, in the order readCommunicationSettings listed them.
    for (const ReplacedSetting& setting : replaced)
        text += QStringLiteral("\n- ") + setting.text();
    text +=
        QStringLiteral("\nSetup changes the connection; the values in use are saved when Lumetra closes.");
    return text;
}

} // namespace lumetra::config
