#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace lumetra::device {

class Clock;
class LanLink;

// Writes bytes to the sign's serial-to-Ethernet adapter no faster than it passes them on: the
// adapter sends them down the serial line at `baud` (10 bits a byte) and holds at most
// `adapterBuffer` bytes meanwhile; what comes beyond that is lost. The bytes go in pieces that fit
// into the room the adapter has (adapterRoom), with waits, computed from the baud rate, for room
// between them.
// False when the link refused a piece.
bool writePacedByWire(LanLink& link, Clock& clock, QByteArrayView bytes, quint32 baud, int adapterBuffer);

// The milliseconds one byte takes on the adapter's serial line, with a margin for a line running a
// little slow.
double adapterByteMs(quint32 baud);

// The bytes the pacing lets the adapter hold: its buffer less what 25 ms of network jitter could add
// to it (a piece that reaches the adapter late leaves later, while the next one arrives on time),
// at most a quarter of the buffer.
int adapterRoom(quint32 baud, int adapterBuffer);

} // namespace lumetra::device
