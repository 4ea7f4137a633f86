/*
 * Reads one reply from a link under either ReplyTiming rule and clears away what trails a reply
 * that was cut off as soon as it was whole. receive first clears the link's wholeReplyAt mark. It
 * then either hands QuietLine replies to waitForReply and readReply, or polls in receiveWhole,
 * which sets the mark only when it cut a reply short. settle reads that mark, waits out the settle
 * time counted from it and drains the link, so it belongs after a receive and before the next
 * write.
 */
#include "replyreceiver.h"

#include "clock.h"
#include "frames.h"
#include "link.h"
#include "linkoperations.h"

namespace lumetra::device {

int ReplyReceiver::receive(ReplyTiming timing, Link* link, QByteArray& reply, int timeOutMs, int quietStepMs,
                           const bool* abort)
{
    // Cleared first, so a mark left by an earlier reply cannot make settle wait and drain after a
    // reply that ended by quiet or never came.
    if (link != nullptr)
        link->wholeReplyAt = -1;
    if (timing == ReplyTiming::CompleteReplies) {
        if (timeOutMs <= 0 || link == nullptr)
            return -1;
        return receiveWhole(*link, reply, timeOutMs, quietStepMs, abort);
    }
    if (!waitForReply(link, clock_, timeOutMs, quietStepMs, abort))
        return -1;
    return readReply(*link, reply);
}

int ReplyReceiver::receiveWhole(Link& link, QByteArray& reply, int timeOutMs, int quietStepMs,
                                const bool* abort)
{
    // A quiet step below 1 ms would take every byte as the end of the reply.
    const int quietMs = qMax(1, quietStepMs);
    const qint64 start = clock_.now();
    qint64 lastByteAt = start;
    QByteArray received;
    for (;;) {
        clock_.sleep(FramePollMs);
        const qint64 now = clock_.now();
        // Reads are capped at ReplyCapacity; once that much has arrived nothing more is read, and
        // the loop ends on quiet, abort or timeout.
        const qint64 room = ReplyCapacity - received.size();
        const QByteArray bytes = room > 0 ? link.read(qMin(link.bytesWaiting(), room)) : QByteArray();
        if (!bytes.isEmpty()) {
            received.append(bytes);
            lastByteAt = now;
            if (const qsizetype whole = whole_(received); whole > 0) {
                received.truncate(whole); // what came with it is no part of it
                link.wholeReplyAt = now;
                break;
            }
        } else if (!received.isEmpty() && now - lastByteAt >= quietMs) {
            break; // not a reply this rule knows: taken once the line is quiet, as ever
        }
        if (abort != nullptr && *abort)
            return -1;
        if (now - start >= timeOutMs)
            return -1;
    }
    reply.replace(0, received.size(), received);
    return static_cast<int>(received.size());
}

void ReplyReceiver::settle(Link* link, bool lan)
{
    if (link == nullptr || link->wholeReplyAt < 0)
        return;
    // Example: a reply taken whole at 500 ms over serial gives due 503; called at 501, settle
    // sleeps 2 ms before draining.
    const qint64 due = link->wholeReplyAt + (lan ? LanSettleMs : SerialSettleMs);
    link->wholeReplyAt = -1;
    if (const qint64 now = clock_.now(); now < due)
        clock_.sleep(static_cast<int>(due - now));
    drainLink(*link, nullptr);
}

} // namespace lumetra::device
