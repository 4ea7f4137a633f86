#include "timingsamplesender.h"

#include "operationguard.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::programs {

bool TimingSampleSender::Send()
{
    device::DisplayOperation op(guard_, settings_);
    if (op.refused())
        return false;
    if (!op.opened()) {
        prompter_.message(op.failureText());
        return false;
    }
    op.engine().SendTimingSample();
    return true;
}

} // namespace lumetra::programs
