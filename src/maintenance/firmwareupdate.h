#pragma once

#include "bootloaderrequests.h"
#include "devicefwd.h"
#include "firmwarekind.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lumetra::maintenance {

// Writes new firmware through the units' boot loaders, on a link the caller's operation has
// opened: every power box at once (at 115200 baud, the link's speed restored afterwards), every
// display CPU at once, or every LED module behind every display. Wake, erase, the image in blocks
// of 128 bytes, then the check of the sum and count of what was written. The engine's error code
// tells how it ended: 0, 40 (the file is no image of the kind), 41 (a request was not
// acknowledged, or the operator asked to stop).
class FirmwareUpdate {
public:
    static constexpr int WrongFile = 40;
    static constexpr int NotDone = 41;
    static constexpr int PowerBoxes = 32; // the address every power box's boot loader answers to
    static constexpr int Displays = 0;    // every display CPU's, and the LED modules' route
    static constexpr int WakeSends = 6;
    static constexpr int LedWakeSends = 8;
    static constexpr int FirstSector = 5;
    static constexpr int LastSector = 53;
    static constexpr int BlockBytes = 128;
    static constexpr quint32 BoardFirstAddress = 0x3000;
    static constexpr quint32 LedFirstAddress = 0xC200;
    static constexpr quint32 LedEndAddress = 0xF800;
    static constexpr quint32 BootLoaderBaud = 115200;
    static constexpr char AllModules = '0';
    // The fixed waits: the wake requests' time-outs, the pause before the LED modules' first write,
    // and the units' restart after their update.
    static constexpr int WakeTimeOut = 400;
    static constexpr int LedWakeTimeOut = 200;
    static constexpr int LedFirstWritePauseMs = 500;
    static constexpr int DisplaysRestartMs = 5000;
    static constexpr int LedsRestartMs = 8000;

    FirmwareUpdate(device::TSA& sa, device::Clock& clock) : sa_(sa), clock_(clock) {}

    // Reads and converts `kind`'s firmware file `path` (loadFirmwareImage) and checks that its image
    // holds the kind's family name; false, with why in words that name the file, otherwise.
    static bool LoadImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error);

    // The power boxes (`power`) or the display CPUs from a firmware file: a file that cannot be
    // converted is refused before anything is sent (error 40, `error()` names the file and line).
    bool FirmwareUpdateBoard(const QString& path, bool power);
    // The same from an image already converted (position 0 stands for address 0).
    bool updateBoardImage(const QByteArray& image, bool power);
    // The LED modules, waking them first when `wake`.
    bool FirmwareUpdateLed(const QString& path, bool wake);
    // The same from an image already converted (position 0 stands for address 0xC200).
    bool updateLedImage(const QByteArray& image, bool wake);

    QString error() const { return error_; }

    // The LED module the LED update writes behind every display: '1'..'6' one module, which must
    // acknowledge every request; AllModules (the default) every module, awaiting nothing.
    void setModule(char module) { module_ = module; }

private:
    using Route = std::function<device::BootRequest(const device::BootRequest&)>;

    bool wrongFile(const QString& family);
    // Sends a request; where one unit alone is addressed, only its acknowledgement lets the update
    // go on. False ends the update with error 41.
    bool send(const device::BootRequest& request, int timeOutMs);
    bool stopped();
    // The image's bytes from `first` (image position `offset` onward) up to `end`, in blocks, then
    // the check; false as soon as a request fails or a stop is asked for.
    bool writeAndCheck(const QByteArray& image, qsizetype offset, quint32 first, quint32 end, int pauseMs,
                       int timeOutMs, const Route& route);
    void startProgress(int steps);

    device::TSA& sa_;
    device::Clock& clock_;
    QString error_;
    char module_ = AllModules;
    bool acknowledged_ = false; // whether the requests must be acknowledged
};

} // namespace lumetra::maintenance
