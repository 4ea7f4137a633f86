#pragma once

#include "bankresponder.h"
#include "faultplan.h"
#include "framedecoder.h"
#include "signstate.h"
#include "signunits.h"
#include "unitresponder.h"

#include <functional>
#include <optional>

namespace lumetra::sim {

// The whole installation behind one byte stream: takes each request frame and gives the answer the
// units would send, with the faults applied. Frames with a wrong check byte are ignored, as the
// units ignore them; without power nothing is answered. The timing device's lines, which share the
// link, are shown on the display marked for them and never answered.
class SignResponder {
public:
    SignResponder(const SignUnits& units, SignState& state, FaultPlan& faults);

    std::optional<QByteArray> respond(const device::DecodedFrame& frame);
    // Called whenever something worth keeping or showing changed.
    std::function<void()> onChange;
    // Called with a line saying what became of something the installation was sent that leaves
    // no answer to tell it (a timing line).
    std::function<void(const QString&)> onNote;
    // Called when the installation has just lost its power (a fault): it answers nothing until
    // `powerUp`.
    std::function<void()> onPowerCut;
    // The power comes back, as after a restart: the units keep their firmware and who sits in
    // their boot loader, and forget what their boot loaders were sent and that they were held.
    void powerUp();
    // The sign's running time in milliseconds, the phase its face is drawn at.
    void setPhaseSource(std::function<qint64()> phase) { units_.setPhaseSource(std::move(phase)); }

private:
    std::optional<QByteArray> answer(const device::DecodedFrame& frame, bool& changed);

    SignState& state_;
    FaultPlan& faults_;
    UnitResponder units_;
    BankResponder banks_;
};

} // namespace lumetra::sim
