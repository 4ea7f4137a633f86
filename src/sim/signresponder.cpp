#include "signresponder.h"

#include "frames.h"

namespace lumetra::sim {

using device::DecodedFrame;
using Kind = DecodedFrame::Kind;

SignResponder::SignResponder(const SignUnits& units, SignState& state, FaultPlan& faults)
    : faults_(faults), units_(units, state), banks_(state)
{
}

std::optional<QByteArray> SignResponder::answer(const DecodedFrame& frame, bool& changed)
{
    switch (frame.kind) {
    case Kind::XorFrame: return units_.answerFrame(frame.address, frame.payload, changed);
    case Kind::SumFrame: return units_.answerMemory(frame.address, frame.payload, changed);
    case Kind::TextLine:
        units_.takeTextLine(frame.line, frame.text, frame.blink, frame.height);
        changed = true;
        return std::nullopt;
    case Kind::BankRequest: {
        using OpenAnswer = FaultOptions::OpenAnswer;
        const OpenAnswer open = faults_.options().openAnswer;
        if (frame.payload.startsWith('S') && open != OpenAnswer::Accept)
            return QByteArray(1, open == OpenAnswer::Refuse ? device::NAK : device::NothingToSend);
        return banks_.answer(frame.payload, changed);
    }
    default: return std::nullopt; // answers, stray bytes: nothing to do
    }
}

std::optional<QByteArray> SignResponder::respond(const DecodedFrame& frame)
{
    if (!frame.checkOk)
        return std::nullopt;
    const int address = frame.kind == Kind::BankRequest ? FaultOptions::BankUnit : frame.address;
    if (faults_.silences(address))
        return std::nullopt;
    bool changed = false;
    std::optional<QByteArray> reply = answer(frame, changed);
    if (changed && onChange)
        onChange();
    if (!reply || faults_.drops())
        return std::nullopt;
    return faults_.spoil(*reply);
}

} // namespace lumetra::sim
