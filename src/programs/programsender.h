#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "linkbracket.h"
#include "programrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace lumetra::programs {

// Sends the ticked programs of the program list into the graphic display's memory banks: each is
// built into its program image and written into its bank, under one guarded operation. A program
// that is missing, cannot be built or is too large for a bank is skipped with its message and the
// others are still sent.
class ProgramSender {
public:
    static constexpr int BankAddress = 160;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;

    // `folder` is the images folder of the display's geometry; `layout` gives the lines of the text
    // cells and the display's size in modules.
    ProgramSender(device::OperationGuard& guard, device::Prompter& prompter, const QString& folder,
                  const config::SystemLayout& layout)
        : guard_(guard), prompter_(prompter), folder_(folder), layout_(layout)
    {
    }

    // The operation's address, time-out and tries; the defaults unless a caller overrides them.
    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }
    // Told the program file's name as its transfer starts ("SHOW.prg"), for a sending label.
    std::function<void(const QString& file)> sending;

    // Sends every ticked row with a name, each to the bank its cell names, else to its row's bank.
    // True when at least one ticked program existed, so that the display's list is read afterwards.
    bool sendPrograms(const QList<ProgramRow>& rows);

    // Whether a program image fits in a bank.
    static bool fitsInBank(const QByteArray& image);
    // The bank a row's program goes to: its cell when that is a bank number, else its row (1..16).
    static int bankOf(const ProgramRow& row, int rowNumber);

    // Why the last press did not send everything: another operation ran, the link could not be
    // opened, a program was skipped (missing, broken or too large), or a transfer failed. The
    // first reason met counts.
    enum class Failure { None, Busy, Link, Program, Reply };
    Failure failure() const { return failure_; }
    // The banks the last press wrote, in row order.
    QList<int> sentBanks() const { return sent_; }

private:
    void fail(Failure reason);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    QString folder_;
    const config::SystemLayout& layout_;
    device::OperationSettings settings_{BankAddress, TimeOut, Tries};
    Failure failure_ = Failure::None;
    QList<int> sent_;
};

} // namespace lumetra::programs
