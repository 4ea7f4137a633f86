#pragma once

#include "configurationrecord.h"

namespace lumetra::config {
class Prompter;
}

namespace lumetra::device {
class OperationGuard;
}

namespace lumetra::maintenance {

// The check after a configuration was sent: the sign's copy read back and compared, in wire form,
// with what was sent. False when it differs, or when it could not be read.
bool ConfigurationReadsBack(device::OperationGuard& guard, config::Prompter& prompter,
                            const device::ConfigurationRecord& sent);

} // namespace lumetra::maintenance
