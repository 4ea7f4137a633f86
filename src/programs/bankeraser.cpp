/*
 * Erases graphic display banks by overwriting each bank's header, all within one guarded bank
 * operation. The three public presses differ only in their bank range and in whether a failure is
 * shown. erase resets the counts, starts the operation and loops over the banks.
 */
#include "bankeraser.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tglmod.h"

#include <optional>

namespace lumetra::programs {

namespace {

const QString EraseFailed = QStringLiteral("Error during cancellation");

} // namespace

bool BankEraser::eraseBank(int bank)
{
    return erase(bank, bank, {}, true);
}

bool BankEraser::eraseAllPrograms(const std::function<void(int bank)>& onBank)
{
    return erase(1, ProgramBanks, onBank, true);
}

bool BankEraser::eraseAllBanks(const std::function<void(int bank)>& onBank)
{
    return erase(1, AllBanks, onBank, false);
}

bool BankEraser::erase(int first, int last, const std::function<void(int)>& onBank, bool withMessage)
{
    tries_ = 0;
    failed_.clear();
    device::BankOperation op(guard_, settings_);
    // When the start fails, it returns false with tries_ at 0 and failed_ empty.
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    device::TGLMOD& glmod = op.engine();
    // With FailureLimit 2, the loop stops at the second failed bank; later banks are not tried,
    // and tries() tells how far it got.
    for (int bank = first; bank <= last && failures() < FailureLimit; ++bank) {
        if (onBank)
            onBank(bank);
        glmod.Bank = bank;
        ++tries_;
        // The header of an empty file named with four blanks, dated 0, overwrites the bank's.
        if (!glmod.SendFile(std::nullopt, "    ", 0))
            failed_.append(bank);
    }
    failure_ = failed_.isEmpty() ? Failure::None : Failure::Reply;
    if (!failed_.isEmpty() && withMessage)
        prompter_.message(EraseFailed);
    return failed_.isEmpty();
}

} // namespace lumetra::programs
