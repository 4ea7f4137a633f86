/*
 * Maps between fixed port numbers and Linux device paths through the Ranges table, where each
 * range gives a path prefix, its first port number and how many indexes it covers. numberFromPath
 * tries each prefix in turn. portNumber reads names that do not start with '/' through NumDaVet as
 * Windows-style names. A path that matches no prefix is followed to its canonical target and tried
 * once more.
 */
#include "serialportmap.h"

#include <array>
#include <limits>
#include <QFileInfo>

namespace lumetra::device {

namespace {

struct DeviceRange {
    const char* prefix;
    int firstPort;
    int count;
};

constexpr std::array<DeviceRange, 4> Ranges{{
    {"/dev/ttyS", 1, 100},
    {"/dev/ttyUSB", 101, 100},
    {"/dev/ttyACM", 201, 100},
    {"/dev/pts/", 1001, 1000000},
}};

int numberFromPath(const QString& path)
{
    for (const DeviceRange& range : Ranges) {
        const QString prefix = QString::fromLatin1(range.prefix);
        if (!path.startsWith(prefix))
            continue;
        bool ok = false;
        const int index = path.mid(prefix.size()).toInt(&ok);
        // The index is bounded by the range's count, so /dev/ttyS100 yields 0 rather than spilling
        // over into the USB range's 101.
        if (ok && index >= 0 && index < range.count)
            return range.firstPort + index;
    }
    return 0;
}

} // namespace

bool SerialPortMap::isPortNumber(int portNumber)
{
    for (const DeviceRange& range : Ranges) {
        if (portNumber >= range.firstPort && portNumber < range.firstPort + range.count)
            return true;
    }
    return false;
}

QString SerialPortMap::devicePath(int portNumber)
{
    for (const DeviceRange& range : Ranges) {
        if (portNumber >= range.firstPort && portNumber < range.firstPort + range.count)
            return QString::fromLatin1(range.prefix) + QString::number(portNumber - range.firstPort);
    }
    return {};
}

int SerialPortMap::portNumber(const QString& name)
{
    if (!name.startsWith(QLatin1Char('/')))
        return NumDaVet(name);
    if (const int number = numberFromPath(name); number > 0)
        return number;
    // A symbolic link such as a by-id path gets the number of the device it points to; a path that
    // does not exist resolves to an empty string and gives 0.
    const QString target = QFileInfo(name).canonicalFilePath();
    return target.isEmpty() ? 0 : numberFromPath(target);
}

QString SerialPortMap::resolve(const QString& deviceName)
{
    if (deviceName.startsWith(QLatin1Char('/')))
        return deviceName;
    if (const int number = NumDaVet(deviceName); number > 0)
        return devicePath(number);
    return QStringLiteral("/dev/") + deviceName;
}

int NumDaVet(const QString& text)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    while (i < text.size() && !isDigit(text[i]))
        ++i;
    qint64 value = 0;
    bool any = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        any = true;
        // Clamped after each digit so a long run saturates at INT_MAX instead of overflowing;
        // "COM12" gives 1, then 12.
        value = qMin<qint64>(value * 10 + (text[i].unicode() - '0'), std::numeric_limits<int>::max());
    }
    return any ? static_cast<int>(value) : 0;
}

} // namespace lumetra::device
