/*
 * Moves files to and from one memory bank of the display over the serial or LAN link that UseLan
 * selects. Each request is put into Payload, framed and written by SendFrame after the link is
 * settled, and answered through ReceiveReply into the fixed-size Reply buffer, where ReplyCount
 * marks the valid bytes. Exchange and exchangeUntil add retries on top. SendFile runs OpenFile,
 * then WriteBlock for each block, then CloseFile, and falls back to reading the bank header back.
 * ReceiveFile and ReadProgramList read headers and blocks with RequestHeader and ReadBlock.
 * ErrorCode keeps the reason for the last failure.
 */
#include "tglmod.h"

#include "cp1252.h"

#include "clock.h"
#include "frames.h"
#include "lanpacing.h"
#include "linkoperations.h"
#include "progress.h"
#include "valuecodec.h"

namespace lumetra::device {

namespace {

// How long OpenFile keeps asking for the display's decision after its first reply.
constexpr int OpenDecisionMs = 15000;
// ReadProgramList gives up once this many banks have not answered.
constexpr int ListFailureLimit = 5;
// The memory banks are always reached at 9600 baud.
constexpr quint32 LineBaud = 9600;

} // namespace

// Reply starts as ReplyCapacity zero bytes because the receiver writes into it from byte 0 and
// leaves the rest as it is.
TGLMOD::TGLMOD(Clock& clock, SerialLink* serial, LanLink* lan)
    : Comm(serial), Socket(lan), Reply(ReplyCapacity, '\0'), ReplyHeader(bankReplyHeader()), clock_(clock),
      receiver_(clock, wholeBankReply)
{
}

Link* TGLMOD::activeLink() const
{
    return chooseLink(UseLan, Comm, Socket);
}

QString TGLMOD::linkFailure() const
{
    return linkFailureOf(activeLink());
}

int TGLMOD::OpenLink()
{
    if (UseLan) {
        // Over the LAN, input left from before is drained once connected, so a stale byte is not
        // taken for the first reply.
        if (Socket == nullptr || !connectLan(*Socket, clock_, LanAddress, LanPort)) {
            ErrorCode = CannotOpen;
            return 1;
        }
        DrainInput();
        return 0;
    }
    if (Comm == nullptr) {
        ErrorCode = CannotOpen;
        return 1;
    }
    // Closed first so the baud rate, line format and device set next apply to a fresh open.
    Comm->close();
    Comm->setBaud(LineBaud);
    Comm->setLineFormat(8, 0, 0);
    Comm->setDeviceName(serialDeviceName(PortNumber, PortDevice));
    if (Comm->open() != 0) {
        ErrorCode = CannotOpen;
        return 1;
    }
    return 0;
}

void TGLMOD::CloseLink()
{
    if (Comm != nullptr)
        Comm->close();
}

void TGLMOD::SendFrame()
{
    Frame = bankFrame(Payload);
    Link* link = activeLink();
    // Settling comes before the write: bytes trailing the previous reply are drained here so they
    // cannot be read as the answer to this frame.
    receiver_.settle(link, UseLan);
    // Paced writing is used only over the LAN with PacedByWire timing; otherwise the frame goes
    // out in one write, followed over the LAN by a LanPause wait.
    const bool paced = UseLan && Socket != nullptr && timing.lanPacing == LanPacing::PacedByWire;
    // A write that fails (an adapter pulled out) ends the exchange at once: no reply can come.
    writeFailed_ =
        link == nullptr || !(paced ? writePacedByWire(*Socket, clock_, Frame, LineBaud, timing.adapterBuffer)
                                   : link->write(Frame));
    if (UseLan && !paced && !writeFailed_)
        clock_.sleep(LanPause);
}

bool TGLMOD::WaitReply()
{
    return waitForReply(activeLink(), clock_, TimeOut, PollStep);
}

bool TGLMOD::ReceiveReply()
{
    ReplyCount = 0;
    // Zeroed every time, so checks of Reply[0] or Reply[2] after a short or missing reply see
    // zeros rather than bytes from an earlier reply.
    Reply.fill('\0', ReplyCapacity);
    const int count = receiver_.receive(timing.replies, activeLink(), Reply, TimeOut, PollStep);
    if (count < 0) {
        ErrorCode = NoReply;
        return false;
    }
    ReplyCount = count;
    ErrorCode = NoError;
    return true;
}

void TGLMOD::DrainInput()
{
    if (Link* link = activeLink())
        drainLink(*link, &Reply);
}

bool TGLMOD::Exchange()
{
    // Retries counts sends: with the default 2 a frame goes out at most twice. A failed write
    // stops without a retry.
    for (int attempt = 0; attempt < Retries; ++attempt) {
        SendFrame();
        if (writeFailed_) {
            ErrorCode = NoReply;
            return false;
        }
        if (ReceiveReply())
            return true;
    }
    clock_.sleep(300);
    return false;
}

bool TGLMOD::ParseReply(int& count)
{
    count = 0;
    // Only the ReplyCount bytes received are unpacked, not the zero padding after them.
    if (!unpackBankReply(QByteArrayView(Reply).first(ReplyCount), ReplyHeader, ReplyData)) {
        ErrorCode = BadReply;
        return false;
    }
    count = static_cast<int>(ReplyData.size());
    return true;
}

QByteArray TGLMOD::BuildFileHeader(const std::optional<QByteArray>& stream, quint32 fileTime,
                                   QByteArrayView name) const
{
    return device::BuildFileHeader({Bank, ModulesAcross, ModulesDown}, stream, fileTime, name);
}

int TGLMOD::OpenFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime)
{
    Payload = "S" + BuildFileHeader(stream, fileTime, name);
    const auto accepted = [this] { return Reply[0] == ACK || Reply[2] == ACK; };
    for (int attempt = 0; attempt < Retries; ++attempt) {
        SendFrame();
        if (ReceiveReply() && accepted())
            break;
    }
    // Whether anything came back at all: an acknowledge may stand at byte 2 behind two zero bytes.
    if (ReplyCount == 0)
        return NoAnswer;
    // ReceiveReply cannot wait without a positive timeout, so the decision loop is not entered.
    if (TimeOut <= 0)
        return Undecided;
    // The display may take a while to make room for the file: wait for its decision.
    const qint64 start = clock_.now();
    // Example: a first reply holding an unrelated byte sends the loop back to ReceiveReply for up
    // to 15 s in all; NAK, NothingToSend or an acknowledge ends it at once, and a poll that gets
    // nothing leaves ReplyCount 0 and keeps going.
    while (clock_.now() - start < OpenDecisionMs) {
        if (ReplyCount > 0) {
            if (Reply[0] == NAK)
                return Refused;
            if (Reply[0] == device::NothingToSend)
                return NothingToSend;
            if (accepted())
                return Ready;
        }
        ReceiveReply();
    }
    return Undecided;
}

