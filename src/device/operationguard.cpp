#include "operationguard.h"

#include "busyindication.h"

namespace lumetra::device {

OperationGuard::OperationGuard(TSA& sa, TGLMOD& glmod) : sa_(sa), glmod_(glmod) {}

bool OperationGuard::enter()
{
    if (busy_)
        return false;
    // Busy from before the link opens: the window's timers run while the link connects.
    busy_ = true;
    if (indication != nullptr)
        indication->showBusy(true);
    return true;
}

void OperationGuard::leave()
{
    busy_ = false;
    if (indication != nullptr)
        indication->showBusy(false);
}

void OperationGuard::setClockReading(bool reading)
{
    clockReading_ = reading;
    if (!reading && !busy_)
        sa_.CloseLink();
}

bool OperationGuard::Connect(const ConnectionSettings& settings)
{
    if (busy_)
        return false;
    ApplyConnection(settings, sa_, glmod_);
    if (!settings.UseLan) {
        if (sa_.Socket != nullptr)
            sa_.Socket->close();
        return true;
    }
    DisplayOperation connect(*this, {});
    return connect.opened();
}

} // namespace lumetra::device
