/*
 * Reads S-record text one line at a time and decodes each non-blank line into an SRecord. next
 * enforces the overall size and the line length, strips trailing blanks, skips empty lines and
 * hands the rest to decode. decode checks the record's form, then its count, then its checksum.
 * The first fault is stored in error_ through fail or failLine, and from then on next only returns
 * Failed. line_ counts every line read, blank ones included, so messages match the text's own line
 * numbers.
 */
#include "srecordreader.h"

#include <QIODevice>

namespace lumetra::maintenance {

namespace {

// Address bytes of each record type; 0 for a type that does not exist (S4, or no digit).
int addressByteCount(char type)
{
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 2;
    case '2':
    case '6':
    case '8':
        return 3;
    case '3':
    case '7':
        return 4;
    default:
        return 0;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A character as a person reads it in a message.
QString shown(char c)
{
    // Printable ASCII other than space is quoted, and anything else, space included, is shown by
    // its code, such as "byte 0x09".
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F)
        return QStringLiteral("\"%1\"").arg(QLatin1Char(c));
    return QStringLiteral("byte %1").arg(SRecordReader::hex(u, 2));
}

bool isBlank(char c)
{
    // A trailing 0x1A byte counts as blank and is trimmed like spaces and line ends.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A';
}

} // namespace

QString SRecordReader::hex(quint32 value, int digits)
{
    // Pads but never cuts: hex(0xAB, 4) gives "0x00AB" and hex(0x12345, 4) gives "0x12345".
    return QStringLiteral("0x") +
           QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

SRecordReader::SRecordReader(QIODevice& text, qint64 maxText) : text_(text), maxText_(maxText) {}

SRecordReader::Step SRecordReader::fail(const QString& problem)
{
    error_ = problem;
    return Step::Failed;
}

SRecordReader::Step SRecordReader::failLine(const QString& problem)
{
    return fail(QStringLiteral("line %1: %2").arg(line_).arg(problem));
}

SRecordReader::Step SRecordReader::next(SRecord& record)
{
    // A reader that has failed stays failed, so callers cannot read past a bad line.
    if (!error_.isEmpty())
        return Step::Failed;
    // Checked once, before the first line, and only on a device that knows its size; a sequential
    // device is held to maxText by read_ below.
    if (line_ == 0 && !text_.isSequential() && text_.size() - text_.pos() > maxText_)
        return fail(QStringLiteral("%1 bytes, more than a firmware file holds (at most %2)")
                        .arg(text_.size() - text_.pos())
                        .arg(maxText_));
    for (;;) {
        if (text_.atEnd())
            return Step::End;
        // At most MaxLine characters and the line end: readLine keeps room for a terminating zero.
        QByteArray line = text_.readLine(MaxLine + 2);
        ++line_;
        read_ += line.size();
        if (read_ > maxText_)
            return fail(QStringLiteral("more than %1 bytes, more than a firmware file holds").arg(maxText_));
        // A read that fills the limit without a newline is too long, but a last line without a
        // newline is accepted when the text ends there.
        if (!line.endsWith('\n') && !text_.atEnd())
            return failLine(
                QStringLiteral("longer than any S-record (more than %1 characters)").arg(MaxLine));
        qsizetype end = line.size();
        // Only trailing blanks are trimmed, so a leading space reaches decode and fails as not
        // "S".
        while (end > 0 && isBlank(line[end - 1]))
            --end;
        line.truncate(end);
        if (line.isEmpty())
            continue;
        if (!decode(line, record))
            return Step::Failed;
        return Step::Record;
    }
}

bool SRecordReader::decode(const QByteArray& line, SRecord& record)
{
    if (line[0] != 'S') {
        failLine(QStringLiteral("%1 where a record begins with \"S\"").arg(shown(line[0])));
        return false;
    }
    if (line.size() < 2) {
        failLine(QStringLiteral("the record type is missing"));
        return false;
    }
    const char type = line[1];
    const int addressBytes = addressByteCount(type);
    if (addressBytes == 0) {
        failLine(QStringLiteral("unknown record type %1").arg(shown(type)));
        return false;
    }
    // digits counts everything after "S" and the type digit, all of which must be hexadecimal.
    const qsizetype digits = line.size() - 2;
    for (qsizetype i = 2; i < line.size(); ++i) {
        if (hexValue(line[i]) < 0) {
            failLine(
                QStringLiteral("%1 at column %2 is not a hexadecimal digit").arg(shown(line[i])).arg(i + 1));
            return false;
        }
    }
    if (digits % 2 != 0) {
        failLine(QStringLiteral("an odd number of hexadecimal digits (%1)").arg(digits));
        return false;
    }
    if (digits == 0) {
        failLine(QStringLiteral("the byte count is missing"));
        return false;
    }
    QByteArray bytes(digits / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(hexValue(line[2 + 2 * i]) * 16 + hexValue(line[3 + 2 * i]));
    const int count = quint8(bytes[0]);
    // Example: "S1030000FC" has the digits "030000FC", giving bytes 03 00 00 FC; the count 3
    // matches the three bytes after it.
    if (count != bytes.size() - 1) {
        failLine(QStringLiteral("the byte count %1 disagrees with the %2 bytes that follow")
                     .arg(count)
                     .arg(bytes.size() - 1));
        return false;
    }
    // An S1 record needs at least 3 bytes: 2 of address and 1 of checksum.
    if (count < addressBytes + 1) {
        failLine(QStringLiteral("%1 bytes, too few for an S%2 record's address and checksum")
                     .arg(count)
                     .arg(QLatin1Char(type)));
        return false;
    }
    quint8 sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        sum = quint8(sum + quint8(bytes[i]));
    const quint8 checksum = quint8(bytes.back());
    // For the example above, the count and address sum to 0x03, so the checksum must be 0xFC.
    const quint8 expected = quint8(0xFF - sum);
    if (checksum != expected) {
        failLine(QStringLiteral("checksum %1 is wrong: the record's bytes need %2")
                     .arg(hex(checksum, 2), hex(expected, 2)));
        return false;
    }
    record.type = type;
    record.address = 0;
    // Address bytes are read most significant first: bytes 12 34 give 0x1234.
    for (int i = 0; i < addressBytes; ++i)
        record.address = (record.address << 8) | quint8(bytes[1 + i]);
    // The data is what lies between the address and the checksum, and it is empty when count is
    // exactly addressBytes + 1.
    record.data = bytes.mid(1 + addressBytes, count - addressBytes - 1);
    return true;
}

} // namespace lumetra::maintenance
