#pragma once

#include "devicefwd.h"

#include <QString>

#include <optional>

namespace lumetra::maintenance {

// The power box's setup: how many displays it feeds ("x2" or "x4"), written and read back; and the
// service page's single-board identification.
class PowerBoxSetup {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 3000;
    static constexpr int BoardAddress = 19;
    static constexpr int BoardTimeOut = 300;

    PowerBoxSetup(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // "Write setup": 2 or 4 displays; true when the power box then reads back the same.
    bool GBWriteSetupClick(int displays);
    // "Read setup": 4, or 2 for any other value; nothing (with "Communication error") without a
    // valid reply.
    std::optional<int> GBReadSetupClick();
    // "Identifica scheda": the identity of the board at address 19, shown in a message (empty when
    // nothing answered).
    QString AdvGlowButton10Click();

private:
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
};

} // namespace lumetra::maintenance
