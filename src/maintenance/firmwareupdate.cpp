/*
 * Updates the power boxes, display CPUs or LED modules through their boot loaders, sharing the
 * engine sa_ with its address, error code and reply. Each update path checks the family name,
 * starts progress, holds the units and wakes them, then erases and hands over to writeAndCheck.
 * writeAndCheck writes blocks through a Route and ends with the sum-and-count check. In send,
 * acknowledged_ decides whether a reply must start with an acknowledgement, so it is set before
 * the requests it governs. Stop requests are seen by stopped, which sets error 41.
 */
#include "firmwareupdate.h"

#include "clock.h"
#include "link.h"
#include "progress.h"
#include "srecordimage.h"
#include "tsa.h"

namespace lumetra::maintenance {

namespace {

constexpr int EraseTimeOut = 800;
constexpr int WriteTimeOut = 800;
constexpr int LedWriteTimeOut = 500;
constexpr int CheckTimeOut = 2000;
constexpr int PowerWritePauseMs = 100;
constexpr char Ack = 0x06;

// The route for board updates: each request goes out as built, with no module wrapping.
device::BootRequest direct(const device::BootRequest& request)
{
    return request;
}

} // namespace

bool FirmwareUpdate::LoadImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error)
{
    if (!loadFirmwareImage(path, kind, image, error))
        return false;
    const char* family = formatOf(kind).family;
    if (FindInStream(image, family))
        return true;
    // The image is cleared so that a refused file leaves nothing behind for the caller to send.
    image.clear();
    error = QStringLiteral("%1 is no %2 firmware (its image does not hold \"%2\")")
                .arg(path, QLatin1String(family));
    return false;
}

bool FirmwareUpdate::wrongFile(const QString& family)
{
    sa_.ErrorCode = WrongFile;
    error_ = QStringLiteral("The file is no %1 firmware").arg(family);
    return false;
}

bool FirmwareUpdate::stopped()
{
    if (!sa_.AbortRequested)
        return false;
    sa_.ErrorCode = NotDone;
    return true;
}

bool FirmwareUpdate::send(const device::BootRequest& request, int timeOutMs)
{
    sa_.TimeOut = timeOutMs;
    sa_.FrameAddress = sa_.Address;
    const bool answered = sa_.exchangeBootRequest(request);
    // The broadcasts are answered by many units at once, or by none: nothing is awaited.
    if (!acknowledged_)
        return true;
    if (answered && sa_.Reply.startsWith(Ack))
        return true;
    sa_.ErrorCode = NotDone;
    return false;
}

void FirmwareUpdate::startProgress(int steps)
{
    if (device::Progress* progress = sa_.ProgressBar) {
        progress->setMaximum(steps);
        progress->setPosition(0);
        progress->show();
    }
}

bool FirmwareUpdate::writeAndCheck(const QByteArray& image, qsizetype offset, quint32 first, quint32 end,
                                   int pauseMs, int timeOutMs, const Route& route)
{
    quint16 sum = 0;
    quint32 count = 0;
    quint32 address = first;
    // Both limits apply. The board update passes the largest quint32 as end, so only the image
    // size stops it. The LED update stops at 0xF800, which is 0x3600 bytes after 0xC200, exactly
    // 108 blocks.
    for (qsizetype at = offset; at < image.size() && address < end;) {
        const QByteArray bytes = image.mid(at, BlockBytes);
        // The 16-bit sum wraps, and sum and count cover only the bytes actually sent.
        for (const char byte : bytes)
            sum = quint16(sum + quint8(byte));
        count += quint32(bytes.size());
        if (!send(route(device::BootRequests::Write(address, bytes)), timeOutMs))
            return false;
        address += quint32(bytes.size());
        at += bytes.size();
        if (sa_.ProgressBar != nullptr)
            sa_.ProgressBar->advance();
        if (pauseMs > 0)
            clock_.sleep(pauseMs);
        // The operator's stop is seen between two writes.
        clock_.pump();
        if (stopped())
            return false;
    }
    // The check goes through the same route as the writes, so with one LED module selected the
    // check is addressed to that module too.
    return send(route(device::BootRequests::check(first, count, sum)), CheckTimeOut);
}

bool FirmwareUpdate::FirmwareUpdateBoard(const QString& path, bool power)
{
    sa_.ErrorCode = 0;
    QByteArray image;
    // The family name is checked afterwards, in updateBoardImage.
    if (!loadFirmwareImage(path, power ? FirmwareKind::Power : FirmwareKind::Cpu, image, error_)) {
        sa_.ErrorCode = WrongFile;
        return false;
    }
    return updateBoardImage(image, power);
}

