/*
 * Each setup action opens its own guarded operation on the power box or board address and gives
 * nothing back when the operation does not start. Replies are passed on as read, except the setup
 * count, which is narrowed to 2 or 4.
 */
#include "powerboxsetup.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::maintenance {

bool PowerBoxSetup::GBWriteSetupClick(int displays)
{
    {
        // The inner braces end this operation before the read-back, which opens its own through
        // the same guard.
        device::DisplayOperation op(guard_, {Address, TimeOut, 1});
        if (!device::operationStarted(op, prompter_) || !op.engine().WriteSetup(displays))
            return false;
    }
    // A read with no valid reply gives nullopt, which never equals the count written.
    return GBReadSetupClick() == displays;
}

std::optional<int> PowerBoxSetup::GBReadSetupClick()
{
    device::DisplayOperation op(guard_, {Address, TimeOut, 1});
    if (!device::operationStarted(op, prompter_))
        return std::nullopt;
    const int value = op.engine().ReadSetup();
    if (value < 0) {
        prompter_.message(QStringLiteral("Communication error"));
        return std::nullopt;
    }
    // Any other non-negative value reads as 2; for example, 3 gives 2.
    return value == 4 ? 4 : 2;
}

QString PowerBoxSetup::AdvGlowButton10Click()
{
    device::DisplayOperation op(guard_, {BoardAddress, BoardTimeOut, 3});
    if (!device::operationStarted(op, prompter_))
        return {};
    QString identity = op.engine().Identify();
    prompter_.message(identity);
    return identity;
}

} // namespace lumetra::maintenance
