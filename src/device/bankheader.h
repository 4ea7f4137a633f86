#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace lumetra::device {

// A bank's directory entry as decoded from its 256-byte header.
struct BankEntry {
    QString Name;
    QDateTime Date; // invalid when the header carries no time
    int BankNumber = 1;
    quint8 FileType = 0xF2;
    quint32 Size = 0;
    int Across = 1;
    int Down = 1;
};

// What goes into a bank header besides the data.
struct BankHeaderFields {
    int Bank = 1; // 1-based
    int ModulesAcross = 1;
    int ModulesDown = 1;
};

inline constexpr int BankHeaderSize = 256;

// File times in headers are packed the DOS way: date in the high 16 bits ((year - 1980) << 9 |
// month << 5 | day), time in the low 16 bits (hour << 11 | minute << 5 | second / 2). Seconds are
// kept to two.
quint32 packFileTime(const QDateTime& at);
// The date-time of a packed file time; invalid when it names no real date or time.
QDateTime unpackFileTime(quint32 packed);

// The file type byte for a file name: 0xF2 for .PRG and .PBF, 0xF8 for .SEQ and .CMD, else 0.
quint8 fileTypeFor(QByteArrayView name);

// The 256-byte header of a file written into a bank.
// Why a name cannot be a bank's name, or empty when it can: the header holds at most 126
// Windows-1252 bytes, and a first byte of 0x80 or above reads back as an erased bank.
QString bankNameProblem(const QString& name);

QByteArray BuildFileHeader(const BankHeaderFields& fields, const std::optional<QByteArray>& stream,
                           quint32 fileTime, QByteArrayView name);
// The directory entry of a header; a shorter header reads as if padded with zero bytes.
BankEntry DecodeFileHeader(QByteArrayView header);

} // namespace lumetra::device
