#pragma once

#include "linktiming.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lumetra::device {

class Clock;
class Link;

// Waits for one reply on a link and reads it, by either rule of ReplyTiming. One per engine: it
// remembers whether the last reply was taken as soon as it was whole, so that whatever followed it
// is dropped before the next request.
class ReplyReceiver {
public:
    // Whether the bytes received so far form one whole reply of the engine's protocol.
    using Completion = bool (*)(QByteArrayView received);

    ReplyReceiver(Clock& clock, Completion complete) : clock_(clock), complete_(complete) {}

    // Waits up to timeOutMs for a reply and reads it into `reply` from byte 0, at most a reply
    // buffer's worth; the rest of `reply` is left as it is. QuietLine polls every quietStepMs and
    // takes the bytes once a step brought no new one. CompleteReplies polls every FramePollMs and
    // takes them as soon as they are whole, or, when they never become whole, after quietStepMs
    // without a new byte. Returns the number of bytes read; -1 when none came in time, when the link
    // is missing, or when `abort` was set meanwhile.
    int receive(ReplyTiming timing, Link* link, QByteArray& reply, int timeOutMs, int quietStepMs,
                const bool* abort = nullptr);

    // Before the next request: when the last reply was taken as soon as it was whole, what arrives
    // after it (a stray byte, a late second answer) is waited for briefly, read and dropped.
    void settle(Link* link);

    static constexpr int FramePollMs = 1;
    // Longer than two bytes take at 9600 baud.
    static constexpr int SettleMs = 3;

private:
    int receiveWhole(Link& link, QByteArray& reply, int timeOutMs, int quietStepMs, const bool* abort);

    Clock& clock_;
    Completion complete_;
    qint64 takenWholeAt_ = -1; // when the last reply was taken whole; -1 when it was not
};

} // namespace lumetra::device
