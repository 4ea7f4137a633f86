/*
 * Implements the transport half of TSA: picking the serial or LAN link, opening it, writing frames
 * built by the frame helpers and collecting replies through the ReplyReceiver. Each Send method
 * stores its frame in Frame and passes it to transmit, which records in writeFailed_ whether the
 * write went through. The Exchange methods repeat send, receive and pause for up to Retries
 * attempts and leave ErrorCode at NoReply when all of them fail. OpenLink must run before any
 * exchange: it resets ErrorCode and Reply, reconfigures the serial port from the current settings
 * and drains stale input.
 */
#include "tsa.h"

#include "clock.h"
#include "frames.h"
#include "lanpacing.h"
#include "linkoperations.h"

namespace lumetra::device {

// Reply starts as ReplyCapacity zero bytes, so Reply[0] can be read before the first exchange.
TSA::TSA(Clock& clock, SerialLink* serial, LanLink* lan)
    : Comm(serial), Socket(lan), Reply(ReplyCapacity, '\0'), clock_(clock),
      receiver_(clock, wholeDisplayReply)
{
    // The display link always runs 8 data bits, no parity, one stop bit.
    if (Comm != nullptr)
        Comm->setLineFormat(8, 0, 0);
}

Link* TSA::activeLink() const
{
    return chooseLink(UseLan, Comm, Socket);
}

QString TSA::linkFailure() const
{
    return linkFailureOf(activeLink());
}

bool TSA::OpenLink()
{
    ErrorCode = NoError;
    // Zeroing the first byte keeps an old reply from being classed as an acknowledge or a data
    // reply by request().
    Reply[0] = '\0';
    // The serial port is closed and reconfigured even when the LAN is chosen, so its device name,
    // baud and line format always follow the current settings.
    if (Comm != nullptr) {
        Comm->close();
        Comm->setDeviceName(serialDeviceName(PortNumber, PortDevice));
        Comm->setBaud(Baud);
        Comm->setLineFormat(8, 0, 0);
    }
    // A serial open counts only when it returns 0, the Opened code of TNComm32.
    const bool opened = UseLan ? openLan() : (Comm != nullptr && Comm->open() == 0);
    if (!opened) {
        ErrorCode = CannotOpen;
        return false;
    }
    // Bytes already waiting are dropped, so the first reply is not mixed with stale input.
    DrainInput();
    return true;
}

bool TSA::openLan()
{
    return Socket != nullptr && connectLan(*Socket, clock_, LanAddress, LanPort);
}

void TSA::CloseLink()
{
    if (!UseLan && Comm != nullptr)
        Comm->close();
}

void TSA::transmit(const QByteArray& frame, bool lanPause)
{
    Frame = frame;
    Link* link = activeLink();
    receiver_.settle(link, UseLan);
    // Wire pacing applies only over the LAN, with a socket and PacedByWire timing. The frame then
    // goes through writePacedByWire with Baud and the adapter buffer size instead of a single
    // write.
    const bool paced = UseLan && Socket != nullptr && timing.lanPacing == LanPacing::PacedByWire;
    // A write that fails (an adapter pulled out) ends the exchange at once: no reply can come.
    writeFailed_ =
        link == nullptr ||
        !(paced ? writePacedByWire(*Socket, clock_, Frame, Baud, timing.adapterBuffer) : link->write(Frame));
    // The fixed LanPause follows only an unpaced LAN write that succeeded and whose caller asked
    // for it. Text lines pass false.
    if (UseLan && !paced && lanPause && !writeFailed_)
        clock_.sleep(LanPause);
}

int TSA::quietStepMs(bool fast) const
{
    // Example: serial with fast polling steps every 20 ms, serial without it every 100 ms, and the
    // LAN always every 250 ms.
    return UseLan ? 250 : (fast ? 20 : 100);
}

void TSA::SendFrame()
{
    transmit(frameB(FrameAddress, Payload), true);
}

void TSA::SendFrameBlock()
{
    transmit(frameA(FrameAddress, Payload, DataBlock), true);
}

void TSA::SendFrameBinary()
{
    // The binary form carries only the first payload byte; an empty payload sends a zero byte.
    transmit(frameC(FrameAddress, Payload.isEmpty() ? '\0' : Payload[0], DataBlock), true);
}

void TSA::SendFrameSum()
{
    transmit(frameD(FrameAddress, Payload), true);
}

void TSA::SendTextLine(QByteArrayView text, int lineNumber, bool blink, int brightness, int height)
{
    transmit(textLineFrame(text, lineNumber, blink, brightness, height), false);
}

bool TSA::WaitReply(bool fast)
{
    return waitForReply(activeLink(), clock_, TimeOut, quietStepMs(fast), &AbortRequested);
}

bool TSA::ReceiveReply(bool fast)
{
    Reply.fill('\0', ReplyCapacity);
    // A negative result means nothing usable arrived within TimeOut.
    if (receiver_.receive(timing.replies, activeLink(), Reply, TimeOut, quietStepMs(fast), &AbortRequested) <
        0) {
        ErrorCode = NoReply;
        return false;
    }
    return true;
}

void TSA::DrainInput()
{
    if (Link* link = activeLink())
        drainLink(*link, &Reply);
}

// With Retries 2 this is send, receive, pause pauseMs, send, receive, then NoReply. A failed write
// stops at once with NoReply and no pause. Retries of 0 or less sends nothing.
bool TSA::exchangeWith(void (TSA::*send)(), int pauseMs)
{
    for (int attempt = 1; attempt <= Retries; ++attempt) {
        (this->*send)();
        if (writeFailed_)
            break;
        if (ReceiveReply(false))
            return true;
        if (attempt < Retries)
            clock_.sleep(pauseMs);
    }
    ErrorCode = NoReply;
    return false;
}

bool TSA::Exchange()
{
    return exchangeWith(&TSA::SendFrame, 200);
}

bool TSA::ExchangeBlock()
{
    return exchangeWith(&TSA::SendFrameBlock, 200);
}

bool TSA::ExchangeBinary()
{
    return exchangeWith(&TSA::SendFrameBinary, 100);
}

// Same loop as exchangeWith, with fast polling and 100 ms pauses. A reply counts only when its
// first byte equals expected.
bool TSA::ExchangeSum(char expected)
{
    for (int attempt = 1; attempt <= Retries; ++attempt) {
        SendFrameSum();
        if (writeFailed_)
            break;
        if (ReceiveReply(true) && Reply[0] == expected)
            return true;
        if (attempt < Retries)
            clock_.sleep(100);
    }
    ErrorCode = NoReply;
    return false;
}

bool TSA::ExtractData(QByteArray& data, int capacity) const
{
    return device::ExtractData(Reply, data, capacity);
}

} // namespace lumetra::device
