#pragma once

#include "fakelink.h"
#include "faultplan.h"
#include "framedecoder.h"
#include "signresponder.h"
#include "signstate.h"
#include "signunits.h"

namespace lumetra::testing {

// The simulated installation answering a fake link on virtual time: the same answers lumetra-sign
// gives, without a process or a socket.
struct SimulatedPeer {
    sim::SignUnits units;
    sim::SignState state;
    sim::FaultOptions options;
    sim::FaultPlan faults{options};
    sim::SignResponder responder{units, state, faults};
    QByteArray pending; // written and not yet a whole frame

    // An installation of `displays` displays, holding its default layout.
    explicit SimulatedPeer(int displays = 2)
    {
        units.displays = displays;
        state.configuration = units.defaultConfiguration();
    }

    // Faults the installation shows from now on, in place of the ones it had.
    void setFaults(const sim::FaultOptions& faultOptions)
    {
        options = faultOptions;
        faults = sim::FaultPlan(options);
    }

    // Answers each frame written to the link after `delayMs`. The link is a stream, as the real
    // one is: a frame written in pieces is answered once its last piece is in.
    Responder answering(int delayMs = 20)
    {
        return [this, delayMs](const QByteArray& written, int) {
            QList<Delivery> out;
            QByteArray& input = pending;
            input.append(written);
            for (;;) {
                const device::DecodedFrame frame = device::decodeFrame(input);
                if (frame.kind == device::DecodedFrame::Kind::Incomplete)
                    break;
                input.remove(0, frame.length);
                if (frame.kind == device::DecodedFrame::Kind::Stray)
                    continue;
                if (const auto answer = responder.respond(frame))
                    out.append({*answer, delayMs, 0});
            }
            return out;
        };
    }
};

} // namespace lumetra::testing
