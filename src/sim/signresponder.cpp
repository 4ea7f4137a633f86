/*
 * Turns each decoded request into the sign's answer, or into none. respond applies its gates in
 * order: bad check or no power, then a silenced unit, then handling in answer(), then drop and
 * spoil. The faults therefore act only on requests the sign would otherwise handle. answer()
 * routes each frame by kind to the unit, memory, text or bank handlers and reports whether the
 * state changed.
 */
#include "signresponder.h"

#include "frames.h"
#include "timingboard.h"
#include "timingline.h"

namespace lumetra::sim {

using device::DecodedFrame;
using Kind = DecodedFrame::Kind;

SignResponder::SignResponder(const SignUnits& units, SignState& state, FaultPlan& faults)
    : state_(state), faults_(faults), units_(units, state, faults), banks_(state)
{
}

std::optional<QByteArray> SignResponder::answer(const DecodedFrame& frame, bool& changed)
{
    switch (frame.kind) {
    case Kind::XorFrame: {
        // Implicitly shared: comparing after the request costs nothing unless it changed them.
        const QMap<QString, QString> firmware = state_.firmware;
        const QSet<QString> inBootLoader = state_.inBootLoader;
        std::optional<QByteArray> reply = units_.answerFrame(frame.address, frame.payload, changed);
        changed = changed || firmware != state_.firmware || inBootLoader != state_.inBootLoader;
        return reply;
    }
    case Kind::SumFrame:
        return units_.answerMemory(frame.address, frame.payload, changed);
    case Kind::TextLine:
        // A timing device line is never answered; its note goes to onNote, when set.
        if (const auto timing = TimingLine::Read(frame.raw)) {
            QString note;
            changed = TimingBoard::take(*timing, state_, note);
            if (onNote)
                onNote(note);
            return std::nullopt;
        }
        units_.takeTextLine(frame.line, frame.text, frame.blink, frame.height, frame.brightness);
        changed = true;
        return std::nullopt;
    case Kind::BankRequest: {
        using OpenAnswer = FaultOptions::OpenAnswer;
        const OpenAnswer open = faults_.options().openAnswer;
        // Only bank opens ('S') get the configured refusal or nothing-to-send byte; other bank
        // requests reach banks_ as usual.
        if (frame.payload.startsWith('S') && open != OpenAnswer::Accept)
            return QByteArray(1, open == OpenAnswer::Refuse ? device::NAK : device::NothingToSend);
        return banks_.answer(frame.payload, changed);
    }
    default:
        return std::nullopt; // answers, stray bytes: nothing to do
    }
}

std::optional<QByteArray> SignResponder::respond(const DecodedFrame& frame)
{
    if (!frame.checkOk || !state_.powered)
        return std::nullopt;
    // Bank requests carry no unit address, so they are silenced through BankUnit, which "--silent
    // bank" sets.
    const int address = frame.kind == Kind::BankRequest ? FaultOptions::BankUnit : frame.address;
    if (faults_.silences(address))
        return std::nullopt;
    bool changed = false;
    std::optional<QByteArray> reply = answer(frame, changed);
    if (changed && onChange)
        onChange();
    // The request may have switched the power off. The change is still reported first, then
    // onPowerCut runs and no answer leaves.
    if (!state_.powered) {
        if (onPowerCut)
            onPowerCut();
        return std::nullopt;
    }
    if (!reply || faults_.drops())
        return std::nullopt;
    return faults_.spoil(*reply);
}

void SignResponder::powerUp()
{
    state_.powered = true;
    units_.powerUp();
    faults_.powerUp();
}

} // namespace lumetra::sim
