/*
 * Builds the byte frames of the display and memory-bank protocols and measures and unpacks the
 * replies. Every builder clips its inputs to the engines' buffer capacities before appending them.
 * The XOR frames A, B and C share one head builder and one closer. Frame D, the bank frames and
 * bank replies end in an 8-bit additive sum instead. wholeDisplayReply and wholeBankReply tell a
 * reader how many received bytes make one complete, verified reply, reusing ExtractData and
 * unpackBankReply to verify.
 */
#include "frames.h"

#include "valuecodec.h"

namespace lumetra::device {

namespace {

QByteArray xorFrameStart(int frameAddress)
{
    QByteArray frame;
    frame.reserve(FrameCapacity);
    frame.append(EOT).append(EOT).append(static_cast<char>(frameAddressByte(frameAddress))).append(STX);
    return frame;
}

// Closes an XOR frame: 03, then the XOR of everything from the address byte on.
QByteArray& closeXorFrame(QByteArray& frame)
{
    frame.append(ETX);
    // The XOR runs from the address byte (index 2) through the 03 just appended, leaving out the
    // leading 04 04.
    frame.append(static_cast<char>(XorCheck(frame, 2, frame.size() - 2)));
    return frame;
}

QByteArray eightCharacterField(QByteArrayView text)
{
    // The text is cut to 8 characters and padded with spaces, so "HI" is sent as "HI" followed by
    // six blanks.
    QByteArray field = text.first(qMin<qsizetype>(text.size(), 8)).toByteArray();
    return field.leftJustified(8, ' ');
}

QByteArray textLineLayout(QByteArrayView text, int lineNumber, bool blink, int brightness, int height,
                          bool shortForm)
{
    QByteArray frame;
    frame.append(STX);
    if (shortForm) {
        if (lineNumber == 160)
            frame.append(static_cast<char>(0xA0));
        else if (lineNumber < 10)
            frame.append(digit(lineNumber));
        else
            frame.append(static_cast<char>(0x37 + lineNumber));
        frame.append(digit(brightness));
        if (blink)
            frame.append(static_cast<char>(0xA7)).append('B');
        frame.append(eightCharacterField(text));
    } else {
        // The free-length form sends only the low 8 bits of the line number, so 300 is sent as 44.
        frame.append(static_cast<char>(lineNumber & 0xFF));
        frame.append(digit(brightness));
        frame.append(digit(height));
        // The whole text, as far as the transmit buffer holds it.
        frame.append(text.first(qMin<qsizetype>(text.size(), FrameCapacity - 5)));
    }
    frame.append(LF);
    return frame;
}

} // namespace

QByteArray frameB(int frameAddress, QByteArrayView payload)
{
    QByteArray frame = xorFrameStart(frameAddress);
    frame.append(payload.first(qMin<qsizetype>(payload.size(), PayloadCapacity)));
    return closeXorFrame(frame);
}

QByteArray frameA(int frameAddress, QByteArrayView payload, QByteArrayView dataBlock)
{
    QByteArray frame = xorFrameStart(frameAddress);
    frame.append(payload.first(qMin<qsizetype>(payload.size(), PayloadCapacity)));
    const qsizetype length = qMin<qsizetype>(dataBlock.size(), DataBlockCapacity);
    bool ended = false;
    // Once a zero byte is seen, every later byte is sent as zero, but the block keeps its length.
    // For example, "AB\0CD" goes out as A, B, 0, 0, 0.
    for (qsizetype i = 0; i < length; ++i) {
        ended = ended || dataBlock[i] == '\0';
        frame.append(ended ? '\0' : dataBlock[i]);
    }
    return closeXorFrame(frame);
}

QByteArray frameC(int frameAddress, char command, QByteArrayView dataBlock)
{
    QByteArray frame = xorFrameStart(frameAddress);
    frame.append(command);
    frame.append(dataBlock.first(qMin<qsizetype>(dataBlock.size(), DataBlockCapacity)));
    return closeXorFrame(frame);
}

QByteArray frameD(int frameAddress, QByteArrayView payload)
{
    QByteArray frame;
    frame.append(EOT).append(EOT).append(static_cast<char>(frameAddressByte(frameAddress)));
    frame.append(payload.first(qMin<qsizetype>(payload.size(), PayloadCapacity)));
    // The sum covers every byte before it, the two 04 bytes included.
    frame.append(static_cast<char>(AddCheck(frame, frame.size())));
    return frame;
}

QByteArray textLineFrame(QByteArrayView text, int lineNumber, bool blink, int brightness, int height)
{
    const bool shortForm = lineNumber < 128 || lineNumber == 160;
    return textLineLayout(text, lineNumber, blink && lineNumber != 160, brightness, height, shortForm);
}

QByteArray BuildTextLine(QByteArrayView text, bool blink, int brightness, int height, int lineNumber)
{
    return textLineLayout(text, lineNumber, blink, brightness, height, lineNumber < 128);
}

bool ExtractData(QByteArrayView reply, QByteArray& data, int capacity)
{
    data.clear();
    const qsizetype size = qMin<qsizetype>(reply.size(), ReplyCapacity);
    // Indexes past the last kept byte read as 0, so the scan below never reads outside the reply.
    // At most ReplyCapacity bytes are looked at.
    const auto at = [&](qsizetype i) { return i < size ? static_cast<quint8>(reply[i]) : quint8{0}; };
    // One byte of the caller's capacity is kept back. A capacity of 0 or 1 leaves room for no
    // data, though the check is still made.
    const qsizetype room = qMax(0, capacity - 1);

    qsizetype start = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < qMin<qsizetype>(size, 1000); ++i) {
        // Each 02 'D' found before the first 03 restarts the data. Its start is the byte before
        // the 02, the address byte, so a reply needs at least one byte before its 02. Data begins
        // after 'D' and the byte that follows it.
        if (at(i) == STX && at(i + 1) == 'D') {
            start = i - 1;
            data.clear();
            for (qsizetype j = i + 3; j < 1022 && j < size && at(j) != ETX; ++j) {
                if (data.size() < room)
                    data.append(static_cast<char>(at(j)));
            }
        }
        // The first 03 ends the scan. A 02 'D' after it is never seen, and if the last 02 'D' lies
        // after no 03, the reply fails.
        if (at(i) == ETX) {
            end = i;
            break;
        }
    }
    if (start < 0 || end < 0 || start > end)
        return false;
    // The XOR runs from the address byte through the 03 and is compared with the byte after the
    // 03, which reads as 0 if it is missing.
    return XorCheck(reply, start, end - start + 1) == at(end + 1);
}

