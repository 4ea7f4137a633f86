#include "timingsamplesender.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::programs {

bool TimingSampleSender::Send()
{
    // The timing device's line is the serial one: over the LAN the sample would go nowhere.
    if (guard_.engine<device::TSA>().UseLan) {
        prompter_.message(QStringLiteral("The sample result line goes out on the serial line only. Choose "
                                         "the serial port in Setup to send it."));
        return false;
    }
    device::DisplayOperation op(guard_, settings_);
    if (!device::operationStarted(op, prompter_))
        return false;
    op.engine().SendTimingSample();
    prompter_.notice(QStringLiteral("Sample result line sent on the serial line"));
    return true;
}

} // namespace lumetra::programs
