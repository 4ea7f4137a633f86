#pragma once

#include "devicefwd.h"
#include "linkbracket.h"

#include <QByteArray>

namespace lumetra::programs {

// Starts and stops a program stored in a memory bank: the text line "§PRG" and the bank number
// (99 stops), sent to line 1 with the brightness in the line's place. Nothing is awaited, so once
// the link is open neither can fail.
class ProgramRunner {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int StopBank = 99;
    static constexpr int RunLine = 1;

    ProgramRunner(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }

    // Runs the program of bank `bank` (1..16); `brightness` 1..3.
    bool Run(int bank, int brightness);
    bool Stop(int brightness);

    // The 8-character text field that runs bank `bank` ("§PRG5   "), Windows-1252.
    static QByteArray runText(int bank);

    enum class Failure { None, Busy, Link };
    Failure failure() const { return failure_; }

private:
    bool send(int bank, int brightness);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    device::OperationSettings settings_{Address, TimeOut, Tries};
    Failure failure_ = Failure::None;
};

} // namespace lumetra::programs
