/*
 * Confirms a sent configuration by opening a display operation, reading the sign's configuration
 * back and comparing it with what was sent.
 */
#include "configurationcheck.h"

#include "operationguard.h"
#include "operationstart.h"
#include "tsa.h"

namespace lumetra::maintenance {

bool configurationReadsBack(device::OperationGuard& guard, device::Prompter& prompter,
                            const device::ConfigurationRecord& sent)
{
    constexpr int Address = 17;
    constexpr int TimeOut = 2000;
    device::DisplayOperation op(guard, {Address, TimeOut, 2});
    if (!device::operationStarted(op, prompter))
        return false;
    device::ConfigurationRecord read;
    // The comparison runs only after a successful read; a failed read returns false without
    // comparing.
    return op.engine().ReadConfiguration(read) && !device::ConfigurationsDiffer(sent, read);
}

} // namespace lumetra::maintenance
