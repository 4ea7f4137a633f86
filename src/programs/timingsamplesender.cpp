#include "timingsamplesender.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::programs {

bool TimingSampleSender::Send()
{
    device::DisplayOperation op(guard_, settings_);
    if (!config::Started(op, prompter_))
        return false;
    op.engine().SendTimingSample();
    return true;
}

} // namespace lumetra::programs
