/*
 * Run and Stop both go through send. send opens a guarded display operation, lets operationStarted
 * report a busy guard or link failure, and then sends one text line.
 */
#include "programrunner.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

#include <algorithm>

namespace lumetra::programs {

QByteArray ProgramRunner::runText(int bank)
{
    // The field is padded with spaces to 8 characters and cut at 8: bank 5 gives 5 characters and
    // 3 spaces.
    return (QByteArray("\xA7PRG") + QByteArray::number(bank)).leftJustified(8, ' ', true);
}

bool ProgramRunner::Run(int bank, int brightness)
{
    return send(bank, brightness);
}

bool ProgramRunner::Stop(int brightness)
{
    return send(StopBank, brightness);
}

bool ProgramRunner::send(int bank, int brightness)
{
    device::DisplayOperation op(guard_, settings_);
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    // Line 1 without blinking; the brightness takes the line's brightness place.
    op.engine().SendTextLine(runText(bank), RunLine, false, std::clamp(brightness, 1, 3), 1);
    failure_ = Failure::None;
    return true;
}

} // namespace lumetra::programs
