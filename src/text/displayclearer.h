#pragma once

#include "devicefwd.h"

namespace lumetra::text {

// Clears what every display shows: the clear code goes to the text units, then to the graphic
// units, under one guarded operation.
class DisplayClearer {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int TextUnits = 0x90;
    static constexpr int GraphicUnits = 0xA0;
    static constexpr auto ClearCode = "1234567890";
    static constexpr int PauseMs = 50;

    DisplayClearer(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter)
        : guard_(guard), clock_(clock), prompter_(prompter)
    {
    }

    // False when another operation runs or the link cannot be opened (with its message).
    bool clear(int brightness, int height);

private:
    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
};

} // namespace lumetra::text