bool TGLMOD::exchangeUntil(char wanted)
{
    // Each attempt is a full Exchange with its own retries. From the second refusal on it pauses
    // 100 ms and doubles PollStep while the doubled value stays under 50, so 20 becomes 40 but 50
    // stays 50.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!Exchange())
            return false;
        if (Reply[0] == wanted)
            return true;
        if (attempt >= 2) {
            clock_.sleep(100);
            if (PollStep * 2 < 50)
                PollStep *= 2;
        }
    }
    return false;
}

bool TGLMOD::WriteBlock(const QByteArray& stream, qsizetype offset, int count)
{
    Payload = "W";
    // Request layout: 'W', zero-based bank index, 3-byte big-endian offset, then the block's
    // bytes; mid stops at the stream's end, so the last block can be shorter.
    Payload.append(static_cast<char>((Bank - 1) & 0xFF));
    Payload.append(PutBigEndian(static_cast<quint32>(offset), 3));
    Payload.append(stream.mid(offset, count));
    return exchangeUntil(ACK);
}

bool TGLMOD::CloseFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime)
{
    Payload = "C" + BuildFileHeader(stream, fileTime, name);
    return Exchange();
}

void TGLMOD::showProgress(int percent)
{
    if (ProgressBar == nullptr)
        return;
    if (percent == 0) {
        ProgressBar->show();
        ProgressBar->setMaximum(100);
    }
    if (ProgressBar->position() != percent)
        ProgressBar->setPosition(percent);
}

bool TGLMOD::SendFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime)
{
    // PollStep is 100 while the display decides on the open, then 50 for the blocks and the close.
    PollStep = 100;
    NothingStored = false;
    StoredWithoutAcknowledgement = false;
    const int opened = OpenFile(stream, name, fileTime);
    if (opened == NoAnswer || opened == Refused || opened == Undecided) {
        ErrorCode = FileNotAccepted;
        return false;
    }
    NothingStored = opened == NothingToSend;
    // Without a stream only the header went out with the open, so there are no blocks to write.
    if (opened == NothingToSend || !stream)
        return true;

    PollStep = 50;
    const qsizetype size = stream->size();
    // The step is BlockSize or what is left: a 600-byte stream is written at offsets 0, 256 and
    // 512, the last block being 88 bytes, with progress 0, 42 and 85.
    for (qsizetype position = 0; position < size; position += qMin<qsizetype>(BlockSize, size - position)) {
        showProgress(static_cast<int>(position * 100 / size));
        if (!WriteBlock(*stream, position, BlockSize)) {
            ErrorCode = BlockNotAcknowledged;
            return false;
        }
    }
    showProgress(100);
    PollStep = 50;
    const bool answered = CloseFile(stream, name, fileTime);
    if (answered && Reply[0] == ACK)
        return true;
    // A close that was answered with another first byte becomes CloseNotAcknowledged; an
    // unanswered close keeps the ErrorCode that Exchange left.
    const int error = answered ? static_cast<int>(CloseNotAcknowledged) : ErrorCode;
    // The acknowledgement may be what was lost: the bank's header says whether the file is there.
    if (bankHolds(*stream, name)) {
        StoredWithoutAcknowledgement = true;
        ErrorCode = NoError;
        return true;
    }
    ErrorCode = error;
    return false;
}

