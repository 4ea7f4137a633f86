#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::device {

class Clock;
class Link;
class LanLink;
class SerialLink;

// The link an engine talks through: the LAN link or the serial port; null when that one is missing.
Link* chooseLink(bool useLan, SerialLink* serial, LanLink* lan);

// Why the link could not be opened or broke; empty when there is no link or nothing is known.
QString linkFailureOf(const Link* link);

// Makes the shared LAN link usable for an operation: an active link to the same address and port
// is reused; otherwise it is closed and connected afresh, up to three tries of 500 ms each, with
// the message queue pumped after each. Returns whether the link is connected.
bool connectLan(LanLink& lan, Clock& clock, const QString& address, int port);

// Reads and discards every byte waiting on the link, so that stale bytes never pass for a reply.
// The first buffer-full is left in `reply` (from byte 0) when it is given.
void drainLink(Link& link, QByteArray* reply);

// Reads the bytes waiting, at most a reply buffer's worth, into `reply` from byte 0 (the rest of
// `reply` is left as it is). Returns how many were read.
int readReply(Link& link, QByteArray& reply);

// The serial device both engines give the port: the path the user typed, else the port's number
// in the form the port map reads ("\\.\COM12").
QString serialDeviceName(int portNumber, const QString& portDevice);

// Waits for a reply on the link, polling the bytes waiting every `stepMs`: true once they have
// arrived and stopped growing, false when `timeOutMs` run out, when the link is gone, or when
// `abort` is set meanwhile.
bool waitForReply(Link* link, Clock& clock, int timeOutMs, int stepMs, const bool* abort = nullptr);

} // namespace lumetra::device