bool FirmwareUpdate::updateBoardImage(const QByteArray& image, bool power)
{
    sa_.ErrorCode = 0;
    const QString family = power ? QStringLiteral("KzPower") : QStringLiteral("KzCpu");
    if (!FindInStream(image, family.toLatin1()))
        return wrongFile(family);
    // For board images, position equals address, so bytes below 0x3000 are skipped. The progress
    // maximum is the whole written blocks plus 53 - 5 = 48 for the sectors.
    const qsizetype written = qMax<qsizetype>(0, image.size() - qsizetype(BoardFirstAddress));
    startProgress(int(written / BlockBytes) + (LastSector - FirstSector));
    sa_.HoldAll();
    sa_.Address = power ? PowerBoxes : Displays;
    // acknowledged_ stays false for the whole board update, so no request waits on an
    // acknowledgement and only a stop ends it early.
    acknowledged_ = false;
    sa_.Retries = 1;
    for (int i = 0; i < WakeSends; ++i)
        send(device::BootRequests::wake(), WakeTimeOut);
    auto* link = sa_.Comm;
    // Without a link, the engine's Baud field is the value kept for restoring.
    const quint32 savedBaud = link != nullptr ? link->baud() : sa_.Baud;
    if (power && link != nullptr)
        link->setBaud(BootLoaderBaud);

    const auto run = [&] {
        if (stopped())
            return false;
        for (int sector = FirstSector; sector <= LastSector; ++sector) {
            if (sa_.ProgressBar != nullptr)
                sa_.ProgressBar->advance();
            if (!send(device::BootRequests::eraseSector(sector), EraseTimeOut))
                return false;
        }
        return writeAndCheck(image, qsizetype(BoardFirstAddress), BoardFirstAddress,
                             std::numeric_limits<quint32>::max(), power ? PowerWritePauseMs : 0, WriteTimeOut,
                             direct);
    };
    // A failed run keeps the error code set by stopped.
    const bool done = run();
    // Broadcast requests leave "no reply" behind: they await nothing.
    if (done)
        sa_.ErrorCode = 0;
    // The speed is restored for the power boxes, or the displays are released and given 5 s to
    // restart, whichever way the run ended.
    if (power) {
        if (link != nullptr)
            link->setBaud(savedBaud);
    } else {
        sa_.ReleaseAll();
        clock_.sleep(DisplaysRestartMs);
    }
    return done;
}

bool FirmwareUpdate::FirmwareUpdateLed(const QString& path, bool wake)
{
    sa_.ErrorCode = 0;
    QByteArray image;
    if (!loadFirmwareImage(path, FirmwareKind::Led, image, error_)) {
        sa_.ErrorCode = WrongFile;
        return false;
    }
    return updateLedImage(image, wake);
}

bool FirmwareUpdate::updateLedImage(const QByteArray& image, bool wake)
{
    sa_.ErrorCode = 0;
    if (!FindInStream(image, "GMX210"))
        return wrongFile(QStringLiteral("GMX210"));
    // One step per whole block of the image, plus one for the erase.
    startProgress(int(image.size() / BlockBytes) + 1);
    sa_.HoldAll();
    sa_.Address = Displays;
    sa_.Retries = 1;
    // The wake reaches every module; one module alone then acknowledges each request.
    acknowledged_ = false;
    if (wake)
        for (int i = 0; i < LedWakeSends; ++i)
            send(device::BootRequests::ledWake(), LedWakeTimeOut);
    // One module ('1'..'6') must acknowledge every request that follows; with AllModules nothing
    // is awaited.
    acknowledged_ = module_ != AllModules;
    // Copied into the lambda by value, so the route stays fixed for this run even if setModule is
    // called.
    const char module = module_;
    const auto toModule = [module](const device::BootRequest& request) {
        return device::BootRequests::forModule(module, request);
    };
    const auto run = [&] {
        // A stop or an unacknowledged erase ends the run before any write.
        if (stopped() || !send(device::BootRequests::ledErase(module), EraseTimeOut))
            return false;
        // A 500 ms pause sits between the erase and the first write. The writes then go without
        // pauses, each waiting up to 500 ms.
        clock_.sleep(LedFirstWritePauseMs);
        return writeAndCheck(image, 0, LedFirstAddress, LedEndAddress, 0, LedWriteTimeOut, toModule);
    };
    const bool done = run();
    if (done)
        sa_.ErrorCode = 0;
    // The release and the 8 s restart wait follow every run, failed or not.
    sa_.ReleaseAll();
    clock_.sleep(LedsRestartMs);
    return done;
}

} // namespace lumetra::maintenance
