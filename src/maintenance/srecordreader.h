#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace lumetra::maintenance {

// One Motorola S-record: its type digit, its address and its data bytes (count and checksum
// already checked and taken off).
struct SRecord {
    char type = '0';
    quint32 address = 0;
    QByteArray data;

    bool isData() const { return type == '1' || type == '2' || type == '3'; }
};

// Reads an S-record text line by line and checks every line strictly: "S", a known type digit, an
// even number of hexadecimal digits, a byte count that matches the bytes that follow, room for the
// address and the checksum, and the checksum (the 8-bit sum of count, address, data and checksum
// is 0xFF). Blank lines are allowed. The first fault ends the reading with a message that gives
// the line number. No line longer than an S-record can be is read whole, nor a text longer than
// `maxText`.
class SRecordReader {
public:
    enum class Step { Record, End, Failed };

    SRecordReader(QIODevice& text, qint64 maxText);

    Step next(SRecord& record);
    // The number of the line last read (1 for the first).
    int lineNumber() const { return line_; }
    // Why the reading failed: "line N: ..." for a faulty line, a plain phrase for the whole text.
    QString error() const { return error_; }

    // A number as the messages show it: "0x" and at least `digits` upper-case hexadecimal digits.
    static QString hex(quint32 value, int digits);

    // The longest line read: type, count, 255 bytes and some blanks at the end.
    static constexpr qint64 MaxLine = 2 + 2 * 256 + 64;

private:
    Step fail(const QString& problem);
    Step failLine(const QString& problem);
    bool decode(const QByteArray& line, SRecord& record);

    QIODevice& text_;
    qint64 maxText_;
    qint64 read_ = 0;
    int line_ = 0;
    QString error_;
};

} // namespace lumetra::maintenance
