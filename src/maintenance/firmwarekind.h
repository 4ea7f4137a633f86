#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace lumetra::maintenance {

// The three kinds of unit whose firmware the program replaces.
enum class FirmwareKind { Power, Cpu, Led };

// What is fixed for one kind's firmware files and images.
struct FirmwareFormat {
    FirmwareKind kind;
    const char* family;        // the name its image must contain: "KzPower", "KzCpu", "GMX210"
    const char* searchPattern; // files of the "Driver" folder that hold it
    quint32 startAddress;      // the address image position 0 stands for
    quint32 endAddress;        // no byte of the image lies at or above it
    quint32 firstWritten;      // the first address the update writes
    bool window; // true: converted with SRecordToImageWindow (S1 records, cropped to the window)
};

// The largest image any kind has: 0 .. 0xFFFFF for the power boxes and display CPUs. No conversion
// holds more than this in memory.
inline constexpr qsizetype MaxFirmwareImage = 0xFFFFF;
// The largest S-record text read at all: 18 characters a byte is what one-byte S3 records with
// CR LF take, so this leaves room for any sensible file of the largest image.
inline constexpr qint64 MaxFirmwareText = 24 * qint64(MaxFirmwareImage);

const FirmwareFormat& formatOf(FirmwareKind kind);
// "power", "cpu" or "led".
QString kindName(FirmwareKind kind);
std::optional<FirmwareKind> kindNamed(const QString& name);

} // namespace lumetra::maintenance
