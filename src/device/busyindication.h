#pragma once

namespace lumetra::device {

// How the user sees that an operation runs: the window shows the hourglass and its busy marks and
// disables the device controls; the command-line tool shows nothing.
class BusyIndication {
public:
    virtual ~BusyIndication() = default;
    virtual void showBusy(bool busy) = 0;
};

} // namespace lumetra::device
