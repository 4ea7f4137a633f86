#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::device {
class Clock;
class TSA;
} // namespace lumetra::device

namespace lumetra::maintenance {

// Writes new firmware into every power box (at 115200 baud, the link's speed restored afterwards)
// or every display CPU at once, through their boot loaders, on a link the caller's operation has
// opened: wake, erase sectors 5..53, write the image from 0x3000 in blocks of 128 bytes, check the
// sum and count. The engine's error code tells how it ended: 0, 40 (the file is no image of the
// kind), 41 (a request was not acknowledged, or the operator asked to stop).
class BoardUpdate {
public:
    static constexpr int WrongFile = 40;
    static constexpr int NotDone = 41;
    static constexpr int PowerBoxes = 32; // the address every power box's boot loader answers to
    static constexpr int Displays = 0;    // and every display CPU's
    static constexpr int WakeSends = 6;
    static constexpr int FirstSector = 5;
    static constexpr int LastSector = 53;
    static constexpr int BlockBytes = 128;
    static constexpr quint32 FirstAddress = 0x3000;
    static constexpr quint32 BootLoaderBaud = 115200;

    BoardUpdate(device::TSA& sa, device::Clock& clock) : sa_(sa), clock_(clock) {}

    // The update from a firmware file: one that cannot be converted is refused before anything is
    // sent (error 40, `error()` names the file and the line).
    bool FirmwareUpdateBoard(const QString& path, bool power);
    // The update of an image already converted.
    bool UpdateImage(const QByteArray& image, bool power);
    QString error() const { return error_; }

private:
    // Sends a request; where the address asks for it, only an acknowledgement lets the update go
    // on. False ends the update with error 41.
    bool send(const QByteArray& payload, const QByteArray& block, bool withBlock, int timeOutMs);
    bool stopped();

    device::TSA& sa_;
    device::Clock& clock_;
    QString error_;
};

} // namespace lumetra::maintenance
