/*
 * Finds the frame at the head of a byte stream in either direction and turns frames into log text.
 * decodeFrame picks a frame family from the first byte and hands off to a per-family reader. Each
 * reader returns one of three results: a finished frame with its length, raw bytes, payload and
 * check result; a default frame of kind Incomplete with length 0, meaning the caller should wait
 * for more bytes; or a one-byte Stray. The caller is expected to drop `length` bytes and decode
 * again. describeFrame and its helpers re-read the payload fields of a finished frame to build one
 * readable line.
 */
#include "framedecoder.h"

#include "frames.h"
#include "valuecodec.h"

namespace lumetra::device {

namespace {

using Kind = DecodedFrame::Kind;

// A frame this long without its end is not a frame: its first byte is taken as stray.
constexpr qsizetype LongestFrame = FrameCapacity + 16;

quint8 valueAt(QByteArrayView s, qsizetype i)
{
    return static_cast<quint8>(s[i]);
}

// Length 1 makes the caller skip exactly this byte, so a frame starting one byte later can still
// be found.
DecodedFrame single(Kind kind, QByteArrayView stream)
{
    DecodedFrame f;
    f.kind = kind;
    f.length = 1;
    f.raw = stream.first(1).toByteArray();
    return f;
}

// A default frame means wait. Once more than LongestFrame (FrameCapacity + 16 = 1040) bytes are
// buffered without the frame finishing, the first byte is given up as Stray, so the scan moves on
// instead of waiting forever.
DecodedFrame Incomplete(QByteArrayView stream)
{
    if (stream.size() > LongestFrame)
        return single(Kind::Stray, stream);
    return {};
}

// Frames with a 2-byte length after a 5-byte head and an 8-bit sum at the end.
DecodedFrame lengthFrame(QByteArrayView stream, Kind kind, int payloadStart)
{
    // Seven bytes are needed before the length can be read: the 5-byte head and the 2-byte
    // big-endian length.
    if (stream.size() < 7)
        return Incomplete(stream);
    const qsizetype length = GetBigEndian(stream.sliced(5), 2);
    // Head 5, length field 2, payload, and 1 sum byte. For example, a length of 3 gives a frame of
    // 11 bytes.
    const qsizetype total = 7 + length + 1;
    if (stream.size() < total)
        return Incomplete(stream);
    DecodedFrame f;
    f.kind = kind;
    f.length = total;
    f.raw = stream.first(total).toByteArray();
    f.address = addressOfByte(valueAt(stream, 2));
    // The payload runs from payloadStart up to, but not including, the sum byte. Bank frames start
    // it after the length (7). Sum frames start it at 3, so their payload keeps 'G', the command
    // and the length bytes.
    f.payload = stream.sliced(payloadStart, total - 1 - payloadStart).toByteArray();
    // The 8-bit sum covers every byte before the check byte, the 04 04 head included.
    f.checkOk = AddCheck(stream, total - 1) == valueAt(stream, total - 1);
    return f;
}

// Frames closed by 03 and an XOR of everything from `checkFrom` to the 03.
DecodedFrame etxFrame(QByteArrayView stream, Kind kind, qsizetype payloadStart, qsizetype checkFrom)
{
    // The search for 03 begins at the payload, so an 03 in the head is never taken as the end. It
    // also looks no further than LongestFrame bytes. The first 03 found ends the frame, so the
    // payload can hold no 03 of its own.
    const qsizetype etx = stream.first(qMin(stream.size(), LongestFrame)).indexOf(ETX, payloadStart);
    // The check byte after the 03 must already be present, or the frame is still incomplete.
    if (etx < 0 || etx + 1 >= stream.size())
        return Incomplete(stream);
    DecodedFrame f;
    f.kind = kind;
    f.length = etx + 2;
    f.raw = stream.first(f.length).toByteArray();
    f.payload = stream.sliced(payloadStart, etx - payloadStart).toByteArray();
    f.checkOk = XorCheck(stream, checkFrom, etx - checkFrom + 1) == valueAt(stream, etx + 1);
    return f;
}

// The line byte of a text line does not say which form follows: lines 10..127 are sent as
// 0x37 + line, which reaches into 0x80..0xB6, where the free-length form puts its line byte. The
// free-length lines the program sends are the scrolling rows 128..137 and the scroll stop 144, and
// any byte above 0xB6 can only be free-length; every other byte is taken as the short form.
bool freeLengthLine(quint8 lineByte)
{
    return lineByte > 0x37 + 127 || (lineByte >= 128 && lineByte <= 137) || lineByte == 144;
}

DecodedFrame TextLine(QByteArrayView stream)
{
    // The search for LF starts at byte 1, after the 02, and stays within LongestFrame bytes.
    const qsizetype end = stream.first(qMin(stream.size(), LongestFrame)).indexOf(LF, 1);
    if (end < 0)
        return Incomplete(stream);
    DecodedFrame f;
    f.kind = Kind::TextLine;
    f.length = end + 1;
    f.raw = stream.first(f.length).toByteArray();
    if (end < 3)
        return f;
    const quint8 lineByte = valueAt(stream, 1);
    // Brightness is sent as an ASCII digit, so '5' gives 5.
    f.brightness = valueAt(stream, 2) - '0';
    if (freeLengthLine(lineByte)) {
        f.line = lineByte;
        f.height = valueAt(stream, 3) == '2' ? 2 : 1;
        f.text = stream.sliced(4, qMax<qsizetype>(0, end - 4)).toByteArray();
    } else {
        f.line = lineByte == 0xA0 && end == 11 ? 160 : (lineByte <= '9' ? lineByte - '0' : lineByte - 0x37);
        QByteArrayView body = stream.sliced(3, end - 3);
        // The two bytes A7 'B' at the start of the field mark blinking. They are removed from the
        // text.
        if (body.startsWith(QByteArrayView("\xA7"
                                           "B"))) {
            f.blink = true;
            body = body.sliced(2);
        }
        f.text = body.toByteArray();
    }
    return f;
}

// Byte 3 of a 04 04 frame decides its form: 02 starts an XOR frame, and 'G' starts a length frame
// whose kind depends on the address and the command byte.
DecodedFrame fourFour(QByteArrayView stream)
{
    if (stream.size() < 4)
        return Incomplete(stream);
    const quint8 address = valueAt(stream, 2);
    if (valueAt(stream, 3) == STX) {
        // The XOR check of these frames starts at the address byte (index 2), and the payload
        // starts after the 02 (index 4).
        DecodedFrame f = etxFrame(stream, Kind::XorFrame, 4, 2);
        f.address = addressOfByte(address);
        return f;
    }
    if (valueAt(stream, 3) == 'G') {
        if (stream.size() < 5)
            return Incomplete(stream);
        const quint8 command = valueAt(stream, 4);
        // Only address byte '0' with commands 'A' and 'D' forms bank frames. Their payload starts
        // after the 2-byte length, at index 7.
        if (address == '0' && command == 'A')
            return lengthFrame(stream, Kind::BankRequest, 7);
        if (address == '0' && command == 'D')
            return lengthFrame(stream, Kind::BankDataReply, 7);
        // 'E', 'W' and 'V' form sum frames at any address. Other 'G' commands fall through to
        // Stray.
        if (command == 'E' || command == 'W' || command == 'V')
            return lengthFrame(stream, Kind::SumFrame, 3);
    }
    return single(Kind::Stray, stream);
}

} // namespace

int addressOfByte(quint8 byte)
{
    // Clearing bit 7 turns 0x81 into 1. A plain ASCII digit other than '0', such as '1' (0x31),
    // gives 49.
    return byte == '0' ? -1 : byte & 0x7F;
}

DecodedFrame decodeFrame(QByteArrayView stream)
{
    if (stream.isEmpty())
        return {};
    switch (valueAt(stream, 0)) {
    case EOT:
        if (stream.size() < 2)
            return Incomplete(stream);
        if (valueAt(stream, 1) == EOT)
            return fourFour(stream);
        if (stream.size() < 4)
            return Incomplete(stream);
        // 04 A 02 'D' is a unit's data reply. The data starts at index 5, skipping the byte after
        // 'D'. The check starts at the address byte (index 1). With only 4 bytes, the start is 4
        // and no 03 can be found yet, so the frame comes back Incomplete.
        if (valueAt(stream, 2) == STX && valueAt(stream, 3) == 'D') {
            DecodedFrame f = etxFrame(stream, Kind::DataReply, qMin<qsizetype>(5, stream.size()), 1);
            f.address = addressOfByte(valueAt(stream, 1));
            return f;
        }
        return single(Kind::Stray, stream);
    case STX:
        return TextLine(stream);
    case ACK:
        return single(Kind::Ack, stream);
    case NAK:
        return single(Kind::Nak, stream);
    case device::NothingToSend:
        return single(Kind::NothingToSend, stream);
    default:
        return single(Kind::Stray, stream);
    }
}

QString xorFrameForm(QByteArrayView payload)
{
    // Text-block requests are recognised by their payload prefixes. A payload of just "X" or "X"
    // plus one byte does not count.
    if (payload.startsWith("#W") || payload.startsWith("#?") ||
        (payload.startsWith("X") && payload.size() > 2))
        return QStringLiteral("A");
    // An "S" payload counts as form C only at exactly 273 bytes. Any other length of "S" payload
    // falls to "B".
    if (payload == "R" || payload == "I" || (payload.startsWith("S") && payload.size() == 273))
        return QStringLiteral("C");
    return QStringLiteral("B");
}

QString readableBytes(QByteArrayView bytes)
{
    QString out;
    for (char c : bytes) {
        const auto b = static_cast<quint8>(c);
        // The backslash is escaped as well, so a literal "\x" in the output always means an
        // escaped byte. For example, 0x03 becomes \x03 and '\\' becomes \x5C.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            out.append(QLatin1Char(c));
        else
            out.append(QStringLiteral("\\x") +
                       QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    return out;
}

namespace {

QString addressText(int address)
{
    return address == -1 ? QStringLiteral("all") : QString::number(address);
}

QString check(const DecodedFrame& f)
{
    return f.checkOk ? QStringLiteral("check ok") : QStringLiteral("CHECK WRONG");
}

QString sumFrameText(const DecodedFrame& f)
{
    const QByteArray& p = f.payload;
    if (p.size() < 5)
        return readableBytes(p);
    // The area byte is payload byte 4, the first byte after 'G', the command and the two length
    // bytes. Adding 16 and keeping 8 bits turns 0xF0 into area 0 and 0x01 into area 17.
    const int area = (static_cast<quint8>(p[4]) + 16) & 0xFF;
    QString head = QStringLiteral("%1 area %2").arg(QString::fromLatin1(p.left(2))).arg(area);
    if (p.startsWith("GW") && p.size() >= 8)
        return head +
               QStringLiteral(" offset %1, %2 bytes").arg(GetBigEndian(p.sliced(5), 3)).arg(p.size() - 8);
    if (p.startsWith("GV") && p.size() >= 10)
        return head + QStringLiteral(" size %1, sum 0x%2")
                          .arg(GetBigEndian(p.sliced(5), 3))
                          .arg(GetBigEndian(p.sliced(8), 2), 4, 16, QLatin1Char('0'));
    return head;
}

QString bankRequestText(const DecodedFrame& f)
{
    const QByteArray& p = f.payload;
    if (p.isEmpty())
        return QStringLiteral("empty");
    const char command = p[0];
    // Reads and writes carry the bank (less one) after the command; opens and closes carry a whole
    // bank header, which holds it in its third byte.
    const int bankAt = command == 'S' || command == 'C' ? 3 : 1;
    // The bank is shown one higher than the byte that carries it. A payload too short to hold that
    // byte shows bank 0.
    const int bank = p.size() > bankAt ? static_cast<quint8>(p[bankAt]) + 1 : 0;
    switch (command) {
    case 'S':
    case 'C': {
        // The name is read from up to 126 bytes starting at byte 129 and cut at the first zero
        // byte.
        const QString name = QString::fromLatin1(p.mid(129, 126)).section(QChar(0), 0, 0);
        return QStringLiteral("%1 bank %2, %3 bytes, \"%4\"")
            .arg(command == 'S' ? QStringLiteral("open") : QStringLiteral("close"))
            .arg(bank)
            .arg(GetBigEndian(p.mid(5), 4))
            .arg(name);
    }
    case 'W':
        return QStringLiteral("write bank %1 offset %2, %3 bytes")
            .arg(bank)
            .arg(GetBigEndian(p.mid(2), 3))
            .arg(p.size() - 5);
    case 'R': {
        const quint32 offset = GetBigEndian(p.mid(2), 3);
        const quint32 count = GetBigEndian(p.mid(5), 2);
        // An offset of 0xFFFFFF asks for the bank header instead of data, so the count is not
        // shown.
        if (offset == 0xFFFFFF)
            return QStringLiteral("read header of bank %1").arg(bank);
        return QStringLiteral("read bank %1 offset %2, %3 bytes").arg(bank).arg(offset).arg(count);
    }
    default:
        return readableBytes(p);
    }
}

} // namespace

// Produces one log line per frame kind. Address −1 is shown as "all", and each frame that has a
// check byte ends with the check verdict.
QString describeFrame(const DecodedFrame& f)
{
    switch (f.kind) {
    case Kind::Incomplete:
        return QStringLiteral("incomplete: %1 bytes").arg(f.raw.size());
    case Kind::XorFrame:
        return QStringLiteral("%1 to %2: \"%3\" %4")
            .arg(xorFrameForm(f.payload), addressText(f.address), readableBytes(f.payload), check(f));
    case Kind::SumFrame:
        return QStringLiteral("D to %1: %2 %3").arg(addressText(f.address), sumFrameText(f), check(f));
    case Kind::TextLine:
        return QStringLiteral("text line %1, brightness %2%3: \"%4\"")
            .arg(f.line)
            .arg(f.brightness)
            .arg(f.blink ? QStringLiteral(", blinking") : QString(), readableBytes(f.text));
    case Kind::BankRequest:
        return QStringLiteral("bank request: %1 %2").arg(bankRequestText(f), check(f));
    case Kind::BankDataReply:
        return QStringLiteral("bank data reply: %1 bytes %2").arg(f.payload.size()).arg(check(f));
    case Kind::DataReply:
        return QStringLiteral("data reply from %1: \"%2\" %3")
            .arg(addressText(f.address), readableBytes(f.payload), check(f));
    case Kind::Ack:
        return QStringLiteral("ACK");
    case Kind::Nak:
        return QStringLiteral("NAK (refused)");
    case Kind::NothingToSend:
        return QStringLiteral("nothing to send (0x11)");
    case Kind::Stray:
        return QStringLiteral("stray byte %1").arg(readableBytes(f.raw));
    }
    return {};
}

} // namespace lumetra::device
