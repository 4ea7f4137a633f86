/*
 * Builds and decodes the 256-byte header written in front of a file in a bank, including the
 * DOS-packed file time it carries, and checks whether a name can serve as a bank's name.
 * BuildFileHeader writes fixed offsets that DecodeFileHeader reads back: a '0' marker, the file
 * type taken from the name's extension, the zero-based bank, the stream's size and checksum, the
 * packed time, the module counts, a gap filled with 0xFF and the Windows-1252 name at offset 128.
 * A name byte of 0x80 or above at offset 128 marks an erased bank, which is why bankNameProblem
 * refuses such a first character.
 */
#include "bankheader.h"

#include "cp1252.h"
#include "valuecodec.h"

namespace lumetra::device {

namespace {

constexpr int NameOffset = 128;
constexpr int NameLength = 126;

} // namespace

quint32 packFileTime(const QDateTime& at)
{
    // The year field has seven bits, so only 1980..2107 fit; anything else, and an invalid
    // date-time, packs as 0, which DecodeFileHeader reads as "no time".
    if (!at.isValid() || at.date().year() < 1980 || at.date().year() > 2107)
        return 0;
    const QDate d = at.date();
    const QTime t = at.time();
    const quint32 date = static_cast<quint32>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
    // Example: 14:05:09 on 3 March 2011 gives date (31 << 9) | (3 << 5) | 3 = 15971 and time (14
    // << 11) | (5 << 5) | 4 = 28836; the odd second is lost and unpacks as 14:05:08.
    const quint32 time = static_cast<quint32>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    return (date << 16) | time;
}

QDateTime unpackFileTime(quint32 packed)
{
    const quint32 date = packed >> 16;
    const quint32 time = packed & 0xFFFF;
    const QDate d(static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 0x0F),
                  static_cast<int>(date & 0x1F));
    const QTime t(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 0x3F),
                  static_cast<int>((time & 0x1F) * 2));
    // A month of 0 or 13..15, a day of 0 or one past the month's end, or an hour of 24..31 fails
    // here; a packed 0 has month 0, so it always gives an invalid date-time.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

quint8 fileTypeFor(QByteArrayView name)
{
    // The comparison runs on an upper-cased copy, so ".prg" and ".Prg" match as well.
    const QByteArray upper = name.toByteArray().toUpper();
    if (upper.endsWith(".PRG") || upper.endsWith(".PBF"))
        return 0xF2;
    if (upper.endsWith(".SEQ") || upper.endsWith(".CMD"))
        return 0xF8;
    return 0x00;
}

QString bankNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("a bank's name cannot be empty");
    const QByteArray bytes = toCp1252(name);
    // toCp1252 turns each character it cannot hold into '?', so the round trip differs exactly
    // when the name has such a character.
    if (fromCp1252(bytes) != name)
        return QStringLiteral("\"%1\" has characters a bank's name cannot hold (Windows-1252 only)")
            .arg(name);
    if (bytes.size() > NameLength)
        return QStringLiteral("\"%1\" is longer than the %2 characters of a bank's name")
            .arg(name)
            .arg(NameLength);
    // bytes has one byte per character of a non-empty name, so bytes[0] exists; the empty check
    // must stay first.
    if (static_cast<quint8>(bytes[0]) >= 0x80)
        return QStringLiteral("\"%1\" cannot start a bank's name: the bank would read as erased")
            .arg(name.left(1));
    return {};
}

QByteArray BuildFileHeader(const BankHeaderFields& fields, const std::optional<QByteArray>& stream,
                           quint32 fileTime, QByteArrayView name)
{
    QByteArray header(BankHeaderSize, '\0');
    header[0] = '0';
    header[1] = static_cast<char>(fileTypeFor(name));
    header[2] = static_cast<char>((fields.Bank - 1) & 0xFF);
    header[3] = static_cast<char>(0xFF);
    if (stream) {
        // Without a stream the size and checksum bytes stay zero.
        header.replace(4, 4, PutBigEndian(static_cast<quint32>(stream->size()), 4));
        header.replace(12, 4, StreamSum32(*stream));
    }
    header.replace(8, 4, PutBigEndian(fileTime, 4));
    header[16] = digit(fields.ModulesAcross);
    header[17] = digit(fields.ModulesDown);
    header.replace(18, 110, QByteArray(110, static_cast<char>(0xFF)));
    // Longer names are cut to 126 bytes; the last two header bytes always stay zero.
    const QByteArrayView cut = name.first(qMin<qsizetype>(name.size(), NameLength));
    header.replace(NameOffset, cut.size(), cut.toByteArray());
    return header;
}

BankEntry DecodeFileHeader(QByteArrayView wire)
{
    QByteArray header = wire.first(qMin<qsizetype>(wire.size(), BankHeaderSize)).toByteArray();
    header = header.leftJustified(BankHeaderSize, '\0');
    const auto byte = [&](int i) { return static_cast<quint8>(header[i]); };

    BankEntry entry;
    // An erased bank returns the default BankEntry, with an empty name and no date.
    if (byte(NameOffset) >= 0x80)
        return entry; // an erased bank
    entry.BankNumber = (byte(2) & 0x7F) + 1;
    entry.FileType = byte(1);
    entry.Size = GetBigEndian(QByteArrayView(header).sliced(4), 4);
    entry.Across = byte(16) == 0xFF ? -1 : byte(16) - '0';
    entry.Down = byte(17) == 0xFF ? -1 : byte(17) - '0';
    const QByteArray name = header.mid(NameOffset, NameLength);
    // The name ends at its first zero byte, or after all 126 bytes when it has none.
    entry.Name = fromCp1252(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
    const quint32 time = GetBigEndian(QByteArrayView(header).sliced(8), 4);
    // A time is unpacked only for a named entry with a non-zero time; otherwise Date stays
    // invalid.
    if (time > 0 && !entry.Name.isEmpty())
        entry.Date = unpackFileTime(time);
    return entry;
}

} // namespace lumetra::device
