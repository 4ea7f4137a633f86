#pragma once

#include "configurationrecord.h"
#include "devicefwd.h"

namespace lumetra::maintenance {

// The check after a configuration was sent: the sign's copy read back and compared, in wire form,
// with what was sent. False when it differs, or when it could not be read.
bool configurationReadsBack(device::OperationGuard& guard, device::Prompter& prompter,
                            const device::ConfigurationRecord& sent);

} // namespace lumetra::maintenance
