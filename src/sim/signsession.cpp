#include "signsession.h"

#include "faultplan.h"
#include "framedecoder.h"
#include "signresponder.h"
#include "wirelog.h"

namespace lumetra::sim {

using device::DecodedFrame;

SignSession::SignSession(SignResponder& responder, FaultPlan& faults, WireLog& log, double byteMs,
                         WirePacer::Writer writer, QObject* parent)
    : QObject(parent), responder_(responder), faults_(faults), log_(log), byteMs_(byteMs),
      pacer_(std::move(writer))
{
}

void SignSession::receive(const QByteArray& bytes)
{
    if (closed_)
        return;
    inputDoneAt_ = qMax(inputDoneAt_, pacer_.now()) + bytes.size() * byteMs_;
    input_.append(bytes);
    for (;;) {
        const DecodedFrame frame = device::decodeFrame(input_);
        if (frame.kind == DecodedFrame::Kind::Incomplete)
            break;
        input_.remove(0, frame.length);
        if (frame.kind == DecodedFrame::Kind::Stray)
            continue;
        log_.request(frame);
        ++frames_;
        if (const auto answer = responder_.respond(frame)) {
            log_.answer(*answer);
            const double perByte = faults_.options().trickleMs > 0 ? faults_.options().trickleMs : byteMs_;
            pacer_.send(*answer, perByte, inputDoneAt_);
        }
        if (faults_.closesAfter(frames_)) {
            log_.note(QStringLiteral("closing the connection after %1 requests").arg(frames_));
            closed_ = true;
            emit closeRequested();
            return;
        }
    }
}

} // namespace lumetra::sim
