/*
 * Blanks every display in one guarded operation. The fixed clear code is sent as a text line to
 * the text units, then, after a short pause, to the graphic units.
 */
#include "displayclearer.h"

#include "clock.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::text {

bool DisplayClearer::clear(int brightness, int height)
{
    device::DisplayOperation op(guard_, {Address, TimeOut, Tries});
    // When the operation cannot start, nothing is sent and false is returned.
    if (!device::operationStarted(op, prompter_))
        return false;
    op.engine().SendTextLine(ClearCode, TextUnits, false, brightness, height);
    // Waits PauseMs on the injected clock between the two addresses.
    clock_.sleep(PauseMs);
    op.engine().SendTextLine(ClearCode, GraphicUnits, false, brightness, height);
    prompter_.notice(QStringLiteral("The displays were cleared"));
    return true;
}

} // namespace lumetra::text
