#pragma once

#include "devicefwd.h"
#include "linkbracket.h"

#include <QList>

#include <functional>

namespace lumetra::programs {

// Erases memory banks of the graphic display: each bank's header is overwritten by that of an
// empty file with a blank name. Every press is one guarded operation, however many banks it erases.
class BankEraser {
public:
    static constexpr int BankAddress = 160;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int ProgramBanks = 16;
    static constexpr int AllBanks = 17; // the 17th bank holds no program but is erased with the others
    // A loop over the banks gives up at this many failed erasures.
    static constexpr int FailureLimit = 2;

    BankEraser(device::OperationGuard& guard, device::Prompter& prompter) : guard_(guard), prompter_(prompter)
    {
    }

    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }

    // "Erase program": bank `bank`; "Error during cancellation" when the sign did not take it.
    bool eraseBank(int bank);
    // "Erase all programs": banks 1..16, `onBank` told of each before it is erased. One
    // "Error during cancellation" when any failed.
    bool eraseAllPrograms(const std::function<void(int bank)>& onBank = {});
    // "Erase all banks": banks 1..17; no message, the caller shows how it went.
    bool eraseAllBanks(const std::function<void(int bank)>& onBank = {});

    // Why the last press did not erase everything: another operation ran, the link could not be
    // opened, or an erasure failed.
    enum class Failure { None, Busy, Link, Reply };
    Failure failure() const { return failure_; }
    // The erasures the last press tried and those that failed, by bank.
    int tries() const { return tries_; }
    QList<int> failedBanks() const { return failed_; }
    int failures() const { return int(failed_.size()); }

private:
    bool erase(int first, int last, const std::function<void(int)>& onBank, bool withMessage);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    device::OperationSettings settings_{BankAddress, TimeOut, Tries};
    Failure failure_ = Failure::None;
    int tries_ = 0;
    QList<int> failed_;
};

} // namespace lumetra::programs
