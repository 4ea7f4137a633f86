#pragma once

#include "fakelink.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "simulatedpeer.h"
#include "tglmod.h"
#include "tsa.h"
#include "virtualclock.h"

namespace lumetra::testing {

// Both engines and the operation guard on virtual time, reaching the simulated installation over a
// fake serial line, with a prompter that follows the test's script.
struct SerialBench {
    VirtualClock clock;
    FakeSerialLink serial{clock};
    device::TSA sa{clock, &serial, nullptr};
    device::TGLMOD glmod{clock, &serial, nullptr};
    device::OperationGuard guard{sa, glmod};
    SimulatedPeer peer;
    ScriptedPrompter prompter;

    SerialBench()
    {
        sa.UseLan = false;
        glmod.UseLan = false;
        serial.responder = peer.answering();
    }
};

} // namespace lumetra::testing
