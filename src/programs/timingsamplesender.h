#pragma once

#include "devicefwd.h"
#include "linkbracket.h"

namespace lumetra::programs {

// "Concorrente": sends the timing device's sample result to every unit, as the outside timing
// device would, so that the cells bound to it can be checked.
class TimingSampleSender {
public:
    static constexpr int Address = -1;
    static constexpr int TimeOut = 300; // ms, 2000 more over the LAN
    static constexpr int Tries = 3;

    TimingSampleSender(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }

    // False when another operation runs or the link cannot be opened (with its message).
    bool Send();

private:
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    device::OperationSettings settings_{Address, TimeOut, Tries};
};

} // namespace lumetra::programs
