#include "operationguard.h"

#include "busyindication.h"

namespace lumetra::device {

OperationGuard::OperationGuard(TSA& sa, TGLMOD& glmod) : sa_(sa), glmod_(glmod) {}

bool OperationGuard::enter(bool shown)
{
    if (busy_)
        return false;
    // Busy from before the link opens: the window's timers run while the link connects.
    busy_ = true;
    shown_ = shown && indication_ != nullptr;
    if (shown_)
        indication_->showBusy(true);
    return true;
}

void OperationGuard::leave()
{
    busy_ = false;
    if (closeWhenIdle_) {
        closeWhenIdle_ = false;
        sa_.CloseLink();
    }
    if (shown_)
        indication_->showBusy(false);
    shown_ = false;
}

void OperationGuard::setClockReading(bool reading)
{
    clockReading_ = reading;
    // Stopped in the middle of an operation, the link closes when that operation ends.
    if (!reading && busy_)
        closeWhenIdle_ = true;
    else if (!reading)
        sa_.CloseLink();
}

bool OperationGuard::connectLink(const ConnectionSettings& settings)
{
    if (busy_)
        return false;
    applyConnection(settings, sa_, glmod_);
    if (!settings.UseLan) {
        // A port kept open (running counters) must not outlive a change of port.
        sa_.CloseLink();
        if (sa_.Socket != nullptr)
            sa_.Socket->close();
        return true;
    }
    DisplayOperation connect(*this, {});
    return connect.opened();
}

} // namespace lumetra::device
