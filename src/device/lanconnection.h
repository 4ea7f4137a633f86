#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::device {

class Clock;
class Link;
class LanLink;

// Makes the shared LAN link usable for an operation: an active link to the same address and port
// is reused; otherwise it is closed and connected afresh, up to three tries of 500 ms each, with
// the message queue pumped after each. Returns whether the link is connected.
bool ConnectLan(LanLink& lan, Clock& clock, const QString& address, int port);

// Reads and discards every byte waiting on the link, so that stale bytes never pass for a reply.
// The first buffer-full is left in `reply` (from byte 0) when it is given.
void DrainLink(Link& link, QByteArray* reply);

} // namespace lumetra::device
