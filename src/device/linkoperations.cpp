/*
 * Helpers both engines share around a link. After a request, waitForReply polls until the count of
 * waiting bytes stops growing. readReply then copies at most ReplyCapacity bytes to the front of
 * the reply buffer, and drainLink throws away what is left so it cannot pass for the next reply.
 */
#include "linkoperations.h"

#include "clock.h"
#include "frames.h"
#include "link.h"

namespace lumetra::device {

Link* chooseLink(bool useLan, SerialLink* serial, LanLink* lan)
{
    return useLan ? static_cast<Link*>(lan) : static_cast<Link*>(serial);
}

QString linkFailureOf(const Link* link)
{
    return link != nullptr ? link->failureReason() : QString();
}

bool connectLan(LanLink& lan, Clock& clock, const QString& address, int port)
{
    // A live link to the same endpoint is kept: open() is called once more and one pump runs,
    // without the 500 ms wait.
    if (lan.isOpen() && lan.port() == port && lan.address() == address) {
        lan.open();
        clock.pump();
        return lan.isOpen();
    }
    lan.close();
    lan.setEndpoint(address, static_cast<quint16>(port));
    for (int attempt = 0; attempt < 3; ++attempt) {
        lan.open();
        clock.sleep(500);
        clock.pump();
        if (lan.isOpen())
            return true;
    }
    return false;
}

void drainLink(Link& link, QByteArray* reply)
{
    // Only the first read reaches reply. An empty read ends the loop even while bytesWaiting still
    // reports bytes.
    for (bool first = true; link.bytesWaiting() > 0; first = false) {
        const QByteArray bytes = link.read(ReplyCapacity);
        if (bytes.isEmpty())
            break;
        if (first && reply != nullptr)
            reply->replace(0, bytes.size(), bytes);
    }
}

int readReply(Link& link, QByteArray& reply)
{
    const QByteArray bytes = link.read(qMin<qint64>(link.bytesWaiting(), ReplyCapacity));
    reply.replace(0, bytes.size(), bytes);
    return static_cast<int>(bytes.size());
}

QString serialDeviceName(int portNumber, const QString& portDevice)
{
    return portDevice.isEmpty() ? QStringLiteral("\\\\.\\COM%1").arg(portNumber) : portDevice;
}

bool waitForReply(Link* link, Clock& clock, int timeOutMs, int stepMs, const bool* abort)
{
    // A step below 1 ms would never let the time-out run out.
    const int step = qMax(1, stepMs);
    if (timeOutMs <= 0 || link == nullptr)
        return false;
    for (int remaining = timeOutMs;;) {
        const qint64 before = link->bytesWaiting();
        clock.sleep(step);
        const qint64 after = link->bytesWaiting();
        // The wait ends when two equal, nonzero counts come one step apart. With timeOutMs 2000
        // and stepMs 50, at most 40 steps run.
        if (before == after && before > 0)
            return true; // the reply has stopped growing
        if (abort != nullptr && *abort)
            return false;
        remaining -= step;
        if (remaining <= 0)
            return false;
    }
}

} // namespace lumetra::device
