/*
 * Turns the bytes of one connection into answers. receive() lets admit() drop what overflows the
 * adapter buffer and advances inputDoneAt_, the wire time of the input. It then decodes as many
 * whole frames as the input holds and hands each request to the shared SignResponder. Answers go
 * to the WirePacer, at the trickle pace when that fault is set. Once the fault plan asks for
 * closing, the session ignores everything that arrives afterwards.
 */
#include "signsession.h"

#include "faultplan.h"
#include "framedecoder.h"
#include "signresponder.h"
#include "wirelog.h"

#include <cmath>

namespace lumetra::sim {

using device::DecodedFrame;

SignSession::SignSession(SignResponder& responder, FaultPlan& faults, WireLog& log, double byteMs,
                         WirePacer::Writer writer, QObject* parent, int adapterBuffer)
    : QObject(parent), responder_(responder), faults_(faults), log_(log), byteMs_(byteMs),
      adapterBuffer_(adapterBuffer), pacer_(std::move(writer))
{
}

QByteArray SignSession::admit(const QByteArray& bytes)
{
    if (adapterBuffer_ <= 0 || byteMs_ <= 0)
        return bytes;
    // A byte still on its way to the line holds its place in the buffer.
    const double held = std::ceil(qMax(0.0, inputDoneAt_ - pacer_.now()) / byteMs_ - 1e-6);
    const auto room = static_cast<qsizetype>(qMax(0.0, adapterBuffer_ - held));
    if (bytes.size() <= room)
        return bytes;
    const auto lost = static_cast<int>(bytes.size() - room);
    log_.note(
        QStringLiteral("adapter lost %1 bytes: its buffer of %2 was full").arg(lost).arg(adapterBuffer_));
    emit bytesLost(lost);
    return bytes.left(room);
}

void SignSession::receive(const QByteArray& arriving)
{
    if (closed_)
        return;
    const QByteArray bytes = admit(arriving);
    // When the line is idle the new bytes start crossing now; otherwise they queue behind the
    // earlier ones.
    inputDoneAt_ = qMax(inputDoneAt_, pacer_.now()) + bytes.size() * byteMs_;
    input_.append(bytes);
    for (;;) {
        const DecodedFrame frame = device::decodeFrame(input_);
        if (frame.kind == DecodedFrame::Kind::Incomplete)
            break;
        // Stray bytes are removed too, so they cannot block the frames behind them.
        input_.remove(0, frame.length);
        if (frame.kind == DecodedFrame::Kind::Stray)
            continue;
        log_.request(frame);
        // Only requests count toward the close-after fault, not stray bytes.
        ++frames_;
        if (const auto answer = responder_.respond(frame)) {
            log_.answer(*answer);
            const double perByte = faults_.options().trickleMs > 0 ? faults_.options().trickleMs : byteMs_;
            pacer_.send(*answer, perByte, inputDoneAt_);
            if (faults_.options().strayByte >= 0)
                pacer_.send(QByteArray(1, static_cast<char>(faults_.options().strayByte)), perByte,
                            inputDoneAt_);
        }
        // The check runs after each request, answered or not. The return leaves any later frames
        // in input_ unread.
        if (faults_.closesAfter(frames_)) {
            log_.note(QStringLiteral("closing the connection after %1 requests").arg(frames_));
            closed_ = true;
            emit closeRequested();
            return;
        }
    }
}

} // namespace lumetra::sim
