/*
 * Runs a firmware update of every power box or every display CPU through their boot loaders, using
 * the engine sa_. UpdateImage checks the image's family name, shows progress, holds the units and
 * wakes them. A power update is switched to the boot-loader speed; then the sectors are erased,
 * the blocks written and the check sent. Each request goes through send, which sets the engine's
 * time-out and frame address, and through stopped, which turns the operator's stop request into
 * error 41. Both share the engine's Address, ErrorCode and Reply, so Address must be set before
 * the first send.
 */
#include "boardupdate.h"

#include "bootloaderrequests.h"
#include "clock.h"
#include "link.h"
#include "progress.h"
#include "srecordimage.h"
#include "tsa.h"

namespace lumetra::maintenance {

namespace {

// Per-request time-outs in milliseconds; the final check waits longest.
constexpr int WakeTimeOut = 400;
constexpr int EraseTimeOut = 800;
constexpr int WriteTimeOut = 800;
constexpr int CheckTimeOut = 2000;
constexpr int PowerWritePauseMs = 100;
constexpr int DisplaysRestartMs = 5000;
constexpr char Ack = 0x06;

} // namespace

bool BoardUpdate::FirmwareUpdateBoard(const QString& path, bool power)
{
    sa_.ErrorCode = 0;
    QByteArray image;
    if (!LoadFirmwareImage(path, power ? FirmwareKind::Power : FirmwareKind::Cpu, image, error_)) {
        sa_.ErrorCode = WrongFile;
        return false;
    }
    return UpdateImage(image, power);
}

bool BoardUpdate::stopped()
{
    if (!sa_.AbortRequested)
        return false;
    sa_.ErrorCode = NotDone;
    return true;
}

bool BoardUpdate::send(const QByteArray& payload, const QByteArray& block, bool withBlock, int timeOutMs)
{
    sa_.TimeOut = timeOutMs;
    sa_.FrameAddress = sa_.Address;
    const bool answered = sa_.ExchangeBootRequest({payload, block, withBlock});
    // The broadcast addresses are answered by many units at once, or by none: nothing is awaited.
    if (sa_.Address <= 0 || sa_.Address == PowerBoxes)
        return true;
    // UpdateImage only ever sets Address to PowerBoxes or Displays, and both take the early return
    // above, so this test decides only for other addresses.
    if (answered && sa_.Reply.startsWith(Ack))
        return true;
    sa_.ErrorCode = NotDone;
    return false;
}

bool BoardUpdate::UpdateImage(const QByteArray& image, bool power)
{
    sa_.ErrorCode = 0;
    if (!image.contains(power ? "KzPower" : "KzCpu")) {
        sa_.ErrorCode = WrongFile;
        error_ = QStringLiteral("The file is no %1 firmware").arg(power ? QStringLiteral("KzPower") : QStringLiteral("KzCpu"));
        return false;
    }
    // Image position equals address, so only the bytes from 0x3000 on are written; an image no
    // longer than 0x3000 gives 0.
    const qsizetype written = qMax<qsizetype>(0, image.size() - qsizetype(FirstAddress));
    device::Progress* progress = sa_.ProgressBar;
    if (progress != nullptr) {
        progress->setMaximum(int(written / BlockBytes) + (LastSector - FirstSector));
        progress->setPosition(0);
        progress->show();
    }
    sa_.HoldAll();
    sa_.Address = power ? PowerBoxes : Displays;
    sa_.Retries = 1;
    for (int i = 0; i < WakeSends; ++i) {
        sa_.TimeOut = WakeTimeOut;
        sa_.FrameAddress = sa_.Address;
        sa_.ExchangeBootRequest(device::BootRequests::Wake());
    }
    auto* link = sa_.Comm;
    // Without a link, the engine's Baud field is the value kept for restoring.
    const quint32 savedBaud = link != nullptr ? link->baud() : sa_.Baud;
    if (power && link != nullptr)
        link->setBaud(BootLoaderBaud);

    const auto run = [&] {
        if (stopped())
            return false;
        for (int sector = FirstSector; sector <= LastSector; ++sector) {
            if (progress != nullptr)
                progress->advance();
            const device::BootRequest erase = device::BootRequests::EraseSector(sector);
            if (!send(erase.payload, erase.block, erase.withBlock, EraseTimeOut))
                return false;
        }
        // The sum adds every written byte and wraps at 16 bits. The count is the number of bytes
        // written, and both go into the check request.
        quint16 sum = 0;
        quint32 count = 0;
        // Each block is up to 128 bytes and the last may be shorter; address advances by the bytes
        // actually taken.
        for (quint32 address = FirstAddress; address < quint32(image.size());) {
            const QByteArray bytes = image.mid(address, BlockBytes);
            for (const char byte : bytes)
                sum = quint16(sum + quint8(byte));
            count += quint32(bytes.size());
            const device::BootRequest write = device::BootRequests::Write(address, bytes);
            if (!send(write.payload, write.block, write.withBlock, WriteTimeOut))
                return false;
            address += quint32(bytes.size());
            if (progress != nullptr)
                progress->advance();
            // Power boxes get a 100 ms pause after each block. clock_.pump then lets a stop
            // request arrive before stopped is asked.
            if (power)
                clock_.sleep(PowerWritePauseMs);
            clock_.pump();
            if (stopped())
                return false;
        }
        const device::BootRequest check = device::BootRequests::Check(FirstAddress, count, sum);
        return send(check.payload, check.block, check.withBlock, CheckTimeOut);
    };
    // A failed run keeps the error code set by send or by stopped.
    const bool done = run();
    // Broadcast requests leave "no reply" behind: they await nothing.
    if (done)
        sa_.ErrorCode = 0;

    // The speed is restored, or the displays are released and given 5 s to restart, whether or not
    // the update succeeded.
    if (power) {
        if (link != nullptr)
            link->setBaud(savedBaud);
    } else {
        sa_.ReleaseAll();
        clock_.sleep(DisplaysRestartMs);
    }
    return done;
}

} // namespace lumetra::maintenance
