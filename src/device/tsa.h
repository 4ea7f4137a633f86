#pragma once

#include "bootloaderrequests.h"
#include "configurationrecord.h"
#include "link.h"
#include "linktiming.h"
#include "replyreceiver.h"
#include "statusrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lumetra::device {

class Clock;
class Progress;

// The display protocol engine: builds the frames of a request, sends them over the serial line or
// the LAN, waits for the reply by watching the bytes waiting, checks data replies, retries, and
// leaves a numeric ErrorCode. Synchronous: an exchange runs to completion, waiting through the
// clock, which lets user input through while it waits (see Clock).
class TSA {
public:
    // Values of ErrorCode.
    enum Error {
        NoError = 0,
        CannotOpen = 1,
        NoReply = 10,
        UnexpectedReply = 30,
        WrongFirmwareFamily = 40,
        TransferRefused = 41,
    };

    // The serial port and the LAN link are not owned: the program shares them between both engines.
    TSA(Clock& clock, SerialLink* serial, LanLink* lan);

    // Links and reporting.
    SerialLink* Comm;
    LanLink* Socket;
    Progress* ProgressBar = nullptr;

    // The request being built: its payload (256 bytes at most) and data block (512 at most).
    QByteArray Payload;
    QByteArray DataBlock;
    int FrameAddress = -1;
    int MemoryArea = 0;
    // The last reply: always ReplyCapacity bytes, zero past what arrived.
    QByteArray Reply;
    // The last frame sent.
    QByteArray Frame;

    // Connection settings.
    int PortNumber = 1;
    QString PortDevice; // a device path typed by the user; when set it wins over PortNumber
    bool UseLan = true;
    QString LanAddress;
    int LanPort = 0;
    quint32 Baud = 9600;

    // Per-operation settings, set by the callers.
    int Address = -1;
    int Retries = 2;
    int TimeOut = 3000;
    int LanPause = 350;
    // When replies count as complete and how requests are paced over the LAN.
    LinkTiming timing;

    int ErrorCode = NoError;
    bool AbortRequested = false;

    // --- Transport -------------------------------------------------------------------------
    bool OpenLink();
    void CloseLink();
    // Why the link could not be opened or broke, for the user; empty when nothing is known.
    QString linkFailure() const;

    void SendFrame();
    void SendFrameBlock();
    void SendFrameBinary();
    void SendFrameSum();
    void SendTextLine(QByteArrayView text, int lineNumber, bool blink, int brightness, int height);
    bool ReceiveReply(bool fast);
    bool WaitReply(bool fast);
    void DrainInput();
    bool Exchange();
    bool ExchangeBlock();
    bool ExchangeBinary();
    bool ExchangeSum(char expected);
    // The data of the last reply, at most capacity - 1 bytes; false when it is no valid data reply.
    bool ExtractData(QByteArray& data, int capacity = 128) const;

    // --- Requests to the units -------------------------------------------------------------
    bool WriteClock(const QDateTime& at = QDateTime::currentDateTime());
    // The sign's clock; an invalid date-time when there is no valid reading.
    QDateTime ReadClock();
    bool ReadStatus(StatusRecord& status);
    bool TestCommand(int kind, int value = 0);
    bool FanTest(int value);
    int ReadSetup();
    bool WriteSetup(int value);
    bool ReadConfiguration(ConfigurationRecord& record);
    bool SendConfiguration(const ConfigurationRecord& record);
    QString Identify();
    QString IdentifyAt(int address);
    QString IdentifyModule(int address, int module);
    // Every unit stops (holds) or resumes; the units are given HoldPauseMs or ReleasePauseMs
    // afterwards.
    static constexpr int HoldPauseMs = 2000;
    static constexpr int ReleasePauseMs = 1000;
    bool HoldAll();
    bool ReleaseAll();
    bool BootProbe();
    bool EraseMemory();
    bool WriteMemoryBlock(const QByteArray& stream, qsizetype position, int n);
    bool VerifyMemory(const QByteArray& stream);
    bool SendMemoryStream(const QByteArray& stream, int area);
    void SendTimingSample();
    // A boot-loader request to FrameAddress, acknowledged or not; the update procedures decide.
    bool exchangeBootRequest(const BootRequest& request);

    // The byte TestCommand puts third for the kinds that carry no value: the value 0, high-bit.
    static constexpr char TestFillByte = static_cast<char>(0x80);

private:
    enum class Form { B, A, C };
    enum class ReplyClass { None, Ack, Data, Other };

    Link* activeLink() const;
    void transmit(const QByteArray& frame, bool lanPause);
    // The polling step of the quiet-line rule.
    int quietStepMs(bool fast) const;
    bool exchangeWith(void (TSA::*send)(), int pauseMs);
    bool openLan();
    // Runs one request of the given form and classifies its reply.
    ReplyClass request(Form form);
    // A request answered by an acknowledge; ErrorCode 30 on another reply.
    bool expectAck(Form form, bool setSuccess);
    // A request answered by a data reply whose data passes the check; ErrorCode 30 otherwise.
    bool expectData(Form form, QByteArray& data, int capacity = 128);
    QString identifyWith(Form form, int address, const QByteArray& payload);
    void holdOrRelease(const QByteArray& payload, int finalPauseMs);

    Clock& clock_;
    ReplyReceiver receiver_;
    bool writeFailed_ = false; // the last frame could not be written
};

} // namespace lumetra::device
