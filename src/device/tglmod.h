#pragma once

#include "bankheader.h"
#include "link.h"
#include "linktiming.h"
#include "replyreceiver.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace lumetra::device {

class Clock;
class Progress;

// The memory-bank engine: moves whole files between the PC and one bank of the graphic display
// (a 256-byte header, blocks of up to 256 bytes, a closing request), reads files back and lists
// the banks. It has a frame format of its own and never runs at the same time as the display
// protocol engine, with which it shares the serial port and the LAN link.
class TGLMOD {
public:
    enum Error {
        NoError = 0,
        CannotOpen = 1,
        NoReply = 10,
        BadReply = 20,
        HeaderUnreadable = 41,
        BlockNotAcknowledged = 42,
        FileNotAccepted = 43,
        CloseNotAcknowledged = 44,
    };

    // Results of OpenFile.
    enum OpenResult {
        Ready = 0,
        NoAnswer = 1,
        Refused = 2,
        Undecided = 3,
        NothingToSend = -1,
    };

    TGLMOD(Clock& clock, SerialLink* serial, LanLink* lan);

    SerialLink* Comm;
    LanLink* Socket;
    Progress* ProgressBar = nullptr;

    // Connection settings, kept equal to the display engine's.
    bool UseLan = true;
    int PortNumber = 2;
    QString PortDevice;
    QString LanAddress;
    int LanPort = 0;

    QByteArray Payload;
    QByteArray Frame;
    QByteArray Reply;
    int ReplyCount = 0;
    QByteArray ReplyHeader;
    QByteArray ReplyData;

    int Address = 0;
    int Bank = 1;
    int ModulesAcross = 1;
    int ModulesDown = 1;
    int BankCapacity = 0xFF00;
    int Retries = 2;
    int TimeOut = 2000;
    int PollStep = 200;
    int LanPause = 600;
    // When replies count as complete and how requests are paced over the LAN.
    LinkTiming timing;
    int ErrorCode = NoError;

    // 0 when the link is usable, 1 when not.
    int OpenLink();
    void CloseLink();
    QString linkFailure() const;

    void SendFrame();
    bool Exchange();
    bool ReceiveReply();
    bool WaitReply();
    void DrainInput();
    bool ParseReply(int& count);

    QByteArray BuildFileHeader(const std::optional<QByteArray>& stream, quint32 fileTime,
                               QByteArrayView name) const;
    int OpenFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime);
    bool WriteBlock(const QByteArray& stream, qsizetype offset, int count);
    bool CloseFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime);
    bool ReadBlock(QByteArray& target, quint32 offset, int count);
    bool RequestHeader(int bankIndex);
    // Writes a file into bank Bank; without a stream only the header is stored, which clears the bank.
    bool SendFile(const std::optional<QByteArray>& stream, QByteArrayView name, quint32 fileTime);
    // The last SendFile was answered "nothing to send" (0x11): it succeeded without storing a block.
    bool NothingStored = false;
    // The last SendFile's close was not acknowledged, but the bank's header, read back, holds the
    // file just sent (its name, size and sum): it was stored.
    bool StoredWithoutAcknowledgement = false;
    bool ReceiveFile(QByteArray& target);
    // Lists the banks (all 16, or bank 16 alone): names and "usage;date;compatible" per bank.
    // False when it gave up because the banks did not answer. The banks that did not answer (1..16)
    // are kept in UnansweredBanks: their entries are empty, which says nothing of what they hold.
    bool ReadProgramList(QStringList& list, QStringList& names, QStringList& infos, bool only16 = false);
    QList<int> UnansweredBanks;

    static constexpr quint32 HeaderOffset = 0xFFFFFF;
    static constexpr int BlockSize = 256;

private:
    bool bankHolds(const QByteArray& stream, QByteArrayView name);
    Link* activeLink() const;
    // A request that may be refused: up to three attempts, stopping at a reply starting with
    // `wanted`; refusals after the first slow the polling down. False on silence or three refusals.
    bool exchangeUntil(char wanted);
    void showProgress(int percent);

    Clock& clock_;
    ReplyReceiver receiver_;
    bool writeFailed_ = false; // the last frame could not be written
};

} // namespace lumetra::device