bool TGLMOD::bankHolds(const QByteArray& stream, QByteArrayView name)
{
    ReplyHeader = bankReplyHeader();
    if (!RequestHeader(Bank - 1))
        return false;
    int received = 0;
    if (!ParseReply(received) || received < BankHeaderSize)
        return false;
    const BankEntry entry = DecodeFileHeader(ReplyData);
    // The file counts as stored only when the size, the name and the 4 bytes at header offset 12
    // all match the stream just sent.
    return entry.Size == static_cast<quint32>(stream.size()) && entry.Name == fromCp1252(name) &&
           ReplyData.mid(12, 4) == StreamSum32(stream);
}

bool TGLMOD::ReadBlock(QByteArray& target, quint32 offset, int count)
{
    ReplyHeader = bankReplyHeader();
    Payload = "R";
    Payload.append(static_cast<char>((Bank - 1) & 0xFF));
    // Request layout: 'R', zero-based bank index, 3-byte offset, 2-byte count; the reply must
    // begin with EOT.
    Payload.append(PutBigEndian(offset, 3));
    Payload.append(PutBigEndian(static_cast<quint32>(count), 2));
    if (!exchangeUntil(EOT))
        return false;
    int received = 0;
    ParseReply(received);
    target.append(ReplyData);
    return received >= 1;
}

bool TGLMOD::ReceiveFile(QByteArray& target)
{
    PollStep = 50;
    QByteArray header;
    // HeaderOffset addresses the bank's header rather than its data.
    if (!ReadBlock(header, HeaderOffset, BankHeaderSize)) {
        ErrorCode = HeaderUnreadable;
        return false;
    }
    // ReplyData still holds the header that ReadBlock just read.
    const quint32 size = DecodeFileHeader(ReplyData).Size;
    target.clear();
    // A bank never holds more than its capacity: a larger size is a damaged header.
    if (size > static_cast<quint32>(BankCapacity)) {
        ErrorCode = HeaderUnreadable;
        return false;
    }
    // Each block is read at the current end of target: a 300-byte file takes 256 bytes, then 44. A
    // block that fails ends the loop, and the size check below reports the shortfall.
    while (static_cast<quint32>(target.size()) < size) {
        showProgress(static_cast<int>(target.size() * 100 / size));
        const int missing = static_cast<int>(size - target.size());
        if (!ReadBlock(target, static_cast<quint32>(target.size()), qMin(BlockSize, missing)))
            break;
    }
    // Skipped for an empty file, where the loop never ran.
    if (size > 0)
        showProgress(100);
    return static_cast<quint32>(target.size()) == size;
}

bool TGLMOD::RequestHeader(int bankIndex)
{
    Payload = "R";
    Payload.append(static_cast<char>(bankIndex & 0xFF));
    Payload.append(QByteArray("\xFF\xFF\xFF\x01\x00", 5));
    return Exchange();
}

bool TGLMOD::ReadProgramList(QStringList& list, QStringList& names, QStringList& infos, bool only16)
{
    ReplyHeader = bankReplyHeader();
    PollStep = 50;
    list.clear();
    names.clear();
    infos.clear();
    UnansweredBanks.clear();
    // With only16 the loop runs once, for index 15 (bank 16), and fills position 0.
    const int first = only16 ? 15 : 0;
    const int count = only16 ? 1 : 16;
    for (int i = 0; i < count; ++i) {
        names.append(QString());
        infos.append(QString());
    }
    int failures = 0;
    // position counts entries from 0 and index counts zero-based banks; UnansweredBanks stores
    // bank numbers from 1.
    for (int index = first, position = 0; index < 16 && failures < ListFailureLimit; ++index, ++position) {
        showProgress(position * 100 / count);
        if (!RequestHeader(index)) {
            ++failures;
            UnansweredBanks.append(index + 1);
            continue;
        }
        int received = 0;
        ParseReply(received);
        const BankEntry entry = DecodeFileHeader(ReplyData);
        // An empty name means an empty bank: its entry stays blank.
        if (received == 0 || entry.Name.isEmpty())
            continue;
        const bool compatible = entry.Across == ModulesAcross && entry.Down == ModulesDown;
        // Example: a 0x7F80-byte file in a 0xFF00-byte bank gives a usage of 50.00.
        const double usage = BankCapacity > 0 ? entry.Size * 100.0 / BankCapacity : 0.0;
        names[position] = entry.Name;
        infos[position] =
            QStringLiteral("%1;%2;%3")
                .arg(QString::number(usage, 'f', 2),
                     entry.Date.isValid() ? entry.Date.toString(QStringLiteral("hh:mm:ss   dd/MM/yy"))
                                          : QString(),
                     compatible ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Gave up after too many banks without an answer: the list says nothing about the sign.
    if (failures >= ListFailureLimit) {
        // The banks after the last unanswered one were never asked, so they are added as
        // unanswered too: giving up at bank 9 adds 10 to 16.
        for (int bank = UnansweredBanks.isEmpty() ? first + 1 : UnansweredBanks.last() + 1; bank <= 16;
             ++bank)
            UnansweredBanks.append(bank);
        return false;
    }
    return true;
}

} // namespace lumetra::device
