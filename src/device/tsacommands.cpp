// The requests of the display command set, built on the transport of tsa.cpp.

#include "clock.h"
#include "clocktext.h"
#include "frames.h"
#include "progress.h"
#include "tsa.h"
#include "valuecodec.h"

namespace lumetra::device {

namespace {

// Passed as the capacity of the configuration read, so at most 511 data bytes are kept.
constexpr int ConfigurationArea = 512;
constexpr int MemoryBlockSize = 128;
constexpr quint32 BootLoaderBaud = 115200;

} // namespace

// Sorts the reply by its first byte: ACK means acknowledge, EOT means data, anything else is
// Other. None means every attempt failed, and the exchange has already set NoReply.
TSA::ReplyClass TSA::request(Form form)
{
    bool replied = false;
    switch (form) {
    case Form::B:
        replied = Exchange();
        break;
    case Form::A:
        replied = ExchangeBlock();
        break;
    case Form::C:
        replied = ExchangeBinary();
        break;
    }
    if (!replied)
        return ReplyClass::None;
    if (Reply[0] == ACK)
        return ReplyClass::Ack;
    if (Reply[0] == EOT)
        return ReplyClass::Data;
    return ReplyClass::Other;
}

// With setSuccess false, a successful acknowledge leaves ErrorCode as it was; FanTest relies on
// this.
bool TSA::expectAck(Form form, bool setSuccess)
{
    switch (request(form)) {
    case ReplyClass::None:
        return false;
    case ReplyClass::Ack:
        if (setSuccess)
            ErrorCode = NoError;
        return true;
    default:
        ErrorCode = UnexpectedReply;
        return false;
    }
}

bool TSA::expectData(Form form, QByteArray& data, int capacity)
{
    data.clear();
    switch (request(form)) {
    case ReplyClass::None:
        return false;
    case ReplyClass::Data:
        // A data reply whose check fails is as good as a wrong reply: its bytes are not used.
        if (ExtractData(data, capacity))
            return true;
        data.clear();
        ErrorCode = UnexpectedReply;
        return false;
    default:
        ErrorCode = UnexpectedReply;
        return false;
    }
}

bool TSA::WriteClock(const QDateTime& at)
{
    FrameAddress = Address;
    Payload = "OW" + encodeClockText(at);
    DataBlock.clear();
    return expectAck(Form::B, true);
}

QDateTime TSA::ReadClock()
{
    FrameAddress = Address;
    Payload = "OR";
    QByteArray data;
    if (!expectData(Form::B, data))
        return {};
    QDateTime at = DecodeClockText(data);
    // A reply that decodes to an invalid date counts as no reply.
    ErrorCode = at.isValid() ? NoError : NoReply;
    return at;
}

bool TSA::ReadStatus(StatusRecord& status)
{
    FrameAddress = Address;
    Payload = "?";
    QByteArray data;
    if (!expectData(Form::B, data))
        return false;
    status = StatusRecord::fromReplyData(data);
    return true;
}

bool TSA::TestCommand(int kind, int value)
{
    // Kinds 2 and 3 both send T3. The kind is clamped to 0..4, so -1 sends T1 and 9 sends T4.
    static constexpr const char* Letters[] = {"T1", "T2", "T3", "T3", "T4"};
    FrameAddress = Address;
    Payload = Letters[qBound(0, kind, 4)];
    // Only kinds 3 and 4 carry the value. The others send TestFillByte.
    Payload.append(kind >= 3 ? static_cast<char>(highBit(value)) : TestFillByte);
    return expectAck(Form::B, true);
}

bool TSA::FanTest(int value)
{
    // Always addressed to 0. The byte is value + 0x80 kept to 8 bits: 5 gives 0x85 and 200 gives
    // 0x48.
    FrameAddress = 0;
    Payload = "T5";
    Payload.append(static_cast<char>((value + 0x80) & 0xFF));
    return expectAck(Form::B, false);
}

int TSA::ReadSetup()
{
    FrameAddress = Address;
    Payload = "PR";
    QByteArray data;
    // A successful read restores the ErrorCode from before the call; a failed one returns -1 and
    // keeps the error.
    const int saved = ErrorCode;
    if (!expectData(Form::B, data))
        return -1;
    ErrorCode = saved;
    const int first = data.isEmpty() ? 0 : static_cast<quint8>(data[0]);
    // Inverse of the +0x80 coding: byte 0x85 gives 5, byte 0x10 gives 144, and empty data gives
    // 128.
    return (first + 0x80) % 256;
}

bool TSA::WriteSetup(int value)
{
    FrameAddress = Address;
    Payload = "PW";
    // The value byte is padded with seven spaces to a fixed eight bytes after PW.
    Payload.append(static_cast<char>(highBit(value))).append(7, ' ');
    return expectAck(Form::B, true);
}

bool TSA::ReadConfiguration(ConfigurationRecord& record)
{
    FrameAddress = Address;
    Payload = "R";
    DataBlock.clear();
    QByteArray data;
    if (!expectData(Form::C, data, ConfigurationArea))
        return false;
    ErrorCode = NoError;
    record = DecodeConfiguration(data);
    return true;
}

bool TSA::SendConfiguration(const ConfigurationRecord& record)
{
    FrameAddress = Address;
    Payload = "S";
    DataBlock = EncodeConfiguration(record);
    return expectAck(Form::C, true);
}

QString TSA::identifyWith(Form form, int address, const QByteArray& payload)
{
    FrameAddress = address;
    Payload = payload;
    DataBlock.clear();
    QByteArray data;
    if (!expectData(form, data))
        return {};
    ErrorCode = NoError;
    // The identity is text up to the first zero byte.
    return QString::fromLatin1(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0')));
}

QString TSA::Identify()
{
    return identifyWith(Form::C, Address, "I");
}

QString TSA::IdentifyAt(int address)
{
    return identifyWith(Form::A, address, "I");
}

QString TSA::IdentifyModule(int address, int module)
{
    QByteArray payload("X");
    payload.append(static_cast<char>(highBit(module))).append(STX).append('I');
    return identifyWith(Form::A, address, payload);
}

void TSA::holdOrRelease(const QByteArray& payload, int finalPauseMs)
{
    // Broadcast to address 32 eight times, one short try each, with every reply ignored. TimeOut
    // and Retries are restored before the final pause, so HoldAll and ReleaseAll always return
    // true.
    FrameAddress = 32;
    Payload = payload;
    const int savedTimeOut = TimeOut;
    const int savedRetries = Retries;
    TimeOut = 200;
    Retries = 1;
    for (int i = 0; i < 8; ++i)
        Exchange();
    TimeOut = savedTimeOut;
    Retries = savedRetries;
    clock_.sleep(finalPauseMs);
}

bool TSA::HoldAll()
{
    holdOrRelease("H", HoldPauseMs);
    return true;
}

bool TSA::ReleaseAll()
{
    holdOrRelease("H0", ReleasePauseMs);
    return true;
}

bool TSA::BootProbe()
{
    FrameAddress = 17;
    Payload = "#I";
    // The probe runs at BootLoaderBaud. The earlier baud is put back before the reply is judged,
    // even when the probe failed.
    const quint32 savedBaud = Comm != nullptr ? Comm->baud() : Baud;
    if (Comm != nullptr)
        Comm->setBaud(BootLoaderBaud);
    QByteArray data;
    const ReplyClass reply = request(Form::B);
    if (reply == ReplyClass::Data && !ExtractData(data, 128))
        data.clear();
    if (Comm != nullptr)
        Comm->setBaud(savedBaud);
    switch (reply) {
    case ReplyClass::None:
        return false;
    case ReplyClass::Ack:
        return true;
    case ReplyClass::Data:
        // A data reply counts only when its check passed and its first data byte is not zero.
        return !data.isEmpty() && data[0] != '\0';
    case ReplyClass::Other:
        ErrorCode = UnexpectedReply;
        return false;
    }
    return false;
}

bool TSA::EraseMemory()
{
    Payload = QByteArray("GE\x00\x01", 4);
    // The area byte is MemoryArea - 16 kept to 8 bits: area 17 gives 1, area 0 gives 0xF0.
    Payload.append(static_cast<char>((MemoryArea - 16) & 0xFF));
    return ExchangeSum(ACK);
}

bool TSA::WriteMemoryBlock(const QByteArray& stream, qsizetype position, int n)
{
    // The two-byte count n + 4 covers the area byte, the three position bytes and the n data
    // bytes. For example, n 128 at position 256 gives count 0x0084 and position bytes 00 01 00.
    Payload = "GW" + PutBigEndian(static_cast<quint32>(n + 4), 2);
    Payload.append(static_cast<char>((MemoryArea - 16) & 0xFF));
    Payload.append(PutBigEndian(static_cast<quint32>(position), 3));
    Payload.append(stream.mid(position, n));
    return ExchangeSum(ACK);
}

bool TSA::VerifyMemory(const QByteArray& stream)
{
    Payload = QByteArray("GV\x00\x06", 4);
    Payload.append(static_cast<char>((MemoryArea - 16) & 0xFF));
    Payload.append(PutBigEndian(static_cast<quint32>(stream.size()), 3));
    Payload.append(StreamSum16(stream, stream.size()));
    return ExchangeSum(ACK);
}

// Sends an erase, then blocks of 128 bytes with a shorter last one, then a verify, stopping at the
// first failure. For 300 bytes that is writes of 128, 128 and 44, and a progress maximum of
// 300/128 + 3 = 5.
bool TSA::SendMemoryStream(const QByteArray& stream, int area)
{
    FrameAddress = Address;
    MemoryArea = area;
    if (ProgressBar != nullptr) {
        ProgressBar->show();
        ProgressBar->setPosition(0);
        ProgressBar->setMaximum(static_cast<int>(stream.size() / MemoryBlockSize) + 3);
        ProgressBar->advance();
    }
    if (!EraseMemory())
        return false;
    for (qsizetype position = 0; position < stream.size();) {
        if (ProgressBar != nullptr)
            ProgressBar->advance();
        const int n = static_cast<int>(qMin<qsizetype>(MemoryBlockSize, stream.size() - position));
        if (!WriteMemoryBlock(stream, position, n))
            return false;
        position += n;
    }
    if (!VerifyMemory(stream))
        return false;
    if (ProgressBar != nullptr)
        ProgressBar->advance();
    return true;
}

void TSA::SendTimingSample()
{
    // Written raw to the serial port only, bypassing transmit: it is not sent over the LAN, does
    // not update writeFailed_ and waits for no reply.
    static const QByteArray Sample("\x02L0\x09"
                                   "A  1\x09"
                                   "12:11:11.111\x09\x0D\x0A");
    Frame = Sample;
    if (Comm != nullptr)
        Comm->write(Sample);
}

bool TSA::exchangeBootRequest(const BootRequest& request)
{
    Payload = request.payload;
    DataBlock = request.block;
    // The request chooses the frame form: block frame when withBlock is set, plain frame
    // otherwise.
    return request.withBlock ? ExchangeBlock() : Exchange();
}

} // namespace lumetra::device