qsizetype wholeDisplayReply(QByteArrayView received)
{
    if (received.isEmpty())
        return 0;
    if (received[0] == ACK)
        return 1;
    // A data reply ends with the check byte after its first end byte, which may itself be 03.
    const qsizetype end = received[0] == EOT ? received.indexOf(ETX) : -1;
    if (end < 0 || end + 1 >= received.size())
        return 0;
    QByteArray data;
    // Only the bytes through the check byte are verified. A reply whose check fails gives 0, just
    // as a partial one does.
    return ExtractData(received.first(end + 2), data, ReplyCapacity) ? end + 2 : 0;
}

QByteArray DataReply(int unitAddress, QByteArrayView data)
{
    QByteArray reply;
    reply.append(EOT)
        .append(static_cast<char>(frameAddressByte(unitAddress)))
        .append(STX)
        .append('D')
        .append(' ');
    reply.append(data);
    reply.append(ETX);
    // The XOR starts at the address byte (index 1), matching what ExtractData checks on receipt.
    reply.append(static_cast<char>(XorCheck(reply, 1, reply.size() - 1)));
    return reply;
}

QByteArray bankFrame(QByteArrayView payload)
{
    // At most BankPayloadCapacity (512) bytes are sent, and the 2-byte length counts only what is
    // sent.
    const QByteArrayView body = payload.first(qMin<qsizetype>(payload.size(), BankPayloadCapacity));
    QByteArray frame;
    frame.append(EOT).append(EOT).append('0').append('G').append('A');
    frame.append(PutBigEndian(static_cast<quint32>(body.size()), 2));
    frame.append(body);
    frame.append(static_cast<char>(AddCheck(frame, frame.size())));
    return frame;
}

QByteArray bankReplyHeader()
{
    return QByteArray("\x04\x04\x30GD", 5);
}

QByteArray BankDataReply(QByteArrayView data)
{
    QByteArray reply = bankReplyHeader();
    reply.append(PutBigEndian(static_cast<quint32>(data.size()), 2));
    reply.append(data);
    reply.append(static_cast<char>(AddCheck(reply, reply.size())));
    return reply;
}

qsizetype wholeBankReply(QByteArrayView received)
{
    if (received.isEmpty())
        return 0;
    // Acknowledge, refusal and nothing-to-send are each one-byte replies.
    if (received[0] == ACK || received[0] == NAK || received[0] == NothingToSend)
        return 1;
    const QByteArray header = bankReplyHeader();
    if (!received.startsWith(header) || received.size() < header.size() + 2)
        return 0;
    const auto length = static_cast<qsizetype>(GetBigEndian(received.sliced(header.size()), 2));
    // Header 5, length field 2, data, and sum 1: a length of 4 makes a 12-byte reply.
    const qsizetype whole = header.size() + 2 + length + 1;
    QByteArray data;
    // A reply that is too short and one whose sum or length fails both give 0, so the caller keeps
    // reading in either case.
    return received.size() >= whole && unpackBankReply(received.first(whole), header, data) ? whole : 0;
}

bool unpackBankReply(QByteArrayView reply, QByteArrayView header, QByteArray& data)
{
    data.clear();
    const qsizetype headerSize = header.size();
    // The reply must start with the header: stray bytes before it make the reply unusable.
    if (headerSize == 0 || !reply.startsWith(header) || reply.size() < headerSize + 2)
        return false;
    const auto length = static_cast<qsizetype>(GetBigEndian(reply.sliced(headerSize), 2));
    const qsizetype checkAt = headerSize + 2 + length;
    // The length must be 1..BankDataCapacity (256), and the sum byte it points to must be inside
    // the reply.
    if (length < 1 || length > BankDataCapacity || checkAt >= reply.size())
        return false;
    // The sum covers the header, the length and the data.
    if (AddCheck(reply, checkAt) != static_cast<quint8>(reply[checkAt]))
        return false;
    data = reply.sliced(headerSize + 2, length).toByteArray();
    return true;
}

} // namespace lumetra::device
