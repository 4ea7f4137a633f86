#pragma once

#include "linktiming.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lumetra::device {

class Clock;
class Link;

// Waits for one reply on a link and reads it, by either rule of ReplyTiming.
class ReplyReceiver {
public:
    // The length of the whole reply of the engine's protocol the bytes start with; 0 when none.
    using WholeReply = qsizetype (*)(QByteArrayView received);

    ReplyReceiver(Clock& clock, WholeReply whole) : clock_(clock), whole_(whole) {}

    // Waits up to timeOutMs for a reply and reads it into `reply` from byte 0, at most a reply
    // buffer's worth; the rest of `reply` is left as it is. QuietLine polls every quietStepMs and
    // takes the bytes once a step brought no new one. CompleteReplies polls every FramePollMs and
    // takes a reply as soon as it is whole, dropping what came with it after its end; bytes that
    // never become a whole reply are taken after quietStepMs without a new one. Returns the number
    // of bytes taken; -1 when none came in time, when the link is missing, or when `abort` was set
    // meanwhile.
    int receive(ReplyTiming timing, Link* link, QByteArray& reply, int timeOutMs, int quietStepMs,
                const bool* abort = nullptr);

    // Before the next request: when the last reply on the link was taken as soon as it was whole,
    // what arrives after it (a stray byte, a late second answer) is waited for briefly, read and
    // dropped. The wait is longer over the LAN, whose adapter may pass a late byte on in a packet
    // of its own.
    void settle(Link* link, bool lan);

    static constexpr int FramePollMs = 1;
    static constexpr int SerialSettleMs = 3; // longer than two bytes take at 9600 baud
    static constexpr int LanSettleMs = 10;

private:
    int receiveWhole(Link& link, QByteArray& reply, int timeOutMs, int quietStepMs, const bool* abort);

    Clock& clock_;
    WholeReply whole_;
};

} // namespace lumetra::device
